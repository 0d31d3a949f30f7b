/*
 * Answers the questions and takes the findings of the CSS value checks by forwarding them to a
 * ValEngine and to the interpreter and StyleChecker that hang off it. Either of those may be
 * absent, so the methods fetch them anew per call and fall back to a neutral answer, such as
 * notKept, null or "holds". Options come from the checker's pass options during a sheet check and
 * from the engine's own tests otherwise. Message texts pass through a per-thread cache of fixed
 * wordings. installStyleObjectAnswers fills a table of callbacks so that style object code can ask
 * the same kind of questions without a reporter.
 */
#include "csscheck/StyleValueEngineReporter.h"

#include <cwchar>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleQueryValues.h"
#include "csscheck/StyleChecker.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ServerCode.h"
#include "engine/StyleObjectLink.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "engine/tags/TagRules.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/NamePredicates.h"

static bool isLinkExcludedWcs(const ValEngine &engine, const wchar_t *text, int mode)
{
    return hasServerCodeMarkerWcs(engine, text, mode);
}

// Needs an interpreter to take the row; without one the finding is dropped and notKept tells the
// caller so. A place that is null or invalid is passed on as null, so the receiving function sees
// either a valid location or none.
int32_t StyleValueEngineReporter::report(CheckMessage message, const CheckArgs &args, CheckParts parts,
                                         const LocStore *where)
{
    InterpreterW *interpreter = engine.getInterpreter();
    if (interpreter == nullptr)
        return notKept;
    return ::report(*interpreter, message, where != nullptr && where->isValid() ? where : nullptr, args, parts);
}

// Differs from report in the message ID the caller supplies; the handling of a missing interpreter
// and of an invalid place must stay the same in both.
int32_t StyleValueEngineReporter::reportWithId(CheckMessage message, int32_t messageId, const CheckArgs &args,
                                               CheckParts parts, const LocStore *where)
{
    InterpreterW *interpreter = engine.getInterpreter();
    if (interpreter == nullptr)
        return notKept;
    return ::reportWithId(*interpreter, message, messageId, where != nullptr && where->isValid() ? where : nullptr,
                          args, parts);
}

int64_t StyleValueEngineReporter::bumpCounter(const wchar_t *name, int64_t delta)
{
    return StyleChecker::bumpRunCounter(engine, name, delta);
}

namespace {

// The checker's answers while it checks a sheet, else null.
const StyleChecker::PassOptions *passOptionsOf(const ValEngine &engine)
{
    // Null has two causes: the engine has no checker, or the checker has no pass options at
    // present. Callers treat both alike and ask the engine directly.
    const StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->passOptions() : nullptr;
}

bool referenceLinksOf(const ValEngine &engine)
{
    // The pass's stored answer wins over the engine's current option, so a sheet under check gets
    // one consistent setting. composeText uses this too, which keeps composed texts in step with
    // referenceLinks().
    const StyleChecker::PassOptions *options = passOptionsOf(engine);
    return options != nullptr ? options->referenceLinks : showMoreInfoLinks(engine);
}

}  // namespace

bool StyleValueEngineReporter::referenceLinks() const
{
    return referenceLinksOf(engine);
}
bool StyleValueEngineReporter::compatibilityNotes() const
{
    const StyleChecker::PassOptions *options = passOptionsOf(engine);
    return options != nullptr ? options->compatibilityNotes : isOutputFlag0x800(engine);
}
StyleAccessibilityOptions StyleValueEngineReporter::accessibilityOptions() const
{
    return accessibilityOptionsOf(engine);
}

// Lends the declaration a reporter for the lifetime of this object, unless it already has one. The
// earlier reporter is read into was before anything is set, because the destructor needs it. The
// declaration is held by reference and must outlive the loan.
StyleReporterLoan::StyleReporterLoan(ValEngine &engine, StyleObject &declaration)
    : reporter(engine), declaration(declaration), was(declaration.getValArgs())
{
    if (was == nullptr)
        declaration.setReporter(&reporter);
}

