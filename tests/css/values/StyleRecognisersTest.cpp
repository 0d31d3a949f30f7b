/*
 * Runs the value recognisers over short texts and compares what they return and leave behind: end
 * positions, flag words, deferred notes, immediate reports and counters. A recording context plays
 * the declaration and the run. A test sets its switches, passes each text through textOf(), which
 * also keeps it for quoting, calls a recogniser and reads the recorded lists. Contexts accumulate,
 * so tables build a new one for each row, while tests of limits reuse one on purpose. The number
 * tests need no context; they hold the reader against the style scanner and against
 * std::from_chars.
 */
#include "css/values/StyleRecognisers.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "css/syntax/StyleScanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace F = StyleNumberFlag;

namespace {

// Records what a recogniser did to its declaration and the run.
class RecordingContext : public StyleValueContext {
public:
    // A deferred note, known by its number. The quoted text is cut out when the note arrives,
    // because the context's text changes with the next call of textOf().
    struct Note {
        int32_t number;
        std::wstring quoted;
        uint32_t options;
    };
    // An immediate report. Its texts are copied, since the arguments are plain pointers that need
    // not outlive the call.
    struct Report {
        CheckMessage message;
        std::wstring text1, text2, text3;
        std::vector<std::wstring> parts;
    };

    // With this false, reporting() and quiet() are both false: having no declaration is a third
    // state, not a kind of quiet.
    bool declaration = true;
    bool isQuiet = false;
    bool svg = false;
    bool links = false;
    bool strict = false;
    bool page = false;
    bool formControl = false;
    bool excluded = false;
    bool colorList = false;
    bool unitTokenFollows = false;
    // An option that isn't in the map counts as off, so a new context has every compatibility note
    // disabled.
    std::map<int, bool> compat;
    std::map<int32_t, bool> programFlags;
    // A view, not a copy: the text handed to textOf() has to outlive the recogniser call, because
    // notes are cut from it.
    std::wstring_view text;

    // Set by the recogniser and never reset here; a context used twice can't tell which of the
    // calls succeeded.
    bool valid = false;
    bool varUsed = false;
    uint32_t declarationFlags = 0;
    uint32_t outerFlags = 0;
    bool absoluteNoteGiven = false;
    std::vector<Note> notes;
    std::vector<Report> reports;
    // Reading a counter with [] creates it at 0, so a test that wants the map empty must check
    // that before looking anything up.
    std::map<std::wstring, int64_t> counters;
    std::vector<std::wstring> absoluteNotes;
    std::vector<std::pair<std::wstring, int>> colorNames;
    std::vector<std::pair<int32_t, uint32_t>> colors;

    bool hasDeclaration() const override { return declaration; }
    bool reporting() const override { return declaration && !isQuiet; }
    bool quiet() const override { return declaration && isQuiet; }
    void setValid() override { valid = true; }
    void addPendingNote(int32_t number, size_t begin, size_t end, uint32_t options) override
    {
        // The range is begin up to but not including end, as offsets into the text last given to
        // textOf().
        notes.push_back({number, std::wstring(text.substr(begin, end - begin)), options});
    }
    void setVarUsed() override { varUsed = true; }
    void addDeclarationFlags(uint32_t bits) override { declarationFlags |= bits; }
    void addOuterFlags(uint32_t bits) override { outerFlags |= bits; }
    // Answers whether a unit stands in the next token; the tests pass a single text, so there is
    // nothing to skip.
    bool skipFollowingUnitToken() override { return unitTokenFollows; }
    bool inPageContext() const override { return page; }
    bool ruleNamesFormControl() const override { return formControl; }
    // Returns the state before the call: false the first time, true from then on. The recogniser
    // can so test and mark in one step and give its note once.
    bool markAbsoluteUnitNoteGiven() override { return std::exchange(absoluteNoteGiven, true); }
    bool valueIsExcluded() const override { return excluded; }
    void collectColor(int32_t value, uint32_t slots) override { colors.emplace_back(value, slots); }
    bool keepsColorList() const override { return colorList; }
    bool compatNote(int which) const override
    {
        // Looks up with find(), because [] would insert an entry and isn't available in a const
        // method.
        auto found = compat.find(which);
        return found != compat.end() && found->second;
    }
    bool referenceLinks() const override { return links; }
    bool standardsMode() const override { return strict; }
    bool programFlag(int32_t number) const override
    {
        auto found = programFlags.find(number);
        return found != programFlags.end() && found->second;
    }
    bool svgAttributeValue() const override { return svg; }
    // Returns the count including this use, so the first call for a name gives 1.
    int64_t bumpCounter(std::wstring_view name) override { return ++counters[std::wstring(name)]; }
    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t, size_t) override
    {
        // A null text is stored as an empty one; a test can't tell the two apart. The positions
        // are ignored, so nothing here checks where a report points.
        Report r{
            message, args.text1 ? args.text1 : L"", args.text2 ? args.text2 : L"", args.text3 ? args.text3 : L"", {}};
        for (const wchar_t *part : parts)
            r.parts.emplace_back(part);
        reports.push_back(r);
    }
    void absoluteUnitNote(std::wstring_view unit, bool form) override
    {
        // The suffix makes the form control variant visible in the same list as the plain one.
        absoluteNotes.push_back(std::wstring(unit) + (form ? L"/form" : L""));
    }
    void noteColorName(std::wstring_view name, int mode) override { colorNames.emplace_back(name, mode); }

    bool hasReport(CheckMessage message) const
    {
        for (const Report &r : reports)
            if (r.message == message)
                return true;
        return false;
    }
};

// Has to be called for each new text, since it replaces the text that notes are quoted from. The
// length is taken up to the terminating null.
StyleValueText textOf(RecordingContext &ctx, const wchar_t *text)
{
    ctx.text = text;
    return {text, std::wstring_view(text).size()};
}

// The recogniser left no note (number 0) or just the one expected: its number, its options and,
// unless null, the text it quotes.
void expectNote(const RecordingContext &ctx, int32_t number, uint32_t options, const wchar_t *quoted,
                const wchar_t *label)
{
    // For number 0 the options and the quoted text are not looked at; table rows can leave any
    // text there.
    if (number == 0) {
        EXPECT_TRUE(ctx.notes.empty()) << label;
        return;
    }
    // An ASSERT inside a helper returns from the helper only, so the calling loop goes on with its
    // next row.
    ASSERT_EQ(ctx.notes.size(), 1u) << label;
    EXPECT_EQ(ctx.notes[0].number, number) << label;
    if (quoted != nullptr) {
        EXPECT_EQ(ctx.notes[0].quoted, quoted) << label;
    }
    EXPECT_EQ(ctx.notes[0].options, options) << label;
}

// ---- Numbers ----

