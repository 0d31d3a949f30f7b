// The ID, form-control and sibling checks through qmcheck and the default configuration:
// references by menu, list, for, form and popovertarget to IDs of the wrong kind or to none,
// duplicate ids, input attributes and values that do not suit the type, progress and meter
// numbers, min, max and value of typed inputs, redundant event handlers and identical meta
// siblings; and the programs the configuration does not call, through a functions file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Output flags as the defaults have them, without the more-information texts (0x200), and with
// the legacy notes (0x800).
const char *const kNoMoreInfo = "<zeqvalengineoptionsexport><validator outputflags=\"1038091627\"/>"
                                "</zeqvalengineoptionsexport>\n";
const char *const kLegacyNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038092139\"/>"
                                 "</zeqvalengineoptionsexport>\n";

std::string page(const std::string &body, const std::string &head = "")
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>" + head + "</head><body>\n" + body +
           "\n</body></html>\n";
}

// Every message of the run as "id|text", one a line, all kinds shown.
std::string listed(const FileList &files, std::vector<std::string> options, const std::string &functions = "")
{
    // Both option files are written for every run, but one takes part only when a case names it
    // with --veo. They must be in the list before the run, since a case refers to them by these
    // bare names.
    FileList written = {{"nomore.veo", kNoMoreInfo}, {"legacy.veo", kLegacyNotes}};
    // An empty string means that no functions file is written and no --uf is passed, so the run
    // keeps the default configuration.
    if (!functions.empty()) {
        written.emplace_back("uf.txt", functions);
        // The options vector was taken by value, so this insertion leaves the caller's case
        // unchanged.
        options.insert(options.end(), {"--uf", "uf.txt"});
    }
    // The bar between id and text is what expectations starting with "|" rely on: it ties a
    // fragment to the very start of a message text.
    std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    // Pages go last on the command line and in the order given; each is both written to disk and
    // named as an argument, unlike the helper files above, which are just written.
    for (const auto &[name, text] : files) {
        written.emplace_back(name, text);
        args.push_back(name);
    }
    // Just the captured output is returned, so these tests judge the messages and not how the run
    // ended.
    return qmcheckOnFiles("qm_idinput", written, args).out;
}

// One page body with its options and the messages it must or must not give. The cases are filled
// by position, so the order of the fields matters to every table below.
struct Case {
    const char *label;
    std::string body;
    std::vector<std::string> options;
    // Each entry gives an id, an exact count and a text fragment. A count of 0 states that the
    // message must be absent. An id of "-1" means that the text alone is counted, and such an
    // entry needs a fragment because there is nothing else to look for.
    std::vector<Expectation> expected;
    // Placed last and given a default so that cases without extra head content can leave it out;
    // the identical meta case is the one that fills it.
    std::string head = "";
};

// Joins copies of the text without a separator, so the copies stay on one source line; zero or
// negative times give an empty string.
std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// Runs every case as a separate check of one page, so ids and message limits are not carried from
// case to case. The label goes into the failure text, since all cases of a table share one test.
void runCases(const std::vector<Case> &cases, const std::string &functions = "")
{
    for (const Case &c : cases) {
        // The page has the same name in every case, and the functions text, if any, is shared by
        // the whole table.
        const std::string out = listed({{"page.html", page(c.body, c.head)}}, c.options, functions);
        for (const Expectation &e : c.expected) {
            // The null test has to come first, because building a std::string from a null pointer
            // is undefined. A leading bar gets the id put before it: id "-1" with "|The value"
            // becomes "-1|The value", which matches just where a message without an id begins. A
            // fragment without the bar is used as it stands and may match in the middle of a text.
            const std::string needle = e.fragment == nullptr  ? std::string()
                                       : e.fragment[0] == '|' ? std::string(e.id) + e.fragment
                                                              : std::string(e.fragment);
            // Messages without an id are many: those are counted by their text.
            if (std::string(e.id) == "-1") {
                // The search covers the whole output, so a fragment without a bar also counts
                // inside messages that do have an id. The duplicate id cases use this to tell
                // apart messages that share one id but name different first elements.
                EXPECT_EQ(countOf(out, needle), e.count) << c.label << " " << needle << "\n" << out;
                continue;
            }
            // Takes the expectation itself, not the needle, which serves the branch above.
            expectMessages(out, e, c.label);
        }
    }
}

}  // namespace