StyleReporterLoan::~StyleReporterLoan()
{
    // Restores null when the reporter was lent here, so the declaration is not left pointing at
    // the member that dies with this object. If a reporter was there before, the same one is set
    // again.
    declaration.setReporter(was);
}

StyleAccessibilityOptions accessibilityOptionsOf(const ValEngine &engine)
{
    // During a sheet check the whole set is copied from the pass options; the seven engine tests
    // below run just when there is no such set. A new option has to be filled in on both paths.
    if (const StyleChecker::PassOptions *known = passOptionsOf(engine))
        return known->accessibility;
    StyleAccessibilityOptions options;
    options.accessibility = isAccessibilityChecking(engine);
    options.wcag2 = isWcag2Checking(engine);
    options.levelA = isWcag2LevelA(engine);
    options.levelAA = isWcag2LevelAA(engine);
    options.levelAAA = isWcag2LevelAAA(engine);
    options.wcag2Option512 = isWcag2Option512(engine);
    options.mobile = isMobileChecking(engine);
    return options;
}

// True means the declaration was handed over and the caller's pointer is now null. On false, for
// want of a checker or a declaration, the pointer is untouched and the caller still owns the
// object.
bool StyleValueEngineReporter::queueDeclaration(std::unique_ptr<StyleObject> &declaration)
{
    StyleChecker *checker = engine.getStyleChecker();
    if (checker == nullptr || declaration == nullptr)
        return false;
    checker->addQueuedDeclaration(*declaration);
    // Destroys the object the checker was just given by reference, so addQueuedDeclaration must
    // take what it needs during the call and keep no pointer to it.
    declaration.reset();
    return true;
}

StyleRule *StyleValueEngineReporter::addArgumentRule(const StrStoreEx &text, uint32_t origin)
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->addFunctionArgumentRule(text, origin) : nullptr;
}

bool StyleValueEngineReporter::svgAttributeValue() const
{
    return isCheckingSvgPresentationAttribute(engine);
}
bool StyleValueEngineReporter::ampDocument() const
{
    return isDocTypeFlag0x1000000(engine);
}

// engineError casts a StyleEngineError straight to the engine's message number, so the two
// enumerations must agree value for value. These assertions turn a renumbering on either side into
// a build failure instead of a wrong message; a new enumerator needs its own line here.
static_assert(static_cast<int32_t>(StyleEngineError::extraTextAfterValue) == EngineError::cssExtraTextAfterValue);
static_assert(static_cast<int32_t>(StyleEngineError::inheritNotAlone) == EngineError::cssInheritNotAlone);
static_assert(static_cast<int32_t>(StyleEngineError::negativeValue) == EngineError::cssNegativeValue);
static_assert(static_cast<int32_t>(StyleEngineError::zeroValue) == EngineError::cssZeroValue);
static_assert(static_cast<int32_t>(StyleEngineError::spaceBeforeParenthesis) == EngineError::cssSpaceBeforeParenthesis);
static_assert(static_cast<int32_t>(StyleEngineError::textAfterQuotedValue) == EngineError::cssTextAfterQuotedValue);
static_assert(static_cast<int32_t>(StyleEngineError::fontNameWithComma) == EngineError::cssFontNameWithComma);
static_assert(static_cast<int32_t>(StyleEngineError::whitespaceAround) == EngineError::cssWhitespaceAround);
static_assert(static_cast<int32_t>(StyleEngineError::missingStartParenthesis) ==
              EngineError::cssMissingStartParenthesis);

void StyleValueEngineReporter::engineError(StyleEngineError number, StyleObject *style, const LocStore *where,
                                           const wchar_t *text1, const wchar_t *text2, int32_t int1)
{
    ValEngine::printErrorArgsClass a(static_cast<int32_t>(number));
    a.style = style;
    a.location = where != nullptr && where->isValid() ? where : nullptr;
    // Missing texts become empty strings, so the engine's argument record holds a readable pointer
    // in both text fields.
    a.text1 = text1 != nullptr ? text1 : L"";
    a.text2 = text2 != nullptr ? text2 : L"";
    a.int1 = int1;
    printError(engine, a);
}

