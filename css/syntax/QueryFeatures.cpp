// The checks of one media feature: is the name known, does a boolean or range form suit it,
// and is its value one the feature takes. They only report: whether a query matches is the
// grammar's business.
#include <span>
#include <string>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "css/syntax/QueryMatcher.h"
#include "css/syntax/StyleAccessibilityLinks.h"

// The media feature names the checks and the name suggestions read. The newer features' tables
// are by position (their notes' ids are a base and the position), "-" holding a position not used.
namespace {
// Checks one feature of a media or container query and raises messages through the matcher; it
// returns no verdict. checkMediaFeature is the entry: it splits off a vendor prefix, looks the
// name up in the tables below, takes a support status from lookupStatus, and tests the value text
// against a ValueRule. The full name and the name without its prefix travel together through the
// helpers, because some lookups need one and some the other. Reporter counters, keyed by string,
// limit how often a message repeats, so where a counter is bumped decides which uses count.
const wchar_t *const kStandardFeatures[] = {L"aspect-ratio",
                                            L"min-aspect-ratio",
                                            L"max-aspect-ratio",
                                            L"color",
                                            L"min-color",
                                            L"max-color",
                                            L"color-index",
                                            L"min-color-index",
                                            L"max-color-index",
                                            L"device-aspect-ratio",
                                            L"min-device-aspect-ratio",
                                            L"max-device-aspect-ratio",
                                            L"device-height",
                                            L"min-device-height",
                                            L"max-device-height",
                                            L"device-width",
                                            L"min-device-width",
                                            L"max-device-width",
                                            L"grid",
                                            L"height",
                                            L"min-height",
                                            L"max-height",
                                            L"monochrome",
                                            L"min-monochrome",
                                            L"max-monochrome",
                                            L"orientation",
                                            L"resolution",
                                            L"min-resolution",
                                            L"max-resolution",
                                            L"scan",
                                            L"width",
                                            L"min-width",
                                            L"max-width",
                                            L""};
// Positions count from zero and include the "-" entries: update is 7 and color-gamut 10. Removing
// or inserting an entry shifts the ids of those after it, so a new name belongs on a held position
// or just before the closing empty entry.
const wchar_t *const kLevel4Features[] = {L"hover",           L"-",         L"-",           L"overflow-block",
                                          L"overflow-inline", L"pointer",   L"-",           L"update",
                                          L"any-pointer",     L"any-hover", L"color-gamut", L""};
// The nine "-" entries after video-dynamic-range hold positions 13 to 21, which puts display-mode
// at 22 and vertical-viewport-segments at 25.
const wchar_t *const kLevel5Features[] = {L"inverted-colors",
                                          L"-",
                                          L"scripting",
                                          L"prefers-color-scheme",
                                          L"prefers-contrast",
                                          L"prefers-reduced-motion",
                                          L"prefers-reduced-transparency",
                                          L"dynamic-range",
                                          L"environment-blending",
                                          L"forced-colors",
                                          L"prefers-reduced-data",
                                          L"video-color-gamut",
                                          L"video-dynamic-range",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"-",
                                          L"display-mode",
                                          L"nav-controls",
                                          L"horizontal-viewport-segments",
                                          L"vertical-viewport-segments",
                                          L""};
const wchar_t *const kRelativelyNewFeatures[] = {L"-", L"device-posture", L""};
// These are full names with their prefix, except the four pixel ratio names that begin with min-
// or max-. Those are also found after a prefix is split off: "-webkit-min-device-pixel-ratio" is
// looked up a second time as "min-device-pixel-ratio".
const wchar_t *const kVendorFeatures[] = {L"-moz-images-in-menus",
                                          L"-moz-mac-graphite-theme",
                                          L"-moz-maemo-classic",
                                          L"-moz-device-pixel-ratio",
                                          L"-moz-os-version",
                                          L"-moz-scrollbar-end-backward",
                                          L"-moz-scrollbar-end-forward",
                                          L"-moz-scrollbar-start-backward",
                                          L"-moz-scrollbar-start-forward",
                                          L"-moz-scrollbar-thumb-proportional",
                                          L"-moz-touch-enabled",
                                          L"-moz-windows-classic",
                                          L"-moz-windows-compositor",
                                          L"-moz-windows-default-theme",
                                          L"-moz-windows-glass",
                                          L"-moz-windows-theme",
                                          L"-ms-high-contrast",
                                          L"-webkit-transform-2d",
                                          L"-webkit-transform-3d",
                                          L"-webkit-transition",
                                          L"max--moz-device-pixel-ratio",
                                          L"max-device-pixel-ratio",
                                          L"min--moz-device-pixel-ratio",
                                          L"min-device-pixel-ratio",
                                          L""};
}  // namespace

// The order is part of the contract: isStandardFeature reads index 0 and isVendorFeature index 4.
// A table put in between has to move those indexes too.
const wchar_t *const *const mediaFeatureNameTables[5] = {kStandardFeatures, kLevel4Features, kLevel5Features,
                                                         kRelativelyNewFeatures, kVendorFeatures};

namespace {

// A linear search that ignores case and stops at the first match; the lists are short literals
// written at the call.
bool inList(std::wstring_view name, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *entry : list) {
        if (equalsNoCase(name, entry))
            return true;
    }
    return false;
}

// More than four characters are required, so something must follow the prefix: "min-width" has
// one, a bare "min-" does not.
bool hasMinMaxPrefix(std::wstring_view name)
{
    return name.size() > 4 && (equalsNoCase(name.substr(0, 4), L"min-") || equalsNoCase(name.substr(0, 4), L"max-"));
}

