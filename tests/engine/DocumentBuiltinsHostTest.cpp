// The attribute-value, link-list and document-level built-ins as rule programs use them: the
// default configuration plus a few test elements whose programs call the built-ins, compiled
// once, and pages run through qmhost (which prints "id|Type|text" per message).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Both programs are run from the build tree, whose path the build passes in as a macro.
const std::string kBinaryDir = QM_BINARY_DIR;
// The same text as the default argument of host(). Tests that pass extra arguments must name the
// headers too, as those come before them in the parameter list.
const std::string kHeaders = "HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n";

// Test elements: each attribute's program checks the attribute it belongs to.
// Test elements whose start programs call the built-ins on named attributes.
const char *const kTestSource = R"cfg(defaults
  category: HTML5

element qmtest
  end-tag: required
  parents: (everywhere)
  attributes: "(global attributes)" tok tokd tokn val nonneg pos minus cs opt syn a1 a2
  start-program: <<END
    checkAttributes(1, 'a1', 'a2');
    checkAttributeValue(97, 5000, 0, 'tok', 'alpha', 'beta', 'gamma');
    checkAttributeValue(161, 5000, 0, 'tokd', 'alpha', 'beta', 'gamma');
    checkAttributeValue(289, 5010, 0, 'tokn', 'only');
    checkAttributeValue(3, 5020, 0, 'val', 'auto', 'none');
    checkAttributeValue(5, 5021, 0, 'nonneg');
    checkAttributeValue(9, 5022, 0, 'pos');
    checkAttributeValue(1025, 5023, 0, 'minus');
    checkAttributeValue(32769, 5024, 0, 'cs', 'A', 'B');
    checkAttributeValue(131073, 5030, 0, 'opt', 'width:', 'height:');
    checkAttributeValue(4097, 5040, 0, 'syn', '-qor-whatever');
  END
element qmsyntax
  end-tag: required
  parents: (everywhere)
  attributes: "(global attributes)" syn
  start-program: checkAttributeValue(4097, 5041, 0, 'syn');
element qmvalidated
  end-tag: required
  parents: (everywhere)
  attributes: "(global attributes)"
  start-program: setValidated(0, 1);
element qmstop
  end-tag: none
  parents: (everywhere)
  attributes: "(global attributes)"
  start-program: abortValidation();
element qmframe
  end-tag: required
  parents: (everywhere)
  attributes: "(global attributes)" srcdoc
  start-program: checkDocument(1);
element qmheaders
  end-tag: none
  parents: (everywhere)
  attributes: "(global attributes)"
  start-program: <<END
    $v = getHTTPHeaderValue('Link');
    Message(1, 8, 'links=' + $v.arrayLength() + ':' + $v[0] + '|' + $v[1] + ' has=' + hasHTTPHeader('link') + '/' + hasHTTPHeader('X-None') + '/' + hasHTTPHeader('Content-Type'));
  END
element qmlinks
  end-tag: none
  parents: (everywhere)
  attributes: "(global attributes)"
  start-program: <<END
    $i = 0; $out = '';
    while ($i < $links.arrayLength()) { $out = $out + $links[$i] + '@' + $linkstypes[$i] + '=' + $links_flags[$i] + ';'; $i = $i + 1; }
    Message(1, 8, 'kinds ' + $out);
  END
element qmforms
  end-tag: none
  parents: (everywhere)
  attributes: "(global attributes)" href src
  start-program: addLink(3, 'named', 'href'); addLink(10, 'indexed', 2); addLink(18, 'given', 'given.html'); addLink(0); addLink(1, 'nosuch');
attribute href@qmforms
  values: (ignore value)
attribute src@qmforms
  values: (ignore value)
attribute tok@qmtest
  values: (ignore value)
attribute tokd@qmtest
  values: (ignore value)
attribute tokn@qmtest
  values: (ignore value)
attribute val@qmtest
  values: (ignore value)
attribute nonneg@qmtest
  values: (ignore value)
attribute pos@qmtest
  values: (ignore value)
attribute minus@qmtest
  values: (ignore value)
attribute cs@qmtest
  values: (ignore value)
attribute opt@qmtest
  values: (ignore value)
attribute syn@qmtest
  values: (ignore value)
attribute syn@qmsyntax
  values: (ignore value)
attribute a1@qmtest
  values: (ignore value)
