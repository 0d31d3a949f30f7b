// The notes of pseudo-class and pseudo-element names (support in browsers, the level that
// introduced a name, its counters per document) and the checks of a compound as a whole:
// pseudo-classes that never match together and names written twice.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AsciiCase.h"
#include "css/syntax/CssString.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleSelector.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePseudoFlags.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"

using namespace std::string_view_literals;

namespace {

using BaseArgs = StyleChecker::checkStyleSelectorSimpleBaseArgsClass;

// Limits for PseudoNotes::count, which compares them with the value addMsgCount returns after
// raising. With kThree the first three uses are noted, and from the fourth on the name stays
// silent although its counter goes on rising.
constexpr int64_t kOnce = 1;
constexpr int64_t kThree = 3;

// The comparison is exact and case-sensitive, so callers pass a name that is already folded to
// lower case, and the list must be written in lower case too.
bool isOneOf(std::wstring_view name, std::initializer_list<std::wstring_view> names)
{
    for (std::wstring_view n : names)
        if (name == n)
            return true;
    return false;
}

// Takes the stored length instead of looking for a terminator. The view copies nothing, so the
// text it came from must outlive it; callers that need a lasting or terminated string build a
// std::wstring from it.
std::wstring_view viewOf(const StrStoreBase &text)
{
    return {text.getString(), static_cast<size_t>(text.length())};
}

// One note of a name: what it says and when.
struct NoteRule {
    // Rules are written below with positional initialisers, so the order of these fields is part
    // of every rule. The three flags at the end are all bool: inserting or swapping one would
    // still compile and would change when notes appear.
    CheckMessage message;
    const wchar_t *counter;
    // A rule that gives only a message and a counter, as the cue-region ones do, is noted once.
    int64_t limit = kOnce;
    const wchar_t *supportKey = nullptr;  // the browser-support sentence's key (null: none)
    bool needsCompat = false;             // only while compatibility notes are on
    bool inSupports = false;              // also inside an @supports selector() test
    bool atName = false;                  // at the name rather than the pseudo-class
};

// The notes of one name through the run's message funnel.
class PseudoNotes {
public:
    // Engine and interpreter are dereferenced here without a test, so each method that builds a
    // PseudoNotes first returns when valargs or the interpreter is null. The object holds no
    // counters of its own: they are raised through the checker, so building a second one for the
    // same name, as notePseudoClassName does by way of notePseudoClassLevel, does not restart a
    // limit.
    PseudoNotes(StyleChecker &checker, BaseArgs &args)
        : checker(checker), engine(*checker.getEngine()), interpreter(*checker.getInterpreter()), args(args),
          supports(args.isInSupportsSelector())
    {}

    // Rules with needsCompat depend on this option. It is read from the engine at each call, while
    // the supports state is fixed at construction.
    bool compat() const { return isOutputFlag0x800(engine); }
    bool inSupports() const { return supports; }

    // The counter raised: whether the note is still due.
    bool count(const wchar_t *counter, int64_t limit) { return checker.addMsgCount(counter) <= limit; }

    // The browser-support sentence of the key; empty while reference links are off.
    std::wstring support(std::wstring_view key) const
    {
        // An empty key never reaches the lookup, so the message simply gets no support sentence.
        if (key.empty())
            return {};
        StrStore sentence;
        // The key is a view and may lack a terminator, hence the temporary std::wstring, which
        // lives until the call has returned.
        appendCaniuseNote(engine, sentence, std::wstring(key).c_str(), 0);
        // Nothing may have been appended, and then the store can hold a null pointer. Building a
        // std::wstring from null is undefined, so an empty literal takes its place.
        return sentence.getString() != nullptr ? sentence.getString() : L"";
    }

    LocStore where(bool atName = false) const
    {
        // The name token can be missing. A default LocStore then stands for no place, and raise
        // turns it into a null pointer.
        if (atName) {
            const CssString *token = args.getNameToken();
            return token != nullptr ? token->stringLocation() : LocStore();
        }
        return args.getLocation();
    }

    void raise(CheckMessage message, const LocStore &at, const CheckArgs &a = {}, CheckParts parts = {})
    {
        // A place that is not valid is handed on as null, so callers can pass whatever where()
        // gave them without testing it.
        report(interpreter, message, at.isValid() ? &at : nullptr, a, parts);
    }

    // A note by its rule: skipped inside a supports test unless it says otherwise, and without
    // compatibility notes when it needs them; then counted.
    bool note(const NoteRule &rule, const wchar_t *shown = L"")
    {
        // The order of these tests matters because count has a side effect. It comes last, so a
        // note that is held back by an @supports test, by the compatibility option or by
        // supportNoteGiven does not use up its limit. With a limit of one, counting earlier would
        // let a suppressed use silence the first one that should be shown.
        if ((supports && !rule.inSupports) || (rule.needsCompat && !compat()) ||
            !supportNoteGiven(rule.message, compat()) || !count(rule.counter, rule.limit))
            return false;
        // The sentence is built only once the note is certain. It stays in a local because the
        // report call receives a pointer into it.
        const std::wstring sentence = rule.supportKey != nullptr ? support(rule.supportKey) : std::wstring();
        raise(rule.message, where(rule.atName), {.text1 = shown, .text2 = sentence.c_str()});
        return true;
    }

    // ---- Pseudo-class levels ----
    void css3Class();
    void level4Class();
    void requiredInputNote();
    void rangeNote();

    // ---- Pseudo-class names ----
    void fullscreenMobile();

