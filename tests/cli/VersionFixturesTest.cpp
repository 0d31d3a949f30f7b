// One small document per HTML version through qmcheck and the default configuration: a valid
// one gives no error, and one with a misplaced element, an unknown attribute and a bad
// enumerated value gives each of them once, under its own DOCTYPE. An attribute only HTML 4.01
// has is accepted under HTML 4.01 Transitional and reported under HTML5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

struct Version {
    const char *name;
    const char *doctype;
    bool xhtml;
    bool frameset;
};

const Version kVersions[] = {
    {"HTML5", "<!DOCTYPE html>", false, false},
    {"HTML 4.01 Strict", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
     false, false},
    {"HTML 4.01 Transitional",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
     false, false},
    {"HTML 4.01 Frameset",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">",
     false, true},
    {"XHTML 1.0 Strict",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
     true, false},
    {"XHTML 1.0 Transitional",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
     true, false},
    {"XHTML 1.0 Frameset",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">",
     true, true},
    {"XHTML 1.1", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
     true, false},
    {"HTML 3.2", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", false, false},
    {"HTML 2.0", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">", false, false},
};

std::string document(const Version &version, const std::string &content)
{
    std::string html = version.xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html>";
    std::string text = std::string(version.doctype) + "\n" + html + "<head><title>t</title></head>";
    if (version.frameset) return text + content + "</html>\n";
    return text + "<body>\n" + content + "\n</body></html>\n";
}

// The errors, one "id|text" a line (errors and warnings only, the default mode).
std::string errors(const std::string &page)
{
    const ProcessResult result = qmcheckOnFiles("qm_version_fixtures", {{"page.html", page}},
                                                {"-h", "-s", "-l", "--format", "%type%|%msgtext%\n", "page.html"});
    EXPECT_EQ(result.exitCode, 0);
    std::string out;
    size_t start = 0;
    while (start < result.out.size()) {
        size_t end = result.out.find('\n', start);
        if (end == std::string::npos) end = result.out.size();
        const std::string line = result.out.substr(start, end - start);
        if (line.rfind("error|", 0) == 0) out += line + "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace

TEST(VersionFixtures, AValidDocumentOfEveryVersionHasNoError)
{
    for (const Version &version : kVersions) {
        const std::string end = version.xhtml ? " />" : ">";
        const std::string content = version.frameset ? "<frameset cols=\"50%,50%\"><frame src=\"a.html\"" + end +
                                                           "<frame src=\"b.html\"" + end + "</frameset>"
                                                     : "<p>Text <em>here</em>.</p>";
        const std::string out = errors(document(version, content));
        EXPECT_EQ(out, "") << version.name;
    }
}

TEST(VersionFixtures, EachFaultOfADocumentIsReportedOnceUnderItsDocType)
{
    for (const Version &version : kVersions) {
        const std::string end = version.xhtml ? " />" : ">";
        // A misplaced element, an unknown attribute and a bad enumerated value.
        const std::string content =
            version.frameset
                ? "<frameset cols=\"50%,50%\" foo=\"1\"><frame src=\"a.html\" scrolling=\"sideways\"" + end +
                      "<li>x</li></frameset>"
                : "<li>x</li><p foo=\"1\">y</p><form action=\"x\"><p><input type=\"nonsense\" name=\"a\"" + end +
                      "</p></form>";
        const std::string out = errors(document(version, content));
        EXPECT_EQ(countOf(out, "error|The <li> element (with parent <"), 1u) << version.name << "\n" << out;
        EXPECT_EQ(countOf(out, "error|Bad attribute \"foo\" on element <"), 1u) << version.name << "\n" << out;
        EXPECT_EQ(countOf(out, version.frameset ? "error|Bad value \"sideways\" for attribute \"scrolling\""
                                              : "error|Bad value \"nonsense\" for attribute \"type\""),
                  1u)
            << version.name << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), 3u) << version.name << "\n" << out;
    }
}

TEST(VersionFixtures, AnAttributeOnlyHtml401HasIsAcceptedThereAndReportedInHtml5)
{
    const std::string content = "<p><a href=\"a.html\" charset=\"utf-8\">a</a></p>";
    EXPECT_EQ(errors(document(kVersions[2], content)), "");
    const std::string out = errors(document(kVersions[0], content));
    EXPECT_EQ(countOf(out, "error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "This <a> element uses attributes that are obsolete in HTML5."), 1u) << out;
}
