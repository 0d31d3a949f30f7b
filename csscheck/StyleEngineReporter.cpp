/*
 * Connects the style value code, which asks its questions through a reporter, to the engine that
 * runs the check. Offsets from the grammars become source places through placeOf, and messages,
 * notes and links then go to the interpreter or the engine with that place, or with none if it is
 * not valid. Questions about the run are answered from the checker's pass options while a sheet is
 * checked, and from the engine otherwise. Many calls work without a checker, an interpreter or a
 * text and then give a neutral answer. installStyleObjectAnswers registers the answers that need
 * no reporter and must run before code relies on them.
 */
#include "csscheck/StyleEngineReporter.h"

#include <cwchar>
#include <string>
#include <vector>

#include "api/JobClass.h"
#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "css/db/StylePropertyNames.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleQueryValues.h"
#include "csscheck/StyleAtRulePreludes.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleCheckerQueries.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ServerCode.h"
#include "engine/StyleObjectLink.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/html/HtmlRun.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "engine/tags/TagRules.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "vocab/NamePredicates.h"

// Turns a span of offsets into a source place. A default LocStore stands for no place, and callers
// test it with isValid before passing it on.
LocStore StyleEngineReporter::textPlace(size_t begin, size_t end) const
{
    LocStore where;
    const StrStoreEx &text = *settings.text;
    if (!text.hasLocData())
        return where;
    if (begin >= text.length()) {
        // Without this test the index below would be -1 for an empty text.
        if (text.length() == 0)
            return where;
        // At the end of the text: just after its last character.
        text.getLocation(where, static_cast<int64_t>(text.length() - 1), 0);
        where.advanceColumn(1);
        where.setLength(1);
        return where;
    }
    // For the span 4 to 9 the place starts at character 4 and the last character looked up is 8,
    // giving a length of 5 if both are on one line.
    text.getLocation(where, static_cast<int64_t>(begin), 0);
    // The start is known to be inside the text here, but the end may lie beyond it and would make
    // the lookup of the last character fail to match the text.
    if (end > text.length())
        end = text.length();
    const LocStore last = text.locationAt(static_cast<int64_t>(end > begin ? end - 1 : begin), 0);
    // A length counts columns, so it only makes sense on one line. A span that crosses a line
    // break is marked by its first character, and an empty span also gets a length of 1.
    if (where.isValid() && last.getLine() == where.getLine())
        where.setLength(static_cast<int64_t>(end > begin ? end - begin : 1));
    else
        where.setLength(1);
    return where;
}

// The counterpart of textPlace for an attribute's value. A start beyond the value does not point
// behind the last character here; it marks the whole value without its surrounding space.
LocStore StyleEngineReporter::valuePlace(size_t begin, size_t end) const
{
    LocStore where;
    const StrStoreEx &value = *settings.text;
    if (!value.hasLocData())
        return where;
    if (begin == StylePlace::whole || begin >= value.length()) {
        value.getTrimmedLocation(where);
        return where;
    }
    value.getLocation(where, static_cast<int64_t>(begin), 0);
    const LocStore last = value.locationAt(static_cast<int64_t>(end > begin ? end - 1 : begin), 0);
    // The length is replaced only when the span stays on one line. Otherwise the place keeps the
    // length that getLocation gave it.
    if (where.isValid() && last.getLine() == where.getLine())
        where.setLength(static_cast<int64_t>(end - begin));
    return where;
}

// A place that is already located wins over the offsets, and a null pointer in it deliberately
// means no place. Only offsets need the text, and the attribute setting chooses how they are read.
LocStore StyleEngineReporter::placeOf(const StylePlace &place) const
{
    if (place.located)
        return place.where != nullptr ? *place.where : LocStore();
    if (settings.text == nullptr)
        return LocStore();
    return settings.attributeValue ? valuePlace(place.begin, place.end) : textPlace(place.begin, place.end);
}

void StyleEngineReporter::nestedTooDeep(Nesting kind, size_t begin, size_t end)
{
    report(kind == Nesting::blocks ? CheckMessage::cssBlocksTooDeep : CheckMessage::cssValuesTooDeep, {}, {}, begin,
           end);
}

