#include "csscheck/StyleChecker.h"

#include <cwchar>
#include <iterator>
#include <optional>
#include <string>

#include "api/JobClass.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/db/StylePropertyNames.h"
#include "css/values/StyleObject.h"
#include "csscheck/LargeSheetHeap.h"
#include "csscheck/StyleAtRulePreludes.h"
#include "csscheck/StyleCheckerQueries.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "csscheck/StyleSelectorChecks.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/html/HtmlRun.h"
#include "engine/refs/ReferenceState.h"
#include "engine/tags/CheckRowParts.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// The parser's reports as the run's messages, placed at the characters of the parsed text.
StyleEngineReporter sheetReporter(ValEngine &engine, const StrStoreEx &text)
{
    return StyleEngineReporter(
        engine, {.text = &text, .compatibility = StyleEngineReporter::CompatibilitySwitch::featureNote5});
}

}  // namespace

StyleChecker::StyleChecker(ValEngine *owner) : valargs(owner)
{
    sheet.makeDeclaration = StyleObject::make;
}

StyleChecker::~StyleChecker() = default;

InterpreterW *StyleChecker::getInterpreter() const
{
    return valargs != nullptr ? valargs->getInterpreter() : nullptr;
}

bool StyleChecker::isMessageLimitReached() const
{
    return valargs != nullptr && !canContinue(*valargs);
}

void StyleChecker::refreshSettings()
{
    if (valargs == nullptr)
        return;
    const void *result = valargs->getJobContext().result;
    if (result == nullptr || result == boundResult)
        return;
    // A new document: its sheet starts empty, and so do the counts that span the document.
    boundResult = result;
    sheet.clear();
    attributeRule = nullptr;
    atrulecounts = StyleAtRuleCounts{};
}

void StyleChecker::parse(StyleParseArgs &args, const StrStoreEx &source)
{
    StyleEngineReporter reporter = sheetReporter(*valargs, source);
    StyleSheetParser parser(sheet, atrulecounts, reporter);
    // The records number their properties as the parser makes them: later checks compare
    // property ids, never names.
    parser.parse(args);
}

void StyleChecker::addQueuedDeclaration(const StyleObject &queued)
{
    // The record's text may be its own: the sheet keeps a copy, which outlives the record.
    if (queued.source == nullptr || queued.name.end <= queued.name.begin)
        return;
    const StrStoreEx &kept = sheet.addSource(*queued.source);
    StyleDeclaration *d = sheet.addDeclaration();
    d->source = &kept;
    d->setNameSpan(queued.name);
    d->value = queued.value;
    d->context = StyleDeclContext::styleRule;
    if (auto *declaration = dynamic_cast<StyleObject *>(d))
        declaration->updatePropertyId();
}

StyleRule *StyleChecker::addFunctionArgumentRule(const StrStoreEx &text, uint32_t origin)
{
    if (valargs == nullptr)
        return nullptr;
    const StrStoreEx &kept = sheet.addSource(text);
    StyleEngineReporter reporter = sheetReporter(*valargs, kept);
    StyleSheetParser parser(sheet, atrulecounts, reporter);
    StyleRuleArgs args(kept, StyleSpan{0, static_cast<uint32_t>(kept.length())}, origin);
    return parser.addStyleRule(args);
}

