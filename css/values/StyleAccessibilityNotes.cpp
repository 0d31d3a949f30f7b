// The accessibility notes on CSS. Each note raises its counter of the document before it
// decides, and is given while the count is within its limit; the message rows carry the texts,
// with the reference addresses given here by role.
#include "css/values/StyleAccessibilityNotes.h"

#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/LocStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleTokenizer.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

namespace {

// Property ids (data/css/property-ids.cssids) the notes name.
enum : uint32_t {
    animationId = CssPropertyId::animation,
    animationNameId = CssPropertyId::animationName,
    transitionId = CssPropertyId::transition,
    transitionPropertyId = CssPropertyId::transitionProperty
};

// The limits are inclusive: a note is dropped when its freshly raised count is greater, so with
// kThree the counts 1, 2 and 3 go through and 4 stays silent.
constexpr int64_t kOnce = 1;
constexpr int64_t kThree = 3;
constexpr int64_t kFive = 5;

// Default options stand in when the object has no reporter, so the notes can test options without
// a null check of their own.
StyleAccessibilityOptions optionsOf(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr ? reporter->accessibilityOptions() : StyleAccessibilityOptions{};
}

// Raises the counter and answers the new count (0 without a reporter).
int64_t raise(StyleObject &object, const wchar_t *counter)
{
    StyleReporter *reporter = object.getValArgs();
    // The 0 is below each limit, so a missing reporter does not stop a note at the count test.
    // addViewportFontSizeNote relies on this too: a count above 0 proves that a reporter exists.
    return reporter != nullptr ? reporter->bumpCounter(counter, 1) : 0;
}

LocStore tokenPlace(const StyleObject &object, const StyleValueToken &token)
{
    return object.tokenLocation(token);
}

// The pointer refers to the caller's own LocStore, so that object must live until the report call
// returns. The notes keep it in a local variable or a reference parameter for this reason.
const LocStore *orNone(const LocStore &where)
{
    return where.isValid() ? &where : nullptr;
}

// The result is a view into the same characters, not a copy, and is empty when the text is all
// white space. It must not outlive the text it was cut from.
std::wstring_view trimmed(std::wstring_view text)
{
    const auto space = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text notes of success criterion 1.4.8 share one pattern; a row says what differs.
struct TextNoteRow {
    // One row drives addTextNote: the counter is raised first, then the gate chooses between the
    // two messages. Rows that shared a counter name would also share the limit of three.
    const wchar_t *counter;
    CheckMessage base;     // the WCAG gate off
    CheckMessage aaa;      // the gate on with Level AAA
    bool gateIsOption512;  // the gate: the WCAG 2 option of validatorflags3, else WCAG 2 checking
    const wchar_t *link;   // null: none
    // True makes addTextNote skip its own test of the accessibility option; the remaining tests,
    // quiet mode included, still apply.
    bool callerTestsAccessibility = false;
};

const TextNoteRow kCondensed{L"css_font_stretch_too_condensed_acc_msgcount", CheckMessage::cssCondensedFont,
                             CheckMessage::cssCondensedFontAAA, true, accessibilitylinks::productVisualPresentation};
const TextNoteRow kItalic{L"css_font_style_italic_large_sections_acc_msgcount", CheckMessage::cssItalicText,
                          CheckMessage::cssItalicTextAAA, true, accessibilitylinks::productVisualPresentation};
const TextNoteRow kThin{L"css_font_weight_too_thin_acc_msgcount", CheckMessage::cssThinFontWeight,
                        CheckMessage::cssThinFontWeightAAA, false, nullptr};
const TextNoteRow kJustified{L"css_text_justified_acc_msgcount", CheckMessage::cssJustifiedText,
                             CheckMessage::cssJustifiedTextAAA,  false,
                             accessibilitylinks::techniqueG169,  true};
const TextNoteRow kLineHeight{L"css_line_height_too_small_acc_msgcount", CheckMessage::cssLineHeightSmall,
                              CheckMessage::cssLineHeightSmallAAA, false,
                              accessibilitylinks::productVisualPresentation};

// With the WCAG gate on and Level AAA off nothing is shown, but the count stays raised. Nothing
// is counted while an alternative is tried quietly.
void addTextNote(StyleObject &object, const TextNoteRow &row, const LocStore &where)
{
    const StyleAccessibilityOptions options = optionsOf(object);
    // This test stands before the raise, so text seen in quiet mode or with accessibility checking
    // off does not use up one of the three notes.
    if (object.isQuiet() || (!row.callerTestsAccessibility && !options.accessibility))
        return;
    if (raise(object, row.counter) > kThree)
        return;
    // The gate decides twice: it demands Level AAA below, and it picks the message. When the AAA
    // message is reported, the level is therefore known to be on; the base message goes out
    // whatever the level.
    const bool gate = row.gateIsOption512 ? options.wcag2Option512 : options.wcag2;
    if (gate && !options.levelAAA)
        return;
    object.reportAt(gate ? row.aaa : row.base, orNone(where), {.text1 = row.link});
}

// The font-weight read as a number.
bool isThinWeight(std::wstring_view value)
{
    value = trimmed(value);
    std::string digits;
    for (wchar_t c : value) {
        // Without this test the cast to char could turn a foreign character into a digit: U+0131
        // would be cut down to 0x31, which is "1".
        if (c > 0x7F)
            return false;
        digits.push_back(static_cast<char>(c));
    }
    double weight = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), weight);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be compared as well. It ignores the locale, which keeps the point as the decimal sign.
    return error == std::errc() && end == digits.data() + digits.size() && weight >= 1 && weight <= 300;
}

