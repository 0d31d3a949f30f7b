// Lengths, flex, numbers and percentages.
#include <algorithm>
#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "css/values/StyleRecognisers.h"
#include "vocab/SupportNotes.h"

namespace F = StyleNumberFlag;
using namespace std::string_view_literals;

namespace {

// Counter names embed at most this much of the document's text.
constexpr size_t kCounterTextLimit = 32;

// The answer tells whether any space was passed; callers turn it into the flags for space before
// or after a unit.
bool skipSpaces(StyleValueText t, size_t &pos)
{
    const size_t start = pos;
    while (pos < t.length && isStyleSpace(t.text[pos]))
        ++pos;
    return pos != start;
}

// Letters that form no unit (a percent sign counts, so that "10%" quotes it); at least one
// character that is not white space.
void skipUnitLetters(StyleValueText t, size_t &pos)
{
    const size_t start = pos;
    while (pos < t.length && (isAsciiLetter(t.text[pos]) || t.text[pos] == L'%'))
        ++pos;
    // Takes one character when no letter stands there, so that an unknown unit has something to
    // quote: "5#a" quotes "#".
    if (pos == start && pos < t.length && !isStyleSpace(t.text[pos]))
        ++pos;
}

// Folds ASCII letters only; an end past the text is cut to its length, so callers may pass a fixed
// limit.
std::wstring lowerCopy(StyleValueText t, size_t begin, size_t end)
{
    std::wstring out;
    for (size_t i = begin; i < end && i < t.length; ++i)
        out.push_back(asciiToLower(t.text[i]));
    return out;
}

// Gives an empty string when reference links are off, which the callers still pass on as the
// message's third text.
std::wstring supportNote(StyleValueContext &ctx, const wchar_t *feature)
{
    if (!ctx.referenceLinks())
        return {};
    StrStore note;
    appendBrowserSupportNote(note, feature, 0);
    return note.getString();
}

struct Level4Advice {
    const wchar_t *unit;
    CheckMessage message;
};

// Units with a message of their own; a level-4 unit in neither table gets cssUnitNewLength with
// its text filled in.
const Level4Advice kLevel4Advice[] = {
    {L"rcap", CheckMessage::cssUnitRcap},
    {L"rch", CheckMessage::cssUnitRch},
    {L"rex", CheckMessage::cssUnitRex},
    {L"ric", CheckMessage::cssUnitRic},
};

// Level-4 units every engine has shipped since 2023 or before: counted, but given no note.
const wchar_t *const kShippedLevel4Units[] = {L"cap", L"ic", L"lh", L"rlh", L"vb", L"vi"};

// The advice that goes with a length unit, whatever the outcome. unitText is the rest of the
// text from the unit's first letter.
void adviseLengthUnit(StyleValueContext &ctx, uint64_t flags, const StyleUnit &unit, StyleValueText t, size_t at)
{
    const bool notQuiet = !ctx.quiet();
    // Built only for a message that is given: the rest of a long text is not copied per number.
    std::wstring unitText;
    // The pointer refers to unitText, so it holds until the end of this call; the first use fills
    // the string and later ones share it.
    auto unitTextOf = [&]() -> const wchar_t * {
        if (unitText.empty())
            unitText.assign(t.text + at, t.length - at);
        return unitText.c_str();
    };
    const size_t end = t.length;
    const std::wstring_view name(unit.name, unit.length);
    const bool font = (flags & F::fontOrViewportUnit) != 0;
    const bool dynamic = (flags & F::dynamicViewportUnit) != 0;
    // The order matters: a unit with the dynamic bit stops here even if it has the level-4 bit as
    // well, and so is neither counted nor reported as a level-4 unit.
    if (dynamic || (!font && (flags & F::containerUnit) != 0)) {
        // Every engine has shipped the sv*, lv* and dv* units since 2022 and the container query
        // units since 2023: no support note.
    } else if (!font && (flags & F::level4Unit) != 0) {
        if (notQuiet) {
            const std::wstring lower = lowerCopy(t, at, std::min(t.length, at + kCounterTextLimit + 1));
            std::wstring counter = L"css_level4_new_length_unit_";
            counter.append(lower, 0, kCounterTextLimit).append(L"_used_msgcount");
            bool shipped = false;
            for (const wchar_t *unit : kShippedLevel4Units)
                shipped = shipped || lower == unit;
            // The counter is bumped before shipped is looked at, so shipped units are counted too.
            // The message is given only while this unit's count is at most 3.
            if (ctx.bumpCounter(counter) <= 3 && !shipped) {
                const Level4Advice *advice = nullptr;
                for (const Level4Advice &row : kLevel4Advice)
                    if (lower == row.unit)
                        advice = &row;
                std::wstring featureName = L"length ";
                featureName.append(unitTextOf()).append(L" unit");
                const std::wstring note = supportNote(ctx, featureName.c_str());
                CheckArgs args;
                args.text1 = unitTextOf();
                args.text3 = note.c_str();
                ctx.report(advice != nullptr ? advice->message : CheckMessage::cssUnitNewLength, args, {}, end, end);
            }
        }
    } else if (font && name == L"q"sv) {
        // The bump comes last, so uses are counted only where the compatibility note applies and
        // the context is not quiet.
        if (ctx.compatNote(3) && notQuiet && ctx.bumpCounter(L"css_new_q_length_unit_used_msgcount") <= 3) {
            CheckArgs args;
            args.text1 = unitTextOf();
            ctx.report(CheckMessage::cssUnitQ, args, {}, end, end);
        }
    }

    // This test stands outside the chain above, so one unit can get this message in addition to
    // one from the chain. As the bump comes last, lengths outside a page context do not use up the
    // five.
    if ((flags & F::viewportUnit) != 0 && ctx.inPageContext() && ctx.reporting() &&
        ctx.bumpCounter(L"css_viewport_related_length_in_atpage_block_msgcount") <= 5) {
        CheckArgs args;
        args.text1 = unitTextOf();
        ctx.report(CheckMessage::cssViewportUnitInPage, args, {}, end, end);
    }
    // In standards mode the message is given at each use and the counter is not touched; otherwise
    // it stops once the count passes 3.
    auto proprietary = [&](const wchar_t *counter, const wchar_t *feature, CheckMessage standards,
                           CheckMessage otherwise) {
        const bool strict = ctx.standardsMode();
        if (!strict && ctx.bumpCounter(counter) > 3)
            return;
        const std::wstring note = supportNote(ctx, feature);
        CheckArgs args;
        args.text1 = unitTextOf();
        args.text3 = note.c_str();
        ctx.report(strict ? standards : otherwise, args, {}, end, end);
    };
    if (name == L"mozmm"sv && notQuiet)
        proprietary(L"css_mozmm_length_unit_used_msgcount", L"length mozmm", CheckMessage::cssUnitMozmmStandards,
                    CheckMessage::cssUnitMozmm);
    if (name == L"vm"sv && notQuiet)
        proprietary(L"css_msie_vm_length_unit_used_msgcount", L"vmin vm", CheckMessage::cssUnitVmStandards,
                    CheckMessage::cssUnitVm);
}

// The declaration is marked valid on success with the report option.
bool succeed(StyleValueContext &ctx, uint32_t options)
{
    if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
        ctx.setValid();
    return true;
}

}  // namespace

