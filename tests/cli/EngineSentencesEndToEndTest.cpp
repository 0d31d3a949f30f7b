// The engine's messages that join a table sentence with what the document holds (references and
// their hints, IDs, image maps, links, code points, tags, the end-of-document summary, refused
// documents): each whole message as qmcheck lists it, so that a slip in a row or in the texts it
// quotes shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kHtml5Start = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
// The leading newline closes the body's last line, so the end tags never share a line with the
// text under test.
const char *const kHtmlEnd = "\n</body></html>\n";

struct Case {
    const char *label;
    // The extension is part of the test, not just a label: the a.vbs case is refused by it, with a
    // message that quotes "vbs", and the same field gives the XHTML, CSS and plain text cases
    // their names.
    const char *file;
    // Held as a std::string because many cases build it at run time with page() or
    // numberedLinks(). The text is not changed on the way, so a case can hold a raw control byte
    // or be empty.
    std::string content;
    // The id alone does not identify a message: -1 stands before several different sentences in
    // these tests, so the text after the bar has to tell them apart. Write each sentence in full,
    // including its closing hint.
    std::vector<std::string> lines;  // "id|text" lines the listing holds whole
};

std::string page(const std::string &body)
{
    // The sum works only because body is a std::string: the first + already yields a string, to
    // which the second literal pointer can be appended.
    return kHtml5Start + body + kHtmlEnd;
}

// Each case is a qmcheck run of its own over a single file, so messages and counts of one case
// cannot add to those of another. The checks are EXPECTs, so one failure does not hide the cases
// after it.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        // The format must give the id, a bar and the text in the same shape as the entries of
        // Case::lines; changing it here means changing the expected entries too.
        std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
        // The input goes last, after the options, and must be the same name as the one the content
        // is stored under in the next call.
        args.push_back(c.file);
        // Only the standard output is kept. Neither the exit code nor the standard error is
        // checked here, so a test that cares about those needs its own run.
        const std::string out = qmcheckOnFiles("qm_enginesentences", {{c.file, c.content}}, args).out;
        // Each expected line is looked up on its own, so the order within a case is free and
        // further messages in the listing do no harm. It follows that these tests cannot show that
        // a message is absent. On failure the whole listing is printed after the label and the
        // line that was sought.
        for (const std::string &line : c.lines)
            EXPECT_TRUE(hasLine(out, line)) << c.label << ": " << line << "\n" << out;
    }
}

// A link list of that many lines.
std::string numberedLinks(int count)
{
    std::string out;
    // Counts from 1 so that the addresses differ, and ends every line with a newline, the last one
    // too, so that callers can append further lines directly. A count of 0 gives an empty string.
    for (int i = 1; i <= count; i++)
        out += "https://example.com/" + std::to_string(i) + "\n";
    return out;
}

}  // namespace

// The hint has to repeat the reference as the page spells it and then offer a repaired form, so
// every case checks two quoted texts at once. The document type matters as well: number 130 brings
// id 2002102500 with a replacement character in HTML, but id 2014052701 without one in XHTML.
TEST(EngineSentences, ReferenceHintsQuoteTheReference)
{
    // Some of the numbers are worked out rather than copied. Hexadecimal 41 is 4 * 16 + 1 = 65,
    // hence "&#65;" as the decimal form of "&#X41;". 1114112 is hexadecimal 110000, one more than
    // U+10FFFF, so it is the smallest value that is too large. 130 is byte 82 in Windows-1252, the
    // low quotation mark U+201A, which is 8218 in decimal.
    runCases({
        {"missing semicolon on a named reference",
         "page.html",
         page("<p>a &nbsp b</p>"),
         {"2007120700|\"&nbsp\" is an invalid or unknown character reference. Should this be \"&nbsp;\" (with "
          "terminating semicolon)? If this is not a character reference then encode the ampersand as \"&amp;\"."}},
        {"legacy name without semicolon",
         "page.html",
         page("<p>a &copy b</p>"),
         {"2007120700|\"&copy\" is an invalid or unknown character reference. Should this be \"&copy;\" (with "
          "terminating semicolon)? If this is not a character reference then encode the ampersand as \"&amp;\"."}},
        {"zero before the x",
         "page.html",
         page("<p>a &#0x41; b</p>"),
         {"2019062600|\"&#0x41;\" is an invalid or unknown character reference. Should this be \"&#x41;\"? The "
          "correct format for a hexadecimal character reference is \"&#x\" followed by a hexadecimal number "
          "representing a Unicode code point value followed by a semicolon (';')."}},
        {"numeric reference without semicolon",
         "page.html",
         page("<p>a &#65 b</p>"),
         {"2007120701|\"&#65\" is an invalid or unknown character reference. This looks like a numeric reference "
          "that is missing a terminating semicolon. Should this be \"&#65;\"?"}},
        {"digits without the number sign",
         "page.html",
         page("<p>a &58; b</p>"),
         {"-1|\"&58;\" is an invalid or unknown character reference. Should there be a number sign ('#') in front "
          "of the number? Try \"&#58;\"."}},
        {"hex digits without #x",
         "page.html",
         page("<p>a &ab; b</p>"),
         {"-1|\"&ab;\" is an invalid or unknown character reference. Should \"#x\" be in front of the hexadecimal "
          "number? Try \"&#xab;\"."}},
        {"C1 control with its Windows-1252 character",
         "page.html",
         page("<p>a &#130; b</p>"),
         {"2002102500|\"&#130;\" is an invalid or unknown character reference. The Unicode C1 control characters "
          "128 to 159 are not allowed in HTML. Characters 128 to 159 (inclusive) are typically Microsoft specific "
          "and are reserved for control characters in the standard Internet character sets. They are undefined in "
          "HTML and discouraged in XHTML and may not display as expected, especially on non-Microsoft platforms. "
          "Therefore they should not be used in HTML/XHTML documents. Consider using \"&#8218;\" instead."}},
        {"beyond the last code point",
         "page.html",
         page("<p>a &#1114112; b</p>"),
         {"-1|\"&#1114112;\" is an invalid or unknown character reference. The code point exceeds U+10FFFF, the "
          "maximum Unicode code point."}},
        {"carriage return in an attribute value",
         "page.html",
         page("<p title=\"x&#13;y\">t</p>"),
         {"2013120403|\"&#13;\" is an invalid or unknown character reference in the value of the \"title\" "
          "attribute. This character is a carriage return, and carriage returns are not technically allowed here "
          "even though in some cases they may work in some browsers. Consider using line feed characters "
          "(\"&#xa;\") instead."}},
        {"upper-case X and a C1 control in XHTML",
         "page.xhtml",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "lang=\"en\" xml:lang=\"en\"><head><title>t</title></head><body><p>&#X41; &#130; a</p></body></html>\n",
         {"-1|\"&#X41;\" is an invalid or unknown character reference. The \"x\" used to indicate a hexadecimal "
          "character reference must be in lowercase for XHTML documents. This is in contrast to HTML, where the "
          "\"x\" may be lowercase or uppercase. Use \"&#x41;\" instead of \"&#X41;\". Or use the more widely "
          "supported decimal reference \"&#65;\" instead (recommended).",
          "2014052701|\"&#130;\" is an invalid or unknown character reference. The Unicode control character 130 is "
          "discouraged in XHTML (and not allowed in HTML)."}},
    });
}

