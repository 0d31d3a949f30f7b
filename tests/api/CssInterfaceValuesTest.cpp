// The engine interface's CSS questions, answered from the built-in database whatever was asked
// before.
#include <gtest/gtest.h>

#include <string>

#include "api/EngineWideValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "tests/api/EngineTestSupport.h"

namespace {

// Makes a configuration before each test because ZEQGetString5W, which takes no handle, answers
// null while there is none, as the last test shows.
class CssInterfaceValues : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        handle = ZEQGetNewHandle(kNewConfiguration);
        ASSERT_GE(handle, 0);
    }

    static std::wstring text(int32_t id, const wchar_t *name)
    {
        const wchar_t *answer = ZEQGetString5W(id, name);
        // A null answer becomes the text "(null)", so a table row can expect "no answer" and a
        // wide string is never built from a null pointer.
        return answer != nullptr ? answer : L"(null)";
    }

    int64_t integer(int32_t id, const wchar_t *name) const
    {
        // Starts at -1, which none of the expected answers uses, so an untouched value can't pass
        // for a 0 or a 1.
        int64_t out = -1;
        EXPECT_EQ(ZEQGetInteger4W(handle, id, name, &out), 0);
        return out;
    }

    int64_t handle = -1;
};

// Each named part is spelled out once, after ", where", in the order in which it is first used.
// <calc-value> refers back to <calc-sum>, which isn't expanded a second time, so the text ends
// despite the loop in the grammar.
const wchar_t *const kCalcGrammar =
    L"calc( <calc-sum> ), where <calc-sum> = \"<calc-product> [ [ '+' | '-' ] <calc-product> ]*\", <calc-product> = "
    L"\"<calc-value> [ '*' <calc-value> | '/' <calc-number-value> ]*\", <calc-value> = \"<number> | <dimension> | "
    L"<percentage> | <calc-keyword> | ( <calc-sum> )\", <calc-keyword> = \"e | pi | infinity | -infinity | NaN\"";

}  // namespace

TEST_F(CssInterfaceValues, TheProbesAnswerFromTheRows)
{
    struct Case {
        int32_t id;
        const wchar_t *name;
        const wchar_t *answer;
    };
    // The same name can answer one question and not another. calc is a function, so 24011 and
    // 24015 give its grammar, while 24008 gives nothing. Names match in any case, as ACCELERATOR
    // shows.
    const Case cases[] = {
        {24016, L"accelerator", L"\"true | false\""},
        {24016, L"ACCELERATOR", L"\"true | false\""},
        {24008, L"font-smooth", L"\"auto | never | always | <absolute-size> | <length>\" [AVOID] [OBSOLETE]"},
        {24008, L"scrollbar-face-color", L"a color [AVOID]"},
        {24008, L"calc", L"(null)"},
        {24008, L"no-such-name", L"(null)"},
        {24011, L"calc", kCalcGrammar},
        {24011, L"color-profile", L"(null)"},
        {24015, L"calc", kCalcGrammar},
        {24013, L"abs", L"Returns the absolute value of the argument, as the same type as the input."},
        // A note is no description.
        {24013, L"counter", L"(null)"},
        {24014, L"bleed", L"This property specifies the extent of the bleed area outside the page box."},
        {24014, L"font-smooth", L"(null)"},
        // The property question never answers from a function record, nor the other way round.
        {24014, L"abs", L"(null)"},
        {24013, L"bleed", L"(null)"},
        {24016, L"sibling-count", L"(null)"},
        // Kind 0 reaches the @supports function rows.
        {24011, L"font-format",
         L"font-format( <font-format> ), where <font-format> = \"<string> | collection | embedded-opentype | "
         L"opentype | svg | truetype | woff | woff2\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.id, c.name), c.answer) << c.id;
    // These questions give 1 when the name is known as a function and 0 otherwise: nth-child
    // counts, background doesn't.
    EXPECT_EQ(integer(21009, L"calc"), 1);
    EXPECT_EQ(integer(21009, L"CALC"), 1);
    EXPECT_EQ(integer(21009, L"nth-child"), 1);
    EXPECT_EQ(integer(21009, L"background"), 0);
    EXPECT_EQ(integer(21010, L"-webkit-calc"), 1);
}

TEST_F(CssInterfaceValues, WidthIsAnsweredAlikeBeforeAndAfterOtherLookUps)
{
    // The answers are taken before the other lookups, so any state left behind by those would show
    // as a difference at the end.
    const std::wstring label = text(24008, L"width");
    const std::wstring summary = text(24016, L"width");
    const std::wstring heightSummary = text(24016, L"height");
    // The @viewport rows stand first.
    EXPECT_EQ(heightSummary,
              L"\"<viewport-length>{1,2}\", where <viewport-length> = \"auto | <length> | <percentage>\"");
    for (const wchar_t *name : {L"width", L"height", L"min-width", L"font-display", L"rotate"}) {
        // The results are dropped on purpose; the calls matter only for what they might leave
        // behind. The list includes width and height themselves, so repeated lookups of the same
        // name are covered too.
        text(24008, name);
        text(24014, name);
        text(24011, name);
        integer(21009, name);
    }
    EXPECT_EQ(text(24008, L"width"), label);
    EXPECT_EQ(text(24016, L"width"), summary);
    EXPECT_EQ(text(24016, L"height"), heightSummary);
}

// Uses plain TEST, so no fixture makes a configuration. The engine is started, yet two names that
// have answers in the tests above give null here.
TEST(CssInterfaceValuesWithoutAConfiguration, TheStringQuestionsAnswerNothing)
{
    ZEQInitializeEngine();
    EXPECT_EQ(ZEQGetString5W(24016, L"accelerator"), nullptr);
    EXPECT_EQ(ZEQGetString5W(24008, L"font-smooth"), nullptr);
    ZEQFreeHandle(0, 1);
}
