// qmcheck run as a process on real files: headers, reports, output forms and exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "tests/cli/QmcheckRun.h"
#include "tools/CfgFileWriter.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinaryDir = QM_BINARY_DIR;
const std::string &kDefaultConfiguration = kBuiltConfiguration;

// Replaces the text between each "from" and the next "to" by the mask (run time and dates).
std::string masked(std::string text, const std::string &from, const std::string &to, const std::string &mask)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + from.size() + mask.size())) {
        const size_t start = at + from.size();
        const size_t end = text.find(to, start);
        if (end == std::string::npos)
            break;
        text.replace(start, end - start, mask);
    }
    return text;
}

std::string maskedReport(const std::string &text)
{
    return masked(masked(text, "Checked on ", "\n", "<when>"), "Number of lines checked: 0 in ", " seconds", "<t>");
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path.empty());
        home = scratch.path / "home";
        fs::create_directories(home);
        writeWholeFile(scratch.path / "empty.html", "");
        writeWholeFile(scratch.path / "c.html", "<!-- hi -->\n");
    }

    // qmcheck in the scratch folder, with a home folder of its own and the default
    // configuration named explicitly.
    ProcessResult qmcheck(std::vector<std::string> args, const std::string &input = "", bool withConfiguration = true)
    {
        ProcessRun run = qmcheckRun(scratch.path, args, home);
        if (!withConfiguration)  // "--cfg" and its file left out: qmcheck looks for one itself
            run.args.erase(run.args.begin(), run.args.begin() + 2);
        run.input = input;
        return run.run();
    }

    // A configuration with the built-in entries only: no element of its own.
    std::string writeConfigurationWithoutElements()
    {
        CfgStore cfg;
        cfg.createDefaultConfiguration();
        const std::string path = (scratch.path / "noelements.cfg").string();
        std::string problem;
        EXPECT_TRUE(CfgFileWriter::writeFile(cfg, path, problem)) << problem;
        return path;
    }

    bool isJsonArrayOf(const std::string &text, int count)
    {
        const fs::path file = scratch.path / "out.json";
        writeWholeFile(file, text);
        const std::string command = "jq -e 'type == \"array\" and length == " + std::to_string(count) + "' '" +
                                    file.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    ScratchFolder scratch{"qm_e2e"};
    fs::path home;
};