// Names are quoted without their "#" but with the case of the page. For "#Cased" the message
// therefore shows both spellings, the one in the link and the "cased" of the div, while "#nope"
// has no near match and must end without the note.
TEST(EngineSentences, IdMapAndLinkMessagesQuoteWhatTheyName)
{
    // The advice depends on the document type: the HTML 4.01 page is told of the anchor name and
    // the id, the HTML5 page of the id alone. In the last case a single link yields two messages,
    // one for the scheme and one for the host, each quoting its own part as written.
    runCases({
        {"missing fragment and a near match",
         "page.html",
         page("<a href=\"#nope\">x</a><a href=\"#Cased\">z</a><div id=\"cased\"></div>"),
         {"2014060400|Bad reference. Does this document contain an element with an ID of \"nope\"? This link should "
          "be removed or it should link to a location in the document that is specified by the attribute "
          "id=\"nope\".",
          "2014060400|Bad reference. Does this document contain an element with an ID of \"Cased\"? This link should "
          "be removed or it should link to a location in the document that is specified by the attribute "
          "id=\"Cased\". Note: A case-insensitive match with \"cased\" was found, but IDs should match "
          "case-sensitively."}},
        {"missing fragment before HTML5 names the anchor form too",
         "page.html",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
         "<html lang=\"en\"><head><title>t</title></head><body>\n<p><a href=\"#nope\">x</a></p>\n</body></html>\n",
         {"2014060400|Bad reference. Does this document contain an element with an ID of \"nope\"? This link should "
          "be removed or it should link to a location in the document that is specified by <a name=\"nope\"> ... "
          "</a> or the attribute id=\"nope\"."}},
        {"image map that is not there",
         "page.html",
         page("<img usemap=\"#nomap\" src=\"a.png\" alt=\"a map\">"),
         {"-1|This map reference appears to specify a nonexistent map with the name \"nomap\". This map reference "
          "should be removed or it should link to a map in the document with name=\"nomap\"."}},
        {"upper case in scheme and host",
         "page.html",
         page("<a href=\"HTTP://Example.COM/\">u</a>"),
         {"2016071401|This link contains a protocol (HTTP) with uppercase characters. Although uppercase is "
          "technically allowed, it is recommended that only lowercase characters be used. Protocols are case "
          "insensitive and user agents often convert them to lowercase and display them as lowercase. This message "
          "is displayed up to 3 times.",
          "2016071400|This link contains a hostname (Example.COM) with uppercase characters. Although uppercase is "
          "technically allowed, it is recommended that only lowercase characters be used. Hostnames are case "
          "insensitive and user agents often convert them to lowercase and display them as lowercase. This message "
          "is displayed up to 3 times."}},
    });
}

