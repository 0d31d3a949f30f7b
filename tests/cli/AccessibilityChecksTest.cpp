// The accessibility and table check programs through qmcheck and the default configuration:
// image-map coordinates, header references, access keys and table grids on every run; form
// labels, scripts, handlers, frames, links, style sheets, presentational elements and body
// colours only with accessibility checking, by the standards a --veo file or --wcag2 selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// validatorflags2 as the configuration has it, with accessibility checking, WCAG 1.0 and
// Section 508 checks added (priorities 1 to 3 are on already).
const char *const kWcag1And508Options = "<zeqvalengineoptionsexport><validator validatorflags2=\"1073577984\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Every message as "id|text", one a line, all kinds shown.
std::string listed(const std::string &body, std::vector<std::string> options, const char *doctype = "<!DOCTYPE html>")
{
    // A body that begins with its own start tag keeps it.
    const bool ownBody = body.rfind("<body", 0) == 0;
    const std::string page = std::string(doctype) + "\n<html lang=\"en\"><head><title>t</title></head>" +
                             (ownBody ? "" : "<body>\n") + body + "\n</body></html>\n";
    // Calls the configuration does not make: the heading-order advice (program 46 runs it), the
    // handler check from a start-tag program, and the access-key check twice for one element.
    const std::string functions = "function onStartTag_h3() { runProgram(15); runProgram(15); }\n"
                                  "function onStartTag_p() { runProgram(10); }\n"
                                  "function onStartTag_span() { runProgram(19); runProgram(19); }\n";
    // Id and text are joined by a bar, so an expected text that starts with a bar has to stand at
    // the very beginning of a message's text.
    std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    // All three files are written for each run, but the options and the functions file take part
    // only when a case names them with --veo or --uf.
    return qmcheckOnFiles("qm_access",
                          {{"page.html", page}, {"options.veo", kWcag1And508Options}, {"uf.txt", functions}}, args)
        .out;
}

// One page body with the options to check it under. Each expectation holds a message id, how many
// messages must have it, and a piece of text or null. A count of 0 says the message must stay
// away. The doctype comes last with a default, so most cases can leave it out.
struct Case {
    const char *label;
    const char *body;
    std::vector<std::string> options;
    std::vector<Expectation> expected;
    const char *doctype = "<!DOCTYPE html>";
};

// Runs qmcheck once for each case and holds all of its expectations against that one output. The
// label tells which case failed.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::string out = listed(c.body, c.options, c.doctype);
        for (const Expectation &e : c.expected)
            expectMessages(out, e, c.label);
    }
}

}  // namespace

// Each case also names the neighbouring ids that must stay quiet, so that one mistake isn't
// reported under several ids.
TEST(AccessibilityChecks, CoordsAreCheckedAgainstTheShape)
{
    const char *rectFormat =
        " For rectangles (a rectangle is the default when the \"shape\" attribute is omitted), the "
        "value for the \"coords\" attribute should be in the following format: "
        "\"left-x,top-y,right-x,bottom-y\".";
    // Built at run time from two pieces. The case below takes a pointer to its characters, so this
    // string has to live until runCases returns.
    const std::string rectCount = std::string("|For rectangles, the value for the \"coords\" attribute must contain "
                                              "exactly four values separated by commas (it only has 3).") +
                                  rectFormat;
    // With "10,0,0,10" the first value 10 is not less than the third, 0, but the second, 0, is
    // less than the fourth, 10, so one message comes and the other does not. The trailing comma in
    // "1,2,3," makes a fourth, empty value, which is both an invalid integer and one value too
    // many for a circle. Four polygon values pass the even test and fail the minimum of six. The
    // default shape has no count to keep, and its text ends right after the bad integer, without a
    // format hint.
    runCases({
        {"plain rectangle",
         "<map name=m><area coords=\"0,0,10,10\" href=a alt=a></map>",
         {},
         {{"2013072504", 0, nullptr},
          {"2003013001", 0, nullptr},
          {"2003013002", 0, nullptr},
          {"2003013000", 0, nullptr}}},
        {"corners swapped",
         "<map name=m><area coords=\"10,0,0,10\" href=a alt=a></map>",
         {},
         {{"2013072504", 1, "|For rectangles, the first value must be less than the third, but it's not."},
          {"2013072505", 0, nullptr}}},
        {"rectangle of three",
         "<map name=m><area coords=\"0,0,10\" href=a alt=a></map>",
         {},
         {{"2003013002", 1, rectCount.c_str()}}},
        {"spaces after commas",
         "<map name=m><area shape=rect coords=\"0, 0, 10, 10\" href=a alt=a></map>",
         {},
         {{"2003013000", 1, "|The value for the \"coords\" attribute contains space characters when it should not."},
          {"2003013001", 0, nullptr},
          {"2003013002", 0, nullptr}}},
        {"circle with a trailing comma",
         "<map name=m><area shape=circle coords=\"1,2,3,\" href=a alt=a></map>",
         {},
         {{"2003013001", 1, "|The value for the \"coords\" attribute contains an invalid integer \"\". For circles,"},
          {"2003013002", 1, "(it has 4)."}}},
        {"odd polygon",
         "<map name=m><area shape=POLY coords=\"1,2,3,4,5\" href=a alt=a></map>",
         {},
         {{"2003013002", 1, "must contain an even number of values separated by commas (it has 5)."}}},
        {"short polygon",
         "<map name=m><area shape=poly coords=\"1,2,3,4\" href=a alt=a></map>",
         {},
         {{"2003013002", 1, "must contain at least six integers separated by commas (it only has 4)."}}},
        {"negative radius",
         "<map name=m><area shape=circle coords=\"5,5,-2\" href=a alt=a></map>",
         {},
         {{"2013072503", 1, "|The radius value for the circle must be non-negative (\"-2\" is negative)."}}},
        {"default shape",
         "<map name=m><area shape=default coords=\"a\" href=a alt=a></map>",
         {},
         {{"2003013001", 1, "2003013001|The value for the \"coords\" attribute contains an invalid integer \"a\".\n"},
          {"2003013002", 0, nullptr}}},
        {"huge numbers saturate",
         "<map name=m><area coords=\"0,0,99999999999999999999999,1\" href=a alt=a></map>",
         {},
         {{"2013072504", 0, nullptr}, {"2003013001", 0, nullptr}}},
    });
}

