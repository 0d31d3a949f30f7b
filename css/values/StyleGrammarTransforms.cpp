// The transform grammars and the transform-origin tree.
#include "css/values/StyleGrammarTransforms.h"

#include <span>
#include <string_view>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarTree.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

using namespace StyleGrammarBuild;

namespace {

// Measured here: the function matcher walks them for every transform token.
const std::wstring_view kTransforms2d[] = {L"matrix"sv, L"translate"sv, L"translateX"sv, L"translateY"sv,
                                           L"scale"sv,  L"scaleX"sv,    L"scaleY"sv,     L"rotate"sv,
                                           L"skew"sv,   L"skewX"sv,     L"skewY"sv};
// Kept apart from the 2D names; matchTransformFunction walks this table when none of those
// matched.
const std::wstring_view kTransforms3d[] = {L"perspective"sv, L"matrix3d"sv, L"translate3d"sv, L"translateZ"sv,
                                           L"scale3d"sv,     L"scaleZ"sv,   L"rotate3d"sv,    L"rotateX"sv,
                                           L"rotateY"sv,     L"rotateZ"sv};

// Tries the names in table order and stops at the first that matches, so the matched function's
// tokens are consumed once.
bool matchFunctionOfTable(StyleObject &object, std::span<const std::wstring_view> names)
{
    for (const std::wstring_view name : names)
        if (matchFunctionToken(object, name))
            return true;
    return false;
}

// <percentage> | <length>, the percentage first.
Node percentOrLength()
{
    return alternative(percentage(), length());
}

// [ a | [ b | c ] ]
Node oneOf(const wchar_t *a, const wchar_t *b, const wchar_t *c)
{
    return alternative(keyword(a), alternative(keyword(b), keyword(c)));
}

// Joins three forms: a single value, a horizontal then vertical pair, and two keywords in any
// order. The last is there for "top left", which the pair refuses because top is no horizontal
// value. Both two-value forms may end in a length for the z offset.
std::unique_ptr<StyleGrammarNode> buildTransformOriginTree()
{
    Node one =
        alternative(percentOrLength(),
                    alternative(keyword(L"left"), alternative(oneOf(L"center", L"right", L"top"), keyword(L"bottom"))));
    Node horizontal = alternative(percentOrLength(), oneOf(L"left", L"center", L"right"));
    Node vertical = alternative(percentOrLength(), oneOf(L"top", L"center", L"bottom"));
    Node two = sequence(sequence(std::move(horizontal), std::move(vertical)), optional(length()));
    // Keywords only, because a bare length or percentage doesn't tell which axis it belongs to
    // once the order is free.
    Node edges = sequence(allAnyOrder(oneOf(L"center", L"left", L"right"), oneOf(L"center", L"top", L"bottom")),
                          optional(length()));
    return alternative(alternative(std::move(one), std::move(two)), std::move(edges));
}

}  // namespace

// Builds the tree on the first call and keeps it in the member, so later calls reuse it and the
// returned reference points into this object.
const StyleGrammarNode &StylePositionTrees::transformOrigin()
{
    if (transformOriginTree == nullptr)
        transformOriginTree = buildTransformOriginTree();
    return *transformOriginTree;
}

bool checkTransform(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchTransformList(object);
}

// The options must be set before run(), which does the matching and returns the result.
bool matchTransformList(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchTransformFunction, 1, 0, nullptr);
    list.setSvgCommas();
    list.setExpected(L"<transform-function>");
    return list.run();
}

bool matchTransformFunction(StyleObject &object)
{
    if (object.tokenCount() == 0)
        return false;
    return matchFunctionOfTable(object, kTransforms2d) || matchFunctionOfTable(object, kTransforms3d);
}

bool checkTransformOrigin(StyleObject &object)
{
    return matchGrammarNode(object, positionTreesOf(object).transformOrigin());
}

// Takes one to three values after none is ruled out.
bool checkTranslate(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    if (!matchLengthPercentage(object))
        return false;
    // The third value is tried only after a second, and must be a length: "10px 20% 5px" is taken
    // whole, while "10px 20% 30%" leaves 30% unconsumed. Both results are optional, so neither
    // changes the return value.
    if (matchLengthPercentage(object))
        matchLength(object);
    return true;
}