// The result is a view into the same characters as the argument, so the string behind the name has
// to outlive it. Only one prefix is removed: "max--moz-device-pixel-ratio" becomes
// "-moz-device-pixel-ratio".
std::wstring_view withoutMinMax(std::wstring_view name)
{
    return hasMinMaxPrefix(name) ? name.substr(4) : name;
}

// The table carries no length. The loop ends at the empty entry, so a table without one would be
// read past its end. The "-" entries are not skipped here, which is why the tables by position go
// through findNewFeature instead.
bool inTable(std::wstring_view name, const wchar_t *const *table)
{
    for (; **table != L'\0'; ++table)
        if (equalsNoCase(name, *table))
            return true;
    return false;
}

// The min- and max- forms are entries of their own and nothing is stripped here, so a form exists
// only if the table lists it: "min-width" is standard, "min-grid" is not.
bool isStandardFeature(std::wstring_view plain)
{
    return inTable(plain, mediaFeatureNameTables[0]);
}

// Takes the name as written, or the name without its prefix on the second try in
// checkMediaFeature.
bool isVendorFeature(std::wstring_view name)
{
    return inTable(name, mediaFeatureNameTables[4]);
}

// The five sizes also accept min- and max-, so "min-inline-size" passes. Orientation is compared
// unstripped, so "min-orientation" does not.
bool isContainerFeature(std::wstring_view plain)
{
    return inList(withoutMinMax(plain), {L"aspect-ratio", L"block-size", L"height", L"inline-size", L"width"}) ||
           equalsNoCase(plain, L"orientation");
}

// Ties a table to its messages: a feature's message id is baseId plus its position in names, and
// counterPrefix keeps the counters of the tables apart. The span refers to the static arrays above
// and owns nothing.
struct NewFeatureTable {
    std::span<const wchar_t *const> names;
    const wchar_t *counterPrefix;
    int32_t baseId;
    CheckMessage message;
};
// The "- 1" leaves out the closing empty entry, which only inTable needs: kLevel4Features has 12
// entries and its span 11. Positions are unaffected, since the entry dropped is the last.
const NewFeatureTable kNewFeatureTables[] = {
    {{kLevel4Features, std::size(kLevel4Features) - 1},
     L"cssMQ4_",
     MessageId::mediaFeatureLevel4BaseId,
     CheckMessage::mediaFeatureLevel4},
    {{kLevel5Features, std::size(kLevel5Features) - 1},
     L"cssMQ5_",
     MessageId::mediaFeatureLevel5BaseId,
     CheckMessage::mediaFeatureLevel5},
    {{kRelativelyNewFeatures, std::size(kRelativelyNewFeatures) - 1},
     L"cssnew_",
     MessageId::mediaFeatureRelativelyNewBaseId,
     CheckMessage::mediaFeatureRelativelyNew},
};

// The table and position of a newer feature; false when it is in none.
bool findNewFeature(std::wstring_view plain, const NewFeatureTable *&table, size_t &position)
{
    // Tables are searched in the order listed and the first hit wins, so a name should stand in
    // one table only.
    for (const NewFeatureTable &t : kNewFeatureTables) {
        for (size_t i = 0; i < t.names.size(); ++i) {
            // Held positions are skipped by their first character; without that test a feature
            // written as "-" would match one. For "prefers-color-scheme" the search ends in the
            // level 5 table at position 3.
            if (t.names[i][0] != L'-' && equalsNoCase(plain, t.names[i])) {
                // The out parameters are written only on a match; after false they keep what the
                // caller put there.
                table = &t;
                position = i;
                return true;
            }
        }
    }
    return false;
}

// These features get no note for being new. The comparison uses the name without its vendor prefix
// but with any min- or max- still on it.
bool isWidelySupported(std::wstring_view plain)
{
    return inList(plain, {L"any-hover",
                          L"any-pointer",
                          L"aspect-ratio",
                          L"color",
                          L"color-gamut",
                          L"device-aspect-ratio",
                          L"device-height",
                          L"device-width",
                          L"display-mode",
                          L"dynamic-range",
                          L"forced-colors",
                          L"height",
                          L"hover",
                          L"monochrome",
                          L"orientation",
                          L"overflow-block",
                          L"overflow-inline",
                          L"pointer",
                          L"prefers-color-scheme",
                          L"prefers-contrast",
                          L"prefers-reduced-motion",
                          L"scripting",
                          L"update",
                          L"width"});
}

// The status word of a feature.
namespace status {
// The bits combine. Some name a status, of which reportStatus picks one by its own order;
// supportByFullName and requiresValue only steer how the feature is handled. device-posture, for
// example, is limited, experimental and requiresValue, 0x8 + 0x20 + 0x1000 = 0x1028. newFeature is
// set by checkMediaFeature, not by lookupStatus.
enum : uint32_t {
    newFeature = 0x1,
    limited = 0x8,
    gaining = 0x10,
    experimental = 0x20,
    obsolete = 0x40,
    nonStandard = 0x80,
    deprecated = 0x100,
    deprecatedLevel4 = 0x200,
    supportByFullName = 0x400,
    requiresValue = 0x1000,
};
}  // namespace status

// What is known of a feature's support. With no status bit set reportStatus raises nothing, and
// the id of -1 is then not used. The notes point to string literals, so copying the struct is
// cheap and leaves nothing to free.
struct FeatureStatus {
    uint32_t bits = 0;
    int32_t id = -1;
    // The parts of the status warning's row that follow its sentence (null: none).
    const wchar_t *note = nullptr;
    const wchar_t *linkNote = nullptr;

