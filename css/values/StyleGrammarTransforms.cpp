// The transform grammars and the transform-origin tree.
#include "css/values/StyleGrammarTransforms.h"

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarTree.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePositions.h"

using namespace std::string_view_literals;

using namespace StyleGrammarBuild;

namespace {

const wchar_t *const kTransforms2d[] = {L"matrix", L"translate", L"translateX", L"translateY", L"scale", L"scaleX",
                                        L"scaleY", L"rotate",    L"skew",       L"skewX",      L"skewY", L""};
const wchar_t *const kTransforms3d[] = {
    L"perspective", L"matrix3d", L"translate3d", L"translateZ", L"scale3d", L"scaleZ",
    L"rotate3d",    L"rotateX",  L"rotateY",     L"rotateZ",    L""};
const wchar_t *const kTransformStyles[] = {L"flat", L"preserve-3d", L""};

bool matchFunctionOfTable(StyleObject &object, const wchar_t *const *names)
{
    for (const wchar_t *const *name = names; **name != 0; ++name)
        if (matchFunctionToken(object, *name))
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

std::unique_ptr<StyleGrammarNode> buildTransformOriginTree()
{
    Node one =
        alternative(percentOrLength(),
                    alternative(keyword(L"left"), alternative(oneOf(L"center", L"right", L"top"), keyword(L"bottom"))));
    Node horizontal = alternative(percentOrLength(), oneOf(L"left", L"center", L"right"));
    Node vertical = alternative(percentOrLength(), oneOf(L"top", L"center", L"bottom"));
    Node two = sequence(sequence(std::move(horizontal), std::move(vertical)), optional(length()));
    Node edges = sequence(allAnyOrder(oneOf(L"center", L"left", L"right"), oneOf(L"center", L"top", L"bottom")),
                          optional(length()));
    return alternative(alternative(std::move(one), std::move(two)), std::move(edges));
}

}  // namespace

const StyleGrammarNode &StylePositionTrees::transformOrigin()
{
    if (transformOriginTree == nullptr)
        transformOriginTree = buildTransformOriginTree();
    return *transformOriginTree;
}

bool checkTransform(StyleObject &object)
{
    return object.matchKeywordText(L"none"sv) || matchTransformList(object);
}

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

bool checkTransformStyle(StyleObject &object)
{
    return object.matchKeywordTable(kTransformStyles);
}

bool checkTranslate(StyleObject &object)
{
    if (object.matchKeywordText(L"none"sv))
        return true;
    if (!matchLengthPercentage(object))
        return false;
    if (matchLengthPercentage(object))
        matchLength(object);
    return true;
}
