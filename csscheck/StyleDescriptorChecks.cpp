// The declarations of descriptor at-rules (@counter-style, @font-face, @font-feature-values and
// its feature value blocks, @font-palette-values, @function, @position-try, @property,
// @view-transition, @viewport, @color-profile): which names each accepts and the grammar of each
// descriptor. A name not accepted clears the record's accepted flag; the declaration check then
// reports it. Descriptors refuse the CSS-wide keywords (the runner's option).
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "css/db/StylePropertyFamilies.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCheckArgs.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarArguments.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StylePropertyGrammars.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "css/values/StyleVendorExtension.h"
#include "css/values/StyleViewportDescriptors.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

using Ctx = StyleDeclContext;
using Args = StyleChecker::checkStyleDeclarationArgsClass;

// Descriptor ids (data/css/property-ids.cssids): a descriptor's id is the property id of its name.
namespace Id = CssPropertyId;

// The support notes some descriptors ask for: message id and option bits.
struct SupportNote {
    // Read by checkFontFaceDescriptor: an id of 0 or more asks for addPropertySupportNote after
    // the grammar has run, a negative one skips that call.
    int32_t messageId;
    uint32_t options;
};

const wchar_t *const kFontDisplay[] = {L"auto", L"block", L"swap", L"fallback", L"optional", L""};
const wchar_t *const kRenderingIntents[] = {L"relative-colorimetric", L"absolute-colorimetric", L"perceptual",
                                            L"saturation", L""};
const wchar_t *const kSpeakAs[] = {L"auto", L"bullets", L"numbers", L"words", L"spell-out", L""};
const wchar_t *const kSystems[] = {L"cyclic", L"numeric", L"alphabetic", L"symbolic", L"additive", L""};
const wchar_t *const kBasePalettes[] = {L"light", L"dark", L""};
const wchar_t *const kTruth[] = {L"true", L"false", L""};
const wchar_t *const kAutoOrNone[] = {L"auto", L"none", L""};
const wchar_t *const kNormal[] = {L"normal", L""};
const wchar_t *const kWeightWords[] = {L"normal", L"bold", L""};
// The CSS2 descriptors of @font-face, accepted without a look at the value.
const wchar_t *const kCss2FontFaceNames[] = {
    L"baseline", L"bbox",  L"cap-height", L"centerline",   L"definition-src", L"descent",  L"mathline", L"slope",
    L"stemh",    L"stemv", L"topline",    L"units-per-em", L"widths",         L"x-height", L""};

bool keywords(StyleObject &object, const wchar_t *const *table)
{
    return matchKeywordTable(object, table);
}

// A list of the item with its expected-value text.
bool list(StyleObject &object, uint32_t mode, StyleGrammarRef item, uint64_t minimum, uint64_t maximum,
          const wchar_t *expected)
{
    // The open-ended lists below, such as symbols and src, pass a maximum of 0; the fixed ones
    // pass their real count, as panose-1 does with 10 and 10.
    StyleListMatcher matcher(&object, mode, item, minimum, maximum, nullptr);
    // With a null text the matcher keeps whatever wording it has by itself, so nested lists can
    // leave the message to the outer one.
    if (expected != nullptr)
        matcher.setExpected(expected);
    return matcher.run();
}

bool isPropertyNamed(const StyleObject &object, uint32_t id)
{
    return object.isPropertyId(id);
}

// ---- @counter-style ----

// <symbol> = <string> | <image> | <custom-ident>
bool matchSymbol(StyleObject &object)
{
    return object.matchValueType(nullptr, StyleValueMask::string | StyleValueMask::image, 0) ||
           matchCustomIdent(object);
}

// <integer> && <symbol>, each exactly once.
bool matchIntegerAndSymbol(StyleObject &object)
{
    // Both orders are tried from the same start. `3 "*"` goes through the first branch and `"*" 3`
    // through the second. Once the first half has matched, the other half decides: a lone `3` puts
    // the position back, so nothing stays consumed after a failure.
    const uint64_t saved = object.getPos();
    if (matchInteger(object))
        return object.acceptOrRestore(matchSymbol(object), saved);
    if (matchSymbol(object))
        return object.acceptOrRestore(matchInteger(object), saved);
    return object.restorePos(saved);
}

