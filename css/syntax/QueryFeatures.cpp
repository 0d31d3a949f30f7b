// The checks of one media feature: is the name known, does a boolean or range form suit it,
// and is its value one the feature takes. They only report: whether a query matches is the
// grammar's business.
#include <string>

#include "css/syntax/QueryMatcher.h"
#include "css/syntax/StyleAccessibilityLinks.h"

namespace {

bool inList(std::wstring_view name, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *entry : list) {
        if (equalsNoCase(name, entry))
            return true;
    }
    return false;
}

bool hasMinMaxPrefix(std::wstring_view name)
{
    return name.size() > 4 && (equalsNoCase(name.substr(0, 4), L"min-") || equalsNoCase(name.substr(0, 4), L"max-"));
}

std::wstring_view withoutMinMax(std::wstring_view name) { return hasMinMaxPrefix(name) ? name.substr(4) : name; }

bool isStandardFeature(std::wstring_view plain)
{
    return inList(withoutMinMax(plain), {L"aspect-ratio", L"color", L"color-index", L"device-aspect-ratio",
                                         L"device-height", L"device-width", L"height", L"monochrome", L"resolution",
                                         L"width"}) ||
           inList(plain, {L"grid", L"orientation", L"scan"});
}

bool isVendorFeature(std::wstring_view name)
{
    return inList(name, {L"-moz-images-in-menus", L"-moz-mac-graphite-theme", L"-moz-maemo-classic",
                         L"-moz-device-pixel-ratio", L"-moz-os-version", L"-moz-scrollbar-end-backward",
                         L"-moz-scrollbar-end-forward", L"-moz-scrollbar-start-backward",
                         L"-moz-scrollbar-start-forward", L"-moz-scrollbar-thumb-proportional",
                         L"-moz-touch-enabled", L"-moz-windows-classic", L"-moz-windows-compositor",
                         L"-moz-windows-default-theme", L"-moz-windows-glass", L"-moz-windows-theme",
                         L"-ms-high-contrast", L"-webkit-transform-2d", L"-webkit-transform-3d",
                         L"-webkit-transition", L"max--moz-device-pixel-ratio", L"max-device-pixel-ratio",
                         L"min--moz-device-pixel-ratio", L"min-device-pixel-ratio"});
}

bool isNewerFeature(std::wstring_view plain)
{
    return inList(plain, {L"hover", L"overflow-block", L"overflow-inline", L"pointer", L"update", L"any-pointer",
                          L"any-hover", L"color-gamut", L"inverted-colors", L"scripting", L"prefers-color-scheme",
                          L"prefers-contrast", L"prefers-reduced-motion", L"prefers-reduced-transparency",
                          L"dynamic-range", L"environment-blending", L"forced-colors", L"prefers-reduced-data",
                          L"video-color-gamut", L"video-dynamic-range", L"display-mode", L"nav-controls",
                          L"horizontal-viewport-segments", L"vertical-viewport-segments", L"device-posture"});
}

bool requiresValue(std::wstring_view plain)
{
    return inList(plain, {L"device-posture", L"horizontal-viewport-segments", L"vertical-viewport-segments", L"scan"});
}

// What a value must be.
enum class ValueKind { keywords, ratio, length, nonNegativeLength, integer, zeroOrOne, resolution, pixelRatio };

// part: the text of the message's row that says what the feature expects.
struct ValueRule {
    ValueKind kind;
    std::initializer_list<const wchar_t *> keywords;
    const wchar_t *part;
    CheckMessage message = CheckMessage::mediaFeatureInvalidValue;
};