namespace {

bool recogniseLength(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint64_t *flagsOut, uint32_t options);

}  // namespace

// A null text stands for the declaration's own value: without a declaration that throws, and a
// declaration with no text answers false. Both happen before the try block, so this exception
// carries no code. pos is an input here, the place where reading starts.
bool isStyleLength(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint64_t *flagsOut, uint32_t options)
{
    if (flagsOut != nullptr)
        *flagsOut = 0;
    if (t.text == nullptr) {
        if (!ctx.hasDeclaration())
            throw Exception(L"StyleChecker::isStyleLength(): so is nullptr");
        t = ctx.declarationValueText();
        if (t.text == nullptr)
            return false;
    }
    try {
        return recogniseLength(ctx, t, pos, flagsOut, options);
    } catch (const Exception &e) {
        // The outcome's own failures carry their code already.
        if (std::wstring_view(e.getText()).starts_with(L"2019081400: "))
            throw;
        rethrowWithCode(20110411108ULL, e);
    }
}

namespace {

// Works in two steps: it first reads number, unit and what follows into flags while moving pos,
// then derives one outcome from those flags. "10 px" sets spaceBeforeUnit and unit, which gives
// note 326, quoted from the number to the end of the unit.
bool recogniseLength(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint64_t *flagsOut, uint32_t options)
{
    uint64_t flags = 0;
    // mode adds the SVG rules when the context calls for them; options stays as the caller gave it
    // for the report decisions.
    uint32_t mode = options;
    if (ctx.svgAttributeValue())
        mode |= styleRecogniseSvg;
    if (ctx.hasDeclaration())
        ctx.addDeclarationFlags(0x1000000);

    const StyleNumberRead number = readRecognisedNumber(ctx, t, pos);
    flags = number.flags;
    // Under the SVG rules no math function is tried, so such a value keeps noNumber and ends with
    // note 384. A math function that matches returns at once, without unit advice or an outcome.
    if ((flags & F::noNumber) != 0 && (mode & styleRecogniseSvg) == 0) {
        size_t end = 0;
        if (ctx.isMathFunction(t.text, t.length, number.begin, 103, end)) {
            flags = (flags | F::mathLength) & ~F::noNumber;
            if (flagsOut != nullptr)
                *flagsOut = flags;
            pos = end;
            return succeed(ctx, options);
        }
    }
    pos = number.end;

    // All three positions start at the end of the number, so they hold usable values even when the
    // unit step below is skipped.
    const StyleUnit *unit = nullptr;
    size_t unitBegin = pos;
    size_t unitEnd = pos;
    size_t restBegin = pos;
    if ((flags & (F::noNumber | F::atEnd)) == 0) {
        if (skipSpaces(t, pos))
            flags |= F::spaceBeforeUnit;
        unitBegin = pos;
        if (pos >= t.length) {
            flags |= F::atEnd;
        } else {
            unit = matchLengthUnit(t, pos);
            bool recognised = false;
            // A matched unit counts only when a lengthUnitBits bit is set. Under the SVG rules a
            // unit outside the SVG set becomes unknown, but unit stays set, so its advice is still
            // given further down.
            if (unit != nullptr) {
                flags |= unit->bits;
                recognised = (flags & F::lengthUnitBits) != 0;
                if ((mode & styleRecogniseSvg) != 0) {
                    if (!isSvgLengthUnit(*unit)) {
                        // Only the spelling differs here, as in "10PX" for "px": it is reported,
                        // yet the unit stays recognised and the length can still be accepted.
                        recognised = false;
                    } else if (std::wstring_view(t.text + pos, unit->length) != unit->name && !ctx.quiet()) {
                        const std::wstring written(t.text + pos, unit->length);
                        CheckArgs args;
                        args.text1 = unit->name;
                        args.text2 = written.c_str();
                        ctx.report(CheckMessage::cssSvgUnitCase, args, {}, t.length, t.length);
                    }
                }
            }
            if (recognised) {
                flags |= F::unit;
                pos += unit->length;
                if (unit->setsAbsoluteFlag && ctx.hasDeclaration())
                    ctx.addDeclarationFlags(0x2000);
            } else {
                flags |= F::unknownUnit;
                skipUnitLetters(t, pos);
            }
            unitEnd = pos;
            // Looks ahead only to fill the flags, and pos then goes back to the end of the unit.
            // For "10px solid" unitEnd is 4 and restBegin 5; textAfterUnit is set and pos is 4
            // again, so a caller can go on from there even though the answer is false.
            if (skipSpaces(t, pos))
                flags |= F::spaceAfterUnit;
            restBegin = pos;
            if (pos < t.length)
                flags |= F::textAfterUnit;
            pos = unitEnd;
        }
    }

    enum class Outcome { fail, accept, absolute } outcome = Outcome::accept;
    int32_t note = 0;
    size_t quoteBegin = number.begin;
    size_t quoteEnd = number.end;
    try {
        // The first case that fits wins, so an unknown unit is named before a space in front of it
        // or text behind it.
        if ((flags & F::noNumber) != 0) {
            note = 384;
            quoteEnd = t.length;
        } else if ((flags & F::atEnd) == 0 || (flags & F::zero) != 0 || (mode & styleRecogniseSvg) != 0) {
            if ((flags & F::unknownUnit) != 0) {
                note = 325;
                quoteBegin = unitBegin;
                quoteEnd = unitEnd;
            } else if ((flags & F::spaceBeforeUnit) != 0 && (flags & F::unit) != 0) {
                note = 326;
                quoteEnd = unitEnd;
            } else if ((flags & F::textAfterUnit) != 0) {
                note = 328;
                quoteBegin = restBegin;
                quoteEnd = t.length;
            } else if ((flags & F::classicViewportUnit) != 0) {
                if (ctx.hasDeclaration())
                    ctx.addOuterFlags(0x200000);
            } else if ((flags & F::absoluteUnit) != 0) {
                // An absolute unit is still a valid length; this outcome differs from accept only
                // in the advice given below.
                outcome = Outcome::absolute;
            }
        } else {
            // The text ended right after the number, but the unit may stand in the following
            // token. Then the note is the one for a space between number and unit, otherwise the
            // one for a missing unit.
            note = ctx.skipFollowingUnitToken() ? 326 : 330;
        }
        // A note always means failure, so a new case above only has to set note and its quote
        // range.
        if (note != 0)
            outcome = Outcome::fail;

        if (unit != nullptr)
            adviseLengthUnit(ctx, flags, *unit, t, unitBegin);

        if (outcome == Outcome::absolute) {
            const std::wstring_view unitText(t.text + unitBegin, t.length - unitBegin);
            // With a declaration the note comes once. The mark is set last in the test, so a
            // context that is not reporting does not use it up. Without a declaration there is
            // nowhere to keep the mark, and the note is passed on each time.
            if (!ctx.hasDeclaration())
                ctx.absoluteUnitNote(unitText, false);
            else if (ctx.reporting() && !ctx.markAbsoluteUnitNoteGiven())
                ctx.absoluteUnitNote(unitText, ctx.ruleNamesFormControl());
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::lengthUnitFault, e);
    }

    // Written before the outcome is looked at, so on failure too the caller can read from the
    // flags what was wrong.
    if (flagsOut != nullptr)
        *flagsOut = flags;
    if (outcome == Outcome::fail) {
        if ((options & styleRecogniseReport) != 0 && ctx.reporting())
            ctx.addPendingNote(note, quoteBegin, quoteEnd, 6);
        return false;
    }
    return succeed(ctx, options);
}

}  // namespace

