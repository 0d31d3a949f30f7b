/*
 * Reads a number from CSS value text and recognises the unit letters written after it.
 * readStyleNumber skips leading space, leaves the digits to readStyleNumberText and returns value,
 * span and flags; it does not look at units. The end it returns is a position from which
 * matchLengthUnit or matchUnit can then be asked for a unit. Both search constant tables and
 * return a pointer into them, so callers free nothing, and no state is kept between calls.
 */
#include "css/values/StyleNumbers.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/syntax/StyleNumberText.h"

namespace F = StyleNumberFlag;

bool isStyleSpace(wchar_t c)
{
    // Vertical tab is not in the set, so iswspace, which accepts it, is no substitute.
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Moves pos in place over a mixed run of white space and comments. A comment alone, with no space
// around it, also gives true.
bool skipStyleSpace(StyleValueText t, size_t &pos)
{
    const size_t start = pos;
    while (pos < t.length) {
        if (isStyleSpace(t.text[pos])) {
            ++pos;
        } else if (t.text[pos] == L'/' && t.at(pos + 1) == L'*') {
            size_t close = pos + 2;
            while (close < t.length && !(t.text[close] == L'*' && t.at(close + 1) == L'/'))
                ++close;
            // A comment that is never closed takes the rest of the text, and pos stops exactly at
            // t.length.
            pos = close < t.length ? close + 2 : t.length;
        } else {
            break;
        }
    }
    return pos != start;
}

StyleNumberRead readStyleNumber(StyleValueText t, size_t pos, uint32_t options)
{
    StyleNumberRead r;
    if (skipStyleSpace(t, pos))
        r.flags |= F::spaceBefore;
    // Both ends are set before the read, so a failed one returns an empty span after the skipped
    // space, with value 0 and noNumber set.
    r.begin = pos;
    r.end = pos;
    StyleNumberText number;
    if (!readStyleNumberText(t.text, t.length, pos, number)) {
        r.flags |= F::noNumber;
        return r;
    }
    r.end = number.end;
    r.value = number.value;
    r.flags |= styleNumberInfo(t.text, t.length, number, (options & styleNumberTextAfter) != 0);
    if (number.exponent)
        r.flags |= F::exponent;
    // Only the value changes here; the flags stay as they were gathered above.
    if ((r.flags & F::zero) != 0)
        r.value = 0;  // -0 reads as 0
    return r;
}

// Converting a double outside the int64 range is undefined in C++, so every such value must be
// caught before the cast.
int64_t saturatingInteger(double value)
{
    // NaN compares false with both bounds and would otherwise reach the cast.
    if (std::isnan(value))
        return 0;
    // A double cannot hold this literal exactly; it rounds up to 2^63. The test must therefore be
    // >=, since 2^63 itself does not fit, while the next smaller double does.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// ---- Units ----
namespace {

// viewportUnit and classicViewportUnit are not part of lengthUnitBits, so each combination also
// needs a bit that is: dynamicViewportUnit in the first two, fontOrViewportUnit in kClassic.
constexpr uint64_t kDynamic = F::viewportUnit | F::dynamicViewportUnit;                             // 0xa000000
constexpr uint64_t kDynamicHw = F::classicViewportUnit | F::viewportUnit | F::dynamicViewportUnit;  // 0x2a000000
constexpr uint64_t kClassic = F::classicViewportUnit | F::viewportUnit | F::fontOrViewportUnit;     // 0x23000000

// The name must be a string literal: L## widens it, and sizeof counts its characters plus the
// terminator, so "dvmax" gives 6 - 1 = 5.
#define QM_UNIT(name, bits, absolute)                                                                                  \
    {                                                                                                                  \
        L##name, sizeof(name) - 1, bits, absolute                                                                      \
    }

// By first letter, in the order they are tried: a longer unit before one it begins with.
const StyleUnit kUnitsC[] = {QM_UNIT("cm", F::absoluteUnit, true),      QM_UNIT("ch", F::fontOrViewportUnit, false),
                             QM_UNIT("cap", F::level4Unit, false),      QM_UNIT("cqmax", F::containerUnit, false),
                             QM_UNIT("cqmin", F::containerUnit, false), QM_UNIT("cqb", F::containerUnit, false),
                             QM_UNIT("cqh", F::containerUnit, false),   QM_UNIT("cqi", F::containerUnit, false),
                             QM_UNIT("cqw", F::containerUnit, false),   {nullptr, 0, 0, false}};
const StyleUnit kUnitsD[] = {QM_UNIT("dvmax", kDynamic, false),
                             QM_UNIT("dvmin", kDynamic, false),
                             QM_UNIT("dvh", kDynamicHw, false),
                             QM_UNIT("dvw", kDynamicHw, false),
                             QM_UNIT("dvb", kDynamic, false),
                             QM_UNIT("dvi", kDynamic, false),
                             {nullptr, 0, 0, false}};
const StyleUnit kUnitsE[] = {QM_UNIT("em", F::unit, false), QM_UNIT("ex", F::unit, false), {nullptr, 0, 0, false}};
const StyleUnit kUnitsI[] = {
    QM_UNIT("in", F::absoluteUnit, true), QM_UNIT("ic", F::level4Unit, false), {nullptr, 0, 0, false}};
// lh shares just its first letter with the lv units; it carries no viewport bit.
const StyleUnit kUnitsL[] = {QM_UNIT("lvmax", kDynamic, false),   QM_UNIT("lvmin", kDynamic, false),
                             QM_UNIT("lvh", kDynamicHw, false),   QM_UNIT("lvw", kDynamicHw, false),
                             QM_UNIT("lvb", kDynamic, false),     QM_UNIT("lvi", kDynamic, false),
                             QM_UNIT("lh", F::level4Unit, false), {nullptr, 0, 0, false}};
const StyleUnit kUnitsM[] = {
    QM_UNIT("mm", F::absoluteUnit, true), QM_UNIT("mozmm", F::unit, false), {nullptr, 0, 0, false}};
const StyleUnit kUnitsP[] = {QM_UNIT("px", F::absoluteUnit | F::pixels, true),
                             QM_UNIT("pt", F::absoluteUnit, true),
                             QM_UNIT("pc", F::absoluteUnit, true),
                             {nullptr, 0, 0, false}};
const StyleUnit kUnitsQ[] = {QM_UNIT("q", F::fontOrViewportUnit, false), {nullptr, 0, 0, false}};
const StyleUnit kUnitsR[] = {QM_UNIT("rcap", F::level4Unit, false),
                             QM_UNIT("rch", F::level4Unit, false),
                             QM_UNIT("rem", F::fontOrViewportUnit, false),
                             QM_UNIT("rex", F::level4Unit, false),
                             QM_UNIT("ric", F::level4Unit, false),
                             QM_UNIT("rlh", F::level4Unit, false),
                             {nullptr, 0, 0, false}};
const StyleUnit kUnitsS[] = {QM_UNIT("svmax", kDynamic, false),
                             QM_UNIT("svmin", kDynamic, false),
                             QM_UNIT("svh", kDynamicHw, false),
                             QM_UNIT("svw", kDynamicHw, false),
                             QM_UNIT("svb", kDynamic, false),
                             QM_UNIT("svi", kDynamic, false),
                             {nullptr, 0, 0, false}};
// vm has to stay behind vmin and vmax. Tried earlier, it would match the start of "vmin" with
// length 2 and leave "in" unread.
const StyleUnit kUnitsV[] = {QM_UNIT("vmin", kClassic, false),
                             QM_UNIT("vmax", kClassic, false),
                             QM_UNIT("vw", kClassic, false),
                             QM_UNIT("vh", kClassic, false),
                             QM_UNIT("vi", F::viewportUnit | F::level4Unit, false),
                             QM_UNIT("vb", F::viewportUnit | F::level4Unit, false),
                             QM_UNIT("vm", F::viewportUnit | F::unit, false),
                             {nullptr, 0, 0, false}};

// Most entries here have no bits, so a match shows in the non-null pointer and not in bits.
// turnUnit has the same value as fontOrViewportUnit, so it can be read only by someone who knows
// the family is angle.
const StyleUnit kAngleUnits[] = {QM_UNIT("deg", 0, false),
                                 QM_UNIT("rad", 0, false),
                                 QM_UNIT("grad", 0, false),
                                 QM_UNIT("turn", F::turnUnit, false),
                                 {nullptr, 0, 0, false}};
const StyleUnit kTimeUnits[] = {QM_UNIT("ms", 0, false), QM_UNIT("s", 0, false), {nullptr, 0, 0, false}};
const StyleUnit kFrequencyUnits[] = {QM_UNIT("kHz", 0, false), QM_UNIT("Hz", 0, false), {nullptr, 0, 0, false}};
const StyleUnit kResolutionUnits[] = {QM_UNIT("x", 0, false),
                                      QM_UNIT("dpi", 0, false),
                                      QM_UNIT("dpcm", 0, false),
                                      QM_UNIT("dppx", 0, false),
                                      {nullptr, 0, 0, false}};

#undef QM_UNIT

// Tests a prefix only: "pxa" matches px. Whoever needs the unit to end there must check what
// follows, as isLengthUnitKeyword does by length.
bool unitAt(StyleValueText t, size_t pos, const StyleUnit &unit)
{
    // The text need not have an end mark, so this bound is what keeps the loop inside it.
    if (pos + unit.length > t.length)
        return false;
    // Both sides are lowered because a table name may contain capitals: "khz" has to match kHz.
    for (size_t i = 0; i < unit.length; ++i)
        if (asciiToLower(t.text[pos + i]) != asciiToLower(unit.name[i]))
            return false;
    return true;
}

const StyleUnit *firstOf(const StyleUnit *table, StyleValueText t, size_t pos)
{
    // The entry with a null name ends the table; without it the loop would run past the array.
    for (; table->name != nullptr; ++table)
        if (unitAt(t, pos, *table))
            return table;
    return nullptr;
}

}  // namespace

const StyleUnit *matchLengthUnit(StyleValueText t, size_t pos)
{
    const StyleUnit *table = nullptr;
    // At or past the end of the text, at() gives 0, which falls to the default and returns null. A
    // unit is looked for only in the table of its first letter, so a new one placed elsewhere
    // would not be found.
    switch (asciiToLower(t.at(pos))) {
    case L'c': table = kUnitsC; break;
    case L'd': table = kUnitsD; break;
    case L'e': table = kUnitsE; break;
    case L'i': table = kUnitsI; break;
    case L'l': table = kUnitsL; break;
    case L'm': table = kUnitsM; break;
    case L'p': table = kUnitsP; break;
    case L'q': table = kUnitsQ; break;
    case L'r': table = kUnitsR; break;
    case L's': table = kUnitsS; break;
    case L'v': table = kUnitsV; break;
    default: return nullptr;
    }
    return firstOf(table, t, pos);
}

const StyleUnit *matchUnit(StyleUnitFamily family, StyleValueText t, size_t pos)
{
    switch (family) {
    case StyleUnitFamily::angle: return firstOf(kAngleUnits, t, pos);
    case StyleUnitFamily::time: return firstOf(kTimeUnits, t, pos);
    case StyleUnitFamily::frequency: return firstOf(kFrequencyUnits, t, pos);
    // Resolution leaves the switch for the return below it, which gives the function a result on
    // every path.
    case StyleUnitFamily::resolution: break;
    }
    return firstOf(kResolutionUnits, t, pos);
}

bool isLengthUnitKeyword(StyleValueText t)
{
    // Every length unit but the two proprietary ones, written apart from its number.
    const StyleUnit *unit = matchLengthUnit(t, 0);
    // The match must cover the whole text: "pxa" finds px, but 2 is not 3, so it is refused. Empty
    // text finds no unit and is refused too.
    if (unit == nullptr || unit->length != t.length)
        return false;
    // The name compared is the table's lower-case spelling, not the text, so "VM" is excluded just
    // like "vm".
    const std::wstring_view name(unit->name);
    return name != L"mozmm" && name != L"vm";
}

// Compares names exactly, which works because the length tables are in lower case. The unit must
// be a matched entry, not a table's end entry, whose name is null.
bool isSvgLengthUnit(const StyleUnit &unit)
{
    static const wchar_t *const kSvg[] = {L"em", L"ex", L"px", L"in", L"cm", L"mm", L"pt", L"pc"};
    for (const wchar_t *name : kSvg)
        if (std::wstring_view(name) == unit.name)
            return true;
    return false;
}
