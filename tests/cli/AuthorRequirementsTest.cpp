// What current HTML and ARIA in HTML tell authors they must or must not write, as qmcheck reports
// it on whole pages with the default configuration: each rule with the near misses that stay valid,
// and the older versions, which keep their own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

// The older versions as pointers to the shared definitions, so the loops below can name the
// failing version in their output. A version added here is run by each loop over this list, so its
// pages must satisfy all of them.
const HtmlVersion *const kOlder[] = {&kHtml401Strict, &kHtml401, &kXhtml10Strict, &kXhtml10, &kXhtml11};

// Runs one document, named page.html, and returns the findings as a single text. The tests search
// that text for pieces such as "error|2026121732|", so they depend on the type, the id and the
// message standing in that order with bars between them.
std::string findings(const std::string &document)
{
    return typedFindings("qm_author_requirements", {{"page.html", document}});
}

// One page of a table given to expectErrors: what goes in the body, the body tag to use and how
// many errors must come out.
struct Case {
    const char *body;
    // Null stands for a plain <body>, which expectErrors puts in before it builds the page.
    const char *bodyTag;
    size_t errors;  // of the rule's id, and errors of any id
};

// Each case on an HTML5 page: the rule's errors, and no other error.
void expectErrors(const char *id, const std::vector<Case> &cases)
{
    // The checks are EXPECT and not ASSERT, so one failing page does not hide the results of the
    // pages after it.
    for (const Case &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body, "", c.bodyTag != nullptr ? c.bodyTag : "<body>"));
        // A null bodyTag can be streamed here because a gtest message prints a null pointer as
        // "(null)".
        EXPECT_EQ(countOf(out, std::string("error|") + id + "|"), c.errors) << c.bodyTag << c.body << "\n" << out;
        // Together with the check above this shuts out errors of other ids: if the rule gives 1
        // and the total is 1, nothing else was reported. With 0 expected, the page must have no
        // errors at all.
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.bodyTag << c.body << "\n" << out;
    }
}

}  // namespace

TEST(AuthorRequirements, ABodyHiddenFromAssistiveTechnologiesIsAWarning)
{
    // ARIA in HTML words it as "should not": a warning, and no error.
    const struct {
        // This table has its own struct because it counts warnings, which expectErrors does not
        // look at. The tag is given in each row, so no null has to be handled.
        const char *body;
        const char *bodyTag;
        size_t warnings;
    } cases[] = {
        {"<p>x</p>", "<body aria-hidden=\"true\">", 1},
        {"<p>x</p>", "<body aria-hidden=\"TRUE\">", 1},
        {"<p>x</p>", "<body aria-hidden=\"false\">", 0},
        {"<p>x</p>", "<body class=\"modal-open\">", 0},
        {"<div aria-hidden=\"true\">x</div><p>y</p>", "<body>", 0},
    };
    // The rows show that the value is compared without regard to case, that "false" is fine, and
    // that aria-hidden on an element inside the body does not count.
    for (const auto &c : cases) {
        const std::string out = findings(versionPage(kHtml5, c.body, "", c.bodyTag));
        EXPECT_EQ(countOf(out, "warning|2026121730|"), c.warnings) << c.bodyTag << c.body << "\n" << out;
        // Keeps the rule from turning into an error as well as a warning.
        EXPECT_EQ(countOf(out, "error|"), 0u) << c.bodyTag << c.body << "\n" << out;
    }
    // The loop checks only type and id; this run pins the wording of the message.
    const std::string out = findings(versionPage(kHtml5, "<p>x</p>", "", "<body aria-hidden=\"true\">"));
    EXPECT_EQ(countOf(out, "The \"aria-hidden\" attribute should not be \"true\" on the <body> element"), 1u) << out;
}

