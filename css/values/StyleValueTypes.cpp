// The value-type checker: is a token a value of one of the basic types a grammar asks for, or
// one of its keywords? The recognisers are tried in a fixed order; the notes that belong to a
// matched value (negative, zero, a fraction where an integer is wanted, outside a range) are
// given here, and so is the message that lists what was acceptable.
#include "css/values/StyleValueTypes.h"
#include "css/values/StyleObjectGuards.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueHints.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleVendorExtension.h"
#include "text/CharacterReferences.h"

// The <image> try: an image function notation.
static bool matchImageFunction(StyleObject &object, const StyleValueToken &token, bool commit);
// Every result of this function is a StyleValueResult code; checkValueTypes folds it by the
// options before a caller sees it, so nothing else should call it directly.
static int checkValueTypeToken(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                               StyleValueRange *range, StyleRunnerHost *host, const StyleValueToken &token);
static void reportValueTypeError(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                                 const StyleValueToken &token);
static std::wstring acceptableValuesText(const StyleObject &object, const wchar_t *const *keywords, uint32_t mask,
                                         uint32_t options, size_t &count);

using namespace std::string_view_literals;

namespace {

// "url (a.png)": the word and its parenthesis written apart are no url(). Said once per
// declaration, from the word through the '(' (the reporting run only).
void reportSpacedUrl(StyleObject &object, const StyleValueToken &token)
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || !object.isReporting() || object.isQuoted(token) ||
        !equalsAsciiNoCase(object.tokenText(token), L"url") || !object.isTokenized())
        return;
    // A next token that is the word itself counts as no next token. Only a '(' delimiter directly
    // after the word goes further, so "url a" says nothing.
    const StyleValueToken *next = object.getValueToken(&token);
    if (next == nullptr || next == &token || !object.isDelimiter(*next, L'(') ||
        object.hasIssuedMessage(static_cast<int32_t>(StyleEngineError::spaceBeforeParenthesis)))
        return;
    object.addIssuedMessage(static_cast<int32_t>(StyleEngineError::spaceBeforeParenthesis));
    LocStore where = object.tokenLocation(token);
    const LocStore paren = object.tokenLocation(*next);
    // The length is a difference of columns, which means something only when both tokens stand on
    // one line. With url at column 10 and the parenthesis at column 14 it is 14 - 10 + 1 = 5, the
    // five characters of "url (". Across a line break the location keeps the length of the word
    // alone.
    if (where.isValid() && paren.isValid() && paren.getLine() == where.getLine() &&
        paren.getColumn() > where.getColumn())
        where.setLength(paren.getColumn() - where.getColumn() + 1);
    reporter->engineError(StyleEngineError::spaceBeforeParenthesis, &object, where.isValid() ? &where : nullptr, L"url",
                          nullptr, 0);
}

namespace M = StyleValueMask;
namespace O = StyleValueOption;
namespace F = StyleNumberFlag;

// A counted note is given while the count bumpCounter returns is at most this; the counter's name
// decides which notes share one limit.
constexpr int64_t kNoteLimit = 3;
constexpr uint32_t kBackgroundImagePropertyId = 38;  // data/css/property-ids.cssids

// "expression" and optional spaces before "(", ignoring case.
bool isExpressionValue(std::wstring_view text)
{
    constexpr std::wstring_view word = L"expression";
    if (text.size() < word.size() || !equalsAsciiNoCase(text.substr(0, word.size()), word))
        return false;
    // The scan starts behind the ten letters of the word. For "expression  (" p goes from 10 to 12
    // and finds the parenthesis; "expressions(" stops at once on the s and is refused. What
    // follows the parenthesis is not looked at.
    size_t p = word.size();
    while (p < text.size() && isStyleSpace(text[p]))
        ++p;
    return p < text.size() && text[p] == L'(';
}

// Whether the text holds at least one character reference that can be decoded. The decoder works
// on a copy, so the token text stays as written, and only its count is used.
bool decodesReferences(std::wstring_view text)
{
    StrStore copy;
    copy.setStringN(text.data(), text.size());
    return decodeCharacterReferences(copy, referencesCountDecoded) > 0;
}

// A StrStore may hold a null string, from which a std::wstring must not be built, so null becomes
// the empty string.
std::wstring textOf(const StrStore &text)
{
    return text.getString() != nullptr ? text.getString() : L"";
}

// A range bound as the text of a message. The double is made an integer first because
// std::to_wstring writes a double with six decimals, 1 as 1.000000.
std::wstring boundText(double bound)
{
    return std::to_wstring(saturatingInteger(bound));
}

// Opacities are clamped, so a value outside 0 to 1 is only a warning for them.
struct OpacityNote {
    // Compared with the declaration's property name, ignoring case.
    const wchar_t *property;
    // Each property has a counter of its own, so reaching the limit for opacity does not silence
    // the note for fill-opacity.
    const wchar_t *counter;
    CheckMessage message;
};
// Looked up by numberTry when the opacityNotes option is set. A property that is not in the table
// gets the general outside-0-to-1 message, which is not counted.
const OpacityNote kOpacityNotes[] = {
    {L"opacity", L"css_opacity_valuenot0to1_msgcount", CheckMessage::cssOpacityOutside0to1},
    {L"shape-image-threshold", L"css_shape_image_threshold_valuenot0to1_msgcount",
     CheckMessage::cssShapeImageThresholdOutside0to1},
    {L"stroke-opacity", L"css_stroke_opacity_valuenot0to1_msgcount", CheckMessage::cssStrokeOpacityOutside0to1},
    {L"fill-opacity", L"css_fill_opacity_valuenot0to1_msgcount", CheckMessage::cssFillOpacityOutside0to1},
    {L"flood-opacity", L"css_flood_opacity_valuenot0to1_msgcount", CheckMessage::cssFloodOpacityOutside0to1},
    {L"stop-opacity", L"css_stop_opacity_valuenot0to1_msgcount", CheckMessage::cssStopOpacityOutside0to1},
};

