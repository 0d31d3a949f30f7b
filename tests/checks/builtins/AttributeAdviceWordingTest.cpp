// The CSS advice for a presentational attribute in its document's wording: an HTML5 document is
// told plainly ("use the"), any other advised ("consider using the"), and a value quoted from
// the document stands as written in both.
#include <string>

#include "checks/builtins/AttributeAdvice.h"
#include "tests/engine/RuleQueriesFixture.h"

namespace {

// Checks the sentence built by getAttributeCssAdvice against literal texts, once per kind of
// document. The helper sets the document type, makes a one-attribute tag current, runs the call on
// that state and hands back the resulting string. The test below feeds it a table of rows and
// compares whole strings, so a changed quote, space or full stop fails a row.
class AttributeAdviceWording : public RuleQueries {
protected:
    // The advice for the attribute of the current tag (the element with that one attribute).
    std::string advice(bool html5, const wchar_t *attribute, const wchar_t *element, const wchar_t *value,
                       uint32_t flags = 0)
    {
        // Both document type fields are written on each call, in both directions, because one
        // fixture serves the whole table and an HTML5 call would otherwise leave its state to the
        // next row.
        engine.docType().flags = html5 ? (0x100 | 0x40000) : 0;
        engine.docType().html5Rules = html5 ? 1 : 0;
        // The element name is the first entry, with a null value, and the attribute under test is
        // the second.
        tag({{element, nullptr}, {attribute, value}});
        // This has to come after tag(), as it copies the count of the tag that is current by then.
        engine.tagCursor().tag->tagDis.entryCount = engine.tagCursor().tag->tagDis.count;
        // The old text must be gone from the result: no expected string contains "old", so advice
        // appended to it would fail.
        StrStore out(L"old");
        getAttributeCssAdvice(*engine.getInterpreter(), out, attribute, element, value, flags);
        return narrow(out.getString());
    }
};

}  // namespace

TEST_F(AttributeAdviceWording, Html5DocumentsAreToldPlainly)
{
    struct Case {
        const wchar_t *attribute;
        const wchar_t *element;
        // Null in the "nowrap" and "name" rows. The value need not show up unchanged: "TOP" is
        // expected as "top", and the value of the "align" row for div does not appear in its
        // advice.
        const wchar_t *value;
        // A leading space is part of the expected text in some rows and absent in others.
        const char *advised;  // other documents
        // Spelled out in full, since it can't be derived by swapping one phrase: the "name" row
        // also loses "(or in addition to)".
        const char *plain;    // HTML5
    } cases[] = {
        {L"bgcolor", L"td", L"red",
         " Instead of the \"bgcolor\" attribute, consider using the \"background-color\" CSS property. Example: "
         "\"background-color: red\".",
         " Instead of the \"bgcolor\" attribute, use the \"background-color\" CSS property. Example: "
         "\"background-color: red\"."},
        // A value that holds the words of the advice is the document's own.
        {L"bgcolor", L"td", L"consider using the x",
         " Instead of the \"bgcolor\" attribute, consider using the \"background-color\" CSS property. Example: "
         "\"background-color: consider using the x\".",
         " Instead of the \"bgcolor\" attribute, use the \"background-color\" CSS property. Example: "
         "\"background-color: consider using the x\"."},
        {L"link", L"body", L"Consider using the y",
         " Instead of the \"link\" attribute, consider using the CSS pseudo-class \":link\". Example: \"a:link "
         "{color: Consider using the y}\".",
         " Instead of the \"link\" attribute, use the CSS pseudo-class \":link\". Example: \"a:link {color: "
         "Consider using the y}\"."},
        {L"hspace", L"img", L"5px",
         " Instead of the \"hspace\" attribute, consider using the \"margin\", \"margin-left\", and/or "
         "\"margin-right\" CSS properties. Example: style=\"margin: 0 5px\" or style=\"margin-left: 5px; "
         "margin-right: 5px\".",
         " Instead of the \"hspace\" attribute, use the \"margin\", \"margin-left\", and/or \"margin-right\" CSS "
         "properties. Example: style=\"margin: 0 5px\" or style=\"margin-left: 5px; margin-right: 5px\"."},
        {L"border", L"img", L"0",
         " Instead of the \"border\" attribute, consider using the border CSS properties. Example: style=\"border: "
         "0\".",
         " Instead of the \"border\" attribute, use the border CSS properties. Example: style=\"border: 0\"."},
        {L"align", L"img", L"left", "Consider using the CSS \"float: left\" instead.",
         "Use the CSS \"float: left\" instead."},
        {L"align", L"div", L"consider using CSS z",
         "Instead of the \"align\" attribute, consider using CSS like the \"text-align\", \"float\" or "
         "\"vertical-align\" properties.",
         "Instead of the \"align\" attribute, use CSS like the \"text-align\", \"float\" or \"vertical-align\" "
         "properties."},
        {L"nowrap", L"td", nullptr,
         "Instead of the \"nowrap\" attribute, consider using CSS like style=\"white-space: nowrap\".",
         "Instead of the \"nowrap\" attribute, use CSS like style=\"white-space: nowrap\"."},
        {L"valign", L"td", L"TOP", "Instead of valign=\"top\", consider using CSS like style=\"vertical-align: top\".",
         "Instead of valign=\"top\", use CSS like style=\"vertical-align: top\"."},
        {L"width", L"td", L"50%",
         "Instead of the \"width\" attribute, consider using the \"width\" CSS property, like style=\"width: 50%\".",
         "Instead of the \"width\" attribute, use the \"width\" CSS property, like style=\"width: 50%\"."},
        {L"name", L"a", nullptr,
         "Consider using the \"id\" attribute instead of (or in addition to) the \"name\" attribute.",
         "Use the \"id\" attribute instead of the \"name\" attribute."},
    };
    for (const Case &c : cases) {
        // The attribute name labels a failure, but "bgcolor" and "align" have two rows each, so
        // the compared strings tell which one failed.
        EXPECT_EQ(advice(false, c.attribute, c.element, c.value), c.advised) << narrow(c.attribute);
        EXPECT_EQ(advice(true, c.attribute, c.element, c.value), c.plain) << narrow(c.attribute);
        // Flag 1 keeps the advice in an HTML5 document.
        if (std::wstring(c.attribute) != L"name") {
            // Same HTML5 state as the check before it, with only the flag changed, yet the longer
            // wording is expected.
            EXPECT_EQ(advice(true, c.attribute, c.element, c.value, 1), c.advised) << narrow(c.attribute);
        }
    }
}