bool matchRangeBound(StyleObject &object)
{
    return matchKeywordText(object, L"infinite") || matchAnyInteger(object);
}

// Gives the numeric value of an unquoted number token. The word `infinite` and quoted text return
// false with the value untouched, which is how matchRangePair leaves open-ended pairs out of its
// order test.
bool plainNumber(StyleObject &object, const StyleValueToken &token, double &value)
{
    if (object.isQuoted(token) || token.kind != StyleTokenKind::number)
        return false;
    const std::wstring_view text = object.tokenText(token);
    const StyleNumberRead read = readStyleNumber({text.data(), text.size()}, 0);
    // The token kind alone is not relied on: the text must also read as a number before its value
    // is used.
    if ((read.flags & StyleNumberFlag::noNumber) != 0)
        return false;
    value = read.value;
    return true;
}

// Two bounds; a pair whose upper bound is below its lower one fails quietly, and is reported
// (and still taken) while reporting.
bool matchRangePair(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // The wording is given only when the object is the range descriptor itself. For another object
    // the text is null and the list keeps its own wording.
    const wchar_t *expected = isPropertyNamed(object, Id::range) ? L"\"<integer> | infinite\" value" : nullptr;
    if (!list(object, StyleListMatcher::spaceItems, matchRangeBound, 2, 2, expected))
        return false;
    const StyleValueToken *second = object.lastToken();
    const StyleValueToken *first = object.tokenBeforeLast();
    double low = 0;
    double high = 0;
    // The position must have moved by at least two tokens, so that the last two tokens belong to
    // this pair and not to text before it. For `10 5`, low is 10 and high is 5, so the pair is out
    // of order. `5 5` passes because the test is strict, and `infinite 5` passes because its first
    // bound is no plain number.
    if (object.getPos() - saved >= 2 && first != nullptr && second != nullptr && plainNumber(object, *first, low) &&
        plainNumber(object, *second, high) && high < low) {
        // A quiet run is a trial match, so the bad pair simply does not match and the position
        // goes back. A reporting run goes on to the message and then accepts the pair, so the same
        // value is not also refused as a whole.
        if (object.isQuiet())
            return object.restorePos(saved);
        // The token texts are views without a promised terminator, while the message arguments
        // take C strings. The copies must live until report returns.
        const std::wstring lower(object.tokenText(*first));
        const std::wstring upper(object.tokenText(*second));
        object.report(CheckMessage::cssCounterRangeBounds, second, {.text1 = lower.c_str(), .text2 = upper.c_str()});
    }
    return object.accept();
}

// Tries the one-word systems first, then `fixed` with its optional number, then `extends` with its
// required name.
bool checkCounterSystem(StyleObject &object)
{
    if (matchKeywordTable(object, kSystems))
        return true;
    if (matchKeywordText(object, L"fixed")) {
        // The result is dropped on purpose, because the number is optional: `fixed` and `fixed 3`
        // both match. Anything else after the word stays unread.
        matchAnyInteger(object);
        return true;
    }
    // Saved before `extends` is read, so that the word is given back when no counter style name
    // follows it.
    const uint64_t saved = object.getPos();
    if (matchKeywordText(object, L"extends"))
        return object.acceptOrRestore(matchCounterStyleName(object), saved);
    return false;
}

// Picks the grammar by descriptor id without running it. Null means that @counter-style has no
// such descriptor, and checkDescriptor turns that into the not-valid-here flag, so a new
// descriptor needs a case here to be accepted.
StylePropertyGrammar counterStyleGrammar(uint32_t id)
{
    switch (id) {
    case Id::additiveSymbols:
        return [](StyleObject &o) {
            return list(o, StyleListMatcher::commaItems, matchIntegerAndSymbol, 1, 0,
                        L"\"<integer [0,\u221E]> && <symbol>\" value");
        };
    case Id::fallback: return matchCounterStyleName;
    case Id::negative:
        return [](StyleObject &o) {
            if (!matchSymbol(o))
                return false;
            // The second symbol is optional and its result is ignored: one symbol goes before the
            // number, two go around it, as in `"(" ")"`.
            matchSymbol(o);
            return true;
        };
    case Id::pad: return matchIntegerAndSymbol;
    case Id::prefix:
    case Id::suffix: return matchSymbol;
    case Id::range:
        return [](StyleObject &o) {
            // `auto` stands alone. Otherwise each comma item is a pair of bounds, as in `1 3, 5
            // infinite`, and the order of the bounds is checked pair by pair in matchRangePair,
            // not across pairs.
            return matchKeywordText(o, L"auto") || list(o, StyleListMatcher::commaItems, matchRangePair, 1, 0, nullptr);
        };
    // The fixed words are tried before a counter style name, so a word such as `bullets` is taken
    // as the keyword.
    case Id::speakAs: return [](StyleObject &o) { return keywords(o, kSpeakAs) || matchCounterStyleName(o); };
    case Id::symbols:
        return [](StyleObject &o) {
            return list(o, StyleListMatcher::spaceItems, matchSymbol, 1, 0, textRow(TextRow::csscheckSymbolsExpected));
        };
    case Id::system: return checkCounterSystem;
    default: return nullptr;
    }
}