// Covers references that fail in three ways: the ID does not exist, it differs in letter case, or
// it belongs to an element of the wrong kind. The zero counts for 2014060400 matter as much as the
// ones: they show that a reference with its own specific message is not reported a second time by
// the general check for nonexistent elements.
TEST(IdAndInputChecks, ReferencesMustNameAnIdOfTheRightKind)
{
    // Several cases mix good and bad references, so the count shows which were accepted. With the
    // three list values, "f" names a form and is reported, "d" names a datalist and is not, and
    // the empty value is not looked up, which leaves one. With the three labels in one body, "a"
    // names a span, "b" meets only "B", and "myinput" has no hyphen and so is no custom element
    // name, which makes three.
    runCases({
        {"label for an id in another case",
         "<label for=\"Name\">N</label><input id=\"name\">",
         {},
         {{"2009101402", 1,
           "|Bad reference. The \"Name\" ID reference for this <label> tag appears to reference a nonexistent "
           "labelable element. Note: IDs are treated as being case-sensitive and <input> elements with "
           "type=\"hidden\" are not labelable.\n"},
          {"2011031700", 0, nullptr},
          {"2011031701", 0, nullptr},
          {"2014060400", 0, nullptr}}},
        {"label for with accessibility checking",
         "<label for=\"Name\">N</label><input id=\"name\">",
         {"-a"},
         {{"2009101402", 1, nullptr},
          {"2011031700", 1, "type=\"hidden\" are not labelable. [A, 1.3.1; F17, F62]. Visit "}}},
        {"label for without more-information texts",
         "<label for=\"x\">N</label><div id=\"x\"></div>",
         {"--veo", "nomore.veo"},
         {{"2009101402", 1,
           "|Bad reference. The \"x\" ID reference for this <label> tag appears to reference a nonexistent "
           "labelable element.\n"}}},
        {"labels naming controls",
         "<label for=\"a\">A</label><input id=\"a\"><label for=\"b\">B</label><select id=\"b\"></select>"
         "<label for=\"c\">C</label><meter id=\"c\" value=\"1\"></meter>",
         {"-a"},
         {{"2009101402", 0, nullptr}, {"2011031700", 0, nullptr}}},
        // An autonomous custom element may be form-associated, so labelable; other elements are not.
        {"labels naming custom elements",
         "<label for=\"a\">A</label><my-input id=\"a\"></my-input><label for=\"b\">B</label>"
         "<x-field id=\"b\"><span>f</span></x-field>",
         {"-a"},
         {{"2009101402", 0, nullptr}, {"2011031700", 0, nullptr}}},
        {"labels naming a span, a custom element in another case and a non-custom name",
         "<label for=\"a\">A</label><span id=\"a\"></span><label for=\"b\">B</label><my-input id=\"B\">"
         "</my-input><label for=\"c\">C</label><myinput id=\"c\"></myinput>",
         {},
         {{"2009101402", 3, nullptr}}},
        {"list naming a form and an empty list",
         "<form id=\"f\"></form><datalist id=\"d\"></datalist><input list=\"f\"><input list=\"d\"><input list=\"\">",
         {},
         {{"2009102200", 1,
           "|Bad reference. The \"f\" ID reference for this <input> tag appears to reference a nonexistent "
           "<datalist> element. Note: IDs are treated as being case-sensitive.\n"}}},
        {"list naming nothing",
         "<input list=\"bar\"><datalist id=\"foo\"></datalist>",
         {},
         {{"2009102200", 1, nullptr}, {"2014060400", 0, nullptr}}},
        {"form references",
         "<form id=\"f\"></form><div id=\"g\"></div><input form=\"f\"><textarea form=\"g\"></textarea>",
         {},
         {{"2009102100", 1, "for this <textarea> tag appears to reference a nonexistent form."}}},
        {"popover targets",
         "<div id=\"p\" popover>p</div><div id=\"q\">q</div><button popovertarget=\"p\">a</button>"
         "<button popovertarget=\"q\">b</button>",
         {},
         {{"2024011800", 1,
           "|Bad reference. The \"q\" ID reference does not appear to reference an element with a \"popover\" "
           "attribute. Ensure that there is an element with id=\"q\" and a \"popover\" attribute."}}},
        {"a menu reference inside svg", "<svg><button menu=\"m\"></button></svg>", {}, {{"2013082908", 0, nullptr}}},
        {"legacy notes and short messages change nothing",
         "<label for=\"Name\">N</label><input id=\"name\">",
         {"--veo", "legacy.veo", "-s"},
         {{"2009101402", 1, "|Bad reference. The \"Name\" ID reference"}}},
        // Attributes naming IDs that no value type marks reach the engine's end check through 84.
        {"itemref naming nothing",
         "<div itemscope itemref=\"nope\"></div>",
         {},
         {{"2014060400", 1, "The value of the \"itemref\" attribute appears to reference a nonexistent element"}}},
    });
}