// The relative length units, in the order the search tries them.
constexpr std::array<std::wstring_view, 42> kRelativeUnits = {
    L"lvmax", L"lvmin", L"svmax", L"svmin", L"dvmax", L"dvmin", L"cqmax", L"cqmin", L"rcap", L"vmin", L"vmax",
    L"rem",   L"rlh",   L"lvh",   L"lvw",   L"svh",   L"svw",   L"dvh",   L"dvw",   L"lvb",  L"lvi",  L"svb",
    L"svi",   L"dvb",   L"dvi",   L"cqw",   L"cqh",   L"cqi",   L"cqb",   L"cap",   L"rch",  L"rex",  L"ric",
    L"ch",    L"em",    L"ex",    L"ic",    L"lh",    L"vh",    L"vw",    L"vi",    L"vb"};

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

// Two traces: in "10rem + 2px" the unit rem is found at 2, right after "0", and the answer is
// true. In "item + 5px" em is found at 2 after "t", the search goes on from 4, finds no further
// unit and answers false.
bool calcTextHasRelativeUnit(std::wstring_view text)
{
    // The search: from the position, the first unit of the list (in list order) that occurs at
    // or after it; after a digit it counts, else the search goes on two characters past it.
    // Every unit's occurrences are found once and passed over as the position advances, so the
    // whole search stays linear.
    std::wstring folded(text);
    // Folding replaces characters one for one, so positions found in the copy keep their meaning
    // and the digit test can use the copy too.
    for (wchar_t &c : folded)
        c = asciiToLower(c);
    // Each list is filled from left to right and so is sorted ascending. The loop below depends on
    // that order when it drops entries from the front.
    std::array<std::vector<size_t>, kRelativeUnits.size()> occurrences;
    for (size_t u = 0; u < kRelativeUnits.size(); ++u)
        for (size_t at = folded.find(kRelativeUnits[u]); at != std::wstring::npos;
             at = folded.find(kRelativeUnits[u], at + 1))
            occurrences[u].push_back(at);
    // For each unit, the index of its first occurrence not yet passed. It can only grow, because
    // position only grows; this is what keeps the repeated search from rescanning the lists.
    std::array<size_t, kRelativeUnits.size()> next{};
    size_t position = 0;
    for (;;) {
        size_t found = std::wstring::npos;
        // The loop ends at the first unit in list order with an occurrence left, not at the
        // leftmost occurrence in the text. Reordering kRelativeUnits can therefore change which
        // position is examined next.
        for (size_t u = 0; u < kRelativeUnits.size() && found == std::wstring::npos; ++u) {
            const std::vector<size_t> &list = occurrences[u];
            while (next[u] < list.size() && list[next[u]] < position)
                ++next[u];
            if (next[u] < list.size())
                found = list[next[u]];
        }
        if (found == std::wstring::npos)
            return false;
        // The test for 0 keeps the index in range when the text begins with a unit.
        if (found > 0 && isAsciiDigit(folded[found - 1]))
            return true;
        // Two characters is the length of the shortest units. In "2 rem" the unit rem is found at
        // 2 and the search resumes at 4, so the em inside it at 3 is not examined separately.
        position = found + 2;
    }
}