// ---- @font-face ----

bool matchNormalOrNonNegativePercentage(StyleObject &object)
{
    return matchKeywordTable(object, kNormal) || matchNonNegativePercentage(object);
}

// One width describes a single face and two a range. `auto` is matched outside the list, so it is
// not offered as one end of a range by this function.
bool checkFontFaceWidth(StyleObject &object)
{
    return matchKeywordText(object, L"auto") ||
           list(object, StyleListMatcher::spaceItems, checkFontWidth, 1, 2, nullptr);
}

// Decides on the first token alone. `auto` and `normal` are accepted without a note, `italic` and
// `oblique` ask for the italic text note, and another word puts the position back so that the
// value fails as a whole.
bool checkFontFaceStyle(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"auto") || object.isKeyword(*token, L"normal"))
        return object.accept();
    if (object.isKeyword(*token, L"italic")) {
        addItalicTextNote(object, *token);
        return object.accept();
    }
    if (!object.isKeyword(*token, L"oblique"))
        return object.restorePos(saved);
    addItalicTextNote(object, *token);
    // The angles are optional, so the list's result is not used, and a bare `oblique` does not
    // start the list at all. One angle gives a fixed slant and two a range, as in `oblique 10deg
    // 20deg`.
    if (!object.atEnd())
        list(object, StyleListMatcher::spaceItems, matchAngle, 1, 2, nullptr);
    return object.accept();
}

// One end of a weight range: a word from the table or a number held to the limits 1 and 1000.
// `auto` is missing here because it may only stand for the whole descriptor.
bool matchFontFaceWeightItem(StyleObject &object)
{
    StyleValueRange range;
    range.setMinimum(1);
    range.setMaximum(1000);
    return matchKeywordTable(object, kWeightWords) ||
           object.matchValueType(nullptr, StyleValueMask::number, StyleValueOption::report, &range);
}

// Takes `auto`, or one or two weights: `400` names one weight and `100 900` the span of a variable
// font. The report option in the item lets a number outside the limits be reported there.
bool checkFontFaceWeight(StyleObject &object)
{
    return matchKeywordText(object, L"auto") || list(object, StyleListMatcher::spaceItems, matchFontFaceWeightItem, 1,
                                                     2, textRow(TextRow::csscheckFontFaceWeightExpected));
}

bool checkFontNamedInstance(StyleObject &object)
{
    return matchKeywordText(object, L"auto") || matchString(object);
}

// The minimum and the maximum are both ten, so a shorter or longer list of integers does not
// match.
bool checkPanose(StyleObject &object)
{
    return list(object, StyleListMatcher::spaceItems, matchAnyInteger, 10, 10, nullptr);
}