// The attribute holds a list of IDs separated by spaces, and each one is looked up on its own
// among the header cells of the table.
TEST(AccessibilityChecks, HeaderReferencesNameRecordedHeaderCellsCaseSensitively)
{
    // The two spaces in "h1  h2" make no empty ID between them: h1 is found and h2 is the single
    // message. H1 does not find h1, because IDs keep their case.
    runCases({
        {"two spaces, one unknown",
         "<table><tr><th id=h1>A</th><th>B</th></tr><tr><td headers=\"h1  h2\">1</td><td>2</td></tr></table>",
         {},
         {{"2003013004", 1,
           "|The table header cell ID \"h2\" referenced by the \"headers\" attribute does not match "
           "the ID of any header cell (<th>) in this table."}}},
        {"other case",
         "<table><tr><th id=h1>A</th></tr><tr><td headers=H1>1</td></tr></table>",
         {},
         {{"2003013004", 1, "cell ID \"H1\""}}},
        {"known",
         "<table><tr><th id=h1>A</th></tr><tr><td headers=h1>1</td></tr></table>",
         {},
         {{"2003013004", 0, nullptr}}},
    });
}

// Uses of a key are numbered without regard to case, but the limit of three displayed messages
// goes by the key as it is written. Both numbers are visible in the first two cases.
TEST(AccessibilityChecks, AccessKeys)
{
    // In the first case S is use 2, and the later s are uses 3, 4 and 5: one message for S and
    // three for s make four. In the second, s alone is used five times. Uses 2, 3 and 4 fill its
    // limit and use 5 is quiet. With -a the same findings come under other ids, 2003020300 instead
    // of 2003020301 for a repeated key.
    runCases({
        {"usage note and repeated key in another case",
         "<a href=a accesskey=s>x</a><a href=b accesskey=S>y</a><a href=c accesskey=s>z</a><a href=d accesskey=s>w</a>"
         "<a href=e accesskey=s>v</a>",
         {},
         {{"2008060900", 1,
           "|This document uses accesskeys. It is important to be aware of the limitations and "
           "problems with accesskeys."},
          // One display counter for S, one for s (uses 3 to 5).
          {"2003020301", 4, "|The accesskey=\"S\" attribute has already been used (this is use #2)."},
          {"2003020300", 0, nullptr}}},
        {"fourth repeat of one written key is quiet",
         "<a href=a accesskey=s>x</a><a href=b accesskey=s>y</a><a href=c accesskey=s>z</a>"
         "<a href=d accesskey=s>w</a><a href=e accesskey=s>v</a>",
         {},
         {{"2003020301", 3, "(this is use #4)"}}},
        {"key above U+00FF has no use number",
         "<a href=a accesskey=\"\xE2\x82\xAC\">x</a><a href=b accesskey=\"\xE2\x82\xAC\">y</a>",
         {},
         {{"2003020301", 1, "attribute has already been used. Most browsers"}}},
        {"two letters",
         "<a href=a accesskey=ab>x</a>",
         {},
         {{"2012012500", 1,
           "|The token \"ab\" in the value for the \"accesskey\" attribute is more than one Unicode "
           "codepoint in length"},
          {"2003020301", 0, nullptr}}},
        {"only a space",
         "<a href=a accesskey=\" \">x</a>",
         {},
         {{"2012012501", 1, "These space characters should be removed. The value also contains no valid accesskeys."}}},
        {"duplicates in HTML5",
         "<a href=a accesskey=\"a b a\">x</a>",
         {},
         {{"2021061001", 1,
           "|The \"accesskey\" value contains the following duplicate token(s): \"a\". Tokens must be "
           "unique."},
          {"2011091600", 1, "This message is displayed up to 3 times."}}},
        {"duplicates in HTML 4.01",
         "<p><a href=a accesskey=\"a b a\">x</a></p>",
         {},
         {{"2021061001", 1, nullptr},
          {"2011091601", 1,
           "Note that this does not appear to be an HTML5 document, and specifying multiple "
           "accesskeys is not technically valid in pre-HTML5 documents. This message is displayed up "
           "to 3 times."}},
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"},
        {"accessibility ids",
         "<a href=a accesskey=s>x</a><a href=b accesskey=s>y</a><a href=c accesskey=\"a a\">z</a>",
         {"-a"},
         {{"2008060901", 1, nullptr}, {"2003020300", 1, nullptr}, {"2021061002", 1, nullptr}}},
    });
}

// Two kinds of message are told apart throughout: one for each row that differs from the first, up
// to 10 for a table, and one summary for the whole table.
TEST(AccessibilityChecks, TableGrids)
{
    // Rows of 3, 3, 2 and 3 columns have a majority, so the summary names row 3 as the exception;
    // rows of 1, 2, 3 and 4 have none, so it lists every width. A rowspan of 5 in a group of three
    // rows is cut to 3, and each row still comes to 2 columns, so no width message follows. A
    // single cell with colspan 3 begins in column 1, which leaves columns 2 and 3 without a cell
    // of their own: two messages.
    runCases({
        {"even rows",
         "<table><tr><td>1</td><td>2</td></tr><tr><td>1</td><td>2</td></tr></table>",
         {},
         {{"2019100305", 0, nullptr}, {"2005011200", 0, nullptr}}},
        {"one narrow row",
         "<table><tbody>\n<tr><td>1<td>2<td>3</tr>\n<tr><td>1<td>2<td>3</tr>\n<tr><td>1<td>2</tr>\n"
         "<tr><td>1<td>2<td>3</tr>\n</tbody></table>",
         {},
         {{"2019100305", 1,
           "|This table row is only 2 columns wide, which is less than the number of columns in row 1 "
           "(which is 3 columns). This message is displayed up to 10 times for this table."},
          {"2005011200", 1,
           "|This table doesn't appear to have the same number of columns in each of its 4 rows. All "
           "the rows have 3 columns except row 3 (line 6) has 2."}}},
        {"no majority",
         "<table><tbody><tr><td>1</tr><tr><td>1<td>2</tr><tr><td>1<td>2<td>3</tr><tr><td>1<td>2<td>3<td>4</tr>"
         "</tbody></table>",
         {},
         {{"2019100305", 3, nullptr},
          {"2005011200", 1,
           "Number of columns in each row (starting with the first row): 1 (line 3), 2 (line 3), 3 "
           "(line 3), 4 (line 3)."}}},
        {"rowspan 0 spans its group",
         "<table><tbody><tr><td rowspan=0>a<td>b</tr><tr><td>c</tr><tr><td>d</tr></tbody></table>",
         {},
         {{"2019100405", 0, nullptr}, {"2005011200", 0, nullptr}}},
        // A value without digits does not parse, so the cell spans one row.
        {"rowspan without digits is one row",
         "<table><tbody><tr><th rowspan=\"\">a<th rowspan=x>b<th rowspan>c</tr><tr><td>1<td>2<td>3</tr>"
         "<tr><td rowspan=\" \">1<td rowspan=-x>2<td rowspan=+>3</tr></tbody></table>",
         {},
         {{"2019100305", 0, nullptr}, {"2005011200", 0, nullptr}, {"2023082504", 0, nullptr}}},
        {"rowspan past the group",
         "<table><tbody><tr><td rowspan=5>a<td>b</tr><tr><td>c</tr><tr><td>d</tr></tbody></table>",
         {},
         {{"2019100405", 1,
           "|The maximum value for a \"rowspan\" attribute here is 3. Table cells must not span past "
           "the end of their row group. This row group is established by a <tbody> element in line "
           "3."},
          {"2005011200", 0, nullptr}}},
        {"empty rows of an implied group",
         "<table><tr></tr><tr></tr><tr></tr><tr></tr><tr></tr><tr></tr></table>",
         {},
         {{"2019100306", 5,
           "|Row 1 of a row group established by an implied <tbody> element has no cells. This "
           "message is displayed up to 5 times for this table."}}},
        {"colgroup wider than the rows",
         "<table><colgroup span=3></colgroup><tr><td>1<td>2</tr><tr><td>1<td>2</tr></table>",
         {},
         {{"2023082300", 1,
           "|At least one column of the table columns 1 to 3, which were established by this "
           "<colgroup> element, has no cells beginning in it (the table appears to have only 2 "
           "columns, not 3 or more)."},
          {"2023082202", 2,
           "|This table row is only 2 columns wide, which is less than the number of columns "
           "established using column markup (which is 3 columns)."}}},
        {"colspan 2000 is one column, span 0 is one column",
         "<table><colgroup span=0></colgroup><colgroup><col span></colgroup><tr><td colspan=2000>1</tr></table>",
         {},
         {{"2023082300", 0, nullptr}, {"2023082202", 0, nullptr}, {"2023082301", 0, nullptr}}},
        {"a spanning cell over columns nobody starts",
         "<table><tr><td colspan=3>1</td></tr></table>",
         {},
         {{"2023082504", 2,
           "|Table column 2 established by this <td> element has no cells beginning in it. Check that "
           "all table rows have at least 2 columns."}}},
        {"twelve narrow rows",
         "<table><tr><td>1<td>2</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</"
         "tr>"
         "<tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr><tr><td>1</tr></table>",
         {},
         {{"2019100305", 10, nullptr}, {"2005011200", 1, nullptr}}},
        // Each table is judged on its own: what the first, spanning table finds (its columns 2
        // and 3) is not found again in the even ones after it and inside a cell.
        {"a spanning table, then even ones",
         "<table><tbody><tr><td rowspan=9 colspan=3>a<td>b</tr><tr><td>c</tr></tbody></table>"
         "<table><tr><td>1<td>2</tr><tr><td>1<td>2</tr></table>"
         "<table><tr><td><table><tr><td>1</tr><tr><td>2</tr></table><td>2</tr><tr><td>1<td>2</tr></table>",
         {},
         {{"2019100405", 1, "|The maximum value for a \"rowspan\" attribute here is 2."},
          {"2019100305", 0, nullptr},
          {"2005011200", 0, nullptr},
          {"2023082504", 2, "|Table column 3 established"}}},
    });
}

// Which id a control without a label gets depends on the standard and on whether the control has
// an id attribute that a label could refer to.
TEST(AccessibilityChecks, FormLabels)
{
    // The submit button and the hidden field need no label, the two selects have titles, and the
    // textarea has a label. The input q is left unlabelled because its label says Q, in another
    // case, and the input n has no id at all.
    const char *controls =
        "<form><input type=submit><input type=HIDDEN name=h><select title=pick><option>o</select>"
        "<select title=again><option>o</select>"
        "<textarea id=comment></textarea><label for=comment>C</label>"
        "<input id=q><label for=Q>Q</label><input name=n>"
        "<svg><foreignObject><input name=insvg></foreignObject></svg><math><mi><input name=inmath></mi></math></form>";
    // At WCAG 2 level A the input q gives 2009082601, since it has an id to refer to, and n gives
    // 2009082600, since it has none; the controls inside svg and math add nothing to these counts.
    // The two titled selects share one note. Level AAA also asks the labelled textarea for a
    // title. With WCAG 1.0 and Section 508 chosen, each standard reports under its own ids and the
    // general id 2003050801 stays away.
    runCases({
        {"without accessibility checking",
         controls,
         {},
         {{"2003050801", 0, nullptr},
          {"2003050702", 0, nullptr},
          {"2009082601", 0, nullptr},
          {"2010040208", 0, nullptr}}},
        {"WCAG 2 level A",
         controls,
         {"--wcag2=1"},
         {{"2012021703", 1,
           "|Note: Use the \"title\" attribute to label form controls only when a label cannot be "
           "accommodated"},
          {"2009082601", 1,
           "|This <input> tag has an \"id\" value that should be used to explicitly associate this "
           "control with a <label> element using the <label> element's \"for\" attribute (for=\"q\")."},
          {"2009082600", 1, nullptr},
          {"2010040908", 0, nullptr}}},
        {"WCAG 2 level AAA asks labelled controls for titles",
         controls,
         {"--wcag2=3"},
         {{"2010040908", 1,
           "|No \"title\" attribute was used. Because this element has an explicitly associated "
           "label (a <label> element with for=\"comment\")"}}},
        {"WCAG 1.0 and Section 508 at once",
         controls,
         {"-a", "--wcag2=0", "--veo", "options.veo"},
         {{"2003050800", 1, nullptr},
          {"2003050803", 1, nullptr},
          {"2003050701", 1, nullptr},
          {"2003050802", 1, nullptr},
          {"2003050801", 0, nullptr},
          {"2010040208", 1, nullptr}}},
        {"labelled control is quiet",
         "<form><label for=q>Q</label><input id=q></form>",
         {"-a", "--wcag2=0"},
         {{"2003050801", 0, nullptr}, {"2003050702", 0, nullptr}}},
        {"general mode",
         "<form><input id=q><input></form>",
         {"-a", "--wcag2=0"},
         {{"2003050801", 1, "(for=\"q\")."}, {"2003050702", 1, nullptr}}},
    });
}

TEST(AccessibilityChecks, ControlsNamedWithoutALabelForThemAreLabelled)
{
    // Each names its control; the ARIA names count by every standard, a label around the control
    // not by WCAG 1.0 and Section 508, which ask for an explicit association.
    const char *named = "<form><input name=a aria-label=\"Given name\"><span id=l>Email</span>"
                        "<input name=b aria-labelledby=l><select id=s aria-label=Country><option>o</select>"
                        "<label>Notes <textarea name=c></textarea></label>"
                        "<label><input type=checkbox name=d> I agree</label></form>";
    // Near misses: an empty aria-label, a label for another control, the second control of a label.
    const char *unnamed = "<form><input name=a aria-label=\" \"><label for=other>Other</label>"
                          "<label for=other>Text <input name=b></label>"
                          "<label>Both <input name=c><input name=e></label><input id=other></form>";
    // Of the named controls, the textarea and the checkbox are held by their labels alone and have
    // no id, so WCAG 1.0 and Section 508 each ask for two. Of the others, three have no name: a,
    // whose aria-label is blank, b, whose surrounding label points to another control, and e,
    // because the label already belongs to c.
    runCases({
        {"WCAG 2", named, {"--wcag2=1"}, {{"2009082600", 0, nullptr}, {"2009082601", 0, nullptr}}},
        {"no standard", named, {"-a", "--wcag2=0"}, {{"2003050702", 0, nullptr}, {"2003050801", 0, nullptr}}},
        {"WCAG 1.0 and Section 508 still ask the labelled ones for an id",
         named,
         {"-a", "--wcag2=0", "--veo", "options.veo"},
         {{"2003050701", 2, nullptr}, {"2003050802", 2, nullptr}}},
        {"near misses, WCAG 2", unnamed, {"--wcag2=1"}, {{"2009082600", 3, nullptr}}},
        {"near misses, no standard", unnamed, {"-a", "--wcag2=0"}, {{"2003050702", 3, nullptr}}},
        // HTML 4.01 has no ARIA: its aria-label is a bad attribute and names nothing.
        {"an aria-label in HTML 4.01",
         "<form action=\"/x\"><p><input name=a aria-label=Name></p></form>",
         {"-a", "--wcag2=0"},
         {{"2003050702", 1, nullptr}},
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"},
    });
}

// Three controls have no name under either set of rules, so both cases expect the same count under
// different ids.
TEST(AccessibilityChecks, NearestLabelAndAriaLabelAboveNestedControls)
{
    // The nearest label above a control decides, however deep; a label's first labelable
    // element is its own, wherever the others sit; an aria-label on any ancestor names.
    const char *page = "<form><label for=x><span><label>A <input name=a></label></span></label>"
                       "<label><span><label for=o>B <input name=b></label></span></label>"
                       "<label><div><div><input name=e></div></div><div><input name=f></div></label>"
                       "<div aria-label=Group><div><div><input name=g></div></div><div><input name=i></div></div>"
                       "<div><input name=h></div><input id=o><input id=x></form>";
    // The three are b, f and h. The nearest label above b is for o, and the plain label further
    // out doesn't help. The label around f belongs to e, its first control. Nothing surrounds h.
    // By contrast a is named, since its nearest label has no for attribute, and g and i are named
    // by the group's aria-label.
    runCases({
        {"WCAG 2", page, {"--wcag2=1"}, {{"2009082600", 3, nullptr}}},
        {"no standard", page, {"-a", "--wcag2=0"}, {{"2003050702", 3, nullptr}}},
    });
}

// The body tag stands in the case itself here, so the helper adds none of its own.
TEST(AccessibilityChecks, BodyColours)
{
    // Colours are checked only with accessibility on, as the first case shows. At level 3 one pair
    // can fail twice: 4.48 is below the 4.5 of AA and gives 2009082708, and it fails the stricter
    // AAA as well and gives 2009082709. For navy and blue, brightness weighs blue with 0.114: 255
    // gives 29.07 and 128 gives 14.59, a difference of 14.48 that is shown as 14. The colour
    // difference is 255 less 128, which is 127.
    runCases({
        {"partial set without accessibility",
         "<body bgcolor=white text=#777777><p>x</p>",
         {},
         {{"2011032203", 0, nullptr}}},
        {"white and 777777",
         "<body bgcolor=white text=#777777><p>x</p>",
         {"--wcag2=3"},
         {{"2011032202", 1, "\"alink\", \"bgcolor\", \"link\", \"text\", and \"vlink\". [AA, 1.4.3; F24]."},
          {"2009082708", 1,
           "|The contrast ratio between the foreground color (#777777) and the background color "
           "(#FFFFFF) is 4.48:1. This is below the recommended minimum of 4.5:1 to conform with level "
           "AA [AA, 1.4.3]. Contrast ratio is OK for large-scale text (at least 3:1). "},
          {"2009082709", 1, "It's also below the minimum 4.5:1 for large-scale text. "}}},
        // 4.498 rounds to 4.50, which is not below 4.5: the figure is rounded down instead.
        {"FEFEFE and CC4B37",
         "<body bgcolor=#CC4B37 text=#FEFEFE link=#FEFEFE vlink=#FEFEFE alink=#FEFEFE><p>x</p>",
         {"--wcag2=3"},
         {{"2009082708", 3, "(#CC4B37) is 4.49:1. This is below the recommended minimum of 4.5:1"}}},
        {"navy and blue",
         "<body bgcolor=#000080 text=#0000FF><p>x</p>",
         {"-a", "--wcag2=0", "--veo", "options.veo"},
         {{"2011032203", 1, nullptr},
          {"2009081202", 1,
           "|The brightness difference between the background color (#000080) and \"text\" color "
           "(#0000FF) is 14. This is below the recommended value of 125 [P3, 2.2]."},
          {"2009081203", 1, "\"text\" color  (#0000FF) is 127."},
          {"2009082707", 0, nullptr}}},
    });
}

// One page holds a sample of each construct and is run under four sets of options, so a difference
// in the messages comes from the options alone.
TEST(AccessibilityChecks, ScriptsHandlersFramesLinksAndPresentation)
{
    // The template script holds no code to run, so the plain script is the one to be noted. The
    // first paragraph pairs its mouse handler with a focus handler; the other four have one
    // without a counterpart. There are four script links and four lone handlers, one more than the
    // three messages displayed for them, so the limits are tested too.
    const char *page =
        "<script type=text/template>x</script><script>x</script><style>p{}</style>"
        "<iframe title=Left src=a.html></iframe><iframe title=\"Left frame\" src=b.html></iframe>"
        "<p onmouseover=f() onfocus=f()>a</p><p onmouseover=f()>b</p><p ondblclick=f()>c</p><p onmouseout=f()>d</p>"
        "<p onmousedown=f()>e</p>"
        "<a href=\"javascript:void(0)\">x</a> <a "
        "href=\"javascript:alert('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa')\">y</a>"
        "<a href=\"javascript:f()\">z</a><a href=\"javascript:g()\">w</a>"
        "<small>s</small><small>s</small><b>b</b><strike>k</strike><font>f</font>";
    // General accessibility notes the script links once, WCAG 1.0 up to three times under another
    // id. The small element appears twice but is noted once. The strike and the font share one
    // note, which goes to the strike because it comes first. Of the frame titles, "Left" is
    // reported and "Left frame" is accepted.
    runCases({
        {"nothing without accessibility checking",
         page,
         {},
         {{"2003012702", 0, nullptr},
          {"2012030800", 0, nullptr},
          {"2003012707", 0, nullptr},
          {"2011082000", 0, nullptr}}},
        {"general accessibility",
         page,
         {"-a", "--wcag2=0"},
         {{"2003012702", 1, nullptr},
          {"2003012403", 0, nullptr},
          {"2012030800", 0, nullptr},
          {"2003012703", 0, nullptr},
          {"2003012707", 1, "If \"javascript:void(0)\" links are used"},
          {"2011082000", 1, "|Style sheets should be used to control layout and presentation. The <small> element"},
          {"2011091307", 1, nullptr},
          {"2003012802", 1, "The <strike> element is a presentational element and is obsolete in HTML5."}}},
        {"WCAG 2", page, {"--wcag2=1"}, {{"2012030800", 3, "This message is displayed up to 3 times."}}},
        {"WCAG 1.0 and Section 508",
         page,
         {"-a", "--wcag2=0", "--veo", "options.veo"},
         {{"2003012403", 1, nullptr},
          {"2003012404", 1, nullptr},
          {"2003012701", 1, nullptr},
          {"2003012703", 1, "\"Left\" is probably not a useful and meaningful frame title."},
          {"2003012704", 1, nullptr},
          {"2003012706", 3, "do not use \"javascript:\" links unless"},
          {"2003012800", 1, nullptr},
          {"2003012801", 1, nullptr},
          {"2011082000", 1, "presentation [P2, 3.3]. The <small>"}}},
    });
    // The third P1 link warning says it is the last one.
    const std::string out = listed(page, {"-a", "--wcag2=0", "--veo", "options.veo"});
    // Run again because runCases keeps no output. Four links qualify and three are reported, so
    // the closing sentence must appear once, neither on each message nor missing.
    EXPECT_EQ(countOf(out, "This is the last time that this message will be generated."), 1u) << out;
}

// A browser removes tabs and newlines from a URL before it reads the scheme, so these run
// script; a space is not removed, and its link is a relative one. The text shown is the author's.
TEST(AccessibilityChecks, ATabOrNewlineInsideTheSchemeStillMakesAScriptLink)
{
    // The references give a tab in the first link and a newline in the second, which also has a
    // leading space and capitals. The third has a real space inside the scheme and must not be
    // counted.
    const char *page = "<a href=\"java&#9;script:f()\">x</a><a href=\" JAVA&#10;SCRIPT:g()\">y</a>"
                       "<a href=\"java script:h()\">z</a>";
    // The expected text still holds the tab, so the cleaned form of the URL serves the decision
    // and not the message. WCAG 1.0 reports each link, and its count of 2 shows that the third is
    // left out.
    runCases({
        {"general accessibility",
         page,
         {"-a", "--wcag2=0"},
         {{"2003012707", 1, "If \"java\tscript:f()\" links are used"}}},
        {"WCAG 1.0", page, {"-a", "--wcag2=0", "--veo", "options.veo"}, {{"2003012706", 2, nullptr}}},
    });
}

// <s> means text no longer accurate in current HTML; HTML 4.01 made it presentational, like <strike>.
TEST(AccessibilityChecks, StruckTextIsPresentationalOnlyWhereItsVersionSaysSo)
{
    // This is the Transitional document type of HTML 4.01, which has the s element; the Strict one
    // does not.
    const char *strict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                         "\"http://www.w3.org/TR/html4/loose.dtd\">";
    // The presentational note comes once for a page. In the second case the s of HTML5 must not
    // use it up, or the strike after it would go unreported.
    runCases({
        {"s in HTML5", "<p><s>old price</s> new price</p>", {"-a", "--wcag2=0"}, {{"2003012802", 0, nullptr}}},
        {"s in HTML5 leaves the note for a strike after it",
         "<p><s>old</s> <strike>older</strike></p>",
         {"-a", "--wcag2=0"},
         {{"2003012802", 1, "The <strike> element is a presentational element and is obsolete in HTML5."}}},
        {"s in HTML 4.01",
         "<p><s>old price</s> new price</p>",
         {"-a", "--wcag2=0"},
         {{"2003012802", 1, "The <s> element is a presentational element."}},
         strict},
    });
}

// Inside svg a <font> is SVG's own font element, no HTML one; inside foreignObject, desc or title,
// and where a tag breaks out of svg, the HTML elements are HTML's again.
TEST(AccessibilityChecks, AnSvgFontIsNoHtmlPresentationalElement)
{
    // A complete SVG font, with its advance width and a missing-glyph, so that SVG's own rules
    // find nothing wrong with it either.
    const std::string svgFont = "<svg width=\"9\" height=\"9\"><defs><font horiz-adv-x=\"1\"><missing-glyph/>"
                                "</font></defs></svg>";
    const std::string htmlFontInside = "<svg width=\"9\" height=\"9\"><foreignObject width=\"9\" height=\"9\">"
                                       "<p><font>x</font></p></foreignObject></svg>";
    // The leading bar ties this to the start of a message. It and the next text belong to two
    // different messages, and an HTML font is expected to get both.
    const char *obsolete = "|The <font> element is entirely obsolete in HTML5.";
    const char *presentational = "The <font> element is a presentational element and is obsolete in HTML5.";
    const struct {
        std::string body;
        // The third count shows whose rules judged the element. An HTML font gives no SVG errors,
        // while the bare font in the nested svg gives two and neither of the HTML messages.
        size_t obsolete, presentational, svgFontErrors;
    } cases[] = {
        {svgFont, 0, 0, 0},
        {htmlFontInside, 1, 1, 0},
        {"<p><font>x</font></p>", 1, 1, 0},
        {svgFont + "<p><font>x</font></p>", 1, 1, 0},
        // desc and title are HTML integration points too; an svg inside one holds SVG's font again.
        {"<svg width=\"9\" height=\"9\"><desc><font>x</font></desc></svg>", 1, 1, 0},
        {"<svg width=\"9\" height=\"9\"><title><font>x</font></title></svg>", 1, 1, 0},
        {"<svg width=\"9\" height=\"9\"><desc><svg width=\"9\" height=\"9\"><font></font></svg></desc></svg>", 0, 0, 2},
    };
    for (const auto &c : cases) {
        const std::string out = listed(c.body, {"-a", "--wcag2=0"});
        EXPECT_EQ(countOf(out, obsolete), c.obsolete) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, presentational), c.presentational) << c.body << "\n" << out;
        // Two searches are added up, one for the attribute's name anywhere in the output and one
        // for the id 2026121762, so a complaint of either sort makes the zero cases fail.
        EXPECT_EQ(countOf(out, "horiz-adv-x") + countId(out, "2026121762"), c.svgFontErrors) << c.body << "\n" << out;
    }
    // A <b> breaks out of svg: still HTML's, and still noted.
    const std::string out = listed("<svg width=\"9\" height=\"9\"><b>x</b></svg>", {"-a", "--wcag2=0"});
    // The b is not taken for an SVG element: it closes the svg and is noted as it would be in a
    // paragraph.
    EXPECT_EQ(countId(out, "2011091307"), 1u) << out;

    // In XHTML the XHTML a foreignObject holds is HTML's as well; the SVG font beside it is not.
    const std::string xhtml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
        "lang=\"en\" xml:lang=\"en\"><head><title>t</title></head><body>\n<div><svg "
        "xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"><defs><font horiz-adv-x=\"1\"><missing-glyph/>"
        "</font></defs><foreignObject width=\"9\" height=\"9\"><p xmlns=\"http://www.w3.org/1999/xhtml\"><font>x"
        "</font></p></foreignObject></svg></div>\n</body></html>\n";
    // The helper above wraps its body in an HTML page, so this document is written out whole and
    // run on its own. The line now comes first in each message, but a bar still stands before the
    // text, so the search for the obsolete text works unchanged.
    std::vector<std::string> args = listEverything("%line%|%msgid%|%msgtext%");
    args.insert(args.end(), {"-a", "--wcag2=0", "page.xhtml"});
    const std::string xml = qmcheckOnFiles("qm_access", {{"page.xhtml", xhtml}}, args).out;
    // The page holds two font elements, and a count of one shows that the one in the XHTML
    // paragraph is reported and the one in defs is not.
    EXPECT_EQ(countOf(xml, obsolete), 1u) << xml;
    EXPECT_EQ(countOf(xml, presentational), 1u) << xml;
    EXPECT_EQ(countOf(xml, "horiz-adv-x") + countId(xml, "2026121762"), 0u) << xml;
}

