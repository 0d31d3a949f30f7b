// The engine interface answers from the texts the content files give the rows the tables leave
// open: a property, a descriptor, a function and a pseudo-class function.
#include <gtest/gtest.h>

#include <string>

#include "api/EngineWideValues.h"
#include "api/Handles.h"
#include "tests/api/EngineTestSupport.h"

namespace {

class CssInterfaceContent : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_GE(ZEQGetNewHandle(kNewConfiguration), 0);
    }

    static std::wstring text(int32_t id, const wchar_t *name)
    {
        const wchar_t *answer = ZEQGetString5W(id, name);
        return answer != nullptr ? answer : L"(null)";
    }
};

}  // namespace

TEST_F(CssInterfaceContent, RowsTheContentFillsAnswerTheirDescriptionsAndAllowedValues)
{
    struct Case {
        int32_t id;
        const wchar_t *name;
        const wchar_t *answer;
    };
    const Case cases[] = {
        // A shorthand property.
        {24014, L"gap",
         L"This shorthand property sets the gaps between rows and between columns in grid, flex and multi-column "
         L"layouts."},
        {24016, L"gap", L"\"<'row-gap'> <'column-gap'>?\""},
        // A descriptor, with a named part after ", where".
        {24014, L"pad",
         L"This @counter-style descriptor sets a minimum length for representations, padding shorter ones with a "
         L"given symbol."},
        {24016, L"pad",
         L"\"<integer [0,\u221E]> && <symbol>\", where <symbol> = \"<string> | <image> | <custom-ident>\""},
        // A function, and its note, which is no description.
        {24013, L"clamp", L"Returns a middle value clamped between a minimum and a maximum value."},
        {24015, L"clamp", L"clamp( <calc-sum>#{3} )"},
        {24011, L"clamp", L"clamp( <calc-sum>#{3} )"},
        {24013, L"hsla", L"(null)"},
        // A pseudo-class function is written as its selector.
        {24015, L"nth-child",
         L":nth-child( <an+b> [ of <complex-selector-list> ]? ), where <complex-selector-list> = "
         L"\"<complex-selector>#\""},
        {24013, L"nth-child",
         L"Selects elements by their position among their siblings, counted from the first, given as An+B."},
        // The label of an experimental row is its generated grammar and the word.
        {24008, L"caret-shape", L"\"auto | bar | block | underscore\" [EXPERIMENTAL]"},
        // A proprietary row keeps its own syntax and takes its description from the content.
        {24016, L"-webkit-padding-end", L"\"<length-percentage [0,\u221E]>\""},
        {24014, L"-webkit-padding-end",
         L"This property sets the padding at the end of the inline axis; use padding-inline-end instead."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.id, c.name), c.answer) << c.id << " " << c.name;
}