TEST(StyleNumberReader, ReadsTheNumberFormsWithoutTheLocale)
{
    struct Case {
        const wchar_t *text;
        double value;
        // The whole word is compared, so a bit too many fails as well. The two range bits overlap:
        // 12 sets both, 0.5 only zeroToHundred, 500 only outsideZeroToOne. The bit for above 760
        // looks at the integer part, so 761 has it and 760.9 hasn't.
        uint64_t flags;
        // The offset right behind the number itself. In the row with the comment the digits stand
        // at 9 and 10, so it is 11: the blank behind them is flagged but not consumed. Without a
        // number it stays 0.
        size_t end;
    };
    const Case cases[] = {
        {L"0", 0, F::zero | F::zeroToHundred | F::atEnd, 1},
        {L"-0px", 0, F::zero | F::zeroToHundred, 2},  // -0 is not negative
        {L"-5px", -5, F::negative | F::outsideZeroToOne, 2},
        {L"+.5", 0.5, F::decimalPoint | F::zeroToHundred | F::atEnd, 3},
        {L".5e3", 500, F::decimalPoint | F::exponent | F::outsideZeroToOne | F::atEnd, 4},
        {L"1e3px", 1000, F::exponent | F::outsideZeroToOne | F::integerAbove760, 3},
        {L"1em", 1, F::zeroToHundred, 1},  // "e" without digits is the unit's
        {L"1e+m", 1, F::zeroToHundred, 1},
        {L"1.px", 1, F::decimalPoint | F::zeroToHundred, 2},
        {L".", 0, F::noNumber, 0},  // a point before no digit starts no number
        {L"-.em", 0, F::noNumber, 0},
        {L"761", 761, F::integerAbove760 | F::outsideZeroToOne | F::atEnd, 3},
        {L"760.9", 760.9, F::decimalPoint | F::outsideZeroToOne | F::atEnd, 5},
        {L"000000761", 761, F::integerAbove760 | F::outsideZeroToOne | F::atEnd, 9},
        {L" /* c */ 12 px", 12, F::spaceBefore | F::spaceAfterNumber | F::outsideZeroToOne | F::zeroToHundred, 11},
        {L"px", 0, F::noNumber, 0},
        {L"-px", 0, F::noNumber, 0},
        {L"", 0, F::noNumber, 0},
    };
    for (const Case &c : cases) {
        const StyleValueText t{c.text, std::wstring_view(c.text).size()};
        const StyleNumberRead r = readStyleNumber(t, 0);
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.flags, c.flags) << c.text;
        EXPECT_EQ(r.end, c.end) << c.text;
    }
}

TEST(StyleNumberReader, HugeNumbersSaturateAndAMillionDigitsAreRead)
{
    const wchar_t *huge = L"1e300";
    StyleNumberRead r = readStyleNumber({huge, 5}, 0);
    // 1e300 * 360 lies far outside 64 bits, where a plain conversion to an integer would be
    // undefined behaviour; the helper clamps to the nearest limit instead.
    EXPECT_EQ(saturatingInteger(r.value * 360), INT64_MAX);
    EXPECT_EQ(saturatingInteger(-r.value), INT64_MIN);
    const wchar_t *overflow = L"-1e999";
    r = readStyleNumber({overflow, 6}, 0);
    // An exponent too large for a double gives an infinity with the number's sign, not a failure,
    // and clamps like any huge value.
    EXPECT_TRUE(std::isinf(r.value) && r.value < 0);
    EXPECT_EQ(saturatingInteger(r.value), INT64_MIN);
    // Its value underflows to 0, but a number is zero only when its digits are.
    const wchar_t *underflow = L"1e-999";
    r = readStyleNumber({underflow, 6}, 0);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.flags & F::zero, 0u);
    // Not-a-number has no nearest limit and becomes 0.
    EXPECT_EQ(saturatingInteger(std::nan("")), 0);

    // A million nines exceed the largest double, about 1.8e308, so the value is infinite. The end
    // must still be exact: 1000000, with the px left for the unit.
    std::wstring digits(1000000, L'9');
    digits += L"px";
    r = readStyleNumber({digits.c_str(), digits.size()}, 0);
    EXPECT_EQ(r.end, 1000000u);
    EXPECT_TRUE(std::isinf(r.value));
    EXPECT_NE(r.flags & F::integerAbove760, 0u);
}

TEST(StyleNumberReader, TheScannerAndTheRecognisersReadTheSameNumber)
{
    // One reader under both: where a number ends and what it is worth agree.
    const wchar_t *const texts[] = {L"0",      L"-0.0",   L"+.5e-2px", L"1.px",
                                    L"12E3",   L"1e",     L"1e+",      L".5.5",
                                    L"-1e999", L"9e-999", L"007%",     L"3.14159265358979",
                                    L".",      L"-.",     L"+x",       L"12345678901234567890123"};
    for (const wchar_t *text : texts) {
        const size_t length = std::wstring_view(text).size();
        const StyleNumberRead read = readStyleNumber({text, length}, 0);
        SilentStyleReporter silent;
        StyleScanner scanner(text, length, silent);
        // A value none of the texts has, so a scanner that reports success without writing its
        // result is noticed.
        double value = -1;
        const bool found = scanner.scanStyleNumber(nullptr, &value, nullptr, 0);
        EXPECT_EQ(found, (read.flags & F::noNumber) == 0) << length;
        // Without a number just the refusal has to agree; value and position are not compared.
        if (!found)
            continue;
        EXPECT_EQ(scanner.pos, read.end) << length;
        EXPECT_EQ(value == 0 ? 0.0 : value, read.value) << length;
    }
}