namespace {

// One text of all lines, a space between two lines, each line's first character placed: the copy
// for a document whose lines cannot be lent.
StrStoreEx joinedCopy(const FileStore &document)
{
    StrStoreEx joined;
    const int64_t lines = document.getLineCount();
    // Room for the whole text at once: growing it line by line copied a large sheet many times.
    size_t total = 0;
    for (int64_t i = 0; i < lines; ++i)
        if (const LineRef line = document.getLine(i); line != nullptr)
            total += line->size() + 1;
    joined.StrStore::reserve(total);
    for (int64_t i = 0; i < lines; ++i) {
        if (i > 0)
            joined.StrStore::appendChar(L' ');
        const LineRef line = document.getLine(i);
        if (line == nullptr || line->size() == 0)
            continue;
        joined.setLocation(LocStore(i + 1, 1), static_cast<int64_t>(joined.length()));
        joined.StrStore::appendRange(line->getString(), line->getString() + line->size() - 1);
    }
    if (!joined.hasLocData())
        joined.setBaseLoc(LocStore(1, 1));
    return joined;
}

// Places each line's first character in the text the lines make, read where they lie.
void placeLentLines(const FileStore &document, const wchar_t *chars, StrStoreEx &text)
{
    const int64_t lines = document.getLineCount();
    uint64_t placed = 0;
    for (int64_t i = 0; i < lines; ++i)
        placed += document.getLineUnchecked(i)->size() > 0 ? 1 : 0;
    // One place a line, in one block: a table grown by doubling held up to twice that. (Two
    // lines or more make the table anyway.)
    if (placed > 1)
        text.reserveCharLocs(placed);
    for (int64_t i = 0; i < lines; ++i)
        if (const LineRef line = document.getLineUnchecked(i); line->size() > 0)
            text.setLocation(LocStore(i + 1, 1), line->getString() - chars);
    if (!text.hasLocData())
        text.setBaseLoc(LocStore(1, 1));
}

// A sheet read with bytes that were no UTF-8 holds U+FFFD in their place: the first on each line
// is said, as the HTML run says it of a page.
void noteReplacedBytes(ValEngine &engine, const FileStore &document)
{
    InterpreterW *interpreter = engine.getInterpreter();
    if (interpreter == nullptr || !document.hasReplacedBytes())
        return;
    const bool moreInfo = showMoreInfoLinks(engine);
    for (int64_t n = document.firstHeldLine(); n < document.getLineCount() && canContinue(engine); ++n) {
        const LineRef line = document.getLine(n);
        if (!line)
            continue;
        const wchar_t *chars = line->getString();
        const size_t length = static_cast<size_t>(line->length());
        const wchar_t *found = chars != nullptr ? std::wmemchr(chars, L'\xFFFD', length) : nullptr;
        if (found == nullptr)
            continue;
        const int64_t column = found - chars + 1;
        StrStore text;
        appendCheckPart(text, CheckMessage::replacementCharacter, L"text", {.text1 = L"FFFD", .int1 = 0xFFFD});
        appendCheckPart(text, CheckMessage::replacementCharacter, L"in-line", {.int1 = n + 1});
        appendCheckPart(text, CheckMessage::replacementCharacter, L"at-character", {.int1 = column});
        if (moreInfo)
            appendCheckPart(text, CheckMessage::replacementCharacter, L"advice", {}, true);
        LocStore place(n + 1, column);
        place.setLength(1);
        reportCheckText(*interpreter, CheckMessage::replacementCharacter, text, &place);
    }
}

}  // namespace

void StyleChecker::checkStyleSheet(uint32_t)
{
    if (valargs == nullptr)
        throw Exception(L"StyleChecker::checkStyleSheet(): valargs is nullptr");
    if (isMessageLimitReached())
        return;
    JobClass *job = valargs->getJobContext().job;
    if (job == nullptr)
        return;
    // The sheet reads the document's lines where they lie, joined by spaces: its records hold
    // spans of that text. Once checked, nothing reads the sheet again, so it goes before the
    // report is written, and the lines are given back.
    FileStore &document = job->document;
    noteReplacedBytes(*valargs, document);
    // Ends after the sheet is cleared, so that what the check freed goes back with the stretch.
    std::optional<LargeSheetHeap> heap;
    struct Return {
        ParsedStyleSheet &sheet;
        StyleRule *&attributeRule;
        std::optional<PassOptions> &passOptions;
        FileStore *lender = nullptr;
        ~Return()
        {
            sheet.clear();
            attributeRule = nullptr;
            passOptions.reset();
            if (lender != nullptr)
                lender->takeBackLines();
        }
    } done{sheet, attributeRule, passOptionsRead};
    passOptionsRead =
        PassOptions{isOutputFlag0x800(*valargs), showMoreInfoLinks(*valargs), accessibilityOptionsOf(*valargs)};
    uint64_t length = 0;
    const StrStoreEx *source = nullptr;
    if (const wchar_t *chars = document.lendLinesAsText(length); chars != nullptr) {
        done.lender = &document;
        heap.emplace(length);
        StrStoreEx &lent = sheet.addLentSource(chars, length);
        placeLentLines(document, chars, lent);
        source = &lent;
    } else {
        source = &sheet.addSource(joinedCopy(document));
    }
    StyleParseArgs args(*source, 0, source->length(), nullptr, StyleDeclContext::styleRule, parseWholeSheet);
    parse(args, *source);
    if (!isMessageLimitReached())
        checkStyleRules();
}

void StyleChecker::parseStyleElement(const StrStoreEx &text, bool ampRuntime)
{
    if (valargs == nullptr)
        return;
    const StrStoreEx &source = sheet.addSource(text);
    StyleParseArgs args(source, 0, source.length(), nullptr, StyleDeclContext::styleRule, ::parseStyleElement);
    if (ampRuntime)
        args.inherited |= 0x1;
    parse(args, source);
}