// An attribute recorded twice for the end check is judged once.
TEST(IdAndInputChecks, AnAttributeRecordedTwiceIsJudgedOnce)
{
    // The handler passes the position of the itemref attribute to program 84 through
    // $p84_attindex, which therefore has to be set before the calls. The page has a single div, so
    // both calls record the same attribute of the same tag. The value "gone" matches no id, as the
    // page's one id is "here".
    const std::string out = listed(
        {{"page.html", page("<p id=\"here\">x</p><div itemref=\"gone\" itemscope></div>")}}, {},
        "function onStartTag_div() { $p84_attindex = getAttIndex('itemref'); runProgram(84); runProgram(84); }\n");
    // A second message here would mean that the end check judged each record and not each
    // attribute.
    EXPECT_EQ(countId(out, "2014060400"), 1u) << out;
}

// The first element with an id is never reported itself; each later one is, and names that first
// element and its line. Exact repeats and ids that differ only in letter case have separate
// messages, and the zero counts check that one kind does not also raise the other.
TEST(IdAndInputChecks, DuplicateIdsNameTheFirstUse)
{
    runCases({
        {"the same id twice",
         "<p id=\"a\">x</p>\n<div id=\"a\">y</div><span id=\"a\">z</span>",
         {},
         {{"2026121600", 2,
           "|Duplicate ID \"a\". This \"id\" value was already used in a <p> tag that starts in line 3. The value of "
           "an \"id\" attribute must be unique in the document."},
          {"2026121601", 0, nullptr}}},
        {"first used on an article",
         "<article id=\"a\">x</article><p id=\"a\">y</p>",
         {},
         {{"2026121600", 1, "already used in an <article> tag that starts in line"}}},
        {"only the letter case differs",
         "<p id=\"a\">x</p><p id=\"A\">y</p>",
         {},
         {{"2026121600", 0, nullptr}, {"2026121601", 1, "|The ID \"A\" differs only in letter case"}}},
        {"distinct ids",
         "<p id=\"a\">x</p><p id=\"b\">y</p><a name=\"a\">z</a>",
         {},
         {{"2026121600", 0, nullptr}, {"2026121601", 0, nullptr}}},
        // The index of first uses resumes where it stopped: what was opened since is found.
        {"the first use opened after the last look",
         "<p id=\"a\">x</p><p id=\"a\">y</p>\n<div><section id=\"c\">s</section></div>\n<article id=\"c\">z</article>",
         {},
         {{"2026121600", 2, nullptr},
          {"-1", 1, "already used in a <p> tag that starts in line 3."},
          {"-1", 1, "already used in a <section> tag that starts in line 4."}}},
        {"a repeated id at every level of a deep chain",
         repeated("<div id=\"d\">", 40) + "<p id=\"q\">x</p>" + repeated("</div>", 40) + "\n<span id=\"q\">z</span>",
         {},
         {{"2026121600", 40, nullptr},
          {"-1", 39, "already used in a <div> tag that starts in line 3."},
          {"-1", 1, "already used in a <p> tag that starts in line 3."}}},
    });
}

