// The two position grammar trees; their grouping decides ties, so it follows the grammar as
// written, operand for operand.
#include "css/values/StylePositions.h"
#include "core/MessageIds.h"

#include "core/Exception.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleGrammarTree.h"
#include "css/values/StyleObject.h"

using namespace StyleGrammarBuild;

namespace {

// <percentage> | <length> (an offset after an edge keyword).
Node percentOrLength()
{
    return alternative(percentage(), length());
}

// [ a | b ] <offset>: an edge with its offset, optional or not.
Node edgeWithOffset(const wchar_t *a, const wchar_t *b, bool offsetOptional)
{
    Node offset = percentOrLength();
    if (offsetOptional)
        offset = optional(std::move(offset));
    return sequence(alternative(keyword(a), keyword(b)), std::move(offset));
}

// [ <percentage> | [ <length> | [ a | [ center | b ] ] ] ]
Node bgTwoComponent(const wchar_t *a, const wchar_t *b)
{
    return alternative(percentage(),
                       alternative(length(), alternative(keyword(a), alternative(keyword(L"center"), keyword(b)))));
}

// [ [ a | center ] | b ]
Node positionKeyword(const wchar_t *a, const wchar_t *b)
{
    return alternative(alternative(keyword(a), keyword(L"center")), keyword(b));
}

// [ [ [ [ a | center ] | b ] | <length> ] | <percentage> ]
Node positionComponent(const wchar_t *a, const wchar_t *b)
{
    return alternative(alternative(positionKeyword(a, b), length()), percentage());
}

}  // namespace

StylePositionTrees::StylePositionTrees() = default;
StylePositionTrees::~StylePositionTrees() = default;

std::unique_ptr<StyleGrammarNode> StylePositionTrees::buildBgPositionTree()
{
    Node one = alternative(
        length(),
        alternative(
            percentage(),
            alternative(keyword(L"bottom"),
                        alternative(keyword(L"top"), alternative(keyword(L"right"),
                                                                 alternative(keyword(L"left"), keyword(L"center")))))));
    Node pair = allAnyOrder(alternative(keyword(L"center"), edgeWithOffset(L"left", L"right", true)),
                            alternative(keyword(L"center"), edgeWithOffset(L"top", L"bottom", true)));
    Node two = sequence(bgTwoComponent(L"left", L"right"), bgTwoComponent(L"top", L"bottom"));
    return alternative(std::move(one), alternative(std::move(pair), std::move(two)));
}

std::unique_ptr<StyleGrammarNode> StylePositionTrees::buildPositionTree()
{
    Node four = allAnyOrder(edgeWithOffset(L"left", L"right", false), edgeWithOffset(L"top", L"bottom", false));
    Node keys = anyOrder(positionKeyword(L"left", L"right"), positionKeyword(L"top", L"bottom"));
    Node two = sequence(positionComponent(L"left", L"right"), optional(positionComponent(L"top", L"bottom")));
    return alternative(std::move(four), alternative(std::move(keys), std::move(two)));
}

void StylePositionTrees::ensure()
{
    if (built())
        return;
    try {
        std::unique_ptr<StyleGrammarNode> bg = buildBgPositionTree();
        std::unique_ptr<StyleGrammarNode> plain = buildPositionTree();
        bgPositionTree = std::move(bg);
        positionTree = std::move(plain);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::positionTreeFault, e);
    }
}

StylePositionTrees &sharedPositionTrees()
{
    // The trees are the same grammar in every run: building them made about fifty heap blocks
    // for each page or sheet with a position in it.
    static const std::unique_ptr<StylePositionTrees> trees = [] {
        auto made = std::make_unique<StylePositionTrees>();
        made->ensure();
        made->transformOrigin();
        return made;
    }();
    return *trees;
}

StylePositionTrees &positionTreesOf(StyleObject &object)
{
    if (StyleReporter *reporter = object.getValArgs())
        if (StylePositionTrees *kept = reporter->positionTrees())
            return *kept;
    // A record without a reporter of a run (a test's) still gets trees; one set serves the thread.
    thread_local StylePositionTrees own;
    return own;
}

bool matchPositionTree(StyleObject &object)
{
    StylePositionTrees &trees = positionTreesOf(object);
    trees.ensure();
    return matchGrammarNode(object, trees.position());
}

bool matchBgPositionTree(StyleObject &object)
{
    StylePositionTrees &trees = positionTreesOf(object);
    trees.ensure();
    return matchGrammarNode(object, trees.bgPosition());
}