// One item of src: local(...) or url(...) (a vendor prefix allowed), a url() optionally followed
// by format() and tech().
bool matchFontSource(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // A plain word or string cannot start a source. The token is given back, so the enclosing list
    // sees the item as unmatched.
    if (token == nullptr || !object.isFunctionToken(*token))
        return object.restorePos(saved);
    int32_t prefix = 0;
    const std::wstring_view name = withoutKnownVendorPrefix(functionName(object, *token), prefix);
    const bool url = equalsAsciiNoCase(name, L"url");
    // The name is settled before checkFunction runs, so the arguments of an unrelated function are
    // not checked as if it were a font source.
    if (!url && !equalsAsciiNoCase(name, L"local"))
        return object.restorePos(saved);
    // The result is not used: once the name fits, the item counts as a source, and what is wrong
    // inside the parentheses is left to the function check.
    checkFunction(object, *token);
    if (!url)
        return object.accept();
    // The reporting test comes first, so a quiet trial match neither shows the tip nor touches its
    // counter. Swapping the two conditions would let trial matches use up the count.
    if (object.isReporting() && object.countNote(L"atfontfacesrcurlused_msgcount", 1))
        object.report(CheckMessage::cssFontLicensingTip, token, {}, {L"shown"});
    // Each follower is tried once and in this order. In `url(a) tech(b)` the second token fails
    // the `format` test, is put back, and then matches `tech`. In `url(a) tech(b) format(c)` the
    // loop ends after `tech`, so `format(c)` stays unread and is not part of the item.
    for (const wchar_t *follower : {L"format", L"tech"}) {
        const StyleValueToken *next = object.nextToken();
        // At the end of the value no token was read, so there is none to put back.
        if (next == nullptr)
            break;
        int32_t kind = 0;
        if (object.isFunctionToken(*next) &&
            equalsAsciiNoCase(withoutKnownVendorPrefix(functionName(object, *next), kind), follower)) {
            checkFunction(object, *next);
            continue;
        }
        // Needed in the first round so that the `tech` test sees the same token, and in the second
        // so that the comma or other text after the source stays for the list.
        object.ungetToken();
    }
    return object.accept();
}

// Takes 1 to 6 hexadecimal digits in either case. The upper limit also keeps readCodePoint's sum
// within 24 bits, so it cannot overflow.
bool isHexDigits(std::wstring_view text)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (const wchar_t c : text)
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F')))
            return false;
    return true;
}

// 1 to 6 hexadecimal digits; six only below 110000.
bool readCodePoint(std::wstring_view text, uint32_t &value)
{
    if (!isHexDigits(text))
        return false;
    value = 0;
    // This arithmetic is right only for characters isHexDigits has let through. Setting bit 0x20
    // turns `A` to `F` into lower case, so `1F` gives 1 * 16 + 15 = 31.
    for (const wchar_t c : text)
        value = value * 16 + static_cast<uint32_t>(c <= L'9' ? c - L'0' : (c | 0x20) - L'a' + 10);
    // Five digits reach at most FFFFF, which is below the limit, so only six need the comparison:
    // `10FFFF` passes and `110000` fails. The value has been written even when this returns false,
    // so callers must look at the result first.
    return text.size() < 6 || value < 0x110000;
}

// Digits followed by '?' wildcards: at most six characters, at most five wildcards, and with five
// a leading 0 or 1.
bool isWildcardRange(std::wstring_view text)
{
    // Text without a wildcard is refused here; matchUnicodeRangeItem tries it as a plain code
    // point first.
    const size_t mark = text.find(L'?');
    if (mark == std::wstring_view::npos || text.size() > 6)
        return false;
    const std::wstring_view digits = text.substr(0, mark);
    const std::wstring_view marks = text.substr(mark);
    // After the first `?` nothing but `?` may follow, so `4?0` is refused.
    if (marks.find_first_not_of(L'?') != std::wstring_view::npos || marks.size() > 5)
        return false;
    if (!digits.empty() && !isHexDigits(digits))
        return false;
    return marks.size() < 5 || (!digits.empty() && (digits[0] == L'0' || digits[0] == L'1'));
}

// <urange>: U+hex, U+hex-hex (ordered) or U+hex with '?' wildcards.
bool matchUnicodeRangeItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || object.isQuoted(*token))
        return object.restorePos(saved);
    const std::wstring_view text = object.tokenText(*token);
    // The length test comes first and makes reading the first two characters valid. It also
    // refuses a bare `U+` with nothing behind it.
    if (text.size() < 3 || (text[0] != L'u' && text[0] != L'U') || text[1] != L'+')
        return object.restorePos(saved);
    const std::wstring_view rest = text.substr(2);
    // A dash settles the form: both halves must then be plain code points, so wildcards cannot be
    // mixed into a range such as `U+0?-0FF`.
    const size_t dash = rest.find(L'-');
    if (dash != std::wstring_view::npos) {
        uint32_t start = 0;
        uint32_t end = 0;
        if (!readCodePoint(rest.substr(0, dash), start) || !readCodePoint(rest.substr(dash + 1), end))
            return object.restorePos(saved);
        // For `U+0100-00FF` the start is 256 and the end 255, so the range is reported. Unlike
        // matchRangePair, this refuses the item after the report. Equal ends are accepted.
        if (end < start) {
            object.report(CheckMessage::cssUnicodeRangeOrder, token);
            return object.restorePos(saved);
        }
        return object.accept();
    }
    uint32_t single = 0;
    if (readCodePoint(rest, single) || isWildcardRange(rest))
        return object.accept();
    return object.restorePos(saved);
}

