// The Common Look and Feel 2.0 page checks through qmcheck and the default configuration, with
// CLF checking switched on by a --veo file (validatorflags2 bit 0x20) and off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

using Lines = std::vector<std::string>;

// validatorflags2 as the configuration has it, with CLF checking added, and with accessibility
// checking as well (the file's word replaces the one -a sets).
const char *const kClfOptions = "<zeqvalengineoptionsexport><validator validatorflags2=\"1066237984\"/>"
                                "</zeqvalengineoptionsexport>\n";
// The same word as in kClfOptions with one more bit set: the two differ by 1048576, which is
// 0x100000. A change to the other bits belongs in both constants, or the runs would differ in more
// than accessibility checking.
const char *const kClfAccessibilityOptions = "<zeqvalengineoptionsexport><validator validatorflags2=\"1067286560\"/>"
                                             "</zeqvalengineoptionsexport>\n";

// Which --veo file a run takes.
enum class Clf { off, on, withAccessibility };

// The options of a run with WCAG 2 level AA checking, which CLF pages should meet.
const std::vector<std::string> kLevelAA = {"--wcag2=2"};

// The compressed text of every link, as the link-text program collects it while CLF checking is
// on; the page checks only read the list.
const char *const kLinkTexts =
    "function onEndTag_a()\n"
    "{\n"
    "    $compressedlinktextarray[] = convertStringEx(2, convertString(1, getValueString(13)));\n"
    "}\n";

// The baseline that CLF pages are held to. It ends with a line break, so a document can go on
// directly with the html tag or with a special comment.
const char *const kStrict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";

// The ids a CLF page check gives.
const char *const kClfIds[] = {"2011020900", "2009080401", "2011020800", "2009080703", "2009080704", "2009080601",
                               "2009080602", "2009080700", "2009080608", "2009080701", "2009080500"};

// Each test calls check, which writes the page and its option files to the scratch folder, runs
// qmcheck there and returns the message lines. The static helpers then pick out the wanted ids or
// look for a piece of text. Since gtest builds a new fixture for each test, tests share no state,
// while several check calls in one test write over the same files.
class ClfChecksEndToEnd : public ::testing::Test {
protected:
    // Runs with CLF and accessibility checking unless told otherwise, because a page checked
    // without accessibility gets an extra finding, 2011020900. The given options follow the fixed
    // ones, and the page name comes last.
    Lines check(const std::string &document, std::vector<std::string> options, Clf clf = Clf::withAccessibility)
    {
        writeWholeFile(scratch.path / "page.html", document);
        writeWholeFile(scratch.path / "clf.veo", kClfOptions);
        writeWholeFile(scratch.path / "clfaccess.veo", kClfAccessibilityOptions);
        writeWholeFile(scratch.path / "links.txt", kLinkTexts);
        // The format puts the id first, followed by a bar, and idsAmong relies on that to cut the
        // id out of a line. The --uf file supplies the link texts that the page checks read.
        std::vector<std::string> args = {"-l", "-f", "--format", "%msgid%|%msgtext%", "--uf", "links.txt"};
        // With Clf::off neither file is passed, although both were written, so the run keeps the
        // default configuration.
        if (clf != Clf::off)
            args.insert(args.end(), {"--veo", clf == Clf::on ? "clf.veo" : "clfaccess.veo"});
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("page.html");
        // The arguments are bare file names, so the run has to be given the folder they were
        // written to. The exit code is not looked at.
        return messageLines(qmcheckRun(scratch.path, args).run().out);
    }

    // Findings outside kClfIds are dropped, so a test page may have other faults without
    // disturbing the comparison.
    static std::vector<std::string> clfIds(const Lines &lines) { return idsAmong(lines, kClfIds); }