int32_t StyleEngineReporter::report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                                    const StylePlace &place)
{
    InterpreterW *interpreter = engine.getInterpreter();
    // Messages are kept by the interpreter, so without one nothing can be stored, and the caller
    // learns this from the return value.
    if (interpreter == nullptr)
        return notKept;
    // The place is a local object and is passed by address, so it has to live until the call below
    // has returned.
    const LocStore where = placeOf(place);
    return ::reportWithId(*interpreter, message, id, where.isValid() ? &where : nullptr, args, parts);
}

int64_t StyleEngineReporter::bumpCounter(const wchar_t *name, int64_t delta)
{
    return StyleChecker::bumpRunCounter(engine, name, delta);
}

void StyleEngineReporter::internalError(int32_t id, const std::wstring &message)
{
    addInternalError(engine, msgLimitOrAll(id), StrStore(message.c_str()), nullptr);
}

void StyleEngineReporter::addResultCounter(int index)
{
    addDocumentCounter(engine, index);
}

std::wstring StyleEngineReporter::supportNote(const wchar_t *feature)
{
    StrStore note;
    appendSupportNote(engine, note, feature, settings.supportNoteKind);
    return std::wstring(note.getString(), note.length());
}

// Answers true for the first reader of a bad escape and false for later ones, so the same
// characters are not reported twice when several checks read them.
bool StyleEngineReporter::firstBadEscapeAt(size_t offset)
{
    // A located text by line and column in the run's set, so that every reader of the same
    // characters counts once; a text without places by its own offsets.
    const LocStore where = placeOf(StylePlace::span(offset, offset + 1));
    if (!where.isValid())
        return StyleReporter::firstBadEscapeAt(offset);
    const std::wstring key = L"l" + std::to_wstring(where.getLine()) + L"c" + std::to_wstring(where.getColumn());
    SymbolValueEntry *seen = ruleVariables(engine).findOrAdd(L"badescapedchararray");
    // The type is set only on first use, when the variable has just been created. Later calls must
    // find the set with its earlier keys.
    if (!seen->value.isSetCase())
        seen->value.setType(VarStore::typeSetCase);
    if (seen->value.setContainsWcs(key.c_str()))
        return false;
    // The key is added only after the lookup has failed, so this call is the one that answers true
    // and the next one for the same place is stopped above.
    seen->value.addToSet(StrStore(key.c_str()));
    return true;
}

std::wstring StyleEngineReporter::suggestMediaFeature(std::wstring_view name)
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->suggestMediaFeature(name) : std::wstring();
}

bool StyleEngineReporter::checkPrelude(Prelude grammar, size_t begin, size_t end)
{
    // Without a text there is nothing to check, and the prelude counts as accepted.
    return settings.text == nullptr || checkAtRulePrelude(engine, *settings.text, grammar, begin, end);
}

void StyleEngineReporter::checkPreludeUrl(size_t begin, size_t end, bool import)
{
    if (settings.text != nullptr)
        checkAtRuleUrl(engine, *settings.text, begin, end, import);
}

void StyleEngineReporter::addImportLink(size_t begin, size_t end)
{
    if (settings.text != nullptr)
        ::addImportLink(engine, *settings.text, begin, end);
}

void StyleEngineReporter::checkQueryFunction(size_t begin, size_t end, bool supports, bool container)
{
    // Skipped for attribute values, which hold declarations and no at-rule preludes.
    if (settings.text != nullptr && !settings.attributeValue)
        checkPreludeFunction(engine, *settings.text, begin, end, supports, container);
}

// The result says only whether the question could be answered. What was recognised is in `taken`,
// which stays unchanged when there is no text. The text parameter is not used, because the offsets
// are read from the reporter's own text.
bool StyleEngineReporter::recogniseQueryValue(QueryValueKind kind, std::wstring_view, size_t begin, size_t end,
                                              size_t &taken)
{
    if (settings.text == nullptr)
        return false;
    taken = recogniseQueryValueIn(engine, *settings.text, kind, begin, end);
    return true;
}