// One row of the @font-face table: the grammar to run for an id and the support note to add
// afterwards.
struct FontFaceDescriptor {
    uint32_t id;
    StylePropertyGrammar grammar;
    SupportNote note;  // message id 0 and options 0: the property's own; -1: none
};

// Searched from the top by checkFontFaceDescriptor, which stops at the first row with the id.
// font-feature-settings and font-weight are handled before the search, so a row for either of them
// here would not be reached.
const FontFaceDescriptor kFontFaceDescriptors[] = {
    {Id::ascentOverride, matchNormalOrNonNegativePercentage, {MessageId::ascentOverrideSupport, 0}},
    {Id::descentOverride, matchNormalOrNonNegativePercentage, {MessageId::descentOverrideSupport, 0}},
    {Id::lineGapOverride, matchNormalOrNonNegativePercentage, {MessageId::lineGapOverrideSupport, 0}},
    {Id::fontDisplay, [](StyleObject &o) { return keywords(o, kFontDisplay); }, {-1, 0}},
    {Id::fontFamily, checkFontFamily, {-1, 0}},
    {Id::fontLanguageOverride, checkFontLanguageOverride, {MessageId::fontLanguageOverrideSupport, 12}},
    {Id::fontNamedInstance, checkFontNamedInstance, {-1, 0}},
    {Id::fontStretch, checkFontFaceWidth, {-1, 0}},
    {Id::fontWidth, checkFontFaceWidth, {MessageId::fontWidthDescriptorSupport, 12}},
    {Id::fontStyle, checkFontFaceStyle, {-1, 0}},
    {Id::fontVariant, checkFontVariant, {-1, 0}},
    {Id::fontVariationSettings, checkFontVariationSettings, {-1, 0}},
    {Id::panose1, checkPanose, {-1, 0}},
    {Id::sizeAdjust, matchNonNegativePercentage, {-1, 0}},
    {Id::src,
     [](StyleObject &o) { return list(o, StyleListMatcher::commaItems, matchFontSource, 1, 0, L"<font-src> value"); },
     {-1, 0}},
    {Id::unicodeRange,
     [](StyleObject &o) {
         return list(o, StyleListMatcher::commaItems, matchUnicodeRangeItem, 1, 0,
                     L"<urange> value (like U+0001, U+0001-00ff, U+00?\?)");
     },
     {-1, 0}},
};

// ---- @font-palette-values ----

// <family-name>: a quoted name or unquoted words.
bool matchFamilyName(StyleObject &object)
{
    // The unquoted form needs at least one word and may have several, as in `Times New Roman`. The
    // quoted form is one string.
    return matchString(object) || list(object, StyleListMatcher::spaceItems, matchCustomIdent, 1, 0, nullptr);
}

bool matchPaletteOverride(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // The index has to come before the colour. If the colour is missing, the position returns to
    // the saved place and the index is given back as well.
    return object.acceptOrRestore(matchInteger(object) && matchColor(object), saved);
}

// ---- @property ----

bool checkSyntaxString(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || !object.isQuoted(*token))
        return object.restorePos(saved);
    const std::wstring_view text = object.tokenText(*token);
    // The token text still has its quotes, so `"*"` is three characters long and the middle one is
    // compared. The length test also keeps the subtraction from wrapping. The rule is told before
    // the syntax check, and an object without a rule skips the step.
    if (text.size() >= 3 && text.substr(1, text.size() - 2) == L"*" && object.rule != nullptr)
        object.rule->setPropertySyntaxAny();
    return object.acceptOrRestore(checkSyntaxDescriptor(object, *token), saved);
}