// Program 90 keeps nothing of one document for the next: two files of one run each get their
// own messages.
TEST(IdAndInputChecks, EachFileOfARunHasItsOwnIds)
{
    // The first page has one repeat of "a". The second has two, one of "a" and one of "b", and
    // uses "a" on purpose so that ids left over from the first page would show.
    const std::string first = page("<p id=\"a\">x</p><p id=\"a\">y</p>");
    const std::string second = page("<div id=\"b\">x</div>\n\n<p id=\"a\">y</p><p id=\"a\">z</p><div id=\"b\">w</div>");
    const std::string out = listed({{"one.html", first}, {"two.html", second}}, {});
    // One message from the first file and two from the second. If the ids of the first file were
    // kept, the first "a" of the second file would be reported as well and the count would be 4.
    EXPECT_EQ(countId(out, "2026121600"), 3u) << out;
    EXPECT_EQ(countOf(out, "already used in a <div> tag that starts in line 3."), 1u) << out;
}

// Checks both directions: attributes that do not fit the type are reported, and those that fit, or
// that are global, are left alone. Many entries use "-1" and a piece of the wording, so a change
// to a shared sentence can affect several cases here.
TEST(IdAndInputChecks, InputAttributesMustApplyToTheType)
{
    // A message is given per attribute and not per tag, even where the text names two of them:
    // maxlength and size on one number input give two. In the case with capitals, SIZE, Step and
    // ALIGN make three messages, while value and name on the same hidden input make none, and the
    // name is shown in the letter case of the page.
    runCases({
        {"maxlength on a checkbox",
         "<input type=\"checkbox\" maxlength=\"5\">",
         {"--veo", "nomore.veo"},
         {{"-1", 1,
           "|The \"maxlength\" attribute does not apply when type=\"checkbox\". This attribute applies to the "
           "following input types: \"text\", \"search\", \"url\", \"tel\", \"email\", and \"password\". Remove this "
           "\"maxlength\" attribute or change the input type to a type that allows it.\n"}}},
        {"accept on a text input",
         "<input type=\"text\" accept=\"image/*\">",
         {},
         {{"2018022704", 1,
           " This attribute applies only when type=\"file\". The \"accept\" attribute applies only to the file "
           "upload control. Remove this attribute or change the input type to type=\"file\". Visit "}}},
        {"maxlength and size on a number",
         "<input type=\"number\" maxlength=\"3\" size=\"3\">",
         {},
         {{"2018022604", 2,
           "|The \"maxlength\" and \"size\" attributes do not apply when type=\"number\" and shouldn't normally be "
           "used."}}},
        {"alt on a text input without a type",
         "<input alt=\"a\">",
         {},
         {{"2011090207", 1,
           "|The \"alt\" attribute does not apply for text type inputs (this control defaults to a text control "
           "because the type is not specified with the \"type\" attribute). Perhaps the \"title\" attribute"}}},
        {"value on a file input", "<input type=\"file\" value=\"x\">", {}, {{"2018022702", 1, nullptr}}},
        {"checked on a radio button and min on a range",
         "<input type=\"radio\" checked><input type=\"range\" min=\"1\">",
         {},
         {{"2018022703", 0, nullptr}, {"-1", 0, "attribute does not apply"}}},
        {"dirname on the types whose text is written or read",
         "<input type=\"hidden\" name=\"a\" dirname=\"a.dir\"><input type=\"email\" dirname=\"b.dir\">"
         "<input type=\"password\" dirname=\"c.dir\"><input type=\"submit\" dirname=\"d.dir\">"
         "<input type=\"button\" value=\"e\" dirname=\"e.dir\">",
         {},
         {{"-1", 0, "attribute does not apply"}}},
        {"autocapitalize, a global attribute, on any type",
         "<input type=\"checkbox\" autocapitalize=\"off\"><input type=\"number\" autocapitalize=\"none\">",
         {},
         {{"2018022701", 0, nullptr}}},
        // A value browsers no longer know: the text state's attributes apply, and no list names it.
        {"the dropped datetime type",
         "<input type=\"datetime\" maxlength=\"3\" autocomplete=\"off\" name=\"d\">"
         "<input type=\"checkbox\" min=\"1\" autocomplete=\"off\" name=\"c\">",
         {},
         {{"-1", 0, "does not apply when type=\"datetime\""},
          {"-1", 1, "This attribute applies to the following input types: \"date\", \"month\", \"week\""},
          {"-1", 1, "\"password\", \"date\", \"month\""},
          {"-1", 0, "\"datetime\", "}}},
        {"dirname on a number",
         "<input type=\"number\" dirname=\"n.dir\">",
         {},
         {{"-1", 1, "\"dirname\" attribute does not apply when type=\"number\""}}},
        // Attributes the rows compare by length: several of one length, in capitals, beside one
        // (value) that applies.
        {"attributes of a length shared by others, in capitals",
         "<input type=\"hidden\" SIZE=\"3\" Step=\"1\" ALIGN=\"left\" value=\"v\" name=\"n\">",
         {},
         {{"-1", 3, "attribute does not apply when type=\"hidden\""},
          {"-1", 1, "The \"ALIGN\" attribute does not apply"},
          {"-1", 0, "\"value\" attribute"}}},
    });
    // From the sixth in a document on, the number note is not shown.
    std::string many;
    // Each input has two attributes that draw the note, so the four inputs offer eight.
    for (int i = 0; i < 4; i++)
        many += "<input type=\"number\" maxlength=\"3\" size=\"3\">";
    const std::string out = listed({{"page.html", page(many)}}, {});
    // Five remain, which is two from each of the first two inputs and one from the third, so the
    // limit counts messages and not tags.
    EXPECT_EQ(countId(out, "2018022604"), 5u) << out;
}