    // These are borrowed references. A PseudoNotes is meant to live on the stack for one call and
    // must not outlast the argument object it was built from.
    StyleChecker &checker;
    ValEngine &engine;
    InterpreterW &interpreter;
    BaseArgs &args;
    const bool supports;
};

// The name token's text (with its argument), as the notes show it.
std::wstring tokenText(const BaseArgs &args)
{
    // Gives an empty string when there is no token, so callers can compare and search the result
    // without a test of their own.
    const CssString *token = args.getNameToken();
    return token != nullptr ? std::wstring(viewOf(*token)) : std::wstring();
}

// ---- CSS3 pseudo-classes ----

struct Css3Note {
    CheckMessage message;
    const wchar_t *counter;
};

// Picks a message and counter for a CSS3 name, then applies one common gate and raises it. Names
// without a branch keep the general message and share its counter, so three different ones use up
// that limit together.
void PseudoNotes::css3Class()
{
    if (supports)
        return;
    // Two copies are kept: this one as the author wrote it, for the message and the support key,
    // and a folded one that only chooses the branch.
    std::wstring shown = tokenText(args);
    const std::wstring lower = asciiLowered(shown);
    Css3Note chosen{CheckMessage::cssCss3PseudoClass, L"css3_new_pseudoclass_used_msgcount"};
    // Names in one branch share a counter. After :enabled, :disabled and :enabled the limit of
    // three is spent, and a further :disabled is not noted.
    if (lower == L"disabled"sv || lower == L"enabled"sv) {
        chosen = {CheckMessage::cssCss3EnabledDisabled, L"css3_disabled_enabled_pseudoclass_used_msgcount"};
    } else if (lower == L"empty"sv) {
        chosen = {CheckMessage::cssCss3Empty, L"css3_empty_pseudoclass_used_msgcount"};
    } else if (lower == L"default"sv) {
        chosen = {CheckMessage::cssCss3Default, L"css3_default_newpseudoclass_used_msgcount"};
    } else if (isOneOf(lower, {L"first-of-type", L"last-of-type", L"only-of-type"})) {
        chosen = {CheckMessage::cssCss3OfType, L"css3newfirstandlastandonly-of-typepseudoclass_used_msgcount"};
    } else if (lower == L"only-child"sv) {
        chosen = {CheckMessage::cssCss3OnlyChild, L"css3newonly-childpseudoclass_used_msgcount"};
    } else if (lower == L"optional"sv || lower == L"required"sv) {
        // Called before the compatibility test further down, so this accessibility note can appear
        // while compatibility notes are off. It has its own counter and does not use up the
        // support note's limit.
        requiredInputNote();
        chosen = {CheckMessage::cssCss3OptionalRequired, L"css3newoptionalrequiredpseudoclass_used_msgcount"};
    } else if (lower == L"in-range"sv || lower == L"out-of-range"sv) {
        // As with the required-input note, this one does not depend on the compatibility option
        // and therefore has to come before that test.
        rangeNote();
        chosen = {CheckMessage::cssCss3Range, L"css3newoutin_of_rangepseudoclass_used_msgcount"};
    } else if (lower == L"indeterminate"sv) {
        chosen = {CheckMessage::cssCss3Indeterminate, L"css3_indeterminate_pseudoclass_used_msgcount"};
    } else if (lower == L"invalid"sv || lower == L"valid"sv) {
        chosen = {CheckMessage::cssCss3Validity, L"css3newinvalidvalidpseudoclass_used_msgcount"};
    } else if (lower == L"last-child"sv) {
        chosen = {CheckMessage::cssCss3LastChild, L"css3_lastchild_newpseudoclass_used_msgcount"};
    } else if (lower == L"root"sv) {
        chosen = {CheckMessage::cssCss3Root, L"css3newrootpseudoclass_used_msgcount"};
    } else if (lower.starts_with(L"nth-"sv)) {
        // Matches by prefix because the token text includes the argument: nth-child(2n) and
        // nth-last-child(1) both land here and share one counter.
        chosen = {CheckMessage::cssCss3Nth, L"css3newnthpseudo-classused_msgcount"};
    } else if (lower.starts_with(L"not"sv)) {
        // The argument is dropped from what is shown. For not(.a) the message text becomes "not()"
        // and the support key ":not()", whatever selector was written inside.
        shown = L"not()";
        chosen = {CheckMessage::cssCss3Not, L"css3newnotpseudo-classused_msgcount"};
    }
    // The option is tested before the counter is raised, so uses seen while compatibility notes
    // are off leave the limit untouched.
    if (!compat() || !count(chosen.counter, kThree))
        return;
    const std::wstring sentence = support(L":" + shown);
    raise(chosen.message, where(), {.text1 = shown.c_str(), .text2 = sentence.c_str()});
}

// Raised for :required and :optional when the WCAG 2 accessibility checks are on, once by its
// counter. The options are tested first so that the counter moves only when the note could be
// given.
void PseudoNotes::requiredInputNote()
{
    const StyleAccessibilityOptions options = StyleEngineReporter(engine).accessibilityOptions();
    if (!options.wcag2Accessibility() || !count(L"css_optional_required_pseudoclass_access_msgcount", kOnce))
        return;
    raise(CheckMessage::cssRequiredInputAttribute, where());
}

// Notes a range pseudo-class on a compound that does not match an input element. Without a
// compound to look at there is nothing to judge, so a null part gives no note. The counter is
// raised last, so compounds that do match input cost nothing of the limit of three.
void PseudoNotes::rangeNote()
{
    if (args.part == nullptr || args.part->matchesElement(L"input") ||
        !count(L"cssoutin_of_rangeappliestowarning_msgcount", kThree))
        return;
    raise(CheckMessage::cssRangeNotOnInput, where());
}

// ---- Level 4 pseudo-classes ----

struct Level4Note {
    // The defaults serve the level 4 names that no branch of level4Class changes. They share one
    // general message and one counter with a limit of three.
    CheckMessage message = CheckMessage::cssLevel4PseudoClass;
    const wchar_t *counter = L"css_level4_newpseudoclass_used_msgcount";
    int64_t limit = kThree;
    bool needsCompat = false;
    bool cutKey = false;    // the support key ends at the name's first "("
    bool plainKey = false;  // the support key drops a trailing "()"
};

// Works in three steps: the branches fill a Level4Note and may rewrite the shown name, one gate
// then decides whether the note is due, and last the support key is derived from the shown name.
// Branches for names that need no note return before the gate, so they raise no counter.
void PseudoNotes::level4Class()
{
    if (supports)
        return;
    std::wstring shown = tokenText(args);
    const std::wstring lower = asciiLowered(shown);
    Level4Note n;
    // Leaves limit and the two key flags at their defaults. A branch that needs other values sets
    // them itself after this call.
    const auto set = [&n](CheckMessage message, const wchar_t *counter, bool needsCompat) {
        n.message = message;
        n.counter = counter;
        n.needsCompat = needsCompat;
    };
    // Replaces the written text by a fixed spelling and so drops the argument: "current(p)" is
    // shown as "current()", "CURRENT" as "current". It also sets plainKey, so that both forms look
    // up the same support key, ":current".
    const auto functional = [&](const wchar_t *plain, const wchar_t *function) {
        shown = lower == plain ? plain : function;
        n.plainKey = true;
    };
    if (lower == L"any-link") {
        set(CheckMessage::cssLevel4AnyLink, L"css_level4_anylink_newpseudoclass_used_msgcount", true);
    } else if (lower == L"buffering" || lower == L"stalled") {
        set(CheckMessage::cssLevel4Buffering, L"css_level4_new_buffering_stalled_pseudoclass_used_msgcount", false);
    } else if (lower == L"current" || lower.starts_with(L"current(")) {
        set(CheckMessage::cssLevel4Current, L"css_level4_new_current_pseudoclass_used_msgcount", false);
        functional(L"current", L"current()");
    } else if (lower == L"focus-within") {
        set(CheckMessage::cssLevel4FocusWithin, L"css_level4_focuswithin_newpseudoclass_used_msgcount", true);
    } else if (lower == L"focus-visible") {
        // Every engine has matched it since 2022: no note.
        return;
    } else if (lower == L"future" || lower.starts_with(L"future(") || lower == L"past" || lower.starts_with(L"past(")) {
        set(CheckMessage::cssLevel4PastFuture, L"css_level4_new_past_future_pseudoclass_used_msgcount", false);
        // The past and future forms share one counter, so two notes cover all four spellings
        // together. One use of :past and one of :future already spend it.
        n.limit = 2;
        // The condition of this branch admits only names that begin with "future" or "past", so
        // the first letter is enough to tell them apart. It is read from the folded copy, because
        // the shown text may be in capitals.
        if (lower[0] == L'f')
            functional(L"future", L"future()");
        else
            functional(L"past", L"past()");
    } else if (lower.starts_with(L"has(") || lower.starts_with(L"is(")) {
        // Every engine has matched both since 2023 (:is() since 2021): no note.
        return;
    } else if (lower == L"local-link") {
        set(CheckMessage::cssLevel4LocalLink, L"css_level4_new_local_link_pseudoclass_used_msgcount", false);
    } else if (lower == L"muted" || lower == L"volume-locked") {
        set(CheckMessage::cssLevel4Muted, L"css_level4_muted_volume_locked_pseudoclass_used_msgcount", false);
    } else if (lower.starts_with(L"nth-col") || lower.starts_with(L"nth-last-col")) {
        set(CheckMessage::cssLevel4NthCol, L"css_level4_new_nth_col_pseudoclass_used_msgcount", false);
        // The two prefixes cannot be confused, since "nth-last-col" does not begin with "nth-col".
        // The argument is replaced by empty parentheses for the message, and cutKey shortens the
        // key further below.
        shown = lower.starts_with(L"nth-col") ? L"nth-col()" : L"nth-last-col()";
        n.cutKey = true;
    } else if (lower == L"modal") {
        // Every engine has matched it since 2022: its note is for older browsers.
        n.needsCompat = true;
    } else if (lower == L"open") {
        set(CheckMessage::cssLevel4Open, L"css_level4_new_open_pseudoclass_used_msgcount", false);
    } else if (lower == L"placeholder-shown") {
        set(CheckMessage::cssLevel4PlaceholderShown, L"css_level4_placeholdershown_pseudoclass_used_msgcount", true);
    } else if (lower == L"playing" || lower == L"paused" || lower == L"seeking") {
        set(CheckMessage::cssLevel4Playing, L"css_level4_playing_paused_seeking_pseudoclass_used_msgcount", false);
    } else if (lower == L"read-only" || lower == L"read-write") {
        set(CheckMessage::cssLevel4ReadOnlyWrite, L"css_level4_readonlywrite_newpseudoclass_used_msgcount", true);
    } else if (lower == L"scope") {
        set(CheckMessage::cssLevel4Scope, L"css_level4_scope_newpseudoclass_used_msgcount", true);
    } else if (lower == L"target-within") {
        set(CheckMessage::cssLevel4TargetWithin, L"css_level4_new_target_within_pseudoclass_used_msgcount", false);
    } else if (lower == L"user-invalid" || lower == L"user-valid") {
        // Every engine has matched both since 2023: no note.
        return;
    }
    // When needsCompat is false the note is due even while compatibility notes are off. As in
    // note(), the option comes before the counter so that a suppressed use is not counted.
    if ((n.needsCompat && !compat()) || !count(n.counter, n.limit))
        return;
    // The key follows the shown name, which a branch may have rewritten. With cutKey ":nth-col()"
    // becomes ":nth-col(", keeping the opening parenthesis. With plainKey ":current()" loses its
    // last two characters and becomes ":current", while ":current" has no "()" at its end and
    // stays as it is. The size test keeps the start position of the comparison from wrapping below
    // zero.
    std::wstring key = L":" + shown;
    if (n.cutKey && key.find(L'(') != std::wstring::npos)
        key.resize(key.find(L'(') + 1);
    else if (n.plainKey && key.size() > 2 && key.compare(key.size() - 2, 2, L"()") == 0)
        key.resize(key.size() - 2);
    const std::wstring sentence = support(key);
    raise(n.message, where(), {.text1 = shown.c_str(), .text2 = sentence.c_str()});
}

// ---- Single names ----

void PseudoNotes::fullscreenMobile()
{
    // Reached for :fullscreen and for :-webkit-full-screen. Both raise the same counter, so
    // whichever comes first gets the only note. The counter is left alone unless mobile checking
    // is on.
    if (supports || !isMobileChecking(engine) || !count(L"css_fullscreen_pseudoclass_mobile_compat_msgcount", kOnce))
        return;
    // The standard name is looked up for the prefixed spelling as well.
    const std::wstring sentence = support(L":fullscreen");
    raise(CheckMessage::cssFullscreenMobile, where(), {.text2 = sentence.c_str()});
}

// ---- Pseudo-element levels ----

struct ElementNote {
    // Written in lower case and without colons, because notePseudoElementLevel compares it with
    // the folded name. An entry in capitals would never match.
    const wchar_t *name;
    NoteRule rule;
};

const std::vector<ElementNote> &elementNotes()
{
    // Built on the first call and kept for the rest of the program, which is why a reference can
    // be returned. The first flag after the key is needsCompat, set for marker, placeholder and
    // backdrop. The two scroll-marker entries repeat one message, counter and key on purpose:
    // together they get three notes, not three each.
    static const std::vector<ElementNote> notes = {
        {L"details-content",
         {CheckMessage::cssDetailsContentPseudoElement, L"css_level4_details_content_pseudoelement_msgcount", kThree,
          L"::details-content"}},
        {L"file-selector-button",
         {CheckMessage::cssFileSelectorButtonPseudoElement, L"css_level4_file_selector_button_pseudoelement_msgcount",
          kOnce, L"::file-selector-button"}},
        {L"grammar-error",
         {CheckMessage::cssGrammarErrorPseudoElement, L"css_level4_grammar_error_pseudoelement_msgcount", kOnce,
          L"::grammar-error"}},
        {L"marker",
         {CheckMessage::cssMarkerPseudoElement, L"css_marker_pseudoelement_used_msgcount", kOnce, L"::marker", true}},
        {L"placeholder",
         {CheckMessage::cssPlaceholderPseudoElement, L"css_placeholder_pseudoelement_used_msgcount", kOnce,
          L"::placeholder", true}},
        {L"selection",
         {CheckMessage::cssSelectionPseudoElement, L"css_selection_pseudoelement_used_msgcount", kOnce,
          L"::selection"}},
        {L"spelling-error",
         {CheckMessage::cssSpellingErrorPseudoElement, L"css_level4_spelling_error_pseudoelement_msgcount", kOnce,
          L"::spelling-error"}},
        {L"target-text",
         {CheckMessage::cssTargetTextPseudoElement, L"css_level4_target_text_pseudoelement_msgcount", kOnce,
          L"::target-text"}},
        {L"backdrop",
         {CheckMessage::cssBackdropPseudoElement, L"css_backdrop_pseudoelement_used_msgcount", kOnce, L"::backdrop",
          true}},
        {L"checkmark",
         {CheckMessage::cssCheckmarkPseudoElement, L"css_checkmark_pseudoelement_used_msgcount", kThree,
          L"::checkmark"}},
        {L"column",
         {CheckMessage::cssColumnPseudoElement, L"css_column_pseudoelement_used_msgcount", kThree, L"::column"}},
        {L"picker-icon",
         {CheckMessage::cssPickerIconPseudoElement, L"css_picker_icon_pseudoelement_used_msgcount", kThree,
          L"::picker-icon"}},
        {L"scroll-marker",
         {CheckMessage::cssScrollMarkerPseudoElement, L"css_scroll_marker_pseudoelement_used_msgcount", kThree,
          L"::scroll-marker"}},
        {L"scroll-marker-group",
         {CheckMessage::cssScrollMarkerPseudoElement, L"css_scroll_marker_pseudoelement_used_msgcount", kThree,
          L"::scroll-marker"}},
    };
    return notes;
}

}  // namespace

