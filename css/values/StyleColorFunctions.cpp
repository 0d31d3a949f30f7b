#include "css/values/StyleColorFunctions.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleTokenizer.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueRunner.h"
#include "vocab/ColorClass.h"
#include "vocab/SupportNotes.h"

using namespace std::string_view_literals;

namespace {

using M = CheckMessage;

// colorFlags: the function's kind and what its arguments have shown so far.
namespace F {
// rgb and rgba, and hsl and hsla, have a bit each although one method reads both names, because
// the notes differ by name.
constexpr uint64_t rgb = 0x1, rgba = 0x2, hsl = 0x4, hsla = 0x8, deviceCmyk = 0x10;
constexpr uint64_t alphaNumber = 0x20;   // the alpha was a number or percentage
constexpr uint64_t alphaOpaque = 0x40;   // ... exactly 1 or 100%
constexpr uint64_t alphaPercent = 0x80;  // ... a percentage
// The two syntax bits exclude each other: a comma clears modern, after which none no longer sets
// spaceSyntax, and with spaceSyntax set expectSeparator does not look for a first comma.
constexpr uint64_t commaSyntax = 0x100;  // chosen at the first separator
constexpr uint64_t spaceSyntax = 0x200;  // chosen there, or forced by none
constexpr uint64_t slashRead = 0x400;
// Set together with slashRead, but used up by the next separator test, whereas slashRead stays
// until checkSlashHasAlpha asks whether an alpha followed.
constexpr uint64_t separatorTaken = 0x800;  // the "/" stands for the next separator
constexpr uint64_t hueUnit = 0x1000;
constexpr uint64_t hwb = 0x2000, lch = 0x4000, lab = 0x8000, color = 0x10000;
constexpr uint64_t alphaKeyword = 0x20000;  // the alpha was a channel keyword, none or math
constexpr uint64_t contrast = 0x40000, colorMix = 0x80000, oklab = 0x100000, oklch = 0x200000;
constexpr uint64_t modern = 0x400000;     // none and the modern syntax are allowed
constexpr uint64_t noneNoted = 0x800000;  // the note on none was given
constexpr uint64_t lightDark = 0x1000000;
constexpr uint64_t relRgb = 0x2000000, relHsl = 0x4000000, relLab = 0x8000000, relLch = 0x10000000, relHwb = 0x20000000,
                   relXyz = 0x40000000;
constexpr uint64_t ifFunction = 0x80000000;
// The six relative bits added together. A further relative kind must be added here and to
// kChannels, or its alpha keyword and its letters are not matched.
constexpr uint64_t anyRelative = 0x7e000000;
constexpr uint64_t legacy = rgb | rgba | hsl | hsla;
// One of these in a legacy function makes reportSyntax show the modern form instead of the form
// with commas.
constexpr uint64_t modernFeatures = alphaPercent | spaceSyntax | hueUnit;
// Kept by the classification.
constexpr uint64_t state = 0x1fe0 | alphaKeyword | noneNoted | anyRelative;
}  // namespace F

// The relative kinds of checkRelativeOrigin.
enum RelativeKind : int { kindRgb = 1, kindHsl = 2, kindLab = 4, kindLch = 8, kindHwb = 0x10, kindColor = 0x20 };

// The calc() channel-keyword bit of the object for each relative kind.
struct ChannelBits {
    uint64_t kind;
    uint32_t calcBit;
    // One lower-case letter for each channel, since matchChannelKeyword lowers the text before it
    // looks here.
    const wchar_t *letters;
};
// oklab() and oklch() have no rows of their own: checkSpaceOnly gives them the lab and lch kinds.
const ChannelBits kChannels[] = {
    {F::relRgb, 0x800000, L"rgb"},  {F::relHsl, 0x1000000, L"hsl"}, {F::relLab, 0x2000000, L"lab"},
    {F::relLch, 0x4000000, L"lch"}, {F::relHwb, 0x8000000, L"hwb"}, {F::relXyz, 0x10000000, L"xyz"},
};

// In a relative color() the space decides the channel letters: r, g and b for the spaces of this
// table, x, y and z for those of the next.
const wchar_t *const kPredefinedRgb[] = {
    L"srgb", L"srgb-linear", L"display-p3", L"a98-rgb", L"prophoto-rgb", L"rec2020", L""};
const wchar_t *const kXyzSpaces[] = {L"xyz", L"xyz-d50", L"xyz-d65", L""};

bool isHtmlSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// A channel keyword or none ends where one of these (or the end of the text) follows; every
// other character, the hyphen-minus, "%" and anything above U+00FF included, continues it.
bool endsKeyword(wchar_t c)
{
    // The zero is what at() gives past the end, so callers may test the character after a keyword
    // without checking the length first.
    return c == 0 || isHtmlSpace(c) || c == L'"' ||
           std::wstring_view(L"#$'()*+,./:;<=>[\\]^{|}~").find(c) != std::wstring_view::npos;
}

// Integers of the suggested forms saturate instead of overflowing.
int32_t saturatedInt(double value, int32_t low, int32_t high)
{
    // Written as a negation so that NaN, which fails every comparison, gives low and does not
    // reach the cast, where converting it would be undefined.
    if (!(value >= low))
        return low;
    if (value >= high)
        return high;
    return static_cast<int32_t>(value);
}

// var(), env() or if() in the text: its value cannot be checked.
bool usesSubstitution(std::wstring_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // A name character before the match means a longer name, so myvar( and --if( are passed
        // over. In calc(var(--x)) the character before var is a parenthesis, so nested calls are
        // found.
        if (i > 0) {
            const wchar_t c = text[i - 1];
            if (isAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' || c >= 0x80)
                continue;
        }
        const std::wstring_view rest = text.substr(i);
        for (std::wstring_view name :
             {std::wstring_view(L"var("), std::wstring_view(L"env("), std::wstring_view(L"if(")})
            if (rest.size() >= name.size() && equalsNoCase(rest.substr(0, name.size()), name))
                return true;
    }
    return false;
}

// Cuts off the fraction, so a caller that wants the nearest integer rounds first. Larger values
// are held at plus or minus 2147483647.
std::wstring formatNumber(double value)
{
    return std::to_wstring(saturatedInt(value, -2147483647, 2147483647));
}

// Reads the arguments of one call. args is a view of the record's text and rec a reference, so
// both must outlive the reader. The steps pass their state on through pos, flags and the last
// number. They may clear valid but do not set it again; check() alone does that, so an error found
// early holds for the rest of the walk.
class ColorReader {
public:
    explicit ColorReader(StyleFunctionTokenArgs &record) : rec(record)
    {
        // Without a text, or with an empty range, args stays empty and the scanner finds the end
        // at once.
        const wchar_t *chars = rec.tokenText != nullptr ? rec.tokenText->getString() : nullptr;
        if (chars != nullptr && rec.argsEnd > rec.argsBegin)
            args = std::wstring_view(chars + rec.argsBegin, rec.argsEnd - rec.argsBegin);
        // The record's own reporter goes first and the caller's is the fallback. With neither, the
        // reader still gives its verdict but reports nothing.
        reporter = rec.reporter;
        if (reporter == nullptr && rec.caller != nullptr)
            reporter = rec.caller->getValArgs();
    }

