// The type, attribute, class and ID selector checks of a compound, reported through the engine.
#include "css/StyleSelectorChecks.h"

#include <unordered_set>

#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "css/StyleChecker.h"
#include "engine/CheckReport.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ElementNames.h"

namespace selectorchecks {
namespace {

// Counters are compared after they are raised, so with 3 the first three occurrences are reported
// and the fourth is silent.
constexpr int64_t kShown = 3;

// The view borrows the text's characters, so it must not outlive the text or a change to it.
std::wstring_view viewOf(const StrStoreEx &text)
{
    return {text.getString(), text.length()};
}

// Folds only A to Z, so "Foo" and "FOO" become equal while letters outside ASCII keep their case.
std::wstring asciiFolded(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

}  // namespace

// Accepts a name by any of three tests, otherwise reports it as an unknown identifier or as
// malformed text. Collecting comes before the early return for accepted names, so rejected names
// are recorded too.
void SelectorNameChecks::checkTypeSelector(const StrStoreEx &name, bool collect)
{
    ValEngine *engine = checker.getEngine();
    InterpreterW *interpreter = checker.getInterpreter();
    if (engine == nullptr || interpreter == nullptr)
        return;
    const std::wstring_view text = viewOf(name);
    const CfgStore *config = engine->getCfgStore();
    // Without a configuration no element is known, and only the other two tests can accept the
    // name. The view is copied into a string because the search takes a NUL-terminated pointer,
    // which a view does not guarantee.
    const auto isKnownElement = [config](std::wstring_view element) {
        return config != nullptr && config->searchForNameFirst(CfgStore::tagNames, std::wstring(element).c_str()) >= 0;
    };
    const bool accepted = isTypeSelectorAcceptedAsWritten(text) || isKnownElement(text) || isObsoleteElementName(text);
    const LocStore place = name.stringLocation();
    // Empty text, "*" and "&" name no element, so they are kept out of the collected references.
    if (collect && !text.empty() && text != L"*" && text != L"&")
        addDeclaredName(engine->references, DeclaredName::typeSelector, name, place);
    if (accepted)
        return;
    if (isTypeSelectorIdentifier(text)) {
        if (text == L"--") {
            report(*interpreter, CheckMessage::cssUnknownTypeSelectorDashes, &place);
        } else if (engine->isCustomElementsChecking() && isCustomElementName(name.getString())) {
            int64_t flags = 0;
            engine->reportUnknownElement(name, flags, -1, 0, 0x1);
        } else {
            SymbolValueStore &variables = engine->ruleVariables();
            int64_t flags = 0;
            engine->reportUnknownElement(name, flags, -1, 0, 0x1);
            // Read only after reportUnknownElement has returned, so text left in the variable
            // during that call is the text used. A missing variable and an empty one both give the
            // message without its "append" part.
            const StrStore *append = variables.getVariableString(L"ouem_msgtextappend");
            const CheckArgs args{.text1 = name.getString(), .text2 = append != nullptr ? append->getString() : L""};
            if (append != nullptr && !append->isEmpty())
                report(*interpreter, CheckMessage::cssUnknownTypeSelector, &place, args, {L"append"});
            else
                report(*interpreter, CheckMessage::cssUnknownTypeSelector, &place, args);
        }
    } else {
        const InvalidTypeSelector fault = classifyInvalidTypeSelector(text, place.getLine() == 1, isKnownElement);
        const CheckArgs args{.text1 = name.getString()};
        if (fault.part != nullptr)
            report(*interpreter, fault.message, &place, args, {fault.part});
        else
            report(*interpreter, fault.message, &place, args);
    }
    // Reached for both kinds of rejected name, so this error comes in addition to the one reported
    // above.
    if (beginsWithStyleTag(text))
        engine->printErrorArgs(432, &place);
}

// The name and the operator are judged independently: a name that is fine or no longer reported
// still has its operator checked. The message limit is tested once, on entry.
void SelectorNameChecks::checkAttributeSelector(const StrStoreEx &name, const StrStoreEx *op, bool reportUnknown)
{
    ValEngine *engine = checker.getEngine();
    InterpreterW *interpreter = checker.getInterpreter();
    if (engine == nullptr || interpreter == nullptr || checker.isMessageLimitReached())
        return;
    const LocStore place = name.stringLocation();
    // This branch takes "lang" in any letter case and ignores reportUnknown; such a name never
    // reaches the unknown-attribute test.
    if (name.equalsNoCase(L"lang")) {
        if (checker.addMsgCount(L"cssattsel_lang_msgcount") <= kShown)
            report(*interpreter, CheckMessage::cssLangAttributeSelector, &place);
    } else if (!name.isEmpty() && reportUnknown) {
        // data-* is allowed everywhere, with or without a configuration to ask.
        const CfgStore *config = engine->getCfgStore();
        // In the fallback the length must exceed 5, so "data-" alone is refused while "data-x"
        // passes.
        const bool allowed = config != nullptr ? config->isAlwaysAllowedAttribute(name.getString())
                                               : name.length() > 5 && name.beginsWithNoCase(L"data-");
        // The order of the conditions matters: an allowed name never reaches add, so it uses up
        // none of the reports.
        if (!allowed && unknownAttributes.add(viewOf(name)) <= kShown)
            report(*interpreter, CheckMessage::cssUnknownAttributeSelector, &place, {.text1 = name.getString()});
    }
    if (op != nullptr && !isAttributeSelectorOperator(viewOf(*op))) {
        const LocStore at = op->stringLocation();
        engine->printErrorArgs(420, &at, op->getString());
    }
}

// Checks the class or ID tokens in the order given; kind selects between the two sets of note
// numbers.
void SelectorNameChecks::checkNameSelectors(const std::vector<const StrStoreEx *> &tokens, DeclaredName kind,
                                            bool collect)
{
    ValEngine *engine = checker.getEngine();
    if (engine == nullptr)
        return;
    const bool ids = kind == DeclaredName::id;
    // A repeat is any later token equal to an earlier one ignoring case: each is reported once.
    std::unordered_set<std::wstring> seen;
    for (const StrStoreEx *token : tokens) {
        // Tested again for each token, since one token can add up to two notes.
        if (checker.isMessageLimitReached())
            return;
        const LocStore place = token->stringLocation();
        // Only names with recommended characters are collected; the others get a note instead, but
        // still take part in the repeat test below.
        if (hasRecommendedNameCharacters(viewOf(*token))) {
            if (collect)
                addDeclaredName(engine->references, kind, *token, place);
        } else {
            engine->printNote(0, ids ? 116 : 115, &place, token->getString());
        }
        // For the tokens "Note", "note" and "NOTE" the first insert succeeds and the other two
        // fail, giving two notes, each at the later token's place.
        if (!seen.insert(asciiFolded(viewOf(*token))).second)
            engine->printNote(0, ids ? 117 : 114, &place, token->getString());
    }
}

}  // namespace selectorchecks