// The rule of a feature by its plain name; null for a feature without a value check.
const ValueRule *generalRule(std::wstring_view plain)
{
    static const ValueRule hover{ValueKind::keywords, {L"none", L"hover"}, L"hover"};
    static const ValueRule pointer{ValueKind::keywords, {L"none", L"coarse", L"fine"},
                                   L"pointer"};
    static const ValueRule ratio{ValueKind::ratio, {}, nullptr};
    static const ValueRule nonNegativeLength{ValueKind::nonNegativeLength, {}, L"length"};
    static const ValueRule length{ValueKind::length, {}, L"length"};
    static const ValueRule integer{ValueKind::integer, {}, L"integer"};
    static const ValueRule monochrome{ValueKind::integer, {},
                                      L"monochrome"};
    static const ValueRule gamut{ValueKind::keywords, {L"srgb", L"p3", L"rec2020"},
                                 L"gamut"};
    static const ValueRule posture{ValueKind::keywords, {L"continuous", L"folded"},
                                   L"posture"};
    static const ValueRule displayMode{
        ValueKind::keywords,
        {L"fullscreen", L"standalone", L"minimal-ui", L"browser", L"picture-in-picture", L"window-controls-overlay"},
        L"display-mode"};
    static const ValueRule dynamicRange{ValueKind::keywords, {L"standard", L"high"},
                                        L"dynamic-range"};
    static const ValueRule blending{ValueKind::keywords, {L"opaque", L"additive", L"subtractive"},
                                    L"blending"};
    static const ValueRule forcedColors{ValueKind::keywords, {L"none", L"active"},
                                        L"forced-colors"};
    static const ValueRule grid{ValueKind::zeroOrOne, {}, L"grid"};
    static const ValueRule segments{ValueKind::integer, {}, L"segments"};
    static const ValueRule inverted{ValueKind::keywords, {L"none", L"inverted"},
                                    L"inverted"};
    static const ValueRule navControls{ValueKind::keywords, {L"none", L"back"},
                                       L"nav-controls"};
    static const ValueRule orientation{ValueKind::keywords, {L"portrait", L"landscape"},
                                       L"orientation"};
    static const ValueRule overflowBlock{ValueKind::keywords, {L"none", L"scroll", L"paged"},
                                         L"overflow-block"};
    static const ValueRule overflowInline{ValueKind::keywords, {L"none", L"scroll"},
                                          L"overflow-inline"};
    static const ValueRule colorScheme{ValueKind::keywords, {L"light", L"dark"},
                                       L"color-scheme"};
    static const ValueRule contrast{ValueKind::keywords, {L"no-preference", L"less", L"more", L"custom"},
                                    L"contrast"};
    static const ValueRule reducedData{ValueKind::keywords, {L"no-preference", L"reduce"}, L"prefers",
                                       CheckMessage::mediaReducedDataInvalidValue};
    static const ValueRule reducedMotion{ValueKind::keywords, {L"no-preference", L"reduce"}, L"prefers",
                                         CheckMessage::mediaReducedMotionInvalidValue};
    static const ValueRule reducedTransparency{ValueKind::keywords, {L"no-preference", L"reduce"},
                                               L"prefers"};
    static const ValueRule resolution{ValueKind::resolution, {}, nullptr};
    static const ValueRule scan{ValueKind::keywords, {L"interlace", L"progressive"},
                                L"scan"};
    static const ValueRule scripting{ValueKind::keywords, {L"none", L"initial-only", L"enabled"},
                                     L"scripting"};
    static const ValueRule update{ValueKind::keywords, {L"none", L"slow", L"fast"},
                                  L"update"};
    static const ValueRule pixelRatio{ValueKind::pixelRatio, {},
                                      L"pixel-ratio"};

    const std::wstring_view base = withoutMinMax(plain);
    if (inList(plain, {L"any-hover", L"hover"}))
        return &hover;
    if (inList(plain, {L"any-pointer", L"pointer"}))
        return &pointer;
    if (inList(base, {L"aspect-ratio", L"device-aspect-ratio"}))
        return &ratio;
    if (inList(base, {L"block-size", L"inline-size", L"device-height", L"device-width"}))
        return &nonNegativeLength;
    if (inList(base, {L"height", L"width"}))
        return &length;
    if (inList(base, {L"color", L"color-index"}))
        return &integer;
    if (inList(base, {L"monochrome"}))
        return &monochrome;
    if (inList(plain, {L"color-gamut", L"video-color-gamut"}))
        return &gamut;
    if (inList(plain, {L"device-posture"}))
        return &posture;
    if (inList(plain, {L"display-mode"}))
        return &displayMode;
    if (inList(plain, {L"dynamic-range", L"video-dynamic-range"}))
        return &dynamicRange;
    if (inList(plain, {L"environment-blending"}))
        return &blending;
    if (inList(plain, {L"forced-colors"}))
        return &forcedColors;
    if (inList(plain, {L"grid"}))
        return &grid;
    if (inList(plain, {L"horizontal-viewport-segments", L"vertical-viewport-segments"}))
        return &segments;
    if (inList(plain, {L"inverted-colors"}))
        return &inverted;
    if (inList(plain, {L"nav-controls"}))
        return &navControls;
    if (inList(plain, {L"orientation"}))
        return &orientation;
    if (inList(plain, {L"overflow-block"}))
        return &overflowBlock;
    if (inList(plain, {L"overflow-inline"}))
        return &overflowInline;
    if (inList(plain, {L"prefers-color-scheme"}))
        return &colorScheme;
    if (inList(plain, {L"prefers-contrast"}))
        return &contrast;
    if (inList(plain, {L"prefers-reduced-data"}))
        return &reducedData;
    if (inList(plain, {L"prefers-reduced-motion"}))
        return &reducedMotion;
    if (inList(plain, {L"prefers-reduced-transparency"}))
        return &reducedTransparency;
    if (inList(base, {L"resolution"}))
        return &resolution;
    if (inList(plain, {L"scan"}))
        return &scan;
    if (inList(plain, {L"scripting"}))
        return &scripting;
    if (inList(plain, {L"update"}))
        return &update;
    if (inList(plain, {L"max-device-pixel-ratio", L"min-device-pixel-ratio", L"max--moz-device-pixel-ratio",
                       L"min--moz-device-pixel-ratio"}))
        return &pixelRatio;
    return nullptr;
}