void StyleEngineReporter::recordVendorName(std::wstring_view name)
{
    engine.vendorNameTable().add(std::wstring(name).c_str(), kMediaFeatureVendorNames);
}

int32_t StyleEngineReporter::documentCodePage() const
{
    // Code page 0 is the loader's "not known", as a negative one is.
    const JobClass *job = engine.getJobContext().job;
    // No job gives -1 as well, so callers have a single value for an unknown code page.
    const int32_t codePage = job != nullptr ? job->document.getCodePage() : -1;
    return codePage > 0 ? codePage : -1;
}

std::wstring StyleEngineReporter::headerCharset() const
{
    const SymbolValueEntry *header = ruleVariables(engine).find(L"httpheadercharset");
    // A variable that exists but holds no string is treated like a missing one, and both give an
    // empty result.
    const StrStore *charset = header != nullptr ? header->value.getStringIfString() : nullptr;
    return charset != nullptr ? std::wstring(charset->getString(), charset->length()) : std::wstring();
}

// A located text is judged by its place in the source, so offset 0 of a style element further down
// a page is not the document's start. Only a text without places falls back to its offset.
bool StyleEngineReporter::atDocumentStart(size_t offset) const
{
    const LocStore where = placeOf(StylePlace::span(offset, offset + 1));
    return where.isValid() ? where.getLine() == 1 && where.getColumn() == 1 : offset == 0;
}

namespace {

// The checker's answers while it checks a sheet, else null.
const StyleChecker::PassOptions *passOptionsOf(const ValEngine &engine)
{
    // Null has two causes, no checker or no sheet being checked, and callers treat both alike by
    // asking the engine directly.
    const StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->passOptions() : nullptr;
}

// During a pass the stored answer is used, so the engine is not asked again for each message.
// composeText depends on this too, since the links option is part of its cache key.
bool referenceLinksOf(const ValEngine &engine)
{
    const StyleChecker::PassOptions *options = passOptionsOf(engine);
    return options != nullptr ? options->referenceLinks : showMoreInfoLinks(engine);
}

}  // namespace

// Maps each question to one engine test or setting. The switch has no default, so a compiler that
// warns about unhandled enumerators can point to a question added later.
bool StyleEngineReporter::holds(StyleRunQuestion question) const
{
    switch (question) {
    case StyleRunQuestion::referenceLinks: return referenceLinksOf(engine);
    case StyleRunQuestion::standardsCompliant: return isRunFlag1(engine);
    case StyleRunQuestion::ampDocument: return isDocTypeFlag0x1000000(engine);
    case StyleRunQuestion::compatibilityNotes: {
        // This setting replaces the usual source of the answer, so it is tested before the pass
        // options.
        if (settings.compatibility == CompatibilitySwitch::featureNote5)
            return isFeatureNote5(engine);
        const StyleChecker::PassOptions *options = passOptionsOf(engine);
        return options != nullptr ? options->compatibilityNotes : isOutputFlag0x800(engine);
    }
    // The question is the opposite of the engine's test, hence the negation.
    case StyleRunQuestion::messageLimitReached: return !canContinue(engine);
    case StyleRunQuestion::accessibilityChecking: return isAccessibilityChecking(engine);
    case StyleRunQuestion::htmlDocument: return isHtmlDocType(engine);
    case StyleRunQuestion::mobileChecking: return isMobileChecking(engine);
    case StyleRunQuestion::securityChecks: return isSecurityChecking(engine);
    case StyleRunQuestion::svgAttributeValue: return isCheckingSvgPresentationAttribute(engine);
    // Fixed for this reporter, whatever the engine or the settings say.
    case StyleRunQuestion::attributeCssCheck: return false;
    case StyleRunQuestion::retiredMediaTypesReported: return settings.retiredMediaTypesReported;
    }
    return false;
}