// Takes the same steps as a length with "fr" as the one unit, but gives no notes: flagsOut alone
// tells why a text failed. With styleRecogniseFlexGuard a null text throws even when there is a
// declaration to read from.
bool isStyleFlex(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flagsOut, uint32_t options)
{
    if (flagsOut != nullptr)
        *flagsOut = 0;
    if (t.text == nullptr) {
        if ((options & styleRecogniseFlexGuard) != 0)
            throw Exception(L"StyleChecker::isStyleFlex(): don't do this");
        if (!ctx.hasDeclaration())
            throw Exception(L"StyleChecker::isStyleFlex(): so is nullptr");
        t = ctx.declarationValueText();
        if (t.text == nullptr)
            return false;
    }
    const StyleNumberRead number = readRecognisedNumber(ctx, t, pos);
    uint64_t flags = number.flags;
    if ((flags & F::noNumber) != 0) {
        size_t end = 0;
        if (ctx.isMathFunction(t.text, t.length, number.begin, 101, end)) {
            flags = (flags | F::mathNumber) & ~F::noNumber;
            if (flagsOut != nullptr)
                *flagsOut = static_cast<uint32_t>(flags);
            pos = end;
            return succeed(ctx, options);
        }
    }
    pos = number.end;
    if ((flags & (F::noNumber | F::atEnd)) == 0) {
        if (skipSpaces(t, pos))
            flags |= F::spaceBeforeUnit;
        if (pos >= t.length) {
            flags |= F::atEnd;
        } else {
            // For "1f" pos + 1 is the length of the text, hence t.at() for the second letter. In
            // "1frx" the "fr" is taken as the unit, the x sets textAfterUnit, and the value fails.
            if (asciiToLower(t.text[pos]) == L'f' && asciiToLower(t.at(pos + 1)) == L'r') {
                flags |= F::unit;
                pos += 2;
            } else {
                flags |= F::unknownUnit;
                skipUnitLetters(t, pos);
            }
            const size_t unitEnd = pos;
            if (skipSpaces(t, pos))
                flags |= F::spaceAfterUnit;
            if (pos < t.length)
                flags |= F::textAfterUnit;
            pos = unitEnd;
        }
    }
    bool ok = true;
    if ((flags & F::noNumber) != 0) {
        ok = false;
    } else if ((flags & F::atEnd) != 0 && (flags & F::unit) == 0) {
        ok = false;
        ctx.skipFollowingUnitToken();
    } else if ((flags & (F::unknownUnit | F::textAfterUnit)) != 0 ||
               ((flags & F::spaceBeforeUnit) != 0 && (flags & F::unit) != 0)) {
        ok = false;
    }
    if (flagsOut != nullptr)
        *flagsOut = static_cast<uint32_t>(flags);
    return ok ? succeed(ctx, options) : false;
}

