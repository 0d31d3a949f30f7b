// The database's words on a value: the invalid-value text with its options, the status and context
// notes, the function syntax with its three-dimensional question, and the shorthand wording.
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "vocab/SupportNotes.h"
#include "vocab/VendorPrefixes.h"

namespace {

namespace Opt = StyleWordsOption;

// Constructing std::wstring from a null pointer is undefined, so a store that holds no string is
// turned into an empty one before any comparison.
std::wstring str(const StrStore &text)
{
    return text.getString() != nullptr ? std::wstring(text.getString()) : std::wstring();
}

// Looks a record up by name and kind for building expected texts. The reference comes from the
// given store, so callers keep that store alive while they use it.
const StylePropertyClass &recordOf(StylePropertyStore &store, const wchar_t *name, uint8_t kind, bool function)
{
    // The functions are loaded before the search, because the search below is then narrowed to
    // functions.
    if (function)
        store.loadFunctions();
    const StylePropertyClass *record = store.find(
        name, kind, function ? StyleLookupFilter::functionsOnly : StyleLookupFilter::propertiesOnly, function);
    // gtest's ASSERT macros need a function returning void, so an absent record is raised as an
    // exception. That ends the calling test before a null record could be dereferenced.
    if (record == nullptr)
        throw std::runtime_error("no record");
    return *record;
}

// A declaration of the name and value in a block of that context.
struct Declaration : ValueRecord {
    // The base takes the value first, so the style object already exists when the name and block
    // context are put on it. Without a context argument the declaration counts as one in a style
    // rule.
    Declaration(const wchar_t *name, const wchar_t *value, StyleDeclContext context = StyleDeclContext::styleRule)
        : ValueRecord(value)
    {
        style.setPropertyNameText(name);
        style.setContextId(context);
    }
};

// The arguments of the function notation name(value); pseudo-class or pseudo-element arguments
// by their flag.
struct FunctionArguments : ValueRecord {
    // Unlike Declaration this sets no context. A test that needs the record of another kind of
    // block sets the context itself afterwards.
    FunctionArguments(const wchar_t *name, const wchar_t *value, uint32_t kind = StyleFlagA::functionArgs)
        : ValueRecord(value)
    {
        style.setPropertyNameText(name);
        setFlagsA(style, kind);
    }
};

// The first grammar of the record, with null turned into empty text so that it can be joined into
// an expected sentence.
std::wstring grammarOf(const StylePropertyClass &record)
{
    return record.getGrammar(0) != nullptr ? record.getGrammar(0) : L"";
}

}  // namespace

// Expected sentences are built from the grammar in the store, so a changed grammar needs no edit
// here. The record decides the form: nth-child is worded as ":nth-child() pseudo-class", while
// lang and translate are worded as plain functions.
TEST(StyleDatabaseWords, FunctionSyntaxNamesTheFunctionAndGivesItsSyntaxInItsForm)
{
    StylePropertyStore store;
    const StylePropertyClass &nthChild = recordOf(store, L"nth-child", StyleRecordKind::styleRule, true);
    const StylePropertyClass &lang = recordOf(store, L"lang", StyleRecordKind::styleRule, true);
    const StylePropertyClass &translate = recordOf(store, L"translate", StyleRecordKind::styleRule, true);
    // The cases below rest on these two facts. If the database classed either function
    // differently, the test would stop here and not at a puzzling text mismatch.
    ASSERT_TRUE(nthChild.isPseudoClassFunction());
    ASSERT_FALSE(lang.isPseudoClassFunction() || lang.isPseudoElementFunction());
    struct Case {
        const wchar_t *name;
        uint32_t kind;
        uint32_t options;
        std::wstring expected;  // up to the record's note
    };
    const Case cases[] = {
        {L"nth-child", StyleFlagA::pseudoClassArgs, 0,
         L"The nth-child() syntax is invalid. The syntax for the :nth-child() pseudo-class is " + grammarOf(nthChild) +
             L"."},
        {L"lang", StyleFlagA::functionArgs, 0,
         L"The lang() syntax is invalid. The syntax for lang() is " + grammarOf(lang) + L"."},
        // After "... has no arguments." the caller wants no opening sentence.
        {L"lang", StyleFlagA::functionArgs, Opt::noOpening, L"The syntax for lang() is " + grammarOf(lang) + L"."},
        // No three-dimensional question yet: the function's own syntax.
        {L"translate", StyleFlagA::functionArgs, 0,
         L"The translate() syntax is invalid. The syntax for translate() is " + grammarOf(translate) + L"."},
        {L"", StyleFlagA::functionArgs, 0, L"The function syntax is invalid."},
        // A function the database does not know: the opening alone.
        {L"no-such-function", StyleFlagA::functionArgs, 0, L"The no-such-function() syntax is invalid."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" " + std::to_wstring(c.options));
        FunctionArguments args(c.name, L"a", c.kind);
        // The store starts with other words on purpose: the comparison begins at the first
        // character, so text that was appended and not replaced would fail.
        StrStore text(L"old text");
        checkStyleFunctionSyntax(store, text, args.style, c.options);
        // The comparison covers just the length of the expected text, because a record may add its
        // own note after the syntax sentence.
        EXPECT_EQ(str(text).substr(0, c.expected.size()), c.expected);
    }
}

