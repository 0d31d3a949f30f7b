/*
 * Checks that CfgStore::exportPrograms writes its programs to an XML file and that importPrograms
 * brings them back. The file has a fixed relative name, so the fixture gives each test an empty
 * working folder, and the tests either export first or write the XML by hand. Import matches
 * elements to entries by type and id, changes all line ends to CR LF, and marks the store as
 * modified only when a text differs. It reports through its return value and an ErrorStore, and
 * the two must be read together: 0 can come with an error set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MarkupTestSupport.h"
#include "config/CfgStore.h"

namespace {

constexpr CfgStore::Table T0 = CfgStore::tagNames, T1 = CfgStore::attributes, T3 = CfgStore::categories;
constexpr CfgStore::Mode byId = CfgStore::byId;
// Where a backslash is an ordinary character, as on POSIX systems, the whole string is one file
// name in the current folder. It must equal what getExportFileName gives.
const char *const kExportFile = "c:\\programexport.xml";

// The export path is relative, so every test works in a scratch folder of its own.
class ProgramExport : public testing::Test {
protected:
    // The old folder is noted before the change. The working folder belongs to the whole process,
    // so later tests would otherwise run in the scratch folder.
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratch.path);
    }
    // Runs before the members are destroyed, so the process has left the scratch folder by the
    // time that object goes.
    void TearDown() override { std::filesystem::current_path(previous); }

    // Binary mode keeps line ends as they were written. A file that doesn't exist reads as an
    // empty string.
    static std::string readExport()
    {
        std::ifstream in(kExportFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before an import opens it.
    static void writeExport(const std::string &text) { std::ofstream(kExportFile, std::ios::binary) << text; }
    // Gives back what the export printed; the XML itself is fetched with readExport.
    static std::string exportQuietly(CfgStore &cfg)
    {
        testing::internal::CaptureStdout();
        cfg.exportPrograms(nullptr);
        return testing::internal::GetCapturedStdout();
    }
    static std::wstring textOf(const ErrorStore &errors)
    {
        StrStore text;
        errors.getText(text);
        return text.getString();
    }

    markup_test::ScratchFolder scratch{"qm_program_export"};
    std::filesystem::path previous;
};

// Fills the four global programs that are exported, and number 0, which isn't. In the file they
// come as 3, 2, 5, 6: STARTVALIDATION, ENDVALIDATION, FUNCTIONS, LINKCHECK.
void setGlobals(CfgStore &cfg)
{
    cfg.setGlobalProgram(2, L"end();");
    cfg.setGlobalProgram(3, L"start();");
    cfg.setGlobalProgram(5, L"function f() { return 1; }");
    cfg.setGlobalProgram(6, L"link();");
    cfg.setGlobalProgram(0, L"not exported");
}

TEST_F(ProgramExport, WithoutEntryProgramsOnlyTheGlobalsAreWrittenAndReadBackUnchanged)
{
    CfgStore cfg;
    int32_t p = cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    cfg.setTagStringStore(T0, byId, p, 1, L"ignored();");  // value 4 is not 1
    setGlobals(cfg);

    std::string out = exportQuietly(cfg);
    EXPECT_STREQ(CfgStore::getExportFileName().getString(), L"c:\\programexport.xml");
    EXPECT_EQ(out, "Successfully exported to \"c:\\programexport.xml\".\n");
    std::string file = readExport();
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << file;
    EXPECT_NE(file.find("<zeqprograms xml:space=\"preserve\">"
                        "<program type=\"STARTVALIDATION\">start();</program>"
                        "<program type=\"ENDVALIDATION\">end();</program>"
                        "<program type=\"FUNCTIONS\">function f() { return 1; }</program>"
                        "<program type=\"LINKCHECK\">link();</program>"
                        "</zeqprograms>"),
              std::string::npos)
        << file;

    // Cleared just before the import, so the flag tells of the import alone. Texts equal to the
    // stored ones must not set it.
    cfg.setUnmodified(1);
    ErrorStore errors;
    EXPECT_EQ(cfg.importPrograms(&errors, 0), 0);
    EXPECT_FALSE(errors.isSet());
    EXPECT_TRUE(cfg.isUnmodified());
    EXPECT_STREQ(cfg.getGlobalProgram(3), L"start();");
    EXPECT_STREQ(cfg.getGlobalProgram(5), L"function f() { return 1; }");
    // The tag's program was not in the file, and import leaves a program alone when no element
    // names it.
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, p, 1), L"ignored();");
}

TEST_F(ProgramExport, RoundTripRestoresEntryProgramsWithCrLfLineEnds)
{
    CfgStore cfg;
    // The ampersand checks that attribute values are escaped as well as element text.
    int32_t category = cfg.addEntry(T3, L"Tables & lists", -1, 0, 0, 0, 0);
    // td is added before p, yet p comes first in the file, so the order there is not the order of
    // adding.
    int32_t td = cfg.addEntry(T0, L"td", -1, 0, 0, 0, category);
    int32_t p = cfg.addEntry(T0, L"p", -1, 0, 0, 0, category);
    int32_t href = cfg.addEntry(T1, L"href", -1, 0, 0, 0, 0);
    // A program is exported only when its switch is 1: value 4 for string 1 of a tag, value 6 for
    // string 2 of a tag, and value 4 for string 2 of an attribute.
    cfg.setValue(T0, byId, p, 4, 1);
    cfg.setTagStringStore(T0, byId, p, 1, L"if (a < b && c > \"x\") {\r\n  go();\r\n}");
    cfg.setValue(T0, byId, td, 4, 1);
    cfg.setTagStringStore(T0, byId, td, 1, L"open();");
    cfg.setValue(T0, byId, td, 6, 1);
    // Holds bare line feeds, while the program of p has CR LF. After the round trip both have CR
    // LF, and the empty line and the final line end are kept.
    cfg.setTagStringStore(T0, byId, td, 2, L"close();\n\nmore();\n");
    cfg.setValue(T1, byId, href, 4, 1);
    cfg.setTagStringStore(T1, byId, href, 2, L"check('<a>');");
    setGlobals(cfg);
    cfg.setGlobalProgram(3, L"first();\nsecond();");
    exportQuietly(cfg);

    std::string file = readExport();
    const std::string pElement = "<program type=\"TAGNAME\" name=\"p\" id=\"" + std::to_string(p) +
                                 "\" category=\"Tables &amp; lists\">if (a &lt; b &amp;&amp; c &gt; \"x\") {";
    // The expected order: opening programs of tags, programs of attributes, closing programs of
    // tags, then the globals.
    size_t positions[] = {file.find(pElement), file.find("type=\"TAGNAME\" name=\"td\""),
                          file.find("type=\"TAGATT\" name=\"href\""), file.find("type=\"TAGNAMECLOSE\" name=\"td\""),
                          file.find("type=\"STARTVALIDATION\"")};
    for (size_t k = 0; k < std::size(positions); k++) {
        // Must stop the test here: npos is the largest size_t, so a missing element would pass the
        // order check as a later position.
        ASSERT_NE(positions[k], std::string::npos) << k << "\n" << file;
        if (k > 0) {
            EXPECT_LT(positions[k - 1], positions[k]) << k;
        }
    }

    // The texts are emptied so that finding them again proves the import. Global program 6 gets
    // another text instead, to show that import also overwrites.
    cfg.setTagStringStore(T0, byId, p, 1, L"");
    cfg.setTagStringStore(T0, byId, td, 1, L"");
    cfg.setTagStringStore(T0, byId, td, 2, L"");
    cfg.setTagStringStore(T1, byId, href, 2, L"");
    cfg.setGlobalProgram(3, L"");
    cfg.setGlobalProgram(6, L"changed();");
    ErrorStore errors;
    EXPECT_EQ(cfg.importPrograms(&errors, 0), 0);
    EXPECT_FALSE(errors.isSet()) << textOf(errors);
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, p, 1), L"if (a < b && c > \"x\") {\r\n  go();\r\n}");
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, td, 1), L"open();");
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, td, 2), L"close();\r\n\r\nmore();\r\n");
    EXPECT_STREQ(cfg.getTagStringStore(T1, byId, href, 2), L"check('<a>');");
    EXPECT_STREQ(cfg.getGlobalProgram(3), L"first();\r\nsecond();");
    EXPECT_STREQ(cfg.getGlobalProgram(6), L"link();");
    EXPECT_EQ(cfg.getValue(T0, byId, p, 4), 1);
    EXPECT_EQ(cfg.getValue(T0, byId, td, 6), 1);

    // A second round trip of the CR LF texts changes nothing more.
    exportQuietly(cfg);
    cfg.setUnmodified(1);
    EXPECT_EQ(cfg.importPrograms(&errors, 0), 0);
    EXPECT_TRUE(cfg.isUnmodified());
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, td, 2), L"close();\r\n\r\nmore();\r\n");
}

TEST_F(ProgramExport, TypesIgnoreCaseAndALineBreakAloneClearsTheFlag)
{
    CfgStore cfg;
    int32_t p = cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    int32_t td = cfg.addEntry(T0, L"td", -1, 0, 0, 0, 0);
    cfg.setValue(T0, byId, p, 4, 1);
    cfg.setValue(T0, byId, td, 6, 1);
    // Four cases in one file: types in mixed case, a program that is only a line break, an id that
    // no tag has, and an element without content. None of them is an error, and the LINKCHECK
    // element after the unknown id is still read.
    writeExport("<zeqprograms><program type=\"tagname\" id=\"" + std::to_string(p) +
                "\">one();</program>"
                "<program type=\"TagNameClose\" id=\"" +
                std::to_string(td) +
                "\">\n</program>"
                "<program type=\"TAGNAME\" id=\"999\">nobody();</program>"
                "<program type=\"linkcheck\">l();</program><program type=\"FUNCTIONS\"></program>"
                "</zeqprograms>");
    // Set after the file was written, so the empty FUNCTIONS element has something it could
    // wrongly erase.
    cfg.setGlobalProgram(5, L"kept();");
    ErrorStore errors;
    EXPECT_EQ(cfg.importPrograms(&errors, 0), 0);
    EXPECT_FALSE(errors.isSet()) << textOf(errors);
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, p, 1), L"one();");
    EXPECT_EQ(cfg.getValue(T0, byId, p, 4), 1);
    // The line break is stored as CR LF, but the switch in value 6 goes from 1 to 0, since there
    // is no program to run.
    EXPECT_STREQ(cfg.getTagStringStore(T0, byId, td, 2), L"\r\n");
    EXPECT_EQ(cfg.getValue(T0, byId, td, 6), 0);
    EXPECT_STREQ(cfg.getGlobalProgram(6), L"l();");
    EXPECT_STREQ(cfg.getGlobalProgram(5), L"kept();");  // an empty element is skipped
}

TEST_F(ProgramExport, AnElementItCannotUseStopsTheImportWithAProblem)
{
    // Each problem is only a part of the error text. The last three cases show that an id must be
    // present, must not be negative and must be a number to its last character.
    struct Case {
        const char *element;
        const wchar_t *problem;
    } cases[] = {
        {"<program type=\"bogus\">b();</program>", L"unknown program type \"bogus\""},
        {"<program>b();</program>", L"unknown program type \"\""},
        {"<program type=\"TAGATT\">b();</program>", L"missing or bad \"id\" for type \"TAGATT\""},
        {"<program type=\"TAGNAME\" id=\"-3\">b();</program>", L"missing or bad \"id\""},
        {"<program type=\"TAGNAME\" id=\"1x\">b();</program>", L"missing or bad \"id\""},
    };
    for (const Case &c : cases) {
        CfgStore cfg;
        // The bad element stands between two good ones. The line breaks and spaces around them
        // don't count, so it is reported as element 2.
        writeExport(std::string("<zeqprograms>\n  <program type=\"STARTVALIDATION\">s();</program>\n  ") + c.element +
                    "<program type=\"LINKCHECK\">l();</program></zeqprograms>");
        ErrorStore errors;
        // Import gives 0 even though it stopped early. The program before the bad element stays in
        // force, the one after it is never read, and only the ErrorStore tells of it.
        EXPECT_EQ(cfg.importPrograms(&errors, 0), 0) << c.element;
        EXPECT_STREQ(cfg.getGlobalProgram(3), L"s();") << c.element;
        EXPECT_STREQ(cfg.getGlobalProgram(6), L"") << c.element;
        std::wstring text = textOf(errors);
        EXPECT_NE(text.find(L"element 2 of \"zeqprograms\""), std::wstring::npos) << text;
        EXPECT_NE(text.find(c.problem), std::wstring::npos) << text;
        // The ErrorStore is optional; without it the result is the same 0.
        EXPECT_EQ(cfg.importPrograms(nullptr, 0), 0);
    }
}

TEST_F(ProgramExport, FilesThatCannotBeUsedFailWithTheirErrors)
{
    CfgStore cfg;
    ErrorStore errors;
    // An error left from earlier use must be gone afterwards, so import has to clear the store
    // before it reports its own.
    errors.setError(1, L"stale");
    // Nothing has been written to the scratch folder yet, so the file is missing, which gives -3.
    EXPECT_EQ(cfg.importPrograms(&errors, 0), -3);
    EXPECT_EQ(errors.getCode(), 2009010100u);
    EXPECT_NE(textOf(errors).find(L"can't load \"c:\\programexport.xml\""), std::wstring::npos);
    EXPECT_EQ(textOf(errors).find(L"stale"), std::wstring::npos);

    // The program element is never closed, so parsing fails with -1 and not even its readable text
    // is stored.
    writeExport("<zeqprograms><program type=\"LINKCHECK\">l();</zeqprograms>");
    EXPECT_EQ(cfg.importPrograms(&errors, 0), -1);
    EXPECT_TRUE(errors.isSet());
    EXPECT_NE(textOf(errors).find(L"loadNodeTree"), std::wstring::npos) << textOf(errors);
    EXPECT_STREQ(cfg.getGlobalProgram(6), L"");

    // Well-formed, but zeqprograms must be the root element. One nested in another root isn't
    // accepted and gives -2.
    writeExport("<?xml version=\"1.0\"?>\n<other><zeqprograms/></other>");
    EXPECT_EQ(cfg.importPrograms(&errors, 0), -2);
    EXPECT_EQ(errors.getCode(), 2004121400u);
    EXPECT_NE(textOf(errors).find(L"can't find \"zeqprograms\" tag"), std::wstring::npos);
    EXPECT_EQ(cfg.importPrograms(nullptr, 0), -2);
    EXPECT_TRUE(cfg.isUnmodified());
}

TEST_F(ProgramExport, AFileThatCannotBeWrittenIsReported)
{
    // A folder of the same name makes opening the file for writing fail whatever rights the user
    // has; permission bits would not stop root.
    std::filesystem::create_directory(kExportFile);
    CfgStore cfg;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The export returns nothing, so the message on standard error, with no success line on
    // standard output, is the only sign of failure.
    cfg.exportPrograms(nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(err.rfind("ERROR: Error exporting to file.", 0), 0u) << err;
    EXPECT_NE(err.find("programexport.xml"), std::string::npos) << err;
}

}  // namespace