    // Bits add up over several calls, while id and notes are replaced, and notes left out are
    // cleared. For "-moz-device-width" under standards compliance the first call sets 0x200 with
    // the note "width"; the second adds 0x80, giving 0x280, and drops that note.
    void set(uint32_t add, int32_t statusId, const wchar_t *statusNote = nullptr, const wchar_t *statusLink = nullptr)
    {
        bits |= add;
        id = statusId;
        note = statusNote;
        linkNote = statusLink;
    }
};

// Runs two chains in turn: the first goes by the unprefixed name, the second by the vendor prefix
// of the full name. Both may set a status, and the later one then decides id and notes. It does
// not test whether the feature is known; the caller does that before it reports.
FeatureStatus lookupStatus(std::wstring_view name, std::wstring_view plain, const StyleReporter &rep)
{
    using namespace status;
    FeatureStatus s;
    // Used for the device sizes, whose min- and max- forms share one status: "min-device-width"
    // and "device-width" get the same id. The other features are compared by plain, so a min- or
    // max- in front of them finds nothing.
    const std::wstring_view base = withoutMinMax(plain);
    // dynamic-range, forced-colors, overflow-block, overflow-inline, scripting and update ship in
    // every engine: they get no support warning.
    if (equalsNoCase(base, L"device-aspect-ratio"))
        s.set(deprecatedLevel4, MessageId::mediaFeatureDeviceAspectRatio, L"aspect-ratio");
    else if (equalsNoCase(base, L"device-height"))
        s.set(deprecatedLevel4, MessageId::mediaFeatureDeviceHeight, L"height");
    else if (equalsNoCase(plain, L"device-posture"))
        s.set(limited | experimental | requiresValue, MessageId::mediaFeatureDevicePosture);
    else if (equalsNoCase(base, L"device-width"))
        s.set(deprecatedLevel4, MessageId::mediaFeatureDeviceWidth, L"width");
    else if (equalsNoCase(plain, L"environment-blending"))
        s.set(limited, MessageId::mediaFeatureEnvironmentBlending);
    else if (equalsNoCase(plain, L"horizontal-viewport-segments"))
        s.set(limited | requiresValue, MessageId::mediaFeatureHorizontalViewportSegments);
    else if (equalsNoCase(plain, L"inverted-colors"))
        s.set(limited, MessageId::mediaFeatureInvertedColors, L"inverted-colors");
    else if (equalsNoCase(plain, L"nav-controls"))
        s.set(limited, MessageId::mediaFeatureNavControls);
    else if (equalsNoCase(plain, L"prefers-reduced-data"))
        s.set(limited | experimental, MessageId::mediaFeaturePrefersReducedData);
    else if (equalsNoCase(plain, L"prefers-reduced-transparency"))
        s.set(gaining | experimental, MessageId::mediaFeaturePrefersReducedTransparency);
    else if (equalsNoCase(plain, L"scan"))
        s.set(limited | requiresValue, MessageId::mediaFeatureScan, L"scan");
    else if (equalsNoCase(plain, L"vertical-viewport-segments"))
        s.set(limited | requiresValue, MessageId::mediaFeatureVerticalViewportSegments);
    else if (equalsNoCase(plain, L"video-color-gamut"))
        s.set(limited, MessageId::mediaFeatureVideoColorGamut);
    else if (equalsNoCase(plain, L"video-dynamic-range"))
        s.set(limited | experimental, MessageId::mediaFeatureVideoDynamicRange);
    else if (inList(plain, {L"max-device-pixel-ratio", L"min-device-pixel-ratio", L"max--moz-device-pixel-ratio",
                            L"min--moz-device-pixel-ratio"})) {
        // The unprefixed name is the same for several spellings, so the full name tells them
        // apart: "-webkit-min-device-pixel-ratio" is non-standard, while "min-device-pixel-ratio"
        // written bare is deprecated in favour of resolution.
        if (beginsWithAsciiNoCase(name, L"-webkit-"))
            s.set(nonStandard | supportByFullName,
                  rep.standardsCompliant() ? MessageId::mediaFeatureWebkitPixelRatioStandards
                                           : MessageId::mediaFeatureWebkitPixelRatio,
                  L"pixel-ratio-alternative");
        else if (beginsWithAsciiNoCase(name, L"-moz-"))
            s.set(deprecated | supportByFullName, MessageId::mediaFeatureDevicePixelRatio, L"resolution",
                  L"links-moz-ratio");
        else
            s.set(deprecated, MessageId::mediaFeatureDevicePixelRatio, L"resolution", L"links-resolution");
    }
    // This chain stands apart from the one above because a prefixed name can match in both. Its
    // first two branches go by prefix, and standards compliance is asked inside them, so that
    // otherwise single features can still get a status of their own.
    if (beginsWithAsciiNoCase(name, L"-moz-")) {
        if (rep.standardsCompliant())
            s.set(nonStandard, MessageId::mediaFeatureMozStandards);
        else if (equalsNoCase(plain, L"images-in-menus"))
            s.set(obsolete, MessageId::mediaFeatureImagesInMenus);
    } else if (beginsWithAsciiNoCase(name, L"-webkit-")) {
        if (rep.standardsCompliant())
            s.set(nonStandard, MessageId::mediaFeatureWebkitStandards);
        else if (equalsNoCase(plain, L"animation"))
            s.set(deprecated, MessageId::mediaFeatureWebkitAnimation);
    } else if (name.size() > 1 && name[0] == L'-' && (asciiToLower(name[1]) >= L'a' && asciiToLower(name[1]) <= L'z') &&
               rep.standardsCompliant()) {
        // Reached for prefixes other than -moz- and -webkit-, such as "-ms-high-contrast", and
        // only under standards compliance. A letter must follow the dash, so a name beginning with
        // "--" is not taken for a vendor's.
        s.set(nonStandard, MessageId::mediaFeatureVendorStandards);
    }
    return s;
}