// Both elements must come first in their parent, and each has its own id. Text and elements before
// them count as content, while white space and comments do not.
TEST(AuthorRequirements, ASummaryOrLegendAfterOtherContentOfItsParentIsAnError)
{
    // In the row with two summaries the second one is the error, because the first already stands
    // before it. In the template row the summary has no details parent, so its position is not
    // judged.
    expectErrors("2026121732",
                 {
                     {"<details><p>x</p><summary>S</summary></details>", nullptr, 1},
                     {"<details>text<summary>S</summary></details>", nullptr, 1},
                     {"<details><summary>A</summary><summary>B</summary></details>", nullptr, 1},
                     {"<details>\n  <!-- a note -->\n  <summary>S</summary><p>x</p></details>", nullptr, 0},
                     {"<details open><summary><b>S</b></summary>text</details>", nullptr, 0},
                     {"<template><p>x</p><summary>S</summary></template>", nullptr, 0},
                 });
    // The last row also holds a fieldset with no legend at all: the rule concerns the legend's
    // position and does not demand one.
    expectErrors(
        "2026121731",
        {
            {"<form action=\"x\"><fieldset><input name=\"a\"><legend>L</legend></fieldset></form>", nullptr, 1},
            {"<fieldset>Name<legend>L</legend></fieldset>", nullptr, 1},
            {"<fieldset>\n<legend>L</legend><p>x</p></fieldset>", nullptr, 0},
            {"<fieldset><!-- x --><legend>L</legend></fieldset><fieldset><p>x</p></fieldset>", nullptr, 0},
        });
    // The message names both the element and its parent, so the text is checked apart from the id.
    const std::string out = findings(versionPage(kHtml5, "<details><p>x</p><summary>S</summary></details>"));
    EXPECT_EQ(countOf(out, "The <summary> element must be the first child of its <details> element."), 1u) << out;
}

// The position rule for legends covers optgroup under the same id as fieldset. A legend that is
// allowed but late gives that id, while a legend where none is allowed gives the general "cannot
// be used here" error instead.
TEST(AuthorRequirements, AnOptgroupTakesALegendAsItsFirstChild)
{
    // The legend labels the group of a customizable select; elsewhere in a select it stays out.
    expectErrors(
        "2026121731",
        {
            {"<select name=\"s\"><optgroup label=\"G\"><legend>G "
             "<b>1</b></legend><option>a</option></optgroup></select>",
             nullptr, 0},
            {"<select name=\"s\" multiple><optgroup "
             "label=\"G\">\n<legend>G</legend><option>a</option></optgroup></select>",
             nullptr, 0},
            {"<select name=\"s\"><optgroup label=\"G\"><option>a</option><legend>G</legend></optgroup></select>",
             nullptr, 1},
            {"<select name=\"s\"><optgroup label=\"G\">G<legend>G</legend></optgroup></select>", nullptr, 1},
        });
    // The id is shared with fieldset, so only the text shows that the message names the optgroup
    // as the parent.
    const std::string late = findings(versionPage(
        kHtml5, "<select name=\"s\"><optgroup label=\"G\"><option>a</option><legend>G</legend></optgroup></select>"));
    EXPECT_EQ(countOf(late, "The <legend> element must be the first child of its <optgroup> element."), 1u) << late;
    // A legend directly in a select, in an option and in a datalist. None of these parents takes a
    // legend in any position.
    const char *const outOfPlace[] = {
        "<select name=\"s\"><legend>G</legend><option>a</option></select>",
        "<select name=\"s\"><option>a<legend>G</legend></option></select>",
        "<datalist id=\"d\"><legend>G</legend><option>a</option></datalist>",
    };
    for (const char *body : outOfPlace) {
        const std::string out = findings(versionPage(kHtml5, body));
        // Exactly one error in total, so the legend is not reported a second time for its
        // position.
        EXPECT_EQ(countOf(out, "error|"), 1u) << body << "\n" << out;
        EXPECT_EQ(countOf(out, "cannot be used here"), 1u) << body << "\n" << out;
    }
}

// In HTML5 a legend can stand in for the label attribute, so the label is missed only when the
// group has neither. The older versions have no such exception.
TEST(AuthorRequirements, AnOptgroupNeedsALabelOnlyWithoutALegend)
{
    // In the last row the second optgroup start tag ends the first group, which has no label and
    // no legend and gives the one error. The second group has a label. The end tags left out there
    // must not add errors, since expectErrors also counts the total.
    expectErrors(
        "2026121729",
        {
            {"<select name=\"s\"><optgroup><legend>G</legend><option>a</option></optgroup></select>", nullptr, 0},
            {"<select name=\"s\"><optgroup label=\"G\"><option>a</option></optgroup></select>", nullptr, 0},
            {"<select name=\"s\"><optgroup><option>a</option></optgroup></select>", nullptr, 1},
            {"<select name=\"s\"><optgroup><option>a</option><optgroup label=\"H\"><option>b</option></select>",
             nullptr, 1},
        });
    // A legend further down is out of place, but it still names the group.
    const std::string late = findings(
        versionPage(kHtml5, "<select name=\"s\"><optgroup><option>a</option><legend>G</legend></optgroup></select>"));
    // The search has no type in front of the id, so the finding must be absent as a warning too.
    EXPECT_EQ(countOf(late, "|2026121729|"), 0u) << late;
    // The same legend is still reported for its position: one fault gives one message, not two.
    EXPECT_EQ(countOf(late, "error|2026121731|"), 1u) << late;
    // Older versions require the label whatever the group holds.
    for (const HtmlVersion *version : kOlder) {
        // The select sits in a paragraph of a form so that one body can serve the strict and the
        // looser older versions alike.
        const std::string out = findings(versionPage(
            *version,
            "<form action=\"x\"><p><select name=\"s\"><optgroup><option>a</option></optgroup></select></p></form>"));
        // Checked by its text, because here the missing label is the ordinary required attribute
        // message and not the HTML5 rule's id.
        EXPECT_EQ(countOf(out, "is missing the required attribute \"label\""), 1u) << version->name << "\n" << out;
    }
}