    // The wanted ids among the lines, sorted (the list puts errors before warnings and so on).
    template <size_t N>
    static std::vector<std::string> idsAmong(const Lines &lines, const char *const (&wanted)[N])
    {
        // An id is added once for each line that has it, so a message given twice shows up twice
        // and the comparison notices it.
        std::vector<std::string> ids;
        for (const std::string &line : lines) {
            // If a line has no bar, find gives npos and the whole line is taken, which then
            // matches no id.
            const std::string id = line.substr(0, line.find('|'));
            if (std::find(std::begin(wanted), std::end(wanted), id) != std::end(wanted))
                ids.push_back(id);
        }
        // Expected lists must therefore be written in ascending order, whatever order the messages
        // come in.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Matches a piece anywhere in a line. A piece that starts with the id and the bar also ties
    // the text to that id.
    static bool has(const Lines &lines, const std::string &piece) { return anyLineHas(lines, piece); }

    // One folder for the life of the fixture, used by each check call of a test.
    ScratchFolder scratch{"qm_clf_e2e"};
};

using Ids = std::vector<std::string>;

// Puts each text into its own link without escaping it, so entities such as &ccedil; reach the
// page as written. A space follows each link, and an empty list gives an empty string.
std::string links(const std::vector<std::string> &texts)
{
    std::string out;
    for (const std::string &text : texts)
        out += "<a href=\"x.html\">" + text + "</a> ";
    return out;
}

// An XHTML 1.0 Strict page whose body holds the given links.
std::string page(const std::string &body, const std::string &title = "Page", const std::string &lang = "en")
{
    // The body goes inside a paragraph. Callers that need block elements close it first and open
    // another at the end, as in menu + "</p><h1>a</h1><p>", so the page stays well formed. The
    // language is written to both lang and xml:lang.
    return std::string(kStrict) + "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"" + lang + "\" lang=\"" +
           lang + "\"><head><title>" + title + "</title></head><body><p>" + body + "</p></body></html>\n";
}

// The order matters: this is the sequence the menu bar check expects for English, from left to
// right.
const std::vector<std::string> kEnglishMenu = {"Fran&ccedil;ais", "Home",        "Contact Us", "Help",
                                               "Search",          "canada.gc.ca"};
// The three links looked for besides the menu bar. A page without them gets three findings:
// 2009080601, 2009080602 and 2009080700.
const std::vector<std::string> kFooter = {"Important Notices", "Top of Page", "Proactive Disclosure"};

// Lets the tables join link lists in place. The first list is taken by value, so the constants are
// not changed. At least one side must already be a vector, which is why some braced lists are
// written as std::vector<std::string>{...}.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Covers both languages and the special comments that change what is required: a welcome page
// needs none of the links, a server page still needs the notices link, and a one-column page can
// do without the proactive disclosure.
TEST_F(ClfChecksEndToEnd, TheCommonMenuBarAndTheFooterLinks)
{
    struct Case {
        const char *name;
        std::string document;
        // In ascending order, as clfIds returns them. An empty list means that no CLF page check
        // may report anything.
        Ids ids;
    };
    // All six items are present with only Help and Search exchanged, so the finding is about order
    // and not about a missing item.
    const std::vector<std::string> swapped = {"Fran&ccedil;ais", "Home", "Contact Us",
                                              "Search",          "Help", "canada.gc.ca"};
    // Leaves out Aide and Recherche, the two items the message further down must name.
    const std::vector<std::string> french = {"English", "Accueil", "Contactez-nous", "canada.gc.ca"};
    // The checks after the loop take rows 2 and 4 by index, so new rows belong at the end.
    const Case cases[] = {
        {"complete English page", page(links(kEnglishMenu + kFooter)), {}},
        {"notice link stands for the language link, case ignored",
         page(links(std::vector<std::string>{"AVERTISSEMENT", "home", "CONTACT us", "Help", "Search", "Canada.GC.ca"} +
                    kFooter)),
         {}},
        {"help and search swapped", page(links(swapped + kFooter)), {"2009080703"}},
        {"no footer links", page(links(kEnglishMenu)), {"2009080601", "2009080602", "2009080700"}},
        {"French page missing two items",
         page("<!--ZEQCLF_FRENCHLANG-->" + links(french + std::vector<std::string>{"Avis importants", "Haut de la page",
                                                                                   "Divulgation proactive"}),
              "Page", "fr"),
         {"2009080704"}},
        {"welcome page", page("<!--ZEQCLF20_WELCOMEPAGE-->" + links({"Home"})), {}},
        {"server page keeps the notices link",
         page("<!--ZEQCLF20_SERVERMESSAGEPAGE-->" + links({"Home"})),
         {"2009080601"}},
        {"one-column page needs no proactive disclosure",
         page("<!--ZEQCLF20_1COL-->" +
              links(kEnglishMenu + std::vector<std::string>{"Important Notices", "Top of Page"})),
         {}},
    };
    for (const Case &c : cases) {
        const Lines lines = check(c.document, kLevelAA);
        EXPECT_EQ(clfIds(lines), c.ids) << c.name << "\n" << ::testing::PrintToString(lines);
    }

    // Row 4 again, for the wording: the missing items are listed by name, and the note tells which
    // language was assumed.
    const Lines lines = check(cases[4].document, kLevelAA);
    EXPECT_TRUE(has(lines,
                    "2009080704|This page does not appear to have a proper common menu bar. Missing: \"Aide\" and "
                    "\"Recherche\". [Part 3, R5.1]. Note: The language of this page is assumed to be French. If "
                    "this is not correct, then please make sure the page language is properly specified in the "
                    "<html> start tag."))
        << ::testing::PrintToString(lines);
    const Lines order = check(cases[2].document, kLevelAA);
    // The literal is split after \xc3\xa7 because a hex escape takes as many hex digits as follow,
    // and the "a" of "ais" would be read as one of them.
    EXPECT_TRUE(has(order,
                    "2009080703|The order of the common menu bar appears to be incorrect. For English, the order "
                    "should be (from left to right): Fran\xc3\xa7"
                    "ais (or Avertissement), Home, Contact Us, "
                    "Help, Search, canada.gc.ca. For French: English (or Notice), Accueil, Contactez-nous, Aide, "
                    "Recherche, canada.gc.ca. [Part 3, R5.1]"))
        << ::testing::PrintToString(order);
}

// Two separate findings: 2009080401 when the document type is not XHTML 1.0 Strict, and 2011020900
// when accessibility checking is off.
TEST_F(ClfChecksEndToEnd, TheBaselineAndTheWcagWarning)
{
    const std::string body = links(kEnglishMenu + kFooter);
    // The page from the head onward, so each row can put its own DOCTYPE and html tag in front.
    // The menu and footer are complete, which keeps the link checks quiet.
    const std::string inside = "<head><title>Page</title></head><body><p>" + body + "</p></body></html>\n";
    struct Case {
        const char *name;
        std::string document;
        Clf clf;
        Ids ids;
    };
    // The second row still passes --wcag2=2 and gets the warning all the same: the level alone
    // does not switch accessibility checking on. The last two rows differ in the html tag: without
    // a DOCTYPE, the baseline is reported for a document that has the tag and not for a fragment.
    // Row 2 is used again below by index.
    const Case cases[] = {
        {"XHTML 1.0 Strict with WCAG 2 level AA", page(body), Clf::withAccessibility, {}},
        {"accessibility checking off", page(body), Clf::on, {"2011020900"}},
        {"HTML 4.01 Strict",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
         "<html lang=\"en\">" +
             inside,
         Clf::withAccessibility,
         {"2009080401"}},
        {"XHTML 1.0 Transitional",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">" +
             inside,
         Clf::withAccessibility,
         {"2009080401"}},
        {"no DOCTYPE", "<html lang=\"en\">" + inside, Clf::withAccessibility, {"2009080401"}},
        {"no DOCTYPE and no html tag", "<p>" + body + "</p>\n", Clf::withAccessibility, {}},
    };
    for (const Case &c : cases) {
        const Lines lines = check(c.document, kLevelAA, c.clf);
        EXPECT_EQ(clfIds(lines), c.ids) << c.name << "\n" << ::testing::PrintToString(lines);
    }
    EXPECT_TRUE(has(check(cases[2].document, kLevelAA), "2009080401|CLF 2.0 sets a baseline of XHTML 1.0 Strict and "
                                                        "Cascading Style Sheets 1.0. This document does not appear to "
                                                        "meet the XHTML 1.0 Strict baseline. [Part 2, R2]"));
    // Here no WCAG option is given at all, and the warning is the same as in the second row.
    EXPECT_TRUE(has(check(page(body), {}, Clf::on), "2011020900|CLF 2.0 checking is on but WCAG 2.0 Level A and Level "
                                                    "AA checking is off. CLF 2.0 compliant sites should be compliant "
                                                    "with these checkpoints."));
}

TEST_F(ClfChecksEndToEnd, NothingWithoutClfChecking)
{
    // The page has several things the CLF checks would pick up: an HTML 4.01 DOCTYPE, a contact
    // title, no menu bar and a step from h1 to h3. With only -a and no --veo file, none of the ids
    // may appear.
    const Lines lines = check("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><title>Contact Us"
                              "</title></head><body><h1>a</h1><h3>b</h3><p>x</p></body></html>\n",
                              {"-a"}, Clf::off);
    EXPECT_EQ(clfIds(lines), Ids()) << ::testing::PrintToString(lines);
}

TEST_F(ClfChecksEndToEnd, TooManyMessagesLeaveTheLinkChecksOut)
{
    // Twenty paragraphs with an unknown element, far more than the limit of 3 errors set for the
    // run.
    std::string broken;
    for (int i = 0; i < 20; i++)
        broken += "<p><zzz>x</zzz></p>";
    // The paragraph from page() is closed before the broken ones and a new one opened after them,
    // so the nesting stays correct.
    const Lines lines = check(page(links({"Home"}) + "</p>" + broken + "<p>"), {"--wcag2=2", "--maxerr=3"});
    // With only a Home link the page lacks most of the menu bar and the footer, yet the one
    // finding is that checking is incomplete. The link checks must not judge a page that was not
    // fully read.
    EXPECT_EQ(clfIds(lines), Ids({"2011020800"})) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "2011020800|CLF 2.0 checking is incomplete because of too many errors and/or warnings. "
                           "Please correct the previous issues and recheck the document."));
}