// Walks the whole store. For a described function the first text is a description and must stay
// out of the syntax message, while the second must appear. For one not marked as described, the
// first text is itself the note and must appear.
TEST(StyleDatabaseWords, FunctionSyntaxGivesTheRecordsNoteButNeverItsDescription)
{
    StylePropertyStore store;
    store.loadFunctions();
    // Count the records that reached each branch, so the test can tell at the end that both kinds
    // were really met.
    int described = 0, noted = 0;
    for (size_t i = 0; i < store.getCount(); ++i) {
        const StylePropertyClass &record = *store.getAt(i);
        // A function without a grammar has no syntax sentence to check, so both a null and an
        // empty grammar are passed over.
        if (!record.isFunction() || record.getGrammar(0) == nullptr || *record.getGrammar(0) == 0)
            continue;
        // The argument flag has to agree with the record's own sort of function. The uint32_t
        // braces give the three arms one common type, that of the constructor's parameter.
        FunctionArguments args(record.getName(), L"a",
                               record.isPseudoClassFunction()     ? uint32_t{StyleFlagA::pseudoClassArgs}
                               : record.isPseudoElementFunction() ? uint32_t{StyleFlagA::pseudoElementArgs}
                                                                  : uint32_t{StyleFlagA::functionArgs});
        // The lookup goes by the style object's context, so the record's kind is cast to a
        // context. This relies on the two enumerations using matching numbers; the comparison that
        // follows skips a record the lookup does not return.
        args.style.setContextId(static_cast<StyleDeclContext>(record.getKind()));
        if (findStyleRecordOf(store, args.style) != &record)
            continue;  // an earlier record of the same name answers
        StrStore text;
        checkStyleFunctionSyntax(store, text, args.style, Opt::noOpening);
        const std::wstring words = str(text);
        if (record.hasFirstText() && record.isDescribed()) {
            ++described;
            EXPECT_EQ(words.find(record.getFirstText()), std::wstring::npos) << record.getName();
            if (record.hasSecondText()) {
                EXPECT_NE(words.find(record.getSecondText()), std::wstring::npos) << record.getName();
            }
        } else if (record.hasFirstText()) {
            ++noted;
            EXPECT_NE(words.find(record.getFirstText()), std::wstring::npos) << record.getName();
        }
    }
    // Without these two checks the test would pass even if the loop had skipped all records.
    EXPECT_GT(described, 0);
    EXPECT_GT(noted, 0);
}