// Reading starts at 0 whatever pos holds; pos only receives the end. A null text is not replaced
// by the declaration's value as in isStyleLength. For an accepted math function *value keeps what
// the number read gave, as no result is worked out here.
bool isStyleNumber(StyleValueContext &ctx, StyleValueText t, size_t &pos, double *value, uint32_t *flagsOut,
                   uint32_t options)
{
    if (flagsOut != nullptr)
        *flagsOut = 0;
    if (value != nullptr)
        *value = 0;
    const StyleNumberRead number = readRecognisedNumber(ctx, t, 0, styleNumberTextAfter);
    uint64_t flags = number.flags;
    if (value != nullptr)
        *value = number.value;
    if ((flags & F::noNumber) != 0) {
        size_t end = 0;
        if (ctx.isMathFunction(t.text, t.length, number.begin, 99, end)) {
            flags = (flags | F::mathNumber) & ~F::noNumber;
            if (flagsOut != nullptr)
                *flagsOut = static_cast<uint32_t>(flags);
            pos = end;
            return succeed(ctx, options);
        }
    }
    pos = number.end;
    int32_t note = 0;
    size_t quoteBegin = number.begin;
    // "12px" has its number end at 2, so note 338 quotes from 2 to the end of the text, "px"; with
    // no number at all the quote starts where the number was looked for.
    if ((flags & F::noNumber) != 0)
        note = 384;
    else if ((flags & F::textAfter) != 0) {
        note = 338;
        quoteBegin = number.end;
    }
    if (flagsOut != nullptr)
        *flagsOut = static_cast<uint32_t>(flags);
    // A number with text after it is no number, whether or not the note is wanted.
    if (note != 0) {
        if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
            ctx.addPendingNote(note, quoteBegin, t.length, 1);
        return false;
    }
    return succeed(ctx, options);
}