// Tells whether a name is known for one kind. Pseudo-classes and functions are answered with false
// throughout, so a caller cannot take false as proof that such a name does not exist.
bool StyleEngineReporter::knowsName(StyleNameKind kind, std::wstring_view name) const
{
    switch (kind) {
    case StyleNameKind::property:
        // An attribute value answers false without a lookup, even for a real property name.
        return !settings.attributeValue && isStylePropertyNameExact(std::wstring(name).c_str());
    case StyleNameKind::attribute: {
        const CfgStore *cfg = engine.getCfgStore();
        // Without a configuration each attribute name counts as known, so a missing store does not
        // turn into complaints about names.
        return cfg == nullptr || cfg->isAlwaysAllowedAttribute(std::wstring(name).c_str());
    }
    case StyleNameKind::counterStyle: {
        const StyleChecker *checker = engine.getStyleChecker();
        // Looks at the styles defined in the parsed sheet. Without a checker there is no sheet and
        // the answer is false.
        return checker != nullptr && checker->parsedSheet().hasCounterStyleName(name);
    }
    case StyleNameKind::pseudoClass:
    case StyleNameKind::function: return false;
    }
    return false;
}

StyleAccessibilityOptions StyleEngineReporter::accessibilityOptions() const
{
    return accessibilityOptionsOf(engine);
}

// Lends the declaration a reporter for the life of this object. A declaration that already has one
// keeps it, so its settings are not replaced by the plain ones made here.
StyleReporterLoan::StyleReporterLoan(ValEngine &engine, StyleObject &declaration)
    : reporter(engine), declaration(declaration), was(declaration.getValArgs())
{
    if (was == nullptr)
        declaration.setReporter(&reporter);
}

StyleReporterLoan::~StyleReporterLoan()
{
    // The lent reporter is a member of this object and dies with it, so leaving it set would leave
    // the declaration with a dangling pointer. If nothing was lent, this sets the same reporter
    // again.
    declaration.setReporter(was);
}

// Returns the options stored for the pass if there are any. Otherwise each field is filled from
// its own engine test, so a field added to the options also has to be filled here.
StyleAccessibilityOptions accessibilityOptionsOf(const ValEngine &engine)
{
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

// On success the caller's pointer is empty afterwards and must not be used. On failure it is
// untouched, and the caller still owns the declaration.
bool StyleEngineReporter::queueDeclaration(std::unique_ptr<StyleObject> &declaration)
{
    StyleChecker *checker = engine.getStyleChecker();
    if (checker == nullptr || declaration == nullptr)
        return false;
    // Has to come before the reset, because the call takes a reference to the object that the
    // reset destroys.
    checker->addQueuedDeclaration(*declaration);
    declaration.reset();
    return true;
}

StyleRule *StyleEngineReporter::addArgumentRule(const StrStoreEx &text, uint32_t origin)
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->addFunctionArgumentRule(text, origin) : nullptr;
}

// engineError hands its number on as it stands, so these values must equal the engine's. If one
// side is renumbered, the build stops here and no wrong message is printed at run time.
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

void StyleEngineReporter::engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place)
{
    const LocStore where = placeOf(place);
    ValEngine::printErrorArgsClass a(number);
    a.style = words.declaration;
    // Points at the local place, which is valid for the call to printError at the end of this
    // function and no longer.
    a.location = where.isValid() ? &where : nullptr;
    // The engine's argument record gets an empty text in place of null for both words.
    a.text1 = words.text1 != nullptr ? words.text1 : L"";
    a.text2 = words.text2 != nullptr ? words.text2 : L"";
    a.int1 = words.int1;
    printError(engine, a);
}

void StyleEngineReporter::invalidValue(StyleObject &style, const StrStore *text, const LocStore *where)
{
    // Uses the caller's place if there is one and the location of the declaration's value
    // otherwise.
    const LocStore place = where != nullptr ? *where : style.getValueLocation();
    reportInvalidValue(engine, &place, &style, -1, text, nullptr, 0);
}