// The checker's view of one call: the object, the token and how loud it may be.
struct ValueTypeCall {
    // Object and token are held by reference, so a ValueTypeCall must not outlive the
    // checkValueTypeToken call that builds it.
    StyleObject &object;
    const StyleValueToken &token;
    uint32_t options;
    StyleRunnerHost *host;
    // Set when the object is quiet or the caller passed the quiet option. It is taken once at the
    // start, so a guard that quiets the object later does not change it.
    bool quiet;

    bool probe() const { return (options & O::probe) != 0; }
    bool reportingOption() const { return (options & O::report) != 0; }
    // A grammar's probe of a reporting declaration is a try: the recogniser's note may be the
    // one the declaration gets when the value fails.
    uint32_t recogniserOptions() const
    {
        // There are three levels: a real check lets the recogniser report, a probe in a reporting,
        // non-quiet run uses the try mode, and any other probe passes 0.
        if (!probe())
            return styleRecogniseReport;
        return reportingOption() && !quiet ? styleRecogniseTry : 0;
    }
    std::wstring tokenText() const { return std::wstring(object.tokenText(token)); }
    LocStore where() const { return object.tokenLocation(token); }
    StyleReporter *reporter() const { return object.getValArgs(); }

    // Said whether or not the object is quiet.
    void say(CheckMessage message, const CheckArgs &args, CheckParts parts = {}) const
    {
        // A missing reporter drops the message and nothing else. The quiet flag is not read here,
        // so a caller that must respect it has to test it first.
        if (StyleReporter *r = reporter()) {
            const LocStore at = where();
            r->report(message, args, parts, &at);
        }
    }
    void engineError(StyleEngineError number, const wchar_t *text1, const wchar_t *text2, int32_t int1 = 0) const
    {
        if (StyleReporter *r = reporter()) {
            const LocStore at = where();
            r->engineError(number, &object, &at, text1, text2, int1);
        }
    }
    std::wstring propertyName() const { return std::wstring(object.getPropertyNameText()); }
    // The property named in the negative and zero reports: none for function arguments.
    std::wstring namedProperty() const { return isFunctionArgs(object) ? std::wstring() : propertyName(); }

    // Accepts the value for the whole object. A probe leaves the valid flag alone and answers
    // through its return value only, so a grammar can try a token and go back. Once the flag is
    // set, the later tries in checkValueTypeToken are skipped.
    void commit() const
    {
        if (!probe())
            setValid(object);
    }

    // Percentages, lengths, flex and numbers: a negative value where it is not wanted.
    void negativeNote(uint64_t flags, bool numberPath, bool quietToo) const
    {
        // quietToo lets the note through on a quiet call; percentageTry asks for that when
        // nonNegative is set.
        if ((flags & F::negative) == 0 || (quiet && !quietToo))
            return;
        // reportNegative counts only together with the report option, nonNegative counts for every
        // caller of this method, and notNegative only on the number path. With notNegative alone,
        // -5 gets the note and -5px does not. The note changes no result: the value stays matched.
        const bool wanted = (reportingOption() && (options & O::reportNegative) != 0) ||
                            (options & O::nonNegative) != 0 || (numberPath && (options & O::notNegative) != 0);
        if (wanted)
            engineError(StyleEngineError::negativeValue, namedProperty().c_str(), tokenText().c_str());
    }
    void zeroNote(uint64_t flags, bool positiveWording) const
    {
        // A zero is noted only where the noZero option excludes it, and never on a quiet call.
        // Like the negative note, this leaves the match as it is.
        if ((flags & F::zero) == 0 || (options & O::noZero) == 0 || quiet)
            return;
        engineError(StyleEngineError::zeroValue, namedProperty().c_str(), tokenText().c_str(), positiveWording ? 1 : 0);
    }
};

// The one type a math function standing for the token must compute, from the types the grammar
// wants; 0 where no one type covers them (a number or a length).
uint8_t mathTypeOfMask(uint32_t mask)
{
    namespace T = StyleValueTypeCode;
    // The mask is first cut down to the numeric types, so keyword, colour or image bits do not
    // disturb the choice. The remaining bits must then equal a case exactly: length with
    // percentage and color gives lengthPercentage, while number with percentage falls to the
    // default, 0.
    switch (mask & (M::length | M::percentage | M::number | M::integer | M::angle | M::time | M::timeSecondOption |
                    M::frequency | M::resolution | M::flex)) {
    case M::length | M::percentage: return T::lengthPercentage;
    case M::length: return T::length;
    case M::percentage: return T::percentage;
    case M::number:
    case M::integer:
    case M::number | M::integer: return T::number;
    case M::angle: return T::angle;
    case M::time:
    case M::timeSecondOption:
    case M::time | M::timeSecondOption: return T::time;
    case M::frequency: return T::frequency;
    case M::resolution: return T::resolution;
    case M::flex: return T::flex;
    default: return 0;
    }
}

