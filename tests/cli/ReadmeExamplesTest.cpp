// The examples of README.md do what it shows. Each indented block that begins with a "$ " line
// is a shell session: its commands run in a folder that holds the files the README speaks of,
// with the built qmcheck on the PATH and the configuration where set-up puts it, and together
// they print the block's other lines ("..." in a line stands for any text, a line of "..." alone
// for any lines). Each row of the placeholder table gives its example for page.html.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The files the README's examples name, in the folder they run in.
const FileList kReadmeFiles = {
    {"page.html", "<!DOCTYPE html>\n"
                  "<html lang=\"en\"><head><title>Notes</title></head>\n"
                  "<body>\n"
                  "<p>Notes for all of you: read them.</p><center>Thanks.</center>\n"
                  "</body></html>\n"},
    {"many.html", "<!DOCTYPE html>\n"
                  "<html lang=\"en\"><head><title>Many</title></head>\n"
                  "<body>\n"
                  "<p><b>0</p>\n<p><b>1</p>\n<p><b>2</p>\n<p><b>3</p>\n<p><b>4</p>\n<p><b>5</p>\n"
                  "<p><b>6</p>\n<p><b>7</p>\n<p><b>8</p>\n<p><b>9</p>\n<p><b>10</p>\n<p><b>11</p>\n"
                  "</body></html>\n"},
    {"site/index.html", "<!DOCTYPE html>\n"
                        "<html lang=\"en\"><head><title>Home</title></head>\n"
                        "<body><p>Welcome.</p></body></html>\n"},
    {"site/news/today.html", "<!DOCTYPE html>\n"
                             "<html lang=\"en\"><head><title>Today</title></head>\n"
                             "<body><p>Open <b>late.</p></body></html>\n"},
    {"site/robots.txt", "User-agent: *\nDisallow: /private/\n"},
};

std::string readme()
{
    return readWholeFile(std::filesystem::path(QM_SOURCE_DIR) / "README.md");
}

std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct Session {
    size_t line = 0;  // of the README, from 1
    std::vector<std::string> commands;
    std::vector<std::string> shown;  // what the commands print, in order
};

// The indented blocks whose first line is a command.
std::vector<Session> sessions(const std::vector<std::string> &lines)
{
    std::vector<Session> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool starts = lines[i].rfind("    $ ", 0) == 0 && (i == 0 || lines[i - 1].empty());
        if (!starts)
            continue;
        Session s;
        s.line = i + 1;
        for (; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i) {
            const std::string text = lines[i].substr(4);
            if (text.rfind("$ ", 0) == 0)
                s.commands.push_back(text.substr(2));
            else
                s.shown.push_back(text);
        }
        found.push_back(s);
    }
    return found;
}

// Whether the line fits the pattern, each "..." of which stands for any text.
bool fitsLine(const std::string &pattern, const std::string &line)
{
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
        const size_t at = pattern.find("...", from);
        pieces.push_back(pattern.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 3;
    }
    if (pieces.size() == 1)
        return pattern == line;
    if (line.rfind(pieces.front(), 0) != 0)
        return false;
    size_t at = pieces.front().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = line.find(pieces[i], at);
        if (at == std::string::npos)
            return false;
        at += pieces[i].size();
    }
    const std::string &last = pieces.back();
    return line.size() >= at + last.size() && line.compare(line.size() - last.size(), last.size(), last) == 0;
}

bool fitsLines(const std::vector<std::string> &shown, size_t s, const std::vector<std::string> &out, size_t o)
{
    if (s == shown.size())
        return o == out.size();
    if (shown[s] == "...") {
        for (size_t skip = o; skip <= out.size(); ++skip)
            if (fitsLines(shown, s + 1, out, skip))
                return true;
        return false;
    }
    return o < out.size() && fitsLine(shown[s], out[o]) && fitsLines(shown, s + 1, out, o + 1);
}

// A folder with the README's files and a home whose configuration is the one set-up installs.
struct ReadmeFolder {
    ScratchFolder scratch{"qm_readme"};
    std::filesystem::path work, home;

