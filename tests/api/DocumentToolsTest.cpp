// Document tools run as jobs: each rewrites the job's document into the result's text, which
// the run writes over the output file in one step, keeping a backup on request.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "api/ConfigClass.h"
#include "api/DocumentTools.h"
#include "api/EngineState.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "api/RunJob.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/StrStore.h"
#include "tests/api/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a private configuration and a scratch folder of its own. Most tests go through
// toolText: it writes page.html, runs one tool by number over that file, and reads the file back.
// The folder is not emptied between two such calls in one test, so a backup made by the first is
// still there for the second.
class DocumentTools : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig))->prepareStores(1);
        // The process id and the test name together keep test programs that run side by side out
        // of each other's files.
        folder = fs::temp_directory_path() / ("qmcheck-tools-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw, so the base class still gets to free its
        // handles.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        EngineTest::TearDown();
    }

    std::string path(const std::string &name) const { return (folder / name).string(); }
    void write(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The files of the folder, so that no temporary is left behind.
    size_t fileCount() const
    {
        size_t n = 0;
        // The iterator does not descend: a subfolder counts as one entry and its contents not at
        // all.
        for (const auto &entry : fs::directory_iterator(folder)) {
            (void)entry;
            n++;
        }
        return n;
    }

    // Runs the tool on the file in place; the result (null after a failed run).
    ResultClass *tool(int32_t type, const std::string &name, const std::string *output = nullptr)
    {
        // Each run takes a new job. Its handles live until the base TearDown frees them, so a test
        // may go on reading the returned result after further runs.
        const int64_t job = ZEQGetNewHandle(kNewJob);
        auto *j = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
        j->settings.jobType = type;
        j->settings.inputKind = 1;
        j->settings.setSourceFileName(StrStore(path(name).c_str()).getString());
        // Without an output name the source file is also the output file, which is what makes the
        // run work in place.
        j->settings.outputFileName.setString(StrStore(path(output ? *output : name).c_str()).getString());
        j->settings.jobFlags = 0x8;  // the output goes to the file
        j->settings.lineEndStyle = 3;
        // The run answers with the handle of its result; a negative number is an error code and
        // becomes null here.
        const int64_t result = ZEQRunJob(nullptr, configHandle, job, 0);
        return result >= 0 ? static_cast<ResultClass *>(getHandleOfType(result, ValidatorBaseClass::kindResult))
                           : nullptr;
    }
    std::string toolText(int32_t type, const std::string &bytes)
    {
        // The name is fixed, so the backup of such a run is page.bak.html.
        write("page.html", bytes);
        EXPECT_NE(tool(type, "page.html"), nullptr);
        return read("page.html");
    }
    void outputTextFlag(uint32_t mask, bool on)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_GE(ZEQSetFlag(configHandle, kFlagOutputText, mask, on ? 1 : 0), 0);
    }

    int64_t configHandle = -1;
    fs::path folder;
};

TEST_F(DocumentTools, CaseToolsChangeNamesButNotQuotedValuesOrText)
{
    // Quoted values keep their case, while the bare Z becomes z. The > inside 'X>Y' must not end
    // the tag, or ALT=Z would be taken for text and stay in capitals. Comments and PHP blocks pass
    // through unchanged.
    EXPECT_EQ(toolText(1, "<A HREF=\"Page.HTML\" TITLE='X>Y' ALT=Z>Text</A>\n<!-- KEEP --><?PHP ECHO ?>\n"),
              "<a href=\"Page.HTML\" title='X>Y' alt=z>Text</a>\n<!-- KEEP --><?PHP ECHO ?>\n");
    // Tool 2 works the other way. It runs on a freshly written page.html, so the backup read next
    // is this input and no longer the one of the first run.
    EXPECT_EQ(toolText(2, "<a href=\"Page.HTML\">Text</a>\n"), "<A HREF=\"Page.HTML\">Text</A>\n");
    // The backup holds the text before; no temporary is left.
    EXPECT_EQ(read("page.bak.html"), "<a href=\"Page.HTML\">Text</a>\n");
    // The two files are page.html and page.bak.html.
    EXPECT_EQ(fileCount(), 2u);

    // Already in lower case: nothing changed, nothing written.
    write("page.html", "<p>x</p>\r\n");
    // These jobs ask for line ends of style 3, which come out as a bare \n whenever the file is
    // written. The \r\n that survives below therefore shows that the file was left alone, and bit
    // 16 of the flags reports it.
    ResultClass *result = tool(1, "page.html");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & 16, 0);
    EXPECT_EQ(read("page.html"), "<p>x</p>\r\n");
}

