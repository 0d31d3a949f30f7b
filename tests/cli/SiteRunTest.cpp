// Many files in one qmcheck process, as a site run checks them: each file's messages are those it
// gets alone, whatever the files before it left behind in the engine's kept records and blocks.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Pages that leave much in the records a run keeps: many attributes, a tag longer than a kept
// record may grow, tags the engine implies, a page of text alone and an empty one.
FileList sitePages()
{
    std::string manyAttributes = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>a</title></head><body>\n<p";
    for (int i = 0; i < 60; i++)
        manyAttributes += " data-a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    manyAttributes +=
        " title=\"x\" title=\"y\" align=\"middle\" onclick>one</p>\n<img src=\"a.png\">\n</body></html>\n";
    std::string longTag = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>b</title></head><body>\n<div class=\"";
    longTag.append(40000, 'c');
    longTag += "\" bogus=1>x</div>\n<span>y\n</body></html>\n";
    return {
        {"attributes.html", manyAttributes},
        {"long.html", longTag},
        {"implied.html", "x <p>a<div>b</div><table><tr><td>c</table>\n"},
        {"fewer.html", "<!DOCTYPE html>\n<title>c</title>\n<p id=a id=b>z<img alt=\"\" src=\"b.png\" width=\"w\">\n"},
        {"text.txt.html", "x"},
        {"empty.html", ""},
    };
}

// The message lines of a listing, by the file they name; the summary's elapsed time masked.
std::map<std::string, std::vector<std::string>> byFile(const std::string &out)
{
    static const std::regex elapsed(R"(\] [0-9]+\.[0-9]+s,)");
    std::map<std::string, std::vector<std::string>> files;
    for (const std::string &line : messageLines(out))
        files[line.substr(0, line.find('|'))].push_back(std::regex_replace(line, elapsed, "] 0s,"));
    return files;
}

TEST(SiteRun, EachFileGetsTheMessagesItGetsAloneInEitherOrder)
{
    const FileList pages = sitePages();
    const std::vector<std::string> listing = listEverything("%file%|%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    std::map<std::string, std::vector<std::string>> alone;
    for (const auto &[name, content] : pages) {
        std::vector<std::string> args = listing;
        args.push_back(name);
        const ProcessResult run = qmcheckOnFiles("qm_site_alone", {{name, content}}, args);
        alone[name] = byFile(run.out)[name];
        EXPECT_FALSE(alone[name].empty()) << name << "\n" << run.out << run.err;
    }
    for (const bool reversed : {false, true}) {
        std::vector<std::string> args = listing;
        for (size_t i = 0; i < pages.size(); i++)
            args.push_back(pages[reversed ? pages.size() - 1 - i : i].first);
        // Twice over, so that every file also follows itself.
        for (size_t i = 0; i < pages.size(); i++)
            args.push_back(pages[i].first);
        const ProcessResult run = qmcheckOnFiles("qm_site_all", pages, args);
        std::map<std::string, std::vector<std::string>> together = byFile(run.out);
        for (const auto &[name, content] : pages) {
            const std::vector<std::string> &lines = together[name];
            ASSERT_EQ(lines.size(), 2 * alone[name].size()) << name << (reversed ? " (reversed)" : "");
            const std::vector<std::string> first(lines.begin(), lines.begin() + alone[name].size());
            const std::vector<std::string> second(lines.begin() + alone[name].size(), lines.end());
            EXPECT_EQ(first, alone[name]) << name << (reversed ? " (reversed)" : "");
            EXPECT_EQ(second, alone[name]) << name << (reversed ? " (reversed)" : "");
        }
    }
}

}  // namespace