TEST_F(ClfChecksEndToEnd, ThePageTypeFromTheTitle)
{
    // A complete menu and footer, so that what is reported comes from the title.
    const std::string body = links(kEnglishMenu + kFooter);
    // The title has more after the page name, so the check has to recognize "Important Notices" as
    // a part of it.
    Lines lines = check(page(body, "Important Notices - Example"), kLevelAA);
    EXPECT_TRUE(has(lines, "2009080608|The document title appears to indicate that this document is an \"Important "
                           "Notices\" page. See the CLF documentation for special comments that can be used to specify "
                           "a page's language and type."))
        << ::testing::PrintToString(lines);
    // The French name is recognized on a page whose language is English.
    lines = check(page(body, "Contactez-nous"), kLevelAA);
    EXPECT_EQ(clfIds(lines), Ids({"2009080701"})) << ::testing::PrintToString(lines);
    // The title of an SVG image is not the document's.
    lines = check(page(body + "<svg><title>Contact Us</title><circle r=\"1\"/></svg>"), kLevelAA);
    EXPECT_EQ(clfIds(lines), Ids()) << ::testing::PrintToString(lines);
    // A page type given by a special comment wins over the title.
    lines = check(std::string(kStrict) +
                      "<!--ZEQCLF20_CONTENTPAGE--><html xmlns=\"http://www.w3.org/1999/xhtml\" "
                      "xml:lang=\"en\" lang=\"en\"><head><title>Contact Us</title></head><body><p>" +
                      body + "</p></body></html>\n",
                  kLevelAA);
    // The page is written out by hand because the comment stands between the DOCTYPE and the html
    // tag, where page() has no place for it.
    EXPECT_EQ(clfIds(lines), Ids()) << ::testing::PrintToString(lines);
}

