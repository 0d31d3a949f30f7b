// Helpers of the value grammars that later work builds, standing in until then. Each accepts
// what it is given, so that no value is wrongly refused; each is removed by the work that builds
// it.
#include "css/values/StyleValueStandIns.h"

#include "core/AsciiCase.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueContext.h"
#include "css/values/StyleValueTypes.h"

// The <image> try of the value-type checker until the function dispatcher checks image
// functions: a balanced function notation is accepted; a vendor prefix marks the value
// proprietary.
bool StyleObject::matchImageFunction(const StyleValueToken &token, bool)
{
    // This test comes first because the steps below need a function name. For a token of another
    // kind the result is false and the proprietary flag stays as it was.
    if (!isFunctionToken(token))
        return false;
    // The name is the key for the comparison below, where it is matched against the start of the
    // token's own text. Both are views, so nothing is copied here.
    const std::wstring_view name = functionName(token);
    // The emptiness test guards name[0]. The flag is set before the notation itself is examined,
    // so it stays set even if the last line returns false. For "-webkit-linear-gradient(red,
    // blue)" the first character is '-', and the flag is set; for "linear-gradient(red, blue)" it
    // is not.
    if (!name.empty() && name[0] == L'-')
        setFlag0x1000();
    const std::wstring_view text = tokenText(token);
    // The helper needs somewhere to write the end of the notation. Here only its yes or no counts,
    // and the position is dropped.
    size_t end = 0;
    // Position 0 is passed because the token text starts with the function name. With a name
    // given, the helper compares instead of scanning: for "image-set(x)" it matches nine
    // characters and then requires '(' at index 9.
    return standInBalancedFunction(text.data(), text.size(), 0, name, end);
}

namespace StyleStandIn {

// These notes have empty bodies and unnamed parameters: a caller can call them unconditionally,
// and the object's flags, cursor and messages are left as they were.
void noteExperimentalFunction(StyleObject &, bool) {}

void noteSvgFont(StyleObject &, const StyleValueToken &) {}
void checkInsecureLink(StyleObject &, std::wstring_view) {}

// The keyword suggestions: none.
std::wstring suggestKeyword(const wchar_t *const *, std::wstring_view) { return {}; }
// The three-dimensional argument grammars of the math functions: no question asked.
bool matrix3dArguments(StyleObject &) { return false; }
// The answer is false without touching the object, so the cursor stays where the caller had it. Do
// not confuse this group with checkRotate3dArguments and its neighbours further down, which walk
// the arguments to the end and accept them.
bool rotate3dArguments(StyleObject &) { return false; }
bool scale3dArguments(StyleObject &) { return false; }
bool translate3dArguments(StyleObject &) { return false; }

// Like the notes above, these two return nothing and change nothing, so the result of a value
// cannot depend on whether they were called.
void addVendorPrefixNote(StyleObject &, uint32_t, int32_t, uint32_t) {}
void addFlexboxSupportNote(StyleObject &, const StyleValueToken &) {}

// The property dispatch's grammars by id: none yet.
bool (*propertyGrammar(uint32_t))(StyleObject &) { return nullptr; }

}  // namespace StyleStandIn

namespace {
const wchar_t *const kPaintKeywords[] = {L"none", L"context-fill", L"context-stroke", L""};
// Used for the fallback after a url in matchPaint. It is kept apart from kPaintKeywords because
// the context keywords are not offered in that position.
const wchar_t *const kNoneKeyword[] = {L"none", L""};
const wchar_t *const kWidthKeywords[] = {L"auto", L"min-content", L"max-content", L"fit-content", L"stretch", L""};
// This list ends in nullptr because the loop in matchTargetFunction stops on a null pointer. The
// keyword lists above are read by matchValueType and end differently, so the two kinds cannot be
// exchanged.
const wchar_t *const kTargetFunctions[] = {L"target-counter", L"target-counters", L"target-text", nullptr};
}  // namespace

// Accepts either a paint keyword or colour alone, or a url with an optional fallback behind it.
// For "url(#g) red" the first attempt fails, the second takes the url and the third takes "red".
bool matchPaint(StyleObject &object)
{
    // Keywords and colours are complete answers, hence the immediate return. A url must stay out
    // of this mask: accepted here, it would return before its fallback was looked at.
    if (object.matchValueType(kPaintKeywords, StyleValueMask::color, 0))
        return true;
    // The null keyword list leaves url as the only thing this call can match. If it fails too, no
    // form of paint fits and the caller gets false.
    if (!object.matchValueType(nullptr, StyleValueMask::url, 0))
        return false;
    // The result is ignored on purpose, since the fallback is optional: "url(#g)" alone is a full
    // match. In "url(#g) context-fill" the second word is not in this shorter list, so it is left
    // for the caller to deal with.
    object.matchValueType(kNoneKeyword, StyleValueMask::color, 0);
    return true;
}

bool matchWidthValue(StyleObject &object)
{
    // Keywords, lengths and percentages are offered in one call, so "auto", "10px" and "50%" take
    // the same path. The nonNegative option goes with the two numeric types, for which a value
    // such as "-10px" is out of range.
    return object.matchValueType(kWidthKeywords, StyleValueMask::length | StyleValueMask::percentage,
                                 StyleValueOption::nonNegative);
}