void StyleValueEngineReporter::invalidValue(StyleObject &style, const StrStore *text, const LocStore *where)
{
    // Copied into a local because getValueLocation may yield a temporary, and the call below needs
    // an address that lasts until it returns. A location passed in is used as it is; the value's
    // own one serves just when the caller gave none.
    const LocStore place = where != nullptr ? *where : style.getValueLocation();
    reportInvalidValue(engine, &place, &style, -1, text, nullptr, 0);
}

bool StyleValueEngineReporter::standardsMode() const
{
    return isRunFlag1(engine);
}
bool StyleValueEngineReporter::securityChecks() const
{
    return isSecurityChecking(engine);
}
bool StyleValueEngineReporter::documentCounterStyle(std::wstring_view name) const
{
    // Without a checker there is no parsed sheet to search, so the answer is false, as for a name
    // the sheet does not declare.
    const StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr && checker->parsedSheet().hasCounterStyleName(name);
}

namespace {

// A wording whose texts hold no placeholder is the same for every value: most invalid values ask
// for the same few closing words, so each is composed once. The message table is fixed data, so
// the key is the message, the named parts and the links option; the arguments are left out only
// when the composer fills in none.
class FixedWordings {
public:
    // Three outcomes: a known fixed wording returns its kept text; a known wording with arguments
    // is composed afresh; an unknown key is composed and, while there is room, remembered. For
    // example, the first call for a message without placeholders composes and stores it, and a
    // second call with the same parts and links option returns the stored copy.
    StrStore compose(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
    {
        Entry *entry = find(message, parts, links);
        if (entry != nullptr && entry->fixed)
            return entry->text;
        StrStore text = composeCheckMessage(message, args, parts, links);
        // Once 512 entries are kept, new keys are composed on each call, while keys already stored
        // are still found. The bound also limits how far the linear search in find has to go.
        if (entry == nullptr && entries.size() < kMostEntries) {
            // Wordings that take arguments get an entry too, so the placeholder test is not
            // repeated for them. The initialisers follow the member order of Entry.
            Entry added{message, links, joined(parts), !checkWordingTakesArguments(message, parts, links), {}};
            // A text filled with one value's arguments must not be served for another value, so it
            // is stored just for fixed wordings. Other entries keep an empty text, which is why
            // fixed has to be tested before text is used.
            if (added.fixed)
                added.text = text;
            entries.push_back(std::move(added));
        }
        return text;
    }

private:
    struct Entry {
        CheckMessage message;
        bool links;
        std::wstring parts;  // the part names, each ended by NUL
        bool fixed;
        StrStore text;
    };
    // Parts come from the checks' own words; the bound only guards against a caller that makes
    // them from document text.
    static constexpr size_t kMostEntries = 512;
    // Adding an entry may move the vector's storage, so a pointer from find is good only until the
    // next push_back.
    std::vector<Entry> entries;

    // The NUL after each part keeps the boundaries: "ab", "c" and "a", "bc" would otherwise both
    // read "abc". No part may be null, since its length is taken.
    static std::wstring joined(CheckParts parts)
    {
        std::wstring out;
        for (const wchar_t *part : parts)
            out.append(part).push_back(L'\0');
        return out;
    }

    // Compares without building a joined string, so a cache hit allocates nothing for the key.
    // With "a" and "bc" kept as five characters including the NULs, the first part moves at to 2
    // and the second to 5, which equals the size, so they match.
    static bool sameParts(const std::wstring &kept, CheckParts parts)
    {
        size_t at = 0;
        for (const wchar_t *part : parts) {
            const size_t length = std::wcslen(part);
            // The size test comes first because the two tests after it read up to index at +
            // length. Checking the NUL there stops "a" from matching the beginning of a kept "ab".
            if (kept.size() < at + length + 1 || kept.compare(at, length, part) != 0 || kept[at + length] != 0)
                return false;
            at += length + 1;
        }
        // Rejects a list that is merely the beginning of the kept one: "a" alone ends at 2 while
        // the kept "a", "bc" has size 5.
        return at == kept.size();
    }

    Entry *find(CheckMessage message, CheckParts parts, bool links)
    {
        for (Entry &entry : entries)
            if (entry.message == message && entry.links == links && sameParts(entry.parts, parts))
                return &entry;
        return nullptr;
    }
};

// One per thread: runs on other threads keep their own.
StrStore composeWording(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
{
    // Being thread-local, the cache needs no lock; the text is returned by value, so callers hold
    // no reference into it.
    thread_local FixedWordings wordings;
    return wordings.compose(message, args, parts, links);
}

}  // namespace

StrStore StyleValueEngineReporter::composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const
{
    return composeWording(message, args, parts, referenceLinksOf(engine));
}

bool StyleValueEngineReporter::containsServerCode(std::wstring_view text) const
{
    // A cheap search that spares most texts the copy and the engine's scan. It is case-sensitive
    // and settles a negative answer only; when the marker is found, containsPhpInSource decides.
    if (text.find(L"<?php") == std::wstring_view::npos)
        return false;
    StrStore copy;
    copy.setStringN(text.data(), text.size());
    return containsPhpInSource(engine, copy);
}

void StyleValueEngineReporter::addLink(const StyleLinkRecord &link)
{
    // One copy of the address serves as the link's text and as its located text.
    auto located = std::make_unique<StrStoreEx>();
    located->setStringN(link.url.data(), link.url.size());
    // Takes the raw pointer while located still owns the text. The later move into
    // args.locatedText transfers ownership without moving the object, so this pointer stays valid
    // as long as args keeps it.
    AddLinkArgsClass args(located.get(), 0);
    args.typeText.setString(link.description.data(), static_cast<int64_t>(link.description.size()));
    // kinds is a set of bits, so the tests are independent and one link may receive several kinds.
    if ((link.kinds & StyleLinkRecord::fontSource) != 0)
        args.setKind0x8000();
    if ((link.kinds & StyleLinkRecord::dataUri) != 0)
        args.setDataDocumentKind();
    if ((link.kinds & StyleLinkRecord::importRule) != 0)
        args.setKind0x80();
    if ((link.kinds & StyleLinkRecord::image) != 0)
        args.setKind0x200();
    args.locatedText = std::move(located);
    const bool fragment = (link.kinds & StyleLinkRecord::fragment) != 0;
    if (fragment)
        args.setSameDocument();
    // A fragment link gets its place whenever that is valid; other links get it just when the job
    // flag is set as well. From here on the text must be reached through args.locatedText, because
    // located is empty after the move.
    if (link.where != nullptr && link.where->isValid() && (fragment || isJobFlag0x40(engine))) {
        args.getLocation() = *link.where;
        args.locatedText->setBaseLoc(*link.where);
    }
    ::addLink(engine, args);
}

void StyleValueEngineReporter::checkInsecureLink(std::wstring_view url, const LocStore *where)
{
    StyleChecker::checkInsecureLink(engine, url, where);
}

// String check 75 (options 5: short messages, base64 decoded) parses the URI as a data: URL.
bool StyleValueEngineReporter::dataUriHolds(std::wstring_view url, std::wstring &details)
{
    InterpreterW *interpreter = engine.getInterpreter();
    // With no interpreter the check cannot run, and the URI counts as holding so that no finding
    // arises from it.
    if (interpreter == nullptr)
        return true;
    StrStore text;
    text.setStringN(url.data(), url.size());
    // The variable outlives a single check, so it is emptied first; otherwise an explanation left
    // by an earlier URI could be read as this one's.
    interpreter->getVariables().setText(L"checkstringex75details", L"");
    if (checkStringExRP(*interpreter, 5, 75, &text) != 0)
        return true;
    SymbolValueEntry *found = interpreter->getVariables().find(L"checkstringex75details");
    // The caller's string is overwritten only after a rejection that left a text; in the other
    // cases details keeps its former content.
    if (found != nullptr && found->value.isDefined() && found->value.getText() != nullptr)
        details = found->value.getText();
    return false;
}

// String check 81 knows the image media types.
bool StyleValueEngineReporter::imageMediaTypeHolds(std::wstring_view type)
{
    InterpreterW *interpreter = engine.getInterpreter();
    // An unavailable check counts as a pass here too, so a missing interpreter does not make a
    // media type look wrong.
    if (interpreter == nullptr)
        return true;
    StrStore text;
    text.setStringN(type.data(), type.size());
    return checkStringExRP(*interpreter, 0, 81, &text) != 0;
}

// String check 3 is the language-tag check; it leaves its explanation of a rejected code.
bool StyleValueEngineReporter::languageCodeHolds(std::wstring_view code, std::wstring &hint)
{
    InterpreterW *interpreter = engine.getInterpreter();
    if (interpreter == nullptr)
        return true;
    StrStore text;
    text.setStringN(code.data(), code.size());
    // Emptied before the check for the same reason as in dataUriHolds: a hint from an earlier code
    // must not be attached to this one.
    interpreter->getVariables().setText(L"checkstringex3append", L"");
    if (checkStringExRP(*interpreter, 1, 3, &text) != 0)
        return true;
    SymbolValueEntry *found = interpreter->getVariables().find(L"checkstringex3append");
    if (found != nullptr && found->value.isDefined() && found->value.getText() != nullptr)
        hint = found->value.getText();
    return false;
}

// Without a configuration there is nothing to judge by, so the name counts as known. The view is
// copied because the look-up takes a NUL-terminated string, which a view does not promise.
bool StyleValueEngineReporter::attributeNameKnown(std::wstring_view name) const
{
    const CfgStore *cfg = engine.getCfgStore();
    return cfg == nullptr || cfg->isAlwaysAllowedAttribute(std::wstring(name).c_str());
}

// Only a document with collapsed server code has markers to find.
bool StyleValueEngineReporter::linkExcluded(std::wstring_view text) const
{
    // The count is tested first, so a document without server code skips both the copy and the
    // marker search.
    return engine.findings().serverCodeCount != 0 && isLinkExcludedWcs(engine, std::wstring(text).c_str(), 2);
}

bool StyleValueEngineReporter::acceptedPlaceholder(std::wstring_view text) const
{
    // The flag is tested before the text is copied, so placeholders are looked for only in runs
    // that accept them.
    return (engine.run().flags & ValEngine::runValidator2Bit10) != 0 &&
           hasTemplatePlaceholder(std::wstring(text).c_str());
}

void StyleValueEngineReporter::noteColorName(const wchar_t *name, const LocStore *where, int mode)
{
    // The advisories are placed from a located text: the name, placed where it was met.
    StrStoreEx located;
    located.setText(name, false);
    // located is a local, so its address is good just for the call below. Without a valid place
    // null is passed instead, and the name itself still goes along as plain text.
    if (where != nullptr && where->isValid())
        located.setBaseLoc(*where);
    ::noteColorName(engine, name, where != nullptr && where->isValid() ? &located : nullptr, 0, nullptr, mode);
}

void StyleValueEngineReporter::absoluteUnitNote(const wchar_t *unit, const wchar_t *property, bool formControls,
                                                const LocStore *where)
{
    printNote(engine, 0, 129, where != nullptr && where->isValid() ? where : nullptr, unit, property,
              formControls ? 1 : 0);
}

void StyleValueEngineReporter::vendorPrefixNote(StyleObject &style, uint32_t forms, int32_t messageId, uint32_t mode)
{
    // The note is attached to the outermost object around the style, not to the nested value that
    // caused it. With no checker there is nowhere to keep the note and it is dropped.
    if (StyleChecker *checker = engine.getStyleChecker())
        checker->addVendorPrefixNote(*getOutermost(style), forms, messageId, nullptr, mode);
}

void StyleValueEngineReporter::checkNonTextContrast(const StyleColorUse &first, const StyleColorUse &second,
                                                    const LocStore *where)
{
    // Option 0x1: the pair is not text, so only the 3:1 test applies.
    checkColorContrast(engine, {first.role, first.value}, {second.role, second.value},
                       where != nullptr && where->isValid() ? where : nullptr, 0x1);
}

void StyleValueEngineReporter::addUsedFontFamily(std::wstring_view name)
{
    if (InterpreterW *interpreter = engine.getInterpreter())
        interpreter->addUsedFontFamily(name);
}

// Returns a reference to the checker's own depth, so reporters created separately over one engine
// go on counting in the same place. Without a checker the base class supplies the object.
StyleValueDepth &StyleValueEngineReporter::valueDepth()
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->getValueDepth() : StyleValueReporter::valueDepth();
}

StylePositionTrees &StyleValueEngineReporter::positionTrees()
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->getPositionTrees() : StyleValueReporter::positionTrees();
}