// Sets the object's wanted math type for one token check and puts the old one back on every way
// out, exceptions included. Checks can nest, as a function's arguments are checked while its own
// token is, so the outer type has to return. Copying is forbidden because a copy would restore the
// type a second time.
struct MathResultScope {
    StyleObject &object;
    uint8_t saved;
    MathResultScope(StyleObject &on, uint8_t code) : object(on), saved(on.getMathResultType())
    {
        on.setMathResultType(code);
    }
    ~MathResultScope() { object.setMathResultType(saved); }
    MathResultScope(const MathResultScope &) = delete;
    MathResultScope &operator=(const MathResultScope &) = delete;
};

// A percentage is written with "%", or computed by a notation. A probe leaves no note about a
// missing "%" (the token is another type's to judge), so a token with neither is refused
// without reading its number.
bool mayBePercentage(std::wstring_view text)
{
    // The parenthesis lets calc() and other notations through to the recogniser, which decides
    // what they compute.
    for (const wchar_t ch : text)
        if (ch == L'%' || ch == L'(')
            return true;
    return false;
}

// Tries the token as a percentage and returns 1 when it is taken. Text after the value and a value
// outside the range are judged by loudness: a quiet call refuses the token, a loud one reports the
// problem and still takes it. That way a quiet try can move on to another alternative, while the
// reporting run gives one precise message.
int percentageTry(const ValueTypeCall &c, StyleValueRange *range)
{
    if (c.probe() && !mayBePercentage(c.object.tokenText(c.token)))
        return 0;
    uint64_t flags = 0;
    double value = 0;
    if (!recogniseToken(c.object, c.token, StyleTokenRecogniser::percentage, &flags, c.recogniserOptions(), c.host,
                        &value))
        return 0;
    c.commit();
    c.object.setTokenValueType(c.token, StyleValueTypeCode::percentage);
    // Stored before the bounds are tested, so the caller also gets a value that lies outside them.
    // Of the tries here only this one fills in the value; numberTry just compares its own.
    if (range != nullptr)
        range->value = value;
    c.zeroNote(flags, false);
    c.negativeNote(flags, false, (c.options & O::nonNegative) != 0);
    if ((flags & (F::textAfter | F::textAfterUnit)) != 0) {
        if (c.quiet)
            return 0;
        c.engineError(StyleEngineError::extraTextAfterValue, c.tokenText().c_str(), L"");
    }
    if (range != nullptr) {
        // Tells the caller, through its own range object, that the match was a percentage. This
        // happens before the bounds test, so the flags are set even if a quiet call then refuses
        // the value.
        range->flags |= StyleValueRange::percentage1 | StyleValueRange::percentage2;
        if (range->hasBounds() && !range->contains(value)) {
            if (c.quiet)
                return 0;
            const bool both =
                (range->flags & StyleValueRange::hasMinimum) && (range->flags & StyleValueRange::hasMaximum);
            // The key picks the wording for the bounds that are set. Both bound texts are passed
            // in each case, so with only a minimum the wording "minimum" has to leave the third
            // argument out.
            const wchar_t *part = both                                           ? L"both"
                                  : (range->flags & StyleValueRange::hasMinimum) ? L"minimum"
                                                                                 : L"maximum";
            const std::wstring token = c.tokenText(), low = boundText(range->minimum), high = boundText(range->maximum);
            c.say(CheckMessage::cssPercentageOutsideRange, {token.c_str(), low.c_str(), high.c_str()}, {part});
        }
    }
    return 1;
}

// Tries the token as a length. Bounds in range are not tested here; range serves only to tell the
// caller that the length was zero.
int lengthTry(const ValueTypeCall &c, StyleValueRange *range)
{
    uint64_t flags = 0;
    if (!recogniseToken(c.object, c.token, StyleTokenRecogniser::length, &flags, c.recogniserOptions(), c.host))
        return 0;
    // A math function that mixes a percentage into its length is invalid where no percentage goes.
    if ((c.options & O::noPercentageInMath) != 0 && c.object.isFunctionToken(c.token) &&
        hasPercentageOperand(c.object.tokenText(c.token)))
        return 0;
    c.commit();
    c.object.setTokenValueType(c.token, StyleValueTypeCode::length);
    if ((flags & F::zero) != 0 && range != nullptr)
        range->flags |= StyleValueRange::zeroLength;
    c.zeroNote(flags, false);
    c.negativeNote(flags, false, false);
    // The note needs all of these together: the option, a pixel unit, a whole number above 760,
    // and a host that has the check switched on. Without a host it is skipped.
    if ((c.options & O::clfWidth) != 0 && (flags & F::pixels) != 0 && (flags & F::integerAbove760) != 0 &&
        c.host != nullptr && c.host->isClfOn())
        c.say(CheckMessage::cssClfWidthOver760, {});
    return 1;
}

