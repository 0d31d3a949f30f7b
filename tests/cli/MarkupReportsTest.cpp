// qmcheck on documents with character references, odd characters, declarations, special
// comments, processing instructions and server code: the messages a user sees, by id and text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

std::string idField(long long id)
{
    return "\"messageid\":" + std::to_string(id) + ",";
}

class MarkupReports : public ::testing::Test {
protected:
    // qmcheck on one file holding the text, with the default configuration.
    ProcessResult check(const std::string &name, const std::string &text, std::vector<std::string> options = {})
    {
        writeWholeFile(scratch.path / name, text);
        // The options come in by value, so adding the file name leaves the caller's list as it
        // was.
        options.push_back(name);
        return qmcheckRun(scratch.path, options).run();
    }

    ScratchFolder scratch{"qm_markup"};
};

const char *const kHead = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
const char *const kTail = "</body></html>\n";

TEST_F(MarkupReports, AnUnknownReferenceIsReportedAndABareAmpersandBeforeLettersIsNot)
{
    const ProcessResult r =
        check("a.html", std::string(kHead) + "<p>&foo; AT&T</p>\n" + kTail, {"--json", "--nomsgid=2002071603"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"message\":\"\\\"&foo;\\\" is an invalid or unknown character reference. This may be "
                         "because the '&' character was not escaped with \\\"&amp;\\\"."),
              std::string::npos)
        << r.out;
    // One message in all: &foo; is reported and AT&T is not, with 2002071603 switched off by the
    // option above.
    EXPECT_EQ(countOf(r.out, "\"messagetype\":"), 1u) << r.out;
    EXPECT_EQ(r.out.find("AT&T"), std::string::npos);
}

TEST_F(MarkupReports, ATagThatLacksItsGreaterThanKeepsTheAttributesReadBeforeTheNextTag)
{
    // The id is the tag's own, so the second is a duplicate, and the span's attribute is checked.
    const ProcessResult r = check("a.html",
                                  std::string(kHead) + "<div id=\"q\"\n<p>y</p></div><p id=\"q\">z</p>\n" +
                                      "<p><span bogus=\"k\"<b>x</b></span></p>\n" + kTail,
                                  {"--json", "-f"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Duplicate ID"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bad attribute \\\"bogus\\\" on element <span>"), std::string::npos) << r.out;
    // If a broken tag had been dropped, its </div> or </span> would have had nothing to close.
    EXPECT_EQ(r.out.find("Stray"), std::string::npos) << r.out;
}

TEST_F(MarkupReports, AReplacementCharacterIsPlacedByLineAndCharacter)
{
    const ProcessResult r =
        check("b.html", "<!DOCTYPE html>\n<html><head><title>t</title></head>\n<p>x\xef\xbf\xbd</p>\n"
                        "</html>\n");
    EXPECT_NE(r.out.find("Found a Unicode replacement character (U+FFFD / #65533) in line 3 at\ncharacter 5."),
              std::string::npos)
        << r.out;
}

// The id depends on what came before the doctype: content gives 2019070540, an earlier doctype
// 2019070505. Searching for the id and the line number as one string ties the number to that very
// message.
TEST_F(MarkupReports, DocTypesAfterContentAndSecondDocTypesHaveTheirOwnIds)
{
    const ProcessResult misplaced = check("m.html", "<p>x</p>\n<!DOCTYPE html>\n", {"--json"});
    EXPECT_NE(misplaced.out.find(idField(2019070540) + "\n\"linenumber\":2,"), std::string::npos) << misplaced.out;
    const ProcessResult extra = check("e.html", std::string(kHead) + "<!DOCTYPE html>\n" + kTail, {"--json"});
    EXPECT_NE(extra.out.find(idField(2019070505) + "\n\"linenumber\":3,"), std::string::npos) << extra.out;
    EXPECT_EQ(countOf(extra.out, "\"messageid\":2019070540"), 0u);
}

TEST_F(MarkupReports, AnIgnoreDocumentCommentLeavesOnlyItsOwnMessage)
{
    // The rest of the document has an unknown reference, an unknown element and an end tag without
    // a start tag, yet the one message left is that of the comment itself.
    const ProcessResult r = check("i.html", "<!--qorignoredoc-->\n<html><p>&foo; <zz></b>\n", {"--json"});
    EXPECT_EQ(countOf(r.out, "\"messageid\":"), 1u) << r.out;
    EXPECT_NE(r.out.find(idField(2017071200)), std::string::npos) << r.out;
}

