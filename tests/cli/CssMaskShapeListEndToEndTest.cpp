// Masks and mask borders, shapes, shadows and paint, list styles, the image-* properties and
// initial-letter through qmcheck --css: what passes, what is reported, and the notes under their
// ids with --std, -u and the browser-compatibility option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// One rule per line, so the line number in an expected place picks out its case, and a rule
// inserted in the middle shifts the places after it. Columns count from 1: in "a {
// image-orientation: none }" the property starts at 5 and its value at 24, hence 1:24.
const char *const kNotes = "a { image-orientation: none }\n"
                           "b { image-orientation: 90deg flip }\n"
                           "c { image-rendering: smooth }\n"
                           "d { image-rendering: OPTIMIZESPEED }\n"
                           "e { list-style-type: hangul }\n"
                           "f { mask-clip: text, padding }\n"
                           "g { box-shadow: 1px 1px, inset }\n"
                           "h { list-style-type: \"-\" }\n"
                           "i { initial-letter: 3 0 }\n";

// Runs qmcheck over the files and returns its output with each message as
// line:column|id|type|text, the form the searches below rely on. The options follow the listing
// arguments in the order given, so a test passes its switches and the name of the sheet together.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_mask_shape_list", files, args).out;
}

}  // namespace

TEST(CssMaskShapeListEndToEnd, ValidValuesPassAndInvalidOnesAreReported)
{
    const FileList files = {
        {"a.css", "p { mask: url(m.svg) luminance, linear-gradient(red, blue) no-repeat center / contain;\n"
                  "  mask-border: url(b.png) 30 / 10px / 2 round alpha; mask-box-image: url(m.png) 10 20 stretch;\n"
                  "  box-shadow: 1px 1px red, inset 0 0 2px blue; shape-outside: circle(50%) margin-box;\n"
                  "  stroke: url(#g) red; stroke-color: red, blue; stroke-dasharray: 5 10%, 2;\n"
                  "  list-style: inside square url(a.png); list-style-type: my-style; initial-letter: 3 drop;\n"
                  "  mask-position-x: left, 10%; shape-image-threshold: 0.5; image-resolution: 300dpi }\n"
                  "q { mask-composite: source-over; stroke-color: red blue; list-style-type: -moz-foo;\n"
                  "  shape-outside: auto; mask-position-x: top }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // A "-moz-" list style is the vendor rule's to judge; the other four are errors.
    for (const char *property : {"mask-composite", "stroke-color", "shape-outside", "mask-position-x"})
        EXPECT_NE(out.find(std::string("|error|The value of the \"") + property), std::string::npos) << property << out;
    for (const char *line : {"\n1:", "\n2:", "\n3:", "\n4:", "\n5:", "\n6:"})
        for (const std::string &found : messageLines(out))
            EXPECT_FALSE(found.starts_with(line + 1) && found.find("|error|") != std::string::npos) << found;
}

TEST(CssMaskShapeListEndToEnd, NotesUnderTheirIdsFollowTheOptions)
{
    // Both files are written for each run, but only the last run names compat.veo with --veo.
    const FileList files = {{"a.css", kNotes}, {"compat.veo", kCompatibilityNotes}};
    const std::string out = listed(files, {"--css", "a.css"});
    // The leading newline ties a place to the start of a message. For g, the value begins at
    // column 17 and the lone "inset" after the comma at 26, so the error points at the incomplete
    // shadow and not at the value.
    for (const char *place :
         {"1:24|2023102601|warning|", "\n2:24|2020090300|warning|", "\n3:22|2020090301|", "\n4:22|2020090302|warning|",
          "\n5:22|2021090301|warning|", "\n6:16|2024040205|warning|", "\n7:26|2023030700|error|"})
        EXPECT_EQ(countOf(out, place), 1u) << place << out;
    EXPECT_EQ(countOf(out, "|2024040205|"), 1u) << out;  // one per declaration
    EXPECT_EQ(countOf(out, "|2014091900|"), 0u) << out;
    // The id -1 is shared by different errors, so the text has to be matched too. Column 23 is the
    // 0 in "3 0", the second number, while the 3 at column 21 is accepted.
    EXPECT_NE(out.find("\n9:23|-1|error|This <integer> value for \"initial-letter\" must be 1 or greater."),
              std::string::npos)
        << out;

    // With --std some notes change id: image-orientation: none moves from 2023102601 to
    // 2023102600, and mask-clip from a single 2024040205 to 2024040204 for both "text" and
    // "padding".
    const std::string strict = listed(files, {"--std", "--css", "a.css"});
    EXPECT_EQ(countOf(strict, "|2023102600|"), 1u) << strict;
    EXPECT_EQ(countOf(strict, "|2020090300|"), 0u) << strict;
    EXPECT_EQ(countOf(strict, "|2024040204|"), 2u) << strict;  // one per keyword
    EXPECT_EQ(countOf(strict, "|2024040205|"), 0u) << strict;

    // With -u the note on image-orientation: none, expected at 1:24 in the default run, must
    // disappear.
    const std::string noSecurity = listed(files, {"-u", "--css", "a.css"});
    EXPECT_EQ(countOf(noSecurity, "|2023102601|"), 0u) << noSecurity;

    const std::string compat = listed(files, {"--veo", "compat.veo", "--css", "a.css"});
    EXPECT_EQ(countOf(compat, "\n8:22|2014091900|warning|"), 1u) << compat;
}

// An <image> is an image function checked by its own grammar: an unknown or misspelt function
// is no image, a gradient's own fault is its grammar's error, prefixed gradients and the old
// -webkit-gradient() pass.
TEST(CssMaskShapeListEndToEnd, ImagesAreImageFunctionsCheckedByTheirGrammars)
{
    const FileList files = {
        {"a.css", "p { background-image: lintar-gradient(red, blue) }\n"
                  "p { background-image: linear-gradient(left, red, blue) }\n"
                  "p { background-image: -webkit-gradient(linear, left top, left bottom, from(#fff), to(#000)) }\n"
                  "p { background: url(a.png), -moz-linear-gradient(top, red, blue) }\n"
                  "p { background-image: image-set(\"a.png\" 1x), conic-gradient(red, blue) }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // The misspelt function yields two errors at the same place, one for the unknown name and one
    // for the property left without a valid image.
    EXPECT_NE(out.find("1:23|-1|error|Invalid or unknown CSS function lintar-gradient()."), std::string::npos) << out;
    EXPECT_NE(out.find("1:23|-1|error|The value of the \"background-image\" property is invalid."), std::string::npos)
        << out;
    // Column 39 is "left", inside the parentheses that open at 38, so the gradient's grammar
    // reports the argument and not the whole value.
    EXPECT_NE(out.find("2:39|2021051806|error|Is the \"to\" keyword missing"), std::string::npos) << out;
    for (const std::string &found : messageLines(out))
        EXPECT_FALSE(found.find("|error|") != std::string::npos &&
                     (found.starts_with("3:") || found.starts_with("4:") || found.starts_with("5:")))
            << found;
}
