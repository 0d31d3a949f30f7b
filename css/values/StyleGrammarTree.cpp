// The grammar-tree nodes, their builders and the greedy matcher.
#include "css/values/StyleGrammarTree.h"

#include "core/Exception.h"
#include "core/TextRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"

// The operands and the kind are stored before the check, because the check reads them through
// canMatchNothing. When it throws, the node has already been changed. The repeat count is left
// alone, so a node made unbounded earlier is checked again here with its new operands.
void StyleGrammarNode::setOperands(Kind to, std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b)
{
    first = std::move(a);
    second = std::move(b);
    kind = to;
    checkUnboundedRepeat();
}

void StyleGrammarNode::setSequence(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b)
{
    setOperands(sequence, std::move(a), std::move(b));
}

void StyleGrammarNode::setAlternative(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b)
{
    setOperands(alternative, std::move(a), std::move(b));
}

void StyleGrammarNode::setAnyOrder(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b)
{
    setOperands(anyOrder, std::move(a), std::move(b));
}

void StyleGrammarNode::setAllAnyOrder(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b)
{
    setOperands(allAnyOrder, std::move(a), std::move(b));
}

// Both counts are stored before the check, which reads them. Since setOperands runs the same
// check, an endless node is refused whichever of the two is called last.
void StyleGrammarNode::setRepeat(int32_t minimum, int32_t maximum)
{
    minCount = minimum;
    maxCount = maximum;
    checkUnboundedRepeat();
}

// Only an unbounded node needs this, as a bounded one stops at its count even when it takes
// nothing. Operands are handed out as const only, so a node that passed cannot be spoiled later
// through its getters.
void StyleGrammarNode::checkUnboundedRepeat() const
{
    if (maxCount == unbounded && canMatchNothing())
        throw Exception(textRow(TextRow::cssValuesGrammarNodeEmptyRepeat));
}

// This speaks of one occurrence, so the node's own minimum is not read, while the minimum of an
// operand is. A sequence of two optional lengths answers true; a keyword followed by an optional
// length answers false, because the keyword must take a token. A missing operand counts as one
// that cannot match nothing.
bool StyleGrammarNode::canMatchNothing() const
{
    const auto operand = [](const std::unique_ptr<StyleGrammarNode> &node) {
        return node != nullptr && (node->minCount == 0 || node->canMatchNothing());
    };
    switch (kind) {
    case sequence:
    case allAnyOrder: return operand(first) && operand(second);
    // One operand that can be empty is enough here, since either of them alone satisfies the node.
    case alternative:
    case anyOrder: return operand(first) || operand(second);
    // Lengths, percentages and keywords have to take a token, and an empty node never matches.
    default: return false;
    }
}

// An optional node always succeeds: with a minimum of 0 and no match, the count 0 is enough and
// the cursor stays at the start. With a minimum of 2 and a single match, that one repetition is
// undone as well.
bool matchGrammarNode(StyleObject &object, const StyleGrammarNode &node)
{
    const uint64_t saved = object.getPos();
    int32_t count = 0;
    // The unbounded mark is -1, so comparing the count alone would never enter the loop for it.
    while (node.getMaxCount() == StyleGrammarNode::unbounded || count < node.getMaxCount()) {
        const uint64_t before = object.getPos();
        if (!matchGrammarNodeOnce(object, node))
            break;
        // Counted before the standstill test, so a repetition that took no token still counts
        // towards the minimum.
        ++count;
        // The builders refuse such a node; this keeps a hand-made one from looping.
        if (object.getPos() == before && node.getMaxCount() == StyleGrammarNode::unbounded)
            break;
    }
    return object.acceptOrRestore(count >= node.getMinCount(), saved);
}