bool checkInitialValue(StyleObject &object)
{
    return matchDeclarationValue(object, 0);
}

}  // namespace

// Chooses the grammar by the at-rule the declaration stands in, then by its id. A name without a
// grammar usually ends in setNotValidHere, while a name with one goes to runDescriptorGrammar.
// Only the feature value blocks are handled before the switch.
void StyleChecker::checkDescriptor(checkStyleDeclarationArgsClass &args)
{
    if (valargs == nullptr)
        return;
    StyleObject &declaration = args.getStyleObject();
    const uint32_t id = declaration.getPropertyId();
    // The parameter is generic so that both plain functions and lambdas without captures can be
    // passed; each is converted to StylePropertyGrammar in one place, and the keyword option
    // cannot be forgotten.
    auto run = [&](auto grammar) {
        runDescriptorGrammar(args, StylePropertyGrammar(grammar), StyleRunOption::noCssWideKeywords);
    };
    const Ctx context = effectiveContext(declaration);
    // Names inside these blocks are chosen by the sheet's author, so they are tested for being
    // identifiers and not looked up by id. This has to come before the switch on known
    // descriptors.
    if (isFeatureValueBlock(context)) {
        const std::wstring name(declaration.getPropertyNameText());
        // A bad name is reported, but the value below is still checked, so one declaration can
        // give both messages.
        if (!isCssIdentifierText(name, 0) && !declaration.isQuiet())
            if (InterpreterW *interpreter = getInterpreter()) {
                const LocStore where = styleNamePlace(declaration);
                report(*interpreter, CheckMessage::cssFeatureValueNameInvalid, where.isValid() ? &where : nullptr,
                       {.text1 = name.c_str()});
            }
        // The value is one or more integers. This run passes no options, unlike the shared run
        // helper, which passes noCssWideKeywords.
        runDescriptorGrammar(args, StylePropertyGrammar([](StyleObject &o) {
                                 return list(o, StyleListMatcher::spaceItems, matchAnyInteger, 1, 0, nullptr);
                             }),
                             0);
        return;
    }
    switch (context) {
    case Ctx::colorProfile:
        if (id == Id::components)
            setValid(declaration);
        else if (id == Id::renderingIntent)
            run([](StyleObject &o) { return keywords(o, kRenderingIntents); });
        else if (id == Id::src)
            run([](StyleObject &o) { return o.matchValueType(nullptr, StyleValueMask::url, 0); });
        else
            args.setNotValidHere();
        return;
    case Ctx::counterStyle:
        // A null grammar means an unknown name for this at-rule, so the lookup and the validity
        // test are one step.
        if (StylePropertyGrammar grammar = counterStyleGrammar(id)) {
            run(grammar);
            // The note is added after the grammar has run, and speak-as is the one descriptor in
            // this case that asks for it.
            if (id == Id::speakAs)
                addPropertySupportNote(declaration, 12, 0);
        } else {
            args.setNotValidHere();
        }
        return;
    case Ctx::fontFace: checkFontFaceDescriptor(args); return;
    case Ctx::fontPaletteValues:
        if (id == Id::basePalette)
            run([](StyleObject &o) { return keywords(o, kBasePalettes) || matchInteger(o); });
        else if (id == Id::fontFamily)
            run([](StyleObject &o) {
                return list(o, StyleListMatcher::commaItems, matchFamilyName, 1, 0, L"<family-name> value");
            });
        else if (id == Id::overrideColors)
            run([](StyleObject &o) {
                return list(o, StyleListMatcher::commaItems, matchPaletteOverride, 1, 0,
                            textRow(TextRow::csscheckOverrideColorsExpected));
            });
        else
            args.setNotValidHere();
        return;
    case Ctx::fontFeatureValues: {
        // Only font-display has a grammar directly in this at-rule. Every other name falls through
        // to the message that a descriptor was expected.
        if (id == Id::fontDisplay) {
            run([](StyleObject &o) { return keywords(o, kFontDisplay); });
            return;
        }
        // The accepted flag stays: this error replaces the not-valid-here report.
        if (InterpreterW *interpreter = getInterpreter()) {
            const LocStore where = styleNamePlace(declaration);
            report(*interpreter, CheckMessage::cssFeatureValuesDescriptorExpected, where.isValid() ? &where : nullptr,
                   {}, {isRefLinksOn() ? L"short" : L"long"});
        }
        return;
    }
    case Ctx::function:
        // Prefixed names get their own check first. The last branch below then skips them, so a
        // prefixed name is not also flagged as not valid here.
        if (declaration.getVendorPrefixKind() != 0)
            checkVendorPrefixedProperty(args);
        if (id == Id::result) {
            // The whole value is consumed and the grammar succeeds whatever matchDeclarationValue
            // answers, so no text is left over to be reported.
            run([](StyleObject &o) {
                matchDeclarationValue(o, 0);
                o.moveToEnd();
                return true;
            });
            setValid(declaration);
        } else if (declaration.getVendorPrefixKind() == 0) {
            args.setNotValidHere();
        }
        return;
    case Ctx::positionTry:
        if (id != 0 &&
            !(isInsetProperty(id) || isMarginProperty(id) || isSizingProperty(id) || isSelfAlignmentProperty(id) ||
              id == Id::insetArea || id == Id::positionAnchor || id == Id::positionArea))
            args.setNotValidHere();
        // Runs for refused names too: clearing the flag records that the place is wrong, and the
        // value still goes through the ordinary property check.
        checkStyleProperty(args);
        return;
    case Ctx::property:
        if (id == Id::inherits)
            run([](StyleObject &o) { return keywords(o, kTruth); });
        else if (id == Id::initialValue && declaration.tokenCount() == 0)
            setValid(declaration);  // an empty initial value is the guaranteed-invalid value
        else if (id == Id::initialValue)
            run(checkInitialValue);
        else if (id == Id::syntax)
            run(checkSyntaxString);
        else
            args.setNotValidHere();
        return;
    case Ctx::viewTransition:
        if (id == Id::navigation)
            run([](StyleObject &o) { return keywords(o, kAutoOrNone); });
        else if (id == Id::types)
            run(skipValue);
        else
            args.setNotValidHere();
        return;
    case Ctx::viewport:
        // The grammar depends on the id and on the declaration's auxiliary byte together. A null
        // answer marks the name as not accepted.
        if (StylePropertyGrammar grammar = viewportDescriptorGrammar(id, declaration.getAuxByte()))
            run(grammar);
        else
            args.setNotValidHere();
        return;
    default: return;
    }
}

