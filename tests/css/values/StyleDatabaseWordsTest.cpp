// The database's words on a value: the invalid-value text with its options, the status and context
// notes, the function syntax with its three-dimensional question, and the shorthand wording.
#include <gtest/gtest.h>

#include <string>

#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleObject.h"
#include "StyleValueTestSupport.h"

namespace {

namespace Opt = StyleWordsOption;

std::wstring str(const StrStore &text)
{
    return text.getString() != nullptr ? std::wstring(text.getString()) : std::wstring();
}

const StylePropertyClass &recordOf(StylePropertyStore &store, const wchar_t *name, uint8_t kind, bool function)
{
    if (function)
        store.loadFunctions();
    const StylePropertyClass *record =
        store.find(name, kind, function ? StyleLookupFilter::functionsOnly : StyleLookupFilter::propertiesOnly, function);
    if (record == nullptr)
        throw std::runtime_error("no record");
    return *record;
}

// A declaration of the name and value in a block of that context.
struct Declaration : ValueRecord {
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
    FunctionArguments(const wchar_t *name, const wchar_t *value, uint32_t kind = StyleFlagA::functionArgs)
        : ValueRecord(value)
    {
        style.setPropertyNameText(name);
        style.setFlagsA(kind);
    }
};

std::wstring grammarOf(const StylePropertyClass &record)
{
    return record.getGrammar(0) != nullptr ? record.getGrammar(0) : L"";
}

}  // namespace

TEST(StyleDatabaseWords, FunctionSyntaxNamesTheFunctionAndGivesItsSyntaxInItsForm)
{
    StylePropertyStore store;
    const StylePropertyClass &nthChild = recordOf(store, L"nth-child", StyleRecordKind::styleRule, true);
    const StylePropertyClass &lang = recordOf(store, L"lang", StyleRecordKind::styleRule, true);
    const StylePropertyClass &translate = recordOf(store, L"translate", StyleRecordKind::styleRule, true);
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
        {L"lang", StyleFlagA::functionArgs, 0, L"The lang() syntax is invalid. The syntax for lang() is " +
                                                   grammarOf(lang) + L"."},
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
        StrStore text(L"old text");
        checkStyleFunctionSyntax(store, text, args.style, c.options);
        EXPECT_EQ(str(text).substr(0, c.expected.size()), c.expected);
    }
}

TEST(StyleDatabaseWords, FunctionSyntaxGivesTheRecordsNoteButNeverItsDescription)
{
    StylePropertyStore store;
    store.loadFunctions();
    int described = 0, noted = 0;
    for (size_t i = 0; i < store.getCount(); ++i) {
        const StylePropertyClass &record = *store.getAt(i);
        if (!record.isFunction() || record.getGrammar(0) == nullptr || *record.getGrammar(0) == 0)
            continue;
        FunctionArguments args(record.getName(), L"a",
                                record.isPseudoClassFunction()     ? uint32_t{StyleFlagA::pseudoClassArgs}
                                : record.isPseudoElementFunction() ? uint32_t{StyleFlagA::pseudoElementArgs}
                                                                   : uint32_t{StyleFlagA::functionArgs});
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
    EXPECT_GT(described, 0);
    EXPECT_GT(noted, 0);
}

TEST(StyleDatabaseWords, TheThreeDimensionalQuestionIsAskedQuietlyAndPutsTheCursorBack)
{
    // A stand-in for an argument grammar: three numbers separated by commas, and it reports.
    auto threeNumbers = [](StyleObject &object) {
        object.report(CheckMessage::cssValueExtraComma, nullptr);
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !object.matchComma(0))
                return false;
            const StyleValueToken *token = object.nextToken();
            if (token == nullptr || token->kind != StyleTokenKind::number)
                return false;
        }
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
        args.style.nextToken();
        StrStore text(L"The scale() syntax is invalid.");
        EXPECT_EQ(suggestStyle3dFunction(args.style, text, +threeNumbers, L"scale3d"), c.asked);
        EXPECT_EQ(str(text), c.asked ? L"The scale() syntax is invalid. Should this function be scale3d() instead?"
                                     : L"The scale() syntax is invalid.");
        EXPECT_EQ(args.style.getPos(), 1u);
        EXPECT_FALSE(args.style.isQuiet());
        EXPECT_TRUE(args.reporter.messages.empty());
    }
}