TEST_F(DocumentTools, RemovingTagsFollowsThemOverLines)
{
    // The tag opens on the first line and closes on the second: "a" is left of one and "d" of the
    // other, and the line break inside the tag stays.
    EXPECT_EQ(toolText(3, "a<b\nc>d\n"), "a\nd\n");
    // The > in the quoted title does not close the tag; otherwise b"> would be left in the text.
    EXPECT_EQ(toolText(3, "x<a title=\"a>b\">y</a>z\n"), "xyz\n");
    // A comment goes as a whole, up to its --> and not up to the first > inside it.
    EXPECT_EQ(toolText(3, "1<!-- c > d -->2\n"), "12\n");
    write("page.html", "no tags\n");
    ResultClass *result = tool(3, "page.html");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & 16, 0);
}

TEST_F(DocumentTools, ToolsWithoutOwnWorkCopyOrLeaveTheFileAlone)
{
    EXPECT_EQ(toolText(5, "a\r\nb\r\n"), "a\nb\n");  // the job's line ends: a conversion
    // No path mapping is set up in this test, so tool 16 has nothing to put before the link.
    EXPECT_EQ(toolText(16, "<a href=\"x.html\">\n"), "<a href=\"x.html\">\n");
    // No HTML Tidy here: the document is kept, not emptied.
    EXPECT_EQ(toolText(12, "<p>keep</p>\n"), "<p>keep</p>\n");
}

TEST_F(DocumentTools, PathMappingRewritesTheLinksOfAMappedDocument)
{
    // The current configuration maps the document's folder to a web address.
    const int64_t shared = ZEQGetNewHandle(kNewConfiguration);
    auto *current = static_cast<ConfigClass *>(getHandleOfType(shared, ValidatorBaseClass::kindConfig));
    // A configuration made without kNewPrivate becomes the engine's current one. The run below is
    // still given the private configHandle, so the mapping can reach it only through the current
    // configuration.
    ASSERT_EQ(EngineState::instance()->getCurrentConfig(), current);
    auto tree = std::make_unique<ZrNodeClass>();
    tree->setTagName(L"linkcheckercfg");
    ZrNodeClass *entry = tree->addChildElement(L"pathmapcfg", 0);
    entry->setAttribute(L"basebeginswith", L"C:\\site\\", 1);
    entry->setAttribute(L"mapto", L"https://www.example.com/", 1);
    current->setLinkCheckerConfigTree(std::move(tree));

    // The output file has to exist beforehand, because with backups on a run that finds no file to
    // rename writes nothing.
    write("out.html", "old\n");
    const int64_t job = ZEQGetNewHandle(kNewJob);
    auto *j = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
    j->settings.jobType = 16;
    // No such file is needed: the lines are put into the document directly. The name only has to
    // begin with the mapped C:\site\, so that the document's folder translates to the mapto
    // address.
    j->settings.setSourceFileName(L"C:\\site\\page.html");
    j->settings.outputFileName.setString(StrStore(path("out.html").c_str()).getString());
    j->settings.jobFlags = 0x8;
    j->settings.lineEndStyle = 3;
    // One line for each form of link: a bare value, which gains quotes; a quoted one with blanks
    // around the equals sign; a CSS url(); and a value that stands on the line after its
    // attribute. Apart from the first, the spacing and quotes stay as they were.
    for (const wchar_t *line : {L"<a href=x.html>", L"<img SRC = 'i/a.png'> url( b.css )", L"<a href=", L"\"y.html\">"})
        j->document.addLine(line, 0);
    ASSERT_GE(ZEQRunJob(nullptr, configHandle, job, 0), 0);
    EXPECT_EQ(read("out.html"), "<a href=\"https://www.example.com/x.html\">\n"
                                "<img SRC = 'https://www.example.com/i/a.png'> url( https://www.example.com/b.css )\n"
                                "<a href=\n\"https://www.example.com/y.html\">\n");
}