// Progress and meter values are compared as numbers, with defaults standing in for omitted limits.
// An attribute that does not parse takes no part in the comparison, so it must not cause a
// complaint about order.
TEST(IdAndInputChecks, ProgressAndMeterNumbersMustAgree)
{
    // A progress without max is measured against 1.0, so a value of 2 is too large, and a meter
    // without max likewise uses 1.00, so low="5" is reported even though value is missing too. The
    // meter texts print numbers with two decimals, which is why 0.8 is expected as 0.80. Zero is a
    // valid progress value but not a valid maximum: max="0" and max="-2" are both reported.
    runCases({
        {"progress above the default maximum",
         "<progress value=\"2\"></progress>",
         {},
         {{"-1", 1,
           "|The value of the \"value\" attribute must be equal to or less than 1.0 because the \"max\" attribute "
           "is omitted (or has an invalid value).\n"}}},
        {"progress above its maximum",
         "<progress value=\"6\" max=\"5\"></progress>",
         {},
         {{"-1", 1, "must be equal to or less than the value of the \"max\" attribute."}}},
        {"progress values that do not parse",
         "<progress value=\"x\" max=\"5\"></progress>",
         {},
         {{"-1", 0, "attribute must be equal to or less than"}}},
        {"progress below zero",
         "<progress value=\"-0.5\" max=\"5\"></progress><progress value=\"-1\"></progress>",
         {},
         {{"-1", 2, "|The value of the \"value\" attribute must be equal to or greater than 0.\n"}}},
        {"progress at zero with a positive maximum",
         "<progress value=\"0\" max=\"0.5\"></progress><progress value=\"0\"></progress>",
         {},
         {{"-1", 0, "must be equal to or greater than 0."}, {"-1", 0, "must be greater than 0."}}},
        {"progress maximum not above zero",
         "<progress max=\"0\"></progress><progress value=\"0\" max=\"-2\"></progress>",
         {},
         {{"-1", 2, "|The value of the \"max\" attribute must be greater than 0.\n"}}},
        {"meter with low above high",
         "<meter low=\"0.8\" high=\"0.2\" value=\"0.5\"></meter>",
         {},
         {{"-1", 1,
           "|The value of the \"low\" attribute (0.80) must be less than or equal to the value of the \"high\" "
           "attribute (0.20).\n"}}},
        {"meter with an invalid min",
         "<meter value=\"0.5\" min=\"abc\" low=\"0.2\"></meter>",
         {},
         {{"-1", 0, "attribute must be greater than or equal to"}}},
        {"meter without value",
         "<meter low=\"5\"></meter>",
         {},
         {{"-1", 1, "|The <meter> element must have a \"value\" attribute."},
          {"-1", 1, "|The value of the \"low\" attribute must be less than or equal to the \"max\" value (1.00).\n"}}},
        {"meter value below min",
         "<meter value=\"1\" min=\"2\" max=\"3\"></meter>",
         {},
         {{"-1", 1, "must be equal to or greater than the value of the \"min\" attribute."}}},
    });
}