// What a value must be.
enum class ValueKind { keywords, ratio, length, nonNegativeLength, integer, zeroOrOne, resolution, pixelRatio };

// part: the text of the message's row that says what the feature expects.
struct ValueRule {
    // Selects the branch of isValid. The keywords list is read only for ValueKind::keywords and
    // stays empty in the other rules.
    ValueKind kind;
    // An initializer_list does not own its elements. The array behind it lives as long as the rule
    // object it was written in, so rules are static objects initialised in place; a copy of a
    // local rule would be left pointing at a dead array.
    std::initializer_list<const wchar_t *> keywords;
    const wchar_t *part;
    // Rules that name no message of their own use the general one for invalid values.
    CheckMessage message = CheckMessage::mediaFeatureInvalidValue;
};

// The rule of a feature by its plain name; null for a feature without a value check.
const ValueRule *generalRule(std::wstring_view plain)
{
    // The rules are function statics because callers get pointers to them; they are built on the
    // first call and stay valid afterwards.
    static const ValueRule hover{ValueKind::keywords, {L"none", L"hover"}, L"hover"};
    static const ValueRule pointer{ValueKind::keywords, {L"none", L"coarse", L"fine"}, L"pointer"};
    // The part stays null here because isValid chooses it, depending on whether reference links
    // are shown.
    static const ValueRule ratio{ValueKind::ratio, {}, nullptr};
    static const ValueRule nonNegativeLength{ValueKind::nonNegativeLength, {}, L"length"};
    static const ValueRule length{ValueKind::length, {}, L"length"};
    // Despite the kind's name isValid asks for a non-negative integer, so "color: -1" is refused.
    static const ValueRule integer{ValueKind::integer, {}, L"integer"};
    static const ValueRule monochrome{ValueKind::integer, {}, L"monochrome"};
    static const ValueRule gamut{ValueKind::keywords, {L"srgb", L"p3", L"rec2020"}, L"gamut"};
    static const ValueRule posture{ValueKind::keywords, {L"continuous", L"folded"}, L"posture"};
    static const ValueRule displayMode{
        ValueKind::keywords,
        {L"fullscreen", L"standalone", L"minimal-ui", L"browser", L"picture-in-picture", L"window-controls-overlay"},
        L"display-mode"};
    static const ValueRule dynamicRange{ValueKind::keywords, {L"standard", L"high"}, L"dynamic-range"};
    static const ValueRule blending{ValueKind::keywords, {L"opaque", L"additive", L"subtractive"}, L"blending"};
    static const ValueRule forcedColors{ValueKind::keywords, {L"none", L"active"}, L"forced-colors"};
    static const ValueRule grid{ValueKind::zeroOrOne, {}, L"grid"};
    static const ValueRule segments{ValueKind::integer, {}, L"segments"};
    static const ValueRule inverted{ValueKind::keywords, {L"none", L"inverted"}, L"inverted"};
    static const ValueRule navControls{ValueKind::keywords, {L"none", L"back"}, L"nav-controls"};
    static const ValueRule orientation{ValueKind::keywords, {L"portrait", L"landscape"}, L"orientation"};
    static const ValueRule overflowBlock{ValueKind::keywords, {L"none", L"scroll", L"paged"}, L"overflow-block"};
    static const ValueRule overflowInline{ValueKind::keywords, {L"none", L"scroll"}, L"overflow-inline"};
    static const ValueRule colorScheme{ValueKind::keywords, {L"light", L"dark"}, L"color-scheme"};
    static const ValueRule contrast{ValueKind::keywords, {L"no-preference", L"less", L"more", L"custom"}, L"contrast"};
    // Reduced data and reduced motion carry messages of their own. Reduced transparency takes the
    // same keywords and part but keeps the default message.
    static const ValueRule reducedData{
        ValueKind::keywords, {L"no-preference", L"reduce"}, L"prefers", CheckMessage::mediaReducedDataInvalidValue};
    static const ValueRule reducedMotion{
        ValueKind::keywords, {L"no-preference", L"reduce"}, L"prefers", CheckMessage::mediaReducedMotionInvalidValue};
    static const ValueRule reducedTransparency{ValueKind::keywords, {L"no-preference", L"reduce"}, L"prefers"};
    // The part is left null because isResolutionValue fills it in, telling a missing unit from a
    // bad number before one.
    static const ValueRule resolution{ValueKind::resolution, {}, nullptr};
    static const ValueRule scan{ValueKind::keywords, {L"interlace", L"progressive"}, L"scan"};
    static const ValueRule scripting{ValueKind::keywords, {L"none", L"initial-only", L"enabled"}, L"scripting"};
    static const ValueRule update{ValueKind::keywords, {L"none", L"slow", L"fast"}, L"update"};
    static const ValueRule pixelRatio{ValueKind::pixelRatio, {}, L"pixel-ratio"};

    // Features that come with min- and max- forms are looked up by base, so "min-width" shares the
    // rule of "width". The others are looked up by plain: "min-hover" gets no rule, and its value
    // is not checked.
    const std::wstring_view base = withoutMinMax(plain);
    if (inList(plain, {L"any-hover", L"hover"}))
        return &hover;
    if (inList(plain, {L"any-pointer", L"pointer"}))
        return &pointer;
    if (inList(base, {L"aspect-ratio", L"device-aspect-ratio"}))
        return &ratio;
    // These must not be negative, unlike height and width below, which take any value the length
    // recogniser accepts.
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
    // Here the min- and max- are part of the names compared, so a bare "device-pixel-ratio" gets
    // no rule. The -webkit- forms arrive here as well, since vendorRule has none for them.
    if (inList(plain, {L"max-device-pixel-ratio", L"min-device-pixel-ratio", L"max--moz-device-pixel-ratio",
                       L"min--moz-device-pixel-ratio"}))
        return &pixelRatio;
    // Null means that the value is accepted without a check, so a feature added to the name tables
    // needs a rule here before its values are looked at.
    return nullptr;
}