attribute a2@qmtest
  values: (ignore value)
attribute srcdoc@qmframe
  values: (ignore value)
)cfg";

// Runs pages through the real host program and checks its printed messages. The configuration is
// compiled once for the suite into a shared scratch folder; each test then wraps a body with
// page(), passes it to host() and searches the output. host() writes the same two files each time,
// so a result has to be obtained before the next call, and calls cannot overlap in one folder.
class DocumentBuiltinsHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held in a static pointer because suite set-up has no test object, and each test gets a
        // fixture object of its own.
        folder = new ScratchFolder("qm_builtins");
        ASSERT_FALSE(folder->path.empty());
        // The test elements are added to a copy of the default sources, so the source tree stays
        // untouched and the pages still have all the ordinary elements to work with.
        fs::copy(fs::path(QM_SOURCE_DIR) / "data" / "config", folder->path / "source", fs::copy_options::recursive);
        writeWholeFile(folder->path / "source" / "zz-test.cfgsrc", kTestSource);
        // Serves as HOME for the host runs, so settings in the real home folder cannot change the
        // output.
        fs::create_directories(folder->path / "home");
        ProcessRun run;
        run.program = kBinaryDir + "/tools/qmcfgwriter";
        run.args = {"--source", (folder->path / "source").string(), "--output", (folder->path / "test.cfg").string()};
        run.folder = folder->path;
        const ProcessResult r = run.run();
        // A configuration that does not compile stops the set-up here, with the writer's error
        // output as the explanation.
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    static void TearDownTestSuite()
    {
        delete folder;
        // Back to null, so a repeated run of the suite starts from the same state as the first.
        folder = nullptr;
    }

    ProcessResult host(const std::string &page,
                       const std::string &headers = "HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n",
                       std::vector<std::string> extra = {})
    {
        writeWholeFile(folder->path / "page.html", page);
        writeWholeFile(folder->path / "headers.txt", headers);
        ProcessRun run;
        run.program = kBinaryDir + "/qmhost";
        // The headers file is named relative to the folder the program runs in, like the page,
        // while the configuration has its full path.
        run.args = {"--headers", "headers.txt", "--nosecurity", "--cfg", (folder->path / "test.cfg").string()};
        // Extra arguments go in before the page name, which has to stay last.
        run.args.insert(run.args.end(), extra.begin(), extra.end());
        run.args.push_back("page.html");
        run.folder = folder->path;
        // A fixed locale keeps the output the same whatever the machine is set to.
        run.environment = {{"HOME", (folder->path / "home").string()}, {"LC_ALL", "C.UTF-8"}};
        return run.run();
    }

    static std::string page(const std::string &body)
    {
        return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    }

    static size_t count(const std::string &text, const std::string &what)
    {
        size_t n = 0;
        // Each search resumes behind the last match, so matches never overlap: "5010|5010|" holds
        // "5010|" twice, at 0 and 5. The text looked for must not be empty, or the position would
        // never move on.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
            n++;
        return n;
    }

    static ScratchFolder *folder;
};

ScratchFolder *DocumentBuiltinsHost::folder = nullptr;

}  // namespace

TEST_F(DocumentBuiltinsHost, TokenModeReportsBadTokensAndDuplicates)
{
    // "ALPHA" counts as a repeat of "alpha", so tokens are compared without regard to case, and
    // the message shows the repeat as written. Its id is the program's 5000 plus one; 5000 itself
    // is for bad tokens, of which there are none here.
    ProcessResult r = host(page("<qmtest tok=\"alpha beta ALPHA\"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("5001|Warning|The \"tok\" value on the <qmtest> element contains the following "
                                 "duplicate token: \"ALPHA\"."));
    EXPECT_THAT(r.out, Not(HasSubstr("5000|")));
    // The same check with mode 161 in place of 97 makes the repeat an error instead of a warning.
    // Both repeats share one message, the one found last named first.
    r = host(page("<qmtest tokd=\"alpha beta alpha beta\"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("5001|Error|The \"tokd\" value on the <qmtest> element contains the following "
                                 "duplicate tokens: \"beta\" and \"alpha\"."));
    EXPECT_EQ(count(r.out, "|Error|The \"tokd\""), 1u) << r.out;
    // Two failures under the same id 5000: "delta" is an unknown token, while the blank value has
    // no token at all and gets a text of its own.
    r = host(page("<qmtest tok=\"alpha delta\"></qmtest><qmtest tok=\" \"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("5000|Error|The \"tok\" value on the <qmtest> element contains one or more bad or "
                                 "unrecognized tokens. The expected value is a space-separated list of one or more of "
                                 "the following tokens: \"alpha\", \"beta\", or \"gamma\"."));
    EXPECT_THAT(r.out, HasSubstr("5000|Error|The \"tok\" value requires at least one token."));
    // Mode 289 allows an empty value, so only the first of the two elements reports and the count
    // stays at one.
    r = host(page("<qmtest tokn=\"other\"></qmtest><qmtest tokn=\"\"></qmtest>"));
    EXPECT_THAT(r.out,
                HasSubstr("5010|Error|The \"tokn\" value on the <qmtest> element contains one or more bad or "
                          "unrecognized tokens. The expected value is an empty string (no tokens) or \"only\"."));
    EXPECT_EQ(count(r.out, "5010|"), 1u) << r.out;
}