// Tries the token as a number, for both the number and the integer type. Once the recogniser
// accepts it the result is 1: a fraction, a negative value or one out of range leads to messages,
// not to a refusal.
int numberTry(const ValueTypeCall &c, uint32_t mask, StyleValueRange *range)
{
    uint64_t flags = 0;
    double value = 0;
    if (!recogniseToken(c.object, c.token, StyleTokenRecogniser::number, &flags, c.recogniserOptions(), c.host, &value))
        return 0;
    c.commit();
    c.object.setTokenValueType(c.token, StyleValueTypeCode::number);
    // Only when all three options are set is zero reported with the positive wording (1 instead of
    // 0), because negatives and zero are then both excluded.
    const bool positive =
        (c.options & (O::notNegative | O::nonNegative | O::noZero)) == (O::notNegative | O::nonNegative | O::noZero);
    c.zeroNote(flags, positive);
    // A mask that also allows number accepts fractions, so the note is for integer alone. There
    // 2.5 is reported as a float and 1e3 as scientific; 1.5e3 has both marks and goes by its
    // exponent.
    if ((mask & M::integer) != 0 && (mask & M::number) == 0 && (flags & (F::decimalPoint | F::exponent)) != 0) {
        const bool scientific = (flags & F::exponent) != 0;
        const std::wstring property = c.propertyName();
        // The wording depends on what can be named: inside function arguments only the value,
        // otherwise the property with the value, and with no property name the plain form.
        if (isFunctionArgs(c.object))
            c.say(CheckMessage::cssValueNotInteger, {c.tokenText().c_str()},
                  {scientific ? L"function-scientific" : L"function-float"});
        else if (!property.empty())
            c.say(CheckMessage::cssPropertyNotInteger,
                  {property.c_str(), c.object.getNodeKindText(), c.tokenText().c_str()},
                  {scientific ? L"scientific" : L"float"});
        else
            c.say(CheckMessage::cssValueNotInteger, {c.tokenText().c_str()},
                  {scientific ? L"plain-scientific" : L"plain-float"});
    }
    c.negativeNote(flags, true, false);
    // The limits themselves are fine: 0 and 1 get no note, 1.5 and -0.1 do. The number remains
    // matched in either case.
    if ((c.options & O::opacityNotes) != 0 && c.reportingOption() && (value < 0 || value > 1)) {
        const std::wstring property = c.propertyName();
        const OpacityNote *note = nullptr;
        for (const OpacityNote &n : kOpacityNotes)
            if (equalsAsciiNoCase(property, n.property))
                note = &n;
        if (note != nullptr) {
            StyleReporter *r = c.reporter();
            // The location is the whole value, not the token. After the limit the property stays
            // silent, since the branches below are reached only for properties without a table
            // entry.
            if (r != nullptr && r->bumpCounter(note->counter) <= kNoteLimit) {
                const LocStore at = c.object.getValueLocation();
                r->report(note->message, {property.c_str()}, {}, &at);
            }
        } else if (isFunctionArgs(c.object)) {
            c.say(CheckMessage::cssValueOutside0to1, {L"", c.tokenText().c_str()}, {L"function"});
        } else {
            c.say(CheckMessage::cssValueOutside0to1, {property.c_str(), c.tokenText().c_str()}, {L"named"});
        }
    }
    // Unlike in percentageTry, a number outside the range is not refused on a quiet call; the
    // message is given and the match stands.
    if (range != nullptr && !range->contains(value)) {
        const bool both = (range->flags & StyleValueRange::hasMinimum) && (range->flags & StyleValueRange::hasMaximum);
        std::wstring part = both ? L"both" : (range->flags & StyleValueRange::hasMinimum) ? L"minimum" : L"maximum";
        // Added to whichever key was chosen, so a range with both bounds and this flag uses the
        // key "both-any".
        if ((range->flags & StyleValueRange::anyNumberNoun) != 0)
            part += L"-any";
        const std::wstring low = boundText(range->minimum), high = boundText(range->maximum);
        c.say(CheckMessage::cssNumberOutsideRange, {c.tokenText().c_str(), low.c_str(), high.c_str()}, {part.c_str()});
    }
    return 1;
}

// A quoted string: its own notes; the valid flag is not set on this path.
int stringTry(const ValueTypeCall &c, uint32_t mask)
{
    // The type is noted before the mask is looked at, so a string refused by this grammar is still
    // known as a string afterwards.
    c.object.setTokenValueType(c.token, StyleValueTypeCode::string);
    if ((mask & M::string) == 0)
        return StyleValueResult::notMatched;
    std::wstring_view text = c.object.tokenText(c.token);
    // Drops the opening and closing quote. The size test is needed because substr(1) throws on an
    // empty text.
    if (text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    // Counted after the quotes are gone: "ab" and the empty string both get the note, and the
    // string is matched all the same.
    if ((c.options & O::oneCharacter) != 0 && text.size() != 1)
        c.say(CheckMessage::cssStringNotOneCharacter, {});
    // A cheap test before the copy and the decoding: there must be an ampersand with a semicolon
    // somewhere after it. In "a;b&c" the only semicolon comes first, so nothing is decoded.
    const size_t amp = text.find(L'&');
    if (amp != std::wstring_view::npos && text.find(L';', amp) != std::wstring_view::npos &&
        decodesReferences(text.substr(amp))) {
        StyleReporter *r = c.reporter();
        if (r != nullptr && r->bumpCounter(L"css_string_HTML_entities_warning_msgcount") <= kNoteLimit)
            c.say(CheckMessage::cssStringHtmlEntities, {});
    }
    return StyleValueResult::matched;
}

}  // namespace

void StyleObject::setTokenValueType(const StyleValueToken &token, uint8_t code)
{
    // A math function keeps the type it computes: accepted as a <length>, calc(var(--x)) still
    // computes nothing known, and calc(1px) is a <length> even where a number was tried first.
    if (isFunctionToken(token) && code != StyleValueTypeCode::color)
        return;
    // The token is passed as const, so the entry in the object's own list is changed through its
    // index. Without state, or with an index beyond the list, nothing is recorded.
    const uint64_t index = tokenIndex(token);
    if (state && index < state->tokens.size())
        state->tokens[index].valueType = code;
}

