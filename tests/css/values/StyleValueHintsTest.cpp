// The hints of the invalid-value sentence: the value a well-known wrong one was meant to be, and
// a length unit that stands without its number.
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "css/db/StylePropertyStore.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StyleValueHints.h"

namespace {

std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// getString() can be null here, and building a std::wstring from a null pointer is undefined. Null
// becomes an empty string, so a store left without text compares equal to an expected empty one.
std::wstring str(const StrStore &text)
{
    return text.getString() != nullptr ? std::wstring(text.getString()) : std::wstring();
}

struct Declaration : ValueRecord {
    Declaration(const wchar_t *name, const wchar_t *value) : ValueRecord(value)
    {
        style.setPropertyNameText(name);
        style.setContextId(StyleDeclContext::styleRule);
    }
};

// The hint is split around the unit: this half ends with the opening quote and kUnitHintEnd begins
// with the closing one. A test joins them with the unit as it was written, capitals included.
const wchar_t kUnitHint[] = L"If this value should be a length, then a number should immediately precede \"";
const wchar_t kUnitHintEnd[] = L"\", with no whitespace between the number and the unit.";

}  // namespace

TEST(StyleValueHints, WellKnownWrongValuesGetTheValueMeant)
{
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        const wchar_t *suggestion;  // empty: none
    };
    // Keywords match in any letter case (AUTO, None), but a quoted value is a string and gets no
    // suggestion. Neighbouring rows mark the borders of a rule: box-shadow 5 is answered with none
    // while 5px is not, and content-box has a suggestion under -webkit-background-clip but not
    // under -moz-background-clip.
    const Case cases[] = {
        {L"max-width", L"auto", L"none"},
        {L"max-height", L"AUTO", L"none"},
        {L"max-width", L"\"auto\"", L""},
        {L"min-width", L"none", L"auto"},
        {L"margin", L"none", L"0"},
        {L"margin-left", L"none", L"0"},
        {L"padding-top", L"None", L"0"},
        {L"padding", L"none", L"0"},
        {L"border-color", L"none", L"transparent"},
        {L"background-color", L"none", L"transparent"},
        {L"background-color", L"'none'", L""},
        {L"transition-timing-function", L"step(3)", L"steps(...)"},
        {L"animation-timing-function", L"STEP(1, end)", L"steps(...)"},
        {L"box-shadow", L"5", L"none"},
        {L"box-shadow", L"5px", L""},
        {L"align-items", L"auto", L"normal"},
        {L"display", L"-ms-flex", L"-ms-flexbox"},
        {L"flex-wrap", L"no-wrap", L"nowrap"},
        {L"white-space", L"no-wrap", L"nowrap"},
        {L"font-weight", L"light", L"lighter"},
        {L"-webkit-background-clip", L"content-box", L"content"},
        {L"-moz-background-clip", L"padding-box", L"padding"},
        {L"-moz-background-clip", L"content-box", L""},
        {L"word-break", L"break-word", L"break-all"},
        {L"background-repeat", L"none", L"no-repeat"},
        {L"background", L"norepeat", L"no-repeat"},
        {L"width", L"auto", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.property) + ": " + narrow(c.value));
        Declaration d(c.property, c.value);
        EXPECT_EQ(suggestStyleValue(d.style), c.suggestion);
        // hasValueSuggestion is narrower than suggestStyleValue: of these rows it holds for
        // background-repeat alone, and not for the background shorthand, though norepeat there
        // does get a suggestion.
        EXPECT_EQ(hasValueSuggestion(d.style), std::wstring_view(c.property) == L"background-repeat");
        StrStore text;
        // The store starts empty, so the hint must come without a leading space. Where there is no
        // suggestion the call returns false and adds nothing.
        const bool hinted = addInvalidValueHint(text, d.style);
        EXPECT_EQ(hinted, *c.suggestion != 0);
        EXPECT_EQ(str(text), *c.suggestion == 0 ? std::wstring()
                                                : L"Should this value be \"" + std::wstring(c.suggestion) + L"\"?");
    }
}

TEST(StyleValueHints, AUnitWithoutANumberIsNamedLongestFirst)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *unit;  // empty: no hint
    };
    // A hint needs a known unit at the end of the value, with no letter touching it in front;
    // trailing white space is ignored. In "5 lvmax" the endings lvmax and vmax both fit, and the
    // longer one must be named. In "5 alvmax" the letter a touches the unit, so no shorter ending
    // may be reported instead. The unit is quoted as typed, as with LvMaX.
    const Case cases[] = {
        {L"10 px", L"px"},
        {L"px", L"px"},
        {L"10pxx", L""},
        {L"5 lvmax", L"lvmax"},
        {L"5 vmax", L"vmax"},
        {L"5 dvmin", L"dvmin"},
        {L"1 REM", L"REM"},
        {L"2\tem", L"em"},
        {L"10 Q", L"Q"},
        {L"auto xem", L""},
        {L"1 cqi ", L"cqi"},
        {L"10", L""},
        // Letters touching the unit, a long run of them, a non-ASCII letter, mixed case.
        {L"5 alvmax", L""},
        {L"abcdefpx", L""},
        {L"5 \u00e9px", L""},
        {L"5 LvMaX", L"LvMaX"},
        {L"-", L""},
        {L"", L""},
        {L"5 lvmaxx", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.value));
        Declaration d(L"width", c.value);
        // Starting with text shows both outcomes: a hint is appended after one separating space,
        // and a value without a hint leaves "Before." untouched.
        StrStore text(L"Before.");
        EXPECT_EQ(addInvalidValueHint(text, d.style), *c.unit != 0);
        EXPECT_EQ(str(text), *c.unit == 0 ? std::wstring(L"Before.")
                                          : L"Before. " + std::wstring(kUnitHint) + c.unit + kUnitHintEnd);
    }
}

// The probes, as the invalid-value sentence of the database gives them.
TEST(StyleValueHints, TheInvalidValueSentenceOpensWithTheHint)
{
    StylePropertyStore database;
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"max-width", L"auto", L"Should this value be \"none\"? The value of the \"max-width\" property is invalid."},
        {L"margin-left", L"10 px",
         std::wstring(kUnitHint) + L"px" + kUnitHintEnd + L" The value of the \"margin-left\" property is invalid."},
        {L"width", L"5 lvmax",
         std::wstring(kUnitHint) + L"lvmax" + kUnitHintEnd + L" The value of the \"width\" property is invalid."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.property));
        Declaration d(c.property, c.value);
        StrStore text;
        // The return value tells the caller that a hint was written. In the text the hint comes
        // first and the general sentence about the property follows it after a space.
        EXPECT_EQ(appendInvalidValueText(d.style, text, &database, nullptr, 0), StyleObject::valueHintGiven);
        EXPECT_EQ(str(text), c.expected);
    }
}