bool matchKeyframesName(StyleObject &object)
{
    // The order is identifier first, then string; the second matcher runs only if the first one
    // failed. An unquoted name such as fade is for the first, and the same name in quotes is for
    // the second.
    return matchCustomIdent(object) || matchString(object);
}

bool matchTargetFunction(StyleObject &object)
{
    // Tries the names in list order and stops at the first match, so at most one function is taken
    // per call. A new name has to go before the closing nullptr, or the loop will not reach it.
    for (const wchar_t *const *name = kTargetFunctions; *name != nullptr; ++name)
        if (matchFunctionToken(object, *name))
            return true;
    return false;
}

// The math functions, as the number recognisers call them: a balanced notation name(...) is
// accepted.
bool standInBalancedFunction(const wchar_t *text, size_t length, size_t pos, std::wstring_view name, size_t &end)
{
    // Here p moves forward while pos keeps the start of the notation. The output end is written
    // only on the paths that return true; after false it still holds what the caller put there.
    size_t p = pos;
    // There are two ways to get past the name. A given name must be found at pos, while an empty
    // one means that whatever name stands there is read over. Both leave p on the character that
    // has to be '('.
    if (!name.empty()) {
        // Checked before the loop below indexes the text. A name that exactly fills the rest
        // passes: with text "min" and name "min", 3 is not greater than 3, and the refusal comes
        // later, when no '(' follows.
        if (pos + name.size() > length)
            return false;
        // Both sides are lowered, so "CALC(" matches the name "calc" and the caller need not
        // normalise either of them.
        for (size_t i = 0; i < name.size(); ++i)
            if (asciiToLower(text[pos + i]) != asciiToLower(name[i]))
                return false;
        p += name.size();
    } else {
        // A name runs over hyphens, underscores, ASCII letters and digits, and everything from
        // 0x80 up, which covers non-ASCII names. The length is tested first so that text[p] is
        // never read past the end. In "calc(1px)" from position 0, p stops at 4.
        while (p < length && (text[p] == L'-' || text[p] == L'_' || (text[p] >= L'a' && text[p] <= L'z') ||
                              (text[p] >= L'A' && text[p] <= L'Z') || (text[p] >= L'0' && text[p] <= L'9') ||
                              text[p] >= 0x80))
            ++p;
        // No name character was found, so this is not a function notation. A bare group such as
        // "(1 + 2)" is refused here, and so is a position already at the end of the text.
        if (p == pos)
            return false;
    }
    // The parenthesis must follow the name directly: "calc (1px)" is refused because p is on the
    // space. This is the last point at which the result can be false; what stands between the
    // parentheses does not matter to it.
    if (p >= length || text[p] != L'(')
        return false;
    // Counting, not recursing: any depth of parentheses costs no stack.
    size_t depth = 0;
    // The scan starts on the opening parenthesis itself, so depth becomes 1 in the first round and
    // the decrement below can never take it under zero. In "min(1px, (2px))" depth goes 1 at index
    // 3, 2 at 9, 1 at 13 and 0 at 14.
    for (; p < length; ++p) {
        if (text[p] == L'(') {
            ++depth;
        } else if (text[p] == L')') {
            // The decrement comes before the test, so zero means that this character closes the
            // parenthesis opened right after the name. Inner pairs only bring the count back to 1
            // or more, and the scan goes on.
            if (--depth == 0) {
                // The end is exclusive, one past the closing parenthesis, so end - pos is the
                // length of the whole notation. For "min(1px, (2px))" at position 0 that gives 15,
                // and a caller can continue reading from there.
                end = p + 1;
                return true;
            }
        }
    }
    end = length;  // a notation whose closing parenthesis is missing runs to the end
    // This agrees with CSS parsing, where the end of the input closes any open function:
    // "calc(1px" is accepted with end at 8.
    return true;
}

// The flags parameter is unnamed because the answer does not depend on it. As in the helper, end
// has meaning only when the result is true.
bool StyleValueContext::isMathFunction(const wchar_t *text, size_t length, size_t pos, uint32_t, size_t &end)
{
    // The empty name selects the scanning branch, so the caller need not know which function
    // stands at pos. At position 4 of "1px+max(2px, 3px)" the scan reads "max" and sets end to 17.
    return standInBalancedFunction(text, length, pos, {}, end);
}


// ---- The argument grammars of the function table that later work builds ----
// Each accepts: it walks the arguments, dispatching the function notations among them (so that
// their own checks and the value counter still apply), and consumes them all.
namespace {
// The shared body of the argument checks that follow. A change here changes the outcome of all of
// them at once, so a rule for a single function belongs in that function's own body.
bool acceptArguments(StyleObject &arguments)
{
    // The loop ends when nextToken returns null, so empty arguments go straight to accept. Plain
    // tokens are stepped over, and only function tokens are handed on. The result of checkFunction
    // is not used: a nested notation can have its own effects on the way, but its answer does not
    // stop the walk.
    while (const StyleValueToken *token = arguments.nextToken())
        if (arguments.isFunctionToken(*token))
            arguments.checkFunction(*token);
    // Reached only when no token is left, so accept is called with the arguments fully consumed.
    // Its result is what the caller of the individual check receives.
    return arguments.accept();
}
}  // namespace