// As in isStyleNumber, reading starts at 0 and pos is only set. "50%" ends the number at 2 and
// leaves pos at 3, behind the sign.
bool isStylePercentage(StyleValueContext &ctx, StyleValueText t, size_t &pos, double *value, uint64_t *flagsOut,
                       uint32_t options)
{
    if (flagsOut != nullptr)
        *flagsOut = 0;
    const StyleNumberRead number = readRecognisedNumber(ctx, t, 0);
    uint64_t flags = number.flags;
    if (value != nullptr)
        *value = number.value;
    if ((flags & F::noNumber) != 0) {
        size_t end = 0;
        if (ctx.isMathFunction(t.text, t.length, number.begin, 3, end)) {
            flags = (flags | F::mathLength) & ~F::noNumber;
            if (flagsOut != nullptr)
                *flagsOut = flags;
            pos = end;
            return succeed(ctx, options);
        }
    }
    pos = number.end;
    size_t restBegin = pos;
    if ((flags & F::noNumber) == 0) {
        if (pos >= t.length) {
            flags |= F::atEnd;
        } else {
            if (skipSpaces(t, pos))
                flags |= F::spaceBeforeUnit;
            if (pos >= t.length) {
                flags |= F::atEnd;
            } else if (t.text[pos] == L'%') {
                ++pos;
                flags |= F::unit;
                const size_t signEnd = pos;
                if (skipSpaces(t, pos))
                    flags |= F::spaceAfterUnit;
                restBegin = pos;
                if (pos < t.length)
                    flags |= F::textAfterUnit;
                pos = signEnd;
            } else {
                // atEnd here means that no percent sign follows, not that the text is used up.
                // "50px" gets both atEnd and textAfterUnit, and the order of the tests below makes
                // it note 332, the missing sign.
                flags |= F::atEnd;
                restBegin = pos;
                if (pos < t.length)
                    flags |= F::textAfterUnit;
            }
        }
    }
    int32_t note = 0;
    size_t quoteBegin = number.begin;
    size_t quoteEnd = pos;
    if ((flags & F::noNumber) != 0) {
        note = 384;
        quoteEnd = t.length;
    } else if ((flags & F::atEnd) != 0) {
        note = 332;
        // An empty quote range marks the place right behind the number where the sign is missing.
        quoteBegin = quoteEnd = number.end;
    } else if ((flags & F::spaceBeforeUnit) != 0 && (flags & F::unit) != 0) {
        // quoteEnd is still pos, just behind the sign, so "50 %" is quoted whole, from 0 to 4. For
        // "50% x" the next case quotes from 4, the x, to the end.
        note = 333;
    } else if ((flags & F::textAfterUnit) != 0) {
        note = 335;
        quoteBegin = restBegin;
        quoteEnd = t.length;
    }
    if (flagsOut != nullptr)
        *flagsOut = flags & 0xFFFFFFFFu;
    if (note != 0) {
        if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
            ctx.addPendingNote(note, quoteBegin, quoteEnd, 1);
        return false;
    }
    return succeed(ctx, options);
}