    ReadmeFolder()
    {
        work = scratch.path / "work";
        home = scratch.path / "home";
        std::filesystem::create_directories(home / ".config" / "qmcheck");
        std::filesystem::copy_file(kBuiltConfiguration, home / ".config" / "qmcheck" / "qmcheckV260.cfg");
        for (const auto &[name, text] : kReadmeFiles) {
            std::filesystem::create_directories((work / name).parent_path());
            writeWholeFile(work / name, text);
        }
    }

    // The commands in one shell, their outputs merged as a terminal shows them.
    ProcessResult shell(const std::vector<std::string> &commands) const
    {
        std::string script = "exec 2>&1\n";
        for (const std::string &command : commands)
            script += command + "\n";
        ProcessRun run;
        run.program = "/bin/sh";
        run.args = {"-c", script};
        run.folder = work;
        const char *path = std::getenv("PATH");
        run.environment = {{"HOME", home.string()},
                           {"LC_ALL", "C.UTF-8"},
                           {"PATH", std::string(QM_BINARY_DIR) + ":" + (path != nullptr ? path : "/usr/bin:/bin")}};
        return run.run();
    }
};

TEST(ReadmeExamples, EverySessionPrintsWhatTheReadmeShows)
{
    const std::vector<Session> found = sessions(linesOf(readme()));
    ASSERT_FALSE(found.empty()) << "no \"$ \" blocks in README.md";
    for (const Session &s : found) {
        ReadmeFolder folder;
        const ProcessResult result = folder.shell(s.commands);
        std::string shown;
        for (const std::string &line : s.shown)
            shown += line + "\n";
        EXPECT_TRUE(fitsLines(s.shown, 0, linesOf(result.out), 0))
            << "README.md line " << s.line << ": " << s.commands.front() << "\nshows:\n"
            << shown << "prints:\n"
            << result.out;
    }
}

// The backquoted texts of a table cell.
std::vector<std::string> quoted(const std::string &cell)
{
    std::vector<std::string> texts;
    for (size_t at = cell.find('`'); at != std::string::npos;) {
        const size_t end = cell.find('`', at + 1);
        if (end == std::string::npos)
            break;
        texts.push_back(cell.substr(at + 1, end - at - 1));
        at = cell.find('`', end + 1);
    }
    return texts;
}