TEST(AuthorRequirements, ASelectGroupsItsOptionsInDivs)
{
    // A div of a select holds options, optgroups, separators, divs and script-supporting
    // elements; a div of an optgroup options and divs; the divs' options belong to the select.
    const struct {
        // Placed inside a form by the loop, so each row gives only the part that matters.
        const char *body;
        const char *error;  // a part of the one error, or null for none
    } cases[] = {
        {"<select name=\"s\"><div><option>a</option></div></select>", nullptr},
        {"<select name=\"s\" multiple><div class=\"c\"><div><option>a</option></div><hr><option>b</option></div>"
         "</select>",
         nullptr},
        {"<select name=\"s\"><button><selectedcontent></selectedcontent></button><div><option>a</option></div>"
         "</select>",
         nullptr},
        {"<select name=\"s\"><div><optgroup label=\"G\"><option>a</option></optgroup></div></select>", nullptr},
        {"<select name=\"s\"><optgroup label=\"G\"><div><option>a</option></div></optgroup></select>", nullptr},
        {"<select name=\"s\"><div></div><div><script></script><template></template><option>a</option></div></select>",
         nullptr},
        {"<select name=\"s\"><div>text<option>a</option></div></select>", "|Text is not valid here."},
        {"<select name=\"s\"><div><span>x</span><option>a</option></div></select>", "|The <span> element is not valid"},
        {"<select name=\"s\"><optgroup label=\"G\"><div><hr><option>a</option></div></optgroup></select>",
         "|The <hr> element is not valid"},
        // A div in a div of a select holds what the outer one may, and no more, at any depth.
        {"<select name=\"s\"><div><div>text<option>a</option></div></div></select>", "|Text is not valid here."},
        {"<select name=\"s\"><div><div><div><span>x</span></div></div></div></select>",
         "|The <span> element is not valid"},
        {"<select name=\"s\"><div><div><optgroup label=\"G\"><option>a</option></optgroup><hr></div></div></select>",
         nullptr},
        {"<select name=\"s\"><optgroup label=\"G\"><div><div><hr><option>a</option></div></div></optgroup></select>",
         "|The <hr> element is not valid"},
        {"<div><div>text</div></div><select name=\"s\"><option>a</option></select>", nullptr},
        {"<select name=\"s\"><option><div>x</div></option></select>", "The <div> element (with parent <option>)"},
        {"<input list=\"d\" name=\"i\"><datalist id=\"d\"><option value=\"a\"></option><div>x</div></datalist>",
         "The <div> element (with parent <datalist>)"},
        {"<div><option>a</option></div>", "|2026121735|The <option> element (with parent <div>) cannot be used here"},
        {"<div><optgroup label=\"G\"><option>a</option></optgroup></div>",
         "|2026121736|The <optgroup> element (with parent <div>) cannot be used here"},
    };
    for (const auto &c : cases) {
        // The std::string around the first literal is needed: two plain character pointers cannot
        // be joined with +.
        const std::string out = findings(versionPage(kHtml5, std::string("<form action=\"x\">") + c.body + "</form>"));
        // The total is fixed first, at one error or none, so a row cannot pass by matching its
        // text among several errors.
        EXPECT_EQ(countOf(out, "error|"), c.error != nullptr ? 1u : 0u) << c.body << "\n" << out;
        // Valid and invalid rows alike must stay free of warnings.
        EXPECT_EQ(countOf(out, "warning|"), 0u) << c.body << "\n" << out;
        if (c.error != nullptr) {
            // Some pieces start with a bar, which ties them to the start of a message, and some
            // also hold the id.
            EXPECT_EQ(countOf(out, c.error), 1u) << c.body << "\n" << out;
        }
    }
    // Older versions keep divs out of a select.
    for (const HtmlVersion *version : kOlder) {
        const std::string out = findings(versionPage(
            *version, "<form action=\"x\"><p><select name=\"s\"><div><option>a</option></div></select></p></form>"));
        // Only a lower bound, because an older version may report more than one fault for the div
        // and its option.
        EXPECT_GE(countOf(out, "error|"), 1u) << version->name << "\n" << out;
    }
}

