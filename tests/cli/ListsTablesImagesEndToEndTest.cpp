// Lists, description lists and figures, layout tables, header references and class values,
// links and images, and image sizes and formats, through qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Every message as "id|text", one a line, all kinds shown.
std::string listed(const std::string &page, const std::vector<std::string> &options, const std::string &extraFile = "",
                   const std::string &extraText = "")
{
    // The page is always written. The second file is added only when it has a name, so with an
    // empty extraFile the extraText is ignored.
    FileList files = {{"page.html", page}};
    if (!extraFile.empty())
        files.emplace_back(extraFile, extraText);
    std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
    // The caller's options follow the listing options and the page name comes last, so an option
    // that takes a value, such as --veo notes.veo, has its value before the page name.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    // Only the standard output is handed back, so the tests built on this function judge a run by
    // its messages and not by its exit code.
    return qmcheckOnFiles("qm_lists", files, args).out;
}

std::string html5(const std::string &body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
}

// One row of a table-driven test. Each expectation is written as a message id, the number of times
// it must appear, and a piece of its text; rows that care only about the number give nullptr for
// the text.
struct Case {
    const char *label;
    std::string body;  // the body of an HTML5 page
    std::vector<std::string> options;
    std::vector<Expectation> expected;
};

// Options that switch on the compatibility notes (outputflags 0x800) besides the defaults.
const char *const kCompatibilityNotes =
    "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/></zeqvalengineoptionsexport>\n";

// Runs qmcheck once for each case, on a page of its own, and holds all expectations of the case
// against that one output. The label is passed along with each check to tell the cases of a table
// apart.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        std::vector<std::string> options = c.options;
        // The option value "notes.veo" doubles as the signal to write the file: a case that passes
        // --veo notes.veo gets kCompatibilityNotes under exactly that name, and the other cases
        // get no extra file. A different file name in a case would not be written.
        bool veo = false;
        for (const std::string &option : options)
            veo = veo || option == "notes.veo";
        const std::string out = listed(html5(c.body), options, veo ? "notes.veo" : "", veo ? kCompatibilityNotes : "");
        for (const Expectation &e : c.expected)
            expectMessages(out, e, c.label);
    }
}

}  // namespace

// Which message a mixed list gives depends on what came first: 2019061702 for a bare <dt> after
// one in a <div>, 2019061703 for a <dt> in a <div> after bare ones. Names are compared with their
// letter case, so A, A, a gives one duplicate, the second A. Many bodies leave out </dt> and
// </dd>, so these rows also rely on the next tag closing the open element.
TEST(ListsTablesImages, DescriptionListsFollowTheNameValueGroupRules)
{
    runCases({
        {"two groups",
         "<dl><dt>a<dd>1<dt>b<dd>2</dl>",
         {},
         {{"2019061705", 0, nullptr}, {"2019061707", 0, nullptr}, {"2019061706", 0, nullptr}}},
        {"value without a name",
         "<dl><dd>1</dl>",
         {},
         {{"2019061707", 1,
           "|Is there a missing <dt> element? Name-value groups must consist of one or more names "
           "(<dt> elements) followed by one or more values (<dd> elements). <dd> is not valid here."}}},
        {"name without a value",
         "<dl>\n<dt>a</dl>",
         {},
         {{"2019061705", 1,
           "|Name-value groups must end with one or more <dd> elements but none were found. This "
           "group was started with the <dt> element in line 4."}}},
        {"groups in and out of div",
         "<dl><div><dt>a<dd>1</div><dt>b<dd>2</dl>",
         {},
         {{"2019061702", 1,
           "|The <dt> element is not in a <div> element like one or more previous <dt> elements. "
           "All name-value groups must be in <div> elements or none of them must be."},
          {"2019061703", 0, nullptr}}},
        {"div after groups outside",
         "<dl><dt>a</dt><dd>1</dd><div><dt>b<dd>2</div></dl>",
         {},
         {{"2019061703", 1, "|The <dt> element is in a <div> element unlike one or more previous <dt> elements."}}},
        {"repeated name, letter case counts",
         "<dl><dt>A<dd>1<dt>A<dd>2<dt>a<dd>3</dl>",
         {},
         {{"2019061706", 1,
           "|The <dt> element contains a name (\"A\") that has already been used. Within a single "
           "<dl> element, there should not be more than one <dt> element for each name."}}},
        {"div without a name",
         "<dl><div><dd>1</div></dl>",
         {},
         {{"2019061707", 1, nullptr},
          {"2019061708", 1,
           "|This <div> element does not contain the required name-value group. No child <dt> element "
           "was found."}}},
        {"name after value in a div",
         "<dl><div><dt>a<dd>1<dt>b<dd>2</div></dl>",
         {},
         {{"2019061709", 1,
           "|This <dt> element appears to be misplaced. All <dt> elements must appear before any <dd> "
           "elements in a name-value group."}}},
        {"script between groups, text in the list",
         "<dl><dt>a<dd>1</dd><script></script>x<dt>b<dd>2</dl>",
         {},
         {{"2019061704", 1,
           "|Text is not valid here. Text in a <dl> list should normally be contained only in <dt> "
           "and <dd> elements."}}},
        {"several names and values per group in divs",
         "<dl><div><dt>a<dt>b<dd>1<dd>2</div><div><dt>c<dd>3</div></dl>",
         {},
         {{"2019061702", 0, nullptr},
          {"2019061703", 0, nullptr},
          {"2019061709", 0, nullptr},
          {"2019061708", 0, nullptr}}},
    });
}

