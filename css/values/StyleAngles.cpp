// Angles, times, frequencies and resolutions: a number and its unit, like lengths, with their
// own units, sign rules and notes.
#include <string>

#include "core/AsciiCase.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleValueNotes.h"

namespace F = StyleNumberFlag;

namespace {

// The outcome of one read; all positions are offsets into the text. After a math function only
// number, flags and math are meaningful: unit stays null and the unit positions stay 0. Callers
// therefore test math before they look at the rest.
struct UnitRead {
    StyleNumberRead number;
    uint64_t flags = 0;
    const StyleUnit *unit = nullptr;
    size_t unitBegin = 0;
    size_t unitEnd = 0;
    size_t restBegin = 0;
    bool math = false;
};

// Moves pos past white space and tells whether there was any, which the callers turn into a flag.
bool skipSpaces(StyleValueText t, size_t &pos)
{
    const size_t start = pos;
    while (pos < t.length && isStyleSpace(t.text[pos]))
        ++pos;
    return pos != start;
}

// The common steps: the number (or a math function of the value-type code), then the unit.
UnitRead readNumberAndUnit(StyleValueContext &ctx, StyleValueText t, size_t &pos, StyleUnitFamily family, uint32_t type)
{
    UnitRead r;
    r.number = readRecognisedNumber(ctx, t, pos);
    r.flags = r.number.flags;
    if ((r.flags & F::noNumber) != 0) {
        size_t end = 0;
        // A math function is tried only after no number could be read. On a match noNumber is
        // exchanged for mathNumber, so the caller does not take the value for a failure, and pos
        // goes to the end of the function.
        if (t.text != nullptr && ctx.isMathFunction(t.text, t.length, r.number.begin, type, end)) {
            r.flags = (r.flags | F::mathNumber) & ~F::noNumber;
            r.math = true;
            pos = end;
            return r;
        }
    }
    pos = r.number.end;
    // All three positions start out equal, so the early return below leaves an empty unit and an
    // empty rest at the end of the number.
    r.unitBegin = r.unitEnd = r.restBegin = pos;
    if ((r.flags & (F::noNumber | F::atEnd)) != 0)
        return r;
    if (skipSpaces(t, pos))
        r.flags |= F::spaceBeforeUnit;
    r.unitBegin = pos;
    // Reached when only spaces follow the number. For "10 " both spaceBeforeUnit and atEnd are set
    // with a null unit, which is why the recognisers check the unit before they complain about the
    // space.
    if (pos >= t.length) {
        r.flags |= F::atEnd;
        r.unitEnd = r.restBegin = pos;
        return r;
    }
    r.unit = matchUnit(family, t, pos);
    if (r.unit != nullptr) {
        r.flags |= F::unit | r.unit->bits;
        pos += r.unit->length;
    } else {
        r.flags |= F::unknownUnit;
        const size_t start = pos;
        // An unknown unit is taken as the run of letters, so a note can mark the whole word. If
        // there is none, one character is taken, so that the marked range is not empty: in "10%"
        // it would be "%".
        while (pos < t.length && isAsciiLetter(t.text[pos]))
            ++pos;
        if (pos == start && !isStyleSpace(t.text[pos]))
            ++pos;
    }
    r.unitEnd = pos;
    if (skipSpaces(t, pos))
        r.flags |= F::spaceAfterUnit;
    r.restBegin = pos;
    if (pos < t.length)
        r.flags |= F::textAfterUnit;
    // The spaces were skipped only to see whether text follows; pos goes back to the end of the
    // unit. With deg matched in "10deg x", unitEnd is 5, restBegin is 6 and the caller gets 5.
    pos = r.unitEnd;
    return r;
}

// A failing outcome: the deferred note with the report option on a declaration.
bool fail(StyleValueContext &ctx, uint32_t options, int32_t note, size_t begin, size_t end)
{
    // Without the report option or a declaration the answer is the same false, but no note is left
    // behind.
    if (note != 0 && (options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
        ctx.addPendingNote(note, begin, end, 6);
    return false;
}

bool succeed(StyleValueContext &ctx, uint32_t options)
{
    if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
        ctx.setValid();
    return true;
}

void write(uint32_t *out, uint64_t flags)
{
    // The cast keeps the low 32 bits; flags above them do not reach the caller. A null pointer
    // means the caller does not want the flags.
    if (out != nullptr)
        *out = static_cast<uint32_t>(flags);
}

}  // namespace

// Reads from the pos it is given, unlike the time, frequency and resolution recognisers, which set
// pos to 0 first. A negative angle is not refused.
bool isStyleAngle(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flagsOut, uint32_t options)
{
    write(flagsOut, 0);
    if (t.text == nullptr)
        return false;
    const UnitRead r = readNumberAndUnit(ctx, t, pos, StyleUnitFamily::angle, 100);
    write(flagsOut, r.flags);
    if (r.math)
        return succeed(ctx, options);
    const bool svg = ctx.svgAttributeValue();
    // In an SVG attribute value the rules are turned round: a unit is reported here, and a bare
    // number, which fails elsewhere, is accepted further down.
    if (svg && r.unit != nullptr)
        ctx.report(CheckMessage::cssSvgAngleUnit, {}, {}, t.length, t.length);

    // The turn notes, whatever the outcome and without regard to quiet mode.
    if (r.unit != nullptr && (r.unit->bits & F::turnUnit) != 0 && ctx.compatNote(1)) {
        // The rest of the text from the unit on; only "turn" alone gets the turn note.
        const std::wstring_view restView(t.text + r.unitBegin, t.length - r.unitBegin);
        if (restView.size() == 4) {
            const std::wstring rest(restView);
            // The counter is raised only when the first test passes, so a note that is not wanted
            // costs no count.
            if (ctx.compatNote(7) && ctx.bumpCounter(L"css3newangle_turn_unitused_compat_msgcount") <= 3) {
                // A turn is 360 degrees or 400 grads, so 0.5turn is offered as 180 and 200. The
                // strings are named locals because args holds bare pointers into them until the
                // report is made.
                const std::wstring degrees = std::to_wstring(saturatingInteger(r.number.value * 360));
                const std::wstring grads = std::to_wstring(saturatingInteger(r.number.value * 400));
                CheckArgs args;
                args.text1 = rest.c_str();
                args.text2 = degrees.c_str();
                args.text3 = grads.c_str();
                ctx.report(CheckMessage::cssTurnUnit, args, {}, t.length, t.length);
            }
        } else if (ctx.bumpCounter(L"css3newangleunitused_compat_msgcount") <= 3) {
            const std::wstring rest(restView);
            CheckArgs args;
            args.text1 = rest.c_str();
            ctx.report(CheckMessage::cssNewAngleUnit, args, {}, t.length, t.length);
        }
    }

    // The first test that matches decides the note, so their order is part of the behaviour. A
    // missing number comes first, since without one the unit fields say nothing.
    if ((r.flags & F::noNumber) != 0)
        return fail(ctx, options, 384, r.number.begin, t.length);
    if ((r.flags & F::atEnd) != 0 && r.unit == nullptr && (r.flags & F::unknownUnit) == 0) {
        if (svg)
            return succeed(ctx, options);
        return fail(ctx, options, 365, r.number.begin, r.number.end);
    }
    if ((r.flags & F::unknownUnit) != 0)
        return fail(ctx, options, 361, r.unitBegin, r.unitEnd);
    if ((r.flags & F::spaceBeforeUnit) != 0 && r.unit != nullptr)
        return fail(ctx, options, 362, r.number.begin, r.unitEnd);
    if ((r.flags & F::textAfterUnit) != 0)
        return fail(ctx, options, 364, r.restBegin, t.length);
    return succeed(ctx, options);
}

bool isStyleTime(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flagsOut, uint32_t options,
                 int negativeAllowed)
{
    write(flagsOut, 0);
    // The incoming pos is ignored; the text is judged from its start, and pos serves as a result.
    pos = 0;
    if (t.text == nullptr)
        return false;
    const UnitRead r = readNumberAndUnit(ctx, t, pos, StyleUnitFamily::time, 105);
    write(flagsOut, r.flags);
    if (r.math)
        return succeed(ctx, options);
    // A unit written in other letter case than its listed name gets a note but is still accepted,
    // and the note is given even if a later test refuses the value.
    if (r.unit != nullptr && std::wstring_view(t.text + r.unitBegin, r.unit->length) != r.unit->name)
        addUnitCapitalsNote(ctx, r.unitBegin, r.unitEnd, r.unit->name,
                            r.unit->length == 2 ? CheckMessage::cssUnitCaseMs : CheckMessage::cssUnitCaseS);
    if ((r.flags & F::noNumber) != 0)
        return fail(ctx, options, 384, r.number.begin, t.length);
    if ((r.flags & F::atEnd) != 0 && r.unit == nullptr && (r.flags & F::unknownUnit) == 0)
        return fail(ctx, options, 370, r.number.begin, r.number.end);
    if ((r.flags & F::unknownUnit) != 0)
        return fail(ctx, options, 366, r.unitBegin, r.unitEnd);
    // Only the lowest bit of negativeAllowed is read, so 1 permits a negative time and 0 or 2 does
    // not. Standing before the space test, it gives "-1 s" the note on the sign.
    if ((r.flags & F::negative) != 0 && r.unit != nullptr && (negativeAllowed & 1) == 0)
        return fail(ctx, options, 371, r.number.begin, r.unitEnd);
    if ((r.flags & F::spaceBeforeUnit) != 0 && r.unit != nullptr)
        return fail(ctx, options, 367, r.number.begin, r.unitEnd);
    if ((r.flags & F::textAfterUnit) != 0)
        return fail(ctx, options, 369, r.restBegin, t.length);
    return succeed(ctx, options);
}

bool isStyleFrequency(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flagsOut, uint32_t options)
{
    write(flagsOut, 0);
    pos = 0;
    if (t.text == nullptr)
        return false;
    const UnitRead r = readNumberAndUnit(ctx, t, pos, StyleUnitFamily::frequency, 102);
    write(flagsOut, r.flags);
    if (r.math)
        return succeed(ctx, options);
    if ((r.flags & F::noNumber) != 0)
        return fail(ctx, options, 384, r.number.begin, t.length);
    if ((r.flags & F::atEnd) != 0 && r.unit == nullptr && (r.flags & F::unknownUnit) == 0)
        return fail(ctx, options, 376, r.number.begin, r.number.end);
    if ((r.flags & F::unknownUnit) != 0)
        return fail(ctx, options, 372, r.unitBegin, r.unitEnd);
    // No option lifts this: a negative frequency with a known unit is refused.
    if ((r.flags & F::negative) != 0 && r.unit != nullptr)
        return fail(ctx, options, 377, r.number.begin, r.unitEnd);
    if ((r.flags & F::spaceBeforeUnit) != 0 && r.unit != nullptr)
        return fail(ctx, options, 373, r.number.begin, r.unitEnd);
    if ((r.flags & F::textAfterUnit) != 0)
        return fail(ctx, options, 375, r.restBegin, t.length);
    return succeed(ctx, options);
}

bool isStyleResolution(StyleValueContext &ctx, StyleValueText t, size_t &pos, uint32_t *flagsOut, uint32_t options)
{
    write(flagsOut, 0);
    pos = 0;
    if (t.text == nullptr)
        return false;
    const UnitRead r = readNumberAndUnit(ctx, t, pos, StyleUnitFamily::resolution, 104);
    write(flagsOut, r.flags);
    if (r.math)
        return succeed(ctx, options);
    // The refusals of this recogniser leave no deferred note, unlike those of the other three; the
    // caller sees just false.
    if ((r.flags & (F::noNumber | F::unknownUnit)) != 0 || r.unit == nullptr)
        return false;
    // With styleRecogniseNonPositive zero and negative values go on to the ordinary tests. Without
    // it, a declaration that is not reporting refuses them silently; otherwise the message is
    // given and the value still counts as matched.
    if ((r.flags & (F::zero | F::negative)) != 0 && (options & styleRecogniseNonPositive) == 0) {
        if (ctx.hasDeclaration() && !ctx.reporting())
            return false;
        ctx.report(CheckMessage::cssResolutionNotPositive, {}, {}, t.length, t.length);
        return succeed(ctx, options);
    }
    if ((r.flags & (F::spaceBeforeUnit | F::textAfterUnit)) != 0)
        return false;
    return succeed(ctx, options);
}