// The rule of a vendor feature by its full name; null when none applies.
const ValueRule *vendorRule(std::wstring_view name)
{
    static const ValueRule zeroOrOne{ValueKind::keywords, {L"0", L"1"}, L"zero-or-one"};
    static const ValueRule osVersion{
        ValueKind::keywords,
        {L"windows-xp", L"windows-vista", L"windows-win7", L"windows-win8", L"windows-win10"},
        L"os-version",
        CheckMessage::mediaOsVersionInvalidValue};
    static const ValueRule windowsTheme{
        ValueKind::keywords,
        {L"aero", L"luna-blue", L"luna-olive", L"luna-silver", L"royale", L"generic", L"zune"},
        L"windows-theme",
        CheckMessage::mediaWindowsThemeInvalidValue};
    static const ValueRule highContrast{
        ValueKind::keywords,
        {L"active", L"black-on-white", L"white-on-black", L"none"},
        L"high-contrast",
        CheckMessage::mediaHighContrastInvalidValue};
    static const ValueRule ratio{ValueKind::ratio, {}, nullptr};

    if (inList(name, {L"-moz-images-in-menus", L"-moz-mac-graphite-theme", L"-moz-maemo-classic",
                      L"-moz-scrollbar-end-backward", L"-moz-scrollbar-end-forward", L"-moz-scrollbar-start-backward",
                      L"-moz-scrollbar-start-forward", L"-moz-scrollbar-thumb-proportional", L"-moz-touch-enabled",
                      L"-moz-windows-classic", L"-moz-windows-compositor", L"-moz-windows-default-theme",
                      L"-moz-windows-glass", L"-webkit-transform-2d", L"-webkit-transform-3d", L"-webkit-transition"}))
        return &zeroOrOne;
    if (inList(name, {L"-moz-os-version"}))
        return &osVersion;
    if (inList(name, {L"-moz-windows-theme"}))
        return &windowsTheme;
    if (inList(name, {L"-ms-high-contrast"}))
        return &highContrast;
    if (inList(name, {L"-o-max-device-pixel-ratio", L"-o-min-device-pixel-ratio"}))
        return &ratio;
    return nullptr;
}

bool isPositiveNumber(const QueryToken &t) { return t.kind == QueryTokenKind::number && t.value > 0; }

bool isRatio(std::wstring_view source, const std::vector<QueryToken> &value)
{
    if (value.size() == 1)
        return isPositiveNumber(value[0]);
    return value.size() == 3 && isPositiveNumber(value[0]) && value[1].isDelim(source, L'/') &&
           isPositiveNumber(value[2]);
}

// "infinite", or a number directly followed by a resolution unit.
bool isResolutionValue(std::wstring_view value, const wchar_t *&part)
{
    if (equalsNoCase(value, L"infinite"))
        return true;
    for (const wchar_t *unit : {L"dpi", L"dppx", L"dpcm", L"x"}) {
        const std::wstring_view u(unit);
        if (value.size() < u.size() || !equalsNoCase(value.substr(value.size() - u.size()), u))
            continue;
        const std::wstring_view number = value.substr(0, value.size() - u.size());
        const std::vector<QueryToken> tokens = tokenizeQuery(number);
        if (!number.empty() && number.back() != L' ' && number.back() != L'\t' && tokens.size() == 1 &&
            tokens[0].kind == QueryTokenKind::number && tokens[0].begin == 0 && tokens[0].end == number.size())
            return true;
        part = L"resolution-unit";
        return false;
    }
    part = L"resolution-missing-unit";
    return false;
}