StyleRule *StyleChecker::addSelectorArgumentRule(StyleSelectorSimple &part, const CssString &token, size_t begin,
                                                 size_t end, uint32_t origin)
{
    StyleRule *owner = part.getRule();
    if (valargs == nullptr || owner == nullptr || owner->source == nullptr || token.sourceptr == nullptr)
        return nullptr;
    const StrStoreEx &source = *owner->source;
    const wchar_t *text = source.getString();
    if (token.sourceptr < text || token.sourceptr > text + source.length() || begin > end)
        return nullptr;
    // Arguments within arguments count on the value limit: the rule chain is the counter, so it
    // holds however the rules are reached, and deeper arguments are not made at all.
    int depth = 0;
    for (const StyleRule *rule = owner->parentRule(); rule != nullptr && depth <= StyleNesting::maxValues;
         rule = rule->parentRule())
        ++depth;
    if (depth >= StyleNesting::maxValues) {
        if (InterpreterW *interpreter = getInterpreter(); interpreter != nullptr) {
            const LocStore where = token.stringLocation();
            report(*interpreter, CheckMessage::cssSelectorArgumentTooDeep, where.isValid() ? &where : nullptr);
        }
        return nullptr;
    }
    const auto offset = static_cast<size_t>(token.sourceptr - text);
    StyleEngineReporter reporter = sheetReporter(*valargs, source);
    StyleSheetParser parser(sheet, atrulecounts, reporter);
    StyleRuleArgs args(&part, source,
                       StyleSpan{static_cast<uint32_t>(offset + begin), static_cast<uint32_t>(offset + end)}, origin);
    StyleRule *rule = parser.addStyleRule(args);
    // An argument within an @supports selector() test belongs to the test.
    if (rule != nullptr && owner->isSupportsSelector())
        rule->setSupportsSelector();
    return rule;
}

int StyleChecker::parseStyleAttribute(const StrStoreEx &tagName, const StrStoreEx &value, uint32_t mode)
{
    if (valargs == nullptr)
        return 1;
    const StrStoreEx &source = sheet.addSource(value);
    StyleEngineReporter reporter = sheetReporter(*valargs, source);
    StyleSheetParser parser(sheet, atrulecounts, reporter);
    StyleRule *rule = parser.addStyleRule(nullptr, source, StyleSpan{}, StyleRule::createdWithoutSelectors);
    rule->setElementName(tagName);
    attributeRule = rule;
    StyleParseArgs args(source, 0, source.length(), rule, StyleDeclContext::styleRule, mode);
    parser.parse(args);
    return 1;
}