int checkValueTypes(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                    StyleValueRange *range, StyleRunnerHost *host)
{
    // A value accepted earlier is not judged again, so calling this once more for the same
    // declaration gives no second set of notes.
    if (isValid(object))
        return foldValueTypeResult(StyleValueResult::alreadyValid, options);
    // Adding tokenMode to the inner call keeps this from recursing more than once.
    if ((mask & M::length) != 0 && (options & O::tokenMode) == 0) {
        // A length with the rest of the value: the first token, then what follows it.
        object.setPos(0);
        const int kept = checkValueTypes(object, keywords, mask, options | O::tokenMode, range, host);
        // What follows the first token is checked only if that token made the object valid. A
        // probe does not set the flag, so it never reaches this step. The inner call has already
        // folded its result, which is why kept is returned as it is.
        if (isValid(object)) {
            object.setPos(0);
            object.skipToken();
            if (host != nullptr)
                checkAsValue(*host, object, 0);
        }
        return kept;
    }
    const StyleValueToken *token = nullptr;
    if ((options & O::tokenMode) != 0) {
        // In token mode the caller moves the cursor. At position 0 nothing has been read and the
        // first token is meant; otherwise it is the token read last. matchValueType and
        // matchValueTypeRepeat therefore step over a token before they call.
        token = object.getPos() == 0 ? object.firstToken() : object.lastToken();
    } else {
        object.setPos(0);
        token = object.nextToken();
        // Text left behind the first token is handed over before that token itself is judged.
        // Probes skip this, since the rest may belong to another part of the grammar.
        if (token != nullptr && (options & O::probe) == 0 && object.hasMore() && host != nullptr)
            checkAsValue(*host, object, StyleLeftoverMode::extraText);
    }
    if (token == nullptr)
        return foldValueTypeResult(StyleValueResult::notMatched, options);
    try {
        // Exceptions of this program's own type leave with a prefix on their text; other types
        // pass through unchanged.
        return foldValueTypeResult(checkValueTypeToken(object, keywords, mask, options, range, host, *token), options);
    } catch (const Exception &e) {
        throw Exception((std::wstring(L"20110411101: ") + e.getText()).c_str());
    }
}