// ---- Pseudo-classes ----

void StyleChecker::notePseudoClassName(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view name)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    // Dispatches on the bare name. Some names have a note of their own and stop there; focus and
    // validity names get their special notes and then the level note; all others go straight to
    // notePseudoClassLevel, which decides by the flags.
    PseudoNotes notes(*this, args);
    // The flag decides here, not the name, and it wins over all name tests below.
    if ((args.flags & PseudoFlag::langName) != 0) {
        notes.note(
            {CheckMessage::cssLangPseudoClass, L"css_lang_pseudoclass_used_msgcount", kOnce, nullptr, true, true});
        return;
    }
    const std::wstring lower = asciiLowered(name);
    // This cast is not checked. The caller must pass an object that really is of the derived
    // colon-arguments type; the focus and validity branches use it as one.
    auto &classArgs = static_cast<checkStyleSelectorSimpleP1ColonArgsClass &>(args);
    if (lower == L"autofill"sv) {
        notes.note({CheckMessage::cssAutofillPseudoClass, L"css_autofill_pseudoclass_used_msgcount", kOnce,
                    L":autofill", true});
    } else if (lower == L"blank"sv) {
        notes.note({CheckMessage::cssBlankPseudoClass, L"css_blank_pseudoclass_used_msgcount", kThree, L":blank"});
    } else if (lower == L"defined"sv) {
        notes.note(
            {CheckMessage::cssDefinedPseudoClass, L"css_defined_pseudoclass_used_msgcount", kOnce, L":defined", true});
    } else if (lower == L"focus"sv || lower == L"focus-visible"sv) {
        // The focus notes come first and the level note second, each with its own counters, so one
        // being spent does not hold back the other.
        addFocusPseudoClassNotes(classArgs);
        notePseudoClassLevel(args);
    } else if (lower == L"fullscreen"sv) {
        notes.note({CheckMessage::cssFullscreenPseudoClass, L"css_fullscreen_pseudoclass_used_msgcount", kOnce,
                    L":fullscreen"});
        // Separate from the general note just above: it has its own counter and appears only when
        // mobile checking is on.
        notes.fullscreenMobile();
    } else if (lower == L"has-slotted"sv) {
        notes.note({CheckMessage::cssHasSlottedPseudoClass, L"css_has_slotted_pseudoclass_used_msgcount", kThree,
                    L":has-slotted"});
    } else if (lower == L"link"sv) {
        // A tip, not a support note: it has no support key, does not depend on the compatibility
        // option and is also given inside an @supports selector() test.
        notes.note(
            {CheckMessage::cssLinkPseudoClassTip, L"css_link_pseudoclass_tip_msgcount", kOnce, nullptr, false, true});
    } else if (lower.starts_with(L"matches("sv)) {
        notes.note({CheckMessage::cssMatchesRenamed, L"css_matches_pseudoclass_used_msgcount", kThree, L":matches("});
    } else if (lower == L"picture-in-picture"sv) {
        notes.note({CheckMessage::cssPictureInPicturePseudoClass, L"css_picture_in_picture_pseudoclass_used_msgcount",
                    kOnce, L":picture-in-picture"});
    } else if (lower == L"target"sv) {
        notes.note(
            {CheckMessage::cssTargetPseudoClass, L"css_target_pseudoclass_used_msgcount", kOnce, nullptr, true, true});
    } else if (isOneOf(lower, {L"invalid", L"user-invalid", L"user-valid", L"valid"})) {
        addValidityPseudoClassNote(classArgs);
        notePseudoClassLevel(args);
    } else {
        notePseudoClassLevel(args);
    }
}