namespace {

// Both operands have been tried alone from start: a reached endA, b reached endB (each only
// when it matched). Answers which one goes first for "||" and "&&" (true: the first operand);
// on a tie both orders are tried, and a winning order may end the match at once (done).
struct OrderChoice {
    // Read only while done is false; the caller then has to match the chosen order itself from the
    // start. With done true the cursor already stands after the winning order.
    bool firstGoesFirst = true;
    bool done = false;
};

// a then b, each once; b counts only when a matched. Answers whether both matched.
bool matchInOrder(StyleObject &object, const StyleGrammarNode &a, const StyleGrammarNode &b, bool &firstMatched)
{
    // The first result is handed out separately because "||" is satisfied by a alone, while "&&"
    // needs the combined answer.
    firstMatched = matchGrammarNode(object, a);
    return firstMatched && matchGrammarNode(object, b);
}

// The cursor must be at start on entry, since the tie trial begins without setting it. Suppose
// both operands alone reach position 1: if the first order then gets to 1 and the second order to
// 2, the second wins and the cursor stays at 2.
OrderChoice chooseOrder(StyleObject &object, const StyleGrammarNode &node, uint64_t start, bool a, uint64_t endA,
                        bool b, uint64_t endB, bool bothNeeded)
{
    // If only one operand matched from start, it has to lead; the other may still match after it.
    if (a != b)
        return {a, false};
    // The operand that got further alone leads: with ends 1 and 2 the second goes first.
    if (endA != endB)
        return {endA > endB, false};
    // A tie: first then second, then second then first.
    bool matched = false;
    bool both = matchInOrder(object, *node.getFirst(), *node.getSecond(), matched);
    if ((bothNeeded ? both : matched) && object.atEnd())
        return {true, true};
    // An order that failed counts as having reached only the start, so the other order wins with
    // any progress.
    const uint64_t reached = (bothNeeded ? both : matched) ? object.getPos() : start;
    object.setPos(start);
    both = matchInOrder(object, *node.getSecond(), *node.getFirst(), matched);
    // The comparison is strict, so two orders that reach equally far leave the choice with the
    // first.
    if ((bothNeeded ? both : matched) && (object.atEnd() || object.getPos() > reached))
        return {false, true};
    object.setPos(start);
    return {true, false};
}

bool matchAlternative(StyleObject &object, const StyleGrammarNode &node, uint64_t start)
{
    // If the first operand reaches the end of the value, the second is not tried, as it could not
    // get further.
    const bool a = matchGrammarNode(object, *node.getFirst());
    if (a && object.atEnd())
        return true;
    const uint64_t endA = object.getPos();
    object.setPos(start);
    const bool b = matchGrammarNode(object, *node.getSecond());
    // The cursor already stands at the second operand's end, which is the right place when the
    // first failed or nothing is left.
    if (b && (!a || object.atEnd()))
        return true;
    const uint64_t endB = object.getPos();
    if (!a && !b)
        return object.restorePos(start);
    // Both matched: the further one wins, the first on a tie. Matching is deterministic, so the
    // winner's end stands for matching it again.
    object.setPos(endB > endA ? endB : endA);
    return true;
}

bool matchAnyOrder(StyleObject &object, const StyleGrammarNode &node, uint64_t start, bool bothNeeded)
{
    const bool a = matchGrammarNode(object, *node.getFirst());
    if (a && object.atEnd())
        return bothNeeded ? object.restorePos(start) : true;
    const uint64_t endA = object.getPos();
    object.setPos(start);
    const bool b = matchGrammarNode(object, *node.getSecond());
    if (b && object.atEnd())
        return bothNeeded ? object.restorePos(start) : true;
    const uint64_t endB = object.getPos();
    object.setPos(start);
    // The cursor was put back just above, so a plain false keeps the rule that a failure leaves it
    // where it was.
    if (!a && !b)
        return false;
    const OrderChoice choice = chooseOrder(object, node, start, a, endA, b, endB, bothNeeded);
    if (choice.done)
        return true;
    const StyleGrammarNode &chosen = choice.firstGoesFirst ? *node.getFirst() : *node.getSecond();
    const StyleGrammarNode &other = choice.firstGoesFirst ? *node.getSecond() : *node.getFirst();
    object.setPos(start);
    // The chosen operand already matched alone from start; matching it again brings the cursor to
    // its end, where the other one is tried.
    if (!matchGrammarNode(object, chosen))
        return object.restorePos(start);
    const bool otherMatched = matchGrammarNode(object, other);
    return !bothNeeded || otherMatched ? true : object.restorePos(start);
}

}  // namespace

bool matchGrammarNodeOnce(StyleObject &object, const StyleGrammarNode &node)
{
    const uint64_t start = object.getPos();
    bool ok = false;
    switch (node.getKind()) {
    case StyleGrammarNode::length: ok = matchLength(object); break;
    case StyleGrammarNode::percentage: ok = matchPercentage(object); break;
    case StyleGrammarNode::keyword: ok = matchKeywordText(object, node.getKeyword()); break;
    case StyleGrammarNode::sequence:
        // Operands go through matchGrammarNode, so their own repeat counts apply. If the second
        // fails, the restore at the end of this function also gives back what the first took.
        ok = matchGrammarNode(object, *node.getFirst()) && matchGrammarNode(object, *node.getSecond());
        break;
    case StyleGrammarNode::alternative: ok = matchAlternative(object, node, start); break;
    case StyleGrammarNode::anyOrder: ok = matchAnyOrder(object, node, start, false); break;
    case StyleGrammarNode::allAnyOrder: ok = matchAnyOrder(object, node, start, true); break;
    default: break;
    }
    return ok ? true : object.restorePos(start);
}

namespace StyleGrammarBuild {

Node keyword(const wchar_t *text)
{
    return std::make_unique<StyleGrammarNode>(text);
}

Node length()
{
    return std::make_unique<StyleGrammarNode>(StyleGrammarNode::length);
}

Node percentage()
{
    return std::make_unique<StyleGrammarNode>(StyleGrammarNode::percentage);
}

namespace {
// A fresh node has the counts 1 and 1, so the check inside the setter cannot throw here.
Node combined(void (StyleGrammarNode::*set)(Node, Node), Node a, Node b)
{
    Node node = std::make_unique<StyleGrammarNode>();
    ((*node).*set)(std::move(a), std::move(b));
    return node;
}
}  // namespace

Node sequence(Node a, Node b)
{
    return combined(&StyleGrammarNode::setSequence, std::move(a), std::move(b));
}

Node alternative(Node a, Node b)
{
    return combined(&StyleGrammarNode::setAlternative, std::move(a), std::move(b));
}

Node anyOrder(Node a, Node b)
{
    return combined(&StyleGrammarNode::setAnyOrder, std::move(a), std::move(b));
}

Node allAnyOrder(Node a, Node b)
{
    return combined(&StyleGrammarNode::setAllAnyOrder, std::move(a), std::move(b));
}

// The node passed in is changed and handed back, not wrapped in a new one, so an earlier repeat
// count on it is replaced. It must not be null.
Node optional(Node a)
{
    a->setOptional();
    return a;
}

}  // namespace StyleGrammarBuild