// Only a tag that holds one of its element's presentational attributes counts towards the three.
TEST(AccessibilityChecks, PresentationalAttributesAreNotedOnTheTagsThatHoldThemUpToThreeTimes)
{
    // In the third case five tags hold such an attribute: div, hr, br, div and div. The first
    // three are reported, which is why hr is among them. The four plain div tags in front must not
    // use up the limit, or nothing would be left for those that matter.
    runCases({
        {"other attributes of listed elements",
         "<div class=a>x</div><hr class=b><br id=c><div style=\"color:red\">y</div>",
         {"--wcag2=1"},
         {{"2012031601", 0, nullptr}}},
        {"one among plain tags",
         "<div class=a>x</div><div class=b>y</div><div id=c align=center>z</div>",
         {"--wcag2=1"},
         {{"2012031601", 1, "<div>"}}},
        {"three of five, after many tags without one",
         "<div class=a>1</div><div class=a>2</div><div class=a>3</div><div class=a>4</div>"
         "<div align=center>a</div><hr width=5><div class=a>5</div><br clear=all><div align=right>b</div>"
         "<div align=left>c</div>",
         {"--wcag2=1"},
         {{"2012031601", 3, "<hr>"}}},
        {"not without WCAG 2", "<div align=center>a</div>", {"--wcag2=0"}, {{"2012031601", 0, nullptr}}},
    });
}