TEST(ListsTablesImages, AnElementThatMayNotStandInADescriptionListIsNamed)
{
    // This message is listed with -1 in the id field, so the test looks for its text instead of
    // counting an id. The line break in front of -1 ties the match to the start of a line, and the
    // expected text runs on into the "More:" part, with -m given.
    const std::string out = listed(html5("<dl><dt>a<dd>1</dd><span>x</span></dl>"), {"-m"});
    EXPECT_NE(out.find("\n-1|The <span> element is not valid here. More: The <dl> element must contain zero or more "
                       "name-value groups."),
              std::string::npos)
        << out;
}

// A caption counts as misplaced when other elements stand on both sides of it. Text does not count
// as a child here, so a caption after plain text is still the first one. Four figures without a
// caption give three messages, because that message stops after 3.
TEST(ListsTablesImages, FiguresHaveOneCaptionAtAnEnd)
{
    runCases({
        {"caption last",
         "<figure><img src=a.png alt=a><figcaption>c</figcaption></figure>",
         {},
         {{"2011090805", 0, nullptr}, {"2011090804", 0, nullptr}, {"2011090803", 0, nullptr}}},
        {"caption in the middle",
         "<figure><p>a</p><figcaption>c</figcaption><p>b</p></figure>",
         {},
         {{"2011090805", 1,
           "|The <figcaption> element, if used, must be the first or last child contained in the "
           "<figure> element but this is not the first or last child."}}},
        {"text before the caption does not count",
         "<figure>text<figcaption>c</figcaption><p>b</p></figure>",
         {},
         {{"2011090805", 0, nullptr}}},
        {"two captions",
         "<figure><figcaption>a</figcaption><p>b</p><figcaption>c</figcaption></figure>",
         {},
         {{"2011090804", 1,
           "|The <figcaption> element can only be used once per figure, and it must be the first or "
           "last child contained in the <figure> element. This is <figcaption> use #2, but "
           "<figcaption> should only be used once per figure."}}},
        {"no caption, three times at most",
         "<figure><p>a</p></figure><figure><p>a</p></figure><figure><p>a</p></figure><figure><p>a</p></figure>",
         {},
         {{"2011090803", 3,
           "|The <figure> element does not contain an optional <figcaption> element. The "
           "<figcaption> element can be used as the first or last child of a <figure> element to "
           "provide a caption or legend. This message is displayed up to 3 times."}}},
    });
}