// Math functions abs() to log().
bool checkAbsArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// Each function keeps its own name and signature although the body is shared. One of them can
// therefore get a grammar of its own without any change to the others or to the code that refers
// to them.
bool checkAddArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkClampArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkExpArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHypotArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLogArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Anchor positioning.
bool checkAnchorArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkAnchoredArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkAnchorSizeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkInsetAreaArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Attr(), ident() and if().
bool checkAttrArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// Conditions and branches are not told apart here. In "if(style(--x: 1): red; else: blue)" the
// style() notation is dispatched, while the colons, the keywords and the colours are only stepped
// over.
bool checkIfArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkIdentArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Image and colour mixing.
bool checkColorContrastArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// Colour arguments follow the common path: in "color-mix(in srgb, red, rgb(0 0 255))" the rgb()
// notation is passed to checkFunction, and the other tokens are just consumed.
bool checkColorMixArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkContrastColorArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCrossFadeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkDeviceCmykArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkElementArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkImageArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkImageSetArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLightDarkArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Font functions.
bool checkAnnotationArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCharacterVariantArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkFontFormatArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTechArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkFormatArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLocalArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Grid functions.
bool checkFitContentArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMinmaxTrackSizeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMinmaxFixedSizeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// The four repeat() checks give the same answer for the same arguments, so at this level it makes
// no difference which of them is chosen for a track list.
bool checkRepeatFixedArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatAutoArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatSubgridArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatTrackArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Filter, matrix, basic shapes and easing.
bool checkBlurArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkBrightnessArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCircleArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkContrastArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCubicBezierArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkDropShadowArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkEllipseArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkGrayscaleArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHueRotateArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkInsetArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkInvertArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLinearArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMatrixArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMatrix3dArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Pseudo-classes, pseudo-elements and generated content.
bool checkCounterArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCountersArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCueArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// Arguments of a pseudo-class are judged outside any declaration. The caller has to keep a
// RunningHostScope alive around such a call if reports are to go to its own host instead of the
// plain one that currentRunnerHost gives otherwise.
bool checkDirArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHasArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHeadingArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHighlightArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHostArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkHostContextArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLangArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLayerArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkLeaderArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Gradients.
bool checkConicGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// A gradient's colour stops may themselves be functions, and the walk dispatches each one in
// source order. The plain and the repeating forms do not differ in this.
bool checkLinearGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRadialGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatingLinearGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatingRadialGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRepeatingConicGradientArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Shapes.
bool checkPolygonArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPathArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRectArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRayArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkShapeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkXywhArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Math and number-valued functions.
bool checkAcosArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkAsinArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkAtanArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkAtan2Arguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkCosArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMaxArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkMinArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkModArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPowArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkProgressArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRemArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRoundArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// For a notation written without arguments, such as "sibling-count()", the loop has nothing to
// read and the call comes down to accept alone.
bool checkSiblingCountArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSiblingIndexArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSignArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSinArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSqrtArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTanArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Selector arguments.
bool checkNthChildArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// An argument such as "2n+1" contains no function notation, so nothing is dispatched and the
// tokens are only consumed.
bool checkNthColArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkNthLastChildArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkNthLastColArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkNthLastOfTypeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkNthOfTypeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPartArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPickerArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScrollButtonArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSelectorArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSlottedArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkViewTransitionGroupArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkViewTransitionImagePairArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkViewTransitionNewArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkViewTransitionOldArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkWhereArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Transforms and filters.
bool checkOpacityArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPerspectiveArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRotateArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRotate3dArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRotateXArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRotateYArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRotateZArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSaturateArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScaleArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScale3dArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScaleXArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScaleYArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScaleZArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSepiaArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSkewArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSkewXArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSkewYArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// Lengths written as math are dispatched one by one: "translate(calc(1px + 2px), 5px)" leads to
// one checkFunction call, for calc(), and the 5px is stepped over.
bool checkTranslateArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTranslate3dArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTranslateXArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTranslateYArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTranslateZArguments(StyleObject &arguments) { return acceptArguments(arguments); }

// Counters, fonts, images, timing, timelines and the rest.
bool checkOrnamentsArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPaintArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkPaletteMixArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkReversedArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkRunningArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkScrollArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkStepsArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkStyleArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkStylesetArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkStylisticArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSuperellipseArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSupportsArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSwashArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkSymbolsArguments(StyleObject &arguments) { return acceptArguments(arguments); }
// This check and the two after it bear the same three names as the entries of kTargetFunctions.
// That list decides whether a token is one of these functions; the checks here deal only with what
// is inside the parentheses.
bool checkTargetCounterArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTargetCountersArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTargetTextArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkTypeArguments(StyleObject &arguments) { return acceptArguments(arguments); }
bool checkViewArguments(StyleObject &arguments) { return acceptArguments(arguments); }