// Turns the flag word into a CSS3 or level 4 note. The css3 test comes first, so a name that
// carries both level flags gets the CSS3 note only. A name with neither gets none.
void StyleChecker::notePseudoClassLevel(checkStyleSelectorSimpleBaseArgsClass &args)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    PseudoNotes notes(*this, args);
    const uint32_t flags = args.flags;
    // Both bits must be set, so a level flag alone is not enough. Flags 0x802 masked with 0x2002
    // leave 0x2, which is not equal, so the second test is tried: 0x802 masked with 0x802 is equal
    // and gives the level 4 note.
    if ((flags & (PseudoFlag::css3 | PseudoFlag::knownClass)) == (PseudoFlag::css3 | PseudoFlag::knownClass))
        notes.css3Class();
    else if ((flags & (PseudoFlag::level4 | PseudoFlag::knownClass)) == (PseudoFlag::level4 | PseudoFlag::knownClass))
        notes.level4Class();
}

// Called with the result of a name's own check. The name must already be in lower case and still
// carry its argument, since several branches look for the opening parenthesis. Only the host(,
// host-context( and where( branches depend on passed; the others note the name whether or not its
// check succeeded.
void StyleChecker::notePseudoClassCheck(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view lower,
                                        bool passed)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    PseudoNotes notes(*this, args);
    if (lower.starts_with(L"active-view-transition")) {
        notes.note({CheckMessage::cssActiveViewTransitionPseudoClass,
                    L"css_active_view_transition_pseudoclass_used_msgcount", kOnce, L":active-view-transition"});
    } else if (lower.starts_with(L"dir")) {
        // Every engine has matched :dir() since 2023: no support note.
    } else if (lower.starts_with(L"heading")) {
        notes.note(
            {CheckMessage::cssHeadingPseudoClass, L"css_heading_pseudoclass_used_msgcount", kThree, L":heading"});
    } else if (lower == L"host") {
        // The last three flags read: needs compatibility notes, not inside a supports test, placed
        // at the name instead of the whole pseudo-class.
        notes.note({CheckMessage::cssHostPseudoClass, L"css_host_pseudoclass_used_msgcount", kOnce, L":host", true,
                    false, true});
    } else if (lower.starts_with(L"host(")) {
        // "host" was compared exactly above, so the function form needs its own prefix with the
        // parenthesis. When the check failed, no support note is added and the counter is not
        // raised.
        if (passed)
            notes.note({CheckMessage::cssHostFunctionPseudoClass, L"css_hostfunc_pseudoclass_used_msgcount", kOnce,
                        L":host(", true, false, true});
    } else if (lower.starts_with(L"host-context(")) {
        if (passed)
            notes.note({CheckMessage::cssHostContextPseudoClass, L"css_hostcontext_pseudoclass_used_msgcount", kOnce,
                        L":host-context", false, false, true});
    } else if (lower == L"popover-open") {
        notes.note({CheckMessage::cssPopoverOpenPseudoClass, L"css_popover_open_pseudoclass_used_msgcount", kOnce,
                    L":popover-open"});
    } else if (lower.starts_with(L"state(")) {
        notes.note({CheckMessage::cssStatePseudoClass, L"css_state_pseudoclass_used_msgcount", kOnce, L":state()"});
    } else if (lower.starts_with(L"target-after") || lower.starts_with(L"target-before")) {
        // This note shows the name as written, since one message serves the target-before and
        // target-after forms. The string is a named local because note() takes a bare pointer into
        // it.
        const std::wstring written = tokenText(args);
        notes.note({CheckMessage::cssTargetBeforeAfterPseudoClass, L"css_target_before_after_pseudoclass_used_msgcount",
                    kThree, written.c_str()});
    } else if (lower.starts_with(L"target-current")) {
        notes.note({CheckMessage::cssTargetCurrentPseudoClass, L"css_target_current_pseudoclass_used_msgcount", kThree,
                    L":target-current"});
    } else if (lower.starts_with(L"where(")) {
        if (passed)
            notes.note({CheckMessage::cssWherePseudoClass, L"css_where_pseudoclass_used_msgcount", kOnce, L":where(",
                        true, false, true});
    } else if (lower == L"-webkit-full-screen") {
        notes.fullscreenMobile();
    }
}