// Tries in turn the two descriptors with their own handling, the table, and the bare CSS2 names.
// Only a name that none of them knows is marked as not valid here.
void StyleChecker::checkFontFaceDescriptor(checkStyleDeclarationArgsClass &args)
{
    StyleObject &declaration = args.getStyleObject();
    const uint32_t id = declaration.getPropertyId();
    if (id == Id::fontFeatureSettings) {
        runDescriptorGrammar(args, checkFontFeatureSettings, StyleRunOption::noCssWideKeywords);
        return;
    }
    if (id == Id::fontWeight) {
        runDescriptorGrammar(args, checkFontFaceWeight, StyleRunOption::noCssWideKeywords);
        // The note needs a reporter on the declaration. The loan supplies one if none is set and
        // puts the earlier state back when this block returns.
        const StyleReporterLoan loan(*valargs, declaration);
        addThinFontWeightNote(declaration);
        return;
    }
    for (const FontFaceDescriptor &row : kFontFaceDescriptors) {
        if (row.id != id)
            continue;
        runDescriptorGrammar(args, row.grammar, StyleRunOption::noCssWideKeywords);
        if (row.note.messageId >= 0)
            addPropertySupportNote(declaration, row.note.messageId, row.note.options);
        else if (id == Id::sizeAdjust && isOutputFlag0x800(*valargs))  // in every engine: new, not rare
            addPropertySupportNote(declaration, MessageId::sizeAdjustSupport, 0);
        return;
    }
    // The CSS2 names are taken as they stand.
    const std::wstring_view name = declaration.getPropertyNameText();
    // The walk ends at an entry whose first character is NUL, so new names must go before the
    // closing row.
    for (const wchar_t *const *entry = kCss2FontFaceNames; **entry != 0; ++entry)
        if (equalsAsciiNoCase(name, *entry)) {
            setValid(declaration);
            return;
        }
    args.setNotValidHere();
}