// The question is asked by running another function's grammar over the same arguments. That trial
// must leave no trace: the cursor, the quiet state and the reporter are checked after each case,
// whether the question was added or not.
TEST(StyleDatabaseWords, TheThreeDimensionalQuestionIsAskedQuietlyAndPutsTheCursorBack)
{
    // A stand-in for an argument grammar: three numbers separated by commas, and it reports.
    auto threeNumbers = [](StyleObject &object) {
        // Reports on each run, even when the arguments match, so that a trial run which was not
        // silenced would leave a message in the recording reporter.
        object.report(CheckMessage::cssValueExtraComma, nullptr);
        for (int i = 0; i < 3; ++i) {
            // No comma is wanted before the first number. With "1, 2" the third round finds no
            // comma and the grammar fails.
            if (i > 0 && !matchComma(object, 0))
                return false;
            const StyleValueToken *token = object.nextToken();
            if (token == nullptr || token->kind != StyleTokenKind::number)
                return false;
        }
        // Reached after three numbers even if more follows. For "1, 2, 3, 4" this returns true
        // with ", 4" left over, yet no question is expected, so suggestStyle3dFunction has to
        // require that the arguments are used up.
        return true;
    };
    struct Case {
        const wchar_t *value;
        bool asked;
    };
    const Case cases[] = {{L"1, 2, 3", true}, {L"1, 2", false}, {L"1, 2, 3, 4", false}, {L"a", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        FunctionArguments args(L"scale", c.value);
        // Moves the cursor off the start, to 1. The trial must still begin at the first argument,
        // since "1, 2, 3" could not match from its first comma, and the cursor must then return to
        // 1 and not to 0.
        args.style.nextToken();
        StrStore text(L"The scale() syntax is invalid.");
        // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
        EXPECT_EQ(suggestStyle3dFunction(args.style, text, +threeNumbers, L"scale3d"), c.asked);
        EXPECT_EQ(str(text), c.asked ? L"The scale() syntax is invalid. Should this function be scale3d() instead?"
                                     : L"The scale() syntax is invalid.");
        EXPECT_EQ(args.style.getPos(), 1u);
        EXPECT_FALSE(args.style.isQuiet());
        EXPECT_TRUE(args.reporter.messages.empty());
    }
}

namespace {

// Words joined as the database joins them: one space between non-empty parts.
std::wstring joined(std::initializer_list<std::wstring> parts)
{
    std::wstring text;
    for (const std::wstring &part : parts) {
        // Skipping empty parts keeps an absent record text from adding a space, and makes the
        // front() call below valid. For example "a", "" and "b" give "a b".
        if (part.empty())
            continue;
        // A part that brings its own space at the join gets no second one.
        if (!text.empty() && text.back() != L' ' && part.front() != L' ')
            text += L' ';
        text += part;
    }
    return text;
}

// Null becomes empty text, which joined() then leaves out.
std::wstring firstText(const StylePropertyClass &record)
{
    return record.getFirstText() != nullptr ? record.getFirstText() : L"";
}
std::wstring secondText(const StylePropertyClass &record)
{
    return record.getSecondText() != nullptr ? record.getSecondText() : L"";
}

// Lets a test switch the answer about reference links on or off, while other questions go to the
// recording reporter. Links are off unless a test turns them on.
class LinkingReporter : public RecordingValueReporter {
public:
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        return RecordingValueReporter::holds(question);
    }
    bool links = false;
};

// Uses a fresh store and a text that already holds words, so an expected empty result also proves
// that the old words were cleared.
std::wstring invalidValueText(Declaration &d, uint32_t options)
{
    StylePropertyStore store;
    StrStore text(L"old text");
    getStyleInvalidValueText(store, text, d.style, options);
    return str(text);
}

}  // namespace