TEST_F(DocumentTools, BackupNames)
{
    struct Case {
        const wchar_t *name, *backup;
    };
    // The .bak goes before the last dot of the file name itself, and at the end if that name has
    // none. A dot in a folder name must not count, after either kind of slash: dir.d/name becomes
    // dir.d/name.bak and not dir.bak.d/name.
    for (const Case &c :
         {Case{L"page.html", L"page.bak.html"}, Case{L"index.HTML", L"index.bak.HTML"}, Case{L"noext", L"noext.bak"},
          Case{L"dir.d/name", L"dir.d/name.bak"}, Case{L"dir\\x.y\\name", L"dir\\x.y\\name.bak"}})
        EXPECT_STREQ(backupFileName(StrStore(c.name)).getString(), c.backup);
}

TEST_F(DocumentTools, AnOlderBackupIsReplacedAndNoneKeptOnRequest)
{
    // An older backup is in the way of the rename; the run has to replace it with the text it is
    // about to overwrite.
    write("page.bak.html", "older\n");
    EXPECT_EQ(toolText(1, "<P>one</P>\n"), "<p>one</p>\n");
    EXPECT_EQ(read("page.bak.html"), "<P>one</P>\n");
    // Bit 1 of the output text word asks for the backup. It belongs to this test's private
    // configuration, so other tests keep the default.
    outputTextFlag(1, false);
    EXPECT_EQ(toolText(1, "<P>two</P>\n"), "<p>two</p>\n");
    // The backup left by the run before is gone too, so no stale copy stays beside the new file.
    EXPECT_FALSE(fs::exists(folder / "page.bak.html"));
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(DocumentTools, WithABackupNothingIsWrittenWhenTheOutputFileIsMissing)
{
    write("in.html", "<P>x</P>\n");
    const std::string output = "out.html";
    ::testing::internal::CaptureStderr();
    // The output differs from the source and does not exist. Making the backup fails at the
    // rename, and the run still hands back a result, with the failure in its flags.
    ResultClass *result = tool(1, "in.html", &output);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & kResultOutputFileFailed, 0);
    EXPECT_NE(shown.find("There was an error trying to rename the file \""), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "out.html"));
    // Only in.html is there: neither an output file nor a temporary was left.
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(DocumentTools, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    std::string big;
    // 20000 lines of 12 bytes make 240000 bytes, far above the limit of 4096 set below.
    for (int i = 0; i < 20000; i++)
        big += "<P>line</P>\n";
    write("page.html", big);
    const std::string before = read("page.html");
    // Writing stops at 4 kB: the new file cannot be completed.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 4096;
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into a write error that the tool can report.
    auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    ResultClass *result = tool(1, "page.html");
    // The limit is lifted before the signal handler comes back, so that no large write can meet
    // the default action, and before the checks, which may write output themselves.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousSignal);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & kResultOutputFileFailed, 0);
    EXPECT_EQ(read("page.html"), before);
    // A single file means that neither the unfinished new file nor a backup stayed behind.
    EXPECT_EQ(fileCount(), 1u);
}