// The three comparisons, max with min, value with max and value with min, are made separately, so
// one input can give more than one message. They depend on the type: the same attributes on a text
// input are not compared.
TEST(IdAndInputChecks, RangesOfTypedInputsMustBeInOrder)
{
    // In the number case max 5 is below min 10 and value 20 is above max 5, so two messages
    // appear; 20 is not below 10, so the third does not. In the week case 2024-W10 to 2025-W01 is
    // in order although week 1 is less than week 10, while 2023-W52 comes before 2024-W10 although
    // 52 is more than 10. That leaves one message for two inputs.
    runCases({
        {"number",
         "<input type=\"number\" min=\"10\" max=\"5\" value=\"20\">",
         {},
         {{"2013080702", 1, "|The \"max\" value is less than the \"min\" value on element <input>"},
          {"2022110100", 1, "|The \"value\" value is greater than the \"max\" value on element <input>"},
          {"2022110101", 0, nullptr}}},
        {"number value below min",
         "<input type=\"range\" min=\"10\" value=\"5\">",
         {},
         {{"2022110101", 1, "|The \"value\" value is less than the \"min\" value on element <input>."}}},
        {"date", "<input type=\"date\" min=\"2024-05-01\" max=\"2024-04-30\">", {}, {{"2013080702", 1, nullptr}}},
        {"week compares the year first",
         "<input type=\"week\" min=\"2024-W10\" max=\"2025-W01\">"
         "<input type=\"week\" min=\"2024-W10\" max=\"2023-W52\">",
         {},
         {{"2013080702", 1, nullptr}}},
        {"time in order", "<input type=\"time\" min=\"08:00\" max=\"17:30\">", {}, {{"2013080702", 0, nullptr}}},
        {"text keeps its min", "<input type=\"text\" min=\"10\" max=\"5\">", {}, {{"2013080702", 0, nullptr}}},
        {"the dropped datetime type is a text field",
         "<input type=\"datetime\" min=\"2020-01-01T00:00Z\" max=\"2019-01-01T00:00Z\">",
         {},
         {{"2013080702", 0, nullptr}}},
    });
}