TEST_F(EndToEnd, EmptyDocumentGivesTheStatisticsAndTheEmptyWarning)
{
    const ProcessResult r = qmcheck({"empty.html"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(maskedReport(r.out), "===============================\n"
                                   "=== File 1 of 1: empty.html ===\n"
                                   "===============================\n"
                                   "\n"
                                   "Checking \"empty.html\" (0 characters).\n"
                                   "Checked on <when>\n"
                                   "\n"
                                   "     Number of lines checked: 0 in <t> seconds\n"
                                   " Number of lines in document: 0\n"
                                   "     Number of lines ignored: 0\n"
                                   "Number of character entities: 0\n"
                                   "        Number of start tags: 0\n"
                                   "          Number of end tags: 0\n"
                                   "Number of <% ... %> sections: 0\n"
                                   "     Number of HTML comments: 0\n"
                                   "\n"
                                   "Number of validator comments: 1\n"
                                   "          Number of messages: 0\n"
                                   "            Number of errors: 0\n"
                                   "          Number of warnings: 1\n"
                                   "\n"
                                   "--------------------------------------------------\n"
                                   "\n"
                                   "[QOR] Warning number 1:\n"
                                   "Source document is empty.\n"
                                   "\n"
                                   "[QOR] Comment number 1:\n"
                                   "\"Errors and warnings only\" mode enabled. Showing only error and\n"
                                   "warning messages (with some exceptions).\n"
                                   "\n"
                                   "--------------------------------------------------\n");
}

TEST_F(EndToEnd, HeadersNumberTheFilesAndOnlyTextOutputHasThem)
{
    writeWholeFile(scratch.path / "a.html", "");
    writeWholeFile(scratch.path / "bb.html", "");
    const ProcessResult r = qmcheck({"-l", "a.html", "bb.html"});
    EXPECT_TRUE(startsWith(r.out, std::string(27, '=') + "\n=== File 1 of 2: a.html ===\n" + std::string(27, '=') +
                                      "\n\nWarning: Source document is empty.\n\n"))
        << r.out;
    EXPECT_NE(r.out.find("\n\n" + std::string(28, '=') + "\n=== File 2 of 2: bb.html ===\n"), std::string::npos);
    for (const char *quiet : {"-h", "-j", "-x"})
        EXPECT_EQ(qmcheck({quiet, "empty.html"}).out.find("=== File"), std::string::npos) << quiet;
}

TEST_F(EndToEnd, JsonOfSeveralFilesIsOneArray)
{
    const ProcessResult two = qmcheck({"-j", "c.html", "empty.html"});
    EXPECT_EQ(two.exitCode, 0);
    EXPECT_TRUE(startsWith(two.out, "[ {")) << two.out;
    EXPECT_TRUE(isJsonArrayOf(two.out, 2)) << two.out;

    const ProcessResult one = qmcheck({"-j", "empty.html"});
    EXPECT_TRUE(startsWith(one.out, "{")) << one.out;
    EXPECT_EQ(one.out.find('['), one.out.find("\"messages\":[") + 11);
}

TEST_F(EndToEnd, JsonArrayStaysValidWhenRunsFail)
{
    const std::string configuration = writeConfigurationWithoutElements();
    const ProcessResult r = qmcheck({"--cfg", configuration, "-j", "c.html", "empty.html"}, "", false);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(isJsonArrayOf(r.out.substr(r.out.find('[')), 0)) << r.out;
}

TEST_F(EndToEnd, XmlOutputIsWellFormed)
{
    const ProcessResult r = qmcheck({"-x", "empty.html"});
    EXPECT_EQ(r.exitCode, 0);
    const fs::path file = scratch.path / "out.xml";
    writeWholeFile(file, r.out);
    ZrNodeClass tree;
    EXPECT_GE(tree.loadFile(file.wstring().c_str(), ZrNodeClass::optionAsChildren), 0);
    EXPECT_FALSE(tree.hasErrors()) << r.out;
    const ZrNodeClass *list = tree.findChildElement(L"documentlist", true);
    ASSERT_NE(list, nullptr) << r.out;
    EXPECT_NE(r.out.find("<document location=\"empty.html\" lines=\"0\" bytes=\"0\">"), std::string::npos);
    EXPECT_NE(r.out.find("msgid=\"2008071000\""), std::string::npos);
}

// A report of thousands of messages goes out while it is made (JSON) or one message element at
// a time (XML): it must be the report a collected run writes, and whole.
TEST_F(EndToEnd, LongReportsAreWholeInEveryForm)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < 3000; i++)
        page += "<p><b>x\n";
    writeWholeFile(scratch.path / "long.html", page);
    const std::vector<std::string> unlimited = {"--maxerr=100000", "--maxwarn=100000"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), unlimited.begin(), unlimited.end());
        return qmcheck(args);
    };
    const ProcessResult one = run({"-j", "long.html"});
    const ProcessResult two = run({"-j", "long.html", "long.html"});
    ASSERT_EQ(one.exitCode, 0);
    EXPECT_EQ(two.out, "[ " + one.out + ", " + one.out + "]\n");
    const fs::path file = scratch.path / "one.json";
    writeWholeFile(file, one.out);
    const std::string count =
        "jq -e '(.messages | length) == 6000 and .numberoferrors == 5999' '" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(count.c_str()), 0);

    const ProcessResult xml = run({"-x", "long.html"});
    const ProcessResult xmls = run({"-x", "long.html", "long.html"});
    size_t messages = 0;
    for (size_t at = xml.out.find("\n   <message "); at != std::string::npos;
         at = xml.out.find("\n   <message ", at + 1))
        messages++;
    EXPECT_EQ(messages, 6000u);
    EXPECT_NE(xml.out.find("</message>\n  </messagelist>\n </document>\n</documentlist>\n"), std::string::npos);
    const size_t body = xml.out.find(" <document ");
    ASSERT_NE(body, std::string::npos);
    const std::string document = xml.out.substr(body, xml.out.rfind("</documentlist>") - body);
    EXPECT_EQ(
        masked(xmls.out, "generatedtime=\"", "\"", ""),
        masked(xml.out.substr(0, body) + document + document + "</documentlist>\n", "generatedtime=\"", "\"", ""));
}

TEST_F(EndToEnd, MissingFileIsReportedInItsOwnReport)
{
    const ProcessResult r = qmcheck({"missing.html"});
    // The report is kept, and the run says that an input could not be read.
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(startsWith(r.out, std::string(33, '=') + "\n=== File 1 of 1: missing.html ===\n")) << r.out;
    EXPECT_NE(r.out.find("\nError 2008052801: error loading the job source document"), std::string::npos) << r.out;
}

// The last job's result is left to the end of the process: its report and the exit status it
// sets must still come out whole, whichever file comes last and in every output form.
TEST_F(EndToEnd, TheLastFileIsReportedWholeAndSetsTheExitStatus)
{
    const std::vector<std::vector<std::string>> orders = {{"c.html", "missing.html"}, {"missing.html", "c.html"}};
    for (const std::vector<std::string> &files : orders) {
        for (const std::string form : {"", "-j", "-x"}) {
            std::vector<std::string> args = files;
            if (!form.empty())
                args.insert(args.begin(), form);
            const ProcessResult r = qmcheck(args);
            const std::string label = form + " " + files[0] + " " + files[1];
            EXPECT_EQ(r.exitCode, 5) << label;
            if (form == "-j")
                EXPECT_TRUE(isJsonArrayOf(r.out, 2)) << label << r.out;
            else if (form == "-x")
                EXPECT_EQ(countOf(r.out, "<document location=") * 100 + countOf(r.out, "</documentlist>\n"), 201u)
                    << label << r.out;
            else
                EXPECT_NE(r.out.find("=== File 2 of 2: " + files[1] + " ==="), std::string::npos) << label << r.out;
        }
    }
    const ProcessResult fromStdin = qmcheck({"-j"}, "<!-- x -->\n");
    EXPECT_EQ(fromStdin.exitCode, 0);
    EXPECT_EQ(fromStdin.out.substr(fromStdin.out.size() - 2), "}\n") << fromStdin.out;
}