TEST(StyleNumberReader, EveryValueIsTheCorrectlyRoundedDoubleBitForBit)
{
    // Short numbers take a quicker way than long ones: both must give what a correctly rounded
    // conversion of the decimal text gives, to the last bit, on either side of the digit count
    // where the way changes.
    const char *const fixed[] = {"0.1",
                                 "0.3",
                                 "2.675",
                                 "1.005",
                                 "9007199254740993",
                                 "123456789012345",
                                 "1234567890123456",
                                 ".000000000000001",
                                 "0.1234567890123456",
                                 "-0",
                                 "-0.5",
                                 "999999999999999.9",
                                 "0.30000000000000004",
                                 "4.35",
                                 "1.15",
                                 "0.7",
                                 "1e5",
                                 "-2.5E-3",
                                 "000.0010"};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    // A fixed seed produces the same 20000 texts in every run, so a failure can be repeated.
    uint64_t seed = 0x9E3779B97F4A7C15u;
    auto next = [&seed](uint64_t bound) {
        // The unsigned multiplication wraps modulo 2 to the 64th by definition, which the
        // generator relies on.
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // Uses the upper 31 bits, because the low bits of such a generator repeat in short cycles.
        return (seed >> 33) % bound;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text = next(4) == 0 ? "-" : "";
        // Up to 9 digits before the point and 11 after it, 20 together, so that short and long
        // numbers both occur often.
        const uint64_t whole = next(10), fraction = next(12);
        for (uint64_t k = 0; k < whole; ++k)
            text += static_cast<char>('0' + next(10));
        // With no digits before the point a fraction is forced, and the max() below gives it at
        // least one digit. A text can thus never be just "-" or ".", which would be no number.
        if (fraction > 0 || whole == 0) {
            text += '.';
            for (uint64_t k = 0; k < std::max<uint64_t>(fraction, 1); ++k)
                text += static_cast<char>('0' + next(10));
        }
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        const std::wstring wide(text.begin(), text.end());
        StyleNumberText number;
        ASSERT_TRUE(readStyleNumberText(wide.c_str(), wide.size(), 0, number)) << text;
        // The whole text has to be consumed; otherwise the value compared below would belong to a
        // shorter number.
        ASSERT_EQ(number.end, wide.size()) << text;
        std::string ascii = text;
        const size_t point = ascii.find('.');
        // Writes a zero before a bare point, ".5" as "0.5" and "-.5" as "-0.5", which doesn't
        // change the value the reference conversion sees.
        if (point != std::string::npos && (point == 0 || ascii[point - 1] == '-'))
            ascii.insert(point, "0");
        double expected = -1;
        // std::from_chars rounds correctly and ignores the locale, so it serves as the reference.
        ASSERT_EQ(std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected).ec, std::errc()) << text;
        // Compares the bits, because == takes -0 and 0 for equal; the sign of "-0" counts here.
        EXPECT_EQ(std::bit_cast<uint64_t>(number.value), std::bit_cast<uint64_t>(expected)) << text;
    }
}

TEST(StyleNumberReader, TheScannerAndTheRecognisersGiveEachNumberBitOneMeaning)
{
    // Bit for bit, with text after asked for: zero is "every digit a zero", above 760 is "the
    // value's integer part above 760", text after is "more than white space and comments follow".
    namespace I = StyleNumberInfo;
    struct Case {
        const wchar_t *text;
        uint32_t bits;
    };
    const Case cases[] = {
        {L"0", I::zero | I::zeroToHundred | I::atEnd},
        {L"-0.0e5", I::zero | I::point | I::zeroToHundred | I::atEnd},
        {L"-1e-400", I::negative | I::zeroToHundred | I::atEnd},
        {L"1e-400px", I::zeroToHundred | I::textAfter},
        {L"761", I::above760 | I::outsideZeroToOne | I::atEnd},
        {L"760.9", I::point | I::outsideZeroToOne | I::atEnd},
        {L"7.61e2", I::point | I::above760 | I::outsideZeroToOne | I::atEnd},
        {L"7.605e2", I::point | I::outsideZeroToOne | I::atEnd},
        {L"-800", I::negative | I::outsideZeroToOne | I::atEnd},
        {L"0761", I::above760 | I::outsideZeroToOne | I::atEnd},
        {L"1e999", I::above760 | I::outsideZeroToOne | I::atEnd},
        {L"-1e999", I::negative | I::outsideZeroToOne | I::atEnd},
        {L"1 x", I::spaceAfter | I::zeroToHundred | I::textAfter},
        {L"1px", I::zeroToHundred | I::textAfter},
        {L"1 /* c */ ", I::spaceAfter | I::zeroToHundred},
        {L"1/* c */", I::zeroToHundred},
        {L"1/* c */x", I::zeroToHundred | I::textAfter},
        {L"1 \t\n", I::spaceAfter | I::zeroToHundred},
        {L" 100", I::skippedBefore | I::outsideZeroToOne | I::zeroToHundred | I::atEnd},
        {L"x", I::notFound},
    };
    // The scanner's own reading of the 'e' (0x8000) is named apart from the recognisers'.
    constexpr uint32_t shared = ~I::exponentLetter;
    for (const Case &c : cases) {
        const size_t length = std::wstring_view(c.text).size();
        // Each reader has its own option for the text-after bit; both must ask for it or the words
        // could not agree.
        const StyleNumberRead read = readStyleNumber({c.text, length}, 0, styleNumberTextAfter);
        SilentStyleReporter silent;
        StyleScanner scanner(c.text, length, silent);
        uint32_t info = 0;
        scanner.scanStyleNumber(nullptr, nullptr, &info, numberFlagTextAfter);
        // The scanner reports through the info word alone here, without places for the value; even
        // "x" is told by its notFound bit, so the return value isn't needed.
        EXPECT_EQ(info & shared, c.bits) << std::wstring_view(c.text).size() << " " << c.bits;
        EXPECT_EQ(read.flags & shared, c.bits) << std::wstring_view(c.text).size() << " " << c.bits;
    }
    // 0x8000 itself: the scanner's "an 'e' followed", the recognisers' "an exponent was read".
    SilentStyleReporter silent;
    StyleScanner scanner(L"1em", 3, silent);
    uint32_t info = 0;
    scanner.scanStyleNumber(nullptr, nullptr, &info, 0);
    EXPECT_EQ(info & StyleNumberInfo::exponentLetter, StyleNumberInfo::exponentLetter);
    // In "1em" the e belongs to the unit, so the recognisers see no exponent although the scanner
    // flags the letter. Code that moves a flag word from one to the other has to mask this bit.
    EXPECT_EQ(readStyleNumber({L"1em", 3}, 0).flags & F::exponent, 0u);
    EXPECT_EQ(readStyleNumber({L"1e2", 3}, 0).flags & F::exponent, F::exponent);
}

TEST(StyleNumberReader, TextAfterTheNumberIsFlaggedOnRequest)
{
    const wchar_t *text = L"12 px";
    EXPECT_NE(readStyleNumber({text, 5}, 0, styleNumberTextAfter).flags & F::textAfter, 0u);
    const wchar_t *spaced = L"12  ";
    // Trailing blanks alone are not text: "12  " stays unflagged, "12 px" doesn't.
    EXPECT_EQ(readStyleNumber({spaced, 4}, 0, styleNumberTextAfter).flags & F::textAfter, 0u);
}

// ---- Lengths ----

