/*
 * Holds the table of CSS functions and functional selectors, split by first letter, that tells how
 * the arguments of each name are checked and which messages go with a refusal. styleFunctionRows()
 * folds the first character of a name to upper case, turns it into an index into kLetters and
 * hands out a view of that letter's rows. This only narrows the search: the caller still has to
 * compare whole names in row order, because a name can have several rows that differ in grid
 * context. No call changes the data, so calls may come in any order.
 */
#include "css/values/StyleFunctionTable.h"

#include <array>

#include "css/values/StyleCalc.h"
#include "css/values/StyleFunctionGrammars.h"

namespace {

using K = StyleFunctionKind;
using M = CheckMessage;
namespace O = StyleFunctionOption;

// Rows: name, kind, grammar, msgId, its message, the message inside @supports, whether an empty
// argument list is refused and by which message, options, grid context. Within a letter the order
// is the order of the tries; minmax() and repeat() keep their grid rows before the row that
// accepts them unchecked outside the grid grammars.
const StyleFunctionEntry kRowsA[] = {
    {L"abs", K::arguments, checkAbsArguments, 2023042700, M::cssFunctionSyntax2023042700,
     M::cssFunctionSupports2023042700, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"add", K::arguments, checkAddArguments, 2022061703, M::cssFunctionSyntax2022061703,
     M::cssFunctionSupports2022061703, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"anchor", K::arguments, checkAnchorArguments, 2024060302, M::cssFunctionSyntax2024060302,
     M::cssFunctionSupports2024060302, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"anchored", K::arguments, checkAnchoredArguments, 2025121601, M::cssFunctionSyntax2025121601,
     M::cssFunctionSupports2025121601, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"anchor-size", K::arguments, checkAnchorSizeArguments, 2024060306, M::cssFunctionSyntax2024060306,
     M::cssFunctionSupports2024060306, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"annotation", K::arguments, checkAnnotationArguments, 2020070705, M::cssFunctionSyntax2020070705,
     M::cssFunctionSupports2020070705, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"acos", K::arguments, checkAcosArguments, 2023042604, M::cssFunctionSyntax2023042604,
     M::cssFunctionSupports2023042604, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"asin", K::arguments, checkAsinArguments, 2023042605, M::cssFunctionSyntax2023042605,
     M::cssFunctionSupports2023042605, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"atan", K::arguments, checkAtanArguments, 2023042606, M::cssFunctionSyntax2023042606,
     M::cssFunctionSupports2023042606, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"atan2", K::arguments, checkAtan2Arguments, 2023042607, M::cssFunctionSyntax2023042607,
     M::cssFunctionSupports2023042607, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"attr", K::arguments, checkAttrArguments, 2014120900, M::cssFunctionSyntax2014120900,
     M::cssFunctionSupports2014120900, false, M::cssFunctionNoArguments, 0, nullptr},
};
// Both rows show the plain pattern to copy for a new function: a grammar, its own id and two
// messages, then false with the shared cssFunctionNoArguments. Throughout the tables a row with
// false carries that shared message as a filler, and a row with true names a numbered message of
// its own. Change the flag and the message together, or an empty argument list would be refused
// with the general text.
const StyleFunctionEntry kRowsB[] = {
    {L"blur", K::arguments, checkBlurArguments, 2014112605, M::cssFunctionSyntax2014112605,
     M::cssFunctionSupports2014112605, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"brightness", K::arguments, checkBrightnessArguments, 2014112606, M::cssFunctionSyntax2014112606,
     M::cssFunctionSupports2014112606, false, M::cssFunctionNoArguments, 0, nullptr},
};
// Shorter names stand before longer ones that begin with them here: calc before calc-size, color
// before color-mix, counter before counters. Names must therefore be compared over their full
// length; a test for a common beginning would stop at calc for calc-size and run the wrong
// grammar. Where an empty list is refused in this letter, its message number is one above the
// row's own id, as with clamp: 2020081300 for the syntax and 2020081301 for no arguments. The row
// for color has the colour kind, so it has no grammar here.
const StyleFunctionEntry kRowsC[] = {
    {L"calc", K::arguments, checkCalcArguments, 2014121100, M::cssFunctionSyntax2014121100,
     M::cssFunctionSupports2014121100, true, M::cssFunctionNoArguments2014121101, 0, nullptr},
    {L"calc-size", K::arguments, checkCalcSizeArguments, 2025020200, M::cssFunctionSyntax2025020200,
     M::cssFunctionSupports2025020200, true, M::cssFunctionNoArguments2025020201, 0, nullptr},
    {L"character-variant", K::arguments, checkCharacterVariantArguments, 2020070702, M::cssFunctionSyntax2020070702,
     M::cssFunctionSupports2020070702, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"circle", K::arguments, checkCircleArguments, 2014112500, M::cssFunctionSyntax2014112500,
     M::cssFunctionSupports2014112500, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"clamp", K::arguments, checkClampArguments, 2020081300, M::cssFunctionSyntax2020081300,
     M::cssFunctionSupports2020081300, true, M::cssFunctionNoArguments2020081301, 0, nullptr},
    {L"color", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"color-contrast", K::arguments, checkColorContrastArguments, 2022041503, M::cssFunctionSyntax2022041503,
     M::cssFunctionSupports2022041503, true, M::cssFunctionNoArguments2022041504, 0, nullptr},
    {L"color-mix", K::arguments, checkColorMixArguments, 2022041500, M::cssFunctionSyntax2022041500,
     M::cssFunctionSupports2022041500, true, M::cssFunctionNoArguments2022041501, 0, nullptr},
    {L"conic-gradient", K::arguments, checkConicGradientArguments, 2018041803, M::cssFunctionSyntax2018041803,
     M::cssFunctionSupports2018041803, false, M::cssFunctionNoArguments, 0x1 | O::byFeatureNotes, nullptr},
    {L"contrast", K::arguments, checkContrastArguments, 2014112607, M::cssFunctionSyntax2014112607,
     M::cssFunctionSupports2014112607, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"contrast-color", K::arguments, checkContrastColorArguments, 2025093004, M::cssFunctionSyntax2025093004,
     M::cssFunctionSupports2025093004, true, M::cssFunctionNoArguments2025093005, 0, nullptr},
    {L"cos", K::arguments, checkCosArguments, 2023042602, M::cssFunctionSyntax2023042602,
     M::cssFunctionSupports2023042602, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"counter", K::arguments, checkCounterArguments, 2016100304, M::cssFunctionSyntax2016100304,
     M::cssFunctionSupports2016100304, true, M::cssFunctionNoArguments2016100305, 0, nullptr},
    {L"counters", K::arguments, checkCountersArguments, 2016100306, M::cssFunctionSyntax2016100306,
     M::cssFunctionSupports2016100306, true, M::cssFunctionNoArguments2016100307, 0, nullptr},
    {L"cross-fade", K::arguments, checkCrossFadeArguments, 2020092200, M::cssFunctionSyntax2020092200,
     M::cssFunctionSupports2020092200, true, M::cssFunctionNoArguments2020092201, 0, nullptr},
    {L"cubic-bezier", K::arguments, checkCubicBezierArguments, 2014120500, M::cssFunctionSyntax2014120500,
     M::cssFunctionSupports2014120500, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"cue", K::arguments, checkCueArguments, 2020051403, M::cssFunctionSyntax2020051403,
     M::cssFunctionSupports2020051403, false, M::cssFunctionNoArguments, 0, nullptr},
};
// The rows are not sorted by name, as dir after drop-shadow shows, so a binary search over a
// letter would miss entries; the rows have to be walked from the first. device-cmyk takes a
// grammar of its own through the arguments kind, unlike rgb or lab, which have the colour kind and
// a null grammar.
const StyleFunctionEntry kRowsD[] = {
    {L"device-cmyk", K::arguments, checkDeviceCmykArguments, 2021091502, M::cssFunctionSyntax2021091502,
     M::cssFunctionSupports2021091502, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"drop-shadow", K::arguments, checkDropShadowArguments, 2014112613, M::cssFunctionSyntax2014112613,
     M::cssFunctionSupports2014112613, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"dir", K::arguments, checkDirArguments, 2020051806, M::cssFunctionSyntax2020051806,
     M::cssFunctionSupports2020051806, false, M::cssFunctionNoArguments, 0, nullptr},
};
// env is the one row with the env kind. It still carries a grammar, an id and a message for the
// empty list, so a special kind does not by itself mean that the grammar pointer is null. Code
// that reads a row has to look at the pointer or know the kind before it makes the call. exp and
// the two rows above env are ordinary argument checks that leave an empty list to the grammar.
const StyleFunctionEntry kRowsE[] = {
    {L"ellipse", K::arguments, checkEllipseArguments, 2014112502, M::cssFunctionSyntax2014112502,
     M::cssFunctionSupports2014112502, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"element", K::arguments, checkElementArguments, 2018112102, M::cssFunctionSyntax2018112102,
     M::cssFunctionSupports2018112102, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"env", K::env, checkEnvArguments, 2019052200, M::cssFunctionSyntax2019052200, M::cssFunctionSupports2019052200,
     true, M::cssFunctionNoArguments2019052201, 0, nullptr},
    {L"exp", K::arguments, checkExpArguments, 2023042714, M::cssFunctionSyntax2023042714,
     M::cssFunctionSupports2023042714, false, M::cssFunctionNoArguments, 0, nullptr},
};
// font-tech uses checkTechArguments, the same grammar as tech under T, so a change to that grammar
// affects both names. The rows still differ in what they report: font-tech has its own id,
// 2024031308, and refuses an empty list with message 2024031309, while the tech row does not
// refuse an empty list through its flag. fit-content is the only row of this letter with the flag
// off.
const StyleFunctionEntry kRowsF[] = {
    {L"fit-content", K::arguments, checkFitContentArguments, 2018091301, M::cssFunctionSyntax2018091301,
     M::cssFunctionSupports2018091301, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"font-format", K::arguments, checkFontFormatArguments, 2024031306, M::cssFunctionSyntax2024031306,
     M::cssFunctionSupports2024031306, true, M::cssFunctionNoArguments2024031307, 0, nullptr},
    {L"font-tech", K::arguments, checkTechArguments, 2024031308, M::cssFunctionSyntax2024031308,
     M::cssFunctionSupports2024031308, true, M::cssFunctionNoArguments2024031309, 0, nullptr},
    {L"format", K::arguments, checkFormatArguments, 2019031200, M::cssFunctionSyntax2019031200,
     M::cssFunctionSupports2019031200, true, M::cssFunctionNoArguments2019031201, 0, nullptr},
};
// A letter with a single name still gets an array, because letter() takes its row count from an
// array type. A further name can be added here without touching kLetters.
const StyleFunctionEntry kRowsG[] = {
    {L"grayscale", K::arguments, checkGrayscaleArguments, 2014112607, M::cssFunctionSyntax2014112607,
     M::cssFunctionSupports2014112607, false, M::cssFunctionNoArguments, 0, nullptr},
};
// hsl, hsla and hwb have the colour kind. Their grammar is null, their id is -1 and both messages
// are the general invalid ones, a set of values that goes together in each row without a grammar.
// A reader of the table must branch on the kind before it calls the grammar, or it would call
// through a null pointer. host stands before host-context, so here too only a comparison of the
// full name tells the two apart.
const StyleFunctionEntry kRowsH[] = {
    {L"has", K::arguments, checkHasArguments, 2024100801, M::cssFunctionSyntax2024100801,
     M::cssFunctionSupports2024100801, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"heading", K::arguments, checkHeadingArguments, 2025111201, M::cssFunctionSyntax2025111201,
     M::cssFunctionSupports2025111201, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"hsl", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"hsla", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"hue-rotate", K::arguments, checkHueRotateArguments, 2014112612, M::cssFunctionSyntax2014112612,
     M::cssFunctionSupports2014112612, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"hwb", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"highlight", K::arguments, checkHighlightArguments, 2023100201, M::cssFunctionSyntax2023100201,
     M::cssFunctionSupports2023100201, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"host", K::arguments, checkHostArguments, 2020092500, M::cssFunctionSyntax2020092500,
     M::cssFunctionSupports2020092500, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"host-context", K::arguments, checkHostContextArguments, 2020051802, M::cssFunctionSyntax2020051802,
     M::cssFunctionSupports2020051802, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"hypot", K::arguments, checkHypotArguments, 2023042710, M::cssFunctionSyntax2023042710,
     M::cssFunctionSupports2023042710, false, M::cssFunctionNoArguments, 0, nullptr},
};
// None of these rows refuses an empty list through the flag, so whether image() or inset() may be
// empty is left to the grammar that is run on it. There are no arrays for J and K, which follow in
// the alphabet; their slots in kLetters keep the default empty value.
const StyleFunctionEntry kRowsI[] = {
    {L"if", K::arguments, checkIfArguments, 2025092600, M::cssFunctionSyntax2025092600,
     M::cssFunctionSupports2025092600, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"ident", K::arguments, checkIdentArguments, 2025092800, M::cssFunctionSyntax2025092800,
     M::cssFunctionSupports2025092800, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"image", K::arguments, checkImageArguments, 2018112100, M::cssFunctionSyntax2018112100,
     M::cssFunctionSupports2018112100, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"image-set", K::arguments, checkImageSetArguments, 2020092301, M::cssFunctionSyntax2020092301,
     M::cssFunctionSupports2020092301, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"inset", K::arguments, checkInsetArguments, 2014112400, M::cssFunctionSyntax2014112400,
     M::cssFunctionSupports2014112400, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"inset-area", K::arguments, checkInsetAreaArguments, 2024060303, M::cssFunctionSyntax2024060303,
     M::cssFunctionSupports2024060303, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"invert", K::arguments, checkInvertArguments, 2014112608, M::cssFunctionSyntax2014112608,
     M::cssFunctionSupports2014112608, false, M::cssFunctionNoArguments, 0, nullptr},
};
// linear-gradient stands before linear, the reverse of the order used for calc and calc-size,
// which does no harm as long as full names are compared. Six rows refuse an empty list with a
// message of their own, from lang to local, while layer and log leave that case to their grammars.
// lab and lch have the colour kind and so no grammar.
const StyleFunctionEntry kRowsL[] = {
    {L"lab", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"lang", K::arguments, checkLangArguments, 2024080500, M::cssFunctionSyntax2024080500,
     M::cssFunctionSupports2024080500, true, M::cssFunctionNoArguments2024080501, 0, nullptr},
    {L"layer", K::arguments, checkLayerArguments, 2022071504, M::cssFunctionSyntax2022071504,
     M::cssFunctionSupports2022071504, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"lch", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"leader", K::arguments, checkLeaderArguments, 2016100300, M::cssFunctionSyntax2016100300,
     M::cssFunctionSupports2016100300, true, M::cssFunctionNoArguments2016100301, 0, nullptr},
    {L"light-dark", K::arguments, checkLightDarkArguments, 2024040201, M::cssFunctionSyntax2024040201,
     M::cssFunctionSupports2024040201, true, M::cssFunctionNoArguments2024040202, 0, nullptr},
    {L"linear-gradient", K::arguments, checkLinearGradientArguments, 2023031604, M::cssFunctionSyntax2023031604,
     M::cssFunctionSupports2023031604, true, M::cssFunctionNoArguments2023031605, 0, nullptr},
    {L"linear", K::arguments, checkLinearArguments, 2023021600, M::cssFunctionSyntax2023021600,
     M::cssFunctionSupports2023021600, true, M::cssFunctionNoArguments2023021601, 0, nullptr},
    {L"local", K::arguments, checkLocalArguments, 2020070606, M::cssFunctionSyntax2020070606,
     M::cssFunctionSupports2020070606, true, M::cssFunctionNoArguments2020070607, 0, nullptr},
    {L"log", K::arguments, checkLogArguments, 2023042712, M::cssFunctionSyntax2023042712,
     M::cssFunctionSupports2023042712, false, M::cssFunctionNoArguments, 0, nullptr},
};
// minmax has three rows and their order matters. The first two are tied to the contexts
// grid-track-size and grid-fixed-size; the third has no context and the unchecked kind, so it has
// no grammar to run. In a search that stops at the first fitting row, moving the third one up
// would let minmax() pass unchecked inside the grid grammars as well. A new grid context for
// minmax therefore belongs above the unchecked row. max and min refuse an empty list, each with
// its own message.
const StyleFunctionEntry kRowsM[] = {
    {L"matrix", K::arguments, checkMatrixArguments, 2014112517, M::cssFunctionSyntax2014112517,
     M::cssFunctionSupports2014112517, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"matrix3d", K::arguments, checkMatrix3dArguments, 2014112518, M::cssFunctionSyntax2014112518,
     M::cssFunctionSupports2014112518, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"max", K::arguments, checkMaxArguments, 2020081305, M::cssFunctionSyntax2020081305,
     M::cssFunctionSupports2020081305, true, M::cssFunctionNoArguments2020081306, 0, nullptr},
    {L"min", K::arguments, checkMinArguments, 2020081303, M::cssFunctionSyntax2020081303,
     M::cssFunctionSupports2020081303, true, M::cssFunctionNoArguments2020081304, 0, nullptr},
    {L"minmax", K::arguments, checkMinmaxTrackSizeArguments, 2018091302, M::cssFunctionSyntax2018091302,
     M::cssFunctionSupports2018091302, false, M::cssFunctionNoArguments, 0, L"grid-track-size"},
    {L"minmax", K::arguments, checkMinmaxFixedSizeArguments, 2018091303, M::cssFunctionSyntax2018091303,
     M::cssFunctionSupports2018091303, false, M::cssFunctionNoArguments, 0, L"grid-fixed-size"},
    {L"minmax", K::unchecked, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"mod", K::arguments, checkModArguments, 2023042708, M::cssFunctionSyntax2023042708,
     M::cssFunctionSupports2023042708, false, M::cssFunctionNoArguments, 0, nullptr},
};
// Each of these rows refuses an empty list. Unlike elsewhere, the message number for that case
// cannot be had by adding one to the id: nth-child has 2024031101 for its syntax but 2024031300
// for no arguments, and the numbers then run on in row order up to 2024031305 for nth-of-type.
// Look the number up in the row instead of working it out.
const StyleFunctionEntry kRowsN[] = {
    {L"nth-child", K::arguments, checkNthChildArguments, 2024031101, M::cssFunctionSyntax2024031101,
     M::cssFunctionSupports2024031101, true, M::cssFunctionNoArguments2024031300, 0, nullptr},
    {L"nth-col", K::arguments, checkNthColArguments, 2024031204, M::cssFunctionSyntax2024031204,
     M::cssFunctionSupports2024031204, true, M::cssFunctionNoArguments2024031301, 0, nullptr},
    {L"nth-last-child", K::arguments, checkNthLastChildArguments, 2024031201, M::cssFunctionSyntax2024031201,
     M::cssFunctionSupports2024031201, true, M::cssFunctionNoArguments2024031302, 0, nullptr},
    {L"nth-last-col", K::arguments, checkNthLastColArguments, 2024031205, M::cssFunctionSyntax2024031205,
     M::cssFunctionSupports2024031205, true, M::cssFunctionNoArguments2024031303, 0, nullptr},
    {L"nth-last-of-type", K::arguments, checkNthLastOfTypeArguments, 2024031203, M::cssFunctionSyntax2024031203,
     M::cssFunctionSupports2024031203, true, M::cssFunctionNoArguments2024031304, 0, nullptr},
    {L"nth-of-type", K::arguments, checkNthOfTypeArguments, 2024031202, M::cssFunctionSyntax2024031202,
     M::cssFunctionSupports2024031202, true, M::cssFunctionNoArguments2024031305, 0, nullptr},
};
// oklab and oklch go the way of the other colour rows, with a null grammar and the id -1. opacity
// and ornaments are plain argument checks, so this letter mixes rows with and without a grammar,
// and the kind has to be read per row and not per letter.
const StyleFunctionEntry kRowsO[] = {
    {L"oklab", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"oklch", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"opacity", K::arguments, checkOpacityArguments, 2014112609, M::cssFunctionSyntax2014112609,
     M::cssFunctionSupports2014112609, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"ornaments", K::arguments, checkOrnamentsArguments, 2020070704, M::cssFunctionSyntax2020070704,
     M::cssFunctionSupports2020070704, false, M::cssFunctionNoArguments, 0, nullptr},
};
// Each row here has the arguments kind, a grammar, no options and no grid context, and leaves an
// empty list to its grammar. A name starting with Q would need its own array after this one and a
// new line in kLetters, since that slot is empty.
const StyleFunctionEntry kRowsP[] = {
    {L"perspective", K::arguments, checkPerspectiveArguments, 2014112600, M::cssFunctionSyntax2014112600,
     M::cssFunctionSupports2014112600, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"polygon", K::arguments, checkPolygonArguments, 2019092005, M::cssFunctionSyntax2019092005,
     M::cssFunctionSupports2019092005, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"paint", K::arguments, checkPaintArguments, 2021090304, M::cssFunctionSyntax2021090304,
     M::cssFunctionSupports2021090304, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"path", K::arguments, checkPathArguments, 2020050701, M::cssFunctionSyntax2020050701,
     M::cssFunctionSupports2020050701, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"part", K::arguments, checkPartArguments, 2020051203, M::cssFunctionSyntax2020051203,
     M::cssFunctionSupports2020051203, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"picker", K::arguments, checkPickerArguments, 2025062705, M::cssFunctionSyntax2025062705,
     M::cssFunctionSupports2025062705, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"pow", K::arguments, checkPowArguments, 2023042717, M::cssFunctionSyntax2023042717,
     M::cssFunctionSupports2023042717, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"palette-mix", K::arguments, checkPaletteMixArguments, 2024012400, M::cssFunctionSyntax2024012400,
     M::cssFunctionSupports2024012400, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"progress", K::arguments, checkProgressArguments, 2025092504, M::cssFunctionSyntax2025092504,
     M::cssFunctionSupports2025092504, false, M::cssFunctionNoArguments, 0, nullptr},
};
// repeat has five rows: four for the fixed, auto, subgrid and track contexts of the grid grammars,
// then one without context and without a check. The unchecked row must stay last of the five, or
// it would be met first and hide the grammars above it. The gradients differ in their options:
// radial ones carry 0x1, repeating-conic-gradient adds byFeatureNotes just as conic-gradient does,
// and repeating-linear-gradient has 0 but refuses an empty list. Keep the plain and the repeating
// form of a gradient in step when the options change.
const StyleFunctionEntry kRowsR[] = {
    {L"rect", K::arguments, checkRectArguments, 2014112604, M::cssFunctionSyntax2014112604,
     M::cssFunctionSupports2014112604, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rem", K::arguments, checkRemArguments, 2023042707, M::cssFunctionSyntax2023042707,
     M::cssFunctionSupports2023042707, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"reversed", K::arguments, checkReversedArguments, 2022051100, M::cssFunctionSyntax2022051100,
     M::cssFunctionSupports2022051100, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rgb", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"rgba", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"rotate", K::arguments, checkRotateArguments, 2014112514, M::cssFunctionSyntax2014112514,
     M::cssFunctionSupports2014112514, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rotate3d", K::arguments, checkRotate3dArguments, 2014112603, M::cssFunctionSyntax2014112603,
     M::cssFunctionSupports2014112603, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rotateX", K::arguments, checkRotateXArguments, 2014112503, M::cssFunctionSyntax2014112503,
     M::cssFunctionSupports2014112503, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rotateY", K::arguments, checkRotateYArguments, 2014112504, M::cssFunctionSyntax2014112504,
     M::cssFunctionSupports2014112504, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"rotateZ", K::arguments, checkRotateZArguments, 2014112505, M::cssFunctionSyntax2014112505,
     M::cssFunctionSupports2014112505, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"round", K::arguments, checkRoundArguments, 2023042705, M::cssFunctionSyntax2023042705,
     M::cssFunctionSupports2023042705, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"radial-gradient", K::arguments, checkRadialGradientArguments, 2014120203, M::cssFunctionSyntax2014120203,
     M::cssFunctionSupports2014120203, false, M::cssFunctionNoArguments, 0x1, nullptr},
    {L"repeating-linear-gradient", K::arguments, checkRepeatingLinearGradientArguments, 2023031606,
     M::cssFunctionSyntax2023031606, M::cssFunctionSupports2023031606, true, M::cssFunctionNoArguments2023031607, 0,
     nullptr},
    {L"repeating-radial-gradient", K::arguments, checkRepeatingRadialGradientArguments, 2014120204,
     M::cssFunctionSyntax2014120204, M::cssFunctionSupports2014120204, false, M::cssFunctionNoArguments, 0x1, nullptr},
    {L"repeating-conic-gradient", K::arguments, checkRepeatingConicGradientArguments, 2018041804,
     M::cssFunctionSyntax2018041804, M::cssFunctionSupports2018041804, false, M::cssFunctionNoArguments,
     0x1 | O::byFeatureNotes, nullptr},
    {L"repeat", K::arguments, checkRepeatFixedArguments, 2018091304, M::cssFunctionSyntax2018091304,
     M::cssFunctionSupports2018091304, false, M::cssFunctionNoArguments, 0, L"grid-fixed-repeat"},
    {L"repeat", K::arguments, checkRepeatAutoArguments, 2018091305, M::cssFunctionSyntax2018091305,
     M::cssFunctionSupports2018091305, false, M::cssFunctionNoArguments, 0, L"grid-auto-repeat"},
    {L"repeat", K::arguments, checkRepeatSubgridArguments, 2019061101, M::cssFunctionSyntax2019061101,
     M::cssFunctionSupports2019061101, false, M::cssFunctionNoArguments, 0, L"grid-subgrid-repeat"},
    {L"repeat", K::arguments, checkRepeatTrackArguments, 2018091702, M::cssFunctionSyntax2018091702,
     M::cssFunctionSupports2018091702, false, M::cssFunctionNoArguments, 0, L"grid-track-repeat"},
    {L"repeat", K::unchecked, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
    {L"ray", K::arguments, checkRayArguments, 2020050700, M::cssFunctionSyntax2020050700,
     M::cssFunctionSupports2020050700, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"running", K::arguments, checkRunningArguments, 2024050200, M::cssFunctionSyntax2024050200,
     M::cssFunctionSupports2024050200, false, M::cssFunctionNoArguments, 0, nullptr},
};
// scaleX, skewY and similar names are stored in mixed case, as rotateX is under R. CSS function
// names match without regard to ASCII case, so a comparison has to ignore case on both sides;
// lowering only the name from the style sheet would never meet these rows. scale, scale3d and
// scaleX also share a beginning, which again calls for full-length comparison. No row in this
// letter uses options, a grid context or the refusal of an empty list.
const StyleFunctionEntry kRowsS[] = {
    {L"saturate", K::arguments, checkSaturateArguments, 2014112610, M::cssFunctionSyntax2014112610,
     M::cssFunctionSupports2014112610, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scale", K::arguments, checkScaleArguments, 2014112601, M::cssFunctionSyntax2014112601,
     M::cssFunctionSupports2014112601, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scale3d", K::arguments, checkScale3dArguments, 2014112519, M::cssFunctionSyntax2014112519,
     M::cssFunctionSupports2014112519, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scaleX", K::arguments, checkScaleXArguments, 2014112506, M::cssFunctionSyntax2014112506,
     M::cssFunctionSupports2014112506, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scaleY", K::arguments, checkScaleYArguments, 2014112507, M::cssFunctionSyntax2014112507,
     M::cssFunctionSupports2014112507, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scaleZ", K::arguments, checkScaleZArguments, 2014112508, M::cssFunctionSyntax2014112508,
     M::cssFunctionSupports2014112508, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scroll", K::arguments, checkScrollArguments, 2024041801, M::cssFunctionSyntax2024041801,
     M::cssFunctionSupports2024041801, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"scroll-button", K::arguments, checkScrollButtonArguments, 2025062701, M::cssFunctionSyntax2025062701,
     M::cssFunctionSupports2025062701, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"selector", K::arguments, checkSelectorArguments, 2021081001, M::cssFunctionSyntax2021081001,
     M::cssFunctionSupports2021081001, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sepia", K::arguments, checkSepiaArguments, 2014112611, M::cssFunctionSyntax2014112611,
     M::cssFunctionSupports2014112611, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"shape", K::arguments, checkShapeArguments, 2025100101, M::cssFunctionSyntax2025100101,
     M::cssFunctionSupports2025100101, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sibling-count", K::arguments, checkSiblingCountArguments, 2025092401, M::cssFunctionSyntax2025092401,
     M::cssFunctionSupports2025092401, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sibling-index", K::arguments, checkSiblingIndexArguments, 2025092402, M::cssFunctionSyntax2025092402,
     M::cssFunctionSupports2025092402, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sign", K::arguments, checkSignArguments, 2023042703, M::cssFunctionSyntax2023042703,
     M::cssFunctionSupports2023042703, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sin", K::arguments, checkSinArguments, 2023042600, M::cssFunctionSyntax2023042600,
     M::cssFunctionSupports2023042600, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"skew", K::arguments, checkSkewArguments, 2014112602, M::cssFunctionSyntax2014112602,
     M::cssFunctionSupports2014112602, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"skewX", K::arguments, checkSkewXArguments, 2014112509, M::cssFunctionSyntax2014112509,
     M::cssFunctionSupports2014112509, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"skewY", K::arguments, checkSkewYArguments, 2014112510, M::cssFunctionSyntax2014112510,
     M::cssFunctionSupports2014112510, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"slotted", K::arguments, checkSlottedArguments, 2020051301, M::cssFunctionSyntax2020051301,
     M::cssFunctionSupports2020051301, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"sqrt", K::arguments, checkSqrtArguments, 2023042718, M::cssFunctionSyntax2023042718,
     M::cssFunctionSupports2023042718, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"steps", K::arguments, checkStepsArguments, 2014120503, M::cssFunctionSyntax2014120503,
     M::cssFunctionSupports2014120503, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"style", K::arguments, checkStyleArguments, 2022120605, M::cssFunctionSyntax2022120605,
     M::cssFunctionSupports2022120605, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"styleset", K::arguments, checkStylesetArguments, 2020070701, M::cssFunctionSyntax2020070701,
     M::cssFunctionSupports2020070701, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"stylistic", K::arguments, checkStylisticArguments, 2020070700, M::cssFunctionSyntax2020070700,
     M::cssFunctionSupports2020070700, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"superellipse", K::arguments, checkSuperellipseArguments, 2025091800, M::cssFunctionSyntax2025091800,
     M::cssFunctionSupports2025091800, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"supports", K::arguments, checkSupportsArguments, 2022071506, M::cssFunctionSyntax2022071506,
     M::cssFunctionSupports2022071506, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"swash", K::arguments, checkSwashArguments, 2020070703, M::cssFunctionSyntax2020070703,
     M::cssFunctionSupports2020070703, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"symbols", K::arguments, checkSymbolsArguments, 2021090208, M::cssFunctionSyntax2021090208,
     M::cssFunctionSupports2021090208, false, M::cssFunctionNoArguments, 0, nullptr},
};
// tech shares checkTechArguments with font-tech but reports under its own id, 2023041004, and
// leaves an empty list to the grammar. An edit to that grammar has to suit both callers.
// target-counter and target-counters differ by the last letter only and have separate grammars, so
// a cut-off comparison would mix them up.
const StyleFunctionEntry kRowsT[] = {
    {L"tan", K::arguments, checkTanArguments, 2023042601, M::cssFunctionSyntax2023042601,
     M::cssFunctionSupports2023042601, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"target-counter", K::arguments, checkTargetCounterArguments, 2021090202, M::cssFunctionSyntax2021090202,
     M::cssFunctionSupports2021090202, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"target-counters", K::arguments, checkTargetCountersArguments, 2021090203, M::cssFunctionSyntax2021090203,
     M::cssFunctionSupports2021090203, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"target-text", K::arguments, checkTargetTextArguments, 2021090204, M::cssFunctionSyntax2021090204,
     M::cssFunctionSupports2021090204, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"tech", K::arguments, checkTechArguments, 2023041004, M::cssFunctionSyntax2023041004,
     M::cssFunctionSupports2023041004, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"translate", K::arguments, checkTranslateArguments, 2014112515, M::cssFunctionSyntax2014112515,
     M::cssFunctionSupports2014112515, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"translate3d", K::arguments, checkTranslate3dArguments, 2014112516, M::cssFunctionSyntax2014112516,
     M::cssFunctionSupports2014112516, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"translateX", K::arguments, checkTranslateXArguments, 2014112511, M::cssFunctionSyntax2014112511,
     M::cssFunctionSupports2014112511, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"translateY", K::arguments, checkTranslateYArguments, 2014112512, M::cssFunctionSyntax2014112512,
     M::cssFunctionSupports2014112512, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"translateZ", K::arguments, checkTranslateZArguments, 2014112513, M::cssFunctionSyntax2014112513,
     M::cssFunctionSupports2014112513, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"type", K::arguments, checkTypeArguments, 2021090304, M::cssFunctionSyntax2021090304,
     M::cssFunctionSupports2021090304, false, M::cssFunctionNoArguments, 0, nullptr},
};
// url has a kind of its own and a null grammar, so nothing in this row can check its content;
// whoever reads the table has to handle the kind. In CSS an unquoted url() is read as one token
// and not as a list of arguments, which sets it apart from the functions with a grammar.
const StyleFunctionEntry kRowsU[] = {
    {L"url", K::url, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, false,
     M::cssFunctionNoArguments, 0, nullptr},
};
// var has its own kind, like env, and also a grammar and a refusal of the empty list. Its message
// for no arguments, 2016052301, is not next to its id, so the two numbers must be kept as they
// stand. The view-transition names are four separate rows with separate grammars, and view comes
// before them, so it must not be taken as a match for the longer names.
const StyleFunctionEntry kRowsV[] = {
    {L"var", K::var, checkVarArguments, 2014112513, M::cssFunctionSyntax2014112513, M::cssFunctionSupports2014112513,
     true, M::cssFunctionNoArguments2016052301, 0, nullptr},
    {L"view", K::arguments, checkViewArguments, 2023033101, M::cssFunctionSyntax2023033101,
     M::cssFunctionSupports2023033101, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"view-transition-group", K::arguments, checkViewTransitionGroupArguments, 2023100602,
     M::cssFunctionSyntax2023100602, M::cssFunctionSupports2023100602, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"view-transition-image-pair", K::arguments, checkViewTransitionImagePairArguments, 2023100603,
     M::cssFunctionSyntax2023100603, M::cssFunctionSupports2023100603, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"view-transition-new", K::arguments, checkViewTransitionNewArguments, 2023100605, M::cssFunctionSyntax2023100605,
     M::cssFunctionSupports2023100605, false, M::cssFunctionNoArguments, 0, nullptr},
    {L"view-transition-old", K::arguments, checkViewTransitionOldArguments, 2023100604, M::cssFunctionSyntax2023100604,
     M::cssFunctionSupports2023100604, false, M::cssFunctionNoArguments, 0, nullptr},
};
// One plain row, with the empty list left to the grammar.
const StyleFunctionEntry kRowsW[] = {
    {L"where", K::arguments, checkWhereArguments, 2020052204, M::cssFunctionSyntax2020052204,
     M::cssFunctionSupports2020052204, false, M::cssFunctionNoArguments, 0, nullptr},
};
// X is the last letter that has a slot. A name starting with Y or Z needs more than an array of
// rows: kLetters must grow beyond 24 entries, and the upper bound in styleFunctionRows() must move
// with it, or the new rows would never be returned.
const StyleFunctionEntry kRowsX[] = {
    {L"xywh", K::arguments, checkXywhArguments, 2024040300, M::cssFunctionSyntax2024040300,
     M::cssFunctionSupports2024040300, false, M::cssFunctionNoArguments, 0, nullptr},
};

// Pairs a row array with its length, so that arrays of different sizes fit into one table. The
// member defaults make an untouched slot an empty range, which is what the letters without names
// rely on.
struct Letter {
    // Points at one of the constant arrays above and owns nothing. Those arrays live as long as
    // the program, so the pointer never dangles.
    const StyleFunctionEntry *rows = nullptr;
    // Zero goes together with the null pointer above; a loop over such a slot ends before it reads
    // a row.
    size_t count = 0;
};

// Taking the array by reference keeps its size in the type, so N is deduced and the count follows
// the rows when one is added or removed. A plain pointer would not compile here, which rules out a
// wrong length. Standard C++ has no arrays of zero length, so a letter without names is left out
// of kLetters instead of getting an empty array.
template <size_t N>
constexpr Letter letter(const StyleFunctionEntry (&rows)[N])
{
    // The array decays to a pointer to its first row. Only its address is used, not the content,
    // so this can run at compile time although the row arrays are not declared constexpr.
    return {rows, N};
}

// By letter, 'A' to 'X'; letters without names stay empty.
constexpr std::array<Letter, 24> kLetters = [] {
    // The braces give each of the 24 slots its member defaults, a null pointer and zero rows.
    // Slots that are not assigned below keep these values.
    std::array<Letter, 24> letters{};
    // The index is the distance from A, so A gets 0, C gets 2 and X gets 23. styleFunctionRows()
    // computes the same distance from the wide character, and the two must stay alike. An array of
    // rows that is not entered here can never be found, even if it is filled correctly.
    letters['A' - 'A'] = letter(kRowsA);
    letters['B' - 'A'] = letter(kRowsB);
    letters['C' - 'A'] = letter(kRowsC);
    letters['D' - 'A'] = letter(kRowsD);
    letters['E' - 'A'] = letter(kRowsE);
    letters['F' - 'A'] = letter(kRowsF);
    letters['G' - 'A'] = letter(kRowsG);
    letters['H' - 'A'] = letter(kRowsH);
    letters['I' - 'A'] = letter(kRowsI);
    letters['L' - 'A'] = letter(kRowsL);
    letters['M' - 'A'] = letter(kRowsM);
    letters['N' - 'A'] = letter(kRowsN);
    letters['O' - 'A'] = letter(kRowsO);
    letters['P' - 'A'] = letter(kRowsP);
    // Slot 16, for Q, is passed over and stays empty as well.
    letters['R' - 'A'] = letter(kRowsR);
    letters['S' - 'A'] = letter(kRowsS);
    letters['T' - 'A'] = letter(kRowsT);
    letters['U' - 'A'] = letter(kRowsU);
    letters['V' - 'A'] = letter(kRowsV);
    letters['W' - 'A'] = letter(kRowsW);
    // This fills slot 23, the last one. Since the table is built during compilation, an index of
    // 24 for Y would be out of range and stop the build, not write past the end at run time.
    letters['X' - 'A'] = letter(kRowsX);
    return letters;
}();

}  // namespace

// Returns the rows for the first character of a function name, in either case. The span refers to
// the constant arrays, so it may be kept and needs no freeing. An empty span means that no name in
// the table starts with this character; a span with rows does not yet mean that the name is known,
// only that there are candidates to compare. Pass the first character without any leading blank,
// because nothing is skipped here.
std::span<const StyleFunctionEntry> styleFunctionRows(wchar_t c)
{
    // Folds ASCII letters only, so the result does not depend on the locale: r is 17 places after
    // a and becomes R. Other characters, accented letters among them, stay as they are and are
    // turned away by the range check.
    if (c >= L'a' && c <= L'z')
        c = static_cast<wchar_t>(c - L'a' + L'A');
    // Has to come after the folding, since small letters lie above X and would be refused. It
    // catches y and z, now Y and Z, the hyphen that opens vendor-prefixed names, the underscore,
    // the null character and anything beyond ASCII. It also keeps the subtraction below from going
    // negative and the index from passing 23.
    if (c < L'A' || c > L'X')
        return {};
    // For r the index is 17, the slot that holds kRowsR. The range check has to hold before this
    // line, because the array's operator[] is not required to test its index.
    const Letter &l = kLetters[static_cast<size_t>(c - L'A')];
    // For J, K and Q this gives a null pointer with length 0, which is a valid empty span, so
    // these letters need no branch of their own and look to the caller just like a character out
    // of range.
    return {l.rows, l.count};
}