TEST_F(ClfChecksEndToEnd, HeadingOrderErrors)
{
    // A first heading below h1 and the first skipped level are CLF errors; later skips are not
    // judged again (the heading-order advice is given once).
    struct Case {
        const char *headings;
        // How many times 2009080500 is expected.
        size_t errors;
    };
    // In the second row the step from h1 to h3 is the one error, and the later step from h1 to h5
    // adds none. In the third, starting at h2 is one error and h2 to h4 the second, while h4 to h6
    // is no longer judged.
    const Case cases[] = {
        {"<h1>a</h1><h2>b</h2><h3>c</h3>", 0},
        {"<h1>a</h1><h3>b</h3><h1>c</h1><h5>d</h5>", 1},
        {"<h2>a</h2><h4>b</h4><h6>c</h6>", 2},
    };
    const std::string menu = links(kEnglishMenu + kFooter);
    for (const Case &c : cases) {
        const Lines lines = check(page(menu + "</p>" + c.headings + "<p>"), kLevelAA);
        // Builds a list with the id repeated: 2 gives two equal entries, and 0 gives an empty
        // list.
        EXPECT_EQ(clfIds(lines), Ids(c.errors, "2009080500")) << c.headings << "\n" << ::testing::PrintToString(lines);
    }
    const Lines lines = check(page(menu + "</p><h1>a</h1><h3>b</h3><p>"), kLevelAA);
    EXPECT_TRUE(has(lines, "The <h3> level was used without first using the prior level(s). This message is displayed "
                           "up to 3 times."))
        << ::testing::PrintToString(lines);
}