TEST_F(DocumentBuiltinsHost, ValueModeAcceptsItsNumberFormsAndNamesTheRest)
{
    // Values at the edge of what passes: " -12px" is an integer despite the leading space and the
    // trailing letters, 0 is non-negative, and "-x" needs no more than its minus sign.
    const ProcessResult good =
        host(page("<qmtest val=\" -12px\" nonneg=\"0\" pos=\"7\" minus=\"-x\" cs=\"A\"></qmtest>"));
    // Each refusal puts "Bad value" right after the message type, so this one check covers all
    // five attributes.
    EXPECT_THAT(good.out, Not(HasSubstr("|Bad value")));
    // The near misses: "+1" is refused because of its sign, 0 is not positive, "x" starts with
    // neither a minus sign nor a digit, and "a" differs from "A" only in case.
    const ProcessResult r = host(page("<qmtest val=\"big\" nonneg=\"+1\" pos=\"0\" minus=\"x\" cs=\"a\"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("5020|Error|Bad value \"big\" for attribute \"val\". The expected value is one of the "
                                 "following: \"auto\", \"none\", or an integer."));
    EXPECT_THAT(r.out, HasSubstr("5021|Error|Bad value \"+1\" for attribute \"nonneg\". The expected value is a "
                                 "non-negative integer."));
    EXPECT_THAT(r.out, HasSubstr("5022|Error|Bad value \"0\" for attribute \"pos\". The expected value is a positive "
                                 "integer."));
    EXPECT_THAT(r.out, HasSubstr("5023|Error|Bad value \"x\" for attribute \"minus\". The expected value is a value "
                                 "that starts with a minus sign (-) or a digit (but saw \"x\" instead)."));
    EXPECT_THAT(r.out, HasSubstr("5024|Error|Bad value \"a\" for attribute \"cs\". The expected value is one of the "
                                 "following (case-sensitive): \"A\" or \"B\"."));
}

TEST_F(DocumentBuiltinsHost, OptionsAndSyntaxModes)
{
    // "width:2" matches the allowed prefix "width:". "plain" has no colon and is passed over,
    // which leaves "depth:3" and "other:1", named last one first. The second element has no word
    // with a colon, so the count below stays at one.
    ProcessResult r = host(page("<qmtest opt=\"width:2 depth:3 plain other:1\" syn=\"anything\"></qmtest>"
                                "<qmtest opt=\"no colon here\"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("5030|Warning|The value of the \"opt\" attribute contains one or more unrecognized "
                                 "options or modifiers: \"other:1\" and \"depth:3\"."));
    EXPECT_EQ(count(r.out, "5030|"), 1u) << r.out;
    // With its extra argument given, the syntax mode raises nothing for the value "anything".
    EXPECT_THAT(r.out, Not(HasSubstr("5040|")));
    // This element's program passes the same mode, 4097 or 0x1000 plus 1, but leaves out the
    // argument after the attribute name, and the call itself is reported.
    r = host(page("<qmsyntax syn=\"x\"></qmsyntax>"));
    EXPECT_THAT(r.out, HasSubstr("process_checkAttributeValue() with flag 0x1000 requires $value1"));
}

