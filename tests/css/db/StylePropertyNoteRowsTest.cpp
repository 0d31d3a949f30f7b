// The note table's source: qmcssdbgen refuses a malformed note, condition or line naming file and
// line, and writes what a good line says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "css/db/StylePropertyNames.h"
#include "tests/css/db/GeneratorRun.h"

namespace {

namespace fs = std::filesystem;

using cssdbtest::TempDir;

// Runs the generator on a folder with one row, the real numbering and the notes given.
std::string generate(const TempDir &dir, const std::string &notes, int &status)
{
    std::ofstream(dir.path / "t.cssrows") << "property color\n";
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-ids.cssids", dir.path / "property-ids.cssids");
    // The generator checks the dispatch lines against the numbering up to its last id, so the real
    // numbering needs the real dispatch file beside it.
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-dispatch.cssdispatch",
                  dir.path / "property-dispatch.cssdispatch");
    // Written through an unnamed stream, which closes the file before the generator starts.
    std::ofstream(dir.path / "property-notes.cssnotes") << notes;
    return cssdbtest::runGenerator(dir.path, status);
}

}  // namespace

TEST(StylePropertyNoteRows, TheGeneratorRefusesABadNoteNamingFileAndLine)
{
    struct Case {
        std::string notes;
        const char *said;
    };
    const Case cases[] = {
        {"# c\n11 animation S(1)\n", "property-notes.cssnotes:2: expected ID NAME: NOTES"},
        {"11 animations: S(1)\n", "\"animations\" is not the name of id 11"},
        {"11 animation: S(1)\n2 accent-color: S(1)\n", "property-notes.cssnotes:2: id 2 out of order"},
        {std::to_string(kLastStylePropertyId + 1) + " x: S(1)\n", "expected ID NAME: NOTES"},  // past the last id
        {"11 animation: S(x)\n", "malformed note \"S(x)\""},
        {"11 animation: V(unprefixed -foo- | 1)\n", "malformed note"},
        {"11 animation: E(| 1)\n", "malformed note"},
        {"11 animation: O(1, T1)\n", "malformed note \"O(1, T1)\""},
        {"11 animation: N(1, 2 sort 1)\n", "malformed note"},
        {"11 animation: W(1, 2 category 3)\n", "malformed note"},
        {"11 animation: S(1) if G\n", "malformed note \"S(1) if G\""},
        {"11 animation: S(1) if\n", "malformed note"},
        {"11 animation: Z(1)\n", "malformed note"},
        {"11 animation: glitter notes\n", "malformed note \"glitter notes\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notes);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        int status = 0;
        const std::string said = generate(dir, c.notes, status);
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Nothing may be written when a note is refused.
        EXPECT_FALSE(fs::exists(dir.path / "out.cpp"));
    }
}

TEST(StylePropertyNoteRows, AGoodLineIsWrittenInOrderWithItsConditions)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    int status = 0;
    // One line with five notes, separated by semicolons, each using another kind of condition; the
    // output must have one row for each.
    const std::string said = generate(
        dir,
        "753 transition: animation seizure note; O(2017102313, @t2) if -moz-; O(1, @t6) if -ms-; "
        "O(2025122501) if any other prefix; I(a -b- c | 7 opt 6) (before the grammar) if not F and unprefixed\n",
        status);
    ASSERT_EQ(status, 0) << said;
    std::ifstream in(dir.path / "out.cpp");
    // The pattern captures the next to last number of a note row. In the rows expected below that
    // place holds a literal or nullptr, which keeps them independent of how the generated file
    // numbers its texts.
    const std::string text =
        cssdbtest::spellTexts(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                              std::regex(R"(\du, (\d+), \d+\},)"));
    // The number after the two switches is a mask with bit n set for prefix kind n. Unprefixed is
    // 1, "-moz-" is 1 << 4 = 16, "-ms-" is 1 << 5 = 32 and no condition is 2047, so "any other
    // prefix" is 2047 - 1 - 16 - 32 = 1998. "not F" turns the first switch off, and "@t2" becomes
    // the text name "property-note-t2".
    const char *const rows[] = {
        "{StyleNoteKind::named, StyleNamedNote::animationSeizure, false, StyleNoteSwitch::any, StyleNoteSwitch::any, "
        "2047, 0, 0, 0, 0u, nullptr, 0},",
        "{StyleNoteKind::obsoletePrefix, StyleNamedNote::flexbox, false, StyleNoteSwitch::any, StyleNoteSwitch::any, "
        "16, 2017102313, 0, 0, 0u, L\"property-note-t2\", 0},",
        "{StyleNoteKind::obsoletePrefix, StyleNamedNote::flexbox, false, StyleNoteSwitch::any, StyleNoteSwitch::any, "
        "32, 1, 0, 0, 0u, L\"property-note-t6\", 0},",
        // Any prefix but none, "-moz-" and "-ms-".
        "{StyleNoteKind::obsoletePrefix, StyleNamedNote::flexbox, false, StyleNoteSwitch::any, StyleNoteSwitch::any, "
        "1998, 2025122501, 0, 0, 0u, nullptr, 0},",
        "{StyleNoteKind::alternateNames, StyleNamedNote::flexbox, true, StyleNoteSwitch::off, StyleNoteSwitch::any, "
        "1, 7, 0, 0, 6u, nullptr, 1},",
    };
    size_t at = 0;
    for (const char *row : rows) {
        const size_t found = text.find(row, at);
        EXPECT_NE(found, std::string::npos) << row;
        // The search goes on from the row just found, which checks the order; after a miss it
        // stays where it was, so one lost row does not make the following ones fail too.
        at = found == std::string::npos ? at : found;
    }
    // A name list ends with nullptr. Entry 0 of the list table is nullptr as well, so the last
    // field of a note row can be 0 for "no names" and 1 for this list.
    EXPECT_NE(text.find("kNames0[] = {L\"a\", L\"-b-\", L\"c\", nullptr};"), std::string::npos);
    EXPECT_NE(text.find("kNameLists[] = {nullptr, kNames0};"), std::string::npos);
}