// A table of single inputs, each judged valid or not for its type by the presence of message
// 2026121603.
TEST(IdAndInputChecks, ValuesMustSuitTheInputType)
{
    struct ValueCase {
        const char *input;
        // True stands for exactly one message and false for none, so a value reported twice also
        // fails.
        bool bad;
    };
    // Neighbouring rows often differ in one detail that decides the result. Spaces around a URL
    // are accepted but one inside is not; 29 February exists in 2024 but not in 2023; a number
    // needs a digit after its point and takes no plus sign; an empty item in a multiple email list
    // is bad, while a space after the comma is fine. The reference &#10; puts a line feed into the
    // value without breaking the source line. An empty number value is not judged.
    const ValueCase cases[] = {
        {"<input type=\"url\" value=\" http://example.com/a \">", false},
        {"<input type=\"url\" value=\"/relative\">", true},
        {"<input type=\"url\" value=\"http://example .org\">", true},
        {"<input type=\"email\" value=\"a@b\">", false},
        {"<input type=\"email\" value=\"a b@c\">", true},
        {"<input type=\"email\" multiple value=\"a@b.c, d@e\">", false},
        {"<input type=\"email\" multiple value=\"a@b.c,,d@e\">", true},
        {"<input type=\"date\" value=\"2024-02-29\">", false},
        {"<input type=\"date\" value=\"2023-02-29\">", true},
        {"<input type=\"month\" value=\"2024-13\">", true},
        {"<input type=\"week\" value=\"2024-W05\">", false},
        {"<input type=\"time\" value=\"25:00\">", true},
        {"<input type=\"datetime-local\" value=\"2024-01-01T10:00\">", false},
        {"<input type=\"number\" value=\"-1.5e3\">", false},
        {"<input type=\"number\" value=\"1.\">", true},
        {"<input type=\"range\" value=\"+1\">", true},
        {"<input type=\"color\" value=\"#00ff00\">", false},
        {"<input type=\"color\" value=\"#zzzzzz\">", true},
        {"<input type=\"color\" value=\"#00ff0\">", true},
        {"<input type=\"text\" value=\"a&#10;b\">", true},
        {"<input type=\"hidden\" value=\"a&#10;b\">", false},
        // Line breaks: text (also without a type or with an unknown one), password, search,
        // tel, url and email only.
        {"<input value=\"a&#10;b\">", true},
        {"<input type=\"password\" value=\"a&#10;b\">", true},
        {"<input type=\"search\" value=\"a&#10;b\">", true},
        {"<input type=\"tel\" value=\"a&#10;b\">", true},
        {"<input type=\"email\" value=\"a&#10;@b\">", true},
        {"<input type=\"datetime\" value=\"a&#10;b\">", false},
        {"<input type=\"submit\" value=\"a&#10;b\">", false},
        {"<input type=\"number\" value=\"\">", false},
        {"<input type=\"checkbox\" value=\"anything at all\">", false},
    };
    for (const ValueCase &c : cases) {
        // Every input gets a page and a run of its own, so a message can belong to no other row.
        const std::string out = listed({{"page.html", page(c.input)}}, {});
        EXPECT_EQ(countId(out, "2026121603"), c.bad ? 1u : 0u) << c.input << "\n" << out;
    }
    // The loop above looks at counts alone; this run also fixes the wording, including the quoted
    // value, the type and the reason at the end.
    const std::string out = listed({{"page.html", page("<input type=\"url\" value=\"x.html\">")}}, {});
    EXPECT_NE(out.find("2026121603|Bad value \"x.html\" for attribute \"value\" on element <input> with type=\"url\": "
                       "not an absolute URL."),
              std::string::npos)
        << out;
}