TEST_F(MarkupReports, AnEndifWithoutItsConditionalCommentIsAnErrorAndTheCommentIsCounted)
{
    const ProcessResult r =
        check("c.html", std::string(kHead) + "<!--[if IE]><p>x</p><![endif]-->\n<!--<![endif]-->\n" + kTail);
    EXPECT_NE(r.out.find("1 IE conditional comment was detected."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("This appears to be the end of a nested IE conditional comment but no\nIE conditional "
                         "comment is open."),
              std::string::npos)
        << r.out;
    const ProcessResult json = check(
        "c.html", std::string(kHead) + "<!--[if IE]><p>x</p><![endif]-->\n<!--<![endif]-->\n" + kTail, {"--json"});
    EXPECT_NE(json.out.find(idField(2014020300) + "\n\"linenumber\":4,"), std::string::npos) << json.out;
}

TEST_F(MarkupReports, PhpIsNotedOncePerDocument)
{
    const ProcessResult r =
        check("p.html", std::string(kHead) + "<?php echo 1; ?>\n<?php echo 2; ?>\n" + kTail, {"-f"});
    // Two PHP sections, one note. The line break inside the expected text is where the plain
    // output wraps.
    EXPECT_EQ(countOf(r.out, "Note: This document appears to contain PHP. PHP syntax checking is not\navailable in "
                             "this build."),
              1u)
        << r.out;
}

TEST_F(MarkupReports, ServerCodeInATagIsCountedAsASection)
{
    const ProcessResult r = check("s.html", std::string(kHead) + "<p class=\"<% = x %>\">y</p>\n" + kTail, {"-f"});
    // The server code sits inside an attribute value, and it must count as a section without
    // causing an error there.
    EXPECT_NE(r.out.find("Number of <% ... %> sections: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No errors or warnings were found."), std::string::npos) << r.out;
}

TEST_F(MarkupReports, AJavaScriptFileIsDetectedAsSuch)
{
    const ProcessResult r = check("s.js", "var x = 1;\n", {"-f"});
    EXPECT_NE(r.out.find("[Info] JavaScript document detected.\n"), std::string::npos) << r.out;
}

TEST_F(MarkupReports, RuleCodeAsksTheEngineWhetherAccessibilityIsChecked)
{
    // The same function serves both runs, which differ only in -a; it prints the engine's answer
    // when validation starts.
    writeWholeFile(scratch.path / "u.txt", "function onStartValidation() {\n"
                                           "  writeFile('', 'ACC=' + isAccEnabled, 8);\n"
                                           "}\n");
    const std::string page = std::string(kHead) + "<p>x</p>\n" + kTail;
    ProcessResult r = check("a.html", page, {"--uf", "u.txt"});
    EXPECT_EQ(countOf(r.out, "ACC=0\n"), 1u) << r.out << r.err;
    EXPECT_EQ(countOf(r.out, "ACC=1"), 0u);
    r = check("a.html", page, {"-a", "--uf", "u.txt"});
    EXPECT_EQ(countOf(r.out, "ACC=1\n"), 1u) << r.out << r.err;
}

TEST_F(MarkupReports, TheDocTypeChangeEventRunsAndOnlyItsErrorsAreReported)
{
    writeWholeFile(scratch.path / "u.txt", "function onDocTypeFlagsChange() {\n"
                                           "  writeFile('', 'DT=' + DocTypeFlags, 8);\n"
                                           "}\n");
    const std::string page = std::string(kHead) + "<p>x</p>\n" + kTail;
    // The script prints the flags in decimal, so the three values below combine to DT=327936.
    ProcessResult r = check("a.html", page, {"--uf", "u.txt"});
    // HTML5, with its DOCTYPE, in the document's own syntax.
    EXPECT_EQ(countOf(r.out, "DT=" + std::to_string(0x40000 | 0x100 | 0x10000) + "\n"), 1u) << r.out;
    // The function's name would show up in an error message, as the last check of this test does
    // expect, so its absence means that the function ran without one.
    EXPECT_EQ(r.out.find("onDocTypeFlagsChange"), std::string::npos) << r.out;
    // A whole document without a DOCTYPE: nothing changes, nothing runs. (A fragment is
    // assumed to belong in a document, which sets flags of its own.)
    r = check("b.html", "<html><head><title>t</title></head><body><p>x</p></body></html>\n", {"--uf", "u.txt"});
    EXPECT_EQ(r.out.find("DT="), std::string::npos) << r.out;

    // $nosuch is not set anywhere, so the function fails as soon as it runs, and the report must
    // give both its name and the cause.
    writeWholeFile(scratch.path / "bad.txt", "function onDocTypeFlagsChange() { $y = $nosuch + 1; }\n");
    r = check("a.html", page, {"--uf", "bad.txt"});
    EXPECT_EQ(countOf(r.out, "The onDocTypeFlagsChange() function generated an error while\nexecuting: "
                             "2012051705: undefined variable '$nosuch'"),
              1u)
        << r.out;
}

}  // namespace
