// The declaration record's value helpers: value notes, the invalid-value sentence and its
// suggestions, value messages, token queries, list commas, the rewind guard and the setters.
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "css/db/StylePropertyStore.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueHelpers.h"
#include "css/values/StyleObjectValueWords.h"
#include "vocab/SupportNotes.h"

namespace {

// An empty StrStore may hold a null pointer, and building a std::wstring from null is undefined,
// so null becomes an empty string here.
std::wstring str(const StrStore &text)
{
    return text.getString() != nullptr ? std::wstring(text.getString()) : std::wstring();
}

// A value record with a name and a context, for helpers whose wording depends on both. The context
// decides between "property" and "descriptor" in the sentence, which is why it can be passed in.
struct Declaration : ValueRecord {
    Declaration(const wchar_t *name, const wchar_t *value, StyleDeclContext context = StyleDeclContext::styleRule)
        : ValueRecord(value)
    {
        style.setPropertyNameText(name);
        style.setContextId(context);
    }
};

// Switches reference links on and leaves the other questions to the recording reporter. Support
// links are written only when this question is answered with true.
class LinkingReporter : public RecordingValueReporter {
public:
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return true;
        return RecordingValueReporter::holds(question);
    }
};

// Takes one unquoted keyword of the list and nothing else.
bool boldOrBolder(StyleObject &object)
{
    // The cursor moves even when the answer is false, and a null token means the value has ended.
    // Tokens after the first stay unread, which lets the caller tell a full match from a partial
    // one.
    const StyleValueToken *token = object.nextToken();
    return token != nullptr && (object.isKeyword(*token, L"bold") || object.isKeyword(*token, L"bolder"));
}

}  // namespace