// Takes one token through the types in the mask, and the first match wins. Placeholders and
// strings are settled first, then CSS-wide keywords and the keyword table, then the numeric types,
// colours, url() and images, and finally time, frequency and resolution. Changing the order can
// change which type is recorded and which notes are given. The repeated isValid tests stop further
// tries once the object has been accepted.
static int checkValueTypeToken(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                               StyleValueRange *range, StyleRunnerHost *host, const StyleValueToken &token)
{
    const ValueTypeCall c{object, token, options, host, object.isQuiet() || (options & O::quiet) != 0};
    // A math function's operands are judged against what the declaration wants, not against
    // the one type a recogniser is trying. Inside a function's arguments the function decides.
    const MathResultScope mathScope(object, isFunctionArgs(object) ? object.getMathResultType() : mathTypeOfMask(mask));
    // Server template placeholders and text the link filters cover are not judged.
    if (StyleReporter *r = object.getValArgs()) {
        // This stands before the quote test, so a placeholder written inside quotes is also let
        // through. The two codes keep an accepted placeholder and an excluded link apart for the
        // folding step.
        const std::wstring_view text = object.tokenText(token);
        if (r->checkText(StyleReporter::TextCheck::acceptedPlaceholder, text, nullptr))
            return StyleValueResult::imageRoot;
        if (r->checkText(StyleReporter::TextCheck::linkExcluded, text, nullptr))
            return StyleValueResult::excluded;
    }
    // A quoted token ends here either way: "red" in quotes is compared with no keyword and tried
    // as no colour.
    if (object.isQuoted(token))
        return stringTry(c, mask);

    // Only reports that the keyword may not stand beside other values. There is no return, so the
    // token still goes through the tries below.
    if ((mask & M::reportWideKeyword) != 0 && matchCssWideKeyword(object, token, StyleWideKeyword::noNotes))
        c.engineError(StyleEngineError::inheritNotAlone, L"", L"");
    if (!isValid(object) && (mask & M::wideKeywords) != 0 &&
        matchCssWideKeyword(object, token, c.reportingOption() ? 0 : StyleWideKeyword::noNotes)) {
        c.commit();
        return StyleValueResult::matched;
    }
    if (!isValid(object) && keywords != nullptr) {
        // The token is not quoted here: its text against each word, unmeasured.
        const std::wstring_view text = object.tokenText(token);
        // The table ends at a null pointer or at an empty word, whichever comes first.
        for (const wchar_t *const *k = keywords; *k != nullptr && **k != 0; ++k) {
            if (!equalsTableWord(text, *k))
                continue;
            // A table may list a CSS-wide keyword where this mask does not want it. The loop then
            // goes on to the next word instead of accepting it.
            if ((mask & M::noWideKeywordsInTable) != 0 && matchCssWideKeyword(object, token, StyleWideKeyword::noNotes))
                continue;
            c.commit();
            object.setTokenValueType(token, StyleValueTypeCode::keyword);
            return StyleValueResult::matched;
        }
    }
    const uint32_t ro = c.recogniserOptions();
    if (!isValid(object) && (mask & M::percentage) != 0 && percentageTry(c, range) != 0)
        return StyleValueResult::matched;
    if (!isValid(object) && (mask & M::length) != 0 && lengthTry(c, range) != 0)
        return StyleValueResult::matched;
    // Shared by the tries below, but only the flex branch reads it; numberTry has flags of its
    // own.
    uint64_t flags = 0;
    if (!isValid(object) && (mask & M::flex) != 0 &&
        recogniseToken(object, token, StyleTokenRecogniser::flex, &flags, ro, host)) {
        c.commit();
        object.setTokenValueType(token, StyleValueTypeCode::flex);
        c.negativeNote(flags, false, false);
        return StyleValueResult::matched;
    }
    if (!isValid(object) && (mask & M::angle) != 0 &&
        recogniseToken(object, token, StyleTokenRecogniser::angle, &flags, ro, host)) {
        c.commit();
        object.setTokenValueType(token, StyleValueTypeCode::angle);
        return StyleValueResult::matched;
    }
    if (!isValid(object) && (mask & M::zero) != 0) {
        // Starts at 1 so that a recogniser that stores nothing cannot be taken for a zero.
        double value = 1;
        // The number is only being compared with zero here, so no note may come from it. A 5 fails
        // silently and goes on to the number try, if the mask allows numbers.
        const StyleObjectQuietGuard quiet(object);
        if (recogniseToken(object, token, StyleTokenRecogniser::number, &flags, 0, host, &value) && value == 0) {
            c.commit();
            object.setTokenValueType(token, StyleValueTypeCode::number);
            return StyleValueResult::matched;
        }
    }
    if (!isValid(object) && (mask & (M::number | M::integer)) != 0 && numberTry(c, mask, range) != 0)
        return StyleValueResult::matched;
    if (!isValid(object) && (mask & M::color) != 0) {
        // The transparent and background bits go from one option word to the other unchanged, so
        // they need the same values in StyleValueOption and in the colour recogniser's options.
        // Foreground is translated and wins when both are set.
        uint32_t colorOptions =
            ro | styleColorCurrentColorNote | styleColorNotationNotes | (options & O::colorTransparentNote);
        colorOptions |= (options & O::colorForeground) != 0 ? styleColorForeground : (options & O::colorBackground);
        if (recogniseToken(object, token, StyleTokenRecogniser::color, nullptr, colorOptions, host)) {
            c.commit();
            object.setTokenValueType(token, StyleValueTypeCode::color);
            return StyleValueResult::matched;
        }
    }
    if (!isValid(object) && (mask & (M::url | M::image)) != 0) {
        const std::wstring_view text = object.tokenText(token);
        StyleValueContext reader;
        size_t end = 0;
        int32_t colour = -1;
        // The notation must fill the whole token: a url() that ends before the text does is no
        // match, which is what the comparison of end with the size ensures.
        if (reader.readFunction(text.data(), text.size(), 0, L"url"sv, 0x100c | ((mask & M::image) ? 0x4000 : 0), end,
                                colour) &&
            end == text.size()) {
            c.commit();
            // The dispatcher's url() check judges the URL and hands it to the links, once.
            if (object.isFunctionToken(token))
                checkFunction(object, token);
            return StyleValueResult::matched;
        }
        // Reached only after the token failed as a url(). It may give its note, but the token
        // still goes on to the image try.
        reportSpacedUrl(object, token);
    }
    if (!isValid(object) && (mask & M::image) != 0 && matchImageFunction(object, token, !c.probe())) {
        c.commit();
        return StyleValueResult::matched;
    }
    // Written to the token before the try, so the mark that a time was wanted stays when no time
    // is found.
    if (!isValid(object) && (mask & (M::time | M::timeSecondOption)) != 0)
        addExpectedType(editToken(object, token), StyleValueTypeCode::time);
    // If both time bits are set, timeSecondOption decides and the recogniser that also takes
    // negative times is used.
    if (!isValid(object) && (mask & (M::time | M::timeSecondOption)) != 0 &&
        recogniseToken(object, token,
                       (mask & M::timeSecondOption) != 0 ? StyleTokenRecogniser::timeOrNegative
                                                         : StyleTokenRecogniser::time,
                       &flags, ro, host)) {
        c.commit();
        object.setTokenValueType(token, StyleValueTypeCode::time);
        return StyleValueResult::matched;
    }
    if (!isValid(object) && (mask & M::frequency) != 0 &&
        recogniseToken(object, token, StyleTokenRecogniser::frequency, &flags, ro, host)) {
        c.commit();
        object.setTokenValueType(token, StyleValueTypeCode::frequency);
        return StyleValueResult::matched;
    }
    // A resolution of zero or less is left to the recogniser; resolutionOption2 passes it the bit
    // for non-positive values.
    if (!isValid(object) && (mask & M::resolution) != 0 &&
        recogniseToken(object, token, StyleTokenRecogniser::resolution, &flags,
                       ro | ((options & O::resolutionOption2) != 0 ? styleRecogniseNonPositive : 0), host)) {
        c.commit();
        object.setTokenValueType(token, StyleValueTypeCode::resolution);
        return StyleValueResult::matched;
    }
    // Reached when every wanted type has failed. A probe stays silent because the grammar may
    // still have another alternative for the token.
    if (c.reportingOption() && !c.probe())
        reportValueTypeError(object, keywords, mask, options, token);
    return StyleValueResult::notMatched;
}

// The form for grammars: reads the next token, probes it and reports success as a bool. As a probe
// it leaves the valid flag to the grammar as a whole, which may fail on a later token.
bool StyleObject::matchValueType(const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                                 StyleValueRange *range)
{
    ensureTokens();
    // Taken before the token is read, so that acceptOrRestore can go back to the place where this
    // alternative began.
    const uint64_t saved = getPos();
    const StyleValueToken *token = nextToken();
    if (token == nullptr)
        return false;
    uint32_t callOptions = options | O::tokenMode | O::truth | O::probe;
    // Exactly one of the two is added, so a run that is not reporting is quiet whatever the caller
    // passed.
    callOptions |= isReporting() ? O::report : O::quiet;
    bool ok = checkValueTypes(*this, keywords, mask, callOptions, range) != 0;
    // A background image may come from a variable.
    if (!ok && isPropertyId(kBackgroundImagePropertyId) && isFunctionToken(*token)) {
        const std::wstring_view name = functionName(*this, *token);
        ok = equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env");
    }
    return acceptOrRestore(ok, saved);
}

// Matches a run of tokens of the same types, between minimum and maximum of them. It begins with
// the token read last, not the next one, and on success leaves the cursor behind the last token
// that matched. On failure the cursor is back where it was on entry.
bool StyleObject::matchValueTypeRepeat(const wchar_t *const *keywords, uint32_t mask, uint64_t minimum,
                                       uint64_t maximum, uint32_t options, StyleValueRange *range)
{
    ensureTokens();
    const uint64_t start = getPos();
    // With nothing read yet, the first token is stepped over so that it becomes the last one read,
    // as the token mode of checkValueTypes expects.
    if (start == 0)
        skipToken();
    const auto checkLast = [&] {
        return checkValueTypes(*this, keywords, mask, options | O::tokenMode | O::truth, range) != 0;
    };
    if (!checkLast()) {
        setPos(start);
        return false;
    }
    uint64_t count = 1;
    if (count >= minimum && maximum == 1)
        return true;
    // A maximum of 0 means no upper limit.
    while (maximum == 0 || count < maximum) {
        if (nextToken() == nullptr)
            break;
        if (!checkLast()) {
            // The token that did not fit is given back, so that the next part of the grammar can
            // read it.
            ungetToken();
            break;
        }
        ++count;
    }
    // For "1px 2px red" asked for lengths, the count ends at 2 and red is given back. A minimum of
    // 2 then succeeds with the cursor before red; a minimum of 3 restores the start and fails.
    if (count >= minimum)
        return true;
    setPos(start);
    return false;
}

// The entries of the list of what was acceptable, in the order they are listed.
static std::wstring acceptableValuesText(const StyleObject &object, const wchar_t *const *keywords, uint32_t mask,
                                         uint32_t options, size_t &count)
{
    std::vector<std::wstring> entries;
    if (keywords != nullptr)
        for (const wchar_t *const *k = keywords; *k != nullptr && **k != 0; ++k)
            entries.push_back(L"\"" + std::wstring(*k) + L"\"");
    const StyleReporter *r = object.getValArgs();
    // The wording of each entry comes from the reporter, which is used without a null test: a
    // caller must have made sure that there is one.
    const auto add = [&](const wchar_t *part) {
        entries.push_back(textOf(r->composeText(CheckMessage::cssValueTypeExpected, {}, {part})));
    };
    constexpr uint32_t dimensions = M::resolution | M::frequency | M::time | M::angle | M::length;
    // When all five are allowed they are listed as one entry, "dimension", and their own entries
    // are left out. If just one is missing, the others are listed singly.
    const bool dimension = (mask & dimensions) == dimensions;
    if (dimension)
        add(L"dimension");
    if (!dimension && (mask & M::angle) != 0)
        add(L"angle");
    if ((mask & M::color) != 0)
        add(L"color");
    if (!dimension && (mask & M::frequency) != 0)
        add(L"frequency");
    // A url mask adds two entries, this one and "uri" at the end, so url alone already gives a
    // count of 2.
    if ((mask & M::url) != 0)
        add(L"url-function");
    if ((mask & M::image) != 0)
        add(L"image");
    if ((mask & M::integer) != 0)
        add(L"integer");
    if (!dimension && (mask & M::length) != 0)
        add((options & O::nonNegative) != 0 ? L"length-non-negative" : L"length");
    if ((mask & M::number) != 0)
        add(L"number");
    if ((mask & M::percentage) != 0)
        add((options & O::nonNegative) != 0 ? L"percentage-non-negative" : L"percentage");
    if (!dimension && (mask & M::resolution) != 0)
        add(L"resolution");
    if ((mask & M::string) != 0)
        add((options & O::oneCharacter) != 0 ? L"string-one-character" : L"string");
    if (!dimension && (mask & (M::time | M::timeSecondOption)) != 0)
        add(L"time");
    if ((mask & M::url) != 0)
        add(L"uri");
    std::wstring list;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) {
            // Two entries use "join-two" between them. With three, the first gap uses "join" and
            // the second "join-last", so the final separator can be worded differently.
            const wchar_t *join = i + 1 < entries.size() ? L"join" : entries.size() == 2 ? L"join-two" : L"join-last";
            list += textOf(r->composeText(CheckMessage::cssValueTypeExpected, {}, {join}));
        }
        list += entries[i];
    }
    // Given back for the choice between the singular and the plural sentence; an empty list counts
    // as plural there.
    count = entries.size();
    return list;
}

