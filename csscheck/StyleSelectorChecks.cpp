// The type, attribute, class and ID selector checks of a compound, reported through the engine.
#include "csscheck/StyleSelectorChecks.h"

#include <unordered_set>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleSelector.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StylePlaces.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/AtRuleNames.h"
#include "vocab/ElementNames.h"

namespace selectorchecks {
namespace {

// How often a capped message is shown. The counters include the current call, so "<= kShown"
// passes the first three.
constexpr int64_t kShown = 3;

// The view points into text and is valid only while that text lives unchanged.
std::wstring_view viewOf(const StrStoreEx &text)
{
    return {text.getString(), text.length()};
}

// Folds A to Z and nothing else, so that hashed names match exactly when equalsAsciiNoCase would
// call them equal. checkNames needs both ways to agree.
std::wstring asciiFolded(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

// A configuration answer on a name, kept: a sheet names the same few elements and attributes
// again and again, and a look-up in the configuration costs far more than the hash.
template <class Answers, class Ask>
bool keptAnswer(Answers &answers, std::wstring_view name, const Ask &ask)
{
    // A hit is found by the view itself; only a miss pays for the NUL-ended key that ask needs.
    if (const auto found = answers.find(name); found != answers.end())
        return found->second;
    std::wstring key(name);
    // The question must come before the emplace below, which moves the key away.
    const bool answer = ask(key.c_str());
    // A sheet of endless distinct names must not grow the cache without end.
    constexpr size_t kAnswersKept = 4096;
    // Once the cache is full, the kept answers still serve and a new name is asked about each
    // time: slower, with the same result.
    if (answers.size() < kAnswersKept)
        answers.emplace(std::move(key), answer);
    return answer;
}

}  // namespace

// Sorts a type name into three outcomes: accepted, a well-formed name that is unknown, or text
// that is no identifier. The last two get different messages. The name passed in is the decoded
// one when the source held escapes.
void SelectorNameChecks::checkTypeSelector(const StrStoreEx &name, bool collect)
{
    ValEngine *engine = checker.getEngine();
    InterpreterW *interpreter = checker.getInterpreter();
    if (engine == nullptr || interpreter == nullptr)
        return;
    const std::wstring_view text = viewOf(name);
    // Most compounds have no type selector or the universal one: nothing to judge or collect.
    if (text.empty() || text == L"*" || text == L"&")
        return;
    const auto isKnownElement = [this](std::wstring_view element) { return isElementName(element); };
    // Without element definitions a name cannot be judged: it is not reported as unknown.
    const bool accepted = isTypeSelectorAcceptedAsWritten(text) || isKnownElement(text) ||
                          isObsoleteElementName(text) || (!hasDefinitions() && isTypeSelectorIdentifier(text));
    const LocStore place = name.stringLocation();
    // Collecting comes before the return for accepted names, so known and unknown names both reach
    // the declared set.
    if (collect && !text.empty() && text != L"*" && text != L"&")
        addDeclaredName(engine->referenceChecks(), DeclaredName::typeSelector, name, place);
    if (accepted)
        return;
    if (isTypeSelectorIdentifier(text)) {
        // "--" counts as an identifier, so it has to be caught here before it is treated as an
        // ordinary unknown name.
        if (text == L"--") {
            report(*interpreter, CheckMessage::cssUnknownTypeSelectorDashes, &place);
        } else if (isCustomElementsChecking(*engine) && isCustomElementName(name.getString())) {
            int64_t flags = 0;
            reportUnknownElement(*engine, name, flags, -1, 0, 0x1);
        } else {
            SymbolValueStore &variables = ruleVariables(*engine);
            int64_t flags = 0;
            reportUnknownElement(*engine, name, flags, -1, 0, 0x1);
            // A non-empty variable selects the wording with the "append" part and travels as
            // text2; an unset or empty one gives the plain wording.
            const StrStore *append = variables.getVariableString(L"ouem_msgtextappend");
            const CheckArgs args{.text1 = name.getString(), .text2 = append != nullptr ? append->getString() : L""};
            if (append != nullptr && !append->isEmpty())
                report(*interpreter, CheckMessage::cssUnknownTypeSelector, &place, args, {L"append"});
            else
                report(*interpreter, CheckMessage::cssUnknownTypeSelector, &place, args);
        }
    } else {
        const InvalidTypeSelector fault = classifyInvalidTypeSelector(text, place.getLine() == 1, isKnownElement);
        // A tag's name goes into "<...>" without the '<' it was written with.
        const CheckArgs args{.text1 = name.getString() + (fault.message == CheckMessage::cssTagInSelector ? 1 : 0)};
        if (fault.part != nullptr)
            report(*interpreter, fault.message, &place, args, {fault.part});
        else
            report(*interpreter, fault.message, &place, args);
    }
    // This comes on top of the message above, not in its place.
    if (beginsWithStyleTag(text))
        printErrorArgs(*engine, 432, &place);
}

// op is null for an attribute without an operator, which skips the operator test. reportUnknown
// turns off only the unknown-name report; the lang report and the operator test still run.
void SelectorNameChecks::checkAttributeSelector(const StrStoreEx &name, const StrStoreEx *op, bool reportUnknown)
{
    ValEngine *engine = checker.getEngine();
    InterpreterW *interpreter = checker.getInterpreter();
    if (engine == nullptr || interpreter == nullptr || checker.isMessageLimitReached())
        return;
    const LocStore place = name.stringLocation();
    if (name.equalsNoCase(L"lang")) {
        // The counter rises on every lang selector, shown or not. The else below also keeps lang
        // out of the unknown-name test.
        if (checker.addMsgCount(L"cssattsel_lang_msgcount") <= kShown)
            report(*interpreter, CheckMessage::cssLangAttributeSelector, &place);
    } else if (!name.isEmpty() && reportUnknown) {
        // Without definitions no name can be judged.
        const CfgStore *config = engine->getCfgStore();
        // The order guards the pointer: hasDefinitions() is false without a configuration, so the
        // lambda never runs with config null.
        const bool allowed = !hasDefinitions() ||
                             keptAnswer(allowedAttributes, viewOf(name),
                                        [config](const wchar_t *key) { return config->isAlwaysAllowedAttribute(key); });
        // The cap is per name: each distinct unknown attribute can be reported three times.
        // Allowed names never reach the counter, because the && stops first.
        if (!allowed && unknownAttributes.add(viewOf(name)) <= kShown)
            report(*interpreter, CheckMessage::cssUnknownAttributeSelector, &place, {.text1 = name.getString()});
    }
    if (op != nullptr && !isAttributeSelectorOperator(viewOf(*op))) {
        const LocStore at = op->stringLocation();
        printErrorArgs(*engine, 420, &at, op->getString());
    }
}

void SelectorNameChecks::checkNameSelectors(const std::vector<const StrStoreEx *> &tokens, DeclaredName kind,
                                            bool collect)
{
    // The tokens exist already, so both callbacks read the same vector. Its pointers must not be
    // null.
    checkNames(
        tokens.size(), [&tokens](size_t i) { return viewOf(*tokens[i]); },
        [&tokens](size_t i) -> const StrStoreEx & { return *tokens[i]; }, kind, collect);
}

// Checks one compound's class or ID names for unusual characters and repeats, and collects them if
// asked. textAt must be cheap, as it is called for every name and again for comparisons; tokenAt
// is called only when a place is needed. It may return a reference or a new value, which is why
// the token is bound with auto &&.
template <class TextAt, class TokenAt>
void SelectorNameChecks::checkNames(size_t count, const TextAt &textAt, const TokenAt &tokenAt, DeclaredName kind,
                                    bool collect)
{
    ValEngine *engine = checker.getEngine();
    if (engine == nullptr || count == 0)
        return;
    const bool ids = kind == DeclaredName::id;
    // A repeat is any later token equal to an earlier one ignoring case: each is reported once.
    // Most compounds hold one or two names, compared in place; a long list is hashed.
    constexpr size_t kComparedInPlace = 16;
    std::unordered_set<std::wstring> seen;
    for (size_t i = 0; i < count; ++i) {
        // Tested for each name, since one name can print two notes and a long list could run far
        // past the limit.
        if (checker.isMessageLimitReached())
            return;
        const std::wstring_view text = textAt(i);
        const bool recommended = hasRecommendedNameCharacters(text);
        bool repeated = false;
        if (count <= kComparedInPlace) {
            // Comparing with the earlier names costs at most 120 comparisons for 16 names, and
            // needs no allocation.
            for (size_t j = 0; j < i && !repeated; ++j)
                repeated = equalsAsciiNoCase(textAt(j), text);
        } else {
            // insert reports false when the folded name is already there, so "Foo" after "foo" is
            // a repeat. This has to run before the continue below, or names that need no report
            // would be missing from the set.
            repeated = !seen.insert(asciiFolded(text)).second;
        }
        if (recommended && !collect && !repeated)
            continue;
        // The token with its places is made only for a report or the unused-selector names.
        auto &&token = tokenAt(i);
        const LocStore place = token.stringLocation();
        // Only a name with recommended characters is collected; any other gets the character note
        // instead.
        if (recommended) {
            if (collect)
                addDeclaredName(engine->referenceChecks(), kind, token, place);
        } else {
            printNote(*engine, 0, ids ? 116 : 115, &place, token.getString());
        }
        // Tested apart from the characters, so one name can get both notes. In "a b" terms, the
        // first of two equal names is silent here and the second is reported.
        if (repeated)
            printNote(*engine, 0, ids ? 117 : 114, &place, token.getString());
    }
}

}  // namespace selectorchecks

// ---- The walk over a rule's selectors ----

namespace selectorchecks {
namespace {

// Rule flags and marks the walk reads (the rule record's words).
constexpr uint32_t kRuleNoListWarning = 0x20000;  // flags: made for an argument that keeps its own report
constexpr uint32_t kRuleTypeNamesKept = 0x40000;  // flags: type names are not collected
constexpr uint32_t kRuleHasArgument = 0x2000000;  // flags: made for a ":has()" argument
constexpr uint32_t kMarkNamesNotCollected = 0x1;  // marks: names neither collected nor judged
constexpr uint32_t kMarkNoListWarning = StyleRule::markSelectorArgument;

// Where the rule's selector text begins, over its length when it stands on one line.
LocStore rulePlace(const StyleRule &rule)
{
    LocStore where;
    // Without a source or its location data the result is an invalid place; the callers pass it
    // through placeOrNone.
    const StrStoreEx *source = rule.source;
    if (source == nullptr || !source->hasLocData())
        return where;
    const wchar_t *text = source->getString();
    size_t begin = rule.selector.begin;
    // Only end is cut to the source's length. A begin past the source is caught after the
    // trimming, before any location is read.
    size_t end = std::min<size_t>(rule.selector.end, source->length());
    while (begin < end && (text[begin] == L' ' || text[begin] == L'\t' || text[begin] == L'\n' ||
                           text[begin] == L'\r' || text[begin] == L'\f'))
        ++begin;
    while (end > begin && (text[end - 1] == L' ' || text[end - 1] == L'\t' || text[end - 1] == L'\n' ||
                           text[end - 1] == L'\r' || text[end - 1] == L'\f'))
        --end;
    if (begin >= source->length())
        return where;
    source->getLocation(where, static_cast<int64_t>(begin), 0);
    // The last kept character shows whether the text ends on the line it began on. For "  a, b "
    // the trimmed range is 2 to 6, giving length 4; a selector over several lines gets length 1,
    // marking just its start.
    const LocStore last = source->locationAt(static_cast<int64_t>(end > begin ? end - 1 : begin), 0);
    where.setLength(
        where.isValid() && end > begin && last.getLine() == where.getLine() ? static_cast<int64_t>(end - begin) : 1);
    return where;
}

void rethrowWithCode(const wchar_t *code, const Exception &caught)
{
    StrStore text(code);
    text.appendException(caught);
    throw Exception(text.getString());
}

}  // namespace

bool SelectorNameChecks::isElementName(std::wstring_view name)
{
    const ValEngine *engine = checker.getEngine();
    const CfgStore *config = engine != nullptr ? engine->getCfgStore() : nullptr;
    // No configuration means no answer, and this false is not put in the cache.
    if (config == nullptr)
        return false;
    // The search gives an index, and a negative one means the name was not found.
    return keptAnswer(elementNames, name, [config](const wchar_t *key) {
        return config->searchForNameFirst(CfgStore::tagNames, key) >= 0;
    });
}

bool SelectorNameChecks::hasDefinitions()
{
    // A negative value means not asked yet; after the first call the field holds 0 or 1 and the
    // configuration is not asked again here. A missing configuration counts as having no
    // definitions.
    if (definitions < 0) {
        const ValEngine *engine = checker.getEngine();
        const CfgStore *config = engine != nullptr ? engine->getCfgStore() : nullptr;
        definitions = config != nullptr && config->hasOrdinaryTagNames() ? 1 : 0;
    }
    return definitions == 1;
}

void SelectorNameChecks::checkStyleRuleSelectors(StyleRule &rule)
{
    try {
        // Set before anything else, so the rule is marked as checked even when an early return or
        // an exception cuts the work short.
        rule.flags |= StyleRule::selectorsChecked;
        if ((rule.flags & StyleRule::noSelectors) != 0)
            return;
        InterpreterW *interpreter = checker.getInterpreter();
        if (checker.getEngine() == nullptr || interpreter == nullptr)
            return;
        for (const auto &selector : rule.selectors) {
            checkStyleSelector(*selector, rule);
            if (rule.selectors.size() == 1)
                checkFontFaceSelectorHint(*selector, rule);
            // Reaching the limit also skips the two checks on the whole rule after the loop.
            if (checker.isMessageLimitReached())
                return;
        }
        // A single selector cannot spoil its neighbours, so only a list is considered. The flag
        // and mark tests come first, and countInvalidSelectors() is called only if they pass.
        if (rule.selectors.size() > 1 && (rule.flags & kRuleNoListWarning) == 0 &&
            (rule.marks & kMarkNoListWarning) == 0 && rule.countInvalidSelectors() > 0) {
            const LocStore place = rulePlace(rule);
            report(*interpreter, CheckMessage::cssSelectorListInvalid, placeOrNone(place));
        }
        // A nested block's rule, not a selector argument's (whose parent is the rule it stands in).
        if (rule.ownerRule() != nullptr && rule.hasListAncestorWithId() &&
            checker.addMsgCount(L"css_nesting_sel_nested_in_list_with_ID_warn_msgcount") <= 3) {
            // The counter stands last in the condition, so a rule that fails the other tests does
            // not use up one of the three reports.
            const LocStore place = rulePlace(rule);
            report(*interpreter, CheckMessage::cssNestingSpecificity, placeOrNone(place));
        }
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041194: ", e);
    }
}

void SelectorNameChecks::checkStyleSelector(StyleSelector &selector, StyleRule &rule)
{
    ValEngine *engine = checker.getEngine();
    const auto context = static_cast<int32_t>(rule.rulecontext);
    // The comparison takes in every context numbered from annotation to swash. A new enumerator
    // placed between them would be treated as a feature value block too.
    if (context >= static_cast<int32_t>(StyleDeclContext::annotation) &&
        context <= static_cast<int32_t>(StyleDeclContext::swash)) {
        // Text where a feature value block should begin.
        const wchar_t *name = getAtRuleNameById(context);
        // The whole text is reported once and its parts are not checked, since it is not a
        // selector.
        const LocStore place = selector.stringLocation();
        report(*checker.getInterpreter(), CheckMessage::cssFeatureValueBlockBrace, placeOrNone(place),
               {.text1 = name != nullptr ? name : L""});
        return;
    }
    const bool collect = isHtmlStyleOption0x20000(*engine);
    for (size_t i = 0; i < selector.partCount(); ++i) {
        checkStyleSelectorSimple(*selector.partAt(i), collect);
        if (checker.isMessageLimitReached())
            return;
    }
}

void SelectorNameChecks::checkFontFaceSelectorHint(const StyleSelector &selector, const StyleRule &rule)
{
    // Inside a real font-face rule the hint would be wrong. Elsewhere the selector's whole text
    // must be "font-face", in any case.
    if (rule.rulecontext == StyleDeclContext::fontFace || !isFontFaceWithoutAt(selector.text()))
        return;
    const LocStore place = rulePlace(rule);
    report(*checker.getInterpreter(), CheckMessage::cssFontFaceMissingAt, placeOrNone(place));
}

void SelectorNameChecks::checkStyleSelectorSimple(StyleSelectorSimple &part, bool collect)
{
    try {
        const StyleRule *rule = part.getRule();
        if (rule != nullptr) {
            // Keyframe and page selectors have a grammar of their own and go to their own checks.
            // The three contexts before them return with no check, and the rest go on as ordinary
            // selectors.
            switch (rule->rulecontext) {
            case StyleDeclContext::fontFace:
            case StyleDeclContext::fontPaletteValues:
            case StyleDeclContext::scrollTimeline: return;
            case StyleDeclContext::keyframes: checker.checkKeyframeSelector(part); return;
            case StyleDeclContext::page: checker.checkPageSelector(part); return;
            default: break;
            }
        }
        // With this mark, type, class and ID names are not collected and unknown attributes are
        // not reported; the other checks below still run.
        const bool namesKept = rule != nullptr && (rule->marks & kMarkNamesNotCollected) != 0;
        // An @supports selector() test selects nothing: its names are not declared selectors.
        if (rule != nullptr && rule->isSupportsSelector())
            collect = false;
        // Type names have one more reason to be left out: the rule flag tested here does not
        // affect classes or IDs. A part without a rule is collected if the option asks for it.
        checkTypeSelectorOf(part,
                            collect && !namesKept && (rule == nullptr || (rule->flags & kRuleTypeNamesKept) == 0));
        for (size_t i = 0; i < part.getAttributeCount() && !checker.isMessageLimitReached(); ++i) {
            // The operator is held in a local so that the pointer passed on stays valid during the
            // call. hasAttributeOperator() decides whether it is passed, so an attribute like
            // "[title]" does not fail the operator test.
            const StrStoreEx op = part.attributeOperator(i);
            checkAttributeSelector(part.attributeName(i), part.hasAttributeOperator(i) ? &op : nullptr, !namesKept);
        }
        // A class is read from the source as a view; its token with places is made only when
        // needed. Without a rule to read from, the token made is empty, and so is its text.
        checkNames(
            part.getClassCount(), [&part](size_t i) { return part.classText(i); },
            [&part](size_t i) { return part.className(i); }, DeclaredName::className, collect && !namesKept);
        // IDs are a separate call, so a class and an ID with the same text are not taken for a
        // repeat.
        checkNames(
            part.getIdCount(), [&part](size_t i) { return part.idText(i); },
            [&part](size_t i) { return part.idName(i); }, DeclaredName::id, collect && !namesKept);
        if (part.hasPseudoClasses() && !checker.isMessageLimitReached()) {
            StyleChecker::checkStyleSelectorSimpleP1ColonArgsClass pseudoArgs(&part);
            checker.checkStyleSelectorSimpleP1Colon(pseudoArgs);
        }
        if (part.hasPseudoElements() && !checker.isMessageLimitReached()) {
            StyleChecker::checkStyleSelectorSimpleP2ColonArgsClass pseudoArgs(&part);
            checker.checkStyleSelectorSimpleP2Colon(pseudoArgs);
        }
        checkPseudoElementCount(part);
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041197: ", e);
    }
}

void SelectorNameChecks::checkTypeSelectorOf(StyleSelectorSimple &part, bool collect)
{
    const std::wstring_view text = part.typeText();
    if (text.empty() && part.isNestingSelector()) {
        // The nesting selector: every engine has shipped CSS nesting since 2023, so no note.
        return;
    }
    // Most compounds have no type selector or the universal one: no token to make.
    if ((text.empty() || text == L"*") && !part.hasUnescaped())
        return;
    // A name written with escapes gets this far even when its text is empty or "*", because the
    // return above requires unescaped text.
    const CssString name = part.typeName();
    if (part.hasUnescaped())
        checkEscapedTypeSelector(name);
    checkTypeSelector(name, collect);
}

void SelectorNameChecks::checkEscapedTypeSelector(const CssString &name)
{
    // getWritten() gives the spelling in the source, or null when there is none. A spelling with
    // "\:" is left alone, as a colon in a type name can only be written that way.
    const CssString *written = name.getWritten();
    if (written == nullptr || written->contains(L"\\:") || name.isEmpty())
        return;
    if (checker.addMsgCount(L"csselementnamecontainsescapedchar_msgcount") > kShown)
        return;
    const LocStore place = written->stringLocation();
    // The message shows both forms: for "\64 iv" the first text is "div" and the second the source
    // spelling.
    const CheckArgs args{.text1 = name.getString(), .text2 = written->getString()};
    report(*checker.getInterpreter(), CheckMessage::cssEscapedTypeSelector, placeOrNone(place), args, {L"example"});
}

void SelectorNameChecks::checkPseudoElementCount(StyleSelectorSimple &part)
{
    const uint64_t count = part.acceptedPseudoElements();
    if (count == 0)
        return;
    InterpreterW *interpreter = checker.getInterpreter();
    // One pseudo-element is always fine, two need an allowed pair, and more are reported.
    // "::part(x)::before" passes, while "p::before::after" is reported with 2.
    if (count > 1 && !(count == 2 && allowsTwoPseudoElements(part.compoundText()))) {
        const LocStore place = part.compoundPlace();
        // Kept in a local because the report is given a pointer into it.
        const std::wstring number = std::to_wstring(count);
        report(*interpreter, CheckMessage::cssPseudoElementCount, placeOrNone(place), {.text1 = number.c_str()});
    }
    const StyleRule *rule = part.getRule();
    // Independent of the count above: a single pseudo-element inside ":has()" is enough, and a
    // compound can get both messages.
    if (rule != nullptr && (rule->flags & kRuleHasArgument) != 0) {
        // The first listed pseudo-element is marked if there is one. The accepted count can be
        // above zero while that list is empty, and then the whole compound is marked.
        const LocStore place =
            part.getPseudoElementCount() > 0 ? part.pseudoElement(0).stringLocation() : part.compoundPlace();
        report(*interpreter, CheckMessage::cssPseudoElementInHas, placeOrNone(place));
    }
}

}  // namespace selectorchecks