TEST_F(DocumentBuiltinsHost, CheckAttributesAndSetValidated)
{
    // The first element has a leading space in one value and a trailing one in the other, so one
    // message lists both names. The second has only "a2" and gets the singular wording.
    ProcessResult r = host(page("<qmtest a1=\" x\" a2=\"y \"></qmtest><qmtest a2=\"y \"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("-1|Warning|The following attributes have values that have leading or trailing "
                                 "space characters: \"a1\" \"a2\"."));
    EXPECT_THAT(r.out, HasSubstr("-1|Warning|The \"a2\" attribute has a value that has leading or trailing space "
                                 "characters."));
    r = host(page("<qmvalidated></qmvalidated>"));
    EXPECT_THAT(r.out, HasSubstr("attribute value number out of range for setValidated()"));
}

TEST_F(DocumentBuiltinsHost, AbortValidationStopsTheDocument)
{
    // One bad value stands before the stopping element and one after it. The first must still be
    // printed, and the count of one shows that the second was never checked.
    const ProcessResult r = host(page("<qmtest tok=\"bad\"></qmtest><qmstop><qmtest tok=\"worse\"></qmtest>"));
    EXPECT_THAT(r.out, HasSubstr("contains one or more bad"));
    EXPECT_EQ(count(r.out, "5000|Error"), 1u) << r.out;
}

TEST_F(DocumentBuiltinsHost, SrcdocAndElementContentRunAsNestedDocuments)
{
    // The escaped markup becomes a document of its own. The first and the last frame hold an
    // unknown element and give one message each; the blank one in the middle adds none, hence two.
    const ProcessResult r = host(page("<p>a</p>\n<qmframe srcdoc=\"&lt;zzz&gt;x&lt;/zzz&gt;\"></qmframe>\n"
                                      "<qmframe srcdoc=\"  \"></qmframe>\n<qmframe srcdoc=\"&lt;zzz&gt;\"></qmframe>"));
    // Errors found in the page do not make the program fail: the exit code stays 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(count(r.out, "|Error|The <zzz> element is not valid. Is it misspelled? [nested document message]"), 2u)
        << r.out;
}

TEST_F(DocumentBuiltinsHost, DataUrlPagesNestAtMostSixteenLevels)
{
    // Each level holds the next as an escaped srcdoc: 40 levels, each another escaping deeper.
    std::string inner = "<zzz>z</zzz>";
    for (int level = 0; level < 40; level++) {
        std::string escaped;
        // Characters are escaped one at a time and the result is not scanned again. A quote
        // becomes &quot; at one level and &amp;quot; at the next, so it grows by four characters a
        // level and 40 levels stay manageable.
        for (char c : inner) {
            if (c == '&')
                escaped += "&amp;";
            else if (c == '"')
                escaped += "&quot;";
            else if (c == '<')
                escaped += "&lt;";
            else
                escaped += c;
        }
        inner = "<qmframe srcdoc=\"" + escaped + "\"></qmframe>";
    }
    const ProcessResult r = host(page(inner));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The limit is reported once, although many more levels lie below it: nesting ends there
    // instead of each further level reporting again.
    EXPECT_EQ(count(r.out, "2026121501|"), 1u) << r.out;
    // The inner frame's address is escaped twice: %253C becomes %3C when the outer address is
    // decoded and "<" when the inner one is. The last address has broken percent escapes, which
    // the run must get through with exit code 0.
    const ProcessResult data =
        host(page("<iframe title=\"d\" src=\"data:text/html,%3Czzz%3Ex%3C/zzz%3E%3Ciframe title=t "
                  "src='data:text/html,%253Czzz%253E'%3E%3C/iframe%3E\"></iframe>"
                  "<iframe title=\"e\" src=\"data:text/html;base64,PHA+\"></iframe>"
                  "<iframe title=\"m\" src=\"data:text/html,%zz%\"></iframe>"));
    EXPECT_EQ(data.exitCode, 0) << data.err;
    EXPECT_THAT(data.out, HasSubstr("[nested document message]"));
}

TEST_F(DocumentBuiltinsHost, HeaderValuesComeInHeaderOrder)
{
    // The two Link lines differ in case and are split by another header, yet both are found, in
    // order and with the outer spaces removed. The lookups give 1/0/1: "link" is there, "X-None"
    // is not, "Content-Type" is.
    const ProcessResult r = host(page("<qmheaders>"), "HTTP/1.1 200 OK\nLink: <a.css>; rel=preload\n"
                                                      "Content-Type: text/html\nlink:   <b.js>  \n");
    EXPECT_THAT(r.out, HasSubstr("links=2:<a.css>; rel=preload|<b.js> has=1/0/1"));
}