// The rule asks for a placeholder only when the select is required, shows one line and takes one
// choice. The placeholder is the first option, a direct child of the select, with an empty value.
TEST(AuthorRequirements, ARequiredSingleLineSelectStartsWithAPlaceholderOption)
{
    // Traced through the first rows: value "1" is not empty; an option without a value attribute
    // takes its text, here "Choose"; a value of one space is not empty either; and an option
    // inside an optgroup is not a child of the select, even with value "". Writing size="1"
    // changes nothing, since that is still a single line.
    expectErrors(
        "2026121733",
        {
            {"<select name=\"s\" required><option value=\"1\">One</option></select>", nullptr, 1},
            {"<select name=\"s\" required><option>Choose</option><option>B</option></select>", nullptr, 1},
            {"<select name=\"s\" required><option value=\" \">Choose</option></select>", nullptr, 1},
            {"<select name=\"s\" required size=\"1\"><optgroup label=\"G\"><option value=\"\">-</option>"
             "</optgroup></select>",
             nullptr, 1},
            // The placeholder: a child of the select with an empty value, written or from blank text.
            {"<select name=\"s\" required><option value=\"\">Choose</option><option>B</option></select>", nullptr, 0},
            {"<select name=\"s\" required><option value=\"\" disabled selected hidden>Choose</option>"
             "<option>B</option></select>",
             nullptr, 0},
            {"<select name=\"s\" required><option label=\"Choose\"> </option><option>B</option></select>", nullptr, 0},
            {"<select name=\"s\" required>\n<option value=\"\">-\n<option>B\n</select>", nullptr, 0},
            // Not required, several lines shown or several chosen: no placeholder is needed.
            {"<select name=\"s\"><option>B</option></select>", nullptr, 0},
            {"<select name=\"s\" required multiple><option>B</option></select>", nullptr, 0},
            {"<select name=\"s\" required size=\"4\"><option>B</option></select>", nullptr, 0},
            // Filled in by a script.
            {"<select name=\"s\" required></select>", nullptr, 0},
            // Only the select's first option is its placeholder; the next select asks again.
            {"<select name=\"a\" required><option value=\"\">-</option><option>B</option></select>"
             "<select name=\"b\"><option>B</option></select>"
             "<select name=\"c\" required><option>C</option></select>",
             nullptr, 1},
        });
}

// The attribute is an error on an element whose own name is a custom one, such as my-card.
TEST(AuthorRequirements, AnAutonomousCustomElementTakesNoIsAttribute)
{
    // The value does not matter: naming the element itself or another one is equally wrong. On
    // built-in elements such as button and ul the attribute is valid, and a custom element may
    // have other attributes.
    expectErrors("2026121734", {
                                   {"<my-card is=\"my-card\">x</my-card>", nullptr, 1},
                                   {"<my-card is=\"fancy-card\">x</my-card>", nullptr, 1},
                                   {"<button is=\"fancy-button\">x</button>", nullptr, 0},
                                   {"<ul is=\"sortable-list\"><li>x</li></ul>", nullptr, 0},
                                   {"<my-card class=\"a\">x</my-card>", nullptr, 0},
                               });
}

// These pages break the HTML5 rules on purpose, with a late legend and a required select without a
// placeholder, and the ids of those rules must not appear for older versions.
TEST(AuthorRequirements, OlderVersionsKeepTheirOwnRulesForLegendsAndRequiredSelects)
{
    for (const HtmlVersion *version : kOlder) {
        // The attribute is written out as required="required" because XHTML does not allow an
        // attribute without a value. Other errors may be reported for these pages, so only the two
        // ids are looked at.
        const std::string out = findings(versionPage(
            *version, "<form action=\"x\"><fieldset><p>x</p><legend>L</legend><select name=\"s\" required=\"required\">"
                      "<option value=\"1\">One</option></select></fieldset></form>"));
        EXPECT_EQ(countOf(out, "|2026121731|"), 0u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "|2026121733|"), 0u) << version->name << "\n" << out;
        // Their optgroup holds options alone.
        const std::string group = findings(
            versionPage(*version, "<form action=\"x\"><p><select name=\"s\"><optgroup label=\"G\"><legend>G</legend>"
                                  "<option>a</option></optgroup></select></p></form>"));
        // A legend in an optgroup is wrong here because of the content the older versions allow,
        // not because of its position, so the error comes without the HTML5 id.
        EXPECT_EQ(countOf(group, "|2026121731|"), 0u) << version->name << "\n" << group;
        // A lower bound again, as the number of errors may differ between versions.
        EXPECT_GE(countOf(group, "error|"), 1u) << version->name << "\n" << group;
    }
}
