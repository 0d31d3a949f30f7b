// The grammar-tree matcher (its tie rules first) and the two position trees built on it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "StyleValueTestSupport.h"
#include "core/Exception.h"
#include "css/values/StyleGrammarTree.h"
#include "css/values/StylePositions.h"

using namespace StyleGrammarBuild;

namespace {

// Matched, and the tokens taken (-1 when the cursor moved on failure).
struct Outcome {
    bool matched;
    int64_t taken;
};

Outcome run(const StyleGrammarNode &tree, const wchar_t *value)
{
    ValueRecord record(value);
    const bool matched = matchGrammarNode(record.style, tree);
    const int64_t taken = static_cast<int64_t>(record.style.getPos());
    return {matched, matched || taken == 0 ? taken : -1};
}

Outcome runWith(bool (*grammar)(StyleObject &), const wchar_t *value)
{
    ValueRecord record(value);
    const bool matched = grammar(record.style);
    const int64_t taken = static_cast<int64_t>(record.style.getPos());
    return {matched, matched || taken == 0 ? taken : -1};
}

struct TreeCase {
    const wchar_t *value;
    bool matched;
    int64_t taken;
};

void expectCases(const StyleGrammarNode &tree, std::initializer_list<TreeCase> cases)
{
    for (const TreeCase &c : cases) {
        const Outcome got = run(tree, c.value);
        EXPECT_EQ(got.matched, c.matched) << std::string(c.value, c.value + wcslen(c.value));
        EXPECT_EQ(got.taken, c.matched ? c.taken : 0) << std::string(c.value, c.value + wcslen(c.value));
    }
}

// A node that takes n given keywords in a row.
Node keywords(std::initializer_list<const wchar_t *> words)
{
    Node node;
    for (const wchar_t *w : words)
        node = node == nullptr ? keyword(w) : sequence(std::move(node), keyword(w));
    return node;
}

}  // namespace

TEST(StyleGrammarTree, AlternativeKeepsTheOperandThatReachesFurtherAndTheFirstOnATie)
{
    // first takes "a b", second "a b c": the second wins; on "a b x" both take two: the first.
    const Node longer = alternative(keywords({L"a", L"b"}), keywords({L"a", L"b", L"c"}));
    expectCases(*longer, {{L"a b c", true, 3}, {L"a b x", true, 2}, {L"x", false, 0}});
    // A tie keeps the first: its end is taken, and the grouping decides which grammar wins.
    const Node tie = alternative(sequence(keyword(L"a"), optional(length())), sequence(keyword(L"a"), keyword(L"b")));
    expectCases(*tie, {{L"a 1px", true, 2}, {L"a b", true, 2}, {L"a", true, 1}});
    const Node mixed = alternative(length(), keyword(L"left"));
    expectCases(*mixed, {{L"left", true, 1}, {L"10px", true, 1}, {L"LEFT", true, 1}, {L"\"left\"", false, 0}});
}

TEST(StyleGrammarTree, SequenceAndOptionalNodes)
{
    const Node node = sequence(keyword(L"a"), optional(keyword(L"b")));
    expectCases(*node, {{L"a", true, 1}, {L"a b", true, 2}, {L"b", false, 0}, {L"a c", true, 1}});
    const Node lone = optional(keyword(L"x"));
    expectCases(*lone, {{L"y", true, 0}, {L"x", true, 1}});
    // Nothing is retried: the second operand failing after the first fails the sequence.
    const Node strict = sequence(optional(keyword(L"a")), keyword(L"a"));
    expectCases(*strict, {{L"a", false, 0}, {L"a a", true, 2}});
    const StyleGrammarNode nothing;
    expectCases(nothing, {{L"a", false, 0}});
}

TEST(StyleGrammarTree, OneOrBothInEitherOrder)
{
    const Node node =
        anyOrder(alternative(keyword(L"left"), keyword(L"right")), alternative(keyword(L"top"), keyword(L"bottom")));
    expectCases(*node, {{L"top left", true, 2},
                        {L"left top", true, 2},
                        {L"left", true, 1},
                        {L"top", true, 1},
                        {L"center", false, 0},
                        {L"left left", true, 1}});
    // A tie (both take one token alone): first-then-second is tried first, then the other order.
    const Node tie = anyOrder(keyword(L"a"), alternative(keyword(L"a"), keyword(L"b")));
    expectCases(*tie, {{L"a b", true, 2}, {L"b a", true, 2}, {L"a a", true, 2}});
}