// Covers how the options combine. The missing-or-invalid option adds an opening sentence, full
// gives the syntax, record texts and status note without it, and description gives the first text
// alone.
TEST(StyleDatabaseWords, TheInvalidValueTextFollowsItsOptions)
{
    StylePropertyStore store;
    const StylePropertyClass &color = recordOf(store, L"color", StyleRecordKind::styleRule, false);
    const StylePropertyClass &accelerator = recordOf(store, L"accelerator", StyleRecordKind::styleRule, false);
    const StylePropertyClass &azimuth = recordOf(store, L"azimuth", StyleRecordKind::styleRule, false);
    const StylePropertyClass &bleed = recordOf(store, L"bleed", StyleRecordKind::page, false);
    // These properties of the records select the wording expected below, so they are confirmed
    // before any text is compared.
    ASSERT_TRUE(azimuth.isObsolete());
    ASSERT_TRUE(bleed.isExperimental());
    ASSERT_TRUE(accelerator.isProprietary());
    const std::wstring colorSyntax = L"This value can be " + grammarOf(color) + L".";
    const std::wstring azimuthSyntax = L"This value can be " + grammarOf(azimuth) + L".";
    const std::wstring obsolete = L"Note that this property is obsolete.";
    struct Case {
        const wchar_t *name;
        const wchar_t *value;
        StyleDeclContext context;
        uint32_t options;
        std::wstring expected;
    };
    // An empty value turns the opening into "is missing a value", and any other into "is invalid".
    // The context picks the noun: "property" in a style rule, "descriptor" for @page,
    // "declaration" in a swash block. The endSpace option adds one space after the text, and
    // appended puts one before it.
    const Case cases[] = {
        // A missing value: the opening, the syntax and the record's texts, no status note.
        {L"color", L"", StyleDeclContext::styleRule, Opt::missingOrInvalid,
         joined({L"The \"color\" property is missing a value.", colorSyntax, firstText(color), secondText(color)})},
        {L"color", L"", StyleDeclContext::styleRule, Opt::missingOrInvalid | Opt::noRecordTexts,
         joined({L"The \"color\" property is missing a value.", colorSyntax})},
        {L"color", L"zzz", StyleDeclContext::styleRule, Opt::missingOrInvalid | Opt::noRecordTexts,
         joined({L"The value of the \"color\" property is invalid.", colorSyntax})},
        {L"color", L"zzz", StyleDeclContext::styleRule, Opt::full,
         joined({colorSyntax, firstText(color), secondText(color)})},
        {L"color", L"zzz", StyleDeclContext::styleRule, Opt::full | Opt::endSpace,
         joined({colorSyntax, firstText(color), secondText(color)}) + L" "},
        // Proprietary: its own syntax instead of the value syntax.
        {L"accelerator", L"x", StyleDeclContext::styleRule, Opt::full,
         L"This proprietary property can be " + std::wstring(accelerator.getProprietarySyntax()) + L"."},
        // Obsolete: the status note with full, not with the missing-value form alone.
        {L"azimuth", L"x", StyleDeclContext::styleRule, Opt::full,
         joined({azimuthSyntax, firstText(azimuth), secondText(azimuth), obsolete})},
        {L"azimuth", L"", StyleDeclContext::styleRule, Opt::missingOrInvalid,
         joined({L"The \"azimuth\" property is missing a value.", azimuthSyntax, firstText(azimuth),
                 secondText(azimuth)})},
        // The description alone; the status note only with its own option.
        {L"bleed", L"x", StyleDeclContext::page, Opt::description, firstText(bleed)},
        {L"bleed", L"x", StyleDeclContext::page, Opt::description | Opt::statusNote,
         joined({firstText(bleed), L"Note that this descriptor is experimental."})},
        {L"bleed", L"x", StyleDeclContext::page, Opt::description | Opt::appended, L" " + firstText(bleed)},
        // A block of @font-feature-values: the integer list alone.
        {L"foo", L"x", StyleDeclContext::swash, Opt::full,
         L"This value must be a space-separated list of one or more non-negative integers."},
        {L"foo", L"x", StyleDeclContext::swash, Opt::missingOrInvalid,
         L"The value of the \"foo\" declaration is invalid. This value must be a space-separated list of one or "
         L"more non-negative integers."},
        // No record: nothing beyond the opening.
        {L"no-such-property", L"x", StyleDeclContext::styleRule, Opt::full, L""},
        {L"no-such-property", L"", StyleDeclContext::styleRule, Opt::missingOrInvalid,
         L"The \"no-such-property\" property is missing a value."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L": " + c.value + L" / " + std::to_wstring(c.options));
        Declaration d(c.name, c.value, c.context);
        EXPECT_EQ(invalidValueText(d, c.options), c.expected);
    }
}

