// The pseudo-class and pseudo-element checks of a compound selector: each name is classified by
// the level and vendor tables, the functional ones have their arguments checked (a selector
// argument becomes a rule of its own), and unknown names, misplaced pseudo-elements and wrong
// colon counts are reported.
#include <cwctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleSelector.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleSelectorFunctions.h"
#include "css/values/StyleVendorExtension.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePseudoFlags.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/PseudoNames.h"
#include "vocab/VendorPrefixes.h"
#include "vocab/VocabularyLists.h"

using namespace std::string_view_literals;

namespace {

// The name token being checked, made in place from the compound: the args point at it until the
// next one is made, and the checks after a compound's names read the last one.
class CurrentToken {
public:
    // The factory's result initialises the token directly, with no move or copy of the finished
    // CssString. A reference returned by an earlier call is dead once this one starts, because the
    // old token goes first.
    template <class Make>
    const CssString &make(Make make)
    {
        held.reset();
        held.emplace(make);
        return held->token;
    }

private:
    struct Held {
        template <class Make>
        explicit Held(Make make) : token(make())
        {}
        CssString token;
    };
    std::optional<Held> held;
};

using namespace PseudoFlag;

// The tables a folded name stands in, one bit each.
enum : uint32_t {
    // One name can carry several bits, for example a class bit and an element bit. What it then
    // counts as is decided by the order of the tests in classifyByTables, not by the bit values.
    inCss2Class = 1u << 0,
    inCss3Class = 1u << 1,
    inLevel4Class = 1u << 2,
    inOtherClass = 1u << 3,
    inFurtherClass = 1u << 4,
    inCss2Element = 1u << 5,
    inCss3Element = 1u << 6,
    inLevel4Element = 1u << 7,
    inFurtherElement = 1u << 8,
    inMozillaClass = 1u << 9,
    inMozillaElement = 1u << 10,
    inMicrosoftClass = 1u << 11,
    inMicrosoftElement = 1u << 12,
    inWebkitClass = 1u << 13,
    inWebkitElement = 1u << 14,
    // This bit is for element names and the next one is for class names. checkScrollbarName
    // accepts a name with the class bit if the compound also has an element from the scrollbar
    // list.
    inWebkitScrollbar = 1u << 15,
    inScrollbarClass = 1u << 16,
};

// Every table in one hashed index, so that a compound of many names costs one look-up each.
const std::unordered_map<std::wstring, uint32_t> &tableIndex()
{
    // Built on the first call and shared afterwards; the language makes this initialisation happen
    // once, even with several threads. Nothing changes the map later, so the returned reference
    // stays valid.
    static const std::unordered_map<std::wstring, uint32_t> index = [] {
        std::unordered_map<std::wstring, uint32_t> built;
        const auto add = [&built](const wchar_t *const *list, uint32_t bit) {
            // The test reads the first character of the pointed-to string, so each list must end
            // with an empty string. A null pointer at the end would be dereferenced.
            for (; **list != 0; ++list)
                built[asciiLowered(*list)] |= bit;
        };
        // A new key starts at 0 and further lists add their bits to it, so the order of these
        // calls has no effect on the result.
        add(pseudoClassLists[pseudoClassCss2], inCss2Class);
        add(pseudoClassLists[pseudoClassCss3], inCss3Class);
        add(pseudoClassLists[pseudoClassLevel4], inLevel4Class);
        add(pseudoClassLists[pseudoClassOtherSpec], inOtherClass);
        add(pseudoClassLists[pseudoClassFurther], inFurtherClass);
        add(pseudoElementLists[pseudoElementCss2], inCss2Element);
        add(pseudoElementLists[pseudoElementCss3], inCss3Element);
        add(pseudoElementLists[pseudoElementLevel4], inLevel4Element);
        add(pseudoElementLists[pseudoElementFurther], inFurtherElement);
        add(pseudoElementLists[pseudoElementMozilla], inMozillaElement);
        add(pseudoElementLists[pseudoElementMicrosoft], inMicrosoftElement);
        add(pseudoElementLists[pseudoElementWebkit], inWebkitElement);
        add(pseudoElementLists[pseudoElementWebkitScrollbar], inWebkitScrollbar);
        add(pseudoClassesMozilla, inMozillaClass);
        add(pseudoClassesMicrosoft, inMicrosoftClass);
        add(pseudoClassesWebkit, inWebkitClass);
        add(pseudoClassesScrollbar, inScrollbarClass);
        return built;
    }();
    return index;
}

// The name must already be lower case, since the keys are folded and the look-up is exact. An
// unknown name gives 0, which fails each bit test in the callers.
uint32_t tablesOf(const std::wstring &foldedName)
{
    const auto &index = tableIndex();
    const auto found = index.find(foldedName);
    return found == index.end() ? 0 : found->second;
}

// The view borrows the text's own buffer, so it must not outlive the string or be kept across a
// change to it.
std::wstring_view viewOf(const StrStoreBase &text)
{
    return {text.getString(), static_cast<size_t>(text.length())};
}

// The name's trailing characters that are neither letters nor ')': removed from the name.
std::wstring splitStrayCharacters(std::wstring &name)
{
    // Scans back from the end, so "hover;" becomes "hover" with ";" returned. Digits count as
    // stray too: "foo12" gives "foo" and "12". A name with no letter and no ')' ends up empty,
    // which reportMissingOrVendorName then reports as a missing name.
    size_t end = name.size();
    while (end > 0 && name[end - 1] != L')' && !std::iswalpha(static_cast<wint_t>(name[end - 1])))
        --end;
    // The tail has to be copied before the resize below cuts it off.
    std::wstring stray = name.substr(end);
    name.resize(end);
    return stray;
}

bool isSpace(wchar_t c)
{
    // The five characters that CSS syntax treats as white space. std::iswspace would depend on the
    // locale and accept more.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// In "nth-child(An+B of S)": where S begins; none without an "of" word followed by more text.
size_t nthOfListStart(std::wstring_view text)
{
    // In "nth-child(2n+1 of .a)" the '(' is at 9, "of" at 15 and the closing ')' at 20. The
    // character before "of" and the one after it are spaces, so the list start moves from 17 to
    // 18, where ".a" begins.
    const size_t open = text.find(L'(');
    if (open == std::wstring_view::npos || text.empty() || text.back() != L')')
        return std::wstring_view::npos;
    // The index of the closing parenthesis. The loop bound p + 2 <= end keeps both letters of "of"
    // in front of it.
    const size_t end = text.size() - 1;
    for (size_t p = open + 1; p + 2 <= end; ++p) {
        if (asciiToLower(text[p]) != L'o' || asciiToLower(text[p + 1]) != L'f')
            continue;
        // "of" must start a word: it follows white space or stands directly after the '('.
        if (!isSpace(text[p - 1]) && p - 1 != open)
            continue;
        // "of" must also end a word, so "offset" is passed over. When p + 2 equals end the word
        // touches the ')', and the test further down finds no list.
        if (p + 2 < end && !isSpace(text[p + 2]))
            continue;
        size_t list = p + 2;
        while (list < end && isSpace(text[list]))
            ++list;
        // The first "of" word settles the answer. With nothing but white space after it there is
        // no list, and a later "of" is not looked for.
        return list < end ? list : std::wstring_view::npos;
    }
    return std::wstring_view::npos;
}

// The rule flags that pseudo-elements of one table set, by folded name.
struct RuleMark {
    // Must be written in lower case, because markRuleByName compares it with the folded key as it
    // stands.
    const wchar_t *name;
    void (StyleSelectorSimple::*mark)();
};
const RuleMark kCss2ElementMarks[] = {{L"first-letter", &StyleSelectorSimple::markRuleFirstLetter},
                                      {L"first-line", &StyleSelectorSimple::markRuleFirstLine},
                                      {L"after", &StyleSelectorSimple::markRuleAfter},
                                      {L"before", &StyleSelectorSimple::markRuleBefore}};
const RuleMark kCss3ElementMarks[] = {{L"footnote-call", &StyleSelectorSimple::markRuleFootnoteCall},
                                      {L"footnote-marker", &StyleSelectorSimple::markRuleFootnoteMarker}};
const RuleMark kLevel4ElementMarks[] = {{L"selection", &StyleSelectorSimple::markRuleSelection},
                                        {L"marker", &StyleSelectorSimple::markRuleMarker}};
const RuleMark kFurtherElementMarks[] = {{L"backdrop", &StyleSelectorSimple::markRuleBackdrop}};

// A name without an entry leaves the part unmarked. That is normal, since a level table can hold
// names that need no rule flag.
void markRuleByName(StyleSelectorSimple &part, const std::wstring &key, std::span<const RuleMark> marks)
{
    for (const RuleMark &entry : marks) {
        if (key == entry.name) {
            (part.*entry.mark)();
            return;
        }
    }
}

using BaseArgs = StyleChecker::checkStyleSelectorSimpleBaseArgsClass;
using ClassArgs = StyleChecker::checkStyleSelectorSimpleP1ColonArgsClass;
using ElementArgs = StyleChecker::checkStyleSelectorSimpleP2ColonArgsClass;

// One compound's run over its pseudo names.
class PseudoRun {
public:
    // Both the interpreter and the part are dereferenced here, so the entry functions test them
    // for null before they build a run. The supports answer depends on the enclosing rule, not on
    // a name, so one reading serves the whole compound.
    PseudoRun(StyleChecker &checker, BaseArgs &args)
        : checker(checker), engine(*checker.getEngine()), interpreter(*checker.getInterpreter()),
          reporter(*checker.getEngine()), args(args), part(*args.part), supports(args.isInSupportsSelector())
    {}

    void classes(ClassArgs &classArgs);
    void elements(ElementArgs &elementArgs);

private:
    // ---- Both kinds ----
    void classify(const std::wstring &name, bool oneColon);
    void classifyByTables(const std::wstring &name, bool oneColon);
    void noteBeforeAfter();
    // The token as a function notation through the function grammars; a plain name fails.
    bool checkPseudoFunction();
    // A selector argument as a rule of its own: false (and flags 0x84) when there is none.
    bool makeArgumentRule(const std::wstring &name, uint32_t origin, StyleRule **made = nullptr);
    void reportStray(const std::wstring &name, const std::wstring &stray);
    void reportVendorName(const std::wstring &name, const wchar_t *kindWord);
    // An invalid name that is empty, or a known vendor's outside standards-compliant mode (which
    // is then valid): reported here, true. Any other is left to the caller.
    bool reportMissingOrVendorName(const std::wstring &name, const wchar_t *kindWord);
    void reportPlacement(CheckMessage message);
    int32_t raise(CheckMessage message, const LocStore &where, const CheckArgs &a = {}, CheckParts parts = {})
    {
        return report(interpreter, message, placeOrNone(where), a, parts);
    }
    int32_t raiseWithId(CheckMessage message, int32_t id, const LocStore &where, const CheckArgs &a = {},
                        CheckParts parts = {})
    {
        return reportWithId(interpreter, message, id, placeOrNone(where), a, parts);
    }

    // ---- Pseudo-classes ----
    bool dispatchClass(const std::wstring &name, const std::wstring &lower);
    void checkSelectorList(const std::wstring &name, const std::wstring &lower);
    void checkNot(const std::wstring &name);
    void checkHas(const std::wstring &name);
    void checkLang(const std::wstring &lower);
    void checkNth(const std::wstring &lower);
    bool checkScrollbarName(const std::wstring &lower);
    void reportUnknownClass(const std::wstring &name);

    // ---- Pseudo-elements ----
    bool dispatchElement(const std::wstring &name, const std::wstring &lower);
    void reportUnknownElement(const std::wstring &name);

    // The run owns none of these objects. It exists as a temporary for one entry call, and the
    // checker and args outlive it.
    StyleChecker &checker;
    ValEngine &engine;
    InterpreterW &interpreter;
    StyleEngineReporter reporter;
    // The same object that classes() or elements() receives under its derived type. A token set
    // through that parameter is therefore the one the shared steps read here.
    BaseArgs &args;
    StyleSelectorSimple &part;
    // Chooses the message variants for a supports selector, and keeps reportUnknownClass and
    // reportUnknownElement silent there.
    const bool supports;
};

// ---- Classification ----

void PseudoRun::classify(const std::wstring &name, bool oneColon)
{
    classifyByTables(name, oneColon);
    // Must follow the table step, which sets the rule's before and after marks that this one
    // tests.
    noteBeforeAfter();
}

// Adds bits to whatever the dispatch has already put in args.flags and clears none. A failed
// "-webkit-any()" therefore keeps its alreadyReported bit through this step.
void PseudoRun::classifyByTables(const std::wstring &name, bool oneColon)
{
    std::wstring key = asciiLowered(name);
    const size_t open = key.find(L'(');
    // These functions are looked up without their argument: "matches(.a, .b)" becomes "matches()",
    // so one table entry covers each use.
    if (open != std::wstring::npos && open > 0 &&
        (key.starts_with(L"matches(") || key.starts_with(L"-webkit-any(") || key.starts_with(L"-moz-any(")))
        key = key.substr(0, open) + L"()";
    uint32_t &flags = args.flags;
    const uint32_t tables = tablesOf(key);
    if (!key.empty() && key[0] == L'-') {
        // The name is recorded before the mode test, so it is added in standards-compliant mode as
        // well.
        engine.vendorNameTable().add(name.c_str(), oneColon ? 4 : 2);
        if (checker.isStandardsMode()) {
            // vendorName stays unset here. That makes reportMissingOrVendorName decline the name,
            // and the unknown-name reports then choose their proprietary message.
            flags |= invalidName;
            return;
        }
        flags |= vendorName;
        // Three prefixes are compared with tables. A name with another prefix, such as "-o-foo",
        // just gets vendorName and is not made invalid here.
        if (key.starts_with(L"-moz-")) {
            // With one colon a name from either table will do; with two colons it has to be in the
            // element table.
            if (oneColon ? (tables & (inMozillaClass | inMozillaElement)) == 0 : (tables & inMozillaElement) == 0)
                flags |= invalidName;
            if (!oneColon && key == L"-moz-selection")
                part.markRuleSelection();
        } else if (key.starts_with(L"-ms-")) {
            if (oneColon ? (tables & (inMicrosoftClass | inMicrosoftElement)) == 0 : (tables & inMicrosoftElement) == 0)
                flags |= invalidName;
        } else if (key.starts_with(L"-webkit-")) {
            if (oneColon) {
                // The order matters for names written with one colon. A scrollbar element is told
                // to use two colons, a name absent from the class table is invalid, and a name in
                // both the class and the element table is treated as an element that needs two
                // colons.
                if ((tables & inWebkitScrollbar) != 0)
                    flags |= needsTwoColons | pseudoElement;
                else if ((tables & inWebkitClass) == 0)
                    flags |= invalidName;
                else if ((tables & inWebkitElement) != 0)
                    flags |= needsTwoColons | pseudoElement;
            } else if ((tables & (inWebkitElement | inWebkitScrollbar)) == 0) {
                flags |= invalidName;
            }
        }
        // A name with a leading hyphen stops here and is not compared with the level tables below.
        return;
    }
    // Zero for a name that already has two colons. The CSS 2 elements below leave this value out,
    // because ":before" with one colon is still valid CSS.
    const uint32_t twoNeeded = oneColon ? uint32_t{needsTwoColons} : 0u;
    // The first matching table wins, so this chain sets the precedence for a name that stands in
    // several. Moving a branch can change such a name from class to element, or change its level.
    if ((tables & inCss2Class) != 0) {
        flags |= knownClass;
        if (key == L"hover" && args.getNameToken() != nullptr) {
            const LocStore where = args.getLocation();
            addHoverNote(reporter, placeOrNone(where));
        } else if (key == L"visited") {
            part.markRuleVisited();
        }
    } else if ((tables & inCss3Class) != 0) {
        flags |= css3 | knownClass;
    } else if ((tables & inLevel4Class) != 0) {
        flags |= level4 | knownClass;
    } else if ((tables & inFurtherClass) != 0) {
        flags |= furtherName | knownClass;
    } else if ((tables & inCss2Element) != 0) {
        // css21Element is what makes classes() test the placement of a single-colon element inside
        // :not(), :is() and :where().
        flags |= css21Element | pseudoElement;
        markRuleByName(part, key, kCss2ElementMarks);
    } else if ((tables & inCss3Element) != 0) {
        flags |= css3 | pseudoElement | twoNeeded;
        markRuleByName(part, key, kCss3ElementMarks);
    } else if ((tables & inLevel4Element) != 0) {
        flags |= level4 | pseudoElement | twoNeeded;
        markRuleByName(part, key, kLevel4ElementMarks);
    } else if ((tables & inOtherClass) != 0) {
        flags |= otherSpecification | knownClass;
    } else if ((tables & inFurtherElement) != 0) {
        flags |= furtherName | pseudoElement | twoNeeded;
        markRuleByName(part, key, kFurtherElementMarks);
    } else {
        // There is no report here. The caller decides on the message once vendor and scrollbar
        // exceptions have been considered.
        flags |= invalidName;
    }
}

void PseudoRun::noteBeforeAfter()
{
    const CssString *token = args.getNameToken();
    // The marks belong to the rule, so an earlier name may have set them. The comparison below
    // makes sure that the current name is the one concerned.
    if (token == nullptr || !(part.ruleHasBefore() || part.ruleHasAfter()))
        return;
    // Uses the token's full text, not the trimmed name. For "before;" the trimmed name sets the
    // mark, but this comparison fails and no note is given.
    const std::wstring lower = asciiLowered(viewOf(*token));
    if (lower != L"before" && lower != L"after")
        return;
    if (!reporter.accessibilityOptions().accessibility)
        return;
    // This call adds to a count, so it comes after the other tests. Names that do not qualify must
    // not use up the one message allowed, which is raised when the count is 1.
    if (checker.addMsgCount(L"css_pseudo_element_before_after_genacc_msgcount") != 1)
        return;
    raise(CheckMessage::cssBeforeAfterContent, args.getLocation());
}

// ---- Shared steps ----

bool PseudoRun::checkPseudoFunction()
{
    // A failure sets invalidName without alreadyReported, so the loop that called the dispatch
    // still reports the name as unknown.
    const CssString *token = args.getNameToken();
    if (token == nullptr || !token->testFunctionToken()) {
        args.flags |= invalidName;
        return false;
    }
    // True says that the token is a function notation, not that its argument is good. Faults in
    // the argument are left to this call, and no result of it is looked at.
    checker.checkFunctionText(*token, nullptr, supports);
    return true;
}

// The name must be the token's whole text, because the offsets found in it are applied to the
// token. The dispatch therefore runs before splitStrayCharacters.
bool PseudoRun::makeArgumentRule(const std::wstring &name, uint32_t origin, StyleRule **made)
{
    const size_t open = name.find(L'(');
    // Needs a '(' and a later ')' as the last character. "not(" fails, while "not()" passes here
    // and is caught by the blank test, whose loop has nothing to visit and leaves blank true.
    const bool closed = open != std::wstring::npos && name.size() > open + 1 && name.back() == L')';
    bool blank = true;
    if (closed)
        for (size_t i = open + 1; i + 1 < name.size() && blank; ++i)
            blank = isSpace(name[i]);
    if (!closed || blank) {
        // alreadyReported keeps classes() from adding an unknown-name message. A caller with no
        // message of its own must clear the bit again, as checkHas does.
        args.flags |= invalidName | alreadyReported;
        return false;
    }
    // For "not(.a)" open is 3 and the size is 7, so the range runs from 4 up to but not including
    // 6, which is ".a". The pointer is not tested, so true means that argument text was found, not
    // that a rule exists.
    StyleRule *rule = checker.addSelectorArgumentRule(part, *args.getNameToken(), open + 1, name.size() - 1, origin);
    if (made != nullptr)
        *made = rule;
    return true;
}

void PseudoRun::reportStray(const std::wstring &name, const std::wstring &stray)
{
    // The name has been trimmed by now, so its size is the offset of the first stray character.
    // "hover;" gives offset 5 and length 1.
    const CssString *token = args.getNameToken();
    LocStore where;
    token->getLocationAt(where, static_cast<int64_t>(name.size()), 0);
    where.setLength(static_cast<int64_t>(stray.size()));
    printErrorArgs(engine, EngineError::cssCharactersNotHere, placeOrNone(where), stray.c_str());
}

bool PseudoRun::reportMissingOrVendorName(const std::wstring &name, const wchar_t *kindWord)
{
    // Reached when the token had no text or consisted of stray characters alone. invalidName stays
    // set, so the caller still marks the part invalid.
    if (name.empty()) {
        const LocStore at = args.getNameToken()->stringLocation();
        printErrorArgs(engine, EngineError::cssMissingPseudo, placeOrNone(at));
        return true;
    }
    const int32_t kind = knownVendorPrefixKind(name);
    // The flag alone is not enough: the prefix must also be one of these three. In
    // standards-compliant mode the flag is not set, so this branch is skipped there.
    if ((args.flags & vendorName) != 0 &&
        (kind == VENDOR_PREFIX_MS || kind == VENDOR_PREFIX_MOZ || kind == VENDOR_PREFIX_WEBKIT)) {
        // Outside standards-compliant mode a vendor name is never an error.
        args.flags &= ~invalidName;
        reportVendorName(name, kindWord);
        return true;
    }
    return false;
}

void PseudoRun::reportVendorName(const std::wstring &name, const wchar_t *kindWord)
{
    const int32_t kind = knownVendorPrefixKind(name);
    // The name is stored without its colons, so they are put back for display.
    const std::wstring shown = (args.isPseudoElement() ? L"::" : L":") + name;
    const LocStore where = args.getLocation();
    noteVendorExtension(reporter, kind, shown, nullptr, kindWord, placeOrNone(where));
}

void PseudoRun::reportPlacement(CheckMessage message)
{
    const CssString *token = args.getNameToken();
    raise(message, args.getLocation(), {.text1 = token != nullptr ? token->getString() : L""});
}

// ---- Pseudo-classes ----

void PseudoRun::classes(ClassArgs &classArgs)
{
    const size_t count = part.getPseudoClassCount();
    // Declared outside the loop so that the last token is still alive when checkDuplicatePseudos
    // runs after it.
    CurrentToken current;
    for (size_t i = 0; i < count && !checker.isMessageLimitReached(); ++i) {
        const CssString &made = current.make([this, i] { return part.pseudoClass(i); });
        const CssString *token = &made;
        classArgs.setNameToken(token);
        // The flags describe one name, so bits from the previous name must not carry over.
        args.flags = 0;
        // A copy, because splitStrayCharacters shortens it while the token keeps the original text
        // and offsets.
        std::wstring name(viewOf(*token));
        std::wstring stray;
        // An escaped name is decoded and judged by the characters it stands for, so the backslash
        // itself does not cause the note.
        const bool escaped = made.hasChar(L'\\');
        const CssString decoded = escaped ? part.pseudoClassUnescaped(i) : CssString();
        if (!hasRecommendedCharacters(viewOf(escaped ? decoded : made), identifierCharsParenthesisEnds) &&
            token->getVendorPrefixKind(nullptr) == VENDOR_PREFIX_NONE) {
            const LocStore at = token->stringLocation();
            printNote(engine, 0, MessageId::notePseudoClassCharacters, placeOrNone(at), name.c_str());
        }
        const std::wstring lower = asciiLowered(name);
        // The name is trimmed only on the way to the tables. A name settled by the dispatch keeps
        // its full text, argument included, and has no stray part to report.
        if (dispatchClass(name, lower)) {
            stray = splitStrayCharacters(name);
            classify(name, true);
        }
        uint32_t &flags = args.flags;
        if ((flags & invalidName) != 0 && (flags & alreadyReported) == 0) {
            // The order counts: first an empty or vendor name, then the scrollbar exception, which
            // may clear invalidName, and last the unknown-name report. checkScrollbarName returns
            // true when the name is still unknown.
            if (!reportMissingOrVendorName(name, L"pseudo-class") && checkScrollbarName(asciiLowered(name)))
                reportUnknownClass(name);
        } else if ((flags & invalidName) == 0 && (flags & pseudoElement) != 0) {
            // An element written with one colon counts as a pseudo-element of the part, just like
            // those counted in elements().
            part.countPseudoElement();
            if ((flags & css21Element) != 0) {
                // The chain gives at most one placement message, and :not() takes precedence.
                // Setting invalidName here lets the test below mark the part.
                if (args.isDirectlyInNot()) {
                    flags |= invalidName;
                    reportPlacement(CheckMessage::cssPseudoElementInNot);
                } else if (args.isInIs()) {
                    flags |= invalidName;
                    reportPlacement(CheckMessage::cssPseudoElementInIs);
                } else if (args.isInWhere()) {
                    flags |= invalidName;
                    reportPlacement(CheckMessage::cssPseudoElementInWhere);
                }
            }
        }
        // Placed after the reports because they can both clear invalidName (vendor and scrollbar
        // names) and set it (placement).
        if ((flags & invalidName) != 0)
            part.markInvalid();
        if (!stray.empty())
            reportStray(name, stray);
        // Masks two bits and requires exactly one of them: needsTwoColons set and invalidName
        // clear. A name already reported as invalid gets no colon advice on top.
        if ((flags & (invalidName | needsTwoColons)) == needsTwoColons) {
            const CheckArgs a{.text1 = name.c_str()};
            if (supports)
                raise(CheckMessage::cssSingleColonPseudoElementSupports, args.getLocation(), a);
            else
                raiseWithId(CheckMessage::cssSingleColonPseudoElement,
                            msgLimitOrAll(MessageId::cssSingleColonPseudoElement), args.getLocation(), a);
        }
        // An unknown name gets no note on what it would be; :lang keeps its note.
        if ((flags & (invalidName | langName)) != invalidName)
            checker.notePseudoClassName(args, name);
        checker.checkExclusivePseudoClasses(classArgs, name);
    }
    // Runs once per compound, also when the loop stopped early at the message limit.
    checker.checkDuplicatePseudos(args);
}

// The dispatch on the name: true when the name is to be classified by the tables.
bool PseudoRun::dispatchClass(const std::wstring &name, const std::wstring &lower)
{
    uint32_t &flags = args.flags;
    // Vendor names go on to the tables in each case. For the two "any" functions the argument is
    // checked first, and classification then adds its flags.
    if (lower.starts_with(L"-"sv)) {
        if (lower.starts_with(L"-webkit-any("sv) || lower.starts_with(L"-moz-any("sv))
            checkSelectorList(name, lower);
        else if (lower == L"-webkit-full-screen"sv)
            checker.notePseudoClassCheck(args, lower, true);
        return true;
    }
    // The parenthesis is part of each comparison, so "is(.a)" is handled here while a bare "is"
    // falls through to the tables.
    if (lower.starts_with(L"current("sv) || lower.starts_with(L"future("sv) || lower.starts_with(L"is("sv) ||
        lower.starts_with(L"matches("sv) || lower.starts_with(L"past("sv)) {
        checkSelectorList(name, lower);
    } else if (lower.starts_with(L"dir"sv)) {
        // A bare "dir" also comes here. It is no function token, so checkPseudoFunction makes it
        // invalid and the note receives false.
        flags |= knownClass;
        checker.notePseudoClassCheck(args, lower, checkPseudoFunction());
    } else if (!lower.empty() && lower[0] == L'h') {
        if (lower.starts_with(L"has("sv)) {
            checkHas(name);
        } else if (lower.starts_with(L"heading("sv)) {
            flags |= knownClass;
            // The note comes before the argument's own messages.
            checker.notePseudoClassCheck(args, lower, true);
            checkPseudoFunction();
        } else if (lower == L"heading"sv || lower == L"host"sv) {
            flags |= knownClass;
            checker.notePseudoClassCheck(args, lower, true);
        } else if (lower.starts_with(L"host("sv)) {
            flags |= knownClass;
            checker.notePseudoClassCheck(args, lower, makeArgumentRule(name, StyleRule::originHost));
        } else if (lower.starts_with(L"host-context("sv)) {
            flags |= knownClass;
            checker.notePseudoClassCheck(args, lower, makeArgumentRule(name, StyleRule::originHostContext));
        } else {
            // Names such as "hover" leave here for the tables, before the flag change after this
            // chain.
            return true;
        }
        // A missing or blank argument of :host() is a bad argument, reported as unknown.
        flags &= ~alreadyReported;
    } else if (lower == L"active-view-transition"sv || lower.starts_with(L"active-view-transition-type("sv)) {
        // A bad type list leaves the name to the tables, which report it as unknown.
        const size_t open = lower.find(L'(');
        // The ends_with test must come first: with a closing ')' the size is at least open + 2, so
        // the length cannot wrap below zero. In "active-view-transition-type(a, b)" open is 27 and
        // the size 33, so 4 characters from 28 are tested: "a, b".
        if (open != std::wstring::npos &&
            (!lower.ends_with(L')') ||
             !isViewTransitionTypeList(std::wstring_view(name).substr(open + 1, name.size() - open - 2))))
            return true;
        flags |= knownClass;
        checker.notePseudoClassCheck(args, lower, true);
    } else if (lower.starts_with(L"lang"sv)) {
        checkLang(lower);
    } else if (lower.starts_with(L"not("sv)) {
        checkNot(name);
    } else if (lower.starts_with(L"nth-"sv)) {
        checkNth(lower);
    } else if (lower == L"popover-open"sv || lower.starts_with(L"state("sv) || lower.starts_with(L"target-after"sv) ||
               lower.starts_with(L"target-before"sv) || lower.starts_with(L"target-current"sv)) {
        flags |= knownClass;
        checker.notePseudoClassCheck(args, lower, true);
    } else if (lower.starts_with(L"where("sv)) {
        flags |= knownClass;
        const bool passed = makeArgumentRule(name, StyleRule::originWhere);
        // Nothing has been reported yet for a missing argument. Clearing the bit lets classes()
        // report the name as unknown.
        if (!passed)
            flags &= ~alreadyReported;
        checker.notePseudoClassCheck(args, lower, passed);
    } else {
        return true;
    }
    return false;
}

void PseudoRun::checkSelectorList(const std::wstring &name, const std::wstring &lower)
{
    uint32_t &flags = args.flags;
    flags |= knownClass;
    const bool isForm = lower.starts_with(L"is(") || lower.starts_with(L"matches(");
    // Level 4 is set for is, past, current and future. "matches(" and the vendor functions get
    // just knownClass.
    if (isForm || lower.starts_with(L"past(") || lower.starts_with(L"current(") || lower.starts_with(L"future("))
        flags |= lower.starts_with(L"matches(") ? 0u : uint32_t{level4};
    // Both is and matches make a rule of the is origin, and the others pass 0. On failure
    // alreadyReported stays set, because this method gives its own message below.
    if (makeArgumentRule(name, isForm ? uint32_t{StyleRule::originIs} : 0u))
        return;
    // The defaults serve "-webkit-any(" and "-moz-any(", the names left over when none of the
    // comparisons below match.
    const wchar_t *lead = L"vendor";
    int32_t id = MessageId::cssVendorAnySelectorListArgument;
    if (lower.starts_with(L"is(")) {
        lead = L"is";
        id = MessageId::cssSelectorListArgument;
    } else if (lower.starts_with(L"matches(")) {
        lead = L"matches";
        id = MessageId::cssMatchesSelectorListArgument;
    } else if (lower.starts_with(L"past(")) {
        lead = L"past";
        id = MessageId::cssPastSelectorListArgument;
    } else if (lower.starts_with(L"current(")) {
        lead = L"current";
        id = MessageId::cssCurrentSelectorListArgument;
    } else if (lower.starts_with(L"future(")) {
        lead = L"future";
        id = MessageId::cssFutureSelectorListArgument;
    }
    // The name without its argument, so "is()" is shown as "is". The '(' is certain to be there,
    // since the dispatch matched it.
    const std::wstring shown = name.substr(0, name.find(L'('));
    const CheckArgs a{.text1 = shown.c_str()};
    if (supports)
        raise(CheckMessage::cssSelectorListArgumentSupports, args.getLocation(), a, {lead});
    else
        raiseWithId(CheckMessage::cssSelectorListArgument, id, args.getLocation(), a, {lead});
}

void PseudoRun::checkNot(const std::wstring &name)
{
    args.flags |= css3 | knownClass;
    checker.noteNestedNot(args);
    // Stays null unless makeArgumentRule succeeds, and is handed on only in that case.
    StyleRule *made = nullptr;
    if (makeArgumentRule(name, StyleRule::originNot, &made)) {
        checker.noteNotSelectorList(args, made);
        return;
    }
    if (supports)
        raise(CheckMessage::cssNotArgumentSupports, args.getLocation());
    else
        raise(CheckMessage::cssNotArgument, args.getLocation());
}

void PseudoRun::checkHas(const std::wstring &name)
{
    args.flags |= level4 | knownClass;
    // Asks about the compound that holds this :has(), not about its argument. It is true for the
    // inner one in ":has(:has(a))" and false for the outer one.
    const bool nested = args.isInHas();
    if (!makeArgumentRule(name, StyleRule::originHas)) {
        args.flags &= ~alreadyReported;
        return;
    }
    if (nested)
        raise(CheckMessage::cssHasInHas, args.getLocation());
}

void PseudoRun::checkLang(const std::wstring &lower)
{
    args.flags |= langName | knownClass;
    // "lang" has four letters, so index 4 must be the parenthesis: "lang(en)" passes, while "lang"
    // and "language" do not. The size test guards the index.
    if (lower.size() > 4 && lower[4] == L'(') {
        checkPseudoFunction();
        return;
    }
    args.flags |= invalidName;
    raise(CheckMessage::cssLangWithoutArgument, args.getLocation());
}

void PseudoRun::checkNth(const std::wstring &lower)
{
    // These comparisons have no parenthesis, so a bare "nth-child" gets its level here and is then
    // rejected by checkPseudoFunction as not being a function.
    if (lower.starts_with(L"nth-child") || lower.starts_with(L"nth-last-child") || lower.starts_with(L"nth-of-type") ||
        lower.starts_with(L"nth-last-of-type")) {
        args.flags |= css3 | knownClass;
    } else if (lower.starts_with(L"nth-col") || lower.starts_with(L"nth-last-col")) {
        args.flags |= level4 | knownClass;
    } else {
        args.flags |= invalidName;
        return;
    }
    checkPseudoFunction();
    // The selector list after "of" is a rule of its own.
    if (!lower.starts_with(L"nth-child(") && !lower.starts_with(L"nth-last-child("))
        return;
    const CssString *token = args.getNameToken();
    // A view of the token itself, so the positions found in it can be passed straight to
    // addSelectorArgumentRule.
    const std::wstring_view text = viewOf(*token);
    const size_t list = nthOfListStart(text);
    if (list != std::wstring_view::npos) {
        // Leaves out the final ')'. For "nth-child(2n+1 of .a)" the range is 18 to 20, which is
        // ".a". A null result means that there is no rule to mark.
        if (StyleRule *rule = checker.addSelectorArgumentRule(part, *token, list, text.size() - 1, 0)) {
            rule->setNthOfList();
            rule->setNotList();
        }
    }
}

// Asks the part for a scrollbar pseudo-element instead of relying on flags, so the result does not
// depend on the order in which names are visited. False means that the name was accepted and is no
// longer invalid.
bool PseudoRun::checkScrollbarName(const std::wstring &lower)
{
    if ((tablesOf(lower) & inScrollbarClass) != 0 &&
        part.hasPseudoElementNamed(pseudoElementLists[pseudoElementWebkitScrollbar])) {
        args.flags &= ~invalidName;
        return false;
    }
    return true;
}

void PseudoRun::reportUnknownClass(const std::wstring &name)
{
    // Unknown names are not reported inside a supports selector. The caller marks the part invalid
    // all the same.
    if (supports)
        return;
    const LocStore where = args.getLocation();
    const std::wstring lower = asciiLowered(name);
    if (lower == L"matches") {
        raise(CheckMessage::cssMatchesWithoutArgument, where);
        return;
    }
    if (!lower.empty() && lower[0] == L'-' && checker.isStandardsMode()) {
        raise(CheckMessage::cssProprietaryPseudoClassStd, where, {.text1 = name.c_str()});
        return;
    }
    // Collects the optional message parts: at most one for a name that looks like a near miss,
    // then one or two for context. "first" directly inside :not() gives three: "first", "not" and
    // "links-not".
    std::vector<const wchar_t *> parts;
    if (lower == L"visit")
        parts.push_back(L"visit");
    else if (lower == L"first")
        parts.push_back(L"first");
    else if (lower == L"focus-ring")
        parts.push_back(L"focus-ring");
    else if (lower == L"full-screen")
        parts.push_back(L"full-screen");
    else if (lower == L"last")
        parts.push_back(L"last");
    else if (lower.starts_with(L"nth"))
        parts.push_back(L"nth");
    // Without a '(' the search gives npos and substr returns the whole name.
    std::wstring shortName = name.substr(0, name.find(L'('));
    if (lower != L"visit") {
        // A functional name is tried as written and then with an empty argument, so "foo(x)" is
        // also looked up as "foo()".
        if (isKnownPseudoElementName(name.c_str(), 0) ||
            (name.find(L'(') != std::wstring::npos && isKnownPseudoElementName((shortName + L"()").c_str(), 0)))
            parts.push_back(name.find(L'(') != std::wstring::npos ? L"element-function" : L"element");
        else if (args.isDirectlyInNot())
            parts.insert(parts.end(), {L"not", L"links-not"});
        else
            parts.push_back(L"links-index");
    }
    const CheckArgs a{.text1 = name.c_str(), .text2 = shortName.c_str()};
    // The parts are passed as a braced list whose length is fixed when compiled, so each count
    // needs its own call.
    switch (parts.size()) {
    case 0: raise(CheckMessage::cssUnknownPseudoClass, where, a); break;
    case 1: raise(CheckMessage::cssUnknownPseudoClass, where, a, {parts[0]}); break;
    case 2: raise(CheckMessage::cssUnknownPseudoClass, where, a, {parts[0], parts[1]}); break;
    default: raise(CheckMessage::cssUnknownPseudoClass, where, a, {parts[0], parts[1], parts[2]}); break;
    }
}

// ---- Pseudo-elements ----

void PseudoRun::elements(ElementArgs &elementArgs)
{
    const size_t count = part.getPseudoElementCount();
    // Placement depends on the enclosing rule and not on the name, so it is read once before the
    // loop.
    const bool inNot = args.isDirectlyInNot();
    const bool inIs = args.isInIs();
    CurrentToken current;
    for (size_t i = 0; i < count && !checker.isMessageLimitReached(); ++i) {
        const CssString &made = current.make([this, i] { return part.pseudoElement(i); });
        const CssString *token = &made;
        elementArgs.setNameToken(token);
        args.flags = 0;
        std::wstring name(viewOf(*token));
        const bool escaped = made.hasChar(L'\\');
        const CssString decoded = escaped ? part.pseudoElementUnescaped(i) : CssString();
        if (!hasRecommendedCharacters(viewOf(escaped ? decoded : made), identifierCharsParenthesisEnds) &&
            token->getVendorPrefixKind(nullptr) == VENDOR_PREFIX_NONE) {
            const LocStore at = args.getLocation();
            printNote(engine, 0, MessageId::notePseudoElementCharacters, placeOrNone(at), name.c_str());
        }
        // The placement message does not touch the flags. The name is still dispatched, classified
        // and, if valid, counted below.
        if (inNot)
            reportPlacement(CheckMessage::cssPseudoElementInNot);
        else if (inIs)
            reportPlacement(CheckMessage::cssPseudoElementInIs);
        else if (args.isInWhere())
            reportPlacement(CheckMessage::cssPseudoElementInWhere);
        std::wstring stray;
        if (dispatchElement(name, asciiLowered(name))) {
            stray = splitStrayCharacters(name);
            classify(name, false);
        }
        uint32_t &flags = args.flags;
        // Unlike classes(), this does not test alreadyReported, so dispatchElement must clear that
        // bit itself when slotted() has no argument.
        if ((flags & invalidName) != 0) {
            if (!reportMissingOrVendorName(name, L"pseudo-element"))
                reportUnknownElement(name);
        } else if ((flags & knownClass) != 0) {
            // A class name written with two colons, such as "::hover". The tables found it among
            // the classes, so the message is about the colons and not about an unknown name.
            const CheckArgs a{.text1 = name.c_str()};
            if (supports)
                raise(CheckMessage::cssPseudoClassTwoColonsSupports, args.getLocation(), a);
            else
                raiseWithId(CheckMessage::cssPseudoClassTwoColons, msgLimitOrAll(MessageId::cssPseudoClassTwoColons),
                            args.getLocation(), a);
        }
        if ((flags & invalidName) != 0)
            part.markInvalid();
        else
            part.countPseudoElement();
        if (!stray.empty())
            reportStray(name, stray);
        // Called for invalid names as well, with the trimmed name; args.flags still holds the
        // result for this name.
        checker.notePseudoElementLevel(args, name);
    }
    checker.checkDuplicatePseudos(args);
}

bool PseudoRun::dispatchElement(const std::wstring &name, const std::wstring &lower)
{
    uint32_t &flags = args.flags;
    // Set in advance for the names settled here. The last branch takes it back, so that the tables
    // alone decide for all other names.
    flags |= pseudoElement;
    // Stays true for names without an argument check, including the two branches with empty
    // bodies, which exist to keep their names away from the tables.
    bool passed = true;
    if (lower.starts_with(L"cue(")) {
        // The function form and the bare "cue" set different marks. The mark is set before the
        // argument is checked and stays even if that check fails.
        part.markRuleCueFunction();
        passed = checkPseudoFunction();
    } else if (lower == L"cue") {
        part.markRuleCue();
    } else if (lower.starts_with(L"cue-region(") || lower == L"cue-region") {
    } else if (lower.starts_with(L"highlight(")) {
        part.markRuleHighlight();
        passed = checkPseudoFunction();
    } else if (lower.starts_with(L"part(") || lower.starts_with(L"picker(") || lower.starts_with(L"scroll-button(")) {
        passed = checkPseudoFunction();
    } else if (lower.starts_with(L"slotted(")) {
        passed = makeArgumentRule(name, StyleRule::originSlotted);
        if (!passed)
            flags &= ~alreadyReported;
    } else if (lower.starts_with(L"view-transition-new(") || lower.starts_with(L"view-transition-old(") ||
               lower.starts_with(L"view-transition-group(") || lower.starts_with(L"view-transition-group-children(") ||
               lower.starts_with(L"view-transition-image-pair(")) {
        // The argument's result does not stop the note.
        checkPseudoFunction();
    } else if (lower == L"view-transition") {
    } else {
        // True sends the name on to trimming and classification; the false at the end means that
        // its flags are already settled.
        flags &= ~pseudoElement;
        return true;
    }
    checker.notePseudoElementCheck(args, lower, passed);
    return false;
}

void PseudoRun::reportUnknownElement(const std::wstring &name)
{
    if (supports)
        return;
    const LocStore where = args.getLocation();
    const std::wstring lower = asciiLowered(name);
    // The name without a vendor prefix gets a hint at "placeholder" in place of the general index
    // links.
    if (lower == L"input-placeholder") {
        raise(CheckMessage::cssUnknownPseudoElement, where, {.text1 = name.c_str()},
              {L"placeholder", L"links-placeholder"});
        return;
    }
    if (!lower.empty() && lower[0] == L'-' && checker.isStandardsMode()) {
        raise(CheckMessage::cssProprietaryPseudoElementStd, where, {.text1 = name.c_str()});
        return;
    }
    const std::wstring shortName = name.substr(0, name.find(L'('));
    const CheckArgs a{.text1 = name.c_str(), .text2 = shortName.c_str()};
    const bool function = name.find(L'(') != std::wstring::npos;
    // One message is raised, with the most specific hint that fits: a known class written as an
    // element, then the position inside :not(), then the general links.
    if (isKnownPseudoClassName(name.c_str(), 0) || (function && isKnownPseudoClassName((shortName + L"()").c_str(), 0)))
        raise(CheckMessage::cssUnknownPseudoElement, where, a, {function ? L"class-function" : L"class"});
    else if (args.isDirectlyInNot())
        raise(CheckMessage::cssUnknownPseudoElement, where, a, {L"not", L"links-not"});
    else
        raise(CheckMessage::cssUnknownPseudoElement, where, a, {L"links-index"});
}

void rethrowWithCode(const wchar_t *code, const Exception &caught)
{
    // The code goes in front of the caught message and differs between the two entries, so the
    // final text shows which of them failed. What leaves here is a plain Exception, even if a
    // derived type was caught.
    StrStore text(code);
    text.appendException(caught);
    throw Exception(text.getString());
}

}  // namespace

// ---- The argument classes ----

StyleRule *StyleChecker::checkStyleSelectorSimpleBaseArgsClass::getRule() const
{
    // Null for a missing part. The position tests below read that as "not inside", so they can be
    // called without a check.
    return part != nullptr ? part->getRule() : nullptr;
}

bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isInHas() const
{
    // Argument rules are made no deeper than the value limit, so the walk is short.
    for (const StyleRule *rule = getRule(); rule != nullptr; rule = rule->parentRule())
        if (rule->isHasArgument())
            return true;
    return false;
}

// True at any depth, while isDirectlyInNot looks at the nearest rule alone. For the compound "a"
// in ":not(:is(a))" this one is true and the other false.
bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isInNot() const
{
    for (const StyleRule *rule = getRule(); rule != nullptr; rule = rule->parentRule())
        if (rule->isNotArgument())
            return true;
    return false;
}

bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isDirectlyInNot() const
{
    const StyleRule *rule = getRule();
    return rule != nullptr && rule->isNotArgument();
}

// Looks at the compound's own rule and not at its parents, so a deeper argument rule answers for
// itself.
bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isInIs() const
{
    const StyleRule *rule = getRule();
    return rule != nullptr && (rule->flags & StyleRule::isArgument) != 0;
}

bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isInWhere() const
{
    // This test reads the rule's marks, whereas isInIs reads its flags. The two are separate bit
    // sets, and their constants must not be mixed.
    const StyleRule *rule = getRule();
    return rule != nullptr && (rule->marks & StyleRule::markSelectorArgument) != 0;
}

bool StyleChecker::checkStyleSelectorSimpleBaseArgsClass::isInSupportsSelector() const
{
    const StyleRule *rule = getRule();
    return rule != nullptr && rule->isSupportsSelector();
}

LocStore StyleChecker::checkStyleSelectorSimpleP1ColonArgsClass::getLocation() const
{
    // Widened by one for the single colon in front of the name, so a message on "hover" points at
    // ":hover". The two-colon class widens by two.
    return widenedLocation(name, 1);
}

LocStore StyleChecker::checkStyleSelectorSimpleP2ColonArgsClass::getLocation() const
{
    return widenedLocation(name, 2);
}

// ---- Entries ----

void StyleChecker::checkStyleSelectorSimpleP1Colon(checkStyleSelectorSimpleP1ColonArgsClass &args)
{
    // PseudoRun dereferences the interpreter and the part in its constructor, so this test has to
    // come first. With nothing to work on, the compound is skipped silently.
    if (valargs == nullptr || getInterpreter() == nullptr || args.part == nullptr)
        return;
    try {
        // The same args object goes in twice, as the base for the shared steps and as its own type
        // for the loop.
        PseudoRun(*this, args).classes(args);
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041198: ", e);
    }
}

void StyleChecker::checkStyleSelectorSimpleP2Colon(checkStyleSelectorSimpleP2ColonArgsClass &args)
{
    if (valargs == nullptr || getInterpreter() == nullptr || args.part == nullptr)
        return;
    try {
        PseudoRun(*this, args).elements(args);
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041199: ", e);
    }
}
