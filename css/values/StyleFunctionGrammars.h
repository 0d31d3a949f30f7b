/*
 * Declares the checks that decide whether the arguments of a CSS function fit its grammar. They
 * share one signature, so a table can hold them as plain function pointers and one check can hand
 * its work to another. The arguments object carries the tokens, the cursor and the reporting
 * state, so a check needs no other input. A true result doesn't mean that no message was given:
 * several checks report a doubtful value and still accept it. Some also behave differently on a
 * quiet object, where a value that would be reported can fail the match instead.
 */
#pragma once
// The argument grammars of the function table (data/css/function-dispatch.cssfunctions), by family. Each runs on
// a function's arguments object and answers whether they match.
class StyleObject;

// var() and env() (StyleVarEnv.cpp).
bool checkVarArguments(StyleObject &arguments);
bool checkEnvArguments(StyleObject &arguments);

// Math functions abs() to log().
bool checkAbsArguments(StyleObject &arguments);
bool checkAddArguments(StyleObject &arguments);
bool checkClampArguments(StyleObject &arguments);
bool checkExpArguments(StyleObject &arguments);
bool checkHypotArguments(StyleObject &arguments);
bool checkLogArguments(StyleObject &arguments);

// Anchor positioning.
bool checkAnchorArguments(StyleObject &arguments);
bool checkAnchoredArguments(StyleObject &arguments);
bool checkAnchorSizeArguments(StyleObject &arguments);
bool checkInsetAreaArguments(StyleObject &arguments);

// scroll-state() of a container condition (StyleGrammarScrollState.cpp).
bool checkScrollStateArguments(StyleObject &arguments);

// attr(), ident() and if().
bool checkAttrArguments(StyleObject &arguments);
bool checkIfArguments(StyleObject &arguments);
bool checkIdentArguments(StyleObject &arguments);

// Image and colour mixing.
bool checkColorContrastArguments(StyleObject &arguments);
bool checkColorMixArguments(StyleObject &arguments);
bool checkContrastColorArguments(StyleObject &arguments);
bool checkCrossFadeArguments(StyleObject &arguments);
bool checkDeviceCmykArguments(StyleObject &arguments);
bool checkElementArguments(StyleObject &arguments);
bool checkImageArguments(StyleObject &arguments);
bool checkImageSetArguments(StyleObject &arguments);
bool checkLightDarkArguments(StyleObject &arguments);

// Font functions (StyleFontFunctions.cpp).
bool checkAnnotationArguments(StyleObject &arguments);
// Takes identifiers separated by commas, where checkAnnotationArguments takes just one.
bool checkCharacterVariantArguments(StyleObject &arguments);
// False when there is no token. An unknown keyword is reported and still accepted, and a string is
// accepted unchecked.
bool checkFontFormatArguments(StyleObject &arguments);
// Gives its support note first, then reads a comma list with matchFontTech. An unknown item is
// taken with a message while reporting, but fails when quiet.
bool checkTechArguments(StyleObject &arguments);
// Stricter than checkFontFormatArguments on keywords: an unknown one is put back and the result is
// false. A string of any text is accepted, at most with a warning.
bool checkFormatArguments(StyleObject &arguments);
// Accepts one string, even an empty one, which is reported, or an unquoted name of several
// identifiers.
bool checkLocalArguments(StyleObject &arguments);

// Grid functions.
bool checkFitContentArguments(StyleObject &arguments);
bool checkMinmaxTrackSizeArguments(StyleObject &arguments);
bool checkMinmaxFixedSizeArguments(StyleObject &arguments);
bool checkRepeatFixedArguments(StyleObject &arguments);
bool checkRepeatAutoArguments(StyleObject &arguments);
bool checkRepeatSubgridArguments(StyleObject &arguments);
bool checkRepeatTrackArguments(StyleObject &arguments);