TEST_F(DocumentBuiltinsHost, InsecureContentOnAnHttpsPageIsWarnedTenTimes)
{
    std::string body;
    // Named "photo" + a number: "1.png" would be taken for a spacer image, a warning of its own.
    for (int i = 0; i < 11; i++)
        body += "<img alt=\"\" src=\"http://example.org/photo" + std::to_string(i) + ".png\">\n";
    // The upper-case FTP scheme counts as insecure, while the https track must stay silent.
    body += "<video><source src=\"FTP://example.org/v.mp4\"><track src=\"https://example.org/t.vtt\"></video>";
    // The page is a local file; the name given here makes the host treat it as an https page.
    ProcessResult r = host(page(body), kHeaders, {"--name", "https://example.org/page.html"});
    // Eleven images share the limit of ten, so the eleventh adds no message.
    EXPECT_EQ(count(r.out, "2014090801|Warning|The content link \"http://example.org/"), 10u) << r.out;
    EXPECT_THAT(r.out, HasSubstr("This message is displayed up to 10 times."));
    EXPECT_EQ(count(r.out, "This is the last time this message will be displayed."), 1u) << r.out;
    EXPECT_THAT(r.out, Not(HasSubstr("2014090807|")));  // over the limit already
    // The same content under an http name, which shows that the page's own address decides whether
    // links are checked.
    r = host(page(body), kHeaders, {"--name", "http://example.org/page.html"});
    EXPECT_THAT(r.out, Not(HasSubstr("|The content link")));
    // Without the images the limit is not reached, so the source element and the style sheet show
    // the ids of their own.
    r = host(page("<video><source src=\"FTP://example.org/v.mp4\"><track src=\"https://example.org/t.vtt\">"
                  "</video><link rel=\"stylesheet\" href=\"http://example.org/s.css\">"),
             kHeaders, {"--name", "https://example.org/page.html"});
    EXPECT_THAT(r.out, HasSubstr("2014090807|Warning|The content link \"FTP://example.org/v.mp4\" for the \"src\" "
                                 "attribute of this <source> element is not secure"));
    EXPECT_THAT(r.out, HasSubstr("2014090802|Warning"));
    EXPECT_THAT(r.out, Not(HasSubstr("2014090808|")));
}

TEST_F(DocumentBuiltinsHost, TheKindTableTellsTheContentBehindEachLink)
{
    // The listing element comes last, because its start program prints the links gathered up to
    // that tag.
    const ProcessResult r = host(page(
        "<script src=\"a.js\"></script><script type=\"text/x-tmpl\" src=\"b.tmpl\"></script>"
        "<img alt=\"\" src=\"c.png\"><audio src=\"d.ogg\"></audio><video src=\"e.mp4\"></video>"
        "<a href=\"f.html\">f</a><link rel=\"stylesheet\" href=\"g.css\"><link rel=\"icon\" type=\"image/png; x=1\" "
        "href=\"h.png\"><link rel=\"preload\" as=\"style\" type=\"text/css;charset=utf-8\" href=\"i.css\"><qmlinks>"));
    // The image's flags are those its image check writes (544), the link's those of an <a> link.
    EXPECT_THAT(r.out, HasSubstr("kinds a.js@script src=64;b.tmpl@script src=0;c.png@img src=544;d.ogg@audio src=2048;"
                                 "e.mp4@video src=4096;f.html@a href=64;g.css@link href=128;h.png@link href=16384;"
                                 "i.css@link href=128;"));
}

TEST_F(DocumentBuiltinsHost, EveryArgumentFormOfAddLinkAddsItsLink)
{
    // The program names its link in three ways: by attribute name, by attribute number, where 2 is
    // src, and as literal text. The second argument comes back as the kind, and all three carry
    // flags 0.
    const ProcessResult r = host(page("<qmforms href=\"h.html\" src=\"s.png\"><qmlinks>"));
    EXPECT_THAT(r.out, HasSubstr("kinds h.html@named=0;s.png@indexed=0;given.html@given=0;"));
    // The program also calls addLink(0) with nothing else and names an attribute the element does
    // not have. Neither may raise a program error.
    EXPECT_THAT(r.out, Not(HasSubstr("generated an error")));
}