// The budget is tested from both sides, because a table that is merely skipped looks the same as
// one without faults.
TEST(AccessibilityChecks, ATableGivesUpPastItsWorkBudget)
{
    // Each rowspan=0 cell covers the rest of its group: n rows make n(n+1)/2 grid marks, 8 million
    // for 4,000 rows (checked) and 12.5 million for 5,000 rows (left alone).
    for (const auto &[rows, summaries] : {std::pair<int, size_t>{4000, 1}, std::pair<int, size_t>{5000, 0}}) {
        std::string table = "<table><tbody>";
        // The cells of all earlier rows reach down into each row, so row 1 has one column, row 2
        // has two, and so on. The widths therefore differ, and a table that is checked has to
        // produce the summary.
        for (int r = 0; r < rows; r++)
            table += "<tr><td rowspan=0>d</td></tr>";
        const std::string out = listed(table + "</tbody></table>", {});
        // One summary for 4,000 rows proves that the grid was built. None for 5,000 rows, whose
        // widths are just as uneven, proves that it was given up.
        EXPECT_EQ(countId(out, "2005011200"), summaries) << rows;
    }
}

// The functions file calls programs a second time or from an unusual place, and the results must
// not be doubled.
TEST(AccessibilityChecks, ProgramsRunFromOtherPlaces)
{
    // Each h3 runs the heading check twice and there are two of them, yet one message is expected.
    // Program 10 is refused in the start-tag function with message -2, while the handler check
    // made by the configuration still reports the paragraph once. Program 19 runs twice for each
    // span; if it counted calls instead of elements, the second span would not be use 2.
    runCases({
        {"heading order once, handler refused in a start tag, one element examined once",
         "<h3>x</h3><h3>y</h3><p onmouseover=f()>p</p><span accesskey=x>a</span><span accesskey=x>b</span>",
         {"--uf", "uf.txt", "--wcag2=1"},
         {{"2009101401", 1, "The <h3> level was used without first using the prior level."},
          {"2012030800", 1, nullptr},
          {"-2", 1, "cannot do this or use this function in this program type: runProgram(10)"},
          {"2008060901", 1, nullptr},
          {"2003020300", 1, "(this is use #2)"}}},
    });
}