// Raises its message for each :not() found inside another one: there is no counter, so only the
// compatibility option limits it.
void StyleChecker::noteNestedNot(checkStyleSelectorSimpleBaseArgsClass &args)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    PseudoNotes notes(*this, args);
    if (notes.compat() && args.isInNot())
        notes.raise(CheckMessage::cssNotInNot, notes.where());
}

// Notes a :not() whose argument holds more than one selector. A null argument or a single selector
// gives no note. It is counted apart from the CSS3 note for :not(), so both can appear for the
// same use.
void StyleChecker::noteNotSelectorList(checkStyleSelectorSimpleBaseArgsClass &args, const StyleRule *argument)
{
    if (valargs == nullptr || getInterpreter() == nullptr || argument == nullptr || argument->selectorCount() < 2)
        return;
    PseudoNotes notes(*this, args);
    if (!notes.compat() || !notes.count(L"css_not_pseudoclass_used_msgcount", kOnce))
        return;
    // At the argument: from after "not(" up to the closing parenthesis.
    LocStore at = notes.where(true);
    // For "not(a, b)" the parenthesis is at index 3, so the place starts at offset 4. The text has
    // 9 characters, and 9 - 3 - 2 gives a length of 4, exactly "a, b". The sum takes for granted
    // that the text ends with the closing parenthesis. Without a token or a parenthesis the place
    // stays at the name.
    const std::wstring text = tokenText(args);
    const size_t open = text.find(L'(');
    if (const CssString *token = args.getNameToken(); token != nullptr && open != std::wstring::npos) {
        token->getLocationAt(at, static_cast<int64_t>(open + 1), 0);
        // The length is set only on a valid place; otherwise raise reports without one.
        if (at.isValid())
            at.setLength(static_cast<int64_t>(text.size() - open - 2));
    }
    const std::wstring sentence = notes.support(L":not() list");
    notes.raise(CheckMessage::cssNotSelectorList, at, {.text2 = sentence.c_str()});
}