bool isValid(const ValueRule &rule, std::wstring_view source, const std::vector<QueryToken> &value,
             std::wstring_view valueText, const wchar_t *&part, bool referenceLinks)
{
    part = rule.part;
    const QueryToken *single = value.size() == 1 ? &value[0] : nullptr;
    switch (rule.kind) {
    case ValueKind::keywords:
        for (const wchar_t *keyword : rule.keywords) {
            if (equalsNoCase(valueText, keyword))
                return true;
        }
        return false;
    case ValueKind::ratio:
        part = referenceLinks ? L"ratio-long" : L"ratio";
        return isRatio(source, value);
    case ValueKind::length:
    case ValueKind::nonNegativeLength:
        return single != nullptr && isQueryLength(source, *single, rule.kind == ValueKind::nonNegativeLength);
    case ValueKind::integer:
        return single != nullptr && single->kind == QueryTokenKind::number && single->integer && !single->negative;
    case ValueKind::zeroOrOne:
        return single != nullptr && single->kind == QueryTokenKind::number && single->integer &&
               (single->value == 0 || single->value == 1);
    case ValueKind::resolution:
        return isResolutionValue(valueText, part);
    case ValueKind::pixelRatio:
        return single != nullptr && single->kind == QueryTokenKind::number && !single->negative;
    }
    return false;
}

// "orientation" is sometimes used to lock the display orientation: once a document, with
// accessibility checking, the WCAG 2 option of validatorflags3 and Level AA.
void addOrientationLockNote(QueryMatcher &matcher, const QueryToken &token)
{
    const StyleAccessibilityOptions options = matcher.rep.accessibilityOptions();
    if (!options.accessibilityOption512() || !options.levelAA)
        return;
    if (matcher.rep.bumpCounter(L"numcssorientationlockacc_msgcount") > 1)
        return;
    matcher.raise(CheckMessage::cssOrientationLock, &token, {.text1 = accessibilitylinks::understandingOrientation});
}

}  // namespace

void checkMediaFeature(QueryMatcher &matcher, const QueryToken &nameToken, size_t valueBegin, size_t valueEnd,
                       const std::vector<QueryToken> &valueTokens, int form)
{
    QueryReporter &rep = matcher.rep;
    const std::wstring name(matcher.textOf(nameToken));
    // A vendor prefix: "-" letters "-".
    std::wstring_view plain = name;
    bool prefixed = false;
    if (name.size() > 2 && name[0] == L'-' && name[1] != L'-') {
        const size_t dash = name.find(L'-', 1);
        if (dash != std::wstring::npos && dash + 1 < name.size()) {
            plain = std::wstring_view(name).substr(dash + 1);
            prefixed = true;
        }
    }
    bool hasValue = form != 1;
    if (form != 16) {
        const bool knownBad = inList(name, {L"-moz-max-device-pixel-ratio", L"-moz-min-device-pixel-ratio"});
        bool known = !knownBad && (isStandardFeature(plain) || isVendorFeature(name) || isNewerFeature(plain));
        if (!known && !knownBad && prefixed)
            known = isVendorFeature(plain);
        if (!known) {
            hasValue = false;
            if (!prefixed) {
                matcher.raise(CheckMessage::mediaFeatureUnknown, &nameToken, {.text1 = name.c_str()});
            } else if (knownBad) {
                const bool max = equalsNoCase(name, L"-moz-max-device-pixel-ratio");
                matcher.raise(max ? CheckMessage::mediaFeatureBadMaxPixelRatio
                                  : CheckMessage::mediaFeatureBadMinPixelRatio,
                              &nameToken, {.text1 = name.c_str()});
            }
        }
        if (!prefixed && equalsNoCase(name, L"orientation"))
            addOrientationLockNote(matcher, nameToken);
        if ((form == 2 || form == 6 || form == 10) && hasMinMaxPrefix(plain))
            matcher.raise(CheckMessage::mediaRangeWithMinMax, &nameToken);
        if (form == 1) {
            if (hasMinMaxPrefix(plain))
                matcher.raise(CheckMessage::mediaMinMaxWithoutValue, &nameToken);
            else if (known && requiresValue(plain))
                matcher.raise(CheckMessage::mediaFeatureWithoutValue, &nameToken, {.text1 = name.c_str()});
        }
    }
    if (!hasValue || valueTokens.empty())
        return;
    const ValueRule *rule = prefixed ? vendorRule(name) : nullptr;
    if (rule == nullptr)
        rule = generalRule(plain);
    if (rule == nullptr)
        return;
    const std::wstring_view valueText = matcher.source.substr(valueBegin, valueEnd - valueBegin);
    const wchar_t *part = nullptr;
    if (isValid(*rule, matcher.source, valueTokens, valueText, part, rep.referenceLinks()))
        return;
    const std::wstring value(valueText);
    const CheckArgs args{.text1 = name.c_str(), .text2 = value.c_str()};
    if (part != nullptr)
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args, {part});
    else
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args);
}
