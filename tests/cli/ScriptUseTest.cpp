// qmcheck as scripts run it ("qmcheck -j site/*.html && deploy"): exit codes that tell a failed
// run from a document with findings, inputs of every kind, memory that runs out, and output
// that is never cut short silently and never carries a terminal's control sequences.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/Utf8.h"
#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

const std::string &kProgram = kQmcheckProgram;
const std::string &kConfiguration = kBuiltConfiguration;

bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

class ScriptUse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path.empty());
        fs::create_directories(scratch.path / "home");
        write("good.html", "<!-- fine -->\n");
    }

    void write(const std::string &name, const std::string &bytes) { writeWholeFile(scratch.path / name, bytes); }

    ProcessRun runOf(std::vector<std::string> args, const std::string &input = "")
    {
        ProcessRun run = qmcheckRun(scratch.path, args, scratch.path / "home");
        run.input = input;
        return run;
    }

    ProcessResult qmcheck(std::vector<std::string> args, const std::string &input = "")
    {
        return runOf(std::move(args), input).run();
    }

    // The run inside an address space of that many megabytes. A sanitized program reserves
    // terabytes of address space for its shadow memory and cannot run inside such a limit.
    static bool canLimitAddressSpace()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return false;
#else
        return true;
#endif
    }
    ProcessResult qmcheckWithin(int megabytes, std::vector<std::string> args)
    {
        ProcessRun run = runOf(std::move(args));
        run.wrapper = {"/usr/bin/prlimit", "--as=" + std::to_string(megabytes * 1024LL * 1024LL)};
        return run.run();
    }

    bool isJsonArrayOf(const std::string &text, int count)
    {
        const fs::path file = scratch.path / "out.json";
        writeWholeFile(file, text);
        const std::string command = "jq -e 'type == \"array\" and length == " + std::to_string(count) + "' '" +
                                    file.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The messages of the array's entry, joined (jq picks them out).
    std::string jsonMessagesOf(const std::string &text, int entry)
    {
        const fs::path file = scratch.path / "out.json";
        const fs::path picked = scratch.path / "picked.txt";
        writeWholeFile(file, text);
        const std::string command = "jq -r '.[" + std::to_string(entry) + "].messages[].message' '" + file.string() +
                                    "' > '" + picked.string() + "' 2>/dev/null";
        return std::system(command.c_str()) == 0 ? readWholeFile(picked) : std::string("(not JSON)");
    }

    std::string errorLine(const std::string &text) const
    {
        return kProgram + ": " + text + "\n";
    }

    ScratchFolder scratch{"qm_script"};
};

TEST_F(ScriptUse, InputsThatAreNoDocumentsExitFiveAndKeepTheirReports)
{
    fs::create_directory(scratch.path / "folder.html");
    write("binary.html", std::string("ab\0cd", 5));
    write("latin1.html", "caf\xE9 au lait");
    const struct {
        const char *name;
        const char *why;
    } cases[] = {
        {"missing.html", "can't open \"missing.html\" in 1 try(ies): No such file or directory"},
        {"folder.html", "a folder, not a document"},
        {"binary.html", "stream is binary"},
        {"latin1.html", "document encoding error"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = qmcheck({"-l", c.name, "good.html"});
        EXPECT_EQ(r.exitCode, 5);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(contains(r.out, std::string("=== File 1 of 2: ") + c.name + " ===")) << r.out;
        EXPECT_TRUE(contains(r.out, "Error 2008052801: error loading the job source document")) << r.out;
        EXPECT_TRUE(contains(r.out, c.why)) << r.out;
        // The loop goes on to the next file.
        EXPECT_TRUE(contains(r.out, "=== File 2 of 2: good.html ===")) << r.out;
    }

    const ProcessResult json = qmcheck({"-j", "missing.html", "good.html"});
    EXPECT_EQ(json.exitCode, 5);
    EXPECT_TRUE(isJsonArrayOf(json.out, 2)) << json.out;

    // Findings in a document are no failure of the run.
    write("findings.html", "<p>x</b>\n<b");
    const ProcessResult findings = qmcheck({"-l", "findings.html"});
    EXPECT_EQ(findings.exitCode, 0);
    EXPECT_TRUE(contains(findings.out, "Error")) << findings.out;
}

TEST_F(ScriptUse, PipesAreReadAsStreams)
{
    // A process substitution: the name is a pipe that cannot seek.
    ProcessRun substitution = runOf({});
    substitution.program = "/bin/bash";
    substitution.args = {"-c", "exec '" + kProgram + "' --cfg '" + kConfiguration + "' <(printf '<!-- piped -->')"};
    const ProcessResult piped = substitution.run();
    EXPECT_EQ(piped.exitCode, 0) << piped.out << piped.err;
    // Characters and line ends: 14 and 1.
    EXPECT_TRUE(contains(piped.out, "(15 characters)")) << piped.out;

    // A named pipe, written while qmcheck reads it.
    const fs::path fifo = scratch.path / "fifo.html";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo] { writeWholeFile(fifo, "<!-- through a named pipe -->\n" + std::string(200000, ' ')); });
    const ProcessResult named = qmcheck({"fifo.html"});
    writer.join();
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(contains(named.out, "(200031 characters)")) << named.out;
}

