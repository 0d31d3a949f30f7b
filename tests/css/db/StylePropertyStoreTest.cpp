// The CSS database: the tables as records, their counts and telling rows, the look-ups and
// their index, the record builders and the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "css/db/StylePropertyStore.h"
#include "tests/css/db/DataFileReaders.h"

namespace {

namespace F = StylePropertyFlag;
namespace K = StyleRecordKind;
namespace Filter = StyleLookupFilter;

// The rows the data files give (696 and 861 when the counts below were taken).
// Read when a test first asks, so that a missing data folder fails that test, not the program's start.
size_t propertyRows()
{
    // The static is filled on the first call and kept for the whole run, so the data is read once
    // however often the tests ask. Besides being a count, the result marks the border between the
    // tables: a store lists its property rows at indexes below it, and the function rows start at
    // it.
    static const size_t rows = cssdbtest::propertyTableRowCount();
    return rows;
}

size_t allRows()
{
    // Counts the rows of both tables, so function rows lie from propertyRows() up to but not
    // including this value. With the figures given above, 861 - 696 leaves 165 function rows.
    static const size_t rows = cssdbtest::readTableRows().size();
    return rows;
}

std::string narrow(const wchar_t *text)
{
    // A null text skips the loop and gives an empty string, so a caller may pass an absent text.
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// Decodes UTF-8 into wide text, one wchar_t for each sequence, so that lines of a data file can be
// compared with the store's strings. It expects whole, well-formed input, because the lead byte
// alone decides how many bytes are taken.
std::wstring widen(const std::string &utf8)
{
    std::wstring out;
    // The index has no step in the loop header: it moves on at the end of the body by the length
    // of the sequence just read.
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The tests run from the highest lead byte down, so each range needs only its lower bound:
        // 0xF0 and up means four bytes, 0xE0 and up three, and what remains above ASCII two.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // The shifted mask strips the length marker from the lead byte: 0x1F remains for two
        // bytes, 0x0F for three, 0x07 for four. For E2 88 9E the start is 0xE2 & 0x0F = 2.
        uint32_t code = length == 1 ? c : c & (0x7F >> length);
        // Each following byte adds six bits. Continuing E2 88 9E: 2 << 6 | 0x08 gives 0x88, then
        // 0x88 << 6 | 0x1E gives 0x221E, the infinity sign used in the expected grammars.
        for (size_t k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += static_cast<wchar_t>(code);
        i += length;
    }
    return out;
}

// Null and the text compare alike only when both are null.
void expectText(const wchar_t *actual, const wchar_t *expected, const char *what)
{
    // Null stands for an absent text and differs from an empty one. The middle branch must come
    // before the last, since a std::wstring cannot be built from a null pointer. The failures here
    // are non-fatal, so the caller goes on to check the remaining fields of the same row.
    if (expected == nullptr)
        EXPECT_EQ(actual, nullptr) << what;
    else if (actual == nullptr)
        ADD_FAILURE() << what << " is missing";
    else
        EXPECT_EQ(std::wstring(actual), std::wstring(expected)) << what;
}

// One expected record, written out in full. The name and kind are also the key by which the test
// looks the record up, and a null text says that the record must have none.
struct Telling {
    const wchar_t *name;
    uint8_t kind;
    // Compared as a whole word, so a row has to list its full set of flags, F::described included.
    // One flag too many fails just as one too few does.
    uint32_t flags;
    // Two pairs of a grammar and the standard it comes from, matching indexes 0 and 1 of the
    // record. A grammar may stand without a standard, as "box-ordinal-group" does.
    const wchar_t *grammar1, *standard1, *grammar2, *standard2;
    // The first text is a description when F::described is set and otherwise a plain note. The
    // syntax is filled for proprietary rows, which have no grammar.
    const wchar_t *first, *second, *syntax;
};

// Chosen to cover different shapes of row: shorthand, obsolete, experimental and proprietary ones,
// and names that occur under two kinds, such as "height", "font-display" and "src". Those pairs
// differ in their texts, so a look-up that mixed up the kinds would show here.
const Telling kTellingPropertyRows[] = {
    {L"accelerator", K::styleRule, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, L"\"true | false\""},
    {L"additive-symbols", K::counterStyle, 0,
     L"\"[ <integer [0,\U0000221E]> && <symbol> ]#\", where <symbol> = \"<string> | <image> | <custom-ident>\"",
     L"CSS Counter Styles Level 3", nullptr, nullptr, nullptr, nullptr, nullptr},
    {L"animation", K::styleRule, F::shorthand | F::described,
     L"\"<single-animation>#\", where <single-animation> = \"<time [0s,\U0000221E]> || <easing-function> || <time> || "
     L"<single-animation-iteration-count> || <single-animation-direction> || <single-animation-fill-mode> || "
     L"<single-animation-play-state> || [ none | <keyframes-name> ]\"",
     L"CSS Animations Level 1", nullptr, nullptr,
     L"This shorthand property is a comma-separated list of animation definitions, with each definition combining "
     L"multiple animation properties into a single component value.",
     nullptr, nullptr},
    {L"appearance", K::styleRule, F::described,
     L"\"none | auto | base | base-select | <compat-auto> | <compat-special>\", where <compat-auto> = \"searchfield | "
     L"textarea | checkbox | radio | menulist | listbox | meter | progress-bar | button\", <compat-special> = "
     L"\"textfield | menulist-button\"",
     L"CSS Basic User Interface Level 4", nullptr, nullptr,
     L"This property sets whether to display an element using platform-native styling.",
     L"Carefully test when using this property, because implementation varies.", nullptr},
    {L"ascent-override", K::fontFace, F::described, L"\"normal | <percentage [0,\U0000221E]>\"", L"CSS Fonts Level 4",
     nullptr, nullptr, L"This @font-face descriptor defines the ascent metric of the font.", nullptr, nullptr},
    {L"azimuth", K::styleRule, F::obsolete | F::described,
     L"\"<angle> | [[ left-side | far-left | left | center-left | center | center-right | right | far-right | "
     L"right-side ] || behind ] | leftwards | rightwards\"",
     L"CSS 2.1", nullptr, nullptr,
     L"This property sets where the sound should come from. The initial value is \"center\".", nullptr, nullptr},
    {L"-webkit-background-clip", K::styleRule, F::proprietary, nullptr, nullptr, nullptr, nullptr,
     L"Note: This \"-webkit-\" prefixed version of the \"background-clip\" property accepts these synonyms for the "
     L"standard values: \"border\" for \"border-box\", \"content\" for \"content-box\", and \"padding\" for "
     L"\"padding-box\".",
     nullptr, L"\"border | content | padding | text\""},
    {L"background-color", K::styleRule, 0,
     L"\"<color>\", where <color> = \"<hex-color> | <color-function> | <named-color> | transparent | currentColor | "
     L"<system-color>\"",
     L"CSS Backgrounds and Borders Level 3", nullptr, nullptr,
     L"The background color is painted behind any background images and below all other layers.", nullptr, nullptr},
    {L"bleed", K::page, F::experimental | F::described, L"\"auto | <length>\"", L"CSS Paged Media Level 3", nullptr,
     nullptr, L"This property specifies the extent of the bleed area outside the page box.", nullptr, nullptr},
    {L"box-ordinal-group", K::styleRule, F::obsolete, L"<integer>", nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {L"display", K::styleRule, 0,
     L"\"[ <display-outside> || <display-inside> ] | <display-listitem> | <display-internal> | <display-box> | "
     L"<display-legacy>\", where <display-outside> = \"block | inline | run-in\", <display-inside> = \"flow | "
     L"flow-root | table | flex | grid | ruby\", <display-listitem> = \"<display-outside>? && [ flow | flow-root ]? && "
     L"list-item\", <display-internal> = \"table-row-group | table-header-group | table-footer-group | table-row | "
     L"table-cell | table-column-group | table-column | table-caption | ruby-base | ruby-text | ruby-base-container | "
     L"ruby-text-container\", <display-box> = \"contents | none\", and <display-legacy> = \"inline-block | "
     L"inline-table | inline-flex | inline-grid\"",
     L"(Combined from Multiple Specs)",
     L"\"inline | block | list-item | inline-block | table | inline-table | table-row-group | table-header-group | "
     L"table-footer-group | table-row | table-column-group | table-column | table-cell | table-caption | none\"",
     L"CSS 2.1", nullptr, nullptr, nullptr},
    {L"field-sizing", K::styleRule, F::experimental | F::described, L"\"fixed | content\"",
     L"CSS Basic User Interface Level 4", nullptr, nullptr,
     L"This property controls the sizing behavior of elements that are given a default preferred size, such as form "
     L"control elements.",
     nullptr, nullptr},
    {L"font-display", K::fontFace, F::described, L"\"auto | block | swap | fallback | optional\"", L"CSS Fonts Level 4",
     nullptr, nullptr,
     L"This @font-face descriptor determines how a font face is displayed based on whether (and when) it's downloaded "
     L"and ready to use.",
     nullptr, nullptr},
    {L"font-display", K::fontFeatureValues, F::described, L"\"auto | block | swap | fallback | optional\"",
     L"CSS Fonts Level 4", nullptr, nullptr,
     L"This @font-feature-values descriptor determines how a font family is displayed, by setting the default "
     L"\"font-display\" value for @font-face rules that target the same font family.",
     nullptr, nullptr},
    {L"font-smooth", K::styleRule, F::obsolete | F::avoid, L"\"auto | never | always | <absolute-size> | <length>\"",
     nullptr, nullptr, nullptr,
     L"This non-standard property controls the application of anti-aliasing when fonts are rendered.", nullptr,
     nullptr},
    {L"height", K::viewport, F::shorthand | F::described,
     L"\"<viewport-length>{1,2}\", where <viewport-length> = \"auto | <length> | <percentage>\"", nullptr, nullptr,
     nullptr,
     L"This @viewport shorthand descriptor sets both min-height and max-height. One <viewport-length> value sets both "
     L"min-height and max-height to that value, while two values sets min-height to the first and max-height to the "
     L"second.",
     nullptr, nullptr},
    {L"height", K::styleRule, F::described,
     L"\"auto | <length-percentage [0,\U0000221E]> | min-content | max-content | stretch | fit-content | contain | "
     L"fit-content(<length-percentage [0,\U0000221E]>)\"",
     L"CSS Box Sizing Level 4", nullptr, nullptr, L"This property specifies the preferred height of the box.", nullptr,
     nullptr},
    {L"inherits", K::property, F::described, L"\"true | false\"", L"CSS Properties and Values API Level 1", nullptr,
     nullptr,
     L"This @property descriptor specifies the inherit flag, controlling whether or not the property inherits by "
     L"default.",
     nullptr, nullptr},
    {L"navigation", K::viewTransition, F::described, L"\"auto | none\"", L"CSS View Transitions Level 2", nullptr,
     nullptr,
     L"This @view-transition descriptor opts in to automatically starting a view transition when performing a "
     L"navigation of a certain type.",
     nullptr, nullptr},
    {L"result", K::function, F::described, L"\"<declaration-value>?\"", L"CSS Functions and Mixins Module", nullptr,
     nullptr,
     L"This @function descriptor defines the result of evaluating the custom function defined by its @function rule.",
     nullptr, nullptr},
    {L"scrollbar-face-color", K::styleRule, F::proprietary | F::avoid, nullptr, nullptr, nullptr, nullptr, nullptr,
     nullptr, L"a color"},
    {L"src", K::colorProfile, F::described, L"<url>", L"CSS Color Level 5", nullptr, nullptr,
     L"This @color-profile descriptor specifies the URL to retrieve the color-profile information from.", nullptr,
     nullptr},
    {L"src", K::fontFace, F::described,
     L"\"<font-src-list>\" where <font-src-list> = \"<font-src>#\", <font-src> = \"<url> [ format(<font-format>) ]? [ "
     L"tech( <font-tech># ) ]? | local( <family-name> )\"",
     L"CSS Fonts Level 4", nullptr, nullptr,
     L"This @font-face descriptor specifies the resource containing font data. It's required for @font-face to be "
     L"valid.",
     nullptr, nullptr},
};

// Names are stored bare, without colons or parentheses: ":dir( ltr | rtl )" is found as "dir" and
// "::cue( <selector> )" as "cue". The flags are pinned row by row and don't follow from the
// grammar: "lang" begins with a colon there and still has no pseudo-class flag. "cross-fade",
// "scale" and "url" use both grammar slots.
const Telling kTellingFunctionRows[] = {
    {L"abs", K::styleRule, F::function | F::described, L"abs( <calc-sum> )", nullptr, nullptr, nullptr,
     L"Returns the absolute value of the argument, as the same type as the input.", nullptr, nullptr},
    {L"calc", K::styleRule, F::function | F::described,
     L"calc( <calc-sum> ), where <calc-sum> = \"<calc-product> [ [ '+' | '-' ] <calc-product> ]*\", <calc-product> = "
     L"\"<calc-value> [ '*' <calc-value> | '/' <calc-number-value> ]*\", <calc-value> = \"<number> | <dimension> | "
     L"<percentage> | <calc-keyword> | ( <calc-sum> )\", <calc-keyword> = \"e | pi | infinity | -infinity | NaN\"",
     nullptr, nullptr, nullptr,
     L"Use an expression anywhere a <length>, <frequency>, <angle>, <time>, <percentage>, <number>, or <integer> is "
     L"required. This allows calculations to be performed to determine CSS property values.",
     L"Note that the '+' and '-' operators must always be surrounded by whitespace, while the '*' and '/' operators do "
     L"not require whitespace (but it is recommended for consistency).",
     nullptr},
    {L"counter", K::styleRule, F::function, L"counter( <counter-name>, [ <counter-style> | none ]? )", nullptr, nullptr,
     nullptr,
     L"The <counter-name> value must be a valid custom identifier and must not be \"none\", \"inherit\", \"initial\", "
     L"or \"unset\".",
     nullptr, nullptr},
    {L"cross-fade", K::styleRule, F::function | F::described, L"cross-fade( <image>, <image>, <percentage> )",
     L"Current implementation syntax",
     L"cross-fade( <cf-mixing-image> , <cf-final-image>? ), where <cf-mixing-image> = \"<percentage>? && <image>\", "
     L"<cf-final-image> = \"<image> | <color>\"",
     L"Standard syntax", L"Blends 2 or more images at a defined transparency.", nullptr, nullptr},
    {L"cue", K::styleRule, F::function | F::pseudoElementFunction, L"::cue( <selector> )", nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {L"dir", K::styleRule, F::function | F::pseudoClassFunction, L":dir( ltr | rtl )", nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {L"heading", K::styleRule, F::function | F::experimental, L":heading( <integer># )", nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr},
    {L"font-format", K::supports, F::function | F::described,
     L"font-format( <font-format> ), where <font-format> = \"<string> | collection | embedded-opentype | opentype | "
     L"svg | truetype | woff | woff2\"",
     nullptr, nullptr, nullptr, L"Checks if the specified font format is supported.", nullptr, nullptr},
    {L"has", K::styleRule, F::function | F::pseudoClassFunction | F::described, L":has( <relative-selector-list> )",
     L"Selectors Level 4", nullptr, nullptr,
     L"Selects an element if any of the selectors passed as parameters (relative to the :scope of the given element) "
     L"match at least one element.",
     nullptr, nullptr},
    {L"is", K::styleRule, F::function | F::pseudoClassFunction | F::described, L":is( <forgiving-selector-list> )",
     L"Selectors Level 4", nullptr, nullptr,
     L"Selects any element that can be selected by one of the selectors in the given selector list.",
     L":is() and :where() are similar but :is() counts towards the specificity of the overall selector while :where() "
     L"has a specificity of 0.",
     nullptr},
    {L"lang", K::styleRule, F::function | F::described, L":lang(<language-code> [, <language-code> ]*)", nullptr,
     nullptr, nullptr, L"The :lang() pseudo-class matches elements based on the language they are determined to be in.",
     nullptr, nullptr},
    {L"linear-gradient", K::styleRule, F::function | F::described,
     L"linear-gradient( [ [ <angle> | to <side-or-corner> ] || <color-interpolation-method> ]? , <color-stop-list> ), "
     L"where <side-or-corner> = \"[ left | right ] || [ top | bottom ]\", <color-stop-list> = \"<linear-color-stop> , "
     L"[ <linear-color-hint>? , <linear-color-stop> ]#?\", <linear-color-stop> = \"<color> && <color-stop-length>?\", "
     L"<linear-color-hint> = \"<length-percentage>\", <color-stop-length> = \"<length-percentage>{1,2}\"",
     nullptr, nullptr, nullptr,
     L"The CSS linear-gradient() function creates an image which represents a linear gradient of colors. The image is "
     L"not a CSS <color> but an image with no intrinsic dimensions. The gradient's concrete size will match the size "
     L"of the element it applies to.",
     L"Note the required \"to\" keyword before <side-or-corner>.", nullptr},
    {L"-moz-linear-gradient", K::styleRule, F::function,
     L"-moz-linear-gradient( [ [ <position> || <angle> ] | <side-or-corner> ,]? <color-stop-list> ), where "
     L"<side-or-corner> = \"[ left | right ] || [ top | bottom ]\", <color-stop-list> = \"<color-stop>{2,}\", "
     L"<color-stop> = \"<color> [ <percentage> | <length> ]?\"",
     nullptr, nullptr, nullptr,
     L"Note that there is no \"to\" keyword before <side-or-corner> in this non-standard syntax.", nullptr, nullptr},
    {L"matrix", K::styleRule, F::function | F::described, L"matrix( <number>#{6} )", L"CSS Transforms Level 1", nullptr,
     nullptr, L"Applies a 2D transformation matrix comprised of the six specified values given in column-major order.",
     nullptr, nullptr},
    {L"rotate", K::styleRule, F::function | F::described, L"rotate( [ <angle> | <zero> ] )", L"CSS Transforms Level 1",
     nullptr, nullptr,
     L"Rotates the element around a fixed point (as specified by the \"transform-origin\" property) without deforming "
     L"it. If the angle is positive then the rotation is clockwise, if the angle is negative then the rotation is "
     L"counter-clockwise.",
     nullptr, nullptr},
    {L"scale", K::styleRule, F::function | F::described, L"scale( [ <number> | <percentage> ]#{1,2} )",
     L"CSS Transforms Level 2", L"scale( <number> [, <number> ]? )", L"CSS Transforms Level 1",
     L"Applies a 2D scale transformation that changes the element's size.", nullptr, nullptr},
    {L"sibling-count", K::styleRule, F::function | F::experimental | F::described, L"sibling-count()", nullptr, nullptr,
     nullptr,
     L"Returns an integer representing the total number of sibling DOM elements (direct children of the parent) of the "
     L"element on which it is used, including itself.",
     nullptr, nullptr},
    {L"url", K::styleRule, F::function | F::described, L"url( <string> <url-modifier>* )",
     L"CSS Values and Units Level 3", L"url( <string> )", L"CSS 2.1",
     L"Use url() to include an absolute URL, a relative URL, or a data URI.", nullptr, nullptr},
};

// Checks one record against its expected row, field by field. The caller passes the result of the
// look-up straight in, null included.
void expectRow(const StylePropertyClass *record, const Telling &t)
{
    // Adds the row's name to each failure below, which would otherwise not tell which entry of the
    // table was being checked.
    SCOPED_TRACE(narrow(t.name));
    // A fatal assertion leaves only this function, so a missing record ends its own checks before
    // the pointer is used, while the caller's loop carries on with the next row.
    ASSERT_NE(record, nullptr);
    // The record's own spelling is compared, because the look-up folds case and would also succeed
    // with a name stored in other letters.
    EXPECT_EQ(std::wstring(record->getName()), t.name);
    EXPECT_EQ(record->getKind(), t.kind);
    EXPECT_EQ(record->getFlags(), t.flags);
    expectText(record->getGrammar(0), t.grammar1, "grammar 1");
    expectText(record->getStandardName(0), t.standard1, "its standard");
    expectText(record->getGrammar(1), t.grammar2, "grammar 2");
    expectText(record->getStandardName(1), t.standard2, "its standard");
    // An expected row has room for two grammars, so a third one in the record has to be ruled out
    // separately.
    EXPECT_EQ(record->getGrammar(2), nullptr);
    expectText(record->getFirstText(), t.first, "first text");
    expectText(record->getSecondText(), t.second, "second text");
    expectText(record->getProprietarySyntax(), t.syntax, "proprietary syntax");
}

// The tallies of one stretch of the store, filled by countRows().
struct Count {
    size_t rows = 0;
    // Holds an entry only for kinds that were met. Comparing the whole map with a literal one
    // therefore also proves that no counted row has a kind left out of the list.
    std::map<uint8_t, size_t> kinds;
    // Keyed by the single flag bit, not by the combined word, so a row with three flags adds to
    // three entries.
    std::map<uint32_t, size_t> flags;
    // Counted through isProprietary() and kept apart from the flag's own tally, because the two
    // disagree: "accelerator" has no proprietary flag and still answers true.
    size_t countingProprietary = 0;
};

// The figures of the rows the transcription holds, which a row added later leaves as they are.
Count countRows(const StylePropertyStore &store, size_t from, size_t to)
{
    // Built on the first call and shared by later ones, as both count tests need the same list of
    // rows.
    static const cssdbtest::TranscribedRows transcribed;
    Count count;
    // The range is half open, which lets the property and function stretches meet at
    // propertyRows() without a row being counted twice.
    for (size_t i = from; i < to; ++i) {
        const StylePropertyClass *record = store.getAt(i);
        // The first argument says which table the row comes from, told by its index alone. This
        // works only while the function rows stand directly behind the property table, so the
        // store passed in must not have records added by hand between them.
        if (!transcribed.holds(i >= propertyRows(), record->getName(), record->getKind()))
            continue;
        ++count.rows;
        ++count.kinds[record->getKind()];
        // Visits the 32 bits of the flag word. The shift drops the last bit out of the unsigned
        // value and leaves 0, which ends the loop. Bits without a name in StylePropertyFlag are
        // tallied too.
        for (uint32_t bit = 1; bit != 0; bit <<= 1)
            if ((record->getFlags() & bit) != 0)
                ++count.flags[bit];
        count.countingProprietary += record->isProprietary() ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(StylePropertyStore, ANewStoreHoldsThePropertyTableInOrderAndItsCounts)
{
    // Nothing is loaded explicitly here: constructing the store must already provide the property
    // table, and only that one.
    StylePropertyStore store;
    // Fatal, because the next lines read the last row through getAt() and use the pointer without
    // a check.
    ASSERT_EQ(store.getCount(), propertyRows());
    EXPECT_STREQ(store.getAt(0)->getName(), L"accelerator");
    // "zoom" occurs under two kinds, so the name alone would not prove which row is last; the next
    // line pins the kind as well.
    EXPECT_STREQ(store.getAt(propertyRows() - 1)->getName(), L"zoom");
    EXPECT_EQ(store.getAt(propertyRows() - 1)->getKind(), K::viewport);
    // One past the end must give null instead of a record.
    EXPECT_EQ(store.getAt(propertyRows()), nullptr);

    // Not const, since reading a tally with [] inserts a zero for a bit that was never met. That
    // is how the checks for 0u below work on flags without an entry.
    Count count = countRows(store, 0, propertyRows());
    // The figures add up to 696, the number of property rows at the time of counting. When the
    // transcription itself gains a row, its kind has to be raised here.
    const std::map<uint8_t, size_t> kinds = {{K::styleRule, 645},   {K::fontFace, 16},     {K::viewport, 11},
                                             {K::counterStyle, 10}, {K::page, 4},          {K::fontPaletteValues, 3},
                                             {K::property, 3},      {K::colorProfile, 1},  {K::fontFeatureValues, 1},
                                             {K::function, 1},      {K::viewTransition, 1}};
    EXPECT_EQ(count.kinds, kinds);
    EXPECT_EQ(count.flags[F::shorthand], 91u);
    EXPECT_EQ(count.flags[F::experimental], 61u);
    EXPECT_EQ(count.flags[F::obsolete], 29u);
    EXPECT_EQ(count.flags[F::avoid], 14u);
    EXPECT_EQ(count.flags[F::proprietary], 78u);
    // One more than the 78 rows with the flag: isProprietary() also answers true for
    // "accelerator", which has a proprietary syntax but not the flag.
    EXPECT_EQ(count.countingProprietary, 79u);
    EXPECT_EQ(count.flags[F::function], 0u);
    EXPECT_EQ(count.flags[F::pseudoClassFunction], 0u);
    EXPECT_EQ(count.flags[F::pseudoElementFunction], 0u);
    // Runs over the whole table, not just the transcribed rows, so a row added later has to keep
    // this rule as well.
    for (size_t i = 0; i < propertyRows(); ++i) {
        const StylePropertyClass *record = store.getAt(i);
        // The proprietary rows, and only they, carry no grammar but a syntax.
        if (record->isProprietary()) {
            EXPECT_EQ(record->getGrammarCount(), 0u) << narrow(record->getName());
            EXPECT_NE(record->getProprietarySyntax(), nullptr) << narrow(record->getName());
        } else {
            EXPECT_EQ(record->getProprietarySyntax(), nullptr) << narrow(record->getName());
        }
    }
}

TEST(StylePropertyStore, TheFunctionTableFollowsOnceWithItsCounts)
{
    // Loads the function table by hand and checks that it lands behind the property rows, in
    // order, and that its tallies are right.
    StylePropertyStore store;
    store.loadFunctions();
    ASSERT_EQ(store.getCount(), allRows());
    // A repeated call must add nothing. A second copy of the table would raise the count and break
    // the index ranges the tests rely on.
    store.loadFunctions();
    EXPECT_EQ(store.getCount(), allRows());
    // The first function row sits exactly where the property rows end, which countRows() depends
    // on to tell the tables apart.
    EXPECT_STREQ(store.getAt(propertyRows())->getName(), L"abs");
    EXPECT_STREQ(store.getAt(allRows() - 1)->getName(), L"xywh");
    Count count = countRows(store, propertyRows(), allRows());
    // 163 and 2 make 165, the same number as the function flag's tally below, so each counted row
    // of this table has that flag.
    EXPECT_EQ(count.kinds, (std::map<uint8_t, size_t>{{K::styleRule, 163}, {K::supports, 2}}));
    EXPECT_EQ(count.flags[F::function], 165u);
    EXPECT_EQ(count.flags[F::experimental], 23u);
    EXPECT_EQ(count.flags[F::pseudoClassFunction], 14u);
    EXPECT_EQ(count.flags[F::pseudoElementFunction], 10u);
    EXPECT_EQ(count.countingProprietary, 0u);
    // These names end in a capital letter. The look-up would find them in any case, so the exact
    // comparison in the loop is what shows that the stored spelling kept its capital.
    for (const wchar_t *name : {L"rotateX", L"rotateY", L"rotateZ", L"scaleX", L"scaleY", L"scaleZ", L"translateX",
                                L"translateY", L"translateZ"}) {
        const StylePropertyClass *record = store.find(name, K::any, Filter::functionsOnly);
        ASSERT_NE(record, nullptr) << narrow(name);
        EXPECT_STREQ(record->getName(), name);
    }
}

TEST(StylePropertyStore, TellingRowsAreStoredByteForByte)
{
    StylePropertyStore store;
    // Loaded up front so that both loops run against the full store, where names such as "rotate"
    // exist as a property and as a function.
    store.loadFunctions();
    // The filter keeps each loop to its own table. Without it, a name and kind shared by both
    // tables would give the property row, the earlier of the two.
    for (const Telling &t : kTellingPropertyRows)
        expectRow(store.find(t.name, t.kind, Filter::propertiesOnly), t);
    for (const Telling &t : kTellingFunctionRows)
        expectRow(store.find(t.name, t.kind, Filter::functionsOnly), t);
}

TEST(StylePropertyStore, TheFurtherQuotedTextsAreStoredByteForByte)
{
    StylePropertyStore store;
    // Three records with the same name and different kinds carry this one note, so it is written
    // once and expected three times below.
    const wchar_t *const fontFamilyNote =
        L"Quotes are recommended (and sometimes required) around font family names that contain whitespace, "
        L"digits, or punctuation other than hyphens, but generic font family names must not be quoted.";
    // A lighter row than Telling: it checks the first text and whether that text counts as a
    // description, and leaves flags and grammars alone.
    struct Case {
        const wchar_t *name;
        uint8_t kind;
        bool described;
        const wchar_t *first;
    };
    // The third column matters as much as the text: the "font-family" rows have a first text that
    // is only a note, so isDescribed() must be false although getFirstText() is not null.
    const Case cases[] = {
        {L"accent-color", K::styleRule, true, L"This property specifies the accent color for user-interface controls."},
        {L"all", K::styleRule, true,
         L"This shorthand property resets all CSS properties except 'direction', 'unicode-bidi', and custom "
         L"properties."},
        {L"font-family", K::styleRule, false, fontFamilyNote},
        {L"font-family", K::fontFace, false, fontFamilyNote},
        {L"font-family", K::fontPaletteValues, false, fontFamilyNote},
        {L"-ms-interpolation-mode", K::styleRule, false,
         L"This obsolete (as of IE9) property gets or sets the interpolation (resampling) method used to stretch "
         L"images."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.name));
        const StylePropertyClass *record = store.find(c.name, c.kind, Filter::propertiesOnly);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getKind(), c.kind);
        EXPECT_EQ(record->isDescribed(), c.described);
        expectText(record->getFirstText(), c.first, "first text");
    }
    // Two sentences joined by one tab.
    const std::wstring align = store.find(L"align-content", K::styleRule, 0)->getFirstText();
    // Fatal, because the two checks below cut the text at the tab and would look at the wrong
    // place if there were none.
    ASSERT_EQ(std::count(align.begin(), align.end(), L'\t'), 1);
    // 37 is the length of the expected words, so the comparison covers the start of the second
    // sentence and ignores the rest.
    EXPECT_EQ(align.substr(align.find(L'\t') + 1, 37), L"Note that this property has no effect");
    // The full stop touches the tab, which proves that no blank was left between the first
    // sentence and the separator.
    EXPECT_EQ(align[align.find(L'\t') - 1], L'.');
}

TEST(StylePropertyStore, TheProprietarySyntaxesAreTheTranscribedOnesInOrder)
{
    // Each line of the file holds a name, a tab and a syntax, in table order. Blank lines and
    // lines starting with '#' are skipped.
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/proprietary-syntaxes.expect");
    // Stops at once if the file cannot be opened. Otherwise the expected list would stay empty and
    // the failure would look like a fault in the table.
    ASSERT_TRUE(in.good());
    std::vector<std::wstring> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.push_back(widen(line));
    // The function table is not loaded: the expected list covers property rows, and no transcribed
    // function row counts as proprietary.
    StylePropertyStore store;
    // Built in the file's own form, name, tab, syntax, so that one comparison of the two lists
    // checks content, order and number together.
    std::vector<std::wstring> present;
    for (size_t i = 0; i < store.getCount(); ++i)
        if (const StylePropertyClass *record = store.getAt(i); record->isProprietary())
            present.push_back(std::wstring(record->getName()) + L"\t" + record->getProprietarySyntax());
    // The full table is compared, without the transcription filter used for the counts. A new
    // proprietary row therefore needs its line in the data file, at the matching position.
    EXPECT_EQ(present, expected);
}

TEST(StylePropertyStore, SpecialRowsCarryTheirMarks)
{
    // Pins rows whose status marks are easy to get wrong, among them names whose marks change with
    // the kind: "speak-as" is experimental as a property and unmarked as a @counter-style
    // descriptor.
    StylePropertyStore store;
    struct Case {
        const wchar_t *name;
        uint8_t kind;
        uint32_t flags;  // of shorthand, experimental, obsolete, proprietary, avoid
        bool countsAsProprietary;
    };
    // Limits the comparison to the status bits. "height" under @viewport also has the described
    // flag, but after masking only the shorthand bit is left to compare.
    const uint32_t marks = F::shorthand | F::experimental | F::obsolete | F::proprietary | F::avoid;
    // The last two columns are independent. "accelerator" has none of the marks and still counts
    // as proprietary, while the scrollbar rows have both the mark and the answer.
    const Case cases[] = {
        {L"scrollbar-3dlight-color", K::styleRule, F::proprietary | F::avoid, true},
        {L"scrollbar-track-color", K::styleRule, F::proprietary | F::avoid, true},
        {L"text-autospace", K::styleRule, 0, false},
        {L"flex-order", K::styleRule, F::proprietary, true},
        {L"accelerator", K::styleRule, 0, true},
        {L"layout-flow", K::styleRule, F::proprietary, true},
        {L"height", K::viewport, F::shorthand, false},
        {L"height", K::styleRule, 0, false},
        {L"width", K::viewport, F::shorthand, false},
        {L"width", K::styleRule, 0, false},
        {L"bleed", K::page, F::experimental, false},
        {L"marks", K::page, F::experimental, false},
        {L"panose-1", K::fontFace, F::obsolete, false},
        {L"speak-as", K::styleRule, F::experimental, false},
        {L"speak-as", K::counterStyle, 0, false},
        {L"font-variant-alternates", K::styleRule, 0, false},
        {L"-webkit-text-stroke", K::styleRule, F::shorthand | F::proprietary, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.name));
        // The kind is given exactly, so a name with several records, such as "width", gives the
        // record the row is about.
        const StylePropertyClass *record = store.find(c.name, c.kind, Filter::propertiesOnly);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getKind(), c.kind);
        // Equality after masking also rules out a mark that the row doesn't list; testing only for
        // the expected bits would let it pass.
        EXPECT_EQ(record->getFlags() & marks, c.flags);
        EXPECT_EQ(record->isProprietary(), c.countsAsProprietary);
    }
}

TEST(StylePropertyStore, ALookUpFindsTheFirstRecordOfItsNameThatKindAndFilterAdmit)
{
    // Far longer than the names in the tables, to show that length alone does no harm and simply
    // finds nothing. The case table keeps a pointer into this string, so the string has to outlive
    // it.
    static const std::wstring kLongName(200, L'a');
    struct Case {
        const wchar_t *name;
        uint8_t kind;
        uint32_t filter;
        // Says that the name is followed by arguments. With the same kind and filter, "rotate"
        // gives the property when this is false and the function when it is true.
        bool functionArgs;
        const wchar_t *foundName;  // null: nothing found
        // Read only when a record is expected, so the rows that find nothing carry 0 here as
        // filler.
        uint8_t foundKind;
        bool foundFunction;
    };
    // Each row varies the name, kind, filter or argument flag of a look-up. The near misses "colo"
    // and "colorr" show that a name must match in full, and a filter that asks for properties only
    // and functions only at once admits neither.
    const Case cases[] = {
        {L"COLOR", K::styleRule, 0, false, L"color", K::styleRule, false},
        {L"CoLoR", K::styleRule, 0, false, L"color", K::styleRule, false},
        {L"-webkit-background-clip", K::styleRule, 0, false, L"-webkit-background-clip", K::styleRule, false},
        {L"-webkit-animation", K::styleRule, 0, false, nullptr, 0, false},
        // @media, @container and @supports blocks hold properties.
        {L"color", K::media, 0, false, L"color", K::styleRule, false},
        {L"color", K::container, 0, false, L"color", K::styleRule, false},
        {L"color", K::supports, 0, false, L"color", K::styleRule, false},
        {L"color", K::fontFace, 0, false, nullptr, 0, false},
        {L"font-family", K::fontFace, 0, false, L"font-family", K::fontFace, false},
        {L"font-family", K::styleRule, 0, false, L"font-family", K::styleRule, false},
        {L"font-family", K::fontPaletteValues, 0, false, L"font-family", K::fontPaletteValues, false},
        // Kind 2: any descriptor, the first in table order.
        {L"ascent-override", K::anyDescriptor, Filter::propertiesOnly, false, L"ascent-override", K::fontFace, false},
        {L"font-display", K::anyDescriptor, Filter::propertiesOnly, false, L"font-display", K::fontFace, false},
        {L"color", K::anyDescriptor, Filter::propertiesOnly, false, nullptr, 0, false},
        // Kind 0, filter 1: the @viewport rows stand before the properties of their names.
        {L"width", K::any, Filter::propertiesOnly, false, L"width", K::viewport, false},
        {L"zoom", K::any, Filter::propertiesOnly, false, L"zoom", K::styleRule, false},
        // Names of both a property and a function.
        {L"rotate", K::any, Filter::functionsOnly, false, L"rotate", K::styleRule, true},
        {L"rotate", K::styleRule, 0, false, L"rotate", K::styleRule, false},
        {L"rotate", K::styleRule, Filter::propertiesOnly, false, L"rotate", K::styleRule, false},
        {L"rotate", K::styleRule, 0, true, L"rotate", K::styleRule, true},
        {L"opacity", K::styleRule, Filter::functionsOnly, false, L"opacity", K::styleRule, true},
        {L"font-tech", K::styleRule, Filter::functionsOnly, false, nullptr, 0, false},
        {L"font-tech", K::supports, Filter::functionsOnly, false, L"font-tech", K::supports, true},
        {L"ROTATEX", K::any, Filter::functionsOnly, false, L"rotateX", K::styleRule, true},
        {L"nth-child", K::any, Filter::functionsOnly | Filter::propertiesOnly, false, nullptr, 0, false},
        {L"", K::any, 0, false, nullptr, 0, false},
        {L"colo", K::any, 0, false, nullptr, 0, false},
        {L"colorr", K::any, 0, false, nullptr, 0, false},
        {kLongName.c_str(), K::any, 0, false, nullptr, 0, false},
        // No folding beyond ASCII: the Kelvin sign is no "k".
        {L"\u212Aeyframes", K::any, 0, false, nullptr, 0, false},
    };
    for (const Case &c : cases) {
        // The same name appears in many rows, so the trace also gives the kind and filter to tell
        // them apart.
        SCOPED_TRACE(narrow(c.name) + " kind " + std::to_string(c.kind) + " filter " + std::to_string(c.filter));
        // A new store for each case keeps earlier look-ups from influencing the answer; the next
        // test covers that influence. The function table is loaded first, so that cases without a
        // function filter also have both tables to choose from.
        StylePropertyStore store;
        store.loadFunctions();
        const StylePropertyClass *record = store.find(c.name, c.kind, c.filter, c.functionArgs);
        if (c.foundName == nullptr) {
            EXPECT_EQ(record, nullptr);
            // Leaves before the checks below, which read the record and need it to exist.
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->getName(), c.foundName);
        EXPECT_EQ(record->getKind(), c.foundKind);
        EXPECT_EQ(record->isFunction(), c.foundFunction);
    }
}

TEST(StylePropertyStore, AnAnswerDoesNotDependOnEarlierLookUps)
{
    StylePropertyStore store;
    // The four pointers are taken before any function is asked for and compared again after the
    // function table has been appended. The test thus also requires that a record keeps its
    // address when the store grows.
    const StylePropertyClass *viewportWidth = store.find(L"width", K::viewport, 0);
    const StylePropertyClass *width = store.find(L"width", K::styleRule, 0);
    const StylePropertyClass *faceDisplay = store.find(L"font-display", K::fontFace, 0);
    const StylePropertyClass *featureDisplay = store.find(L"font-display", K::fontFeatureValues, 0);
    // If the two kinds gave the same record, the comparisons in the loop could not tell a right
    // answer from a wrong one.
    ASSERT_NE(width, viewportWidth);
    ASSERT_NE(faceDisplay, featureDisplay);
    // The second round repeats the questions after the first has left its traces: the function
    // rows have been loaded and other kinds of the same names were the last ones asked for.
    for (int round = 0; round < 2; ++round) {
        // Asks for the same name in turn with different kinds. An answer remembered by name alone
        // would return the style rule's record on the third call instead of the @viewport one.
        EXPECT_EQ(store.find(L"width", K::any, Filter::propertiesOnly), viewportWidth);
        EXPECT_EQ(store.find(L"width", K::styleRule, 0), width);
        EXPECT_EQ(store.find(L"width", K::any, Filter::propertiesOnly), viewportWidth);
        EXPECT_EQ(store.find(L"font-display", K::fontFeatureValues, 0), featureDisplay);
        EXPECT_EQ(store.find(L"font-display", K::anyDescriptor, Filter::propertiesOnly), faceDisplay);
        // In the first round this look-up brings in the function table. The two lines after it
        // then check that the property still wins when it is asked for, or when no filter is
        // given.
        EXPECT_EQ(store.find(L"rotate", K::any, Filter::functionsOnly)->isFunction(), true);
        EXPECT_EQ(store.find(L"rotate", K::any, Filter::propertiesOnly)->isFunction(), false);
        EXPECT_EQ(store.find(L"rotate", K::styleRule, 0)->isFunction(), false);
    }
    // The label of a name comes from the first of its records, too.
    const StylePropertyClass *viewportHeight = store.find(L"height", K::viewport, 0);
    // The result is dropped on purpose. The call only makes the style rule's "height" the record
    // last looked up, so that the label would come out wrong if it were taken from there.
    store.find(L"height", K::styleRule, 0);
    EXPECT_STREQ(store.getLabel(L"height"), viewportHeight->getGrammar(0));
    // Compares addresses, not text: the label made by the call before must be the one kept in the
    // @viewport record.
    EXPECT_EQ(viewportHeight->getLabelIfMade(), store.getLabel(L"height"));
}

TEST(StylePropertyStore, FunctionRecordsArriveWithTheFirstFunctionLookUp)
{
    // Follows the row count of a store to see which calls bring in the function table. A plain
    // look-up must not do so, while a question about functions must.
    StylePropertyStore store;
    EXPECT_FALSE(store.functionsLoaded());
    // Without a function filter or the argument flag, a look-up searches only what is loaded. It
    // finds no "calc" and, as the count below shows, loads nothing.
    EXPECT_EQ(store.find(L"calc", K::any, 0), nullptr);
    EXPECT_EQ(store.getCount(), propertyRows());
    EXPECT_TRUE(store.find(L"color", K::any, 0) != nullptr);
    EXPECT_EQ(store.getCount(), propertyRows());
    // Asking whether a name is a function loads the table first, since the property rows cannot
    // answer it. The capitals show that case is folded here too.
    EXPECT_TRUE(store.isFunctionName(L"CALC"));
    EXPECT_EQ(store.getCount(), allRows());
    // The same question that gave null above now has an answer, because the function rows are part
    // of the store.
    const StylePropertyClass *calc = store.find(L"calc", K::any, 0);
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->isFunction());

    // A fresh store is needed, as the first one is already loaded. Here the argument flag alone,
    // with no function filter, must trigger the loading.
    StylePropertyStore other;
    EXPECT_NE(other.find(L"calc", K::styleRule, 0, true), nullptr);
    EXPECT_EQ(other.getCount(), allRows());

    struct Case {
        const wchar_t *name;
        bool function;
    };
    // "font-tech" belongs to @supports and "nth-child" to selectors, so the answer doesn't depend
    // on the kind. "background" is known only as a property, and an empty name is no function.
    for (const Case &c : {Case{L"calc", true}, Case{L"Calc", true}, Case{L"nth-child", true}, Case{L"part", true},
                          Case{L"font-tech", true}, Case{L"background", false}, Case{L"", false}})
        EXPECT_EQ(store.isFunctionName(c.name), c.function) << narrow(c.name);
}

TEST(StylePropertyStore, TheIndexAnswersAsTheInOrderScanForEveryNameKindAndFilter)
{
    // Covers the named kinds and two bare numbers. Both ways of searching must agree on those as
    // well, whatever the kind rule makes of them.
    const uint8_t kinds[] = {K::any,
                             K::styleRule,
                             K::anyDescriptor,
                             K::colorProfile,
                             K::container,
                             K::counterStyle,
                             K::fontFeatureValues,
                             K::fontFace,
                             K::fontPaletteValues,
                             K::function,
                             K::media,
                             K::unassigned,
                             K::page,
                             K::property,
                             K::supports,
                             K::viewTransition,
                             K::viewport,
                             11,
                             200};
    StylePropertyStore store;
    // The comparison is run twice on one store, before and after the function rows arrive, so an
    // index made for the shorter list must also be right for the longer one.
    const auto compare = [&](bool loaded) {
        // Collected anew on each run, so the second run includes the function names. Names that
        // occur more than once stay in the list and are merely checked again.
        std::vector<std::wstring> names;
        for (size_t i = 0; i < store.getCount(); ++i)
            names.push_back(store.getAt(i)->getName());
        // One name without a record, to compare the two searches on a miss as well.
        names.push_back(L"no-such-name");
        // Compares the returned pointers, so among several records of one name both searches must
        // pick the same one. The scan serves as the yardstick because it simply follows table
        // order. The kind is printed as int, since a uint8_t would appear as a character.
        const auto same = [&](const std::wstring &name, uint8_t kind, uint32_t filter, bool args) {
            ASSERT_EQ(store.findLoaded(name, kind, filter, args), store.findByScan(name, kind, filter, args))
                << narrow(name.c_str()) << " kind " << int(kind) << " filter " << filter << " args " << args
                << (loaded ? " (functions loaded)" : "");
        };
        for (const std::wstring &name : names) {
            // The 19 kinds, four filter values and both argument settings make 152 questions for
            // each name. Filters 0 to 3 include the combinations as well as the single settings.
            for (const uint8_t kind : kinds)
                for (uint32_t filter = 0; filter < 4; ++filter)
                    for (const bool args : {false, true})
                        same(name, kind, filter, args);
            // Case is folded alike whatever the kind.
            std::wstring upper = name;
            // Raises ASCII letters only and leaves hyphens and digits alone: "rotateX" becomes
            // "ROTATEX" and "-moz-linear-gradient" becomes "-MOZ-LINEAR-GRADIENT".
            for (wchar_t &c : upper)
                c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
            for (uint32_t filter = 0; filter < 4; ++filter)
                same(upper, K::any, filter, false);
        }
    };
    compare(false);
    store.loadFunctions();
    compare(true);
}

TEST(StylePropertyStore, ABlockAdmitsTheRecordsTheKindRuleAllows)
{
    // Tests the kind rule on single records, without a store, so a failure here points at
    // matchesKind() and not at the index.
    struct Case {
        // The order matters, as the rule is not symmetric: the first is the kind the record has,
        // the second the kind of block the caller asks about.
        uint8_t record, asked;
        bool matches;
    };
    // Equal kinds match, and K::any admits the records tried here. The conditional blocks @media,
    // @container and @supports also take style rule records, but not a @font-face or @page
    // descriptor. K::anyDescriptor refuses style rules and the unassigned kind.
    const Case cases[] = {
        {K::styleRule, K::styleRule, true},
        {K::fontFace, K::fontFace, true},
        {K::styleRule, K::media, true},
        {K::styleRule, K::container, true},
        {K::fontFace, K::media, false},
        {K::styleRule, K::any, true},
        {K::viewport, K::any, true},
        {K::styleRule, K::supports, true},
        {K::supports, K::supports, true},
        {K::page, K::supports, false},
        {K::fontFace, K::anyDescriptor, true},
        {K::viewport, K::anyDescriptor, true},
        {K::styleRule, K::anyDescriptor, false},
        {K::unassigned, K::anyDescriptor, false},
        {K::styleRule, K::fontFace, false},
        {K::fontFace, K::styleRule, false},
        {K::page, K::viewport, false},
    };
    for (const Case &c : cases) {
        // A new record for each case, so its kind is the only thing that differs.
        StylePropertyClass record(L"x");
        record.setKind(c.record);
        EXPECT_EQ(record.matchesKind(c.asked), c.matches) << int(c.record) << " asked " << int(c.asked);
    }
    // A record whose kind has not been set must not pass for a descriptor, and neither must one
    // marked as unassigned. Setting K::page afterwards shows that the answer follows the current
    // kind.
    StylePropertyClass record(L"x");
    EXPECT_FALSE(record.isDescriptorKind());
    record.setKind(K::unassigned);
    EXPECT_FALSE(record.isDescriptorKind());
    record.setKind(K::page);
    EXPECT_TRUE(record.isDescriptorKind());
}

TEST(StylePropertyStore, BuildersKeepTheFirstAndSecondTextRule)
{
    // A description takes the first text slot and sets the described flag, so a note added after
    // it moves to the second slot.
    StylePropertyClass described(L"a");
    described.setDescription(L"description");
    described.addText(L"note");
    EXPECT_TRUE(described.isDescribed());
    EXPECT_STREQ(described.getFirstText(), L"description");
    EXPECT_STREQ(described.getSecondText(), L"note");
    // There are only two slots: a further text replaces the second one and leaves the first alone.
    described.addText(L"later note");
    EXPECT_STREQ(described.getSecondText(), L"later note");

    // Without a description the first note fills the first slot itself. The flag stays clear, and
    // that is how a reader of the record tells a note from a description.
    StylePropertyClass noted(L"b");
    noted.addText(L"note");
    EXPECT_FALSE(noted.isDescribed());
    EXPECT_STREQ(noted.getFirstText(), L"note");
    EXPECT_EQ(noted.getSecondText(), nullptr);
    EXPECT_FALSE(noted.hasSecondText());

    // A first text added after the flag was set clears it; a second one leaves it.
    StylePropertyClass flagged(L"c");
    // The order of calls counts. The flag set before a text exists is cleared by addText(), so a
    // builder has to call setDescribed() after adding the first text to keep it.
    flagged.setDescribed();
    flagged.addText(L"note");
    EXPECT_FALSE(flagged.isDescribed());
    flagged.setDescribed();
    flagged.addText(L"second");
    EXPECT_TRUE(flagged.isDescribed());

    // An empty text is stored and returned as a pointer that is not null, but hasFirstText()
    // answers false. Callers that want something to show should ask hasFirstText() and not test
    // the pointer.
    StylePropertyClass empty(L"d");
    empty.addText(L"");
    EXPECT_NE(empty.getFirstText(), nullptr);
    EXPECT_FALSE(empty.hasFirstText());

    // Grammars are kept in the order added, each with its own standard, and the number isn't
    // limited to the two the tables use. An index at or beyond the count gives null, on an empty
    // record too.
    StylePropertyClass grammars(L"e");
    EXPECT_EQ(grammars.getGrammar(0), nullptr);
    grammars.addGrammar(L"one", L"Standard A");
    grammars.addGrammar(L"two", nullptr);
    grammars.addGrammar(L"three", nullptr);
    EXPECT_EQ(grammars.getGrammarCount(), 3u);
    EXPECT_STREQ(grammars.getGrammar(0), L"one");
    EXPECT_STREQ(grammars.getStandardName(0), L"Standard A");
    EXPECT_STREQ(grammars.getGrammar(2), L"three");
    EXPECT_EQ(grammars.getStandardName(1), nullptr);
    EXPECT_EQ(grammars.getGrammar(3), nullptr);

    // One setter call sets two bits. The pseudo-class and pseudo-element values share 0x400 and
    // differ in the other bit, 0x20000 against 0x10000.
    StylePropertyClass pseudo(L"f");
    pseudo.setPseudoClassFunction();
    EXPECT_EQ(pseudo.getFlags(), 0x20400u);
    EXPECT_FALSE(pseudo.isPlainProperty());
    StylePropertyClass element(L"g");
    element.setPseudoElementFunction();
    EXPECT_EQ(element.getFlags(), 0x10400u);
}

TEST(StylePropertyStore, AStoreBuiltOnByHandFindsItsNewRecordsInOrder)
{
    // Adds records to a store by hand and checks that look-ups find them, that table rows keep
    // their precedence, and that the function table can still be loaded afterwards.
    StylePropertyStore store;
    // The returned references are used after further records, and later the function table, have
    // been added, so adding must not move existing records. The last argument decides the avoid
    // mark: 1 sets it here, and 0 leaves it clear below.
    StylePropertyClass &first = store.addProprietaryEx(L"-x-thing", L"a | b", 1);
    // A null syntax is accepted. The record still answers true to isProprietary(), so that answer
    // doesn't depend on having a syntax text.
    StylePropertyClass &second = store.addProprietaryEx(L"-x-other", nullptr, 0);
    // Reuses a name the table already has. The store keeps both records, and since the new one
    // stands later, a look-up by name and kind goes on finding the table's row.
    StylePropertyClass &obsolete = store.addObsolete(L"color", L"<color>");
    StylePropertyClass &function = store.addFunction(L"-x-fn", L"-x-fn( <a> )");
    // Four more than the property table: adding a function by hand must not bring in the function
    // table.
    EXPECT_EQ(store.getCount(), propertyRows() + 4);
    EXPECT_EQ(store.find(L"-X-THING", K::styleRule, 0), &first);
    EXPECT_TRUE(first.isAvoid() && first.isProprietary());
    EXPECT_STREQ(first.getProprietarySyntax(), L"a | b");
    EXPECT_FALSE(second.isAvoid());
    EXPECT_TRUE(second.isProprietary());
    EXPECT_TRUE(obsolete.isObsolete());
    EXPECT_STREQ(obsolete.getGrammar(0), L"<color>");
    // The table's own "color" still comes first.
    EXPECT_NE(store.find(L"color", K::styleRule, 0), &obsolete);
    // This look-up loads the function table behind the four records, which the count at the end
    // confirms. It must still return the very record added by hand, at its old address.
    EXPECT_EQ(store.find(L"-x-fn", K::any, Filter::functionsOnly), &function);
    EXPECT_TRUE(function.isFunction());
    // The function table still loads once, after the hand-built records.
    EXPECT_EQ(store.getCount(), allRows() + 4);
}

TEST(StylePropertyStore, ALabelIsTheAllowedValuesAndTheStatusWordsMadeOnce)
{
    // A label joins the values a property allows with its status words. It is made when first
    // asked for and then handed out again from the record.
    StylePropertyStore store;
    struct Case {
        const wchar_t *name;
        const wchar_t *label;  // null: no label
    };
    // The values come from the first grammar or, for rows without one, from the proprietary
    // syntax. The proprietary flag adds no word of its own, as "scrollbar-face-color" shows.
    // "height" gives the @viewport text because that row stands first, and "calc" has no label
    // here because the function rows are not loaded.
    const Case cases[] = {
        {L"font-smooth", L"\"auto | never | always | <absolute-size> | <length>\" [AVOID] [OBSOLETE]"},
        {L"accelerator", L"\"true | false\""},
        {L"scrollbar-face-color", L"a color [AVOID]"},
        {L"box-ordinal-group", L"<integer> [OBSOLETE]"},
        {L"height", L"\"<viewport-length>{1,2}\", where <viewport-length> = \"auto | <length> | <percentage>\""},
        {L"FIELD-SIZING", L"\"fixed | content\" [EXPERIMENTAL]"},
        {L"no-such-name", nullptr},
        {L"calc", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.name));
        // A name without a record must give null, not an empty text, and expectText() keeps the
        // two apart.
        expectText(store.getLabel(c.name), c.label, "label");
    }
    // Made once, kept by the record.
    const wchar_t *label = store.getLabel(L"font-smooth");
    // Compares pointers: the differently cased name must lead to the same record and to the text
    // already made, not to an equal copy.
    EXPECT_EQ(store.getLabel(L"Font-Smooth"), label);

    // Starts with old content to show that getAllowedValuesText() replaces the text and doesn't
    // append to it.
    StrStore text(L"old");
    store.find(L"accelerator", K::styleRule, 0)->getAllowedValuesText(text);
    EXPECT_STREQ(text.getString(), L"\"true | false\"");
    StylePropertyClass bare(L"bare");
    // A record with neither grammar nor syntax must clear the buffer, otherwise the values of the
    // record asked before would remain in it.
    bare.getAllowedValuesText(text);
    EXPECT_TRUE(text.isEmpty());
    // A record that exists but has nothing to say gives an empty label, while an unknown name
    // gives null.
    EXPECT_STREQ(bare.getLabel(), L"");
    StylePropertyClass all(L"all");
    // The marks are set in a different order from the one expected, which shows that the label
    // uses a fixed order. With no values in front, the text must also begin without a blank.
    all.setObsolete();
    all.setExperimental();
    all.setAvoid();
    EXPECT_STREQ(all.getLabel(), L"[EXPERIMENTAL] [AVOID] [OBSOLETE]");
}
