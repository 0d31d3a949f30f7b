#pragma once
// The An+B reader of :nth-child() and its relatives, and the selector lists a value grammar reads.
#include <cstdint>
#include <string_view>

// Option: "even" and "odd" are not accepted (the column forms).
inline constexpr uint32_t anPlusBNoEvenOdd = 0x2;

// The text (HTML white space around it ignored) is An+B: an integer, "even", "odd", or An with an
// optional signed B, comments and white space allowed around B's sign.
bool checkAnPlusB(std::wstring_view text, uint32_t options);

// The argument of :active-view-transition-type(): a comma-separated list of names (identifiers
// other than the CSS-wide keywords), white space around each allowed.
bool isViewTransitionTypeList(std::wstring_view text);

class StyleObject;

// Mode bits of matchSelectorListArgument.
namespace StyleSelectorListMode {
enum Bits : uint32_t {
    nthOfList = 0x1,     // the "of" list of :nth-child(): the rule is marked as one
    toCloseParen = 0x2,  // the list ends before the ")" that closes at depth 0, left unread
    forgiving = 0x4,     // a forgiving list (an @scope boundary); else read as :not()'s is
};
}

// A selector list from the cursor (to the end, or to the closing parenthesis), made a rule of the
// sheet while reporting, whose selector checks report its faults. False only without a token.
bool matchSelectorListArgument(StyleObject &object, uint32_t mode);