namespace {

// A wording whose texts hold no placeholder is the same for every value: most invalid values ask
// for the same few closing words, so each is composed once. The message table is fixed data, so
// the key is the message, the named parts and the links option; the arguments are left out only
// when the composer fills in none.
class FixedWordings {
public:
    // A known fixed wording is returned from the store. A known variable one is composed again
    // with its arguments, and an unknown one is composed, then recorded as one or the other.
    StrStore compose(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
    {
        Entry *entry = find(message, parts, links);
        if (entry != nullptr && entry->fixed)
            return entry->text;
        StrStore text = composeCheckMessage(message, args, parts, links);
        // A full store keeps working: further wordings are composed on each call and not
        // remembered. The null test keeps a variable wording, which was found but not returned
        // above, from being added twice.
        if (entry == nullptr && entries.size() < kMostEntries) {
            // Wordings that take arguments are recorded too, but with an empty text. The entry
            // then only saves asking the message table again whether they are fixed.
            Entry added{message, links, joined(parts), !checkWordingTakesArguments(message, parts, links), {}};
            if (added.fixed)
                added.text = text;
            entries.push_back(std::move(added));
        }
        return text;
    }

private:
    // The first three fields are the key, compared in find. The text has a meaning only when
    // `fixed` is set.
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
    std::vector<Entry> entries;

    // The NUL after each part keeps the borders visible: `ab`, `c` and `a`, `bc` would otherwise
    // both become `abc` and share one entry.
    static std::wstring joined(CheckParts parts)
    {
        std::wstring out;
        for (const wchar_t *part : parts)
            out.append(part).push_back(L'\0');
        return out;
    }

    // Compares the kept key with the parts directly, so a lookup does not have to build the joined
    // string first.
    static bool sameParts(const std::wstring &kept, CheckParts parts)
    {
        size_t at = 0;
        for (const wchar_t *part : parts) {
            const size_t length = std::wcslen(part);
            // The size test must come first, since it keeps both the comparison and the read of
            // the closing NUL inside the string.
            if (kept.size() < at + length + 1 || kept.compare(at, length, part) != 0 || kept[at + length] != 0)
                return false;
            at += length + 1;
        }
        // Catches a kept key with further parts. With `ab` and `c` kept the key is 5 characters
        // long, and a lookup for `ab` alone stops at 3.
        return at == kept.size();
    }

    // A plain walk through the entries, which the limit of 512 keeps short. The pointer is valid
    // only until the next push_back, which may move the entries.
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
    thread_local FixedWordings wordings;
    return wordings.compose(message, args, parts, links);
}

}  // namespace

StrStore StyleEngineReporter::composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const
{
    return composeWording(message, args, parts, referenceLinksOf(engine));
}

bool StyleEngineReporter::containsServerCode(std::wstring_view text) const
{
    // A cheap search for the opening mark comes first, so ordinary text is neither copied nor
    // handed to the engine's test.
    if (text.find(L"<?php") == std::wstring_view::npos)
        return false;
    StrStore copy;
    copy.setStringN(text.data(), text.size());
    return containsPhpInSource(engine, copy);
}

void StyleEngineReporter::addLink(const StyleLinkRecord &link)
{
    // One copy of the address serves as the link's text and as its located text.
    auto located = std::make_unique<StrStoreEx>();
    // Set with an explicit length, because the address is a view and need not end in NUL.
    located->setStringN(link.url.data(), link.url.size());
    // The arguments keep a plain pointer to the text made above. Moving the unique_ptr into them
    // further down does not move the text itself, so that pointer stays valid.
    AddLinkArgsClass args(located.get(), 0);
    args.typeText.setString(link.description.data(), static_cast<int64_t>(link.description.size()));
    // The kinds are independent bits, so one link can set several of them, such as a font source
    // that is also a data URI.
    if ((link.kinds & StyleLinkRecord::fontSource) != 0)
        args.setKind0x8000();
    if ((link.kinds & StyleLinkRecord::dataUri) != 0)
        args.setDataDocumentKind();
    if ((link.kinds & StyleLinkRecord::importRule) != 0)
        args.setKind0x80();
    if ((link.kinds & StyleLinkRecord::image) != 0)
        args.setKind0x200();
    // From here on `located` is empty, and the text must be reached through the arguments, as the
    // base location below does.
    args.locatedText = std::move(located);
    const bool fragment = (link.kinds & StyleLinkRecord::fragment) != 0;
    if (fragment)
        args.setSameDocument();
    // The place is passed on for fragments, and for other links only if the job flag asks for it.
    // It is set on both the arguments and the located text, so the two agree.
    if (link.where != nullptr && link.where->isValid() && (fragment || isJobFlag0x40(engine))) {
        args.getLocation() = *link.where;
        args.locatedText->setBaseLoc(*link.where);
    }
    ::addLink(engine, args);
}

void StyleEngineReporter::checkInsecureLink(std::wstring_view url, const LocStore *where)
{
    StyleChecker::checkInsecureLink(engine, url, where);
}

namespace {

// Runs a numbered string check that leaves why it refused the text in a rule variable.
bool stringCheckHolds(ValEngine &engine, int32_t options, int32_t check, std::wstring_view value,
                      const wchar_t *detailVariable, std::wstring *detail)
{
    InterpreterW *interpreter = engine.getInterpreter();
    // Without an interpreter the check cannot run, and the text counts as holding so that no
    // complaint follows.
    if (interpreter == nullptr)
        return true;
    StrStore text;
    text.setStringN(value.data(), value.size());
    // Cleared before the check, so that a reason left by an earlier text is not taken for this
    // one.
    interpreter->getVariables().setText(detailVariable, L"");
    if (checkStringExRP(*interpreter, options, check, &text) != 0)
        return true;
    SymbolValueEntry *found = interpreter->getVariables().find(detailVariable);
    // The detail is written only when the text was refused and a reason was left. In other cases
    // the caller's string keeps its content, so it should start out empty.
    if (detail != nullptr && found != nullptr && found->value.isDefined() && found->value.getText() != nullptr)
        *detail = found->value.getText();
    return false;
}

}  // namespace

// The meaning of true depends on the question: the three `Holds` checks answer true for good text,
// while linkExcluded answers true when the text is to be left out.
bool StyleEngineReporter::checkText(TextCheck check, std::wstring_view text, std::wstring *detail)
{
    switch (check) {
    case TextCheck::dataUriHolds:
        // String check 75 (options 5: short messages, base64 decoded) parses the URI as a data: URL.
        return stringCheckHolds(engine, 5, 75, text, L"checkstringex75details", detail);
    case TextCheck::imageMediaTypeHolds: {
        // String check 81 knows the image media types.
        InterpreterW *interpreter = engine.getInterpreter();
        // As in stringCheckHolds, a check that cannot run counts as passed.
        if (interpreter == nullptr)
            return true;
        StrStore type;
        type.setStringN(text.data(), text.size());
        return checkStringExRP(*interpreter, 0, 81, &type) != 0;
    }
    case TextCheck::languageCodeHolds:
        // String check 3 is the language-tag check; it leaves its explanation of a rejected code.
        return stringCheckHolds(engine, 1, 3, text, L"checkstringex3append", detail);
    case TextCheck::linkExcluded:
        // Only a document with collapsed server code has markers to find.
        return engine.findings().serverCodeCount != 0 && hasServerCodeMarkerWcs(engine, std::wstring(text).c_str(), 2);
    case TextCheck::acceptedPlaceholder:
        // The run's flag decides first; without it a placeholder is not accepted, whatever the
        // text holds.
        return (engine.run().flags & ValEngine::runValidator2Bit10) != 0 &&
               hasTemplatePlaceholder(std::wstring(text).c_str());
    }
    return false;
}

void StyleEngineReporter::noteColorName(const wchar_t *name, const LocStore *where, int mode)
{
    // The advisories are placed from a located text: the name, placed where it was met.
    StrStoreEx located;
    // The text is set before its base location, and the location is added only if the caller has a
    // valid one. Otherwise the call below gets null and the name alone.
    located.setText(name, false);
    if (where != nullptr && where->isValid())
        located.setBaseLoc(*where);
    ::noteColorName(engine, name, where != nullptr && where->isValid() ? &located : nullptr, 0, nullptr, mode);
}

void StyleEngineReporter::absoluteUnitNote(const wchar_t *unit, const wchar_t *property, bool formControls,
                                           const LocStore *where)
{
    printNote(engine, 0, 129, where != nullptr && where->isValid() ? where : nullptr, unit, property,
              formControls ? 1 : 0);
}

void StyleEngineReporter::vendorPrefixNote(StyleObject &style, uint32_t forms, int32_t messageId, uint32_t mode)
{
    if (StyleChecker *checker = engine.getStyleChecker())
        checker->addVendorPrefixNote(*getOutermost(style), forms, messageId, nullptr, mode);
}

void StyleEngineReporter::checkNonTextContrast(const StyleColorUse &first, const StyleColorUse &second,
                                               const LocStore *where)
{
    // A translucent colour's contrast depends on what is behind it, which a sheet does not say.
    if (!first.opaque || !second.opaque)
        return;
    // Option 0x1: the pair is not text, so only the 3:1 test applies.
    checkColorContrast(engine, {first.role, first.value}, {second.role, second.value},
                       where != nullptr && where->isValid() ? where : nullptr, 0x1);
}

void StyleEngineReporter::addFontFamilyName(std::wstring_view name)
{
    if (InterpreterW *interpreter = engine.getInterpreter())
        interpreter->addUsedFontFamily(name);
}

// Reporters can be short-lived, as the one in a loan is. The checker's counter outlives them, so
// nested values seen by different reporters add to one depth. Without a checker the base class
// supplies it.
StyleValueDepth &StyleEngineReporter::valueDepth()
{
    StyleChecker *checker = engine.getStyleChecker();
    return checker != nullptr ? checker->getValueDepth() : StyleReporter::valueDepth();
}

StylePositionTrees *StyleEngineReporter::positionTrees()
{
    return &sharedPositionTrees();
}

// Registers functions that are called with a style object or a message alone. They have no engine
// at hand, so the lambdas capture nothing and rely only on their arguments.
void installStyleObjectAnswers()
{
    installQueryValueRecogniser();
    setStyleWordingComposer([](CheckMessage message, const CheckArgs &args, CheckParts parts) {
        // The links option is false here because there is no engine to ask. It is part of the
        // cache key, so these wordings do not mix with those composed with links.
        return composeWording(message, args, parts, false);
    });
    StyleObjectCalls calls;
    calls.contextText = [](const StyleObject *style) { return getContextText(*style); };
    calls.nodeKindText = [](const StyleObject *style) { return style->getNodeKindText(); };
    calls.argumentKind = [](const StyleObject *style) {
        // Tested first, because the pseudo-class and pseudo-element tests below only divide
        // function arguments into two kinds.
        if (!isFunctionArgs(*style))
            return static_cast<int>(StyleObjectCalls::plainValue);
        return static_cast<int>(isPseudoClassArgs(*style) || isPseudoElementArgs(*style)
                                    ? StyleObjectCalls::pseudoArguments
                                    : StyleObjectCalls::functionArguments);
    };
    // In the order the context words are chosen.
    calls.context = [](const StyleObject *style) {
        // An object with its own context text, or one that holds function arguments, gets no
        // context word, even if one of the later tests would fit. The first match wins, so the
        // order of these tests is part of the answer.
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
        // An object without a property id answers -1, which keeps it apart from the ids
        // themselves.
        return style->hasPropertyId() ? static_cast<int32_t>(style->getPropertyId()) : int32_t{-1};
    };
    // Text where a value or a selector should be that reads as a property name: the previous
    // declaration may lack its semicolon. Mode 1 puts the question first.
    calls.appendValueHint = [](StyleChecker *checker, StyleObject *style, StrStore &text, const wchar_t *text1,
                               int mode) {
        // Without a checker no hint is added and the answer is false, so the text stays as the
        // caller wrote it.
        return checker != nullptr && checker->addMissingSemicolonHint(style, text, text1, static_cast<uint32_t>(mode));
    };
    // The table is handed over last, once its members have been filled in above.
    setStyleObjectCalls(calls);
}