// The rule of a vendor feature by its full name; null when none applies.
const ValueRule *vendorRule(std::wstring_view name)
{
    // Written as keywords, so the text has to be exactly 0 or 1. The grid feature takes the same
    // two values but goes through the recogniser.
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
    static const ValueRule highContrast{ValueKind::keywords,
                                        {L"active", L"black-on-white", L"white-on-black", L"none"},
                                        L"high-contrast",
                                        CheckMessage::mediaHighContrastInvalidValue};
    // Like the general ratio rule it has no part, because isValid supplies one.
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
    // These two take a ratio, whereas the same names without the prefix take a plain number. That
    // is why checkFeatureValue asks this function before generalRule.
    if (inList(name, {L"-o-max-device-pixel-ratio", L"-o-min-device-pixel-ratio"}))
        return &ratio;
    // Null is no verdict on the value: checkFeatureValue then falls back to the rule of the
    // unprefixed name.
    return nullptr;
}

// The value recognisers on the whole value text.
bool recognisedWhole(QueryMatcher &matcher, QueryValueKind kind, size_t begin, size_t end, bool report)
{
    // The recogniser returns a position in the source, and only the end of the value counts as
    // success. A value with a good beginning and something left over therefore fails.
    return matcher.rep.recogniseValue(kind, matcher.source, begin, end, report) == end;
}

// "infinite", or a number directly followed by a resolution unit.
bool isResolutionValue(QueryMatcher &matcher, size_t begin, size_t end, const wchar_t *&part)
{
    const std::wstring_view value = matcher.source.substr(begin, end - begin);
    if (equalsNoCase(value, L"infinite"))
        return true;
    // The order matters: "x" has to come after "dppx", which also ends in x. For "2dppx" an
    // earlier "x" would leave "2dpp" as the number and refuse a good value.
    for (const wchar_t *unit : {L"dpi", L"dppx", L"dpcm", L"x"}) {
        const std::wstring_view u(unit);
        // The size test comes first because value.size() - u.size() would wrap around for a value
        // shorter than the unit, and substr would throw.
        if (value.size() < u.size() || !equalsNoCase(value.substr(value.size() - u.size()), u))
            continue;
        // An offset into the source, not into value. For "96dpi" from 10 to 15 the number runs
        // from 10 to 13 - 1 inclusive of "96", that is, up to offset 12.
        const size_t numberEnd = end - u.size();
        // A unit with nothing before it gets a blank as its last character, so "dpi" alone fails
        // in the same test as "96 dpi", where a space parts number and unit.
        const wchar_t last = numberEnd > begin ? matcher.source[numberEnd - 1] : L' ';
        if (last != L' ' && last != L'\t' && last != L'\n' &&
            recognisedWhole(matcher, QueryValueKind::number, begin, numberEnd, true))
            return true;
        // The first unit that fits the ending settles it and no further one is tried: what stands
        // before it is not a number directly joined to it.
        part = L"resolution-unit";
        return false;
    }
    // Reached when the value ends in none of the units, as a bare "300" does.
    part = L"resolution-missing-unit";
    return false;
}

// Tests the value text from begin up to end against the rule. It sets part in every case, but the
// part means something only after false, when the caller puts it in the message.
bool isValid(QueryMatcher &matcher, const ValueRule &rule, size_t begin, size_t end, const wchar_t *&part)
{
    part = rule.part;
    const std::wstring_view valueText = matcher.source.substr(begin, end - begin);
    switch (rule.kind) {
    case ValueKind::keywords:
        // The whole text is compared with each keyword, ignoring case, so a value of two keywords
        // matches none.
        for (const wchar_t *keyword : rule.keywords) {
            if (equalsNoCase(valueText, keyword))
                return true;
        }
        return false;
    case ValueKind::ratio:
        // Replaces the null part of the ratio rules; the longer text goes with reference links.
        part = matcher.rep.referenceLinks() ? L"ratio-long" : L"ratio";
        return recognisedWhole(matcher, QueryValueKind::ratio, begin, end, true);
    case ValueKind::length: return recognisedWhole(matcher, QueryValueKind::length, begin, end, true);
    case ValueKind::nonNegativeLength:
        return recognisedWhole(matcher, QueryValueKind::nonNegativeLength, begin, end, true);
    case ValueKind::integer: return recognisedWhole(matcher, QueryValueKind::nonNegativeInteger, begin, end, true);
    case ValueKind::zeroOrOne: return recognisedWhole(matcher, QueryValueKind::zeroOrOne, begin, end, true);
    // Passes part on, so the reason for a failure comes from the helper.
    case ValueKind::resolution: return isResolutionValue(matcher, begin, end, part);
    case ValueKind::pixelRatio: return recognisedWhole(matcher, QueryValueKind::nonNegativeNumber, begin, end, true);
    }
    return false;
}