TEST_F(DocumentTools, ALinkIsReplacedNotWrittenThroughAndPermissionsStay)
{
    write("target.html", "<P>x</P>\n");
    fs::create_symlink(folder / "target.html", folder / "page.html");
    // The text is read through the link, but the result takes the place of the link itself. The
    // target keeps its capitals and page.html becomes a regular file.
    ASSERT_NE(tool(1, "page.html"), nullptr);
    EXPECT_FALSE(fs::is_symlink(folder / "page.html"));
    EXPECT_EQ(read("page.html"), "<p>x</p>\n");
    EXPECT_EQ(read("target.html"), "<P>x</P>\n");

    write("mode.html", "<P>x</P>\n");
    ::chmod(path("mode.html").c_str(), 0640);
    ASSERT_NE(tool(1, "mode.html"), nullptr);
    struct stat info;
    ASSERT_EQ(::stat(path("mode.html").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode. The replaced file must carry the 0640 of the
    // old one and not the mode a new file would get.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(DocumentTools, PlainOutputIsWrittenAlsoWhereNoFileWas)
{
    const int64_t job = ZEQGetNewHandle(kNewJob);
    const int64_t result = ZEQGetNewHandle(kNewResult);
    RunContext context;
    // Here the context is put together by hand and the writing step called directly, without a run
    // around it. setHandles has to come first, as the job and result used below are reached
    // through the context.
    context.setHandles(configHandle, job, result);
    context.job->settings.outputFileName.setString(StrStore(path("report.txt").c_str()).getString());
    context.job->settings.lineEndStyle = 3;
    context.result->outputText.addLine(L"line one", 0);
    // Called with 2, the step accepts that report.txt does not exist yet, unlike the tool run
    // above that wanted a backup.
    EXPECT_EQ(writeToolOutput(context, 2), 0);
    EXPECT_EQ(read("report.txt"), "line one\n");
    EXPECT_EQ(fileCount(), 1u);
    RunContext empty;
    // A context without handles has no job to take a file name from, and is answered with -3.
    EXPECT_EQ(writeToolOutput(empty, 1), -3);
}

TEST_F(DocumentTools, QuotingAttributeValues)
{
    struct Case {
        const char *in, *out;
    };
    // The cases in order: only bare values gain quotes; a value holding a double quote gets single
    // ones; the slash of a closing /> is not part of the value; comments, PHP and the contents of
    // script and style stay as they are, though the script tag's own src is quoted; and a blank
    // after the equals sign is dropped while the one before it stays.
    const Case cases[] = {
        {"<p class=a id=\"b\">x</p>\n", "<p class=\"a\" id=\"b\">x</p>\n"},
        {"<img alt=x\"y>\n", "<img alt='x\"y'>\n"},
        {"<br class=x/>\n<br a=b />\n", "<br class=\"x\"/>\n<br a=\"b\" />\n"},
        {"<!-- <p a=b> --><?php $a=b ?><script src=x>if(a=b)</script><style>p{a=b}</style>\n",
         "<!-- <p a=b> --><?php $a=b ?><script src=\"x\">if(a=b)</script><style>p{a=b}</style>\n"},
        {"<p title = 'c' a=1>\n", "<p title ='c' a=\"1\">\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolText(11, c.in), c.out) << c.in;

    write("page.html", "<p title='c'>\n");
    ResultClass *result = tool(11, "page.html");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & 16, 0);
    // Counter 0 holds the number of values that were given quotes; 'c' had its own.
    EXPECT_EQ(result->counters.get(0), 0);
}

TEST_F(DocumentTools, AUserFunctionSteersEachValue)
{
    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    // The function runs once for each value and steers the tool through its variables: an empty
    // $quotechar leaves the value bare, and a changed $attvalue is what gets written. So keep
    // stays bare, x becomes "x!", and 'y' becomes 'y!' within its own quotes.
    config->getCfgStore()->setGlobalProgram(
        5, L"function onTool_QuoteAttVal_Value() { if ($attvalue == 'keep') { $quotechar = ''; } else { $attvalue = "
           L"$attvalue + '!'; } }");
    EXPECT_EQ(toolText(11, "<p a=keep b=x c='y'>\n"), "<p a=keep b=\"x!\" c='y!'>\n");
}

TEST_F(DocumentTools, QuotingIsLinearOnHostileLines)
{
    // A million tags that never close. A tool that searched to the end of the line again from each
    // < would need about half a million million steps. The test measures no time; such a tool
    // would show by not finishing.
    std::string lessThan(1000000, '<');
    lessThan += "\n";
    for (int32_t type : {1, 3, 11}) {
        write("page.html", lessThan);
        ASSERT_NE(tool(type, "page.html"), nullptr) << type;
    }
    ResultClass *result = nullptr;
    std::string many;
    for (int i = 0; i < 100000; i++)
        many += "<p a=b>";
    many += "\n";
    write("page.html", many);
    result = tool(11, "page.html");
    ASSERT_NE(result, nullptr);
    // Each of the 100000 tags holds one bare value, so each must be counted once.
    EXPECT_EQ(result->counters.get(0), 100000);
}

class TemplateTool : public DocumentTools {};

// A region with both kinds of symbol line: = takes the rest of the line as text, := evaluates it,
// so JOINED becomes ab. The blanks before TITLE are not part of its name.
const char *const kRegion = "before\n"
                            "<!-- TEMPLATESTART\n"
                            "  TITLE=Home page\n"
                            "TEMPLATE=tpl/head.tpl\n"
                            "JOINED:=\"a\" + \"b\"\n"
                            "-->\n"
                            "old content\n"
                            "<!-- TEMPLATEEND -->\n"
                            "after\n";

TEST_F(TemplateTool, RegionsGetTheirTemplateWithTheSymbols)
{
    fs::create_directories(folder / "tpl");
    // The relative TEMPLATE name is found from the document's folder. The text tries a known
    // symbol, $$ for a single dollar, an unknown symbol, which gives nothing, and $x, which is no
    // symbol and stays.
    write("tpl/head.tpl", "<h1>$\"TITLE\"</h1> costs $$5\n[$\"NOPE\"] $\"JOINED\" $x\n");
    const std::string expected =
        "before\n<!-- TEMPLATESTART\n  TITLE=Home page\nTEMPLATE=tpl/head.tpl\nJOINED:=\"a\" + \"b\"\n-->\n"
        "<h1>Home page</h1> costs $5\n[] ab $x\n<!-- TEMPLATEEND -->\nafter\n";
    EXPECT_EQ(toolText(4, kRegion), expected);
    // Again on its own output: nothing changes.
    ResultClass *result = tool(4, "page.html");
    ASSERT_NE(result, nullptr);
    // The markers and symbol lines are kept in the output, which is why a second run can fill the
    // region again and find it equal.
    EXPECT_NE(result->flags & 16, 0);
    EXPECT_EQ(read("page.html"), expected);
}

TEST_F(TemplateTool, SymbolsCarryOverAndNestedRegionsAreSkipped)
{
    write("t.tpl", "[$\"A\"]\n");
    // The inner region goes away with the old content around it, and its A=2 takes no effect. The
    // last region sets nothing and still yields [1], since both A and TEMPLATE carry over from the
    // first.
    const std::string document = "<!-- TEMPLATESTART\nA=1\nTEMPLATE=t.tpl\n-->\n"
                                 "<!-- TEMPLATESTART\nA=2\n-->\ninner\n<!-- TEMPLATEEND -->\n"
                                 "<!-- TEMPLATEEND -->\n"
                                 "<!-- TEMPLATESTART\n-->\nx\n<!-- TEMPLATEEND -->\n";
    EXPECT_EQ(toolText(4, document), "<!-- TEMPLATESTART\nA=1\nTEMPLATE=t.tpl\n-->\n[1]\n<!-- TEMPLATEEND -->\n"
                                     "<!-- TEMPLATESTART\n-->\n[1]\n<!-- TEMPLATEEND -->\n");
    write("none.html", "no regions\n");
    ResultClass *result = tool(4, "none.html");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & 16, 0);
}

TEST_F(TemplateTool, ErrorsShowTheirBoxAndWriteNothing)
{
    write("t.tpl", "x\n");
    struct Case {
        const char *document;
        const char *shown;
    };
    // One case for each way a region can fail. In the last, t.tpl does exist, so the error comes
    // from using FileContents in a symbol line and not from an absent file.
    const Case cases[] = {
        {"<!-- TEMPLATESTART\nTITLE page\n-->\n", "Cannot get a valid symbol and value from line number 2 in \""},
        {"<!-- TEMPLATESTART\nA=1\n", "Reached the end of the document without finding the end of the symbol list"},
        {"<!-- TEMPLATESTART\n-->\n<!-- TEMPLATEEND -->\n", "The symbol TEMPLATE was not defined"},
        {"<!-- TEMPLATESTART\nTEMPLATE=missing.tpl\n-->\n<!-- TEMPLATEEND -->\n",
         "The template file (as defined by TEMPLATE) \"missing.tpl\" cannot be opened in \""},
        {"<!-- TEMPLATESTART\nTEMPLATE=t.tpl\n-->\nold\n", "Cannot find the TEMPLATEEND marker in \""},
        {"<!-- TEMPLATESTART\nX:=FileContents(\"t.tpl\")\n-->\n",
         "An error occurred processing the template tool function in the line \"X:=FileContents(\"t.tpl\")\". "},
    };
    for (const Case &c : cases) {
        write("page.html", c.document);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        ResultClass *result = tool(4, "page.html");
        // Both streams are joined, so the check does not depend on which one the message went to.
        const std::string shown = ::testing::internal::GetCapturedStderr() + ::testing::internal::GetCapturedStdout();
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result->flags & 1, 0) << c.document;
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        // An error in a region stops the tool before anything is written, so the file still equals
        // its input.
        EXPECT_EQ(read("page.html"), c.document);
    }
}

TEST_F(TemplateTool, ManyRegionsShareOneTemplate)
{
    write("t.tpl", "[$\"N\"]\n");
    std::string document = "<!-- TEMPLATESTART\nN=1\nTEMPLATE=t.tpl\n-->\n<!-- TEMPLATEEND -->\n";
    for (int i = 0; i < 10000; i++)
        document += "<!-- TEMPLATESTART\n-->\nold\n<!-- TEMPLATEEND -->\n";
    write("page.html", document);
    ResultClass *result = tool(4, "page.html");
    ASSERT_NE(result, nullptr);
    const std::string text = read("page.html");
    EXPECT_EQ(text.find("old"), std::string::npos);
    size_t filled = 0;
    // Counts the filled regions: the first, which sets N and TEMPLATE, and the 10000 after it that
    // rely on them.
    for (size_t at = text.find("[1]"); at != std::string::npos; at = text.find("[1]", at + 1))
        filled++;
    EXPECT_EQ(filled, 10001u);
}

TEST_F(TemplateTool, OutputStopsAt64Megabytes)
{
    // Four copies of a 5 MB symbol make 20 MB for each region. Five regions would come to 100 MB,
    // above the limit, from a document of little more than 5 MB.
    write("t.tpl", "$\"BIG\"$\"BIG\"$\"BIG\"$\"BIG\"\n");
    std::string document = "<!-- TEMPLATESTART\nBIG=" + std::string(5 * 1024 * 1024, 'x') +
                           "\nTEMPLATE=t.tpl\n-->\n"
                           "<!-- TEMPLATEEND -->\n";
    for (int i = 0; i < 4; i++)
        document += "<!-- TEMPLATESTART\n-->\n<!-- TEMPLATEEND -->\n";
    write("page.html", document);
    ::testing::internal::CaptureStderr();
    ResultClass *result = tool(4, "page.html");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->flags & 1, 0);
    EXPECT_NE(shown.find("Output too large. The output of the template tool for \""), std::string::npos) << shown;
    // What was put together before the limit is thrown away; no shortened file is written.
    EXPECT_EQ(read("page.html"), document);
}

}  // namespace