void addHoverNote(StyleReporter &reporter, const LocStore *where)
{
    const StyleAccessibilityOptions options = reporter.accessibilityOptions();
    if (!options.mobile && !options.accessibility)
        return;
    // Raised after the options test, so a ":hover" met with both options off leaves the one note
    // unspent. The single raise serves both reports; a second one between them would silence the
    // accessibility note.
    if (reporter.bumpCounter(L"css_hover_pseudoclass_mobile_and_access_msgcount", 1) > kOnce)
        return;
    const CheckArgs args{.text1 = accessibilitylinks::hoverPseudoClass};
    if (options.mobile)
        reporter.report(CheckMessage::cssHoverMobile, args, {}, where);
    if (options.accessibility)
        reporter.report(CheckMessage::cssHoverAccessibility, args, {}, where);
}

void addAbsoluteUnitsNote(StyleObject &declaration)
{
    const StyleAccessibilityOptions options = optionsOf(declaration);
    if (declaration.isQuiet() || !options.wcag2Accessibility() || !options.levelAA)
        return;
    // The list carries no length; the null entry marks its end and has to stay last when names are
    // added.
    static const wchar_t *const images[] = {L"img", nullptr};
    // Tested before the raise, so image rules do not consume the three notes meant for text
    // containers.
    if (declaration.allSelectorsEndInElement(images))
        return;
    if (raise(declaration, L"numcssabsunitsforblock_msgcount") > kThree)
        return;
    const LocStore where = declaration.getValueLocation();
    declaration.reportAt(CheckMessage::cssAbsoluteUnitsText, orNone(where),
                         {.text1 = accessibilitylinks::techniqueC28, .text2 = accessibilitylinks::techniqueG146});
}

void addCalcFontSizeNote(StyleObject &arguments)
{
    const StyleAccessibilityOptions options = optionsOf(arguments);
    if (!options.accessibility || arguments.isQuiet() || !options.wcag2Option512 || !options.levelAA)
        return;
    // The arguments may sit several levels deep in other values, so the property is taken from the
    // outermost object. If that is not a plain declaration, there is no font size to judge.
    const StyleObject *outermost = getOutermost(arguments);
    if (!isPlainDeclaration(*outermost))
        return;
    const std::wstring_view property = outermost->asPropertyName();
    if (!equalsNoCase(property, L"font-size") && !equalsNoCase(property, L"font"))
        return;
    // Sums that already contain a relative unit leave before the raise: "1rem + 2px" costs
    // nothing, while "10px + 2px" is counted and reported.
    if (calcTextHasRelativeUnit(arguments.getValueText()))
        return;
    if (raise(arguments, L"css_calc_func_WCAG20_144_msgcount") > kThree)
        return;
    const LocStore where = arguments.getValueLocation();
    arguments.reportAt(CheckMessage::cssCalcFontSizeRelativeUnit, orNone(where),
                       {.text1 = accessibilitylinks::calcAccessibility});
}

void addCondensedFontNote(StyleObject &declaration, const StyleValueToken &token)
{
    addTextNote(declaration, kCondensed, tokenPlace(declaration, token));
}

void addItalicTextNote(StyleObject &declaration, const StyleValueToken &token)
{
    addTextNote(declaration, kItalic, tokenPlace(declaration, token));
}

// No token is passed in, so the whole value text is judged and the note is placed at the value.
void addThinFontWeightNote(StyleObject &declaration)
{
    if (isThinWeight(declaration.getValueText()))
        addTextNote(declaration, kThin, declaration.getValueLocation());
}

void addJustifiedTextNote(StyleObject &declaration, const StyleValueToken &token)
{
    addTextNote(declaration, kJustified, tokenPlace(declaration, token));
}

// The number itself is not compared here; the caller has to decide that the line height is too
// small before calling.
void addLineHeightNote(StyleObject &declaration, const StyleValueToken &token)
{
    addTextNote(declaration, kLineHeight, tokenPlace(declaration, token));
}

void addViewportFontSizeNote(StyleObject &declaration)
{
    const StyleAccessibilityOptions options = optionsOf(declaration);
    if (declaration.isQuiet() || !options.accessibility || !options.wcag2 || !options.levelAA)
        return;
    // Checked before the raise, so a second viewport unit in a declaration that already has its
    // note neither repeats it nor costs a count.
    if (declaration.hasIssuedMessage(kViewportFontSizeNoteId))
        return;
    const wchar_t *counter = L"css_viewportunit_font_size_access_msgcount";
    const int64_t count = raise(declaration, counter);
    if (count > kThree)
        return;
    const LocStore where = declaration.getValueLocation();
    const int32_t answer = declaration.reportAt(CheckMessage::cssViewportFontSize, orNone(where),
                                                {.text1 = accessibilitylinks::fluidTypeArticle});
    // A message the store refused (a filtered id, say) does not use up one of the notes.
    if ((answer & StyleReporter::notKept) != 0) {
        // A count above 0 means raise found a reporter, so getValArgs can be used without a null
        // test. Example: two notes were kept and the third is refused; the count goes from 3 back
        // to 2, and a later declaration can still get the third.
        if (count > 0)
            declaration.getValArgs()->bumpCounter(counter, -1);
        return;
    }
    // Recorded only once the message was kept. After a refusal the declaration stays unmarked and
    // may be tried again.
    declaration.addIssuedMessage(kViewportFontSizeNoteId);
}