// "orientation" is sometimes used to lock the display orientation: once a document, with
// accessibility checking, the WCAG 2 option of validatorflags3 and Level AA.
void addOrientationLockNote(QueryMatcher &matcher, const QueryToken &token)
{
    const StyleAccessibilityOptions options = matcher.rep.accessibilityOptions();
    // This test comes before the counter is bumped, so a use with the options off does not use up
    // the one note.
    if (!options.accessibilityOption512() || !options.levelAA)
        return;
    if (matcher.rep.bumpCounter(L"numcssorientationlockacc_msgcount") > 1)
        return;
    matcher.raise(CheckMessage::cssOrientationLock, &token, {.text1 = accessibilitylinks::understandingOrientation});
}

// Finds the rule, tests the value and raises the rule's message over the value's span. For a
// prefixed name the vendor rule comes first: "-o-min-device-pixel-ratio" is tested as a ratio,
// while "-webkit-min-device-pixel-ratio" has no vendor rule and falls back to the number rule of
// its unprefixed name.
void checkFeatureValue(QueryMatcher &matcher, const std::wstring &name, std::wstring_view plain, bool prefixed,
                       bool container, const wchar_t *node, size_t valueBegin, size_t valueEnd)
{
    const ValueRule *rule = prefixed ? vendorRule(name) : nullptr;
    if (rule == nullptr)
        rule = generalRule(plain);
    if (rule == nullptr)
        return;
    const std::wstring_view valueText = matcher.source.substr(valueBegin, valueEnd - valueBegin);
    const wchar_t *part = nullptr;
    if (isValid(matcher, *rule, valueBegin, valueEnd, part))
        return;
    // The view into the source does not end in a null character, so the message text needs a copy
    // of its own.
    const std::wstring value(valueText);
    // The arguments are bare pointers into name and value, so both strings have to live until the
    // message is raised.
    const CheckArgs args{.text1 = name.c_str(), .text2 = value.c_str(), .text3 = node};
    // The closing media links are left out for a container's size feature.
    const wchar_t *closing = container ? nullptr : L"links-media";
    if (part != nullptr && closing != nullptr)
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args, {part, closing});
    else if (part != nullptr)
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args, {part});
    else if (closing != nullptr)
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args, {closing});
    else
        matcher.raiseSpan(rule->message, valueBegin, valueEnd, args);
}

// One part key or none, then the other parts of a message, as the row's parts.
void raiseParts(QueryMatcher &matcher, CheckMessage message, int32_t id, const QueryToken *at, const CheckArgs &args,
                std::initializer_list<const wchar_t *> wanted)
{
    // Gathers the keys that are not null, in their order. For "scan" with a support link these are
    // "plain", "scan" and "links-support", so n is 3. Keys after the fourth would be dropped, and
    // the array size, this limit and the switch below have to change together.
    const wchar_t *keys[4] = {};
    size_t n = 0;
    for (const wchar_t *key : wanted) {
        if (key != nullptr && n < 4)
            keys[n++] = key;
    }
    // The length of a braced list is fixed where it is written, so each count needs a call of its
    // own.
    switch (n) {
    case 0: matcher.raiseWithId(message, id, at, args); break;
    case 1: matcher.raiseWithId(message, id, at, args, {keys[0]}); break;
    case 2: matcher.raiseWithId(message, id, at, args, {keys[0], keys[1]}); break;
    case 3: matcher.raiseWithId(message, id, at, args, {keys[0], keys[1], keys[2]}); break;
    default: matcher.raiseWithId(message, id, at, args, {keys[0], keys[1], keys[2], keys[3]}); break;
    }
}

// Turns the status bits into at most one message. When several status bits are set the first
// branch wins, in the order non-standard, deprecated, obsolete, limited, gaining. The caller calls
// it for known features only.
void reportStatus(QueryMatcher &matcher, const QueryToken &nameToken, const std::wstring &name, std::wstring_view plain,
                  const wchar_t *node, const FeatureStatus &s)
{
    using namespace status;
    StyleReporter &rep = matcher.rep;
    const wchar_t *word = nullptr;
    CheckMessage message{};
    // One message per feature name and status word is the rule; deprecated features get up to
    // three.
    int64_t limit = 1;
    const wchar_t *variant = nullptr;
    // Experimental is no status of its own: it only picks the variant of the limited and gaining
    // messages.
    const bool experimentalWord = (s.bits & experimental) != 0;
    if ((s.bits & nonStandard) != 0) {
        word = L"nonstandard";
        message = CheckMessage::mediaFeatureNonStandard;
    } else if ((s.bits & (deprecated | deprecatedLevel4)) != 0) {
        word = L"deprecated";
        message = CheckMessage::mediaFeatureDeprecated;
        limit = 3;
        if ((s.bits & deprecatedLevel4) != 0)
            variant = L"level4";
    } else if ((s.bits & obsolete) != 0) {
        word = L"obsolete";
        message = CheckMessage::mediaFeatureObsolete;
    } else if ((s.bits & limited) != 0) {
        word = L"poorsupport";
        message = CheckMessage::mediaFeatureLimitedSupport;
        variant = experimentalWord ? L"experimental" : L"plain";
    } else if ((s.bits & gaining) != 0) {
        word = L"gainingsupport";
        message = CheckMessage::mediaFeatureGainingSupport;
        variant = experimentalWord ? L"experimental" : L"plain";
    } else {
        // Returns before the counter is touched, so features without a status leave no counter
        // behind.
        return;
    }
    // The key holds the full name in lower case, so "Device-Width" and "device-width" share a
    // count, while "min-device-width" has its own.
    if (rep.bumpCounter(L"cssmediafeature_" + lowerAscii(name) + L"_" + word + L"_msgcount") > limit)
        return;
    // Support data is asked for by the unprefixed name, unless the status says that the prefixed
    // spelling is the one to look up.
    const std::wstring supportName((s.bits & supportByFullName) != 0 ? std::wstring_view(name) : plain);
    const std::wstring link = rep.supportNote(supportName.c_str());
    // The order of the keys is the order of the parts in the message: variant, note, link note,
    // then the support links, which are left out when there is no support note.
    raiseParts(matcher, message, s.id, &nameToken, {.text1 = name.c_str(), .text2 = node, .text3 = link.c_str()},
               {variant, s.note, s.linkNote, link.empty() ? nullptr : L"links-support"});
}