    bool check();

private:
    // ---- Scanner ----
    wchar_t at(size_t p) const { return p < args.size() ? args[p] : 0; }
    bool atEnd() const { return pos >= args.size(); }
    // The answer tells whether there was any white space, which in the space syntax is the
    // question whether two values are separated.
    bool skipSpaces()
    {
        const size_t from = pos;
        while (pos < args.size() && isHtmlSpace(args[pos]))
            ++pos;
        return pos != from;
    }
    // Looks ahead without moving pos. A comment counts as something left; finish() is the step
    // that looks past comments.
    bool onlySpacesLeft(size_t from) const
    {
        while (from < args.size() && isHtmlSpace(args[from]))
            ++from;
        return from >= args.size();
    }
    // The word must be lower case, because just the text is lowered. This is a prefix test:
    // nonesuch begins with none too, so a caller that wants a whole word has to test its end as
    // well.
    bool beginsWithNoCase(size_t p, std::wstring_view word) const
    {
        if (p + word.size() > args.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (asciiToLower(args[p + i]) != word[i])
                return false;
        return true;
    }
    // White space, the character, white space: true when the character was there (the white
    // space before it is taken either way).
    bool skipCharacter(wchar_t c)
    {
        skipSpaces();
        if (at(pos) != c)
            return false;
        ++pos;
        skipSpaces();
        return true;
    }
    size_t nextSpace(size_t from) const
    {
        while (from < args.size() && !isHtmlSpace(args[from]))
            ++from;
        return from;
    }
    bool skipComments();
    bool scanNumber();
    // Must follow scanNumber() at once. It sets or clears numberIsPercent, which scanNumber()
    // leaves as it was for the number before, and checkAlphaValue relies on it.
    bool takePercent()
    {
        numberIsPercent = at(pos) == L'%';
        if (numberIsPercent)
            ++pos;
        return numberIsPercent;
    }
    std::wstring numberText() const { return std::wstring(args.substr(numberBegin, numberEnd - numberBegin)); }

    // ---- Steps ----
    bool readChannel();
    bool matchChannelKeyword();
    bool matchNoneOrMath();
    // The channel letters count just after a from; without an origin, r or h is no value. Callers
    // raise keywordCount themselves, because a channel given this way leaves the RGB value
    // unknown.
    bool keywordValue() { return (relativeSeen && matchChannelKeyword()) || matchNoneOrMath(); }
    // var(), env() or if() stands before the number just scanned, which may stand for several
    // values: the number's place among the channels is unknown.
    bool placeUnknown() const { return usesSubstitution(args.substr(0, numberBegin)); }
    void checkRelativeOrigin(int kind);
    bool expectSeparator(int mode);
    bool expectSpaceSeparator();
    void readHue(double &hue);
    void expectSlashOrEnd();
    void readAlpha(double *alpha);
    void checkAlphaValue(double *alpha);
    void checkSlashHasAlpha();
    void checkChannelRange(M message, int type, double x);
    void warnClamped(const wchar_t *bound);
    StyleObject &getCursor();

    // ---- The functions ----
    void classify();
    void checkRgb();
    void checkHsl();
    void checkSpaceOnly(uint64_t kind);
    void checkColorSpace();
    void checkOther();
    void finish(int32_t value);
    void reportSyntax();

    // ---- Notes ----
    void notePercentageAlpha();
    void noteAlphaAdvice(ColorClass &colour, bool absent);
    void noteAlphaInRgbOrHsl();
    void noteSpaceSeparators();
    void noteHueUnit(size_t unitBegin, size_t unitEnd, double hue, size_t numberFrom, size_t numberTo);

    // ---- Reporting ----
    bool reporting() const
    {
        // Many steps branch on this answer. While reporting they name the mistake and often go on,
        // so that later mistakes are found too; quietly they clear valid, so that a probe of the
        // value fails. During a walk with a substitution this is false, which makes the walk
        // silent.
        return reporter != nullptr && !substituted && (rec.modeFlags & StyleReadMode::quiet) == 0 &&
               (rec.caller == nullptr || rec.caller->isReporting()) && !reporter->valueDepth().isExhausted();
    }
    bool quiet() const { return !reporting(); }
    // For several notes this also picks the wording and the limit: three times with the
    // compatibility notes on, once without.
    bool compat() const { return reporter != nullptr && reporter->compatibilityNotes(); }
    // A plain var() call among the arguments may draw a note (noteVarOrEnvFunction and
    // addVarFunctionNote on the call's own value object).
    bool varNotesPossible() const
    {
        if (compat())
            return true;
        // With the compatibility notes off, a note is left to expect just where the host asks for
        // it and this call reports.
        if (!currentRunnerHost().isCompatNoteOn3() || quiet())
            return false;
        // The mark sits on the outermost value: once the note was given there, further var() calls
        // may take the short way. Without a caller there is no mark to look up, so a note stays
        // possible.
        return rec.caller == nullptr || (getOutermost(*rec.caller)->getFlagsB() & StyleFlagB::varNoteGiven) == 0;
    }
    bool links() const { return reporter != nullptr && reporter->referenceLinks(); }
    // The counter moves on each call, over the limit too. In a condition it must therefore stand
    // last, or a note held back for another reason would use up one of the places.
    bool count(const wchar_t *counter, int64_t limit) const
    {
        return reporter != nullptr && reporter->bumpCounter(counter, 1) <= limit;
    }
    // from is an offset in args; adding argsBegin makes it one in the token text, which has the
    // location data. An empty span is widened to one character. If no location is found, the
    // result is invalid and say() reports without a place.
    LocStore place(size_t from, size_t length) const
    {
        LocStore where;
        if (rec.tokenText == nullptr || !rec.tokenText->hasLocData())
            return where;
        rec.tokenText->getLocation(where, static_cast<int64_t>(rec.argsBegin + from), 0);
        if (where.isValid())
            where.setLength(length == 0 ? 1 : length);
        return where;
    }
    LocStore namePlace() const
    {
        LocStore where;
        if (rec.tokenText == nullptr || !rec.tokenText->hasLocData() || rec.nameStart == StyleFunctionTokenArgs::none)
            return where;
        rec.tokenText->getLocation(where, static_cast<int64_t>(rec.nameStart), 0);
        if (where.isValid())
            where.setLength(rec.functionName.empty() ? 1 : rec.functionName.size());
        return where;
    }
    // Empty arguments have no text to mark, so the function's name is marked instead.
    LocStore argumentsPlace() const { return args.empty() ? namePlace() : place(0, args.size()); }
    // Tests for a reporter and for a substitution, but not for quiet reading: a step that can run
    // quietly has to ask reporting() before it calls this.
    void say(M message, const LocStore &where, const CheckArgs &arguments = {}, CheckParts parts = {})
    {
        if (reporter != nullptr && !substituted)
            reporter->report(message, arguments, parts, where.isValid() ? &where : nullptr);
    }
    // Reported from p to the next white space.
    void sayUpToSpace(M message, size_t p) { say(message, place(p, nextSpace(p) - p)); }
    std::wstring supportNote(const wchar_t *label) const
    {
        if (!links())
            return {};
        StrStore note;
        appendBrowserSupportNote(note, label, 0);
        return note.getString() != nullptr ? note.getString() : L"";
    }

    void checkSubstitutedArguments();

    StyleFunctionTokenArgs &rec;
    StyleReporter *reporter = nullptr;
    // var(), env() or if() among the arguments: the reader says nothing of channels, their
    // count or separators, which a substitution may supply.
    bool substituted = false;
    std::wstring_view args;
    // Offset in args of the next unread character, which may be the white space before a value.
    size_t pos = 0;
    uint64_t flags = 0;
    bool valid = true;
    // True as soon as from is matched, while relative follows when the origin is passed. Between
    // the two the nesting limit may end the reading.
    bool relativeSeen = false;
    // Channels and alphas given as a letter, none, math or var(). Above zero, no RGB value is
    // computed and rgb() does not insist on three channels of one type.
    uint64_t keywordCount = 0;
    // Stays 0 without an origin. The search for the slash before the alpha starts here, so that a
    // slash inside the origin colour is not taken for it.
    size_t originEnd = 0;
    bool relative = false;
    size_t fromAt = 0;
    // Made by getCursor() on first use, since a call other than color() needs no token reader
    // unless it has a from. It is kept afterwards, so that color() can read its space name right
    // after the origin.
    std::unique_ptr<StyleObject> cursor;
    // Bounds of the last number read. The warnings and notes mark their text with them, so these
    // must be given before the next number is scanned.
    size_t numberBegin = 0, numberEnd = 0;
    double number = 0;
    bool numberPoint = false;
    bool numberIsPercent = false;
    double alpha = 1;
};

// What checking the function token of such a call does, without its argument object and
// grammar: a level of the value and the budget's steps (the call, then its name read by the
// argument grammar and by the <dashed-ident> matcher), then the notes on var(). A budget too
// small for all of them leaves the call to the full check, which reports the exhaustion.
bool takePlainVarCallSteps(StyleValueDepth &depth)
{
    constexpr uint64_t kSteps = 3;
    // Everything is tested before the level is entered, so a refusal leaves the depth as it was
    // for the full check. With 8 steps taken and a budget of 10, 8 + 3 is over 10 and the answer
    // is false.
    if (depth.isExhausted() || depth.level() + 1 > StyleValueDepth::maxLevels ||
        depth.stepsTaken() + kSteps > depth.stepBudget())
        return false;
    // Held until the return, so that the steps are counted one level deeper than the colour, as
    // they are for a real call.
    const StyleValueDepth::Level level(depth);
    for (uint64_t k = 0; k < kSteps; ++k)
        depth.step();
    return true;
}

bool checkPlainVarCall(StyleObject &math, const StyleValueToken &token)
{
    // False sends the caller on to the full check of the token; true means that the call counts as
    // a value and its notes have been dealt with.
    if (!takePlainVarCallSteps(valueDepth(math)))
        return false;
    noteVarOrEnvFunction(math, false);
    addVarFunctionNote(math, token);
    return true;
}

bool ColorReader::skipComments()
{
    bool any = false;
    for (;;) {
        size_t p = pos;
        while (p < args.size() && isHtmlSpace(args[p]))
            ++p;
        if (p + 1 >= args.size() || args[p] != L'/' || args[p + 1] != L'*')
            return any;
        const size_t close = args.find(L"*/", p + 2);
        // A comment that is not closed runs to the end of the arguments, as in the CSS tokenizer.
        pos = close == std::wstring_view::npos ? args.size() : close + 2;
        any = true;
    }
}

// On failure pos has moved past comments at most, so keywordValue() can try the same place next,
// and the fields of the number keep the values of the number before.
bool ColorReader::scanNumber()
{
    skipComments();
    size_t p = pos;
    while (p < args.size() && isHtmlSpace(args[p]))
        ++p;
    // Most channels that are no number are var() calls: no number starts with a letter.
    if (p >= args.size() || isAsciiLetter(args[p]))
        return false;
    StyleNumberText read;
    if (!readStyleNumberText(args.data(), args.size(), p, read, true))
        return false;
    numberBegin = read.begin;
    numberEnd = read.end;
    number = read.value;
    numberPoint = read.point;
    pos = read.end;
    return true;
}

// True means that a number was read, nothing else. False has two meanings: with valid still set, a
// keyword was read and the channel keeps its default; with valid cleared, there was no value.
// Callers can thus return on false without an error of their own.
bool ColorReader::readChannel()
{
    if (!valid)
        return false;
    if (scanNumber())
        return true;
    if (keywordValue()) {
        ++keywordCount;
        return false;
    }
    // A none that the syntax forbids has cleared valid already when reading quietly.
    if (!valid)
        return false;
    skipSpaces();
    // A "," is left to the separator test, which reports it.
    if (reporting() && at(pos) != L',')
        sayUpToSpace(M::cssColorValueUnreadable, pos);
    valid = false;
    return false;
}

bool ColorReader::matchChannelKeyword()
{
    skipSpaces();
    if (atEnd())
        return false;
    // alpha is open to every relative kind, so it is tested apart from the table. In alphabet the
    // word goes on after five letters and is no keyword.
    if ((flags & F::anyRelative) != 0 && beginsWithNoCase(pos, L"alpha"sv)) {
        if (!endsKeyword(at(pos + 5)))
            return false;
        pos += 5;
        return true;
    }
    // At most one relative bit is set, so the first row with its bit set decides, and the loop
    // does not try another.
    for (const ChannelBits &channel : kChannels) {
        if ((flags & channel.kind) == 0)
            continue;
        const wchar_t c = asciiToLower(at(pos));
        // A letter counts just as a whole word: b matches before a space or at the end of the
        // arguments, while blue fails because l follows.
        if (std::wstring_view(channel.letters).find(c) != std::wstring_view::npos && endsKeyword(at(pos + 1))) {
            ++pos;
            return true;
        }
        return false;
    }
    return false;
}

bool ColorReader::matchNoneOrMath()
{
    size_t p = pos;
    while (p < args.size() && isHtmlSpace(args[p]))
        ++p;
    if (beginsWithNoCase(p, L"none"sv)) {
        // Before a separator is chosen, none is allowed in the legacy functions too, and it
        // settles the space syntax: in rgb(none, 0, 0) the comma is then the error. After a first
        // comma modern is cleared, and a none behind it is refused.
        const bool allowed = (flags & F::modern) != 0 || (flags & F::commaSyntax) == 0;
        if (allowed) {
            flags |= F::spaceSyntax;
        } else if (quiet()) {
            valid = false;
            return false;
        } else {
            // The message is enough here: the word is still taken as a value and the reading goes
            // on.
            say(M::cssColorNoneNotAllowed, place(p, 4));
        }
        if (endsKeyword(at(p + 4))) {
            // Two limits hold: noneNoted for this call and the counter across calls. So rgb(none
            // none none) uses up one of the three notes, not all of them.
            if (allowed && reporting() && (flags & F::noneNoted) == 0) {
                const bool old = (flags & F::legacy) != 0;
                if (count(old ? L"css_color_legacy_func_has_none_value_compat_msgcount"
                              : L"css_color_has_none_value_compat_msgcount",
                          3)) {
                    say(old ? M::cssColorNoneLegacyNote : M::cssColorNoneNote, place(p, 4));
                    flags |= F::noneNoted;
                }
            }
            pos = p + 4;
            return true;
        }
    }
    if (rec.tokenText == nullptr)
        return false;
    // A plain var() call is the one token of its text, known without tokenising it: its name
    // runs to its ")".
    const size_t plainLength = plainVarCallLength(args.substr(p));
    const bool plainVar = plainLength != 0;
    size_t close = p + plainLength;
    if (!plainVar) {
        // A math function: its "(" among the six characters at p (calc( and clamp( are).
        size_t open = p;
        while (open < args.size() && open < p + 6 && args[open] != L'(')
            ++open;
        // No parenthesis that near means no math function. pos and valid are unchanged, and the
        // caller decides what the text is.
        if (open >= args.size() || open >= p + 6 || args[open] != L'(')
            return false;
        // Only the math function's own text is tokenised, in place: not the rest of the
        // arguments, and no copy.
        close = open;
        // Nested parentheses are counted to find the matching one. In calc((1 + 2) * 3) the count
        // goes 1, 2, 1, 0, so close ends just after the second closing one. Without a match it is
        // the end of the arguments.
        size_t depth = 0;
        for (; close < args.size(); ++close) {
            if (args[close] == L'(') {
                ++depth;
            } else if (args[close] == L')' && --depth == 0) {
                ++close;
                break;
            }
        }
    }
    // Where neither note on var() can be given, the call is its steps alone: most channels of a
    // sheet's colours are such calls, and a value object each cost more than the rest.
    if (plainVar && !varNotesPossible() && takePlainVarCallSteps(valueDepthOf(reporter))) {
        pos = close;
        return true;
    }
    StyleObject math(reporter);
    math.viewValueSpan(*rec.tokenText, static_cast<int64_t>(rec.argsBegin + p),
                       static_cast<int64_t>(rec.argsBegin + close));
    if (rec.caller != nullptr) {
        math.inheritDeclarationFlags(*rec.caller);
        math.setOuter(rec.caller);
    }
    math.setQuiet(quiet());
    // Passes the relative kind on to the math object, so that a calc() among the channels may name
    // the same letters as the channels themselves.
    for (const ChannelBits &channel : kChannels)
        if ((flags & channel.kind) != 0)
            math.setFlagsB(channel.calcBit);
    if (plainVar) {
        // The token is put together by hand, because its kind and extent are known already and
        // tokenising would find the same.
        StyleValueToken call;
        call.length = static_cast<uint32_t>(close - p);
        call.kind = StyleTokenKind::function;
        if (checkPlainVarCall(math, call)) {
            pos = close;
            return true;
        }
    }
    const StyleValueToken *token = math.firstToken();
    if (token == nullptr || !checkStyleMathToken(&math, *token))
        return false;
    // The function has to begin at p and end by close; another token is not the value looked for.
    // pos then follows the token's own length, which may be shorter than the span.
    if (token->offset != 0 || token->length > close - p)
        return false;
    pos = p + token->length;
    return true;
}

// Callers use the cursor's text position as an offset in args, so both ways of making it below
// must begin at the first argument.
StyleObject &ColorReader::getCursor()
{
    if (cursor)
        return *cursor;
    // The arguments of the caller's own token are a span of its text: no copy.
    if (rec.caller != nullptr && rec.token != nullptr && rec.nameStart == rec.textBegin) {
        const std::wstring_view whole = rec.caller->tokenText(*rec.token);
        // open and end count from the name. For rgb(1 2 3) open is 4 and end is 9, without the
        // closing parenthesis. If the record's range is not this one, the span is set on a plain
        // StyleObject further down.
        const size_t open = rec.argsBegin - rec.nameStart;
        size_t end = whole.size();
        if (end > 0 && whole[end - 1] == L')')
            --end;
        if (open <= end && rec.argsEnd - rec.nameStart == end) {
            auto arguments = std::make_unique<StyleFunctionObject>(*rec.caller, *rec.token);
            arguments->setArguments(open);
            arguments->setQuiet(quiet());
            cursor = std::move(arguments);
            return *cursor;
        }
    }
    cursor = std::make_unique<StyleObject>(reporter);
    if (rec.tokenText != nullptr)
        cursor->setValueSpan(*rec.tokenText, static_cast<int64_t>(rec.argsBegin), static_cast<int64_t>(rec.argsEnd));
    if (rec.caller != nullptr) {
        cursor->inheritDeclarationFlags(*rec.caller);
        cursor->setOuter(rec.caller);
    }
    setFunctionArgs(*cursor);
    cursor->setQuiet(quiet());
    return *cursor;
}

// Looks from offset 0 and leaves pos after the origin, so it must run before the first channel is
// read. Without a from it leaves pos and the flags alone.
void ColorReader::checkRelativeOrigin(int kind)
{
    relativeSeen = false;
    size_t p = 0;
    while (p < args.size() && isHtmlSpace(args[p]))
        ++p;
    // This cheap test comes first, so that a call without from makes no cursor here.
    if (!beginsWithNoCase(p, L"from"sv))
        return;
    StyleObject &from = getCursor();
    from.setPos(0);
    // Taken before the match moves past it, since the message about too deep nesting is given for
    // this token.
    const StyleValueToken *fromToken = from.peekToken();
    // A word such as fromage is no origin.
    if (fromToken == nullptr || !matchKeywordText(from, L"from"sv))
        return;
    fromAt = p;
    relativeSeen = true;
    // kindColor sets no bit here: its letters depend on the colour space, which follows the
    // origin, so checkColorSpace sets relRgb or relXyz later.
    if ((kind & kindRgb) != 0)
        flags |= F::relRgb;
    else if ((kind & kindHsl) != 0)
        flags |= F::relHsl;
    else if ((kind & kindLab) != 0)
        flags |= F::relLab;
    else if ((kind & kindLch) != 0)
        flags |= F::relLch;
    else if ((kind & kindHwb) != 0)
        flags |= F::relHwb;
    // Makes none valid for a channel in a relative rgb() or hsl() as well. A comma as first
    // separator takes it away again.
    flags |= F::modern;
    {
        // An origin colour may be relative in turn: each one is a level of the value.
        StyleValueDepth &depth = valueDepth(from);
        StyleValueDepth::Level level(depth);
        // Without this limit, origins nested in origins, as in rgb(from rgb(from ...)), would
        // recurse as deep as the text asks.
        if (!level || !depth.step()) {
            reportTooComplex(from, *fromToken);
            valid = false;
            return;
        }
        // The origin's own colour is no colour of this value: the contrast checks do not get it.
        std::vector<StyleColorUse> *colours = reporter != nullptr ? reporter->colorList : nullptr;
        if (reporter != nullptr)
            reporter->colorList = nullptr;
        // A var() is taken as the origin too, since it may supply a colour.
        const bool origin = matchColor(from) || matchVarToken(from);
        if (reporter != nullptr)
            reporter->colorList = colours;
        if (!origin) {
            // Reported, the word taken as the origin; quietly, the value fails.
            if (reporting()) {
                say(M::cssColorFromNotColor, place(p, 4));
                from.skipToken();
            } else {
                valid = false;
            }
        }
    }
    // The matchers above move by tokens and the scanner goes on by characters, so the place has to
    // be brought over before pos is set.
    from.syncTextPos();
    originEnd = static_cast<size_t>(from.getTextPos());
    if (originEnd > args.size())
        originEnd = args.size();
    relative = true;
    pos = originEnd;
    if (!reporting())
        return;
    struct Note {
        int kind;
        const wchar_t *counter;
        M message;
        const wchar_t *label;
    };
    static const Note notes[] = {
        {kindRgb, L"css_from_color_rgb_relative_syntax_compat_msgcount", M::cssColorRelativeRgbNote,
         L"relative RGB colors"},
        {kindHsl, L"css_from_color_hsl_relative_syntax_compat_msgcount", M::cssColorRelativeHslNote,
         L"relative HSL colors"},
        {kindLab, L"css_from_color_lab_relative_syntax_compat_msgcount", M::cssColorRelativeLabNote,
         L"relative lab colors"},
        {kindLch, L"css_from_color_lch_relative_syntax_compat_msgcount", M::cssColorRelativeLchNote,
         L"relative LCH colors"},
        {kindHwb, L"css_from_color_hwb_relative_syntax_compat_msgcount", M::cssColorRelativeHwbNote,
         L"relative HWB colors"},
        {kindColor, L"css_from_color_color_relative_syntax_compat_msgcount", M::cssColorRelativeColorNote,
         L"relative color() syntax"},
    };
    for (const Note &note : notes) {
        if ((kind & note.kind) == 0)
            continue;
        if (supportNoteGiven(note.message, compat()) && count(note.counter, 3)) {
            const std::wstring support = supportNote(note.label);
            CheckArgs arguments;
            arguments.text1 = support.c_str();
            say(note.message, place(p, 4), arguments);
        }
        break;
    }
}

// The value 2 in mode lets the end of the arguments pass as a separator, which the loop of
// checkRgb needs after its last value. checkHsl passes 0 and gets false at the end.
bool ColorReader::expectSeparator(int mode)
{
    if ((mode & 2) != 0) {
        if (expectSeparator(mode & ~2))
            return true;
        return onlySpacesLeft(pos);
    }
    const bool comment = skipComments();
    if ((flags & F::commaSyntax) != 0) {
        const size_t saved = pos;
        const bool comma = skipCharacter(L',');
        // A comma with nothing behind it is no separator. In rgb(1,2,3,) pos goes back to the last
        // comma, the loop ends with three values, and finish() finds the comma left over and fails
        // the call.
        if (onlySpacesLeft(pos)) {
            pos = saved;
            return false;
        }
        return comma;
    }
    if ((flags & F::spaceSyntax) != 0) {
        // The slash has already parted the channels from the alpha, so no white space is asked
        // for: 3/0.5 is as good as 3 / 0.5. The bit is cleared, because one slash stands for one
        // separator.
        if ((flags & F::separatorTaken) != 0) {
            flags &= ~F::separatorTaken;
            return true;
        }
        const bool spaces = skipSpaces();
        const wchar_t c = at(pos);
        if (c == L',' && reporting()) {
            // Left unread: the next value fails on it without a second message.
            say(M::cssColorCommaInSpaceSyntax, place(pos, 1));
            return true;
        }
        const bool result = (spaces || comment) && c != L',';
        // At the end false is a plain answer and not a mistake, since the caller may have wanted
        // no more; hence no message there.
        if (!result && reporting() && !atEnd())
            sayUpToSpace(M::cssColorMissingSpace, pos);
        return result;
    }
    // No syntax is chosen yet. The comma is looked for behind the white space, so 1 , 2 counts as
    // comma syntax.
    const bool spaces = skipSpaces();
    if (skipCharacter(L',')) {
        flags |= F::commaSyntax;
        flags &= ~F::modern;
        return true;
    }
    if (spaces || comment) {
        flags |= F::spaceSyntax;
        return true;
    }
    if (reporting() && !atEnd())
        sayUpToSpace(M::cssColorMissingSeparator, pos);
    return false;
}

// For the functions that have no comma syntax. Quietly a comma fails the value; while reporting it
// is named and then taken as the separator, so that the channels behind it are still checked. At
// the end of the text the answer is false without a message.
bool ColorReader::expectSpaceSeparator()
{
    if ((flags & F::separatorTaken) != 0) {
        flags &= ~F::separatorTaken;
        return true;
    }
    const bool spaces = skipSpaces();
    if (at(pos) == L',') {
        if (quiet()) {
            valid = false;
            return false;
        }
        say(M::cssColorCommaNotValid, place(pos, 1));
        ++pos;
        skipSpaces();
        return true;
    }
    if (!spaces && !atEnd() && reporting())
        sayUpToSpace(M::cssColorMissingSpaceModern, pos);
    return spaces;
}

// hue is changed just by a number, so for a keyword or a failed channel the caller's 0 stays. A
// number without a unit counts as degrees.
void ColorReader::readHue(double &hue)
{
    try {
        if (!valid || !readChannel())
            return;
        hue = number;
        const size_t unitBegin = pos;
        if (!isAsciiLetter(at(pos)))
            return;
        struct Unit {
            const wchar_t *name;
            double factor;
        };
        // Factors that turn the unit into degrees: 0.5turn is 0.5 * 360 = 180 and 100grad is 90. A
        // unit such as px matches no row and stays unread, and the step after the hue then fails
        // on it.
        static const Unit units[] = {{L"deg", 1}, {L"rad", 57.2958}, {L"turn", 360}, {L"grad", 0.9}};
        for (const Unit &unit : units) {
            const std::wstring_view name(unit.name);
            if (!beginsWithNoCase(pos, name))
                continue;
            flags |= F::hueUnit;
            hue *= unit.factor;
            pos += name.size();
            if ((flags & (F::hsl | F::hsla)) != 0 && (flags & (F::hwb | F::lch | F::oklch)) == 0 && reporting())
                noteHueUnit(unitBegin, pos, hue, numberBegin, numberEnd);
            return;
        }
    } catch (const Exception &e) {
        rethrowWithCode(2020041702ULL, e);
    }
}

void ColorReader::noteHueUnit(size_t unitBegin, size_t unitEnd, double hue, size_t numberFrom, size_t numberTo)
{
    const bool feature = compat();
    // The word three or one in the message names the same limit as the counter here, so the two
    // must change together.
    if (!count(L"css_level4_hslhuehasunit_msgcount", feature ? 3 : 1))
        return;
    const std::wstring unit(args.substr(unitBegin, unitEnd - unitBegin));
    // Rounded before formatNumber, which would cut the fraction off. For 0.5turn the suggestion is
    // 180.
    const std::wstring suggested = formatNumber(std::round(normalizeHue(hue)));
    const std::wstring written(args.substr(numberFrom, numberTo - numberFrom));
    CheckArgs arguments;
    arguments.text1 = unit.c_str();
    arguments.text2 = suggested.c_str();
    arguments.text3 = written.c_str();
    say(feature ? M::cssColorHueUnit : M::cssColorHueUnitPlain, place(unitBegin, unitEnd - unitBegin), arguments,
        {feature ? L"three" : L"one"});
}

// Called after the third channel. A slash is taken with the white space around it, the end of the
// text is accepted, and anything else clears valid. There is no return value: callers look at
// valid or at the next separator test.
void ColorReader::expectSlashOrEnd()
{
    if (skipCharacter(L'/')) {
        flags |= F::slashRead | F::separatorTaken;
        return;
    }
    if (onlySpacesLeft(pos))
        return;
    valid = false;
    if (reporting())
        sayUpToSpace(M::cssColorExpectedSlash, pos);
}

// The slash comes first, because expectSpaceSeparator() then finds it in separatorTaken. In lab(50
// 20 30) the text ends, the separator is false and the value keeps its default; in lab(50 20 30 /
// 40%) it becomes 0.4. A slash with no value behind it clears valid here.
void ColorReader::readAlpha(double *value)
{
    if (!valid)
        return;
    expectSlashOrEnd();
    // Even after a missing "/": a stray value draws the separator's error too.
    if (!expectSpaceSeparator())
        return;
    if (scanNumber()) {
        takePercent();
        checkAlphaValue(value);
    } else if (keywordValue()) {
        ++keywordCount;
        flags |= F::alphaKeyword;
    } else {
        valid = false;
    }
}

// Works on the last number and on the answer of takePercent(). The number is clamped before it is
// judged, so 150% and 3 both count as opaque and -1 becomes 0.
void ColorReader::checkAlphaValue(double *value)
{
    double x = number;
    if (numberIsPercent) {
        if (x < 0 || x > 100) {
            warnClamped(x < 0 ? L"0%" : L"100%");
            x = x < 0 ? 0 : 100;
        }
        flags |= F::alphaNumber | F::alphaPercent;
        if (x == 100)
            flags |= F::alphaOpaque;
        // checkRgb passes null, as it needs just the flags set here.
        if (value != nullptr)
            *value = x / 100;
        if (reporting())
            notePercentageAlpha();
        return;
    }
    if (x < 0 || x > 1) {
        warnClamped(x < 0 ? L"0" : L"1");
        x = x < 0 ? 0 : 1;
    }
    flags |= F::alphaNumber;
    if (x == 1)
        flags |= F::alphaOpaque;
    if (value != nullptr)
        *value = x;
}

// Covers a slash with no alpha, as in rgb(1 2 3 /), where the loop of checkRgb ends with three
// good channels. While reporting, the message is all and this step leaves valid alone; quietly the
// value fails.
void ColorReader::checkSlashHasAlpha()
{
    if ((flags & F::slashRead) == 0 || (flags & (F::alphaNumber | F::alphaKeyword)) != 0)
        return;
    if (quiet()) {
        valid = false;
        return;
    }
    // The origin of a relative colour may have a slash of its own, hence the start after it.
    // Everything from the first slash to the last is marked.
    const size_t first = args.find(L'/', originEnd);
    if (first == std::wstring_view::npos) {
        say(M::cssColorMissingAlpha, argumentsPlace());
        return;
    }
    size_t last = args.rfind(L'/');
    if (last == std::wstring_view::npos || last < first)
        last = first;
    say(M::cssColorMissingAlpha, place(first, last - first + 1));
}

// Out of range, a channel or alpha is clamped when the colour is computed: the value stays valid
// (CSS Color 4). After a var() the number's place is unknown: nothing is said.
void ColorReader::warnClamped(const wchar_t *bound)
{
    if (!reporting() || placeUnknown())
        return;
    // pos is already past a percent sign, so the text shown has it: 120% and not 120.
    const std::wstring written(args.substr(numberBegin, pos > numberBegin ? pos - numberBegin : 0));
    CheckArgs arguments;
    arguments.text1 = written.c_str();
    arguments.text2 = bound;
    say(M::cssColorValueClamped, place(numberBegin, written.size()), arguments);
}

// type picks the row of both tables. Rows 2 to 5 reach 0.0000009 beyond the round figures, so that
// a percentage turned into a number is not reported for a tiny rounding error. For a in lab(),
// 140% is 175 and lies over the 160 of row 5.
void ColorReader::checkChannelRange(M message, int type, double x)
{
    static const double low[] = {0, -0.4000009, -0.0000009, -0.0000009, -160.0000009};
    static const double high[] = {1, 0.4000009, 0.5000009, 230.0000009, 160.0000009};
    // A wrong type is a mistake in the calling code and not in the style sheet, so it throws
    // before the tables are read out of bounds.
    if (type < 1 || type > 5)
        throw Exception(L"2023041503: bad checktype");
    if (x >= low[type - 1] && x <= high[type - 1])
        return;
    // The declaration's state alone decides: a range warning is no verdict.
    if (reporter == nullptr || (rec.caller != nullptr && rec.caller->isQuiet()))
        return;
    say(message, place(numberBegin, numberEnd - numberBegin));
}

// ---- Notes ----

void ColorReader::notePercentageAlpha()
{
    const bool hslFamily = (flags & (F::hsl | F::hsla)) != 0;
    // Just the four legacy names draw this note.
    if ((flags & F::legacy) == 0)
        return;
    const bool feature = compat();
    if (!count(hslFamily ? L"css3hslwithpercentalphaparamused_msgcount" : L"css3rgbwithpercentalphaparamused_msgcount",
               feature ? 3 : 1))
        return;
    const wchar_t *name = (flags & F::hsla) != 0   ? L"hsla"
                          : (flags & F::hsl) != 0  ? L"hsl"
                          : (flags & F::rgba) != 0 ? L"rgba"
                                                   : L"rgb";
    CheckArgs arguments;
    arguments.text1 = name;
    const M message = hslFamily ? (feature ? M::cssColorHslPercentAlpha : M::cssColorHslPercentAlphaPlain)
                                : (feature ? M::cssColorRgbPercentAlpha : M::cssColorRgbPercentAlphaPlain);
    say(message, place(numberBegin, pos - numberBegin), arguments, {feature ? L"three" : L"one"});
}

// The alpha of hsla() or rgba() is 1 (opaque) or missing (absent): the colour without it is
// suggested.
void ColorReader::noteAlphaAdvice(ColorClass &colour, bool absent)
{
    const bool hsla = (flags & F::hsla) != 0;
    // An alpha given as a keyword sets no alphaNumber, so checkRgb and checkHsl ask for the note
    // on a missing alpha; this test stops it, since there is an alpha after all.
    if ((!hsla && (flags & F::rgba) == 0) || (absent && (flags & F::alphaKeyword) != 0))
        return;
    const wchar_t *counter =
        absent ? (hsla ? L"css3hslausedwithnoalphavalue_msgcount" : L"css3rgbausedwithnoalphavalue_msgcount")
               : (hsla ? L"css3hslausedwithalphavalue1_msgcount" : L"css3rgbausedwithalphavalue1_msgcount");
    if (!count(counter, 3))
        return;
    // format() gives a temporary, so its text is copied: arguments holds a bare pointer, which
    // must stay good until say() has run.
    const std::wstring shown = colour.format().getString();
    CheckArgs arguments;
    arguments.text1 = shown.c_str();
    arguments.text2 = hsla ? L"hsla" : L"rgba";
    // A missing alpha has no text, so the name is marked. Otherwise the last number read is still
    // the alpha, and its bounds serve as the place.
    if (absent)
        say(hsla ? M::cssColorHslaNoAlpha : M::cssColorRgbaNoAlpha, namePlace(), arguments);
    else
        say(hsla ? M::cssColorHslaOpaqueAlpha : M::cssColorRgbaOpaqueAlpha, place(numberBegin, pos - numberBegin),
            arguments);
}

void ColorReader::noteAlphaInRgbOrHsl()
{
    if (!compat())
        return;
    const bool hsl = (flags & F::hsl) != 0;
    if (!hsl && (flags & F::rgb) == 0)
        return;
    const bool feature = compat();
    if (!count(hsl ? L"css3hslwithalphaparamused_msgcount" : L"css3rgbwithalphaparamused_msgcount", feature ? 3 : 1))
        return;
    CheckArgs arguments;
    arguments.text1 = hsl ? L"hsl" : L"rgb";
    arguments.text2 = hsl ? L"hsla" : L"rgba";
    const M message = hsl ? (feature ? M::cssColorHslAlphaUsed : M::cssColorHslAlphaUsedPlain)
                          : (feature ? M::cssColorRgbAlphaUsed : M::cssColorRgbAlphaUsedPlain);
    say(message, place(numberBegin, pos - numberBegin), arguments, {feature ? L"three" : L"one"});
}

void ColorReader::noteSpaceSeparators()
{
    // A relative colour has no form with commas, so its spaces are no choice to comment on.
    if (relative)
        return;
    const bool feature = compat();
    if (!count(L"css_hsl_rgb_aused_with_spaceseps_msgcount", feature ? 3 : 1))
        return;
    say(feature ? M::cssColorSpaceSeparators : M::cssColorSpaceSeparatorsPlain, argumentsPlace(), {},
        {feature ? L"three" : L"one"});
}

// ---- The functions ----

void ColorReader::classify()
{
    // Drops the function's kind and modern, both of which come anew from the name, and keeps what
    // the arguments have shown.
    flags &= F::state;
    const std::wstring_view name = rec.functionName;
    struct Kind {
        const wchar_t *name;
        uint64_t bits;
    };
    // Whole names are compared, so rgb does not catch rgba and the order of the rows is free. The
    // legacy names come without modern, which a from may add later. A name found in no row sets no
    // kind, and check() then answers true without reading the arguments.
    static const Kind kinds[] = {
        {L"if", F::ifFunction},
        {L"rgb", F::rgb},
        {L"hsl", F::hsl},
        {L"hwb", F::hwb | F::modern},
        {L"lab", F::lab | F::modern},
        {L"lch", F::lch | F::modern},
        {L"rgba", F::rgba},
        {L"hsla", F::hsla},
        {L"color", F::color | F::modern},
        {L"oklab", F::oklab | F::modern},
        {L"oklch", F::oklch | F::modern},
        {L"color-mix", F::colorMix | F::modern},
        {L"light-dark", F::lightDark},
        {L"device-cmyk", F::deviceCmyk | F::modern},
        {L"color-contrast", F::contrast},
        {L"contrast-color", F::contrast},
    };
    for (const Kind &kind : kinds) {
        if (equalsNoCase(name, kind.name)) {
            flags |= kind.bits;
            return;
        }
    }
}

bool ColorReader::check()
{
    valid = true;
    keywordCount = 0;
    classify();
    const bool channels =
        (flags & (F::rgb | F::rgba | F::hsl | F::hsla | F::hwb | F::lab | F::lch | F::oklab | F::oklch | F::color)) !=
        0;
    // Taken before substituted is set, since reporting() is false from then on.
    const bool reportingBefore = reporting();
    // With a substitution the channels are still walked, but silently. The walk is needed for the
    // relative bits, which checkSubstitutedArguments passes on; its verdict is dropped below.
    substituted = channels && usesSubstitution(args);
    if ((flags & (F::rgb | F::rgba)) != 0)
        checkRgb();
    else if ((flags & (F::hsl | F::hsla)) != 0)
        checkHsl();
    else if ((flags & (F::hwb | F::lab | F::lch | F::oklab | F::oklch)) != 0)
        checkSpaceOnly(flags & (F::hwb | F::lab | F::lch | F::oklab | F::oklch));
    else if ((flags & F::color) != 0)
        checkColorSpace();
    else if ((flags & (F::contrast | F::colorMix | F::deviceCmyk | F::lightDark | F::ifFunction)) != 0)
        checkOther();
    if (substituted) {
        substituted = false;
        if (reportingBefore)
            checkSubstitutedArguments();
        // rgb(var(--x)) may become three good channels, so the call counts as valid with an
        // unknown colour, whatever the walk found.
        valid = true;
        rec.colorValue = -1;
    }
    return valid;
}

// What no substitution mends: a malformed var() and an unknown function among the arguments
// (each function notation is checked on its own).
void ColorReader::checkSubstitutedArguments()
{
    // The function object is built from the caller's own token, so the name has to stand at the
    // start of that token.
    if (rec.caller == nullptr || rec.token == nullptr || rec.nameStart != rec.textBegin)
        return;
    StyleFunctionObject arguments(*rec.caller, *rec.token);
    arguments.setArguments(rec.argsBegin - rec.nameStart);
    arguments.setQuiet(false);
    // In a relative colour, calc() may name the origin's channels.
    for (const ChannelBits &channel : kChannels)
        if ((flags & channel.kind) != 0)
            arguments.setFlagsB(channel.calcBit);
    checkFunctionTokens(arguments);
    matchVarFunction(arguments);
}

void ColorReader::checkOther()
{
    // The dispatcher checks these and reports by itself; here they count as colours when their
    // arguments fit (a quiet probe must not take a colour-mix() of a misspelt colour).
    if (rec.caller != nullptr && rec.token != nullptr && rec.nameStart == rec.textBegin) {
        // The dispatcher gives a verdict but no RGB value, so the record keeps its -1. Without a
        // caller's token to hand over, the call counts as valid.
        StyleFunctionObject function(*rec.caller, *rec.token, nullptr);
        function.dispatch();
        if (!function.isValid())
            valid = false;
    }
}

// One loop reads up to four values and takes the fourth as the alpha. n counts keywords too, which
// keeps channel[n - 1] in step: in rgb(from red r 20 b) the 20 is the second value and goes to
// green.
void ColorReader::checkRgb()
{
    try {
        pos = 0;
        checkRelativeOrigin(kindRgb);
        int n = 0, percentages = 0, integers = 0;
        int32_t channel[3] = {0, 0, 0};
        while (valid) {
            // The fourth value ends the loop even if more text follows; finish() judges what is
            // left.
            if (onlySpacesLeft(pos) || n == 4)
                break;
            if (scanNumber()) {
                ++n;
                takePercent();
                // The alpha stays out of this count, so that rgb(1, 2, 3, 50%) is not taken for a
                // mixture of integers and percentages.
                if (numberIsPercent && n != 4)
                    ++percentages;
                if (n == 4) {
                    checkAlphaValue(nullptr);
                    if (reporting() && valid) {
                        if ((flags & F::rgba) != 0 && (flags & F::alphaOpaque) != 0) {
                            ColorClass colour(channel[0] * 65536 + channel[1] * 256 + channel[2]);
                            colour.formatFlags = ColorClass::formatAlternatives;
                            noteAlphaAdvice(colour, false);
                        } else if ((flags & F::rgb) != 0 && (flags & F::alphaNumber) != 0) {
                            noteAlphaInRgbOrHsl();
                        }
                    }
                } else if (numberIsPercent) {
                    double x = number;
                    if (x < 0 || x > 100) {
                        warnClamped(x < 0 ? L"0%" : L"100%");
                        x = x < 0 ? 0 : 100;
                    }
                    // Adding 0.5 turns the cut into a rounding: 50% gives 0.5 + 127.5 = 128. For
                    // 100% the sum is 255.5, which ends at 255.
                    channel[n - 1] = saturatedInt(0.5 + x / 100 * 255, 0, 255);
                } else {
                    // The range test is on the number's value, so 1e3 and -5 are out of range;
                    // the channel is the clamped value's integer part.
                    ++integers;
                    double v = number;
                    if (placeUnknown()) {
                        // After var() the number may be any channel or the alpha: nothing to say.
                    } else if (v < 0 || v > 255 || std::isnan(v)) {
                        warnClamped(v > 255 ? L"255" : L"0");
                        // NaN is not above 255 and so becomes 0, in line with the bound named in
                        // the warning.
                        v = v > 255 ? 255 : 0;
                    } else if (numberPoint && reporting() && count(L"css_rgb_decimal_valuewarning_msgcount", 3)) {
                        const std::wstring written = numberText();
                        CheckArgs arguments;
                        arguments.text1 = written.c_str();
                        say(M::cssColorRgbDecimal, place(numberBegin, numberEnd - numberBegin), arguments);
                    }
                    channel[n - 1] = saturatedInt(v, 0, 255);
                }
                // In the space syntax the alpha needs a slash. For 1 2 3 / 0.5 it is taken here,
                // and the separator test below uses it up. In the comma syntax the fourth value
                // follows one more comma and this step is left out.
                if (n == 3 && (flags & F::spaceSyntax) != 0)
                    expectSlashOrEnd();
                if (!expectSeparator(2))
                    break;
            } else if (keywordValue()) {
                ++n;
                ++keywordCount;
                if (n == 3 && (flags & F::spaceSyntax) != 0)
                    expectSlashOrEnd();
                if (n == 4)
                    flags |= F::alphaKeyword;
                if (!expectSeparator(2))
                    valid = false;
            } else {
                break;
            }
        }
        // Catches empty arguments as well, where n is 0.
        if (n != 3 && n != 4)
            valid = false;
        // Integers and percentages are not mixed.
        if (percentages != 3 && integers != 3 && keywordCount == 0)
            valid = false;
        // Red is in the highest of the three bytes: rgb(255, 128, 0) is 255 * 65536 + 128 * 256 =
        // 16744448. A channel given as a keyword is still 0 in this sum, which is why -1 is passed
        // on in that case.
        const int32_t packed = channel[0] * 65536 + channel[1] * 256 + channel[2];
        finish(keywordCount != 0 ? -1 : packed);
        // finish() may still clear valid, so the notes on a correct value wait until it has run.
        if (!valid || !reporting())
            return;
        if ((flags & F::spaceSyntax) != 0)
            noteSpaceSeparators();
        if ((flags & F::rgba) == 0)
            return;
        if ((flags & F::alphaNumber) == 0) {
            ColorClass colour(packed);
            colour.formatFlags = ColorClass::formatAlternatives;
            noteAlphaAdvice(colour, true);
        }
        if (compat() && currentRunnerHost().isProgramFlagSet(kOldBrowserColorNotesFlag) &&
            count(L"css3rgbausedcompat_msgcount", 1))
            say(M::cssColorRgbaOldBrowsers, namePlace());
    } catch (const Exception &e) {
        rethrowWithCode(2019091006ULL, e);
    }
}

void ColorReader::checkHsl()
{
    try {
        pos = 0;
        checkRelativeOrigin(kindHsl);
        // Fails before readHue() could call the missing hue unreadable, so that empty arguments
        // draw just the syntax message.
        if (onlySpacesLeft(0))
            valid = false;
        double hue = 0, saturation = 0, lightness = 0;
        // Saturation and lightness are kept twice: as fractions from 0 to 1 for hslToRgb, and as
        // percentages from 0 to 100 for the ColorClass that words the suggestions.
        double sPercent = 0, lPercent = 0;
        readHue(hue);
        // One step for both values: separator, value, percent sign. A keyword leaves the two
        // results at 0, which does no harm because the colour is then given as -1.
        const auto percentage = [this](double &fraction, double &percent) {
            if (valid && !expectSeparator(0))
                valid = false;
            if (!readChannel())
                return;
            const bool written = takePercent();
            // The comma syntax demands the percent sign. The space syntax takes a bare number as
            // the same percentage, so hsl(120 50 50) gives 0.5 twice.
            if ((flags & F::commaSyntax) != 0 && !written) {
                valid = false;
                return;
            }
            percent = number;
            if (percent < 0 || percent > 100) {
                warnClamped(percent < 0 ? L"0%" : L"100%");
                percent = percent < 0 ? 0 : 100;
            }
            fraction = percent / 100;
        };
        percentage(saturation, sPercent);
        percentage(lightness, lPercent);
        if (valid) {
            if ((flags & F::spaceSyntax) != 0)
                expectSlashOrEnd();
            // False is no error at this place: either the arguments have ended, or finish() finds
            // the text that is left and fails the value.
            if (valid && expectSeparator(0)) {
                if (scanNumber()) {
                    takePercent();
                    checkAlphaValue(&alpha);
                    if (reporting() && valid) {
                        if ((flags & F::hsla) != 0 && (flags & F::alphaOpaque) != 0) {
                            ColorClass colour(hue, sPercent, lPercent);
                            colour.formatFlags = ColorClass::formatAlternatives | ColorClass::formatHslFirst;
                            noteAlphaAdvice(colour, false);
                        } else if ((flags & F::hsl) != 0 && (flags & F::alphaNumber) != 0) {
                            noteAlphaInRgbOrHsl();
                        }
                    }
                } else if (keywordValue()) {
                    ++keywordCount;
                    flags |= F::alphaKeyword;
                } else {
                    valid = false;
                }
            }
        }
        finish(keywordCount != 0 ? -1 : hslToRgb(hue, saturation, lightness));
        if (!valid || !reporting())
            return;
        if ((flags & F::spaceSyntax) != 0)
            noteSpaceSeparators();
        if ((flags & F::hsla) != 0) {
            if (count(L"css_hsla_use_hsl_legacy_msgcount", 3))
                say(M::cssColorHslaAlias, namePlace());
            if ((flags & F::alphaNumber) == 0) {
                ColorClass colour(hue, sPercent, lPercent);
                colour.formatFlags = ColorClass::formatAlternatives | ColorClass::formatHslFirst;
                noteAlphaAdvice(colour, true);
            }
        }
        if (compat() && currentRunnerHost().isProgramFlagSet(kOldBrowserColorNotesFlag) &&
            count(L"css3hslorhslausedcompat_msgcount", 1)) {
            // hsla() gets a suggestion just with an alpha of exactly 1. A keyword among the values
            // rules it out for both names, as the colour is not known then.
            const bool suggest = ((flags & F::hsl) != 0 || (flags & F::alphaOpaque) != 0) && keywordCount == 0;
            std::wstring shown;
            if (suggest) {
                ColorClass colour(hue, sPercent, lPercent);
                colour.formatFlags = ColorClass::formatAlternatives | ColorClass::formatHslFirst;
                shown = colour.format().getString();
            }
            CheckArgs arguments;
            arguments.text1 = shown.c_str();
            if (suggest)
                say(M::cssColorHslOldBrowsers, namePlace(), arguments, {L"consider"});
            else
                say(M::cssColorHslOldBrowsers, namePlace(), arguments);
        }
    } catch (const Exception &e) {
        rethrowWithCode(2019091002ULL, e);
    }
}

// The five functions here share one shape: three values parted by white space, then a slash and an
// alpha if wanted. The lambda treats a place by function and index and moves pos on, so the calls
// must be made in the order 0, 1, 2.
void ColorReader::checkSpaceOnly(uint64_t kind)
{
    uint64_t code = 2020041709ULL;
    if (kind == F::lab)
        code = 2020041713ULL;
    else if (kind == F::lch)
        code = 2020041708ULL;
    else if (kind == F::oklab)
        code = 2023041502ULL;
    else if (kind == F::oklch)
        code = 2023041607ULL;
    try {
        pos = 0;
        const int relativeKind = kind == F::hwb ? kindHwb : (kind == F::lab || kind == F::oklab) ? kindLab : kindLch;
        checkRelativeOrigin(relativeKind);
        if (onlySpacesLeft(0))
            valid = false;
        double hue = 0, whiteness = 0, blackness = 0;
        int32_t remembered = -1;
        const bool ok = kind == F::oklab || kind == F::oklch;
        // The value at this place: 0, 1 or 2.
        const auto value = [&](int index) {
            // After an error valid is false, and readHue() and readChannel() return at once, so
            // the places behind it draw no further messages.
            if (index > 0 && valid && !expectSpaceSeparator())
                valid = false;
            const bool isHue = (kind == F::hwb && index == 0) || ((kind == F::lch || kind == F::oklch) && index == 2);
            if (isHue) {
                readHue(hue);
                return;
            }
            if (!readChannel())
                return;
            const bool percent = takePercent();
            const double v = number;
            if (kind == F::hwb) {
                // A number stands for the percentage of the same value.
                double fraction = v / 100;
                // The bound in the warning follows the spelling: 120 is told 100 and 120% is told
                // 100%, though both are 1.2 here and become 1.
                if (fraction < 0 || fraction > 1) {
                    if (percent)
                        warnClamped(fraction < 0 ? L"0%" : L"100%");
                    else
                        warnClamped(fraction < 0 ? L"0" : L"100");
                    fraction = fraction < 0 ? 0 : 1;
                }
                (index == 1 ? whiteness : blackness) = fraction;
                return;
            }
            if (index == 0) {
                if (!ok) {
                    if (v < 0)
                        warnClamped(percent ? L"0%" : L"0");
                    return;
                }
                // Brings both spellings to the scale from 0 to 1, so that 80% and 0.8 are the same
                // lightness.
                const double x = percent ? v / 100 : v;
                checkChannelRange(kind == F::oklab ? M::cssColorRangeOklabLightness : M::cssColorRangeOklchLightness, 1,
                                  x);
                // At the ends of the scale the colour is known without a conversion: a lightness
                // of 1 or more is white and one of 0 or less is black. In between, remembered
                // stays -1 for an unknown colour.
                if (x >= 1)
                    remembered = 0xFFFFFF;
                else if (x <= 0)
                    remembered = 0x000000;
                return;
            }
            if (kind == F::lab) {
                // Percentages are turned into the function's own scale before the test: 100% is
                // 125 for a and b in lab(), 150 for the chroma in lch() and 0.4 in the ok forms.
                // In lch() 150% is thus 225 and passes, while 160% is 240 and is reported.
                checkChannelRange(index == 1 ? M::cssColorRangeLabA : M::cssColorRangeLabB, 5,
                                  percent ? v / 100 * 125 : v);
            } else if (kind == F::lch) {
                checkChannelRange(M::cssColorRangeLchChroma, 4, percent ? v / 100 * 150 : v);
            } else if (kind == F::oklab) {
                checkChannelRange(index == 1 ? M::cssColorRangeOklabA : M::cssColorRangeOklabB, 2,
                                  percent ? v / 100 * 0.4 : v);
            } else {
                checkChannelRange(M::cssColorRangeOklchChroma, 3, percent ? v / 100 * 0.4 : v);
            }
        };
        value(0);
        value(1);
        value(2);
        alpha = 1;
        readAlpha(&alpha);
        // lab() and lch() keep the -1, since their values are not converted to RGB here.
        int32_t packed = -1;
        if (kind == F::hwb)
            packed = keywordCount != 0 ? -1 : hwbToRgb(hue, whiteness, blackness);
        else if (ok)
            packed = keywordCount != 0 ? -1 : remembered;
        finish(packed);
    } catch (const Exception &e) {
        rethrowWithCode(code, e);
    }
}

void ColorReader::checkColorSpace()
{
    try {
        checkRelativeOrigin(kindColor);
        StyleObject &spaces = getCursor();
        // After an origin the cursor already stands at the space name. Otherwise it is put on the
        // first argument.
        if (!relative)
            spaces.setPos(0);
        const StyleValueToken *space = spaces.nextToken();
        if (space == nullptr) {
            valid = false;
        } else {
            // The token was taken just to see that there is one, so it goes back before the tables
            // are tried.
            const bool rgbSpace = spaces.ungetToken() && matchKeywordTable(spaces, kPredefinedRgb);
            const bool xyzSpace = !rgbSpace && matchKeywordTable(spaces, kXyzSpaces);
            if (rgbSpace || xyzSpace) {
                if (relative)
                    flags |= rgbSpace ? F::relRgb : F::relXyz;
            } else {
                // An unknown name is passed over as if it were a colour space. While reporting,
                // the channels behind it are still checked and the value stays valid.
                spaces.nextToken();
                if (reporting())
                    say(M::cssColorSpaceUnknown, spaces.tokenLocation(*space));
                else
                    valid = false;
            }
        }
        spaces.syncTextPos();
        pos = static_cast<size_t>(spaces.getTextPos());
        if (pos > args.size())
            pos = args.size();
        if (space != nullptr) {
            for (int index = 0; index < 3; ++index) {
                if (index > 0 && valid && !expectSpaceSeparator())
                    valid = false;
                // A percentage channel is valid here as in the other functions.
                if (readChannel())
                    takePercent();
            }
            readAlpha(&alpha);
        }
        // The channels are checked but not converted, not even for srgb, so the colour stays
        // unknown.
        finish(-1);
    } catch (const Exception &e) {
        rethrowWithCode(2023041700ULL, e);
    }
}

// The common ending: text left over, the slash's alpha, the colour, or the syntax message.
void ColorReader::finish(int32_t value)
{
    // onlySpacesLeft() stops at a comment, so this walk has the last word: white space and
    // comments may trail, and anything else fails the value.
    if (valid && !onlySpacesLeft(pos)) {
        size_t p = pos;
        bool rest = false;
        while (p < args.size() && !rest) {
            if (isHtmlSpace(args[p])) {
                ++p;
            } else if (args[p] == L'/' && p + 1 < args.size() && args[p + 1] == L'*') {
                const size_t close = args.find(L"*/", p + 2);
                p = close == std::wstring_view::npos ? args.size() : close + 2;
            } else {
                rest = true;
            }
        }
        if (rest) {
            valid = false;
            if (reporting() && rec.tokenText != nullptr) {
                // The bounds are offsets in the token text, and to is that of the last character,
                // hence the - 1.
                const int64_t from = static_cast<int64_t>(rec.argsBegin + pos);
                const int64_t to = static_cast<int64_t>(rec.argsEnd) - 1;
                checkRemainingText(currentRunnerHost(), rec.caller, rec.tokenText, from, to,
                                   StyleLeftoverMode::invalidPart | StyleLeftoverMode::skipSpaces |
                                       StyleLeftoverMode::asTruth);
            }
        }
    }
    // Has to come before the result is written, because a slash without an alpha fails a quiet
    // reading.
    checkSlashHasAlpha();
    if (valid) {
        rec.colorValue = value;
        // An alpha keyword, none or math may be below 1: not known to be opaque.
        rec.colorOpaque =
            (flags & F::alphaKeyword) == 0 && ((flags & F::alphaNumber) == 0 || (flags & F::alphaOpaque) != 0);
        return;
    }
    if (!reporting())
        return;
    if (!relative && usesSubstitution(args))
        return;
    reportSyntax();
}

// Chooses by function and then by form, the relative one first. For hsl(10 20) the space has set
// spaceSyntax, so the modern text is shown. The last branch is left for color(), since the
// functions of checkOther do not pass through finish().
void ColorReader::reportSyntax()
{
    const LocStore where = argumentsPlace();
    M message;
    if ((flags & (F::rgb | F::rgba)) != 0) {
        if (relative)
            message = M::cssColorSyntaxRgbRelative;
        else if ((flags & F::modernFeatures) != 0)
            message = M::cssColorSyntaxRgbModern;
        else
            message = (flags & F::rgb) != 0 ? M::cssColorSyntaxRgb : M::cssColorSyntaxRgba;
    } else if ((flags & (F::hsl | F::hsla)) != 0) {
        if (relative)
            message = M::cssColorSyntaxHslRelative;
        else if ((flags & F::modernFeatures) != 0)
            message = M::cssColorSyntaxHslModern;
        else
            message = (flags & F::hsl) != 0 ? M::cssColorSyntaxHsl : M::cssColorSyntaxHsla;
    } else if ((flags & F::hwb) != 0) {
        message = relative ? M::cssColorSyntaxHwbRelative : M::cssColorSyntaxHwb;
    } else if ((flags & F::lab) != 0) {
        message = relative ? M::cssColorSyntaxLabRelative : M::cssColorSyntaxLab;
    } else if ((flags & F::lch) != 0) {
        message = relative ? M::cssColorSyntaxLchRelative : M::cssColorSyntaxLch;
    } else if ((flags & F::oklab) != 0) {
        message = relative ? M::cssColorSyntaxOklabRelative : M::cssColorSyntaxOklab;
    } else if ((flags & F::oklch) != 0) {
        message = relative ? M::cssColorSyntaxOklchRelative : M::cssColorSyntaxOklch;
    } else {
        message = relative ? M::cssColorSyntaxColorRelative : M::cssColorSyntaxColor;
    }
    // The legacy rgb() and hsl() texts put their reference link after a sentence of their own.
    if (message == M::cssColorSyntaxRgb || message == M::cssColorSyntaxHsl)
        say(message, where, {}, {L"links-visit"});
    else
        say(message, where);
}

}  // namespace

bool checkStyleColorFunction(StyleFunctionTokenArgs &record)
{
    // Set before the reading, so that a call that fails or has no computable colour leaves an
    // unknown colour and the mark for opaque.
    record.colorValue = -1;
    record.colorOpaque = true;
    try {
        ColorReader reader(record);
        return reader.check();
    } catch (const Exception &e) {
        rethrowWithCode(20110411107ULL, e);
    }
}

namespace {

// The colour functions whose arguments the dispatcher checks (ColorReader::checkOther).
bool isDispatchedColorFunction(std::wstring_view name)
{
    // These must be the names that classify() gives a kind for checkOther. If one were absent
    // here, readStyleColorToken would mark its token too early.
    for (const std::wstring_view dispatched :
         {L"color-mix"sv, L"light-dark"sv, L"device-cmyk"sv, L"color-contrast"sv, L"contrast-color"sv, L"if"sv}) {
        if (equalsNoCase(name, dispatched))
            return true;
    }
    return false;
}

// A reporting run leaves its mark on the token, so that the dispatcher does not read it again.
void markChecked(StyleObject &caller, const StyleValueToken &token)
{
    namespace S = StyleFunctionState;
    // The old state is read and added to, because the whole state is set at once and other marks
    // on the token would be lost.
    setTokenFunctionState(caller, token,
                          tokenFunctionState(caller, token) | S::argumentsChecked | S::checkedWithMessages |
                              ((S::verdictRan | S::verdictValid) << S::verdictShift));
}

}  // namespace

bool readStyleColorToken(StyleObject &caller, const StyleValueToken &token, size_t pos, std::wstring_view name,
                         uint32_t mode, size_t &end, int32_t &colour)
{
    colour = -1;
    if (caller.source == nullptr)
        return false;
    // The token is read in place, in the caller's source text.
    const size_t begin = caller.value.begin + token.offset;
    StyleFunctionTokenArgs record(caller.getValArgs(), name, *caller.source);
    record.caller = &caller;
    record.token = &token;
    record.textBegin = begin;
    record.textEnd = begin + token.length;
    record.readPos = begin + pos;
    record.modeFlags = mode | StyleReadMode::fromReadPos;
    namespace S = StyleFunctionState;
    const bool reporting = caller.isReporting();
    // A token read with messages before is read again quietly, for its verdict and colour.
    const bool again = reporting && (tokenFunctionState(caller, token) & S::argumentsChecked) != 0;
    // Quiet, so that the messages of the first reading are not given twice.
    if (caller.isQuiet() || again)
        record.modeFlags |= StyleReadMode::quiet;
    // Marked before the read: a check the reader runs on the rest of the token reads it no more.
    // The functions the reader hands to the dispatcher keep the dispatcher's own marks, or it
    // would take them as checked and never read their arguments.
    if (reporting && !again && pos == 0 && !isDispatchedColorFunction(name))
        markChecked(caller, token);
    const bool read = record.read();
    // Not this function (no name, no "("); else, while reporting, found whatever the verdict.
    if (record.end == StyleFunctionTokenArgs::none || (!read && !again))
        return false;
    // record.end is an offset in the source and end one in the token, just after the closing
    // parenthesis. For rgb(1 2 3) at offset 10, record.end is 19 and end is 19 + 1 - 10 = 10.
    // Without a closing parenthesis the whole token counts.
    end = record.end < record.textEnd ? record.end + 1 - begin : token.length;
    colour = record.colorValue;
    // An unknown colour is left out: -1 must stay recognisable as such. For a known one the mark
    // is part of the number, so a caller has to take it off before using the RGB value.
    if (colour >= 0 && !record.colorOpaque)
        colour |= static_cast<int32_t>(styleColorNotOpaque);
    return true;
}

void checkStyleColorArguments(StyleObject &caller, const StyleValueToken &token)
{
    if (caller.source == nullptr)
        return;
    const std::wstring_view text = caller.tokenText(token);
    const size_t paren = text.find(L'(');
    // A token without a parenthesis has no arguments, so there is nothing to check.
    if (paren == std::wstring_view::npos)
        return;
    const size_t begin = caller.value.begin + token.offset;
    StyleFunctionTokenArgs record(caller.getValArgs(), text.substr(0, paren), *caller.source);
    record.caller = &caller;
    record.token = &token;
    record.textBegin = begin;
    record.textEnd = begin + token.length;
    record.nameStart = begin;
    record.argsBegin = begin + paren + 1;
    // A closing parenthesis is left out of the arguments, and an unclosed call runs to the end of
    // the token. For rgb() the size is 5 and paren is 3, so argsEnd is begin + 4, which equals
    // argsBegin, and the arguments are empty.
    record.argsEnd = begin + (text.size() > paren + 1 && text.back() == L')' ? text.size() - 1 : text.size());
    record.end = record.argsEnd;
    record.modeFlags = StyleReadMode::colour;
    if (caller.isQuiet())
        record.modeFlags |= StyleReadMode::quiet;
    // The verdict and the colour are dropped here; what the caller gets from this call is the
    // messages.
    checkStyleColorFunction(record);
}