// Meant to be called for each pseudo-class of a compound with the same argument object, because
// args.exclusive gathers the names seen so far. The message comes from the call that completes a
// pair.
void StyleChecker::checkExclusivePseudoClasses(checkStyleSelectorSimpleP1ColonArgsClass &args, std::wstring_view name)
{
    // One bit for each name, so that a pair is a mask and "both seen" is a single comparison.
    enum : uint32_t {
        valid = 0x1,
        invalid = 0x2,
        inRange = 0x4,
        outOfRange = 0x8,
        required = 0x10,
        optional = 0x20,
        readOnly = 0x40,
        readWrite = 0x80,
        link = 0x100,
        visited = 0x200,
        userValid = 0x400,
        userInvalid = 0x800,
        hover = 0x1000,  // recorded, never part of a pair
        // Like hover, it is in no entry of the pairs table and so never leads to a message.
        active = 0x2000,
    };
    static const std::unordered_map<std::wstring, uint32_t> bits = {
        {L"active", active},
        {L"hover", hover},
        {L"invalid", invalid},
        {L"in-range", inRange},
        {L"link", link},
        {L"out-of-range", outOfRange},
        {L"optional", optional},
        {L"required", required},
        {L"read-only", readOnly},
        {L"read-write", readWrite},
        {L"user-valid", userValid},
        {L"user-invalid", userInvalid},
        {L"valid", valid},
        {L"visited", visited},
    };
    // The table holds bare names, so a name with an argument is not found. Unknown names return
    // without touching the bits gathered so far.
    const auto found = bits.find(asciiLowered(name));
    if (found == bits.end())
        return;
    args.exclusive |= found->second;
    struct Pair {
        uint32_t bits;
        CheckMessage message;
    };
    // No bit occurs in two entries, so clearing one pair cannot disturb another.
    static const Pair pairs[] = {
        {valid | invalid, CheckMessage::cssExclusiveValidInvalid},
        {inRange | outOfRange, CheckMessage::cssExclusiveRange},
        {required | optional, CheckMessage::cssExclusiveRequiredOptional},
        {readOnly | readWrite, CheckMessage::cssExclusiveReadOnlyWrite},
        {link | visited, CheckMessage::cssExclusiveLinkVisited},
        {userValid | userInvalid, CheckMessage::cssExclusiveUserValidity},
    };
    for (const Pair &pair : pairs) {
        // With :valid:invalid the bits go from 0x1 to 0x3, which equals the first mask, so the
        // message is raised and both bits are cleared. A following :valid sets 0x1 alone and stays
        // silent; the pair would be reported again only after both names had been seen anew.
        if ((args.exclusive & pair.bits) != pair.bits)
            continue;
        // Cleared, so that a third name of the pair does not report it again.
        args.exclusive &= ~pair.bits;
        // The bits are recorded and cleared even when there is no run to report to.
        if (valargs != nullptr && getInterpreter() != nullptr) {
            const LocStore at = args.getLocation();
            report(*getInterpreter(), pair.message, at.isValid() ? &at : nullptr);
        }
        // Each call adds one bit and a completed pair is cleared at once, so no second pair can be
        // complete here and the remaining entries need no look.
        return;
    }
}

