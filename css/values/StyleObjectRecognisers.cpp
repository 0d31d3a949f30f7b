#include "css/values/StyleObjectRecognisers.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueReporter.h"


namespace {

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

// The recognisers' view of one token of a declaration record.
class TokenContext : public StyleValueContext {
public:
    TokenContext(StyleObject &object, const StyleValueToken &token, const StyleRunnerHost *host)
        : object(object), token(token), host(host)
    {
    }

    bool hasDeclaration() const override { return true; }
    bool reporting() const override { return object.isReporting(); }
    bool quiet() const override { return object.isQuiet(); }
    void setValid() override { object.setValid(); }
    void addPendingNote(int32_t number, size_t begin, size_t end, uint32_t options) override
    {
        const CssString whole = object.tokenString(token);
        StrStoreEx quoted;
        if (end > begin && whole.hasLocData())
            quoted.appendRange(whole, static_cast<int64_t>(begin), static_cast<int64_t>(end) - 1, 0);
        else if (end > begin)
            quoted.append(std::wstring(object.tokenText(token).substr(begin, end - begin)).c_str());
        object.addPendingNote(number, &quoted, 0, static_cast<int>(options));
    }
    void setVarUsed() override { object.setVarUsed(); }
    void addDeclarationFlags(uint32_t bits) override { object.setFlagsA(bits); }
    void addOuterFlags(uint32_t) override { object.setViewportUnit(); }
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
        StyleObject *outermost = object.getOutermost();
        return outermost != nullptr && containsNoCase(outermost->getLowerPropertyName().getString(), L"color");
    }
    bool inPageContext() const override { return object.isPageContext(); }
    bool markAbsoluteUnitNoteGiven() override
    {
        if (object.hasIssuedMessage(129))
            return true;
        object.addIssuedMessage(129);
        return false;
    }
    std::wstring_view propertyName() const override { return object.getPropertyNameText(); }
    bool valueIsExcluded() const override { return containsNoCase(object.getValueText(), L"<?php"); }
    bool compatNote(int family) const override
    {
        return host != nullptr ? host->isCompatNoteOn(family) : object.compatibilityNotes();
    }
    bool standardsMode() const override { return host != nullptr && host->isStandardsMode(); }
    bool programFlag(int32_t number) const override { return host != nullptr && host->isProgramFlagSet(number); }
    bool referenceLinks() const override { return object.referenceLinks(); }
    bool svgAttributeValue() const override { return object.svgAttributeValue(); }
    int64_t bumpCounter(std::wstring_view name) override
    {
        StyleValueReporter *reporter = object.getValArgs();
        return reporter == nullptr ? 1 : reporter->bumpCounter(std::wstring(name).c_str());
    }
    // A math or substitution function as the whole token: checked by the dispatcher, and the
    // type it computes must agree.
    bool isMathFunction(const wchar_t *text, size_t length, size_t pos, uint32_t type, size_t &end) override
    {
        if (pos != 0 || text != object.tokenText(token).data())
            return StyleValueContext::isMathFunction(text, length, pos, type, end);
        if (!isStyleMathToken(&object, token, type))
            return false;
        end = length;
        return true;
    }
    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t) override
    {
        StyleValueReporter *reporter = object.getValArgs();
        if (reporter == nullptr)
            return;
        const LocStore where = begin == 0 ? object.tokenLocation(token) : object.tokenEndLocation(token);
        reporter->report(message, args, parts, &where);
    }

private:
    StyleObject &object;
    const StyleValueToken &token;
    const StyleRunnerHost *host;
};

}  // namespace

bool recogniseToken(StyleObject &object, const StyleValueToken &token, StyleTokenRecogniser recogniser,
                    uint64_t *flags, uint32_t options, const StyleRunnerHost *host, double *value)
{
    TokenContext ctx(object, token, host);
    const std::wstring_view view = object.tokenText(token);
    const StyleValueText text{view.data(), view.size()};
    size_t pos = 0;
    uint32_t narrow = 0;
    double number = 0;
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
    case StyleTokenRecogniser::color: {
        uint32_t type = 0;
        ok = isStyleColor(ctx, text, &type, options);
        break;
    }
    }
    if (flags != nullptr)
        *flags = narrow;
    return ok;
}