// A reference is checked against the <th> ids of its own table, wherever they stand, so a cell may
// name a header that comes after it. In the nested case each table names the other's id, which
// makes two messages. The value is split at runs of spaces: "h1  h2" gives h1, which is found, and
// h2, which is reported, and the double space adds nothing.
TEST(ListsTablesImages, HeaderReferencesAreJudgedPerTable)
{
    runCases({
        {"two spaces, one unknown, more info",
         "<table><tr><th id=h1>A</th></tr><tr><td headers=\"h1  h2\">1</td></tr></table>",
         {"-m"},
         {{"2003013004", 1,
           "|The table header cell ID \"h2\" referenced by the \"headers\" attribute does not match "
           "the ID of any header cell (<th>) in this table. Valid header IDs for this table are: "
           "\"h1\". Perhaps the cell ID is misspelled"}}},
        {"header cell after the cell that names it",
         "<table><tr><td headers=late>1</td><th id=late>A</th></tr></table>",
         {},
         {{"2003013004", 0, nullptr}}},
        {"ids of a nested table do not count",
         "<table><tr><td headers=inner>1<table><tr><th id=inner>B</th></tr><tr><td headers=outer>2</td></tr>"
         "</table></td><th id=outer>A</th></tr></table>",
         {},
         {{"2003013004", 2, nullptr}}},
        {"no header ids",
         "<table><tr><td headers=x>1</td></tr></table>",
         {"-m"},
         {{"2003013004", 1,
           "This table does not appear to specify any IDs that can be used in the \"headers\" "
           "attribute. "}}},
        {"list of three",
         "<table><tr><th id=a>A<th id=b>B<th id=c>C</tr><tr><td headers=d>1</td></tr></table>",
         {},
         {{"2003013004", 1, "Valid header IDs for this table are: \"a\", \"b\", and \"c\". "}}},
        {"no headers attributes",
         "<table><tr><th id=a>A</th></tr><tr><td>1</td></tr></table>",
         {},
         {{"2003013004", 0, nullptr}}},
    });
}

// Six empty or blank values, one of them a class attribute without any value, give five messages
// because of the display limit. In the next row three values start with a period but two messages
// are expected: a lone "." has no name behind it that could be suggested.
TEST(ListsTablesImages, ClassValues)
{
    runCases({
        {"empty and blank, five at most",
         "<p class=\"\">a</p><p class=\"   \">b</p><p class>c</p><p class=\"\">d</p><p class=\"\">e</p>"
         "<p class=\"\">f</p>",
         {"-m"},
         {{"2012020200", 5,
           "|The value for the \"class\" attribute contains only whitespace. While this is "
           "technically allowed, it's probably useless."}}},
        {"period in front",
         "<p class=\".nav main\">a</p><p class=\".x\">b</p><p class=\".\">c</p>",
         {},
         {{"2024022800", 2, "|Perhaps the class name \".nav\" should be \"nav\" instead?"}}},
        {"no property before the colon", "<p class=\"a:b\">b</p>", {}, {{"2012013102", 0, nullptr}}},
    });
}