TEST(StyleObjectValueHelpers, ValueNotesKeepTheOutOfRangeNoteBeforeTheUnusualOnes)
{
    struct Step {
        int32_t number;
        int flags;
        bool answer;
    };
    struct Case {
        const char *what;
        std::vector<Step> steps;
        std::vector<int32_t> notes;
    };
    // Flag 1 empties the list before adding. Flag 2 makes a 325 or 366 give way to a 333 already
    // in the list. Flags 2 and 4 together also empty the list when that rule does not apply: 333
    // followed by 325 with flags 6 leaves 333, but 333 followed by 384 with flags 6 leaves just
    // 384.
    const Case cases[] = {
        {"appended in order", {{325, 0, true}, {366, 0, true}}, {325, 366}},
        {"flag 1 clears first", {{325, 0, true}, {400, 1, true}}, {400}},
        {"325 beside 333 is skipped and answers true", {{333, 0, true}, {325, 6, true}}, {333}},
        {"366 beside 333 is skipped with flag 2 alone", {{333, 0, true}, {366, 2, true}}, {333}},
        {"without 333, flags 6 clear first", {{400, 0, true}, {325, 6, true}}, {325}},
        {"flag 2 alone does not clear", {{400, 0, true}, {325, 2, true}}, {400, 325}},
        {"other numbers are not held back", {{333, 0, true}, {384, 6, true}}, {384}},
        {"without flag 2 a 325 joins a 333", {{333, 0, true}, {325, 4, true}}, {333, 325}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, because notes pile up on the record from step to step.
        ValueRecord r(L"1px");
        for (const Step &step : c.steps)
            EXPECT_EQ(addValueNote(r.style, step.number, nullptr, 0, step.flags), step.answer);
        std::vector<int32_t> notes;
        for (size_t i = 0; i < r.style.pendingNoteCount(); ++i)
            notes.push_back(pendingNoteNumber(r.style, i));
        EXPECT_EQ(notes, c.notes);
    }
    ValueRecord r(L"1px");
    const StrStoreEx text = placedText(L"12px");
    addValueNote(r.style, 384, &text, 7, 0);
    addValueNote(r.style, 384, nullptr, 8, 0);
    addValueNote(r.style, 325, nullptr, 0, 0);
    EXPECT_TRUE(hasValueNote(r.style, 384));
    EXPECT_STREQ(getValueNoteText(r.style, 0), L"12px");
    // A note added without text reads as an empty string, while index 3, one past the three notes,
    // gives null.
    EXPECT_STREQ(getValueNoteText(r.style, 1), L"");
    EXPECT_EQ(getValueNoteText(r.style, 3), nullptr);
    removeLineClampNote(r.style);  // the first 384 only
    ASSERT_EQ(r.style.pendingNoteCount(), 2u);
    // With the first 384 gone the later notes move down, so index 0 is now the second 384, the one
    // added with 8.
    EXPECT_EQ(r.style.pendingNoteAt(0)->integer, 8);
    r.style.removeValueNote(384);
    EXPECT_FALSE(hasValueNote(r.style, 384));
    EXPECT_TRUE(hasValueNote(r.style, 325));
}

TEST(StyleObjectValueHelpers, TheInvalidValueSentenceEndsByTheValueAndSuggestsWhatItCan)
{
    StylePropertyStore database;
    const StylePropertyClass *width = database.find(L"width", StyleRecordKind::styleRule, 0);
    ASSERT_NE(width, nullptr);
    // The expected grammar is taken from the database and cut to 128 characters, the same limit
    // the sentence applies, so the test does not depend on the grammar's wording.
    const std::wstring widthGrammar = std::wstring(width->getAllowedValues()).substr(0, 128);
    struct Case {
        const wchar_t *name;
        const wchar_t *value;
        const wchar_t *quotedValue;  // given to the call, or null
        int flags;
        bool withDatabase;
        std::wstring expected;
    };
    // An empty value is "missing", otherwise it is "invalid". The quoted-string remark needs the
    // database and a value that is exactly one string: "10px" gets it, two strings in a row do
    // not. When it is given it takes the place of the grammar, even if withGrammar was asked for.
    const Case cases[] = {
        {L"width", L"", nullptr, 0, false, L"The value of the \"width\" property is missing."},
        {L"width", L"x", nullptr, StyleObject::invalidOrMisplaced, false,
         L"The value of the \"width\" property is invalid (or misplaced)."},
        {L"width", L"x", L"x", 0, false, L"The value \"x\" of the \"width\" property is invalid."},
        // The database adds the shorthand wording and, with flag 1, the grammar.
        {L"margin", L"x", nullptr, 0, true, L"The value of the \"margin\" shorthand property is invalid."},
        {L"width", L"x", nullptr, StyleObject::withGrammar, true,
         L"The value of the \"width\" property is invalid. This value can be " + widthGrammar + L"."},
        // A quoted string as the whole value: said so, and no grammar.
        {L"width", L"\"10px\"", nullptr, StyleObject::withGrammar, true,
         L"The value of the \"width\" property is invalid. The value cannot be a quoted string."},
        {L"width", L"'10px'", nullptr, 0, true,
         L"The value of the \"width\" property is invalid. The value cannot be a quoted string."},
        {L"width", L"\"10px\"", nullptr, 0, false, L"The value of the \"width\" property is invalid."},
        {L"width", L"\"a\" \"b\"", nullptr, 0, true, L"The value of the \"width\" property is invalid."},
        // @property's syntax descriptor takes a string.
        {L"syntax", L"\"<length>\"", nullptr, 0, true, L"The value of the \"syntax\" descriptor is invalid."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L": " + c.value);
        // The syntax row needs the @property context, both to be called a descriptor and to have a
        // string accepted as its kind of value.
        Declaration d(c.name, c.value,
                      std::wstring(c.name) == L"syntax" ? StyleDeclContext::property : StyleDeclContext::styleRule);
        StrStore text;
        const int out =
            appendInvalidValueText(d.style, text, c.withDatabase ? &database : nullptr, c.quotedValue, c.flags);
        // The sentence comes back through text; the returned number is 0 in each row, including
        // the one for a missing value.
        EXPECT_EQ(out, 0);
        EXPECT_EQ(str(text), c.expected);
    }
}

TEST(StyleObjectValueHelpers, TheGrammarTextIsCutPerEntry)
{
    StylePropertyStore database;
    StylePropertyClass &record = database.add(L"long-property");
    // Far longer than the limit, so the cut is certain: 128 characters are kept and the closing
    // period follows at once, with no ellipsis.
    const std::wstring grammar(100000, L'x');
    record.addGrammar(grammar.c_str(), nullptr);
    Declaration d(L"long-property", L"1 2 3");
    StrStore text;
    appendInvalidValueText(d.style, text, &database, nullptr, StyleObject::withGrammar);
    EXPECT_EQ(str(text), L"The value of the \"long-property\" property is invalid. This value can be " +
                             std::wstring(128, L'x') + L".");
}

TEST(StyleObjectValueHelpers, AnotherPropertysGrammarIsTriedQuietlyFromTheStart)
{
    Declaration d(L"font-style", L"bold");
    // Moves the cursor past the only token. The trial can match "bold" only if it starts again
    // from 0, and the position checked below must be back at 1.
    d.style.nextToken();
    // The suggestion is appended to a sentence that is already there, so it brings its own leading
    // space.
    StrStore text(L"The value of the \"font-style\" property is invalid.");
    EXPECT_TRUE(suggestOtherProperty(d.style, text, boldOrBolder, L"font-weight"));
    EXPECT_EQ(str(text), L"The value of the \"font-style\" property is invalid. Should the property for this value "
                         L"be \"font-weight\" instead?");
    EXPECT_EQ(d.style.getPos(), 1u);
    EXPECT_FALSE(d.style.isQuiet());

    // Taking a part of the value is no match.
    Declaration partly(L"font-style", L"bold italic");
    StrStore none;
    // The trial takes "bold" but "italic" remains, so there is no match; the text stays empty and
    // the cursor returns to 0.
    EXPECT_FALSE(suggestOtherProperty(partly.style, none, boldOrBolder, L"font-weight"));
    EXPECT_EQ(str(none), L"");
    EXPECT_EQ(partly.style.getPos(), 0u);
}

TEST(StyleObjectValueHelpers, AnExtraCharacterIsReportedOncePerTokenAndTheCursorStepsBack)
{
    struct Case {
        const wchar_t *value;
        bool quiet;
        bool answer;
        size_t messages;
        uint64_t pos;
    };
    // Two semicolons give two messages and leave the cursor before the second one. In quiet mode
    // the same value gives no message and the answer is false; while reporting, the answer is true
    // even when something was found. A semicolon inside quotes is not counted.
    const Case cases[] = {
        {L";;", false, true, 2, 1}, {L";;", true, false, 0, 1},    {L"; x", false, true, 1, 1},
        {L"x", false, true, 0, 0},  {L"\";\"", false, true, 0, 0}, {L"", false, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ValueRecord r(c.value);
        r.style.setQuiet(c.quiet);
        EXPECT_EQ(checkExtraCharacter(r.style, L';'), c.answer);
        ASSERT_EQ(r.reporter.messages.size(), c.messages);
        for (const RecordedValueMessage &m : r.reporter.messages) {
            EXPECT_EQ(m.message, CheckMessage::cssValueExtraCharacter);
            EXPECT_EQ(m.text, L"Found an extra or misplaced ';' character.");
        }
        EXPECT_EQ(r.style.getPos(), c.pos);
    }
    // At the token's end.
    ValueRecord r(L"a ;");
    r.style.nextToken();
    checkExtraCharacter(r.style, L';');
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    // Columns count from 1, so the semicolon at index 2 is column 3 and the message points just
    // past it, at 4.
    EXPECT_EQ(r.reporter.messages[0].column, 4);
}

TEST(StyleObjectValueHelpers, AKeywordSuggestionFindsTheUnquotedWordWhileReporting)
{
    struct Case {
        const wchar_t *value;
        bool quiet;
        const wchar_t *expected;  // null: nothing said
        int64_t column;
    };
    // The search ignores case and the message repeats the word as written. "Solid" starts at index
    // 4 of the value, hence column 5. A quoted "solid" is a string, not a keyword, so nothing is
    // suggested.
    const Case cases[] = {
        {L"1px Solid", false, L"Should this be \"solid\" instead of \"Solid\"?", 5},
        {L"1px \"solid\"", false, nullptr, 0},
        {L"1px solid", true, nullptr, 0},
        {L"1px dashed", false, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ValueRecord r(c.value);
        r.style.setQuiet(c.quiet);
        suggestKeyword(r.style, L"solid", L"solid");
        if (c.expected == nullptr) {
            EXPECT_TRUE(r.reporter.messages.empty());
            continue;
        }
        ASSERT_EQ(r.reporter.messages.size(), 1u);
        EXPECT_EQ(r.reporter.messages[0].text, c.expected);
        EXPECT_EQ(r.reporter.messages[0].column, c.column);
    }
}

TEST(StyleObjectValueHelpers, TokenQueriesLookAtWholeTokens)
{
    // A function's name does not count as an identifier, so calc(1px + 2px) has ident false, and
    // neither does a quoted "auto". The calc query also accepts -webkit-calc but compares the
    // whole name, so calcx fails.
    struct Case {
        const wchar_t *value;
        bool ident, calc, dashed, inList;
    };
    // clang-format off
    const Case cases[] = {
        {L"calc(1px + 2px)", false, true, false, true},
        {L"-webkit-calc(1px)", false, true, false, true},
        {L"10px auto", true, false, false, false},
        {L"\"auto\" 1", false, false, false, false},
        {L"--mix(1, 2)", false, false, true, false},
        {L"min(1px, 2px)", false, false, false, true},
        {L"calcx(1)", false, false, false, false},
    };
    // clang-format on
    const wchar_t *const names[] = {L"calc", L"min", nullptr};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ValueRecord r(c.value);
        LocStore where;
        EXPECT_EQ(hasIdentToken(r.style), c.ident);
        EXPECT_EQ(hasFunctionToken(r.style, L"calc", &where), c.calc);
        if (c.calc) {
            // The place is that of the whole function token: for -webkit-calc it is column 1,
            // where the prefix begins, not where "calc" does.
            EXPECT_EQ(where.getColumn(), 1);
        }
        EXPECT_EQ(hasDashedFunctionToken(r.style), c.dashed);
        // The list of names ends with a null entry, and null may be passed for the location when
        // it is not wanted.
        EXPECT_EQ(hasFunctionTokenIn(r.style, names, nullptr), c.inList);
    }
    // Commas are tokens too, so the groups start at 0, 4 and 8 and the value has 11 tokens in all.
    ValueRecord r(L"a \"b\" 1, a \"b\" 1, a b 1");
    // The ranges exclude their end: tokens 0 to 2 are compared with tokens 4 to 6.
    EXPECT_TRUE(tokenRangesEqual(r.style, 0, 3, 4, 7));
    EXPECT_FALSE(tokenRangesEqual(r.style, 0, 3, 8, 11));  // "b" quoted against b
    EXPECT_FALSE(tokenRangesEqual(r.style, 0, 3, 4, 6));
    EXPECT_FALSE(tokenRangesEqual(r.style, 0, 3, 9, 12));  // past the end
    // Two empty ranges are equal wherever they lie.
    EXPECT_TRUE(tokenRangesEqual(r.style, 2, 2, 5, 5));
    EXPECT_EQ(r.style.findKeywordToken(L"A"), r.style.tokenAt(0));
    // The quoted "b" tokens at 1 and 5 are passed over, so the first keyword b is token 9.
    EXPECT_EQ(r.style.findKeywordToken(L"b"), r.style.tokenAt(9));
}

TEST(StyleObjectValueHelpers, ListCommasAreLenientOnlyInAnAttributesCssCheck)
{
    struct Case {
        const wchar_t *value;
        bool attributeCss;
        bool list, attributeList;
        uint64_t posAfterList;
    };
    // In an attribute's CSS acceptListComma() also answers true when the comma is absent, without
    // moving the cursor, but not when the value has ended. acceptAttributeListComma() needs both
    // an attribute's CSS and a real comma, so ", a" in a sheet is refused and stays unread.
    const Case cases[] = {
        {L", a", false, true, false, 1}, {L"a", false, false, false, 0}, {L"", false, false, false, 0},
        {L", a", true, true, true, 1},   {L"a", true, true, false, 0},   {L"", true, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        ValueRecord list(c.value);
        list.reporter.attributeCss = c.attributeCss;
        EXPECT_EQ(acceptListComma(list.style), c.list);
        EXPECT_EQ(list.style.getPos(), c.posAfterList);
        // A second record, because the first call may already have moved past the comma.
        ValueRecord attribute(c.value);
        attribute.reporter.attributeCss = c.attributeCss;
        EXPECT_EQ(acceptAttributeListComma(attribute.style), c.attributeList);
        EXPECT_EQ(attribute.style.getPos(), c.attributeList ? 1u : 0u);
    }
}

TEST(StyleObjectValueHelpers, TheRewindGuardIsQuietAndPutsTheCursorBack)
{
    ValueRecord r(L"a b c");
    r.style.nextToken();
    r.style.nextToken();
    {
        // With rewindCursor the guard starts again at token 0 and, when the scope ends, goes back
        // to position 2, whatever was read in between.
        StyleObjectRewindGuard guard(r.style, StyleObjectRewindGuard::rewindCursor);
        EXPECT_TRUE(r.style.isQuiet());
        EXPECT_EQ(r.style.getPos(), 0u);
        r.style.nextToken();
    }
    EXPECT_FALSE(r.style.isQuiet());
    EXPECT_EQ(r.style.getPos(), 2u);
    {
        // Without the flag the cursor is neither rewound nor put back, so the token read inside
        // the scope stays consumed and the position goes from 2 to 3.
        StyleObjectRewindGuard guard(r.style, 0);
        EXPECT_EQ(r.style.getPos(), 2u);
        r.style.nextToken();
    }
    EXPECT_EQ(r.style.getPos(), 3u);
    // The guard restores the earlier quiet state rather than switching it off, so a record that
    // was already quiet stays quiet.
    r.style.setQuiet(true);
    {
        StyleObjectRewindGuard guard(r.style, StyleObjectRewindGuard::rewindCursor);
    }
    EXPECT_TRUE(r.style.isQuiet());
}

TEST(StyleObjectValueHelpers, FunctionPartsSplitNameAndArguments)
{
    struct Case {
        const wchar_t *text;
        size_t argumentsAt;
        bool answer;
        const wchar_t *name, *value;
        uint64_t tokens;
    };
    // argumentsAt is the index just after the opening parenthesis: 4 for "rgb(". The name is what
    // precedes that parenthesis, so "(a)" has none and is refused. A missing closing parenthesis
    // is tolerated and the arguments then run to the end of the text. Commas count as tokens,
    // which makes 5 for "1, 2, 3".
    const Case cases[] = {
        {L"rgb(1, 2, 3)", 4, true, L"rgb", L"1, 2, 3", 5},
        {L"f()", 2, true, L"f", L"", 0},
        {L"(a)", 1, false, L"", L"", 0},
        {L"f(a", 2, true, L"f", L"a", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        RecordingValueReporter reporter;
        StyleObject style(&reporter);
        EXPECT_EQ(setFunctionParts(style, placedText(c.text), c.argumentsAt), c.answer);
        if (!c.answer)
            continue;
        EXPECT_EQ(std::wstring(style.getPropertyNameText()), c.name);
        EXPECT_EQ(std::wstring(style.getValueText()), c.value);
        // Asked before tokenCount(), which can make the tokens on demand and would hide a value
        // that was left untokenized.
        EXPECT_TRUE(style.isTokenized());
        EXPECT_EQ(style.tokenCount(), c.tokens);
    }
}

TEST(StyleObjectValueHelpers, FunctionArgumentsInheritTheDeclarationsStateBits)
{
    ValueRecord declaration(L"a");
    // Two of these three bits pass to the arguments; mediaFeature describes the declaration itself
    // and stays behind. In the other set supportsCondition is passed on and important is not.
    declaration.style.setFlagsB(StyleFlagB::quiet | 0x800000 | StyleFlagB::mediaFeature);
    setFlagsA(declaration.style, StyleFlagA::supportsCondition | StyleFlagA::important);
    ValueRecord args(L"b");
    // A bit the arguments had beforehand; the exact comparison below shows that it does not
    // survive the inheritance.
    args.style.setFlagsB(0x1000000);
    args.style.inheritDeclarationFlags(declaration.style);
    EXPECT_EQ(args.style.getFlagsB(), StyleFlagB::quiet | 0x800000u);
    EXPECT_EQ(getFlagsA(args.style), uint32_t{StyleFlagA::supportsCondition});
}

TEST(StyleObjectValueHelpers, AUrlValueIsOneUrlNotation)
{
    struct Case {
        const wchar_t *text;
        bool url;
    };
    // The closing parenthesis must be the last character of the text and must really close the
    // notation. One inside quotes, as in url('a)b'), or one escaped with a backslash does not
    // close it, and url(a) url(b) closes too early. The function name is matched without regard to
    // case, and an empty url() counts.
    const Case cases[] = {
        {L"url(a.png)", true}, {L"URL(\"a b.png\")", true}, {L"url('a)b')", true}, {L"url(a) url(b)", false},
        {L"url(a", false},     {L"url(\"a)", false},        {L"uri(a)", false},    {L"url()", true},
        {L"", false},          {L"url(a\\)b)", true},
    };
    // The text to judge is passed to the call, so the record's own value "x" plays no part in the
    // expected answers.
    ValueRecord r(L"x");
    for (const Case &c : cases)
        EXPECT_EQ(isStyleUrlValue(r.style, c.text), c.url) << std::string(c.text, c.text + std::wcslen(c.text));
}

TEST(StyleObjectValueHelpers, TheAtRuleContextNameFollowsItsFlags)
{
    struct Case {
        StyleDeclContext context, inner;
        uint8_t prefix;
        int flags;
        const wchar_t *expected;
    };
    // Flag 1 puts an @ before the name and flag 4 asks for the inner context, so 5 turns media
    // with function inside into @function. Flag 2 leaves font-face alone but gives an unprefixed
    // viewport no name. A style rule has no at-rule name, and flag 1 does not produce a lone @ for
    // it.
    const Case cases[] = {
        {StyleDeclContext::fontFace, StyleDeclContext::none, 0, 0, L"font-face"},
        {StyleDeclContext::fontFace, StyleDeclContext::none, 0, 1, L"@font-face"},
        {StyleDeclContext::fontFace, StyleDeclContext::none, 0, 2, L"font-face"},
        {StyleDeclContext::viewport, StyleDeclContext::none, 0, 2, L""},
        {StyleDeclContext::viewport, StyleDeclContext::none, 5, 1, L"@-ms-viewport"},
        {StyleDeclContext::media, StyleDeclContext::function, 0, 1, L"@media"},
        {StyleDeclContext::media, StyleDeclContext::function, 0, 5, L"@function"},
        {StyleDeclContext::styleRule, StyleDeclContext::none, 0, 1, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        ValueRecord r(L"x");
        r.style.setContextId(c.context);
        setInnerContextId(r.style, c.inner);
        // The numbers are the same prefix kinds as for declaration names: 5 stands for -ms-.
        setContextPrefixKind(r.style, c.prefix);
        // Starts with old text to show that the name replaces the content instead of being
        // appended.
        StrStore out(L"old");
        EXPECT_EQ(str(getAtRuleContextName(out, r.style, c.flags)), c.expected);
    }
}

TEST(StyleObjectValueHelpers, TheValueMessageCategoryFollowsWhereTheValueCameFrom)
{
    ValueRecord sheet(L"x");
    EXPECT_EQ(getValueMessageCategory(sheet.style), 16);
    ValueRecord attribute(L"x");
    // Marking the value as an attribute's is not enough for category 70: the reporter must also
    // say that the attribute holds CSS, otherwise the category is 0.
    attribute.style.setAttributeValue();
    EXPECT_EQ(getValueMessageCategory(attribute.style), 0);
    attribute.reporter.attributeCss = true;
    EXPECT_EQ(getValueMessageCategory(attribute.style), 70);
    // Function arguments inside an attribute's value.
    ValueRecord inner(L"y");
    // The inner record is not marked as an attribute value itself, so its category has to be found
    // through the outer declaration, together with the reporter they share.
    inner.style.setOuter(&attribute.style);
    inner.style.setReporter(&attribute.reporter);
    EXPECT_EQ(getValueMessageCategory(inner.style), 70);
}

TEST(StyleObjectValueHelpers, SupportLinksAreFixedForSomePropertiesAndSearchedForTheRest)
{
    const std::wstring support = browserSupportBaseAddress();
    const std::wstring web = webReferenceBaseAddress();
    struct Case {
        const wchar_t *name;
        const wchar_t *feature;
        bool functionArgs;
        std::wstring expected;
    };
    // A feature given by the caller wins over a fixed page: rotate alone has its own page, but
    // with transforms3d it becomes a search. Search words are adjusted and percent-encoded: resize
    // is sought as "CSS resize", filter gains the word "property", and a function's name gets
    // "()", written %28%29. The vendor prefix is dropped first, so -webkit-filter gives the same
    // link as filter.
    const Case cases[] = {
        {L"rotate", nullptr, false, L"Visit " + support + L"/mdn-css_properties_rotate for more information."},
        {L"scale", nullptr, false, L"Visit " + support + L"/mdn-css_properties_scale for more information."},
        {L"translate", nullptr, false, L"Visit " + support + L"/mdn-css_properties_translate for more information."},
        {L"font-variant-east-asian", nullptr, false,
         L"Visit " + web + L"/en-US/docs/Web/CSS/font-variant-east-asian#browser_compatibility for more information."},
        {L"scroll-snap-margin-top", nullptr, false,
         L"Visit " + support + L"/#search=scroll-margin-top for more information."},
        {L"resize", nullptr, false, L"Visit " + support + L"/#search=CSS%20resize for more information."},
        {L"filter", nullptr, false, L"Visit " + support + L"/#search=filter%20property for more information."},
        {L"-webkit-filter", nullptr, false, L"Visit " + support + L"/#search=filter%20property for more information."},
        {L"gap", nullptr, false, L"Visit " + support + L"/#search=gap for more information."},
        {L"image-set", nullptr, true, L"Visit " + support + L"/#search=image-set%28%29 for more information."},
        {L"rotate", L"transforms3d", false, L"Visit " + support + L"/#search=transforms3d for more information."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinkingReporter reporter;
        StyleObject style(&reporter);
        style.setPropertyNameText(c.name);
        // Marks the record as a function's arguments, so that its name is treated as a function
        // name and not as a property.
        if (c.functionArgs)
            setFunctionArgs(style);
        StrStore text;
        appendSupportLink(style, text, c.feature);
        EXPECT_EQ(str(text), c.expected);
    }
    // Nothing while reference links are off.
    ValueRecord r(L"x");
    r.style.setPropertyNameText(L"rotate");
    StrStore text;
    appendSupportLink(r.style, text, nullptr);
    EXPECT_EQ(str(text), L"");
}