// Reports names written twice in one compound. The argument object decides which list is examined,
// the pseudo-elements or the pseudo-classes, so the two kinds are never compared with each other.
// It works on the whole compound, which makes one call for each kind enough.
void StyleChecker::checkDuplicatePseudos(checkStyleSelectorSimpleBaseArgsClass &args)
{
    if (valargs == nullptr || args.part == nullptr)
        return;
    const bool elements = args.isPseudoElement();
    const StyleSelectorSimple &part = *args.part;
    const size_t n = elements ? part.getPseudoElementCount() : part.getPseudoClassCount();
    if (n < 2)
        return;
    // The indexes of each name in the order of its first occurrence: every later one is one
    // repetition, reported in that order.
    const auto textAt = [&part, elements](size_t i) {
        return elements ? part.pseudoElementText(i) : part.pseudoClassText(i);
    };
    // Each group holds the indexes of one name in rising order, the first occurrence at the front.
    // The pairwise way makes groups only for repeated names; the table makes one for every name,
    // and those with a single index are passed over when reporting.
    std::vector<std::vector<size_t>> groups;
    // A compound of a few names is compared pairwise, with no table and no folded copies.
    constexpr size_t fewNames = 16;
    if (n <= fewNames) {
        // Indexed by position in the compound, which is in range because this branch runs only for
        // n up to fewNames.
        bool grouped[fewNames] = {};
        for (size_t i = 0; i < n; ++i) {
            // This name was already collected as a repetition of an earlier one. Starting a group
            // from it would report the same repetition twice.
            if (grouped[i])
                continue;
            for (size_t k = i + 1; k < n; ++k) {
                if (grouped[k] || !equalsAsciiNoCase(textAt(i), textAt(k)))
                    continue;
                // The group is opened at the first repetition. For the names a, b, A, b, a the
                // result is {0, 2, 4} and {1, 3}: index 0 collects its matches first, then index
                // 1, and the rest are skipped.
                if (!grouped[i])
                    groups.push_back({i});
                grouped[i] = grouped[k] = true;
                // The last group belongs to i, since nothing else is added while the inner loop
                // runs.
                groups.back().push_back(k);
            }
        }
        // Without a repetition the method ends here, before any place or text is worked out.
        if (groups.empty())
            return;
    } else {
        std::unordered_map<std::wstring, size_t> groupOf;
        for (size_t i = 0; i < n; ++i) {
            // The size of groups is the index the next group will get. It is stored only if the
            // folded name is new; for a known name the map keeps the old index and this value is
            // ignored.
            const auto [at, added] = groupOf.try_emplace(asciiLowered(textAt(i)), groups.size());
            if (added)
                groups.emplace_back();
            groups[at->second].push_back(i);
        }
    }
    // Each repetition at its own name: notes at one place would be one line of the report but
    // several in its counts.
    const LocStore fallback = args.getLocation();
    for (const auto &group : groups) {
        // Starts at 1 because the first occurrence is no repetition: a name written three times
        // gives two notes.
        for (size_t j = 1; j < group.size(); ++j) {
            // Tested before each note, so a long run of repetitions stops as soon as the message
            // limit is reached.
            if (isMessageLimitReached())
                return;
            // Kept as a named local, since the view taken from it and the pointer passed for its
            // location need it alive.
            const CssString token = elements ? part.pseudoElement(group[j]) : part.pseudoClass(group[j]);
            const std::wstring text(viewOf(token));
            // Widens the place by 2 for a pseudo-element and by 1 for a pseudo-class, the lengths
            // of "::" and ":". If this gives no valid place, the one of the argument object is
            // used.
            LocStore where = widenedLocation(&token, elements ? 2 : 1);
            if (!where.isValid())
                where = fallback;
            printNote(*valargs, 0, elements ? 507 : 113, placeOrNone(where), text.c_str());
        }
    }
}

// ---- Pseudo-elements ----