// Filter, matrix, basic shapes and easing.
bool checkBlurArguments(StyleObject &arguments);
// Hands over to checkOpacityArguments, as the contrast(), grayscale() and invert() checks do. A
// change to the opacity() grammar therefore changes all of these functions.
bool checkBrightnessArguments(StyleObject &arguments);
// An empty list matches. Otherwise it needs a radius, an "at" position or both, in that order. An
// "at" without a position is reported: after a radius the radius still counts, but alone it gives
// false.
bool checkCircleArguments(StyleObject &arguments);
// Has no rule of its own: contrast() accepts just what opacity() accepts.
bool checkContrastArguments(StyleObject &arguments);
// Needs four numbers with commas between them. The first and third should lie from 0 to 1, and one
// outside is reported but kept: in cubic-bezier(1.5, 0, 1, 2) the 1.5 is reported, while the 2 is
// free to exceed 1. An empty list gives false, and a failed match puts the cursor back.
bool checkCubicBezierArguments(StyleObject &arguments);
// The lengths are required and the colour is optional, in either order: "2px 3px red" and "red 2px
// 3px" both match, but "red" alone doesn't. Two lengths are needed; a third must not be negative.
bool checkDropShadowArguments(StyleObject &arguments);
// Follows the same path as circle(), but its size is two radii: ellipse(10px 20px) matches and
// ellipse(10px) doesn't.
bool checkEllipseArguments(StyleObject &arguments);
// Forwards to the opacity() check, like brightness().
bool checkGrayscaleArguments(StyleObject &arguments);
// Accepts one angle, a zero without a unit, or an empty list.
bool checkHueRotateArguments(StyleObject &arguments);
// Reads one to four lengths or percentages, then tries the rounding part. The result of that
// second step is ignored, so leaving the rounding out doesn't fail the match.
bool checkInsetArguments(StyleObject &arguments);
// Forwards to the opacity() check as well.
bool checkInvertArguments(StyleObject &arguments);
// Checks the stops of the easing function linear(), by way of matchLinearStopList. The gradient
// has a check of its own, checkLinearGradientArguments.
bool checkLinearArguments(StyleObject &arguments);
// Needs exactly six numbers, so five or seven fail. The list also allows for the spaces that an
// SVG transform attribute may put between them.
bool checkMatrixArguments(StyleObject &arguments);
// Shares its code with matrix() and differs only in the count, which is exactly 16.
bool checkMatrix3dArguments(StyleObject &arguments);

// Pseudo-classes, pseudo-elements and generated content (StylePseudoFunctions.cpp).
bool checkCounterArguments(StyleObject &arguments);
bool checkCountersArguments(StyleObject &arguments);
bool checkCueArguments(StyleObject &arguments);
bool checkDirArguments(StyleObject &arguments);
bool checkHasArguments(StyleObject &arguments);
bool checkHeadingArguments(StyleObject &arguments);
bool checkHighlightArguments(StyleObject &arguments);
bool checkHostArguments(StyleObject &arguments);
bool checkHostContextArguments(StyleObject &arguments);
bool checkLangArguments(StyleObject &arguments);
bool checkLayerArguments(StyleObject &arguments);
bool checkLeaderArguments(StyleObject &arguments);

// Gradients.
bool checkConicGradientArguments(StyleObject &arguments);
bool checkLinearGradientArguments(StyleObject &arguments);
bool checkRadialGradientArguments(StyleObject &arguments);
bool checkRepeatingLinearGradientArguments(StyleObject &arguments);
bool checkRepeatingRadialGradientArguments(StyleObject &arguments);
bool checkRepeatingConicGradientArguments(StyleObject &arguments);

// Shapes.
bool checkPolygonArguments(StyleObject &arguments);
bool checkPathArguments(StyleObject &arguments);
// The basic shapes circle(), ellipse() and inset() are declared with the filter functions above
// and not in this group.
bool checkRectArguments(StyleObject &arguments);
bool checkRayArguments(StyleObject &arguments);
bool checkShapeArguments(StyleObject &arguments);
bool checkXywhArguments(StyleObject &arguments);