TEST_F(ScriptUse, StandardInputThatCannotBeReadIsAnError)
{
    ProcessRun run = runOf({});
    run.inputPath = scratch.path.string();  // a folder: every read fails
    const ProcessResult r = run.run();
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.err, errorLine("error reading the standard input: Is a directory"));
    EXPECT_EQ(r.out, "");
}

TEST_F(ScriptUse, QuotesAreTakenOffOnlyWhenNoFileHasTheQuotedName)
{
    write("q.html", "<!-- q -->");
    const ProcessResult unquoted = qmcheck({"\"q.html\""});
    EXPECT_EQ(unquoted.exitCode, 0);
    EXPECT_TRUE(contains(unquoted.out, "Checking \"q.html\" (11 characters).")) << unquoted.out;

    write("\"q.html\"", "<!-- the quoted one -->");
    const ProcessResult quoted = qmcheck({"\"q.html\""});
    EXPECT_EQ(quoted.exitCode, 0);
    EXPECT_TRUE(contains(quoted.out, "Checking \"\"q.html\"\" (24 characters).")) << quoted.out;
}

TEST_F(ScriptUse, NumericOptionValuesMustBeWholeNumbers)
{
    const ProcessResult r = qmcheck({"--maxerr=1e6", "good.html"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, errorLine("--maxerr must be set to 1 or greater (example: --maxerr=10 )"));
    EXPECT_FALSE(contains(r.out, "Checking"));
}

TEST_F(ScriptUse, UnusableUserFunctionsAndOptionsFilesFailTheRunAfterValidating)
{
    fs::create_directory(scratch.path / "functions");
    fs::create_directory(scratch.path / "options");
    write("broken.xml", "<zeqvalengineoptionsexport><validator>");
    write("other.xml", "<x/>");
    const struct {
        std::vector<std::string> args;
        const char *says;
    } cases[] = {
        {{"--uf", "missing.txt"}, "can't open \"missing.txt\" in 1 try(ies): No such file or directory"},
        {{"--uf", "functions"}, "can't read \"functions\": Is a directory"},
        {{"--uf2", "missing.txt"}, "No such file or directory"},
        {{"--veo", "options"}, ": could not use the options file \"options\": Is a directory"},
        {{"--veo", "missing.xml"}, ": could not use the options file \"missing.xml\": No such file or directory"},
        {{"--veo", "broken.xml"}, "Error(s): the file is not well-formed XML: "},
        {{"--veo", "other.xml"}, "from \"other.xml\". Can't find \"zeqvalengineoptionsexport\" element."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[1]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-h", "-l", "-f", "good.html"});
        const ProcessResult r = qmcheck(args);
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(contains(r.err, "Does the file exist?")) << r.err;
        EXPECT_TRUE(contains(r.out, "Congratulations")) << r.out;
    }
}

TEST_F(ScriptUse, TheStandardInputCopyGoesWhereTmpdirSays)
{
    fs::create_directory(scratch.path / "tmp");
    ProcessRun run = runOf({"-h", "-l"}, "<!-- x -->\n");
    run.environment["TMPDIR"] = (scratch.path / "tmp").string();
    const ProcessResult r = run.run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_empty(scratch.path / "tmp"));

    run.environment["TMPDIR"] = (scratch.path / "no-such-folder").string();
    const ProcessResult missing = run.run();
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_EQ(missing.err, errorLine("failed to open temporary file"));
}

TEST_F(ScriptUse, AFailedWriteEndsTheRunWithOneLine)
{
    // A report far longer than any output buffer: the tree of many elements.
    std::string many;
    for (int i = 0; i < 4000; ++i)
        many += "<div><p>text " + std::to_string(i) + "</p></div>\n";
    write("many.html", many);
    const struct {
        const char *output;
        std::vector<std::string> args;
        const char *error;
    } cases[] = {
        {"/dev/full", {"-j", "good.html", "good.html"}, "write error: No space left on device"},
        {"/dev/full", {"-j", "many.html"}, "write error: No space left on device"},
        {"/dev/full", {"-t", "many.html", "good.html"}, "write error: No space left on device"},
        {"/dev/full", {"-x", "good.html"}, "write error: No space left on device"},
        {"/dev/full", {"--help"}, "write error: No space left on device"},
        {"", {"-j", "good.html"}, "write error: Bad file descriptor"},
        {"", {"-l", "many.html", "good.html"}, "write error: Bad file descriptor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.output) + " " + c.args[0] + " " + c.args.back());
        ProcessRun run = runOf(c.args);
        run.outputPath = c.output;
        run.closedOutput = *c.output == 0;
        const ProcessResult r = run.run();
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_EQ(r.err, errorLine(c.error));
    }
}

TEST_F(ScriptUse, XmlOfSeveralFilesIsOneDocument)
{
    write("findings.html", "<p>x</b>");
    const ProcessResult r = qmcheck({"-x", "good.html", "missing.html", "findings.html"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(countOf(r.out, "<?xml"), 1u) << r.out;
    EXPECT_EQ(countOf(r.out, "<documentlist"), 1u) << r.out;
    const fs::path file = scratch.path / "out.xml";
    writeWholeFile(file, r.out);
    ZrNodeClass tree;
    ASSERT_GE(tree.loadFile(file.wstring().c_str(), ZrNodeClass::optionAsChildren), 0) << r.out;
    EXPECT_FALSE(tree.hasErrors()) << r.out;
    std::vector<std::string> roots;
    const ZrNodeClass *list = nullptr;
    for (uint64_t i = 0; i < tree.getChildCount(); ++i) {
        const ZrNodeClass *child = tree.getChild(static_cast<int64_t>(i));
        if (child != nullptr && child->isElement()) {
            roots.push_back(toUtf8StdString(child->getTagName()->getString()));
            list = child;
        }
    }
    ASSERT_EQ(roots, std::vector<std::string>{"documentlist"}) << r.out;
    std::vector<std::string> locations;
    for (uint64_t i = 0; i < list->getChildCount(); ++i) {
        const ZrNodeClass *document = list->getChild(static_cast<int64_t>(i));
        if (document == nullptr || !document->isElement())
            continue;
        EXPECT_STREQ(document->getTagName()->getString(), L"document");
        NodeAttributeClass *location = document->findAttribute(L"location", 0);
        ASSERT_NE(location, nullptr);
        StrStore value;
        location->copyValueTo(value);
        locations.push_back(toUtf8StdString(value.getString()));
    }
    EXPECT_EQ(locations, (std::vector<std::string>{"good.html", "missing.html", "findings.html"}));

    // Nothing to report is still one document.
    const ProcessResult none = qmcheck({"-x", "good.html", "good.html"});
    EXPECT_EQ(countOf(none.out, "<document "), 2u) << none.out;
    EXPECT_EQ(countOf(none.out, "</documentlist>"), 1u) << none.out;
}

TEST_F(ScriptUse, TextOutputsCarryNoTerminalControls)
{
    const std::string name = "e\x1b[31m.html";
    write(name, "<p>x \x1b]0;owned\x07 \xC2\x9B"
                "31m</p>\n<b \x1b[2J \x1b]0;owned too\x07");
    for (const char *form : {"-f", "-l", "-t"}) {
        SCOPED_TRACE(form);
        const ProcessResult r = qmcheck({form, name});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(contains(r.out, "e\xEF\xBF\xBD[31m.html")) << r.out;
        for (size_t i = 0; i < r.out.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(r.out[i]);
            EXPECT_FALSE(c < 0x20 && c != '\n' && c != '\t') << "control " << int(c) << " at " << i;
            EXPECT_FALSE(c == 0xC2 && i + 1 < r.out.size() && static_cast<unsigned char>(r.out[i + 1]) >= 0x80 &&
                         static_cast<unsigned char>(r.out[i + 1]) <= 0x9F)
                << "C1 control at " << i;
        }
    }
    // The document's own text is there, made harmless.
    EXPECT_TRUE(contains(qmcheck({"-f", name}).out, "<b \xEF\xBF\xBD[2J \xEF\xBF\xBD]0;owned too\xEF\xBF\xBD"));
}

TEST_F(ScriptUse, ACharsetIsTakenFromMetaTagsOnly)
{
    // UTF-8 with a paragraph that mentions a charset: "é" is two bytes and one character, and
    // the count has one more for the line.
    const std::string page = "<html><meta name=\"x\"><p>caf\xC3\xA9 uses charset=windows-1251</p></html>";
    write("utf8.html", page);
    const ProcessResult r = qmcheck({"utf8.html"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(contains(r.out, "Checking \"utf8.html\" (" + std::to_string(page.size()) + " characters).")) << r.out;
}

TEST_F(ScriptUse, RunningOutOfMemoryIsSaidAndFailsTheRun)
{
    if (!canLimitAddressSpace())
        GTEST_SKIP() << "the address space of a sanitized program cannot be limited";
    // Loading: 40 MB of text need 200 MB and more as wide characters.
    write("big.html", std::string(40 << 20, 'a'));
    const ProcessResult loading = qmcheckWithin(150, {"-j", "-f", "big.html", "good.html"});
    EXPECT_EQ(loading.exitCode, 4);
    EXPECT_EQ(loading.err, errorLine("big.html: out of memory"));
    ASSERT_TRUE(isJsonArrayOf(loading.out, 2)) << loading.out.substr(0, 2000);
    EXPECT_TRUE(contains(jsonMessagesOf(loading.out, 0), "details: 2026121403: out of memory"));
    EXPECT_TRUE(contains(jsonMessagesOf(loading.out, 1), "Congratulations"));

    // Checking: a document that loads in a few tens of megabytes, with millions of elements.
    std::string deep;
    for (int i = 0; i < (16 << 20) / 5; ++i)
        deep += "<div>";
    write("deep.html", deep);
    for (const char *form : {"-j", "-f"}) {
        SCOPED_TRACE(form);
        const ProcessResult checking = qmcheckWithin(180, {form, "deep.html"});
        EXPECT_EQ(checking.exitCode, 4);
        EXPECT_EQ(checking.err, errorLine("deep.html: out of memory"));
        EXPECT_TRUE(contains(checking.out, "out of memory checking the job source document (\\\"deep.html\\\")") ||
                    contains(checking.out, "out of memory checking the job source document\n(\"deep.html\")") ||
                    contains(checking.out, "out of memory checking the job source document (\"deep.html\")"))
            << checking.out.substr(0, 3000);
        EXPECT_FALSE(contains(checking.out, "Number of lines checked: 1 ")) << checking.out.substr(0, 3000);
    }
}

TEST_F(ScriptUse, MemoryThatRunsOutBeforeAnyJobFailsTheRunWithOneLine)
{
    if (!canLimitAddressSpace())
        GTEST_SKIP() << "the address space of a sanitized program cannot be limited";
    // A message on every line. The smallest limits run out reading the options or starting the
    // engine, before the handling of a job's memory is in place; the larger ones in the job.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < (1 << 20) / 8; ++i)
        page += "<p><b>x\n";
    write("lines.html", page);
    for (int megabytes = 55; megabytes <= 100; megabytes += 5) {
        SCOPED_TRACE(megabytes);
        const ProcessResult r = qmcheckWithin(megabytes, {"--maxerr=1000000", "--maxwarn=1000000", "-l", "lines.html"});
        if (r.exitCode == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_FALSE(contains(r.out, "out of memory"));
            continue;
        }
        EXPECT_EQ(r.exitCode, 4) << r.err;
        EXPECT_TRUE(r.err == errorLine("out of memory") || r.err == errorLine("lines.html: out of memory")) << r.err;
    }
}

TEST_F(ScriptUse, BinaryContentIsRefusedBeforeTheFileIsReadWhole)
{
    if (!canLimitAddressSpace())
        GTEST_SKIP() << "the address space of a sanitized program cannot be limited";
    // 2 GB of zero bytes that take no disk: loading them whole would not fit in 300 MB.
    const fs::path zeros = scratch.path / "zeros.bin";
    writeWholeFile(zeros, "");
    fs::resize_file(zeros, 2LL << 30);
    const ProcessResult r = qmcheckWithin(300, {"-l", "zeros.bin"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(contains(r.out, "stream is binary")) << r.out;
}

}  // namespace