void StyleChecker::notePseudoElementCheck(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view lower,
                                          bool passed)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    PseudoNotes notes(*this, args);
    // The longer name is tested first. The cue forms come before the general test of passed:
    // cue-region and plain cue are noted whatever the check found, and only cue( asks for success.
    if (lower.starts_with(L"cue-region")) {
        // "cue-region" has 10 characters, so index 10 is the one right after it. An opening
        // parenthesis there means the function form, which has its own message and counter; the
        // size test keeps the access in range for the bare name.
        if (lower.size() > 10 && lower[10] == L'(')
            notes.note(
                {CheckMessage::cssCueRegionFunctionPseudoElement, L"css_cueregion_func_pseudoelement_used_msgcount"});
        else
            notes.note({CheckMessage::cssCueRegionPseudoElement, L"css_cueregion_pseudoelement_used_msgcount"});
    } else if (lower.starts_with(L"cue(")) {
        if (passed)
            notes.note({CheckMessage::cssCueFunctionPseudoElement, L"css_cue_with_arg_pseudoelement_used_msgcount",
                        kOnce, L"::cue("});
    } else if (lower == L"cue") {
        notes.note(
            {CheckMessage::cssCuePseudoElement, L"css_cue_no_arg_pseudoelement_used_msgcount", kOnce, L"::cue", true});
    } else if (!passed) {
        // From here on every branch needs a successful check, so one return replaces a test in
        // each of them.
        return;
    } else if (lower.starts_with(L"highlight(")) {
        notes.note({CheckMessage::cssHighlightPseudoElement, L"css_highlight_pseudoelement_used_msgcount", kOnce,
                    L"::highlight"});
    } else if (lower.starts_with(L"part(")) {
        notes.note(
            {CheckMessage::cssPartPseudoElement, L"css_part_pseudoelement_used_msgcount", kOnce, L"::part", true});
    } else if (lower.starts_with(L"picker(")) {
        notes.note(
            {CheckMessage::cssPickerPseudoElement, L"css_picker_pseudoelement_used_msgcount", kThree, L"::picker()"});
    } else if (lower.starts_with(L"scroll-button(")) {
        notes.note({CheckMessage::cssScrollButtonPseudoElement, L"css_scroll_button_pseudoelement_used_msgcount",
                    kThree, L"::scroll-button()"});
    } else if (lower.starts_with(L"slotted(")) {
        notes.note({CheckMessage::cssSlottedPseudoElement, L"css_slotted_pseudoelement_used_msgcount", kOnce,
                    L"::slotted", true});
    } else if (lower.starts_with(L"view-transition-group-children(")) {
        // One engine ships it, unlike the other view-transition pseudo-elements.
        notes.note({CheckMessage::cssViewTransitionGroupChildrenPseudoElement,
                    L"css_view_transition_group_children_pseudoelement_used_msgcount", kThree,
                    L"::view-transition-group-children()"});
    } else if (lower.starts_with(L"view-transition")) {
        // Takes all remaining names with this prefix. They share one counter, so three notes cover
        // the whole family. The group-children form has to be tested before this, or the prefix
        // would catch it.
        notes.note({CheckMessage::cssViewTransitionPseudoElement, L"css_view_transition_pseudoelement_used_msgcount",
                    kThree, L"::view"});
    }
}

// Gives the notes that depend on the flags of a pseudo-element. The CSS 2.1 note does not end the
// method, while the CSS3 note does, so a name flagged css3 never reaches the table of single
// names.
void StyleChecker::notePseudoElementLevel(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view name)
{
    if (valargs == nullptr || getInterpreter() == nullptr)
        return;
    PseudoNotes notes(*this, args);
    const uint32_t flags = args.flags;
    const std::wstring shown(name);
    // True only if all the given bits are set, so a level flag without pseudoElement does not
    // count.
    const auto has = [flags](uint32_t bits) { return (flags & bits) == bits; };
    if (has(PseudoFlag::css21Element | PseudoFlag::pseudoElement)) {
        // The counter stands last again: a use inside a supports test or without compatibility
        // notes does not take one of the three.
        if (notes.compat() && !notes.inSupports() && notes.count(L"css2_pseudoelement_used_two_colon_msgcount", kThree))
            notes.raise(CheckMessage::cssCss21PseudoElementTwoColons, notes.where(), {.text1 = shown.c_str()});
    }
    if (notes.inSupports())
        return;
    if (has(PseudoFlag::css3 | PseudoFlag::pseudoElement)) {
        // When the limit is spent the method returns as well, so the name does not fall through to
        // the table below.
        if (!notes.count(L"css3_new_pseudoelement_used_msgcount", kThree))
            return;
        const std::wstring sentence = notes.support(L"::" + shown);
        notes.raise(CheckMessage::cssCss3PseudoElement, notes.where(),
                    {.text1 = shown.c_str(), .text2 = sentence.c_str()});
        return;
    }
    if (!has(PseudoFlag::level4 | PseudoFlag::pseudoElement) &&
        !has(PseudoFlag::furtherName | PseudoFlag::pseudoElement))
        return;
    const std::wstring lower = asciiLowered(name);
    // A name without an entry gets no support note. Names occur once in the table, so the search
    // can stop at the first match.
    for (const ElementNote &entry : elementNotes()) {
        if (lower != entry.name)
            continue;
        notes.note(entry.rule, shown.c_str());
        break;
    }
    // The contrast note does not depend on the support note: it has its own counter and appears
    // even when the other is already spent.
    if (lower != L"selection")
        return;
    const StyleAccessibilityOptions options = StyleEngineReporter(*valargs).accessibilityOptions();
    // Needs the general accessibility option and is given once. With WCAG 2 chosen as well, the
    // same message gets an additional part; the place is the same in both cases.
    if (!options.accessibility || !notes.count(L"css_selection_pseudo_element_genacc_msgcount", kOnce))
        return;
    if (options.wcag2)
        notes.raise(CheckMessage::cssSelectionContrast, notes.where(), {}, {L"wcag-criterion"});
    else
        notes.raise(CheckMessage::cssSelectionContrast, notes.where());
}