// Hooks the engine-side answers into the style object code, and has to run before that code relies
// on them. The lambdas capture nothing, so they are tied to no particular engine and work from the
// object they are given.
void installStyleObjectAnswers()
{
    installQueryValueRecogniser();
    setStyleWordingComposer([](CheckMessage message, const CheckArgs &args, CheckParts parts) {
        // No engine is at hand here to ask about reference links, so this route composes without
        // them. The links option is part of the cache key, so these texts do not mix with those
        // from composeText.
        return composeWording(message, args, parts, false);
    });
    StyleObjectCalls calls;
    calls.contextText = [](const StyleObject *style) { return getContextText(*style); };
    calls.nodeKindText = [](const StyleObject *style) { return style->getNodeKindText(); };
    calls.argumentKind = [](const StyleObject *style) {
        // Must come first: an object that is not function arguments is a plain value, and the
        // pseudo-class and pseudo-element tests merely subdivide the rest.
        if (!isFunctionArgs(*style))
            return static_cast<int>(StyleObjectCalls::plainValue);
        return static_cast<int>(isPseudoClassArgs(*style) || isPseudoElementArgs(*style)
                                    ? StyleObjectCalls::pseudoArguments
                                    : StyleObjectCalls::functionArguments);
    };
    // In the order the context words are chosen.
    calls.context = [](const StyleObject *style) {
        // An object with its own context text, or one holding function arguments, ends here
        // whatever else it is. Below, the first match wins, so something that passed both the
        // media query and the container test would be reported as mediaQueryList.
        if (style->getContextTextSet() != nullptr || isFunctionArgs(*style))
            return static_cast<int>(StyleObjectCalls::noContext);
        if (isLayerNameList(*style))
            return static_cast<int>(StyleObjectCalls::layerNameList);
        if (isSupportsCondition(*style))
            return static_cast<int>(StyleObjectCalls::supportsCondition);
        if (isMediaQueryList(*style))
            return static_cast<int>(StyleObjectCalls::mediaQueryList);
        if (isTimelineName(*style))
            return static_cast<int>(StyleObjectCalls::timelineName);
        if (isContainerCondition(*style))
            return static_cast<int>(StyleObjectCalls::containerCondition);
        return static_cast<int>(StyleObjectCalls::noContext);
    };
    calls.isInHtmlAttribute = [](const StyleObject *style) { return inAttributeValue(*style); };
    calls.hasFlag0x8 = [](const StyleObject *style) { return hasMissingComma(*style); };
    calls.propertyNumber = [](const StyleObject *style) {
        // -1 stands for an object without a property, so callers must test for it before using the
        // number.
        return style->hasPropertyId() ? static_cast<int32_t>(style->getPropertyId()) : int32_t{-1};
    };
    // Text where a value or a selector should be that reads as a property name: the previous
    // declaration may lack its semicolon. Mode 1 puts the question first.
    calls.appendValueHint = [](StyleChecker *checker, StyleObject *style, StrStore &text, const wchar_t *text1,
                               int mode) {
        return checker != nullptr && checker->addMissingSemicolonHint(style, text, text1, static_cast<uint32_t>(mode));
    };
    // Handed over last, once the fields above are assigned. calls is a local, so the receiver has
    // to keep its own copy.
    setStyleObjectCalls(calls);
}