// The sentence is put together from counts, and singular and plural are chosen for each count
// separately. The cases take counts of 0, 1 and more, so that "0 lines", "1 line" and "2 lines"
// all occur. The part about "mailto:" is left out when no line was given that prefix.
TEST(EngineSentences, LinkListsCountWhatTheyTook)
{
    // Mail addresses count as links: ten numbered links and one address make 11, with "junk" as
    // the 1 line not added. With two addresses and two stray lines the figures become 12, 2 and 2.
    // The text.txt cases start with a marker line and expect the sentence on detected links
    // instead; the marker line is not counted among them.
    runCases({
        {"links, mail addresses and a stray line",
         "list.txt",
         numberedLinks(10) + "foo@example.com\njunk\n",
         {"2008010700|This document appears to be a text list of links to check. 11 links added; 1 line not added; 1 "
          "line prepended with \"mailto:\"."}},
        {"mail addresses and stray lines",
         "list.txt",
         numberedLinks(10) + "foo@example.com\nbar@example.org\njunk\nmore junk\n",
         {"2008010700|This document appears to be a text list of links to check. 12 links added; 2 lines not added; "
          "2 lines prepended with \"mailto:\"."}},
        {"one link",
         "list.txt",
         numberedLinks(1),
         {"2008010700|This document appears to be a text list of links to check. 1 link added; 0 lines not added."}},
        {"links in text",
         "text.txt",
         "QORJOBTYPELINKCHECKTEXTRANDOM\nsee https://example.com/ and http://example.org/x\n",
         {"2013081201|Checking detectable links in this document. 2 links detected."}},
        {"one link in text",
         "text.txt",
         "QORJOBTYPELINKCHECKTEXTRANDOM\nsee https://example.com/\n",
         {"2013081201|Checking detectable links in this document. 1 link detected."}},
    });
}

// The custom element summary counts distinct names first and uses after: two my-el and one
// other-el are 2 elements, not 3. The congratulation counts messages, so two links with the same
// upper-case scheme make 2 warnings; their hosts are in lower case and add none.
TEST(EngineSentences, ScanAndSummaryMessagesCarryTheirNumbersAndNames)
{
    runCases({
        {"tags, code points, custom elements and conditional comments",
         "page.html",
         page("<!--[if IE 9]><p>x</p><![endif]--><!--[if IE 8]><p>y</p><![endif]-->\n<div/><p \"quoted\"=1>x</p>"
              "\x01\xef\xbf\xbd\n<my-el>x</my-el><my-el></my-el><other-el></other-el>"),
         {"2015082400|2 IE conditional comments were detected. The use of obsolete IE conditional comments is "
          "strongly discouraged. IE conditional comments work in IE5 to IE9 but support for them has been removed "
          "in IE 10 for standards and quirks mode (but not removed for compatibility view). An example of an IE "
          "conditional comment is <!--[if IE 9]> ... <![endif]-->. Visit "
          "https://en.wikipedia.org/wiki/Conditional_comment for more information.",
          "2012021401|Self-closing syntax (\"/>\") is valid only for void elements that can't contain anything, like "
          "<br>, <hr>, <img>, <input>, <link>, <meta>, etc. Instead, use a separate </div> end tag. Note: "
          "Self-closing start tags are also allowed for foreign elements (such as SVG and MathML elements).",
          "-1|The expected attribute \"quoted\" is in quotation marks. Attribute names cannot be enclosed in "
          "quotation marks. Could this be a misplaced attribute value?",
          "-1|Found invalid HTML5 code point (U+0001 / #1) in line 4 at character 26.",
          "2017092100|Found a Unicode replacement character (U+FFFD / #65533) in line 4 at character 27. You may "
          "want to remove or replace these characters. Note that there may be more on this line (only the first "
          "replacement character generates this message).",
          "2018050800|Found 2 unknown custom elements in this document: my-el (2x), other-el (1x). Custom elements "
          "(V1) are not supported by older browsers. Visit "
          "https://caniuse.com/#search=custom%20elements for more information."}},
        {"vendor pseudo-classes and pseudo-elements",
         "sheet.css",
         "x::-moz-selection { color: red; background: white }\ny:-moz-any-link { color: red; background: white }\n",
         {"2013120903|The following vendor specific CSS pseudo-class was used: \"-moz-any-link\". Quillmark "
          "typically ignores proprietary CSS pseudo-classes unless doing a 'standards-compliant check'.",
          "2012020204|The following vendor specific CSS pseudo-element was used: \"::-moz-selection\". Quillmark "
          "typically ignores proprietary CSS pseudo-elements unless doing a 'standards-compliant check'.",
          "2002072600|[Info] CSS document detected."}},
        {"congratulations that count the warnings",
         "page.html",
         page("<p><a href=\"HTTP://example.com/\">a</a><a href=\"HTTP://example.org/\">b</a></p>"),
         {"2017111800|[Info] Congratulations! No errors were found (but there are 2 warnings)."}},
        {"VBScript by its extension",
         "a.vbs",
         "x",
         {"2011030802|Cannot check VBScript documents (\"vbs\" file extension)."}},
        {"empty document", "empty.html", "", {"2008071000|Source document is empty."}},
    });
}