// The WebKit feature queries that @supports says better, up to 3 times each.
void reportWebkitFeature(QueryMatcher &matcher, const QueryToken &nameToken, const std::wstring &name)
{
    StyleReporter &rep = matcher.rep;
    struct Row {
        const wchar_t *name, *counter;
        CheckMessage message, compliant;
    };
    // Each feature has a counter of its own, so three notes about transitions leave those about
    // transforms untouched.
    static const Row rows[] = {
        {L"-webkit-transition", L"cssmediaquery_webkittransition_used_msgcount", CheckMessage::mediaWebkitTransition,
         CheckMessage::mediaWebkitTransitionCompliant},
        {L"-webkit-transform-2d", L"cssmediaquery_webkittransform2d_used_msgcount",
         CheckMessage::mediaWebkitTransform2d, CheckMessage::mediaWebkitTransform2dCompliant},
        {L"-webkit-transform-3d", L"cssmediaquery_webkittransform3d_used_msgcount",
         CheckMessage::mediaWebkitTransform3d, CheckMessage::mediaWebkitTransform3dCompliant},
    };
    for (const Row &row : rows) {
        if (!equalsNoCase(name, row.name))
            continue;
        if (rep.bumpCounter(row.counter) <= 3) {
            const std::wstring link = rep.supportNote(name.c_str());
            // The compliant wording replaces the usual one; the two are not raised together.
            matcher.raise(rep.standardsCompliant() ? row.compliant : row.message, &nameToken,
                          {.text1 = name.c_str(), .text2 = link.c_str()});
        }
        // A name stands in one row only, so the search ends here even when the limit kept the
        // message back.
        return;
    }
}

// Notes the use of a feature from the tables by position. One with limited or gaining support is
// left to the message of reportStatus, and a widely supported one needs no note.
void reportNewFeature(QueryMatcher &matcher, const QueryToken &nameToken, std::wstring_view plain,
                      const FeatureStatus &s)
{
    if ((s.bits & (status::limited | status::gaining)) != 0 || isWidelySupported(plain))
        return;
    const NewFeatureTable *table = nullptr;
    size_t position = 0;
    if (!findNewFeature(plain, table, position))
        return;
    const std::wstring lower = lowerAscii(plain);
    if (matcher.rep.bumpCounter(table->counterPrefix + lower + L"_media_featureused_msgcount") > 1)
        return;
    const std::wstring shown(plain);
    const std::wstring link = matcher.rep.supportNote(shown.c_str());
    matcher.raiseWithId(table->message, table->baseId + static_cast<int32_t>(position), &nameToken,
                        {.text1 = shown.c_str(), .text2 = link.c_str()});
}

}  // namespace