// Math and number-valued functions.
bool checkAcosArguments(StyleObject &arguments);
bool checkAsinArguments(StyleObject &arguments);
bool checkAtanArguments(StyleObject &arguments);
bool checkAtan2Arguments(StyleObject &arguments);
bool checkCosArguments(StyleObject &arguments);
bool checkMaxArguments(StyleObject &arguments);
bool checkMinArguments(StyleObject &arguments);
bool checkModArguments(StyleObject &arguments);
bool checkPowArguments(StyleObject &arguments);
bool checkProgressArguments(StyleObject &arguments);
bool checkRemArguments(StyleObject &arguments);
bool checkRoundArguments(StyleObject &arguments);
bool checkSiblingCountArguments(StyleObject &arguments);
bool checkSiblingIndexArguments(StyleObject &arguments);
bool checkSignArguments(StyleObject &arguments);
bool checkSinArguments(StyleObject &arguments);
bool checkSqrtArguments(StyleObject &arguments);
bool checkTanArguments(StyleObject &arguments);

// Selector arguments.
bool checkNthChildArguments(StyleObject &arguments);
bool checkNthColArguments(StyleObject &arguments);
bool checkNthLastChildArguments(StyleObject &arguments);
bool checkNthLastColArguments(StyleObject &arguments);
bool checkNthLastOfTypeArguments(StyleObject &arguments);
bool checkNthOfTypeArguments(StyleObject &arguments);
bool checkPartArguments(StyleObject &arguments);
bool checkPickerArguments(StyleObject &arguments);
bool checkScrollButtonArguments(StyleObject &arguments);
bool checkSelectorArguments(StyleObject &arguments);
bool checkSlottedArguments(StyleObject &arguments);
// The name and class argument of every ::view-transition-*() pseudo-element.
bool checkViewTransitionArguments(StyleObject &arguments);
bool checkWhereArguments(StyleObject &arguments);

// Transforms and filters.
bool checkOpacityArguments(StyleObject &arguments);
bool checkPerspectiveArguments(StyleObject &arguments);
bool checkRotateArguments(StyleObject &arguments);
bool checkRotate3dArguments(StyleObject &arguments);
bool checkRotateXArguments(StyleObject &arguments);
bool checkRotateYArguments(StyleObject &arguments);
bool checkRotateZArguments(StyleObject &arguments);
// A filter function like blur(), but it is kept with the transform family, next to opacity().
bool checkSaturateArguments(StyleObject &arguments);
bool checkScaleArguments(StyleObject &arguments);
bool checkScale3dArguments(StyleObject &arguments);
bool checkScaleXArguments(StyleObject &arguments);
bool checkScaleYArguments(StyleObject &arguments);
bool checkScaleZArguments(StyleObject &arguments);
// Kept here for the same reason as saturate(), apart from the filter functions that forward to the
// opacity() check.
bool checkSepiaArguments(StyleObject &arguments);
bool checkSkewArguments(StyleObject &arguments);
bool checkSkewXArguments(StyleObject &arguments);
bool checkSkewYArguments(StyleObject &arguments);
bool checkTranslateArguments(StyleObject &arguments);
bool checkTranslate3dArguments(StyleObject &arguments);
bool checkTranslateXArguments(StyleObject &arguments);
bool checkTranslateYArguments(StyleObject &arguments);
bool checkTranslateZArguments(StyleObject &arguments);

// Counters, fonts, images, timing, timelines and the rest.
bool checkOrnamentsArguments(StyleObject &arguments);
bool checkPaintArguments(StyleObject &arguments);
bool checkPaletteMixArguments(StyleObject &arguments);
bool checkReversedArguments(StyleObject &arguments);
bool checkRunningArguments(StyleObject &arguments);
bool checkScrollArguments(StyleObject &arguments);
bool checkStepsArguments(StyleObject &arguments);
bool checkStyleArguments(StyleObject &arguments);
bool checkStylesetArguments(StyleObject &arguments);
bool checkStylisticArguments(StyleObject &arguments);
bool checkSuperellipseArguments(StyleObject &arguments);
bool checkSupportsArguments(StyleObject &arguments);
bool checkSwashArguments(StyleObject &arguments);
bool checkSymbolsArguments(StyleObject &arguments);
bool checkTargetCounterArguments(StyleObject &arguments);
bool checkTargetCountersArguments(StyleObject &arguments);
bool checkTargetTextArguments(StyleObject &arguments);
bool checkTypeArguments(StyleObject &arguments);
bool checkViewArguments(StyleObject &arguments);