bool addFocusOutlineNote(StyleObject &declaration, const StyleValueToken &token)
{
    const StyleAccessibilityOptions options = optionsOf(declaration);
    if (!options.accessibility)
        return false;
    // Past the limit the answer is still true: the case counts as handled. With false,
    // addOutlineRemovalNote would go on to its general note for the same outline.
    if (raise(declaration, L"focusoutlinenonewithaccesschecking_msgcount") > kFive)
        return true;
    const LocStore where = declaration.tokenEndLocation(token);
    const CheckArgs args{.text1 = accessibilitylinks::failureF78};
    // Both WCAG branches give the same message; the option only adds L"wcag21" to the call.
    if (!options.wcag2)
        declaration.reportAt(CheckMessage::cssFocusOutlineRemoved, orNone(where), args);
    else if (options.wcag2Option512)
        declaration.reportAt(CheckMessage::cssFocusOutlineRemovedWcag2, orNone(where), args, {L"wcag21"});
    else
        declaration.reportAt(CheckMessage::cssFocusOutlineRemovedWcag2, orNone(where), args);
    return true;
}

void addOutlineRemovalNote(StyleObject &declaration, const StyleValueToken &token)
{
    if (declaration.isQuiet())
        return;
    // The order matters: the :focus note is tried, and its counter raised, only for a rule that
    // uses the pseudo-class. A false answer, with accessibility checking off, falls through to the
    // general note.
    if (declaration.ruleUsesPseudoClass(L"focus") && addFocusOutlineNote(declaration, token))
        return;
    const StyleAccessibilityOptions options = optionsOf(declaration);
    const LocStore where = tokenPlace(declaration, token);
    const CheckArgs args{.text1 = accessibilitylinks::outlineAccessibility};
    // The two modes have separate counters and limits: five notes with accessibility checking, one
    // without. The return keeps the first mode from also reaching the second counter.
    if (options.accessibility) {
        if (raise(declaration, L"css_outline_none_with_access_checking_msgcount") > kFive)
            return;
        declaration.reportAt(options.wcag2 ? CheckMessage::cssOutlineRemovedWcag2
                                           : CheckMessage::cssOutlineRemovedAccessibility,
                             orNone(where), args);
        return;
    }
    if (raise(declaration, L"css_outline_none_no_access_checking_msgcount") > kOnce)
        return;
    declaration.reportAt(CheckMessage::cssOutlineRemoved, orNone(where), args);
}

void addAnimationSeizureNote(StyleObject &declaration)
{
    const StyleAccessibilityOptions options = optionsOf(declaration);
    if (!options.wcag2Accessibility() || declaration.isQuiet())
        return;
    const uint32_t id = declaration.getPropertyId();
    // The value "none" excuses these four properties only. On another property the word is not
    // looked at and the note goes on to the count.
    const bool listed = id == animationId || id == animationNameId || id == transitionId || id == transitionPropertyId;
    if (listed && equalsNoCase(trimmed(declaration.getValueText()), L"none"))
        return;
    if (raise(declaration, L"access_anim_seizure_WCAG23_msgcount") > kOnce)
        return;
    // This note is placed at the declaration itself, not at its value as most of the neighbouring
    // notes are.
    const LocStore where = declaration.getLocation();
    declaration.reportAt(
        CheckMessage::cssAnimationSeizure, orNone(where),
        {.text1 = options.wcag2Option512 ? accessibilitylinks::seizuresWcag21 : accessibilitylinks::seizuresWcag20});
}

void addScaleAnimationNote(StyleObject &arguments)
{
    const StyleAccessibilityOptions options = optionsOf(arguments);
    if (!options.accessibility || arguments.isQuiet() || !options.wcag2Option512 || !options.levelAAA)
        return;
    // The count is raised after all option tests, so only calls that could be reported use up the
    // three notes.
    if (raise(arguments, L"css_scale_func_WCAG21_233_msgcount") > kThree)
        return;
    const LocStore where = arguments.getValueLocation();
    arguments.reportAt(CheckMessage::cssScaleAnimation, orNone(where),
                       {.text1 = accessibilitylinks::transformAccessibility});
}