// Combines two checks that compare parts of a page: handlers that lack a counterpart for another
// device, and meta elements that repeat an earlier sibling. The handler advice belongs to
// accessibility checking, so its cases pass -a, and one case leaves it out to show that the advice
// then disappears.
TEST(IdAndInputChecks, HandlersAndIdenticalSiblings)
{
    runCases({
        {"onblur alone",
         "<a href=\"x\" onblur=\"f()\">a</a>",
         {"-a", "--wcag2=1"},
         {{"2012060604", 1,
           "|Consider using redundant mouse and event handlers [A, 2.1.1; SCR2] [AAA, 2.1.3; SCR2]. For example, "
           "\"onblur\" could have a redundant \"onmouseout\" handler"}}},
        {"onblur with onmouseout",
         "<a href=\"x\" onblur=\"f()\" onmouseout=\"g()\">a</a>",
         {"-a", "--wcag2=1"},
         {{"2012060604", 1, nullptr}}},
        {"without accessibility checking", "<a href=\"x\" onblur=\"f()\">a</a>", {}, {{"2012060604", 0, nullptr}}},
        {"identical meta elements",
         "",
         {},
         {{"2026121602", 2,
           "|This <meta> element is identical to the one that starts in line 3 (the same attributes with the same "
           "values)."}},
         "\n<meta name=\"a\" content=\"1\">\n<meta content=\"1\" name=\"a\">\n<meta name=\"a\" content=\"2\">"
         "<meta name=\"b\" content=\"1\"><meta name=\"a\" content=\"1\" >"},
    });
    // The fourth handler advice of a document is not shown.
    std::string many;
    // Five links with a lone onfocus, two more than the limit lets through, so the count would
    // exceed three if the limit were gone.
    for (int i = 0; i < 5; i++)
        many += "<a href=\"x\" onfocus=\"f()\">a</a>";
    const std::string out = listed({{"page.html", page(many)}}, {"-a", "--wcag2=1"});
    EXPECT_EQ(countId(out, "2012060604"), 3u) << out;
}

// Programs the default configuration does not call: 80 answers whether $value was used as an
// id (ignoring case), 100 asks for the data- prefix in standards mode.
TEST(IdAndInputChecks, ProgramsThroughAFunctionsFile)
{
    // The em handler must set $value before it runs program 80, which leaves its answer in
    // $idattused; the handler then prints that answer as a message, since the program's result
    // could not be seen from outside otherwise. The second function runs program 100 for unknown
    // attributes of the hx family.
    const std::string functions = "function onStartTag_em() { $value = getAttValue('title'); runProgram(80);"
                                  " MessageEx(13, 2026121649, MSG_WARNING, 'used: ' + $idattused); }\n"
                                  "function onUnknownAttribute_hx() { runProgram(100); }\n";
    // The p comes before both em tags, so its id is already known when the handler runs at their
    // start tags.
    const std::string out =
        listed({{"page.html", page("<p id=\"Here\">x</p><em title=\"here\">a</em><em title=\"there\">b</em>")}}, {},
               functions);
    // The title "here" meets the id "Here", which counts as used because case is ignored.
    EXPECT_EQ(countOf(out, "2026121649|used: 1"), 1u) << out;
    // The title "there" meets no id, so the answer is 0 and not an empty text.
    EXPECT_EQ(countOf(out, "2026121649|used: 0"), 1u) << out;
    // The prefix is asked for only in a standards-compliant check.
    const std::string framework = page("<div hx-get=\"/x\" data-hx-post=\"/y\">a</div>");
    // The same page and functions are used in both runs and --std is the single difference, so the
    // zero here shows that program 100 was reached through the same handler but kept quiet.
    const std::string plain = listed({{"page.html", framework}}, {}, functions);
    EXPECT_EQ(countId(plain, "2014052104"), 0u) << plain;
    const std::string standards = listed({{"page.html", framework}}, {"--std"}, functions);
    // One message for two attributes: hx-get lacks the prefix, data-hx-post already has it.
    EXPECT_EQ(countId(standards, "2014052104"), 1u) << standards;
    // The suggested name is the attribute's own name with "data-" put before it, so hx-get becomes
    // data-hx-get.
    EXPECT_NE(standards.find("2014052104|For standards compliance, this attribute name should begin with \"data-\". "
                             "For example, use the attribute name \"data-hx-get\" instead."),
              std::string::npos)
        << standards;
}
