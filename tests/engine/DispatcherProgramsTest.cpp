// The programs the dispatcher carries itself: 21 gives the current tag's outline node its
// attributes once, and 91 does the same and records a usemap attribute once, only from
// attribute programs.
#include "RuleQueriesFixture.h"

#include "engine/ValEngine.h"
#include "engine/refs/ReferenceState.h"

namespace {

class DispatcherPrograms : public RuleQueries {
protected:
    // An img start tag whose node is the outline's, written with a usemap and a bare ismap.
    ZrNodeClass *imageTag()
    {
        ZrNodeClass *node = open(L"img");
        tag({{L"img", nullptr}, {L"usemap", L"#m"}, {L"ismap", nullptr}});
        engine.tagCursor().tag->startTagNode = node;
        return node;
    }
};

}  // namespace

TEST_F(DispatcherPrograms, Program21CopiesTheAttributesOnceAsWritten)
{
    ZrNodeClass *node = imageTag();
    const uint64_t before = node->getAttributeCount();
    EXPECT_EQ(run(L"runProgram(21);", InterpreterW::programStartTag), 0) << statusText();
    const uint64_t after = node->getAttributeCount();
    EXPECT_EQ(after, before + 2);
    ASSERT_NE(node->getAttributeValue(L"usemap", 0), nullptr);
    EXPECT_STREQ(node->getAttributeValue(L"usemap", 0)->getString(), L"#m");
    ASSERT_NE(node->getAttributeValue(L"ismap", 0), nullptr);
    EXPECT_STREQ(node->getAttributeValue(L"ismap", 0)->getString(), L"");
    EXPECT_EQ(run(L"runProgram(21);", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_EQ(node->getAttributeCount(), after);
}

TEST_F(DispatcherPrograms, Program91RecordsAUsemapOnceAndOnlyFromAttributePrograms)
{
    ZrNodeClass *node = imageTag();
    const uint64_t before = node->getAttributeCount();
    EXPECT_EQ(run(L"runProgram(91);", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_TRUE(engine.referenceChecks().usemapReferences.empty());
    EXPECT_EQ(node->getAttributeCount(), before);

    engine.tagCursor().entryIndex = 1;
    EXPECT_EQ(run(L"runProgram(91); runProgram(91);", InterpreterW::programAttribute), 0) << statusText();
    ASSERT_EQ(engine.referenceChecks().usemapReferences.size(), 1u);
    EXPECT_STREQ(engine.referenceChecks().usemapReferences[0].value.getString(), L"#m");
    EXPECT_EQ(node->getAttributeCount(), before + 2);
}