TEST(StyleLength, OutcomesAndDeferredNotes)
{
    struct Case {
        const wchar_t *text;
        // SVG attribute values follow other rules: "5" passes there without a unit, while rem, vw
        // and calc() are refused.
        bool svg;
        bool ok;
        int32_t note;
        // What is quoted depends on the note: the whole value for a blank before the unit (10 px),
        // just the surplus for text after it (the x of 10pxx), just the unit when it is unknown
        // (foo).
        const wchar_t *quoted;
    };
    const Case cases[] = {
        {L"0", false, true, 0, L""},
        {L"0px", false, true, 0, L""},
        {L"10px", false, true, 0, L""},
        {L"5", false, false, 330, L"5"},
        {L"5", true, true, 0, L""},
        {L"10 px", false, false, 326, L"10 px"},
        {L"10pxx", false, false, 328, L"x"},
        {L"10px x", false, false, 328, L"x"},
        {L"10%", false, false, 325, L"%"},
        {L"10foo", false, false, 325, L"foo"},
        {L"1e3px", false, true, 0, L""},
        {L"1em", false, true, 0, L""},
        {L"1.px", false, true, 0, L""},
        {L"3REM", false, true, 0, L""},
        {L"3Rem", false, true, 0, L""},
        {L"2CQW", false, true, 0, L""},
        {L"2cQw", false, true, 0, L""},
        {L"-5px", false, true, 0, L""},
        {L"10PX", true, true, 0, L""},
        {L"10rem", true, false, 325, L"rem"},
        {L"10vw", true, false, 325, L"vw"},
        {L"calc(1px + 2px)", false, true, 0, L""},
        {L"calc(1px)", true, false, 384, L"calc(1px)"},
        {L"auto", false, false, 384, L"auto"},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        ctx.svg = c.svg;
        const StyleValueText t = textOf(ctx, c.text);
        size_t pos = 0;
        uint64_t flags = 0;
        EXPECT_EQ(isStyleLength(ctx, t, pos, &flags, styleRecogniseReport), c.ok) << c.text;
        // The declaration is marked valid exactly when the result is true.
        EXPECT_EQ(ctx.valid, c.ok) << c.text;
        // This mark is left on the declaration whether the length was accepted or not.
        EXPECT_NE(ctx.declarationFlags & 0x1000000, 0u) << c.text;
        // The notes of lengths all carry options 6; numbers and percentages use 1 and colours 0.
        expectNote(ctx, c.note, 6u, c.quoted, c.text);
    }
}