void StyleChecker::checkStyleRules()
{
    if (valargs == nullptr || isMessageLimitReached())
        return;
    // A rule's names are kept only within one pass: between passes a rule may be freed and its
    // address reused.
    propertynotes.reset();
    try {
        // The selector names that the end-of-document summary compares with the document.
        if (isHtmlStyleOption0x20000(*valargs)) {
            for (VarStore *names :
                 {&valargs->referenceChecks().declaredClasses, &valargs->referenceChecks().declaredIds,
                  &valargs->referenceChecks().declaredTypeSelectors}) {
                if (!names->isSetCase())
                    names->setToEmptySetCase();
            }
        }
        // Declarations (a rule's selectors just before its first one), then rules whose
        // selectors were not reached through a declaration, then blocks.
        selectorchecks::SelectorNameChecks selectors(*this);
        for (size_t i = 0, n = sheet.declarationCount(); i < n; ++i) {
            n = sheet.declarationCount();
            StyleDeclaration *d = sheet.declarationAt(i);
            if (d != nullptr && d->rule != nullptr && (d->rule->flags & StyleRule::selectorsChecked) == 0)
                selectors.checkStyleRuleSelectors(*d->rule);
            if (auto *declaration = asStyleObject(d)) {
                checkStyleDeclaration(*declaration);
                declaration->releaseCheckState();
            }
            if (isMessageLimitReached())
                return;
        }
        size_t count = sheet.ruleCount();
        for (size_t from = 0;;) {
            for (size_t i = from; i < count; ++i) {
                StyleRule *rule = sheet.ruleAt(i);
                if ((rule->flags & StyleRule::selectorsChecked) == 0)
                    selectors.checkStyleRuleSelectors(*rule);
                if (isMessageLimitReached())
                    return;
            }
            if (sheet.ruleCount() == count)
                break;
            from = count;
            count = sheet.ruleCount();
        }
        for (size_t i = 0; i < count; ++i) {
            if (StyleRule *rule = sheet.ruleAt(i); rule != nullptr)
                checkStyleRuleBlock(*rule);
            if (isMessageLimitReached())
                return;
        }
    } catch (const Exception &e) {
        StrStore text(L"2011041193: ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

LocStore StyleChecker::currentEndLocation() const
{
    LocStore where;
    if (attributeRule != nullptr && attributeRule->source != nullptr) {
        const StrStoreEx &text = *attributeRule->source;
        if (text.hasLocData() && text.length() > 0) {
            text.getLocation(where, static_cast<int64_t>(text.length() - 1), 0);
            where.advanceColumn(1);
            where.setLength(1);
        }
    }
    return where;
}

int64_t StyleChecker::addMsgCount(const wchar_t *key)
{
    InterpreterW *interpreter = getInterpreter();
    return interpreter != nullptr ? incrementMsgCount(*interpreter, key) : 1;
}

int64_t StyleChecker::addMsgCount(const StrStore &key)
{
    return addMsgCount(key.getString());
}

int64_t StyleChecker::addMsgCount(KeptCounter &counter)
{
    return addToKept(counter, 1);
}

int64_t StyleChecker::addToKept(KeptCounter &counter, int64_t delta)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr)
        return 1;
    SymbolValueStore &variables = interpreter->getVariables();
    // Markers are never shared between stores, so a kept entry is also the current store's.
    if (counter.entry == nullptr || counter.marker != variables.entriesMarker()) {
        counter.entry = variables.findOrAdd(counter.name.c_str(), counter.name.size());
        counter.marker = variables.entriesMarker();
    }
    return counter.entry->value.addToInt(delta);
}

int64_t StyleChecker::bumpRunCounter(ValEngine &engine, const wchar_t *name, int64_t delta)
{
    if (StyleChecker *checker = engine.getStyleChecker(); checker != nullptr && checker->getEngine() == &engine)
        return checker->addToCounter(name, delta);
    InterpreterW *interpreter = engine.getInterpreter();
    return interpreter != nullptr ? addToIntVariable(*interpreter, name, delta) : 1;
}

int64_t StyleChecker::addToCounter(const wchar_t *name, int64_t delta)
{
    if (getInterpreter() == nullptr)
        return 1;
    if (name == nullptr)
        name = L"";
    const size_t length = std::wcslen(name);
    for (KeptCounter &kept : recentcounters)
        if (kept.entry != nullptr && kept.name.size() == length && std::wmemcmp(kept.name.data(), name, length) == 0)
            return addToKept(kept, delta);
    KeptCounter &kept = recentcounters[nextrecent];
    nextrecent = (nextrecent + 1) % std::size(recentcounters);
    kept.name = name;
    kept.entry = nullptr;
    return addToKept(kept, delta);
}

StrStore &StyleChecker::appendSupportNote(StrStore &message, const wchar_t *feature, uint32_t options)
{
    return valargs != nullptr ? ::appendSupportNote(*valargs, message, feature, options) : message;
}

StrStore &StyleChecker::appendIfMoreInfo(StrStore &message, const wchar_t *text)
{
    return valargs != nullptr ? ::appendIfMoreInfo(*valargs, message, text) : message;
}

StrStore &StyleChecker::appendVisitLink(StrStore &message, const wchar_t *link, int force)
{
    return valargs != nullptr ? appendMoreInfo(*valargs, message, link, force) : message;
}

StrStore &StyleChecker::appendVisitLinks(StrStore &message, const wchar_t *link1, const wchar_t *link2, int force)
{
    return valargs != nullptr ? appendMoreInfo2(*valargs, message, link1, link2, force) : message;
}

void installStyleChecker()
{
    StyleCheckerCalls calls;
    calls.create = [](ValEngine *engine) { return new StyleChecker(engine); };
    calls.destroy = [](StyleChecker *checker) { delete checker; };
    calls.refreshSettings = [](StyleChecker *checker) { checker->refreshSettings(); };
    calls.checkStyleSheet = [](StyleChecker *checker, uint32_t flags) { checker->checkStyleSheet(flags); };
    calls.checkStyleRules = [](StyleChecker *checker) { checker->checkStyleRules(); };
    calls.parseStyleAttribute = [](StyleChecker *checker, const StrStoreEx &tagName, const StrStoreEx &value,
                                   uint32_t mode) { return checker->parseStyleAttribute(tagName, value, mode); };
    calls.parseStyleElement = [](StyleChecker *checker, const StrStoreEx &text, bool ampRuntime) {
        checker->parseStyleElement(text, ampRuntime);
    };
    calls.checkMediaQueryList = [](StyleChecker *checker, const StrStoreEx &text, uint32_t mode) {
        return checker->checkMediaQueryList(text, mode);
    };
    calls.hasStyleAttributeProperty = [](StyleChecker *checker, const wchar_t *name) {
        const StyleRule *rule = checker->lastAttributeRule();
        return rule != nullptr && name != nullptr && rule->findDeclaration(name) >= 0;
    };
    calls.currentEndLocation = [](StyleChecker *checker) { return checker->currentEndLocation(); };
    calls.checkValueAsProperty = [](StyleChecker *checker, const wchar_t *property, const StrStoreEx &value,
                                    uint32_t flags) { return checker->checkValueAsProperty(property, value, flags); };
    calls.collectStyleLinks = [](StyleChecker *checker, const StrStoreEx &text) { checker->collectStyleLinks(text); };
    setStyleCheckerCalls(calls);
    installStyleObjectAnswers();
    installInvalidValueAnswers();
}