TEST_F(EndToEnd, StandardInputIsValidatedUnlessItIsBinary)
{
    const ProcessResult text = qmcheck({"-f"}, "<!-- x -->\n");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out.find("=== File"), std::string::npos);
    EXPECT_NE(text.out.find("Checking \"(NA)\" (11 characters)."), std::string::npos) << text.out;

    const ProcessResult binary = qmcheck({}, std::string("ab\0cd", 5));
    EXPECT_EQ(binary.exitCode, 5);
    EXPECT_EQ(binary.err, kBinaryDir + "/qmcheck: error in input (binary file?)\n");
    EXPECT_EQ(binary.out, "");
}

TEST_F(EndToEnd, ConfigurationWithoutElementsFailsEveryRun)
{
    const std::string configuration = writeConfigurationWithoutElements();
    const ProcessResult r = qmcheck({"--cfg", configuration, "empty.html"}, "", false);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(startsWith(r.out, std::string(31, '=') + "\n=== File 1 of 1: empty.html ===\n")) << r.out;
    EXPECT_NE(r.out.find("Cannot perform the validation because there are no user defined tag names in the "
                         "configuration."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("Number of lines"), std::string::npos);
}

TEST_F(EndToEnd, WithoutAConfigurationNothingIsValidated)
{
    const ProcessResult missing = qmcheck({"--cfg", "nope.cfg", "empty.html"}, "", false);
    EXPECT_EQ(missing.exitCode, 4);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              kBinaryDir + "/qmcheck: could not load configuration file \"nope.cfg\": No such file or directory\n");

    const ProcessResult notFound = qmcheck({"empty.html"}, "", false);
    EXPECT_EQ(notFound.exitCode, 4);
    EXPECT_EQ(notFound.out, "");
    const std::string name = "qmcheckV260.cfg";
    // In the order they are searched.
    EXPECT_EQ(notFound.err, kBinaryDir + "/qmcheck: could not load/find configuration file \"./" + name + "\", \"" +
                                home.string() + "/.qmcheck/" + name + "\", \"/etc/qmcheck/" + name + "\", or \"" +
                                home.string() + "/.config/qmcheck/" + name + "\"\n");
}

TEST_F(EndToEnd, ConfigurationIsFoundInTheCurrentAndTheHomeFolders)
{
    for (const fs::path &place : {scratch.path, home / ".qmcheck", home / ".config" / "qmcheck"}) {
        fs::create_directories(place);
        fs::copy_file(kDefaultConfiguration, place / "qmcheckV260.cfg");
        const ProcessResult r = qmcheck({"-h", "-l", "empty.html"}, "", false);
        EXPECT_EQ(r.exitCode, 0) << place << r.err;
        // The default mode announces itself.
        EXPECT_EQ(r.out, "\nWarning: Source document is empty.\n\nComment: \"Errors and warnings only\" mode enabled. "
                         "Showing only error and warning messages (with some exceptions).\n")
            << place;
        fs::remove(place / "qmcheckV260.cfg");
    }
}

TEST_F(EndToEnd, DocumentWithoutFindingsEndsWithCongratulations)
{
    // The default mode hides comments; the full check shows them, the run summary last.
    const ProcessResult r = qmcheck({"-f", "c.html"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(hasLine(r.out, "[QOR] No errors or warnings were detected!")) << r.out;
    EXPECT_TRUE(hasLine(r.out, "[Info] Congratulations! No errors or warnings were found.")) << r.out;
    const std::string end = "references.\n\n"
                            "--------------------------------------------------\n";
    EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), end.size())), end);
    EXPECT_FALSE(hasLine(qmcheck({"c.html"}).out, "[Info] Congratulations! No errors or warnings were found."));
}

TEST_F(EndToEnd, DisabledMessageIdsAreNotReported)
{
    const std::string format = "%msgid%|%msgtext%";
    const ProcessResult shown = qmcheck({"-h", "-l", "--format", format, "c.html"});
    EXPECT_EQ(shown.out, "2002071603|\"Errors and warnings only\" mode enabled. Showing only error and warning "
                         "messages (with some exceptions).\n");
    const ProcessResult r = qmcheck({"-h", "-l", "--format", format, "--nomsgid=2002071603", "c.html"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace
