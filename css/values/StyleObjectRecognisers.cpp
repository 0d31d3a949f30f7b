/*
 * Runs the shared number, unit and colour recognisers on one token of a declaration record. The
 * entry function wraps the record, the token and an optional host in a context object and starts
 * the chosen recogniser at the token's first character. While it reads, the recogniser calls back
 * into that context, which turns its notes, marks, colours and counters into changes on the
 * record, its outermost record, the style rule or the reporter. A grammar's try goes the same way,
 * but does not mark the declaration valid and leaves notes by a route of its own. The reporter and
 * the host may both be null, and the callbacks then fall back to plain answers.
 */
#include "css/values/StyleObjectRecognisers.h"

#include <initializer_list>
#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleColorFunctions.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleIssuedMarks.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"

static void setAbsoluteUnit(StyleObject &object)
{
    object.flags |= StyleFlagA::absoluteUnit;
}

namespace {

// Lowers the characters of the text but not those of the word, so the word has to be given in
// lower case. An empty word is found in any text.
bool containsNoCase(std::wstring_view text, std::wstring_view word)
{
    if (word.size() > text.size())
        return false;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < word.size() && asciiToLower(text[i + j]) == word[j])
            ++j;
        if (j == word.size())
            return true;
    }
    return false;
}

// Characters above 0x7f count as name characters, so a word with an accented letter in front of
// "input" is read as one longer word and does not match "input".
bool isSelectorNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' ||
           c > 0x7f;
}

// A type selector of the selector text names one of the elements (ignoring ASCII case): a name
// at the start of a compound selector, not after '.', '#', ':', '[', '|' or inside brackets.
bool selectorNamesAnyElement(std::wstring_view selector, std::initializer_list<std::wstring_view> names)
{
    size_t i = 0;
    // True where a type selector could begin. In "div.input" the word "div" is compared and clears
    // it, the '.' leaves it clear, and so the letters of "input" are passed over one by one.
    bool compoundStart = true;
    int brackets = 0;
    while (i < selector.size()) {
        const wchar_t c = selector[i];
        if (brackets == 0 && compoundStart && isSelectorNameChar(c)) {
            size_t end = i;
            while (end < selector.size() && isSelectorNameChar(selector[end]))
                ++end;
            // A word before a single '|' is a namespace prefix and not an element. In "svg|input"
            // the word "svg" is not compared, the scan steps over the bar, and "input" is compared
            // as the start of a compound.
            const bool namespaced = end < selector.size() && selector[end] == L'|' &&
                                    !(end + 1 < selector.size() && selector[end + 1] == L'=');
            if (!namespaced) {
                const std::wstring_view word = selector.substr(i, end - i);
                for (std::wstring_view name : names)
                    if (equalsNoCase(word, name))
                        return true;
            }
            i = end;
            compoundStart = namespaced;
            if (namespaced)
                ++i;
            continue;
        }
        if (c == L'[')
            ++brackets;
        else if (c == L']' && brackets > 0)
            --brackets;
        // An opening parenthesis starts a compound selector too: in ":not(input)" the colon keeps
        // "not" from being compared, but "input" is. Inside brackets nothing starts one, so an
        // attribute value such as that of "[type=input]" is not taken for an element.
        compoundStart = brackets == 0 && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' ||
                                          c == L',' || c == L'>' || c == L'+' || c == L'~' || c == L'(');
        ++i;
    }
    return false;
}

StyleRule *ruleOf(StyleObject &object)
{
    // The record's own rule comes first, then that of the outermost record; records between the
    // two are not asked. The result is null when neither has a rule, and callers must test for it.
    if (object.rule != nullptr)
        return object.rule;
    StyleObject *outermost = getOutermost(object);
    return outermost != nullptr ? outermost->rule : nullptr;
}

// The recognisers' view of one token of a declaration record.
class TokenContext : public StyleValueContext {
public:
    // The record and the token are held by reference, so both have to outlive the context.
    TokenContext(StyleObject &object, const StyleValueToken &token, const StyleRunnerHost *host, bool trying)
        : object(object), token(token), host(host), trying(trying)
    {}

    bool hasDeclaration() const override { return true; }
    bool reporting() const override { return object.isReporting(); }
    bool quiet() const override { return object.isQuiet(); }
    void setValid() override
    {
        if (!trying)
            ::setValid(object);
    }
    void addPendingNote(int32_t number, size_t begin, size_t end, uint32_t options) override
    {
        // A try notes only what the token showed it to be: "no number" and "no colour at all"
        // say nothing of a token another try may take.
        if (trying && (!object.isReporting() || number == 384 || number == 342))
            return;
        const CssString whole = tokenString(object, token);
        StrStoreEx quoted;
        // The span from begin to end leaves end out, hence the last index passed is end - 1: a
        // span of 2 to 5 quotes characters 2, 3 and 4. An empty span leaves the quoted text empty.
        // Where the token's copy has no places, the same characters are quoted as plain text.
        if (end > begin && whole.hasLocData())
            quoted.appendRange(whole, static_cast<int64_t>(begin), static_cast<int64_t>(end) - 1, 0);
        else if (end > begin)
            quoted.append(std::wstring(object.tokenText(token).substr(begin, end - begin)).c_str());
        // A try's note is tied to the index of its token, and the recogniser's options are not
        // passed on with it.
        if (trying)
            object.addTryNote(number, &quoted, object.tokenIndex(token));
        else
            object.addPendingNote(number, &quoted, 0, static_cast<int>(options));
    }
    void setVarUsed() override { ::setVarUsed(object); }
    void addDeclarationFlags(uint32_t bits) override { setFlagsA(object, bits); }
    void addOuterFlags(uint32_t) override { object.setViewportUnit(); }
    // Accepts a unit that stands as a token of its own after the number, as in "10 px". With the
    // unit at index 4 the cursor goes to 5, so the grammar does not meet the unit again. On a
    // false answer the cursor stays where it was. A quoted "px" is a string and not a unit.
    bool skipFollowingUnitToken() override
    {
        if (!object.isTokenized())
            return false;
        const StyleValueToken *next = object.getValueToken(&token);
        if (next == nullptr || object.isQuoted(*next))
            return false;
        const std::wstring_view text = object.tokenText(*next);
        if (!isLengthUnitKeyword({text.data(), text.size()}))
            return false;
        object.setPos(object.tokenIndex(*next) + 1);
        return true;
    }
    bool outermostPropertyNamesColor() const override
    {
        // The name of the outermost record decides, so a value inside a function's arguments is
        // judged by the declaration around it. Any name with "color" in it counts, such as
        // "background-color".
        StyleObject *outermost = getOutermost(object);
        return outermost != nullptr && containsNoCase(outermost->getLowerPropertyName().getString(), L"color");
    }
    bool inPageContext() const override { return isPageContext(object); }
    bool ruleNamesFormControl() const override
    {
        const StyleRule *rule = ruleOf(object);
        return rule != nullptr &&
               selectorNamesAnyElement(rule->selectorText(), {L"button", L"fieldset", L"form", L"input", L"label",
                                                              L"legend", L"option", L"select", L"textarea"});
    }
    bool markAbsoluteUnitNoteGiven() override
    {
        // The declaration's mark, which the width and height advisories read.
        setAbsoluteUnit(*getOutermost(object));
        // Answers whether the note was given before: the first call records it and returns false,
        // later ones find the record and return true. The mark above is set on both paths, since
        // it tells that an absolute unit was used and not that a note was shown.
        if (object.hasIssuedMessage(StyleIssuedMark::absoluteUnitNote))
            return true;
        object.addIssuedMessage(StyleIssuedMark::absoluteUnitNote);
        return false;
    }
    std::wstring_view propertyName() const override { return object.getPropertyNameText(); }
    bool valueIsExcluded() const override
    {
        StyleReporter *reporter = object.getValArgs();
        const std::wstring_view value = object.getValueText();
        // Without a reporter there are no exclusion rules to ask, and the PHP opening tag is the
        // one sign of server code looked for.
        if (reporter == nullptr)
            return containsNoCase(value, L"<?php");
        return reporter->containsServerCode(value) ||
               reporter->checkText(StyleReporter::TextCheck::linkExcluded, value, nullptr);
    }
    void collectColor(int32_t value, uint32_t roles) override
    {
        // A colour with neither role skips the rule but still reaches the reporter's list below.
        // If both roles are set, the foreground wins. With the foreground and not-opaque bits, the
        // rule and the list both get the value with opaque false.
        if ((roles & (styleColorForeground | styleColorBackground)) != 0) {
            if (StyleRule *rule = ruleOf(object)) {
                const bool opaque = (roles & styleColorNotOpaque) == 0;
                if ((roles & styleColorForeground) != 0)
                    rule->setForegroundColor(value, opaque);
                else
                    rule->setBackgroundColor(value, opaque);
                // The rule remembers the outermost record as the source of the colour, so a colour
                // read inside a function is traced to its whole declaration.
                rule->setColorDeclaration(getOutermost(object) != nullptr ? getOutermost(object) : &object);
            }
        }
        if (StyleReporter *reporter = object.getValArgs(); reporter != nullptr && reporter->colorList != nullptr)
            reporter->colorList->emplace_back(value, (roles & styleColorNotOpaque) == 0);
    }
    bool keepsColorList() const override
    {
        const StyleReporter *reporter = object.getValArgs();
        return reporter != nullptr && reporter->colorList != nullptr;
    }
    void noteColorName(std::wstring_view name, int mode) override
    {
        StyleReporter *reporter = object.getValArgs();
        if (reporter == nullptr)
            return;
        const LocStore where = object.tokenLocation(token);
        reporter->noteColorName(std::wstring(name).c_str(), &where, mode);
    }
    void absoluteUnitNote(std::wstring_view unit, bool formControls) override
    {
        StyleReporter *reporter = object.getValArgs();
        if (reporter == nullptr)
            return;
        const LocStore where = object.tokenEndLocation(token);
        reporter->absoluteUnitNote(std::wstring(unit).c_str(), std::wstring(object.getPropertyNameText()).c_str(),
                                   formControls, &where);
    }
    bool compatNote(int family) const override
    {
        // Without a host the family makes no difference: the reporter's single compatibility
        // option answers for each of them.
        return host != nullptr ? host->isCompatNoteOn(family) : compatibilityNotes(object);
    }
    bool standardsMode() const override { return host != nullptr && host->isStandardsMode(); }
    bool programFlag(int32_t number) const override { return host != nullptr && host->isProgramFlagSet(number); }
    bool referenceLinks() const override { return ::referenceLinks(object); }
    bool svgAttributeValue() const override { return ::svgAttributeValue(object); }
    int64_t bumpCounter(std::wstring_view name) override
    {
        StyleReporter *reporter = object.getValArgs();
        // Without a reporter nothing is counted, and the answer is that of a first use.
        return reporter == nullptr ? 1 : reporter->bumpCounter(std::wstring(name).c_str());
    }
    // A math or substitution function as the whole token: checked by the dispatcher, and the
    // type it computes must agree.
    bool isMathFunction(const wchar_t *text, size_t length, size_t pos, uint32_t type, size_t &end) override
    {
        // The pointers are compared, not the characters: the dispatcher checks the token itself,
        // so a text from elsewhere, or a position inside the token, goes to the base class.
        if (pos != 0 || text != object.tokenText(token).data())
            return StyleValueContext::isMathFunction(text, length, pos, type, end);
        if (!isStyleMathToken(&object, token, type))
            return false;
        // A math function that passes takes up the whole token. When it fails, end is left as the
        // caller had it.
        end = length;
        return true;
    }
    // A notation in the token. A colour function of that very name is read in place by the
    // function-token reader and the colour reader; a word that merely begins with the name
    // ("iframe", "labels") is no colour function and draws no parenthesis error. Any other
    // notation is read by the reader, which reports at the token's places through the declaration.
    bool readFunction(const wchar_t *text, size_t length, size_t pos, std::wstring_view name, uint32_t mode,
                      size_t &end, int32_t &colour) override
    {
        // Both pointer and length must be the token's own, because the readers below work from the
        // token and its places and not from the text passed in.
        const std::wstring_view own = object.tokenText(token);
        if (text != own.data() || length != own.size())
            return StyleValueContext::readFunction(text, length, pos, name, mode, end, colour);
        if ((mode & StyleReadMode::colour) != 0) {
            if (pos != 0 || !object.isFunctionToken(token) || !equalsNoCase(functionName(object, token), name))
                return StyleValueContext::readFunction(text, length, pos, name, mode, end, colour);
            return readStyleColorToken(object, token, pos, name, mode, end, colour);
        }
        // This route reads no colour, so a value left over from the caller must not look like one.
        colour = -1;
        return readFunctionAt(&object, tokenString(object, token), pos, name, mode, end);
    }
    void noteNumberText(StyleValueText t, size_t begin, size_t end) override
    {
        // Only the token's own text has the places of its characters.
        if (t.text != object.tokenText(token).data() || end <= begin)
            return;
        noteStyleNumberWriting(object, token, begin);
    }
    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t) override
    {
        StyleReporter *reporter = object.getValArgs();
        if (reporter == nullptr)
            return;
        // Just two places are told apart: a message about the first character points at the
        // token's start, any later one at its end.
        const LocStore where = begin == 0 ? object.tokenLocation(token) : object.tokenEndLocation(token);
        reporter->report(message, args, parts, &where);
    }

private:
    StyleObject &object;
    const StyleValueToken &token;
    const StyleRunnerHost *host;
    bool trying;  // a grammar's try: notes, but the declaration is not marked valid
};

}  // namespace

namespace {

// Digits before or after the point from which a number draws its note, shown up to five times
// each per document.
constexpr size_t kManyDigits = 7;
constexpr int64_t kDigitNoteLimit = 5;

void noteDigits(StyleReporter &reporter, const LocStore &where, size_t count, bool fraction)
{
    const wchar_t *counter = fraction ? L"getnum_too_many_digits_after_decimal_warning_msgcount"
                                      : L"getnum_too_many_digits_warning_msgcount";
    // The counter goes up before the test, so uses 1 to 5 report and the sixth returns. Whole
    // digits and fraction digits have separate counters, and one kind cannot use up the other's
    // allowance.
    if (reporter.bumpCounter(counter) > kDigitNoteLimit)
        return;
    const CheckMessage message = fraction ? CheckMessage::cssTooManyFractionDigits : CheckMessage::cssTooManyDigits;
    // A message the run did not keep leaves its allowance unused.
    if ((reporter.report(message, {.int1 = static_cast<int64_t>(count)}, {}, &where) & StyleReporter::notKept) != 0)
        reporter.bumpCounter(counter, -1);
}

}  // namespace

void noteStyleNumberWriting(StyleObject &object, const StyleValueToken &token, size_t begin)
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || !object.isReporting() || object.isQuoted(token) ||
        (token.marks & StyleValueToken::numberNoted) != 0)
        return;
    const std::wstring_view text = object.tokenText(token);
    StyleNumberText number;
    if (begin >= text.size() || !readStyleNumberText(text.data(), text.size(), begin, number, false))
        return;
    const size_t intDigits = number.intEnd - number.intBegin;
    const size_t fracDigits = number.fracEnd - number.fracBegin;
    // Leaves when there is nothing to say: "3.14" has one and two digits and stops here, while
    // "1234567" has seven whole digits and goes on.
    if (!number.pointWithoutDigits && intDigits < kManyDigits && fracDigits < kManyDigits)
        return;
    // Set before the reports, so that another recogniser trying the same token finds the mark and
    // returns at the top. A number with nothing to note is not marked and may be read again.
    editToken(object, token).marks |= StyleValueToken::numberNoted;
    const CssString whole = tokenString(object, token);
    // Finds the place of some characters inside the token. If the copy has no usable location, the
    // whole token's place is used, so a note still has somewhere to point.
    auto place = [&](size_t at, size_t length) {
        LocStore where;
        if (whole.hasLocData())
            whole.getLocation(where, static_cast<int64_t>(at), 0);
        if (where.isValid())
            where.setLength(static_cast<int64_t>(length));
        else
            where = object.tokenLocation(token);
        return where;
    };
    if (number.pointWithoutDigits) {
        // The point is the character just before the fraction begins, and it alone is marked.
        const LocStore where = place(number.fracBegin - 1, 1);
        reporter->engineError(StyleEngineError::pointWithoutDigits, &object, &where, L"", nullptr, 0);
    }
    if (intDigits >= kManyDigits)
        noteDigits(*reporter, place(number.intBegin, intDigits), intDigits, false);
    if (fracDigits >= kManyDigits)
        noteDigits(*reporter, place(number.fracBegin, fracDigits), fracDigits, true);
}

bool recogniseToken(StyleObject &object, const StyleValueToken &token, StyleTokenRecogniser recogniser, uint64_t *flags,
                    uint32_t options, const StyleRunnerHost *host, double *value)
{
    const bool trying = (options & styleRecogniseTry) != 0;
    // The try bit belongs to this function and is taken out before the recognisers see the
    // options. Reporting is switched on in its place, because the context can only sort out notes
    // that the recogniser offers.
    if (trying)
        options = (options & ~styleRecogniseTry) | styleRecogniseReport;
    TokenContext ctx(object, token, host, trying);
    const std::wstring_view view = object.tokenText(token);
    const StyleValueText text{view.data(), view.size()};
    size_t pos = 0;
    // Most recognisers write a 32-bit flag word, collected here and widened at the end. Length and
    // percentage write straight to the caller's 64-bit word and return from the switch, so the
    // copy below must not run for them: it would overwrite their flags with 0.
    uint32_t narrow = 0;
    double number = 0;
    // Gives the recognisers somewhere to write the number when the caller does not want it.
    if (value == nullptr)
        value = &number;
    bool ok = false;
    switch (recogniser) {
    case StyleTokenRecogniser::length: return isStyleLength(ctx, text, pos, flags, options);
    case StyleTokenRecogniser::percentage: return isStylePercentage(ctx, text, pos, value, flags, options);
    case StyleTokenRecogniser::flex: ok = isStyleFlex(ctx, text, pos, &narrow, options); break;
    case StyleTokenRecogniser::number: ok = isStyleNumber(ctx, text, pos, value, &narrow, options); break;
    case StyleTokenRecogniser::angle: ok = isStyleAngle(ctx, text, pos, &narrow, options); break;
    case StyleTokenRecogniser::time: ok = isStyleTime(ctx, text, pos, &narrow, options, 0); break;
    case StyleTokenRecogniser::timeOrNegative: ok = isStyleTime(ctx, text, pos, &narrow, options, 1); break;
    case StyleTokenRecogniser::frequency: ok = isStyleFrequency(ctx, text, pos, &narrow, options); break;
    case StyleTokenRecogniser::resolution: ok = isStyleResolution(ctx, text, pos, &narrow, options); break;
    // The colour's type is read and dropped, so the caller's flag word becomes 0 for a colour.
    case StyleTokenRecogniser::color: {
        uint32_t type = 0;
        ok = isStyleColor(ctx, text, &type, options);
        break;
    }
    }
    // Written after a failed match too, so callers should go by the return value and not by the
    // flags.
    if (flags != nullptr)
        *flags = narrow;
    return ok;
}