// A name the property database knows is worded by it and the invalid-value report; for any
// other, the value and what was acceptable (and a suggestion first). The expression() of old
// browsers gets its own warning instead.
static void reportValueTypeError(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                                 const StyleValueToken &token)
{
    StyleReporter *r = object.getValArgs();
    if (r == nullptr)
        return;
    // An empty value has no text to point at, so the location of the declaration is used instead.
    const LocStore where = object.getValueText().empty() ? object.getLocation() : object.getValueLocation();
    if (object.hasPropertyId()) {
        r->invalidValue(object, nullptr, &where);
        return;
    }
    object.removePendingNote(384);
    const std::wstring_view value = object.getValueText();
    // This comes before the quiet test below, so the expression() warning does not depend on the
    // object being loud. With standards compliance on it is given each time, otherwise only up to
    // the counter's limit.
    if (isExpressionValue(value)) {
        if (r->standardsCompliant())
            r->report(CheckMessage::cssExpressionValue, {}, {}, &where);
        else if (r->bumpCounter(L"css_ie_javascript_expression_value_msgcount") <= kNoteLimit)
            r->report(CheckMessage::cssExpressionValueCounted, {}, {}, &where);
        return;
    }
    // What var() will stand for is not known here, so the value cannot be called invalid.
    if (matchVarFunction(object) || object.isQuiet())
        return;
    constexpr CheckMessage row = CheckMessage::cssValueTypeUnmatched;
    const std::wstring property(object.getPropertyNameText());
    const wchar_t *noun = (options & O::descriptor) != 0 ? L"descriptor" : L"property";
    const std::wstring text(value);
    const auto has = [&](const wchar_t *keyword) {
        if (keywords != nullptr)
            for (const wchar_t *const *k = keywords; *k != nullptr && **k != 0; ++k)
                if (equalsAsciiNoCase(*k, keyword))
                    return true;
        return false;
    };
    const auto contains = [&](std::wstring_view word) {
        // Finds the word at any position, ignoring case, so "centre top" contains "centre". Adding
        // the sizes instead of subtracting them keeps the unsigned arithmetic from wrapping when
        // the word is longer than the value.
        for (size_t i = 0; i + word.size() <= value.size(); ++i)
            if (equalsAsciiNoCase(value.substr(i, word.size()), word))
                return true;
        return false;
    };
    std::wstring composed;
    const auto part = [&](const wchar_t *key, const CheckArgs &args) {
        composed += textOf(r->composeText(row, args, {key}));
    };
    // At most one suggestion is made. The fixed misspellings come first, and only if this grammar
    // really has the right word; then the font weights given to font-style, and last the general
    // search.
    if (contains(L"centre") && has(L"center")) {
        part(L"suggest-centre", {});
    } else if (contains(L"italics") && has(L"italic")) {
        part(L"suggest-italics", {});
    } else if (equalsAsciiNoCase(property, L"font-style") &&
               (equalsAsciiNoCase(value, L"bold") || equalsAsciiNoCase(value, L"bolder") ||
                equalsAsciiNoCase(value, L"lighter"))) {
        part(L"suggest-font-weight", {.text2 = noun});
    } else if (const std::wstring suggestion = suggestStyleValue(object); !suggestion.empty()) {
        part(L"suggest-keyword", {.text1 = suggestion.c_str(), .text2 = text.c_str()});
    }
    if (!composed.empty())
        composed += L' ';
    // The parts are joined in reading order: the suggestion, what is wrong, the remark about
    // quotes, then what would be accepted. Each is looked up by its own key in the same message
    // row.
    part(value.empty() ? L"missing" : L"invalid", {.text1 = property.c_str(), .text2 = noun, .text3 = text.c_str()});
    if (object.isQuoted(token))
        part(L"quoted", {});
    size_t count = 0;
    const std::wstring list = acceptableValuesText(object, keywords, mask, options, count);
    part(count == 1 ? L"one" : L"many", {.text1 = noun, .text2 = list.c_str()});
    StrStore message;
    message.setStringN(composed.data(), composed.size());
    r->invalidValue(object, &message, &where);
}

// The <image> try: a function notation of an image function (with or without a vendor prefix),
// checked by its argument grammar and taken whatever that finds; any other function is no image.
static bool matchImageFunction(StyleObject &object, const StyleValueToken &token, bool)
{
    // A quoted text that merely looks like a function is no image.
    if (!object.isFunctionToken(token) || object.isQuoted(token))
        return false;
    const std::wstring_view written = functionName(object, token);
    int32_t kind = 0;
    // Comparing the name without its prefix lets -webkit-linear-gradient match the entry
    // linear-gradient. The name as written is kept for the two tests that need the prefix.
    const std::wstring_view name = withoutKnownVendorPrefix(written, kind);
    if (knownVendorPrefixKind(written) != 0)
        setFlag0x1000(object);
    // The old -webkit-gradient() syntax has no grammar here: a balanced notation is taken.
    if (kind != 0 && equalsAsciiNoCase(written, L"-webkit-gradient"))
        return true;
    static const wchar_t *const kImageFunctions[] = {L"linear-gradient",
                                                     L"radial-gradient",
                                                     L"repeating-linear-gradient",
                                                     L"repeating-radial-gradient",
                                                     L"conic-gradient",
                                                     L"repeating-conic-gradient",
                                                     L"cross-fade",
                                                     L"element",
                                                     L"image-set",
                                                     L"image",
                                                     L"paint"};
    bool image = false;
    for (const wchar_t *known : kImageFunctions)
        image = image || equalsAsciiNoCase(name, known);
    // if() stands for an image only as the whole value of a declaration.
    if (!image && equalsAsciiNoCase(name, L"if"))
        image = isPlainDeclaration(object) && object.tokenCount() == 1;
    if (!image)
        return false;
    checkFunction(object, token);
    return true;
}