// Runs the checks in a fixed order: name, status, form, value, then the notes on forced colors and
// new features. The value is the source text from valueBegin up to valueEnd. The form decides
// which checks apply: 1 has no value to test, 2, 6 and 10 get the range check, and 16 skips all
// checks of the name and leaves only the value.
void checkMediaFeature(QueryMatcher &matcher, const QueryToken &nameToken, size_t valueBegin, size_t valueEnd, int form)
{
    StyleReporter &rep = matcher.rep;
    // A copy that has to stay unchanged to the end of the function: plain is a view into it, and
    // messages take its c_str().
    const std::wstring name(matcher.textOf(nameToken));
    const bool container = matcher.container;
    const wchar_t *node = container ? L"size feature" : L"media feature";
    // A vendor prefix: "-" letters "-".
    std::wstring_view plain = name;
    bool prefixed = false;
    // A second dash right at the start means no vendor prefix, which leaves names beginning with
    // "--" whole.
    if (name.size() > 2 && name[0] == L'-' && name[1] != L'-') {
        const size_t dash = name.find(L'-', 1);
        // Something must follow the second dash. In "-webkit-min-device-pixel-ratio" it is at 7
        // and plain starts at 8 with "min-device-pixel-ratio"; "-webkit-" alone stays unprefixed.
        if (dash != std::wstring::npos && dash + 1 < name.size()) {
            plain = std::wstring_view(name).substr(dash + 1);
            prefixed = true;
        }
    }
    if (prefixed)
        rep.recordVendorName(name);
    bool hasValue = form != 1;
    bool css3Note = true;
    bool known = false;
    FeatureStatus featureStatus;
    if (form != 16) {
        // Without this test both names would pass as known, since their unprefixed forms are in
        // the vendor table. They are singled out because they have messages of their own.
        const bool knownBad =
            !container && inList(name, {L"-moz-max-device-pixel-ratio", L"-moz-min-device-pixel-ratio"});
        if (container) {
            known = isContainerFeature(plain);
        } else if (!knownBad) {
            // The standard table is asked with the unprefixed name and the vendor table with the
            // full one, as the entries of the latter include the prefix.
            known = isStandardFeature(plain) || isVendorFeature(name);
            const NewFeatureTable *table = nullptr;
            size_t position = 0;
            // Asked only when the older tables had no match, so the newFeature bit marks names
            // found in the tables by position alone.
            if (!known && findNewFeature(plain, table, position)) {
                known = true;
                featureStatus.bits |= status::newFeature;
            }
            // The second try is for prefixed pixel ratio names such as
            // "-webkit-max-device-pixel-ratio", which the table lists without the prefix.
            if (!known && prefixed)
                known = isVendorFeature(plain);
        }
        // The status from lookupStatus replaces the whole struct, so the newFeature bit is put
        // aside and added back.
        const uint32_t newBit = featureStatus.bits;
        featureStatus = lookupStatus(name, plain, rep);
        featureStatus.bits |= newBit;
        if (!known) {
            // The value of an unknown feature is not checked, so one mistake in the name does not
            // bring a second message about the value.
            hasValue = false;
            if (!prefixed) {
                css3Note = false;
                if (!name.empty() && container)
                    matcher.raise(CheckMessage::sizeFeatureUnknown, &nameToken, {.text1 = name.c_str()});
                else if (!name.empty()) {
                    // Without a suggestion the message closes with the part "links-ignored"
                    // instead. An unknown name with a vendor prefix gets neither, and an empty
                    // name raises nothing.
                    const std::wstring suggestion = rep.suggestMediaFeature(name);
                    matcher.raise(CheckMessage::mediaFeatureUnknown, &nameToken,
                                  {.text1 = name.c_str(), .text2 = suggestion.c_str()},
                                  {suggestion.empty() ? L"links-ignored" : L"suggestion"});
                }
            } else if (knownBad) {
                css3Note = false;
                const bool max = equalsNoCase(name, L"-moz-max-device-pixel-ratio");
                matcher.raise(max ? CheckMessage::mediaFeatureBadMaxPixelRatio
                                  : CheckMessage::mediaFeatureBadMinPixelRatio,
                              &nameToken, {.text1 = name.c_str()});
            }
        } else if (prefixed && beginsWithAsciiNoCase(name, L"-webkit-")) {
            reportWebkitFeature(matcher, nameToken, name);
        }
        // A container's orientation is its own shape, which locks nothing on the screen.
        if (!prefixed && !container && equalsNoCase(name, L"orientation"))
            addOrientationLockNote(matcher, nameToken);
        if (form == 2 || form == 6 || form == 10) {
            // The comparison already gives the direction, so a min- or max- in the name conflicts
            // with it, as in "min-width > 400px".
            if (hasMinMaxPrefix(plain))
                matcher.raise(CheckMessage::mediaRangeWithMinMax, &nameToken, {.text1 = node});
            // Every engine has shipped the range syntax since 2023: no support note.
        }
        if (known)
            reportStatus(matcher, nameToken, name, plain, node, featureStatus);
        if (form == 1) {
            // A min- or max- feature needs a value whatever its status, so this message comes
            // first and the one for requiresValue is raised only for other names.
            if (hasMinMaxPrefix(plain))
                matcher.raise(CheckMessage::mediaMinMaxWithoutValue, &nameToken);
            else if ((featureStatus.bits & status::requiresValue) != 0)
                matcher.raise(CheckMessage::mediaFeatureWithoutValue, &nameToken, {.text1 = name.c_str()});
        }
        // A container query is no media query.
        if (css3Note && !container && rep.compatibilityNotes() && !rep.ampDocument() &&
            rep.bumpCounter(L"css3mediaqueryused_msgcount") <= 1)
            matcher.raise(CheckMessage::mediaCss3Note, &nameToken);
    }
    // An empty value is not tested here, and hasValue is already false for form 1 and for unknown
    // names.
    if (hasValue && valueEnd > valueBegin) {
        // A failure inside the value check is the run's error, named as coming from here.
        try {
            checkFeatureValue(matcher, name, plain, prefixed, container, node, valueBegin, valueEnd);
        } catch (const Exception &failure) {
            // Only the text of the failure is carried over into the new exception, with the marker
            // in front; other exception types pass through unchanged.
            throw Exception((std::wstring(L"20110411104: ") + failure.getText()).c_str());
        }
    }
    if (form != 16) {
        // The counter is the last operand, so it is bumped only when accessibility checking is on
        // and the feature is forced-colors.
        if (rep.accessibilityChecking() && equalsNoCase(plain, L"forced-colors") &&
            rep.bumpCounter(L"cssMQ_forcedcolors_access_msgcount") <= 1) {
            const std::wstring shown(plain);
            matcher.raise(CheckMessage::mediaForcedColorsAccessibility, &nameToken, {.text1 = shown.c_str()});
        }
        // Comes after the value check, so a message about a bad value precedes the note on the
        // feature itself.
        if ((featureStatus.bits & status::newFeature) != 0)
            reportNewFeature(matcher, nameToken, plain, featureStatus);
    }
}