TEST(StyleGrammarTree, BothInEitherOrder)
{
    const Node node = allAnyOrder(keywords({L"left"}), keywords({L"top"}));
    const Node pairs = allAnyOrder(sequence(keyword(L"left"), length()), sequence(keyword(L"top"), length()));
    expectCases(*pairs, {{L"top 5px left 10px", true, 4},
                         {L"left 10px top 5px", true, 4},
                         {L"left 10px", false, 0},
                         {L"left 10px top", false, 0}});
    // When the first operand alone reaches the end, the node fails at once, even though the
    // second could have matched nothing.
    const Node greedy = allAnyOrder(keyword(L"a"), optional(keyword(L"b")));
    expectCases(*greedy, {{L"a", false, 0}, {L"a b", true, 2}, {L"b a", true, 2}});
    expectCases(*node, {{L"top left", true, 2}, {L"left", false, 0}, {L"left x", false, 0}});
}

TEST(StyleGrammarTree, RepeatCountsAndTheRefusedEndlessRepeat)
{
    Node some = keyword(L"a");
    some->setRepeat(2, 3);
    expectCases(*some, {{L"a", false, 0}, {L"a a", true, 2}, {L"a a a a", true, 3}});
    Node many = keyword(L"a");
    many->setRepeat(1, StyleGrammarNode::unbounded);
    expectCases(*many, {{L"a a a a a", true, 5}});
    // A node repeated without bound that can match nothing would never end: the builder refuses.
    Node empty = alternative(optional(keyword(L"a")), keyword(L"b"));
    EXPECT_THROW(empty->setRepeat(0, StyleGrammarNode::unbounded), Exception);
    // A keyword repeated without bound takes a token each time: allowed.
    Node keywords = optional(keyword(L"a"));
    EXPECT_NO_THROW(keywords->setRepeat(0, StyleGrammarNode::unbounded));
    Node loop = std::make_unique<StyleGrammarNode>();
    loop->setRepeat(1, StyleGrammarNode::unbounded);
    EXPECT_THROW(loop->setSequence(optional(keyword(L"a")), optional(keyword(L"b"))), Exception);
    Node fine = std::make_unique<StyleGrammarNode>();
    fine->setRepeat(1, StyleGrammarNode::unbounded);
    EXPECT_NO_THROW(fine->setSequence(optional(keyword(L"a")), keyword(L"b")));
}

TEST(StylePositions, TheWorkedExamplesOfBothTrees)
{
    struct Case {
        const wchar_t *value;
        int64_t position;    // tokens <position> takes, 0 none
        int64_t bgPosition;  // tokens <bg-position> takes
    };
    const Case cases[] = {
        {L"center", 1, 1},
        {L"LEFT", 1, 1},
        {L"10px 20px", 2, 2},
        {L"left 10px top 5px", 4, 4},
        {L"top 5px left 10px", 4, 4},
        {L"right 10px top", 2, 3},
        {L"top left", 2, 2},
        {L"left top", 2, 2},
        {L"50% top", 2, 2},
        {L"left 10px", 2, 2},
        {L"center center", 2, 2},
        {L"top top", 1, 1},
        {L"bottom 10% right", 1, 3},
        {L"center top 10px", 2, 3},
        {L"x", 0, 0},
        {L"10px top", 2, 2},
        {L"top 10px", 1, 1},
    };
    for (const Case &c : cases) {
        const std::string name(c.value, c.value + wcslen(c.value));
        EXPECT_EQ(runWith(matchPositionTree, c.value).taken, c.position) << name;
        EXPECT_EQ(runWith(matchBgPositionTree, c.value).taken, c.bgPosition) << name;
        EXPECT_EQ(runWith(matchPositionTree, c.value).matched, c.position > 0) << name;
    }
}

TEST(StylePositions, SharedTreesAreWholeBeforeFirstUseAndOneSetForEveryThread)
{
    std::vector<const StylePositionTrees *> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); t++)
        threads.emplace_back([&seen, t] { seen[t] = &sharedPositionTrees(); });
    for (std::thread &thread : threads)
        thread.join();
    for (const StylePositionTrees *trees : seen)
        EXPECT_EQ(trees, seen[0]);
    StylePositionTrees &shared = sharedPositionTrees();
    ASSERT_TRUE(shared.built());
    const StyleGrammarNode *origin = &shared.transformOrigin();
    shared.ensure();
    EXPECT_EQ(&shared.transformOrigin(), origin);
}

TEST(StylePositions, TreesAreBuiltOnceAndPublishedTogether)
{
    RecordingValueReporter reporter;
    EXPECT_FALSE(reporter.positionTrees()->built());
    StyleObject first(&reporter);
    first.setValue(placedText(L"left"));
    EXPECT_TRUE(matchPositionTree(first));
    ASSERT_TRUE(reporter.positionTrees()->built());
    const StyleGrammarNode *built = &reporter.positionTrees()->position();
    StyleObject second(&reporter);
    second.setValue(placedText(L"top"));
    EXPECT_TRUE(matchBgPositionTree(second));
    EXPECT_EQ(&reporter.positionTrees()->position(), built);
}