TEST_F(ClfChecksEndToEnd, ThePageLanguageOfTheHtmlTag)
{
    // These ids are not in kClfIds, so the other tests ignore them and this test has to look for
    // them itself.
    static const char *const kLanguageIds[] = {"2009080707", "2009080709"};
    const std::string inside =
        "<head><title>Page</title></head><body><p>" + links(kEnglishMenu + kFooter) + "</p></body></html>\n";
    struct Case {
        const char *html;
        Ids ids;
        // Null where no message is expected, in which case the text check is skipped.
        const char *text;
    };
    // The value is compared without regard to case, so "EN" counts as English, but "en-CA" gives
    // neither message. An empty lang gives neither as well, unlike a tag with no lang at all.
    const Case cases[] = {
        {"<html lang=\"en-CA\">", {}, nullptr},
        {"<html lang=\"EN\">",
         {"2009080707"},
         "2009080707|The <html> tag indicates that the language that is given "
         "precedence is English."},
        {"<html lang=\"fr\">", {"2009080707"}, "is French."},
        {"<html lang=\"\">", {}, nullptr},
        {"<html>",
         {"2009080709"},
         "2009080709|The <html> tag does not indicate the language that is given precedence. "
         "Consider using xml:lang=\"en\" for English or xml:lang=\"fr\" for French. For "
         "better backward compatibility, also use lang=\"en\" for English or lang=\"fr\" for "
         "French. [Part 3, R1.4]"},
    };
    for (const Case &c : cases) {
        const Lines lines = check(std::string(kStrict) + c.html + inside, kLevelAA);
        EXPECT_EQ(idsAmong(lines, kLanguageIds), c.ids) << c.html << "\n" << ::testing::PrintToString(lines);
        if (c.text != nullptr) {
            EXPECT_TRUE(has(lines, c.text)) << c.html << "\n" << ::testing::PrintToString(lines);
        }
        // The same page without CLF checking must give neither id, which shows that the messages
        // belong to CLF checking and not to the general language checks.
        EXPECT_EQ(idsAmong(check(std::string(kStrict) + c.html + inside, kLevelAA, Clf::off), kLanguageIds), Ids());
    }
    // A French html tag makes the page French for the menu bar.
    const Lines lines = check(std::string(kStrict) + "<html lang=\"fr\">" + inside, kLevelAA);
    // The menu is the English one, and canada.gc.ca is the only item both languages share, so the
    // other five French items are named as missing.
    EXPECT_TRUE(has(
        lines, "2009080704|This page does not appear to have a proper common menu bar. Missing: "
               "\"English\", \"Accueil\", \"Contactez-nous\", \"Aide\", and \"Recherche\". [Part 3, R5.1]. Note: The "
               "language of this page is assumed to be French."))
        << ::testing::PrintToString(lines);
}