// Each class message points at the attribute's value, on whichever line and column it stands.
TEST(ListsTablesImages, ClassMessagesPointAtTheValue)
{
    const std::string page = html5("<p\n   class=\"   \">a</p>\n<div id=x  class=\".nav\">b</div>\n"
                                   "<p title=t class=\"color: red\">c</p>");
    // listed() fixes its format to id and text, so the run is put together here with a format that
    // prints the position instead.
    std::vector<std::string> args = listEverything("%msgid%@%linenum%:%colnum%");
    args.push_back("page.html");
    const std::string out = qmcheckOnFiles("qm_lists", {{"page.html", page}}, args).out;
    for (const char *expected : {"2012020200@4:11", "2024022800@5:19", "2012013102@6:19"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

// The two texts are compared without regard to letter case or extra spaces: "Red  house" and "red
// house " count as the same, and the message quotes the alt text with its spaces evened out. With
// -a the finding comes under 2010051700 and no longer under 2010051701, so the two ids exclude
// each other in that row.
TEST(ListsTablesImages, AltTextEqualToTitle)
{
    runCases({
        {"spaces and case differ",
         "<img src=a.png alt=\"Red  house\" title=\"red house \">",
         {},
         {{"2010051701", 1,
           "|The alt text is the same as the title text (\"Red house\"). The alt text and title text "
           "serve different purposes and should not normally be the same. "}}},
        {"accessibility",
         "<img src=a.png alt=x title=X>",
         {"-a"},
         {{"2010051700", 1, nullptr}, {"2010051701", 0, nullptr}}},
        {"different", "<img src=a.png alt=x title=y>", {}, {{"2010051701", 0, nullptr}}},
    });
}

// The neighbouring links are reported although their addresses and their texts differ in letter
// case, while the word "or" between two links is enough to keep them apart. The check belongs to
// --wcag2=3: a similar pair without that option gives nothing.
TEST(ListsTablesImages, ImageLinksInWcag2Checking)
{
    // 2010031202 concerns links that hold an image but no words. It is found even when the image
    // sits two elements deeper, one image with alt text is enough for the whole link, and an empty
    // link without an image does not count. Four such links give three messages because of the
    // limit.
    runCases({
        {"image link then text link",
         "<p><a href=\"/Home\"><img src=h.png alt=Home></a> <a href=\"/home\">home</a></p>",
         {"--wcag2=3"},
         {{"2010031200", 1,
           "|Duplicate link text was found. Avoid unnecessary duplication that occurs when adjacent "
           "text and iconic versions of a link are contained in a document. An <a> element "
           "containing an <img> element precedes another <a> element"}}},
        {"text between",
         "<p><a href=h><img src=h.png alt=Home></a> or <a href=h>home</a></p>",
         {"--wcag2=3"},
         {{"2010031200", 0, nullptr}}},
        {"without wcag 2",
         "<p><a href=h><img src=h.png alt=Home></a><a href=h>home</a></p>",
         {},
         {{"2010031200", 0, nullptr}}},
        {"image and text in one link",
         "<p><a href=h><img src=h.png alt=Home> Home</a></p>",
         {"--wcag2=3"},
         {{"2010031201", 1, nullptr}}},
        {"no text at all",
         "<p><a href=h><img src=h.png alt=\"\"></a></p>",
         {"--wcag2=3"},
         {{"2010031202", 1, "|No link or alt text was found for this link."}}},
        {"image deeper in the link",
         "<p><a href=h><span><b><img src=h.png alt=\"\"></b></span></a></p>",
         {"--wcag2=3"},
         {{"2010031202", 1, nullptr}}},
        {"text alone", "<p><a href=h>home</a><a href=h></a></p>", {"--wcag2=3"}, {{"2010031202", 0, nullptr}}},
        {"another image has alt text",
         "<p><a href=h><img src=g.png alt=Go><img src=h.png alt=\"\"></a></p>",
         {"--wcag2=3"},
         {{"2010031202", 0, nullptr}}},
        {"three at most",
         "<p><a href=h><img src=h.png alt=\"\"></a><a href=h><img src=h.png alt=\"\"></a>"
         "<a href=h><img src=h.png alt=\"\"></a><a href=h><img src=h.png alt=\"\"></a></p>",
         {"--wcag2=3"},
         {{"2010031202", 3, nullptr}}},
    });
}

// Four images with a percent width give three messages, while two tables of 150% give only one.
// The table message also needs the notes switched on through notes.veo, and it starts above 100%,
// so a table of exactly 100% stays quiet even with them.
TEST(ListsTablesImages, PercentSizesAndWideTables)
{
    runCases({
        {"percent width",
         "<img src=a.png alt=a width=\"50%\" height=100>",
         {},
         {{"2020101100", 1,
           "|Using a percent value for the \"height\" or \"width\" attribute with the <img> element "
           "is not valid in HTML5"}}},
        {"three at most",
         "<img src=a.png alt=a width=\"5%\"><img src=a.png alt=a width=\"5%\"><img src=a.png alt=a width=\"5%\">"
         "<img src=a.png alt=a width=\"5%\">",
         {},
         {{"2020101100", 3, nullptr}}},
        {"pixels", "<img src=a.png alt=a width=50 height=100>", {}, {{"2020101100", 0, nullptr}}},
        {"wide table with notes",
         "<table width=\"150%\"><tr><td>1</td></tr></table><table width=\"150%\"><tr><td>1"
         "</td></tr></table>",
         {"--veo", "notes.veo"},
         {{"2002092000", 1,
           "|Using a percent value greater than 100% with the <table> element may result in "
           "inconsistent rendering."}}},
        {"wide table without notes",
         "<table width=\"150%\"><tr><td>1</td></tr></table>",
         {},
         {{"2002092000", 0, nullptr}}},
        {"full width",
         "<table width=\"100%\"><tr><td>1</td></tr></table>",
         {"--veo", "notes.veo"},
         {{"2002092000", 0, nullptr}}},
    });
}

// The format is read from the file name in src without regard to letter case, and a query after it
// does no harm: photo.GIF?x=1 is taken for a GIF. The note on animation appears only in the rows
// with -a, as 2011032800 with the WCAG links, or as 2011032801 when --wcag2=0 is added. The bitmap
// in <img> and the one in <input type=image> share a single message.
TEST(ListsTablesImages, ImageFormats)
{
    runCases({
        {"gif with a query",
         "<img src=\"photo.GIF?x=1\" alt=a>",
         {},
         {{"2023082600", 1, "|Consider updating GIF images to PNG or WebP images"},
          {"2011032800", 0, nullptr},
          {"2011032801", 0, nullptr}}},
        {"gif with accessibility",
         "<img src=\"photo.gif\" alt=a>",
         {"-a", "--wcag2=0"},
         {{"2011032801", 1,
           "|If using an animated GIF (or other animated or updating content), then ensure that it "
           "is accessible."}}},
        {"gif with WCAG 2",
         "<img src=\"photo.gif\" alt=a>",
         {"-a"},
         {{"2011032800", 1,
           "Visit for https://www.w3.org/WAI/WCAG21/Techniques/failures/F7 and "
           "https://www.w3.org/WAI/WCAG21/Techniques/general/G152 more information."}}},
        {"five letters", "<img src=\"image.jpeg2\" alt=a>", {}, {{"2023082600", 0, nullptr}}},
        {"bmp once",
         "<img src=a.bmp alt=a><input type=image src=b.BMP alt=b>",
         {},
         {{"2002092400", 1, "This message is displayed only once."}}},
        {"webp only with notes", "<img src=a.webp alt=a>", {}, {{"2020081402", 0, nullptr}}},
        {"webp with notes", "<img src=a.webp alt=a>", {"--veo", "notes.veo"}, {{"2020081402", 1, nullptr}}},
        {"jxl", "<img src=a.jxl alt=a>", {}, {{"2023082505", 1, nullptr}}},
    });
}

// Most expected texts here end with a line break, which fixes where the message stops; without it,
// advice following the last sentence would go unnoticed. The notice about the display limit is not
// part of the advice, so "displayed up to 5 times" stays even with -s.
TEST(ListsTablesImages, ShortMessagesLeaveOutTheAdvice)
{
    runCases({
        {"header ids without advice",
         "<table><tr><th id=h1>A</th></tr><tr><td headers=h2>1</td></tr></table>",
         {"-s"},
         {{"2003013004", 1,
           "|The table header cell ID \"h2\" referenced by the \"headers\" attribute does not match "
           "the ID of any header cell (<th>) in this table. Valid header IDs for this table are: "
           "\"h1\". \n"}}},
        {"no header ids, no advice",
         "<table><tr><td headers=h2>1</td></tr></table>",
         {"-s"},
         {{"2003013004", 1, "in this table.\n"}}},
        {"description list without advice", "<dl><dd>1</dl>", {"-s"}, {{"2019061707", 1, "<dd> is not valid here.\n"}}},
        {"empty class without advice",
         "<p class=\"\">a</p>",
         {"-s"},
         {{"2012020200", 1,
           "|The value for the \"class\" attribute is empty. This message is displayed up to 5 "
           "times.\n"}}},
    });
}

// The page is written out by hand because html5() would put a doctype in front, and the missing
// doctype is what matters here. The same kind of percent width then comes under 2002080300, and
// the second count makes sure that the HTML5 message 2020101100 does not appear beside it.
TEST(ListsTablesImages, PercentSizesOutsideHtml5AreValidThereButNoted)
{
    const std::string out = listed("<html lang=\"en\"><head><title>t</title></head><body>\n"
                                   "<img src=a.png alt=abc height=10 width=\"50%\">\n</body></html>\n",
                                   {});
    EXPECT_EQ(countId(out, "2002080300"), 1u) << out;
    EXPECT_NE(out.find("2002080300|Using a percent value for the \"height\" or \"width\" attribute with the <img> "
                       "element is valid in HTML4 but may result in inconsistent rendering"),
              std::string::npos)
        << out;
    EXPECT_EQ(countId(out, "2020101100"), 0u) << out;
}

// Programs the default configuration does not call, and the rule variables the programs set, seen
// through a user-functions file that prints them.
std::string withFunctions(const std::string &body, const std::vector<std::string> &options = {})
{
    // The name after --uf must be the one under which listed() writes the functions file below, or
    // the run would not find the functions.
    std::vector<std::string> all = options;
    all.push_back("--uf");
    all.push_back("uf.txt");
    // The line break in front lets a test search for "\nlayout=1\n" even if that is the first line
    // of the output. In the functions, the end of a menu runs program 81, the ends of tables and
    // links print rule variables, and the end of validation walks through $links and prints each
    // entry whose $linkscomments value is set. The prints name no file and show up in the output
    // that listed() returns.
    return "\n" +
           listed(html5(body), all, "uf.txt",
                  "function onEndTag_menu() { runProgram(81); }\n"
                  "function onEndTag_table() { writeFile('', 'layout=' + $islayouttable, 8); }\n"
                  "function onEndTag_a() { writeFile('', 'a=' + $hrefindex + ',' + $mailtohref + ',' + $atagused + ','"
                  " + $hrefvalue, 8); }\n"
                  "function onEndingValidation() {\n"
                  "  $i = 0;\n"
                  "  while ($i < $links.arrayLength()) {\n"
                  "    if isSet($linkscomments[$i]) { writeFile('', 'link=' + $links[$i] + '|' + $linkstypes[$i] + '|'"
                  " + $links_flags[$i] + '|' + $linkscomments[$i], 8); }\n"
                  "    $i = $i + 1;\n"
                  "  }\n"
                  "}\n");
}

// The first child decides what the menu may hold: after an <li> the <p> elements are out of place,
// after a <p> the <li> is. The check runs when the menu ends, through onEndTag_menu(). Two wrong
// <p> elements in the first menu still give one message, not two.
TEST(ListsTablesImages, ListsHoldItemsOrFlowContentNotBoth)
{
    const std::string mixed = withFunctions("<menu><li>a</li><p>b</p><p>c</p></menu>");
    EXPECT_EQ(countOf(mixed, "\n-1|The <menu> element must contain either 0 or more <li> elements OR flow content, not "
                             "a mix. Because an <li> element was used first, only more <li> elements are expected ."),
              1u)
        << mixed;
    const std::string flowFirst = withFunctions("<menu><p>b</p><li>a</li></menu>");
    EXPECT_EQ(countOf(flowFirst, "Because flow content was used first, only more flow content is expected, and not "
                                 "<li> elements."),
              1u)
        << flowFirst;
    // The line breaks between the items are text too, but they must not count as flow content, or
    // a menu written over several lines would be reported as mixed.
    const std::string items = withFunctions("<menu>\n<li>a</li>\n<li>b</li>\n</menu>");
    EXPECT_EQ(countOf(items, "not a mix"), 0u) << items;
}

// One sign is enough to make a layout table: a telling id or summary, the presentation role in any
// letter case, a border of 0 even with spaces around it, or cellspacing and cellpadding both at 0.
// A border of "0px" does not count as 0, and cellspacing alone is not enough.
TEST(ListsTablesImages, LayoutTablesAreRecognised)
{
    const struct {
        const char *table;
        const char *expected;
    } cases[] = {
        {"<table id=mainLayout>", "layout=1"},
        {"<table summary=Seitengestaltung>", "layout=1"},
        {"<table role=PRESENTATION>", "layout=1"},
        {"<table border=\" 0 \">", "layout=1"},
        {"<table cellspacing=0 cellpadding=0>", "layout=1"},
        {"<table border=0px>", "layout=0"},
        {"<table cellspacing=0>", "layout=0"},
        {"<table>", "layout=0"},
    };
    for (const auto &c : cases) {
        const std::string out = withFunctions(std::string(c.table) + "<tr><td>1</td></tr></table>");
        // With a line break on both sides the search matches the whole printed line and not a part
        // of a longer one.
        EXPECT_NE(out.find(std::string("\n") + c.expected + "\n"), std::string::npos) << c.table << "\n" << out;
    }
}

// The printed fields are $hrefindex, $mailtohref, $atagused and $hrefvalue. $atagused goes up with
// each <a>, with or without an href, so it is 2 at the anchor that has none; there the other
// fields are 0 and empty, so nothing is left over from the link before. The mailto link is
// recognised despite its leading space, and the space stays in the printed value.
TEST(ListsTablesImages, LinksSetTheirVariables)
{
    const std::string out = withFunctions("<p><a href=\" mailto:x@example.com\">m</a><a>n</a><a href=\"#top\">t</a>"
                                          "<a id=top href=\"#\">u</a></p>");
    EXPECT_NE(out.find("\na=1,1,1, mailto:x@example.com\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\na=0,0,2,\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\na=1,0,3,#top\n"), std::string::npos) << out;
    // A fragment link to an ID the page lacks reaches the end-of-document ID check.
    const std::string missing = withFunctions("<p><a href=\"#nowhere\">t</a></p>");
    // The quotes matter: the function for the end of a link prints the address as #nowhere without
    // them, so only a message about the missing ID can match.
    EXPECT_NE(missing.find("\"nowhere\""), std::string::npos) << missing;
}

TEST(ListsTablesImages, ImagesEnterTheLinkTableWithADescription)
{
    // Both images name a.png, and each gets an entry of its own with its own description. A size
    // counts as present whether it comes from attributes or from the style, with or without a
    // space after the colon. An <input> is entered only as type=image, so c.png must not turn up.
    const std::string out = withFunctions("<img src=a.png alt=\"A\" width=1 height=2>"
                                          "<img src=a.png style=\"width: 1px; height:2px\">"
                                          "<input type=image src=b.png height=10>"
                                          "<input type=text src=c.png>");
    EXPECT_NE(out.find("\nlink=a.png|img src|544|Alt text is \"A\", height and width present.\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nlink=a.png|img src|544|Missing alt attribute, height and width present.\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nlink=b.png|input src|544|Missing alt attribute, missing width.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("link=c.png"), std::string::npos) << out;
}

TEST(ListsTablesImages, ASecondFileInOneRunGetsItsOwnChecks)
{
    ScratchFolder scratch{"qm_lists_two"};
    // An empty path joined with "one.html" is just "one.html", so without this stop the files
    // would be written to the current folder.
    ASSERT_FALSE(scratch.path.empty());
    // The page holds one cause for each of the four ids checked below: a bitmap, an alt text equal
    // to the title, a <dd> without a name and an unknown header reference. Two files therefore
    // make 2 of each. The bitmap message is limited to one display, so its count also shows that
    // the limit starts afresh with the second file.
    const std::string page = html5("<img src=a.bmp alt=\"x y\" title=\"X Y\"><dl><dd>1</dl>"
                                   "<table><tr><td headers=h>1</td></tr></table>");
    writeWholeFile(scratch.path / "one.html", page);
    writeWholeFile(scratch.path / "two.html", page);
    // The run is built directly because listed() passes only page.html, and this test needs two
    // files in one run.
    const ProcessResult result =
        qmcheckRun(scratch.path, {"-h", "-l", "-f", "--format", "%msgid%|%msgtext%", "one.html", "two.html"}).run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (const char *id : {"2002092400", "2010051701", "2019061707", "2003013004"})
        EXPECT_EQ(countId(result.out, id), 2u) << id << "\n" << result.out;
}
