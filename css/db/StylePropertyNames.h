#pragma once
// The CSS property numbering: every property and descriptor name the checker knows has a fixed
// property id from 1 to kLastStylePropertyId (data/css/property-ids.cssids, whose last line gives
// it); 0 is an unknown name. Other code compares ids, never names.
#include <cstdint>
#include <string_view>

#include "css/db/StylePropertyIds.h"

// The ids that stand for every name beginning "mso-" and "var-".
inline constexpr uint32_t kMsoStylePropertyId = 483;
inline constexpr uint32_t kVarStylePropertyId = 770;

// Options of isStylePropertyName and isKeywordLikeStylePropertyName.
namespace StylePropertyNameOption {
enum : uint32_t {
    exact = 0,
    stripPrefix = 0x1,  // a leading vendor prefix is removed first
    keywordLike = 0x2,  // names that are also ordinary value keywords ("fill") count too
};
}

// The property id of a name without its vendor prefix (ASCII case ignored); `prefixKind` is the
// kind of the prefix removed from it (vocab/VendorPrefixes.h), which only the legacy "-moz-"
// corner names need. Exact names win over the "mso-" and "var-" families; 0 for anything else.
uint32_t getStylePropertyId(std::wstring_view name, int32_t prefixKind);

// A known property or descriptor name. Looks up with prefix kind 0 even after stripPrefix, so a
// legacy "-moz-" name is never one. Null or empty gives false.
bool isStylePropertyName(const wchar_t *text, uint32_t options);
// A known name that is also an ordinary value keyword ("fill"); keywordLike has no effect.
bool isKeywordLikeStylePropertyName(const wchar_t *text, uint32_t options);
// isStylePropertyName with no option: "fill" is not one.
bool isStylePropertyNameExact(const wchar_t *text);

// Whether the property dispatch has a case for the id: false for 0, for ids above the last, and
// for the ids of descriptors only, the two unnamed ids, "solid-color" and "solid-opacity",
// which go the way of an unknown name.
bool hasStylePropertyCase(uint32_t id);