TEST(StyleLength, FlagWordsBitForBit)
{
    struct Case {
        const wchar_t *text;
        uint64_t flags;
    };
    const Case cases[] = {
        {L"10px", 0xc00000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"-0px", 0xc00000 | F::unit | F::zero | F::zeroToHundred},
        {L"2vmin", 0x23000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2svh", 0x2a000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2dvmax", 0xa000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2cqmin", 0x10000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2rlh", 0x4000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2vb", 0x6000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2vm", 0x2100000 | F::zeroToHundred | F::outsideZeroToOne},
        {L"2mozmm", F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2q", 0x1000000 | F::unit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2em ", F::unit | F::spaceAfterUnit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2 em", F::unit | F::spaceBeforeUnit | F::spaceAfterNumber | F::zeroToHundred | F::outsideZeroToOne},
        {L"2 ", F::atEnd | F::spaceAfterNumber | F::spaceBeforeUnit | F::zeroToHundred | F::outsideZeroToOne},
        {L"2%", F::unknownUnit | F::zeroToHundred | F::outsideZeroToOne},
        {L"calc(2px)", F::mathLength},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        size_t pos = 0;
        uint64_t flags = 0;
        // The result is ignored on purpose: refused texts such as "2%", "2 em" and the bare "2 "
        // still fill the flag word, and callers can read why the length failed. Options 0 make
        // this a probe without notes.
        isStyleLength(ctx, textOf(ctx, c.text), pos, &flags, 0);
        EXPECT_EQ(flags, c.flags) << c.text << std::hex << " got 0x" << flags;
    }
}

TEST(StyleLength, NumberAndUnitSplitIntoTwoTokensGiveTheSpaceNote)
{
    RecordingContext ctx;
    // Alone, a number without a unit gives note 330, as "5" does in the table above. Because a
    // unit waits in the next token, the cause is taken to be the blank between them and the note
    // becomes 326.
    ctx.unitTokenFollows = true;
    size_t pos = 0;
    EXPECT_FALSE(isStyleLength(ctx, textOf(ctx, L"10"), pos, nullptr, styleRecogniseReport));
    ASSERT_EQ(ctx.notes.size(), 1u);
    EXPECT_EQ(ctx.notes[0].number, 326);
}

TEST(StyleLength, AbsoluteUnitsGiveNote129OncePerDeclarationAndMarkTheDeclaration)
{
    RecordingContext ctx;
    ctx.formControl = true;
    size_t pos = 0;
    EXPECT_TRUE(isStyleLength(ctx, textOf(ctx, L"12px"), pos, nullptr, styleRecogniseReport));
    // The assignment resets the position and passes the same variable on by reference, so each
    // call starts at the beginning of its text.
    EXPECT_TRUE(isStyleLength(ctx, textOf(ctx, L"2pt"), pos = 0, nullptr, styleRecogniseReport));
    // Two absolute lengths, one note: the declaration remembers that it was given, and the first
    // unit is the one named.
    EXPECT_EQ(ctx.absoluteNotes, std::vector<std::wstring>{L"px/form"});
    EXPECT_NE(ctx.declarationFlags & 0x2000, 0u);

    RecordingContext none;
    // Without a declaration the note is still given, even with options 0; only a quiet
    // declaration, below, suppresses it.
    none.declaration = false;
    EXPECT_TRUE(isStyleLength(none, textOf(none, L"1in"), pos = 0, nullptr, 0));
    EXPECT_EQ(none.absoluteNotes, std::vector<std::wstring>{L"in"});

    RecordingContext quiet;
    quiet.isQuiet = true;
    EXPECT_TRUE(isStyleLength(quiet, textOf(quiet, L"1cm"), pos = 0, nullptr, styleRecogniseReport));
    EXPECT_TRUE(quiet.absoluteNotes.empty());
}

TEST(StyleLength, ViewportUnitsMarkTheOuterDeclarations)
{
    RecordingContext ctx;
    size_t pos = 0;
    EXPECT_TRUE(isStyleLength(ctx, textOf(ctx, L"50vh"), pos, nullptr, styleRecogniseReport));
    // The mark goes to the outer declarations through a call of its own and is kept apart from the
    // flags of the declaration itself.
    EXPECT_EQ(ctx.outerFlags, 0x200000u);
}

TEST(StyleLength, UnitAdviceAndItsCounters)
{
    struct Case {
        const wchar_t *text;
        std::map<int, bool> compat;
        bool strict;
        CheckMessage message;
        // Null means that no counter may be touched at all: in standards mode the mozmm and vm
        // messages are given without counting.
        const wchar_t *counter;
    };
    const Case cases[] = {
        {L"2RCAP", {}, false, CheckMessage::cssUnitRcap, L"css_level4_new_length_unit_rcap_used_msgcount"},
        {L"2lhx", {{5, true}}, false, CheckMessage::cssUnitNewLength, L"css_level4_new_length_unit_lhx_used_msgcount"},
        {L"1Q", {{3, true}}, false, CheckMessage::cssUnitQ, L"css_new_q_length_unit_used_msgcount"},
        {L"2mozmm", {}, false, CheckMessage::cssUnitMozmm, L"css_mozmm_length_unit_used_msgcount"},
        {L"2mozmm", {}, true, CheckMessage::cssUnitMozmmStandards, nullptr},
        {L"5vm", {}, false, CheckMessage::cssUnitVm, L"css_msie_vm_length_unit_used_msgcount"},
        {L"5vm", {}, true, CheckMessage::cssUnitVmStandards, nullptr},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        // The options are part of the condition: the messages for lhx and Q need theirs, rcap,
        // mozmm and vm come without one.
        ctx.compat = c.compat;
        ctx.strict = c.strict;
        size_t pos = 0;
        // Whether the text passes as a length is not the point here, so the result is dropped.
        isStyleLength(ctx, textOf(ctx, c.text), pos, nullptr, styleRecogniseReport);
        ASSERT_EQ(ctx.reports.size(), 1u) << c.text;
        // The advice depends on how the unit begins as well as on the whole of it: lhx is no unit
        // in use, yet it gets the message on new lengths and a counter with its own name.
        EXPECT_EQ(ctx.reports[0].message, c.message) << c.text;
        if (c.counter != nullptr) {
            EXPECT_EQ(ctx.counters[c.counter], 1) << c.text;
        } else {
            EXPECT_TRUE(ctx.counters.empty()) << c.text;
        }
    }
}

TEST(StyleLength, UnitsEveryEngineShipsAreCountedWithoutANote)
{
    struct Case {
        const wchar_t *text;
        const wchar_t *counter;
    };
    // lh since 2023 (Chrome 109, Firefox 120, Safari 16.4), rlh since 2023 (Chrome 111); the
    // container query units since 2023 (Chrome 105, Firefox 110, Safari 16); the small, large
    // and dynamic viewport units since 2022 (Chrome 108, Firefox 101, Safari 15.4); ic since 2022
    // (Chrome 106, Firefox 97, Safari 15.4); vb and vi since 2022 (Chrome 108, Firefox 101, Safari 15.4);
    // cap since 2023 (Chrome 118, Firefox 97, Safari 17.2).
    const Case cases[] = {
        {L"2cap", L"css_level4_new_length_unit_cap_used_msgcount"},
        {L"2lh", L"css_level4_new_length_unit_lh_used_msgcount"},
        {L"2RLH", L"css_level4_new_length_unit_rlh_used_msgcount"},
        {L"2ic", L"css_level4_new_length_unit_ic_used_msgcount"},
        {L"2vb", L"css_level4_new_length_unit_vb_used_msgcount"},
        {L"2VI", L"css_level4_new_length_unit_vi_used_msgcount"},
        {L"2cqw", nullptr},
        {L"2cqmax", nullptr},
        {L"2svh", nullptr},
        {L"2LVW", nullptr},
        {L"2dvmin", nullptr},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        // Every option up to 5 is on, so the silence below can't come from an option that is off.
        for (int option = 0; option <= 5; ++option)
            ctx.compat[option] = true;
        size_t pos = 0;
        EXPECT_TRUE(isStyleLength(ctx, textOf(ctx, c.text), pos, nullptr, styleRecogniseReport)) << c.text;
        EXPECT_TRUE(ctx.reports.empty()) << c.text;
        if (c.counter != nullptr) {
            // The use is counted although no message follows; the container query and small, large
            // or dynamic viewport units of the last rows aren't even counted.
            EXPECT_EQ(ctx.counters[c.counter], 1) << c.text;
        } else {
            EXPECT_TRUE(ctx.counters.empty()) << c.text;
        }
    }
}

TEST(StyleLength, AdviceStopsAtItsLimitAndNeedsItsOptionAndAReportingDeclaration)
{
    RecordingContext ctx;
    for (int i = 0; i < 5; ++i) {
        size_t pos = 0;
        isStyleLength(ctx, textOf(ctx, L"2rcap"), pos, nullptr, styleRecogniseReport);
    }
    EXPECT_EQ(ctx.reports.size(), 3u);
    // The limit stops the messages, not the count: five uses, three reports, counter 5.
    EXPECT_EQ(ctx.counters[L"css_level4_new_length_unit_rcap_used_msgcount"], 5);

    // Q without its option: nothing at all.
    RecordingContext off;
    size_t pos = 0;
    // The same unit is reported in the table above with option 3 set; here the option is the only
    // difference that matters, as the lower case q is matched like Q.
    isStyleLength(off, textOf(off, L"1q"), pos, nullptr, styleRecogniseReport);
    EXPECT_TRUE(off.reports.empty());

    RecordingContext quiet;
    quiet.isQuiet = true;
    // The option for Q is on, so quiet mode alone has to silence it, along with the two units that
    // need no option.
    quiet.compat[3] = true;
    isStyleLength(quiet, textOf(quiet, L"2rcap"), pos = 0, nullptr, styleRecogniseReport);
    isStyleLength(quiet, textOf(quiet, L"1q"), pos = 0, nullptr, styleRecogniseReport);
    isStyleLength(quiet, textOf(quiet, L"2mozmm"), pos = 0, nullptr, styleRecogniseReport);
    EXPECT_TRUE(quiet.reports.empty());
    EXPECT_TRUE(quiet.notes.empty());

    RecordingContext page;
    // In a page context a viewport unit draws a report of its own, which needs no compatibility
    // option.
    page.page = true;
    isStyleLength(page, textOf(page, L"10vw"), pos = 0, nullptr, styleRecogniseReport);
    ASSERT_EQ(page.reports.size(), 1u);
    EXPECT_EQ(page.reports[0].message, CheckMessage::cssViewportUnitInPage);
    EXPECT_EQ(page.reports[0].text1, L"vw");
}

TEST(StyleLength, CounterNamesEmbedAtMost32CharactersOfTheDocument)
{
    RecordingContext ctx;
    // Kept in a named string because the context and the recogniser both refer to its characters
    // during the call.
    std::wstring text = L"2lh" + std::wstring(100, L'x');
    size_t pos = 0;
    isStyleLength(ctx, textOf(ctx, text.c_str()), pos, nullptr, styleRecogniseReport);
    ASSERT_EQ(ctx.counters.size(), 1u);
    // The unit read is lh and 100 x. Only 32 characters go into the name, 2 for lh and 30 for x,
    // so a document can't make counter names as long as it likes.
    EXPECT_EQ(ctx.counters.begin()->first,
              L"css_level4_new_length_unit_lh" + std::wstring(30, L'x') + L"_used_msgcount");
}

TEST(StyleLength, SvgUnitsMustBeLowerCase)
{
    RecordingContext ctx;
    ctx.svg = true;
    size_t pos = 0;
    // Accepted despite the capitals: the case is a matter for a report, not for the result. The
    // report names the expected spelling first and the written one second.
    EXPECT_TRUE(isStyleLength(ctx, textOf(ctx, L"10PX"), pos, nullptr, styleRecogniseReport));
    ASSERT_EQ(ctx.reports.size(), 1u);
    EXPECT_EQ(ctx.reports[0].message, CheckMessage::cssSvgUnitCase);
    EXPECT_EQ(ctx.reports[0].text1, L"px");
    EXPECT_EQ(ctx.reports[0].text2, L"PX");
}

// ---- Flex, numbers, percentages ----

TEST(StyleFlexNumberPercentage, OutcomesValuesAndNotes)
{
    struct Case {
        char kind;  // f flex, n number, p percentage
        const wchar_t *text;
        bool ok;
        // Also filled on failure once a number was read: 12px is refused as a number but gives 12.
        // Texts without a number of their own, such as auto or min(), end with 0.
        double value;
        int32_t note;
        // For a missing percent sign (332) the quotation is empty, since there is no text to show;
        // for a blank before it the whole value is quoted, for surplus text just that.
        const wchar_t *quoted;
    };
    const Case cases[] = {
        {'f', L"3fr", true, 0, 0, L""},          {'f', L"3FR", true, 0, 0, L""},
        {'f', L"-1fr", true, 0, 0, L""},         {'f', L"3", false, 0, 0, L""},
        {'f', L"0", false, 0, 0, L""},           {'f', L"3 fr", false, 0, 0, L""},
        {'f', L"3frx", false, 0, 0, L""},        {'n', L"-1.5e2", true, -150, 0, L""},
        {'n', L"-3", true, -3, 0, L""},          {'n', L"12px", false, 12, 338, L"px"},
        {'n', L"auto", false, 0, 384, L"auto"},  {'n', L"min(1, 2)", true, 0, 0, L""},
        {'p', L"50%", true, 50, 0, L""},         {'p', L"-50%", true, -50, 0, L""},
        {'p', L"50 %", false, 50, 333, L"50 %"}, {'p', L"50", false, 50, 332, L""},
        {'p', L"50%x", false, 50, 335, L"x"},    {'p', L"50px", false, 50, 332, L""},
        {'p', L"x", false, 0, 384, L"x"},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        const StyleValueText t = textOf(ctx, c.text);
        size_t pos = 0;
        double value = 0;
        bool ok = false;
        if (c.kind == 'f') {
            // Flex values accept a negative number and refuse 0 without a unit. A refusal leaves
            // no note, whatever its cause in these rows, so a caller has to report by itself.
            ok = isStyleFlex(ctx, t, pos, nullptr, styleRecogniseReport);
        } else if (c.kind == 'n') {
            ok = isStyleNumber(ctx, t, pos, &value, nullptr, styleRecogniseReport);
        } else {
            ok = isStylePercentage(ctx, t, pos, &value, nullptr, styleRecogniseReport);
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(ctx.valid, c.ok) << c.text;
        // The flex recogniser has no out parameter for the value, so the column means nothing in
        // its rows.
        if (c.kind != 'f') {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
        expectNote(ctx, c.note, 1u, c.quoted, c.text);
    }
}

TEST(StyleFlexNumberPercentage, ProbesFailWithoutLeavingNotes)
{
    RecordingContext ctx;
    size_t pos = 0;
    // Options 0 turn the call into a probe: it fails without a note and without marking the
    // declaration, so a grammar can try several types in turn.
    EXPECT_FALSE(isStyleNumber(ctx, textOf(ctx, L"12px"), pos, nullptr, nullptr, 0));
    EXPECT_FALSE(isStylePercentage(ctx, textOf(ctx, L"12"), pos, nullptr, nullptr, 0));
    EXPECT_TRUE(ctx.notes.empty());
    EXPECT_FALSE(ctx.valid);
    // With the guard option a null text is answered by an exception, not by a plain false.
    EXPECT_THROW(isStyleFlex(ctx, {nullptr, 0}, pos, nullptr, styleRecogniseFlexGuard), Exception);
}

// ---- Angles, times, frequencies, resolutions ----

TEST(StyleAngleTimeFrequencyResolution, OutcomesAndNotes)
{
    struct Case {
        char kind;  // a angle, t time, T time with negatives allowed, f frequency, r resolution
        const wchar_t *text;
        bool ok;
        // Each quantity has its own notes: 361 to 365 for angles, 366 to 371 for times, 372 to 377
        // for frequencies; 384 is for text that starts with no number. Resolutions leave none, so
        // 0 next to false is right for them.
        int32_t note;
    };
    const Case cases[] = {
        {'a', L"90deg", true, 0},    {'a', L"1.5rad", true, 0},    {'a', L"100grad", true, 0},
        {'a', L"0.25turn", true, 0}, {'a', L"90DEG", true, 0},     {'a', L"90", false, 365},
        {'a', L"0", false, 365},     {'a', L"90 deg", false, 362}, {'a', L"90degx", false, 364},
        {'a', L"90foo", false, 361}, {'a', L"x", false, 384},      {'t', L"2s", true, 0},
        {'t', L"250ms", true, 0},    {'t', L"250MS", true, 0},     {'t', L"-1s", false, 371},
        {'T', L"-1s", true, 0},      {'t', L"0", false, 370},      {'t', L"1 s", false, 367},
        {'t', L"1sx", false, 369},   {'t', L"1h", false, 366},     {'f', L"5kHz", true, 0},
        {'f', L"440Hz", true, 0},    {'f', L"-5Hz", false, 377},   {'f', L"-0Hz", true, 0},
        {'f', L"5", false, 376},     {'f', L"5 Hz", false, 373},   {'f', L"5Hzz", false, 375},
        {'f', L"5mhz", false, 372},  {'r', L"2x", true, 0},        {'r', L"96dpi", true, 0},
        {'r', L"2dppx", true, 0},    {'r', L"38dpcm", true, 0},    {'r', L"2 x", false, 0},
        {'r', L"1xyz", false, 0},    {'r', L"2", false, 0},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        const StyleValueText t = textOf(ctx, c.text);
        size_t pos = 0;
        bool ok = false;
        switch (c.kind) {
        case 'a': ok = isStyleAngle(ctx, t, pos, nullptr, styleRecogniseReport); break;
        case 't': ok = isStyleTime(ctx, t, pos, nullptr, styleRecogniseReport, 0); break;
        // The last argument admits negative times: -1s fails with note 371 when it is 0 and passes
        // when it is 1. Frequencies have no such switch, but -0Hz passes because -0 doesn't count
        // as negative.
        case 'T': ok = isStyleTime(ctx, t, pos, nullptr, styleRecogniseReport, 1); break;
        case 'f': ok = isStyleFrequency(ctx, t, pos, nullptr, styleRecogniseReport); break;
        default: ok = isStyleResolution(ctx, t, pos, nullptr, styleRecogniseReport); break;
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        // Null skips the comparison of the quoted text; only number and options are checked.
        expectNote(ctx, c.note, 6u, nullptr, c.text);
    }
}

TEST(StyleAngleTimeFrequencyResolution, SvgAnglesTurnNotesAndCapitalTimeUnits)
{
    RecordingContext svg;
    svg.svg = true;
    size_t pos = 0;
    // In SVG the bare number is the normal form of an angle, where the table above refuses it with
    // note 365. An angle with a unit still passes but is reported.
    EXPECT_TRUE(isStyleAngle(svg, textOf(svg, L"90"), pos, nullptr, styleRecogniseReport));
    EXPECT_TRUE(svg.reports.empty());
    EXPECT_TRUE(isStyleAngle(svg, textOf(svg, L"90deg"), pos = 0, nullptr, styleRecogniseReport));
    ASSERT_EQ(svg.reports.size(), 1u);
    EXPECT_EQ(svg.reports[0].message, CheckMessage::cssSvgAngleUnit);

    RecordingContext turn;
    turn.compat[1] = turn.compat[7] = true;
    turn.isQuiet = true;  // the turn notes do not look at quiet mode
    uint32_t flags = 0;
    EXPECT_TRUE(isStyleAngle(turn, textOf(turn, L"0.25turn"), pos = 0, &flags, styleRecogniseReport));
    EXPECT_NE(flags & F::turnUnit, 0u);
    ASSERT_EQ(turn.reports.size(), 1u);
    EXPECT_EQ(turn.reports[0].message, CheckMessage::cssTurnUnit);
    // The message offers the same angle in the older units: 0.25 * 360 = 90 degrees and 0.25 * 400
    // = 100 gradians.
    EXPECT_EQ(turn.reports[0].text2, L"90");
    EXPECT_EQ(turn.reports[0].text3, L"100");
    isStyleAngle(turn, textOf(turn, L"1e300turn"), pos = 0, nullptr, 0);
    // 1e300 turns are far beyond 64 bits, so the converted number is clamped to the largest one
    // and the message stays printable.
    EXPECT_EQ(turn.reports.back().text2, L"9223372036854775807");
    // A unit that merely begins with turn gets the general message on new angle units, with the
    // unit quoted as it was read.
    isStyleAngle(turn, textOf(turn, L"1turnx"), pos = 0, nullptr, 0);
    EXPECT_EQ(turn.reports.back().message, CheckMessage::cssNewAngleUnit);
    EXPECT_EQ(turn.reports.back().text1, L"turnx");

    RecordingContext time;
    // Capitals don't invalidate the time; the report gives the lower case spelling and the use is
    // counted.
    EXPECT_TRUE(isStyleTime(time, textOf(time, L"250MS"), pos = 0, nullptr, styleRecogniseReport, 0));
    ASSERT_EQ(time.reports.size(), 1u);
    EXPECT_EQ(time.reports[0].message, CheckMessage::cssUnitCaseMs);
    EXPECT_EQ(time.reports[0].text1, L"ms");
    EXPECT_EQ(time.counters[L"css_unit_ms_capital_letters_msgcount"], 1);
}

TEST(StyleAngleTimeFrequencyResolution, ZeroResolutionIsReportedAndPassesUnlessQuiet)
{
    RecordingContext reporting;
    size_t pos = 0;
    // The result depends on quiet mode: a reporting run says that the resolution isn't positive
    // and accepts it, a quiet one has no other way to tell and returns false.
    EXPECT_TRUE(isStyleResolution(reporting, textOf(reporting, L"0dpi"), pos, nullptr, styleRecogniseReport));
    ASSERT_EQ(reporting.reports.size(), 1u);
    EXPECT_EQ(reporting.reports[0].message, CheckMessage::cssResolutionNotPositive);

    RecordingContext quiet;
    quiet.isQuiet = true;
    EXPECT_FALSE(isStyleResolution(quiet, textOf(quiet, L"0dpi"), pos = 0, nullptr, styleRecogniseReport));
    EXPECT_TRUE(quiet.reports.empty());

    RecordingContext allowed;
    // This option admits zero and negative resolutions without a word, for callers to which the
    // sign doesn't matter.
    EXPECT_TRUE(isStyleResolution(allowed, textOf(allowed, L"-1x"), pos = 0, nullptr,
                                  styleRecogniseReport | styleRecogniseNonPositive));
    EXPECT_TRUE(allowed.reports.empty());
}

// ---- Colours ----

TEST(StyleColor, OutcomesAndNotes)
{
    struct Case {
        const wchar_t *text;
        bool ok;
        int32_t note;
        // A hash colour with a wrong number of digits (345) or a character that is no hex digit
        // (344) is quoted whole, text after a complete colour (343) without the colour: the x of
        // redx.
        const wchar_t *quoted;
    };
    const Case cases[] = {
        {L"#abc", true, 0, L""},
        {L"#abcd", true, 0, L""},
        {L"#aabbcc", true, 0, L""},
        {L"#aabbccdd", true, 0, L""},
        {L"#abcde", false, 345, L"#abcde"},
        {L"#", false, 345, L"#"},
        {L"#0O0", false, 344, L"#0O0"},
        {L"#0O00", false, 344, L"#0O00"},
        {L"#aabbcc x", false, 343, L"x"},
        {L"RED", true, 0, L""},
        {L"Red", true, 0, L""},
        {L"redx", false, 343, L"x"},
        {L"GrayText", true, 0, L""},
        {L"Canvas", true, 0, L""},
        {L"-MOZ-FIELD", true, 0, L""},
        {L"-webkit-text-fill-color", true, 0, L""},
        {L"-o-foo", false, 342, L"-o-foo"},
        {L"transparent", true, 0, L""},
        {L"currentColor", true, 0, L""},
        {L"rgb(1 2 3)", true, 0, L""},
        {L"rgba(1,2,3,.5)", true, 0, L""},
        {L"device-cmyk(0 0 0 1)", true, 0, L""},
        {L"rgb(1 2 3", true, 0, L""},
        {L"foo(1)", false, 342, L"foo(1)"},
        {L"if(x)", false, 342, L"if(x)"},
        {L"", false, 342, L""},
        {L"  red  ", true, 0, L""},
    };
    for (const Case &c : cases) {
        RecordingContext ctx;
        // Goes in as 0, no type known yet, and becomes 1 when the colour is accepted; a refusal
        // leaves it at 0.
        uint32_t type = 0;
        EXPECT_EQ(isStyleColor(ctx, textOf(ctx, c.text), &type, styleRecogniseReport), c.ok) << c.text;
        EXPECT_EQ(type, c.ok ? 1u : 0u) << c.text;
        EXPECT_EQ(ctx.valid, c.ok) << c.text;
        expectNote(ctx, c.note, 0u, c.quoted, c.text);
    }
}

TEST(StyleColor, KeywordsGoToTheColourNameAdviceAndValuesAreCollected)
{
    RecordingContext ctx;
    uint32_t type = 0;
    isStyleColor(ctx, textOf(ctx, L"Red"), &type, styleRecogniseReport | styleColorForeground);
    isStyleColor(ctx, textOf(ctx, L"#abc"), &type, styleColorBackground);
    isStyleColor(ctx, textOf(ctx, L"GrayText"), &type, styleColorBackground);
    // A hash colour with an invalid digit must not reach the collected colours, or contrast would
    // be judged from a value nobody wrote.
    isStyleColor(ctx, textOf(ctx, L"#0O0"), &type, styleColorBackground);
    isStyleColor(ctx, textOf(ctx, L"-moz-field"), &type, 0);
    using Name = std::pair<std::wstring, int>;
    // Only keywords appear, spelled as in the document. The second number is the mode handed on
    // with the name: 14 for GrayText, 2 for the other two.
    EXPECT_EQ(ctx.colorNames, (std::vector<Name>{{L"Red", 2}, {L"GrayText", 14}, {L"-moz-field", 2}}));
    using Colour = std::pair<int32_t, uint32_t>;
    // Red and #abc have a fixed value and are collected with the slot they were given for; #abc
    // doubles each digit to AABBCC. The system colours depend on the user's settings and are left
    // out.
    EXPECT_EQ(ctx.colors, (std::vector<Colour>{{0xFF0000, styleColorForeground}, {0xAABBCC, styleColorBackground}}));

    RecordingContext list;
    // With this switch colours are collected even though the options name neither foreground nor
    // background.
    list.colorList = true;
    // An alpha below 1 goes with the colour, so that the contrast checks can leave it alone.
    isStyleColor(list, textOf(list, L"#aabbccff"), &type, 0);
    isStyleColor(list, textOf(list, L"#aabbccdd"), &type, 0);
    isStyleColor(list, textOf(list, L"#abc8"), &type, 0);
    isStyleColor(list, textOf(list, L"#abcf"), &type, 0);
    isStyleColor(list, textOf(list, L"#abce"), &type, 0);
    // A last pair of ff or a single f means fully opaque and adds no mark. The alphas dd, 88 (from
    // 8) and ee (from e) are below 1 and add it; the colour itself is stored without its alpha.
    EXPECT_EQ(list.colors, (std::vector<Colour>{{0xAABBCC, 0},
                                                {0xAABBCC, styleColorNotOpaque},
                                                {0xAABBCC, styleColorNotOpaque},
                                                {0xAABBCC, 0},
                                                {0xAABBCC, styleColorNotOpaque}}));
}

TEST(StyleColor, NotationNotesNeedTheirOptionsAndCounters)
{
    RecordingContext ctx;
    uint32_t type = 0;
    isStyleColor(ctx, textOf(ctx, L"#ff000080"), &type, styleColorNotationNotes);
    ASSERT_EQ(ctx.reports.size(), 1u);
    EXPECT_EQ(ctx.reports[0].message, CheckMessage::cssHexAlphaColor);
    // The alpha byte 80 is 128, and 128 / 255 is 0.502, written with two decimals as 0.50.
    EXPECT_EQ(ctx.reports[0].text1, L"255,0,0,0.50");
    EXPECT_EQ(ctx.reports[0].parts, std::vector<std::wstring>{L"rgba"});
    isStyleColor(ctx, textOf(ctx, L"#ff0000ff"), &type, styleColorNotationNotes);
    // Alpha ff changes nothing, so this message offers forms without alpha, such as #FF0000, and
    // not the rgba one.
    EXPECT_EQ(ctx.reports[1].parts, std::vector<std::wstring>{L"forms"});
    EXPECT_NE(ctx.reports[1].text1.find(L"#FF0000"), std::wstring::npos) << ctx.reports[1].text1;
    isStyleColor(ctx, textOf(ctx, L"#f008"), &type, styleColorNotationNotes);
    isStyleColor(ctx, textOf(ctx, L"#f008"), &type, styleColorNotationNotes);
    // Four notations with alpha so far, three reports: the fourth is past the limit.
    EXPECT_EQ(ctx.reports.size(), 3u);
    isStyleColor(ctx, textOf(ctx, L"#f008"), &type, 0);
    // The last call had no option for notation notes and isn't counted, hence 4 and not 5.
    EXPECT_EQ(ctx.counters[L"csscolorrgbaorrrggbbaaused_msgcount"], 4);

    RecordingContext moz;
    isStyleColor(moz, textOf(moz, L"-moz-use-text-color"), &type, styleColorNotationNotes);
    ASSERT_EQ(moz.reports.size(), 1u);
    EXPECT_EQ(moz.reports[0].message, CheckMessage::cssMozUseTextColor);

    // [610]: the program flag, the option and the whole token are all needed.
    RecordingContext old;
    old.compat[7] = true;
    // The option and the compatibility switch are there, but the program flag is still missing.
    isStyleColor(old, textOf(old, L"transparent"), &type, styleColorTransparentNote);
    EXPECT_TRUE(old.reports.empty());
    old.programFlags[kOldBrowserColorNotesFlag] = true;
    // Now the flag is set, but this call lacks the option; the next one has it, but its token
    // merely begins with the keyword.
    isStyleColor(old, textOf(old, L"transparent"), &type, 0);
    isStyleColor(old, textOf(old, L"transparentx"), &type, styleColorTransparentNote);
    EXPECT_TRUE(old.reports.empty());
    isStyleColor(old, textOf(old, L"transparent"), &type, styleColorTransparentNote);
    // A repeat of the call before, which adds no report: the two expected below are one for each
    // keyword.
    isStyleColor(old, textOf(old, L"transparent"), &type, styleColorTransparentNote);
    isStyleColor(old, textOf(old, L"currentcolor"), &type, styleColorCurrentColorNote);
    ASSERT_EQ(old.reports.size(), 2u);
    EXPECT_EQ(old.reports[0].message, CheckMessage::cssTransparentNote);
    EXPECT_EQ(old.reports[1].message, CheckMessage::cssCurrentColorNote);
}

TEST(StyleColor, ExcludedValuesAndTypedIfNotationsAreNotFailed)
{
    RecordingContext php;
    php.excluded = true;
    uint32_t type = 0;
    EXPECT_TRUE(isStyleColor(php, textOf(php, L"<?php echo $c ?>"), &type, styleRecogniseReport));
    // A value the run excludes passes as a colour without a note. The declaration is marked as
    // using a variable, because its real value isn't known here.
    EXPECT_TRUE(php.varUsed);
    EXPECT_TRUE(php.notes.empty());

    RecordingContext typed;
    // The type is input as well as output. With 1 going in, the value is already known as a colour
    // and an if() notation is accepted; with 0 the table above refuses if(x) with note 342.
    type = 1;
    EXPECT_TRUE(isStyleColor(typed, textOf(typed, L"if(media(print): red)"), &type, 0));
}

}  // namespace