// The cells of a table row, with "\|" kept inside its cell.
std::vector<std::string> cells(const std::string &row)
{
    std::vector<std::string> out;
    std::string cell;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size() && row[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (row[i] == '|') {
            out.push_back(cell);
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return out;
}

TEST(ReadmeExamples, EachPlaceholderGivesItsExampleForThePagesFirstError)
{
    size_t rows = 0;
    for (const std::string &row : linesOf(readme())) {
        if (row.rfind("| `%", 0) != 0)
            continue;
        const std::vector<std::string> parts = cells(row);
        ASSERT_EQ(parts.size(), 3u) << row;
        const std::vector<std::string> names = quoted(parts[0]), examples = quoted(parts[2]);
        if (examples.empty())
            continue;
        ASSERT_TRUE(examples.size() == 1 || examples.size() == names.size()) << row;
        ++rows;
        for (size_t i = 0; i < names.size(); ++i) {
            ReadmeFolder folder;
            const ProcessResult result =
                qmcheckRun(folder.work, {"-l", "-h", "-e", "--format", "[" + names[i] + "]", "page.html"}, folder.home)
                    .run();
            const std::vector<std::string> lines = linesOf(result.out);
            const std::string expected = "[" + examples[examples.size() == 1 ? 0 : i] + "]";
            ASSERT_FALSE(lines.empty()) << row;
            EXPECT_TRUE(fitsLine(expected, lines.front())) << row << "\nexpected " << expected << "\n" << result.out;
        }
    }
    EXPECT_GT(rows, 0u) << "no placeholder table in README.md";
}

TEST(ReadmeExamples, AShownLineFitsOnlyTheTextItStandsFor)
{
    const struct {
        const char *pattern, *line;
        bool fits;
    } cases[] = {
        {"a.html:4:41: error: The ... [1]", "a.html:4:41: error: The x y [1]", true},
        {"a.html:4:41: error: The ... [1]", "a.html:4:41: error: The x y [2]", false},
        {"exit 0", "exit 0", true},
        {"exit 0", "exit 0 ", false},
        {"...", "", true},
        {"a...b...c", "abc", true},
        {"a...b...c", "acb", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitsLine(c.pattern, c.line), c.fits) << c.pattern << " / " << c.line;
    EXPECT_TRUE(fitsLines({"one", "...", "four"}, 0, {"one", "two", "three", "four"}, 0));
    EXPECT_TRUE(fitsLines({"one", "...", "two"}, 0, {"one", "two"}, 0));
    EXPECT_FALSE(fitsLines({"one", "two"}, 0, {"one", "two", "three"}, 0));
}

// The table of document kinds: a name gives the kind, letter case aside; a name without an
// extension and the standard input (no name here) are judged by their content.
TEST(ReadmeExamples, TheKindOfADocumentComesFromItsNameOrElseItsContent)
{
    const char *const robots = "User-agent: *\nDisallow: /x/\n";
    const char *const manifest = "CACHE MANIFEST\nstyle.css\n";
    const char *const json = "{\"a\": [1, 2]}\n";
    const char *const lines = "{}\n\n[1]\n";
    const char *const css = "p { color: red }\n";
    const char *const script = "var x = 1;\n";
    // The comment each kind's check gives; HTML gives none of them.
    const char *const kinds[] = {"2015031903", "2014071004", "2014071800", "2022052600",
                                 "2022052702", "2002072600", "2007080901"};
    const struct {
        const char *name;  // empty: the standard input
        const char *text;
        const char *kind;  // one of kinds, or "html"
    } cases[] = {
        {"robots.txt", robots, "2015031903"},
        {"ROBOTS.TXT", robots, "2015031903"},
        {"old-robots.txt", robots, "2015031903"},
        {"robots", robots, "html"},
        {"robots.text", robots, "html"},
        {"", robots, "html"},
        {"site.appcache", manifest, "2014071004"},
        {"site.manifest", manifest, "html"},
        {"", manifest, "html"},
        {"a.json", json, "2014071800"},
        {"a.JSON", json, "2014071800"},
        {"data", json, "2014071800"},
        {"", json, "2014071800"},
        {"a.txt", json, "html"},
        {"a.html", json, "html"},
        {"a.jsonl", lines, "2022052600"},
        {"a.ndjson", lines, "2022052702"},
        {"", lines, "2002072600"},
        {"a.css", css, "2002072600"},
        {"style", css, "2002072600"},
        {"", css, "2002072600"},
        {"a.js", script, "2007080901"},
        {"", script, "2007080901"},
    };
    for (const auto &c : cases) {
        ScratchFolder scratch{"qm_readme_kinds"};
        std::vector<std::string> args = {"-l", "-h", "-f", "--format", "%msgid%|"};
        ProcessRun run = qmcheckRun(scratch.path, args);
        if (*c.name != 0) {
            writeWholeFile(scratch.path / c.name, c.text);
            run.args.push_back(c.name);
        } else {
            run.input = c.text;
        }
        const std::string out = run.run().out;
        for (const char *kind : kinds)
            EXPECT_EQ(countId(out, kind), std::string(c.kind) == kind ? 1u : 0u)
                << (*c.name ? c.name : "standard input") << " " << kind << "\n"
                << out;
    }
}

// -S leaves the warning on a robots meta element's directives, as the README says.
TEST(ReadmeExamples, TheSearchEngineSwitchLeavesTheRobotsDirectiveWarning)
{
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Robots</title>\n"
                             "<meta name=\"robots\" content=\"noindex, bogus\"></head>\n"
                             "<body><p><a href=\"a.html\">Click here</a></p></body></html>\n";
    const std::string full =
        qmcheckOnFiles("qm_readme_seo", {{"seo.html", page}}, {"-l", "-h", "--format", "%msgid%|", "seo.html"}).out;
    const std::string noSeo =
        qmcheckOnFiles("qm_readme_seo", {{"seo.html", page}}, {"-S", "-l", "-h", "--format", "%msgid%|", "seo.html"})
            .out;
    EXPECT_EQ(countId(full, "2026121546"), 1u) << full;
    EXPECT_EQ(countId(full, "2018040202"), 1u) << full;
    EXPECT_EQ(countId(noSeo, "2026121546"), 1u) << noSeo;
    EXPECT_EQ(countId(noSeo, "2018040202"), 0u) << noSeo;
}

}  // namespace