TEST_F(ClfChecksEndToEnd, TheContentDateThePageTypeAndTheNotices)
{
    // A wider list than the messages under test: it includes the menu bar and footer ids, so a row
    // also fails if its page type wrongly asks for those links.
    static const char *const kNoticeIds[] = {"2009081006", "2009080705", "2009080706", "2009080603", "2009081005",
                                             "2009080607", "2009080604", "2009080605", "2009080606", "2009080702",
                                             "2009080703", "2009080704", "2009080601", "2009080602", "2009080700"};
    const std::string menu = links(kEnglishMenu + kFooter);
    // Ends the paragraph of links and starts a new one, which page() closes.
    const std::string dated = "</p><p>Date Modified: 2026-12-15";
    // One text for each of the five notices. The one about hyperlinks is in French, since either
    // language is accepted.
    const std::string notices =
        "</p><p>Privacy Notice. Official Languages Notice. Avis concernant l'&eacute;tablissement "
        "d'hyperliens. Copyright / Permission to Reproduce. Reproduction of Government Symbols.";
    struct Case {
        const char *name;
        std::string document;
        Ids ids;
    };
    // 2009081006 comes with each row except the one whose type is given by a special comment.
    // Without a date 2009080603 is added. A page with both notice links and no menu is taken for a
    // welcome page, or for a server page once it has a date, and is not asked for a menu bar. The
    // notices page without its texts gets five ids, one for each notice, and loses all five when
    // the texts are there.
    const Case cases[] = {
        {"dated page", page(menu + dated), {"2009081006"}},
        {"no content date", page(menu), {"2009080603", "2009081006"}},
        {"page type given: no tip", page("<!--ZEQCLF20_CONTENTPAGE-->" + menu + dated), {}},
        {"both notice links: a welcome page",
         page(links({"Important Notices", "Avis importants"})),
         {"2009080705", "2009081006"}},
        {"both notice links and a date: a server page",
         page(links({"Important Notices", "Avis importants"}) + dated),
         {"2009080706", "2009081006"}},
        {"notices page without its notices",
         page(menu + dated, "Important Notices"),
         {"2009080604", "2009080605", "2009080606", "2009080607", "2009081005", "2009081006"}},
        {"notices page with its notices", page(menu + dated + notices, "Important Notices"), {"2009081006"}},
        {"contact page", page(menu + dated, "Contact Us"), {"2009080702", "2009081006"}},
    };
    for (const Case &c : cases) {
        const Lines lines = check(c.document, kLevelAA);
        EXPECT_EQ(idsAmong(lines, kNoticeIds), c.ids) << c.name << "\n" << ::testing::PrintToString(lines);
    }
    const Lines lines = check(page(menu + dated, "Important Notices"), kLevelAA);
    EXPECT_TRUE(has(lines, "2009080606|\"Reproduction of Government Symbols\" or \"Reproduction des symboles "
                           "gouvernementaux\" text was not found. [Part 3, R14.5]"))
        << ::testing::PrintToString(lines);
    // Only the start of this message is compared, so the rest of the sentence can change without
    // breaking the test.
    EXPECT_TRUE(has(lines, "2009081005|\"Privacy Notice\" or \"Avis de confidentialit\xc3\xa9\" text was not found. "
                           "This notice must be provided to allow site visitors"))
        << ::testing::PrintToString(lines);
}

}  // namespace
