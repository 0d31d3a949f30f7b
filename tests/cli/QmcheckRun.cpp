/*
 * Builds pages and qmcheck command lines for the end-to-end tests, runs them and reads the printed
 * listing. qmcheckOnFiles writes its files into a scratch folder, has qmcheckRun describe the
 * process and runs it; the captured text then goes to the line and count readers. Those readers
 * rely on the caller's format: countId finds an id only at the start of a line with a '|' right
 * after it.
 */
#include "tests/cli/QmcheckRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/cli/HtmlVersions.h"

std::string versionPage(const HtmlVersion &version, const std::string &body, const std::string &head,
                        const std::string &bodyTag)
{
    const std::string html =
        version.xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html lang=\"en\">";
    return std::string(version.doctype) + "\n" + html + "<head><title>t</title>" + head + "</head>" + bodyTag + "\n" +
           body + "\n</body></html>\n";
}

ProcessRun qmcheckRun(const std::filesystem::path &folder, const std::vector<std::string> &args,
                      const std::filesystem::path &home)
{
    ProcessRun run;
    run.program = kQmcheckProgram;
    run.args = {"--cfg", kBuiltConfiguration};
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.folder = folder;
    run.environment = {{"HOME", (home.empty() ? folder : home).string()}, {"LC_ALL", "C.UTF-8"}};
    return run;
}

ProcessResult qmcheckOnFiles(const std::string &stem, const FileList &files, const std::vector<std::string> &args)
{
    ScratchFolder scratch{stem};
    // Going on with an empty path would write the files into the test's current folder. The
    // default result has exit code -1, so a caller that expects 0 fails.
    if (scratch.path.empty())
        return {};
    for (const auto &[name, text] : files)
        writeWholeFile(scratch.path / name, text);
    // run() has copied the outputs into strings before the scratch folder is removed on return.
    return qmcheckRun(scratch.path, args).run();
}

std::vector<std::string> listEverything(const std::string &format)
{
    return {"-h", "-l", "-f", "--maxerr=10000", "--maxwarn=10000", "--format", format};
}

std::vector<std::string> messageLines(const std::string &out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find('|') != std::string::npos)
            lines.push_back(line);
    return lines;
}

std::string typedFindings(const std::string &stem, const FileList &pages)
{
    std::vector<std::string> args = {
        "-h", "-s", "-l", "-f", "--maxerr=1000", "--maxwarn=1000", "--format", "%type%|%msgid%|%msgtext%\n"};
    for (const auto &page : pages)
        args.push_back(page.first);
    const ProcessResult result = qmcheckOnFiles(stem, pages, args);
    EXPECT_EQ(result.exitCode, 0);
    std::string out;
    for (const std::string &line : messageLines(result.out))
        if (line.rfind("comment|", 0) != 0)
            out += line + "\n";
    return out;
}

size_t countOf(const std::string &text, const std::string &part)
{
    size_t n = 0;
    // Each search resumes behind the last match, so "aa" counts twice in "aaaa". The part must not
    // be empty, or the search would never advance.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        n++;
    return n;
}

size_t countId(const std::string &out, const std::string &id)
{
    // The added line break lets the first line match too, and keeps id 460 from matching inside
    // 1460.
    return countOf("\n" + out, "\n" + id + "|");
}

bool hasLine(const std::string &text, const std::string &line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

bool anyLineHas(const std::vector<std::string> &lines, const std::string &piece)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &line) { return line.find(piece) != std::string::npos; });
}

void expectMessages(const std::string &out, const Expectation &expected, const std::string &label)
{
    EXPECT_EQ(countId(out, expected.id), expected.count) << label << " " << expected.id << "\n" << out;
    if (expected.fragment == nullptr)
        return;
    // A fragment "|The" for id 460 becomes "460|The", which ties the text to that id; other
    // fragments may match anywhere in the listing.
    const std::string needle =
        expected.fragment[0] == '|' ? std::string(expected.id) + expected.fragment : std::string(expected.fragment);
    EXPECT_NE(out.find(needle), std::string::npos) << label << " " << needle << "\n" << out;
}