// Two things must hold for the question: a length was tried, and the value is an optional sign
// with digits and at most one point. So "-1.5" asks, while "10px", "1.2.3", "-" and "1e3" do not,
// nor does "10" when no length was tried.
TEST(StyleDatabaseWords, APlainNumberTriedAsALengthAsksForAUnit)
{
    struct Case {
        const wchar_t *value;
        bool lengthTried;
        bool asked;
    };
    const Case cases[] = {{L"10", true, true},    {L"-1.5", true, true},   {L".5", true, true}, {L"10", false, false},
                          {L"10px", true, false}, {L"1.2.3", true, false}, {L"-", true, false}, {L"1e3", true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        Declaration d(L"width", c.value);
        if (c.lengthTried)
            setLengthTried(d.style);
        const std::wstring text = invalidValueText(d, Opt::missingOrInvalid);
        const std::wstring question = L" Is there a missing unit like \"em\" or \"px\"?";
        // The whole text is compared, which shows that the question takes the place of the syntax
        // sentence and the record's texts.
        EXPECT_EQ(text == L"The value of the \"width\" property is invalid." + question, c.asked) << text;
        // The other values must get the ordinary syntax sentence.
        if (!c.asked) {
            EXPECT_NE(text.find(L"This value can be "), std::wstring::npos) << text;
        }
    }
}

// With the keyword-suggested flag set, the syntax sentence is left out along with the record's
// texts. Full therefore gives nothing, and the missing-or-invalid form keeps just its opening.
TEST(StyleDatabaseWords, ASuggestedValueLeavesOutTheRecordsTexts)
{
    Declaration d(L"color", L"zzz");
    setFlagsA(d.style, StyleFlagA::keywordSuggested);
    EXPECT_EQ(invalidValueText(d, Opt::full), L"");
    EXPECT_EQ(invalidValueText(d, Opt::missingOrInvalid), L"The value of the \"color\" property is invalid.");
}

// Each note is checked twice: on its own, and as the end of the full invalid-value text. The
// @property link depends on the reporter allowing links, but the @-ms-viewport one is expected
// even with links off.
TEST(StyleDatabaseWords, TheContextNoteNamesTheBlocksRules)
{
    const std::wstring dropping = L"Note: In @viewport rules, properties using the \"inherit\" keyword and properties "
                                  L"that are not allowed will be dropped.";
    struct Case {
        const wchar_t *name;
        StyleDeclContext context;
        // Zero stands for a block without a vendor prefix.
        uint8_t prefix;
        bool links;
        std::wstring expectedStart;  // empty: no note
    };
    const Case cases[] = {
        {L"zoom", StyleDeclContext::viewport, 0, false, dropping},
        {L"zoom", StyleDeclContext::viewport, VENDOR_PREFIX_MS, false,
         std::wstring(L"Visit ") + msViewportReferenceAddress() +
             L" for more information about the @-ms-viewport rule."},
        {L"zoom", StyleDeclContext::viewport, 6, true, L""},  // -o-
        {L"syntax", StyleDeclContext::property, 0, true,
         std::wstring(L"Visit ") + webReferenceBaseAddress() +
             L"/en-US/docs/Web/CSS/@property/syntax for more information."},
        {L"syntax", StyleDeclContext::property, 0, false, L""},
        {L"inherits", StyleDeclContext::property, 0, true, L""},
        {L"color", StyleDeclContext::styleRule, 0, true, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.name) + L" " + std::to_wstring(static_cast<int>(c.context)) + L" " +
                     std::to_wstring(c.prefix));
        // Declared before the style object, which holds a pointer to it, so that it is destroyed
        // after that object.
        LinkingReporter reporter;
        reporter.links = c.links;
        StyleObject style(&reporter);
        style.setPropertyNameText(c.name);
        style.setValue(placedText(L"x"));
        style.setContextId(c.context);
        setContextPrefixKind(style, c.prefix);
        StrStore note;
        appendStyleContextNote(note, style);
        EXPECT_EQ(str(note), c.expectedStart);
        // The full text ends with the note; a vendor block's text is the note alone.
        StylePropertyStore store;
        StrStore text;
        getStyleInvalidValueText(store, text, style, Opt::full);
        const std::wstring full = str(text);
        // The size test comes first because the subtraction is unsigned: a text shorter than the
        // note would wrap to a huge position and compare() would throw. With 10 characters and a
        // note of 4, the comparison starts at 6. An empty note matches any text.
        EXPECT_EQ(full.size() >= c.expectedStart.size() &&
                      full.compare(full.size() - c.expectedStart.size(), std::wstring::npos, c.expectedStart) == 0,
                  true)
            << full;
        // For a vendor block nothing may precede the note, so the -o- case, which has no note,
        // must give an empty text.
        if (c.prefix != 0) {
            EXPECT_EQ(full, c.expectedStart);
        }
    }
}

// The wording ends in a space so that a noun can follow it directly. Null, not empty text, is the
// answer when there is nothing to say, both for a plain property and for an unknown name.
TEST(StyleDatabaseWords, TheShorthandWordingSaysShorthandAndExperimental)
{
    struct Case {
        const wchar_t *name;
        const wchar_t *wording;
    };
    const Case cases[] = {{L"caret", L"experimental shorthand "},
                          {L"margin", L"shorthand "},
                          {L"-webkit-transition", L"shorthand "},
                          {L"color", nullptr},
                          {L"no-such-property", nullptr}};
    StylePropertyStore store;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Declaration d(c.name, L"x");
        const wchar_t *wording = getStyleShorthandWording(store, d.style);
        if (c.wording == nullptr) {
            EXPECT_EQ(wording, nullptr);
        } else {
            // Compares the characters, not the pointers.
            EXPECT_STREQ(wording, c.wording);
        }
    }
    Declaration bleed(L"bleed", L"x", StyleDeclContext::page);
    // The experimental word also comes alone, for a record that is no shorthand.
    EXPECT_STREQ(getStyleShorthandWording(store, bleed.style), L"experimental ");
    // A record outside any block is a style rule's: "width" is not @viewport's shorthand then.
    ValueRecord loose(L"x");
    loose.style.setPropertyNameText(L"width");
    EXPECT_EQ(getStyleShorthandWording(store, loose.style), nullptr);
    // The same name gives a different answer once the context is @viewport, which shows that the
    // context takes part in choosing the record.
    Declaration viewport(L"width", L"x", StyleDeclContext::viewport);
    EXPECT_STREQ(getStyleShorthandWording(store, viewport.style), L"shorthand ");
}
