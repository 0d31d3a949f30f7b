// The notes on prefixed forms of a property: the forms (or counterpart names) a rule lacks, and a
// prefixed form that is now useless. A search marks every declaration it looked at, so that a
// block declaring several forms yields one note, not one per member; both searches read the
// rule's index (csscheck/StylePropertyNoteState.h), so a large block stays linear.
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/db/StylePropertyNoteRows.h"
#include "css/syntax/StyleSelector.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePropertyNoteState.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/VendorPrefixes.h"

namespace {

// Property ids (data/css/property-ids.cssids) the notes name.
enum : uint32_t {
    filterId = CssPropertyId::filter,
    flexId = CssPropertyId::flex,
    flexPackId = CssPropertyId::flexPack,
    textSizeAdjustId = CssPropertyId::textSizeAdjust
};

// Limit per counter name. The tests below compare the count after its increment with >, so the
// first three notes pass and the fourth is dropped; the same value goes into the shown-times text,
// which keeps the wording and the limit in step.
constexpr int64_t kShown = 3;

// Folds ASCII letters only. The name keys of the rule index and the keys of the SVG element cache
// are both built with it, so a change here changes what those lookups match.
std::wstring lowered(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out)
        c = asciiToLower(c);
    return out;
}

// The name of the property the declaration stands for: without its vendor prefix.
std::wstring propertyNameOf(const StyleObject &declaration)
{
    // Kind 0 means no prefix, so the unprefixed name is asked for only when there is one to
    // remove. If it is missing, the whole name is used instead: "-moz-hyphens" gives "hyphens",
    // and "hyphens" gives itself.
    const StrStore *unprefixed = declaration.getVendorPrefixKind() != 0 ? declaration.getUnprefixedName() : nullptr;
    if (unprefixed != nullptr && unprefixed->getString() != nullptr)
        return lowered(std::wstring_view(unprefixed->getString(), unprefixed->length()));
    return lowered(declaration.nameText());
}

// The vendor prefix of one of the part's pseudo-classes or pseudo-elements (1-9), else 0.
int32_t pseudoVendorPrefix(const StyleSelectorSimple &part)
{
    // An unknown prefix is folded into "none" here, so a selector with an unrecognised vendor name
    // does not limit which forms count as missing.
    const auto prefixOf = [](std::wstring_view name) {
        const std::wstring text(name);
        const int32_t id = splitVendorPrefix(text.c_str(), nullptr);
        return id == VENDOR_PREFIX_UNKNOWN ? VENDOR_PREFIX_NONE : id;
    };
    // Pseudo-elements are read before pseudo-classes and the first known prefix wins, so a part
    // that mixes two prefixes answers with just one of them.
    for (size_t i = 0; i < part.getPseudoElementCount(); ++i)
        if (const int32_t id = prefixOf(part.pseudoElementText(i)); id != VENDOR_PREFIX_NONE)
            return id;
    for (size_t i = 0; i < part.getPseudoClassCount(); ++i)
        if (const int32_t id = prefixOf(part.pseudoClassText(i)); id != VENDOR_PREFIX_NONE)
            return id;
    return VENDOR_PREFIX_NONE;
}

// The prefix that every selector of the rule carries in a pseudo-class or pseudo-element
// (input::-webkit-search-decoration): other engines drop the rule, so only forms of that
// prefix can matter there. 0 when a selector carries none or the prefixes differ.
int32_t onlyEnginePrefix(const StyleRule &rule)
{
    int32_t common = VENDOR_PREFIX_NONE;
    for (size_t i = 0; i < rule.selectorCount(); ++i) {
        const StyleSelector *selector = rule.selectorAt(i);
        int32_t found = VENDOR_PREFIX_NONE;
        // The scan stops at the first part that carries a known prefix. A null selector runs no
        // iteration, leaves found at none and so makes the whole rule answer none.
        for (size_t p = 0; selector != nullptr && p < selector->partCount() && found == VENDOR_PREFIX_NONE; ++p)
            if (const StyleSelectorSimple *part = selector->partAt(p); part != nullptr)
                found = pseudoVendorPrefix(*part);
        // One selector without a prefix, or with another one, settles the answer: two -webkit-
        // selectors give webkit, while a -webkit- and a -moz- one give none. A rule without
        // selectors skips the loop and gives none as well.
        if (found == VENDOR_PREFIX_NONE || (common != VENDOR_PREFIX_NONE && found != common))
            return VENDOR_PREFIX_NONE;
        common = found;
    }
    return common;
}

// The mark lives on the declaration itself and both searches read it, so a declaration covered by
// one of them is passed over by the other too.
bool isHandled(const StyleObject &declaration)
{
    return (declaration.flags & StyleFlagA::vendorNotesGiven) != 0;
}

void markHandled(StyleObject &declaration)
{
    declaration.flags |= StyleFlagA::vendorNotesGiven;
}

}  // namespace

// ---- The rule's index ----

const StyleChecker::PropertyNoteState::Index *StyleChecker::PropertyNoteState::indexOf(const StyleRule &rule)
{
    // Rules of up to kWalked declarations get no index, and null is the answer for them; a caller
    // has to be ready to go through the declarations itself.
    if (rule.declarations.size() <= kWalked)
        return nullptr;
    // Entries are keyed by the rule's address and the first lookup creates an empty one. The
    // number of declarations is the only sign of change that is tested: adding or removing one
    // rebuilds the index at the next call.
    std::unique_ptr<Index> &index = indexes[&rule];
    if (index && index->declarations == rule.declarations.size())
        return index.get();
    index = std::make_unique<Index>();
    index->declarations = rule.declarations.size();
    for (StyleDeclaration *d : rule.declarations) {
        // Entries of another type are left out of both maps, yet they count in the size stored
        // above, so their presence does not force a rebuild on each call.
        auto *declaration = dynamic_cast<StyleObject *>(d);
        if (declaration == nullptr)
            continue;
        // Id 0 stands for a name without a known property, and such declarations can be found by
        // name only. The forms of one property share an id, which lets addVendorPrefixNote collect
        // them in one lookup.
        if (declaration->getPropertyId() != 0)
            index->ids[declaration->getPropertyId()].push_back(declaration);
        index->names[lowered(declaration->nameText())].push_back(declaration);
    }
    return index.get();
}

// ---- SVG-only rules ----

bool StyleChecker::allSelectorsTargetSvgOnly(const StyleRule &rule)
{
    // A rule without selectors proves nothing about its elements, so it does not count as SVG-only
    // and its note is kept.
    if (rule.selectorCount() == 0 || valargs == nullptr)
        return false;
    const CfgStore *config = valargs->getCfgStore();
    if (config == nullptr)
        return false;
    // An element with a definition in the SVG category and none in an HTML one.
    const auto svgOnly = [this, config](const CssString &name) {
        // Answers are cached under the lowered name, so the table of tags is searched once for
        // each distinct element name however many rules use it.
        const std::wstring key = lowered(std::wstring_view(name.getString(), name.length()));
        if (const auto known = svgOnlyElements.find(key); known != svgOnlyElements.end())
            return known->second;
        bool svg = false;
        bool html = false;
        // Entries of the same name stand next to each other, so the loop runs from the first hit
        // to the first different name. A negative position means not found: the loop is skipped,
        // both flags stay false and the answer is false.
        const int64_t first = config->searchForNameFirst(CfgStore::tagNames, key.c_str());
        for (int64_t p = first; p >= 0 && p < config->getCount(CfgStore::tagNames); ++p) {
            if (!equalsAsciiNoCase(std::wstring_view(config->nameTextAt(CfgStore::tagNames, p)), key))
                break;
            const int32_t category = config->getCategory(CfgStore::tagNames, CfgStore::byPosition, p);
            const std::wstring_view categoryName(
                config->name(CfgStore::categories, CfgStore::byId, category).getString());
            if (categoryName.find(L"SVG") != std::wstring_view::npos)
                svg = true;
            else if (categoryName.find(L"HTML") != std::wstring_view::npos)
                html = true;
        }
        const bool answer = svg && !html;
        svgOnlyElements.emplace(key, answer);
        return answer;
    };
    return rule.allSubjectsSvg(svgOnly);
}

// ---- The missing forms ----

void StyleChecker::addVendorPrefixNote(StyleObject &declaration, uint32_t forms, int32_t messageId,
                                       const wchar_t *extra, uint32_t mode)
{
    // These tests come before the rule is searched. A declaration marked through a sibling stops
    // here, which is what limits a block with several forms to one note.
    if (isHandled(declaration) || declaration.isQuiet() || isAttributeValue(declaration))
        return;
    // A prefixed name inside an at-rule of the same prefix (-webkit- inside @-webkit-keyframes).
    const uint8_t kind = declaration.getVendorPrefixKind();
    if (kind != 0 && declaration.getAuxByte() != 0 && declaration.getAuxByte() == kind)
        return;
    // Without a rule there are no siblings to compare with, so no form can be called missing.
    if (declaration.rule == nullptr)
        return;
    uint32_t seen = 0;
    propertyNoteState().withId(*declaration.rule, declaration.getPropertyId(), [&seen](StyleObject &form) {
        seen |= getVendorPrefixMask(form.getVendorPrefixKind());
        markHandled(form);
    });
    // The declaration itself, also when the rule's list does not hold it.
    seen |= getVendorPrefixMask(kind);
    markHandled(declaration);
    // With forms holding unprefixed, moz and webkit, and a rule that has "x" and "-webkit-x", only
    // the moz bit is left. If all its selectors need -webkit-, the next step clears that bit too
    // and no note follows.
    uint32_t missing = forms & ~seen;
    if (const int32_t only = onlyEnginePrefix(*declaration.rule); only != VENDOR_PREFIX_NONE)
        missing &= getVendorPrefixMask(only);
    if (missing == 0)
        return;
    // Tested before the counter is raised, so a rule that needs no note does not use up one of the
    // three.
    if ((mode & vendorNoteSvgMayApply) != 0 && allSelectorsTargetSvgOnly(*declaration.rule))
        return;
    const std::wstring name = propertyNameOf(declaration);
    // Name and message id make the counter: "hyphens" with id 12 counts in
    // "vendoridhyphens12_msgcount". The unprefixed name is used, so all forms of a property share
    // the limit; a negative id counts as 0.
    StrStore counter(L"vendorid");
    counter.append(name.c_str()).appendLong(messageId < 0 ? 0 : messageId).append(L"_msgcount");
    if (addMsgCount(counter) > kShown)
        return;
    // The order of this table is the order of the names in the message. The empty prefix makes the
    // unprefixed form come out as the bare name.
    static const std::pair<uint32_t, const wchar_t *> kForms[] = {
        {StyleForm::unprefixed, L""}, {StyleForm::khtml, L"-khtml-"}, {StyleForm::moz, L"-moz-"},
        {StyleForm::ms, L"-ms-"},     {StyleForm::o, L"-o-"},         {StyleForm::webkit, L"-webkit-"},
    };
    std::vector<std::wstring> names;
    for (const auto &[bit, prefix] : kForms)
        if ((missing & bit) != 0)
            names.push_back(prefix + name);
    addMissingPrefixNote(declaration, messageId, extra, names, mode);
}

// Works by name where addVendorPrefixNote works by property id, since counterparts can be
// different properties. The list ends at a null pointer or an empty string, and an empty list
// gives no note.
void StyleChecker::addMissingCounterpartNote(StyleObject &declaration, const wchar_t *const *list, int32_t messageId,
                                             const wchar_t *extra, uint32_t mode)
{
    if (isHandled(declaration) || declaration.isQuiet() || list == nullptr || list[0] == nullptr || list[0][0] == 0 ||
        declaration.rule == nullptr)
        return;
    // A name written "a/b" is a when the rule holds no b of the list, else b: "flex/flex-grow"
    // beside a flex-grow is flex-grow's own older form, not one of flex.
    const auto alternative = [](const wchar_t *entry, bool second) {
        const std::wstring_view name(entry);
        const size_t slash = name.find(L'/');
        if (slash == std::wstring_view::npos)
            return name;
        return second ? name.substr(slash + 1) : name.substr(0, slash);
    };
    // First pass, which only asks and marks nothing. One b found in the rule switches every "a/b"
    // entry of the list to its second name; names without a slash stay as they are.
    bool second = false;
    for (const wchar_t *const *entry = list; !second && *entry != nullptr && **entry != 0; ++entry)
        second = std::wcschr(*entry, L'/') != nullptr &&
                 propertyNoteState().named(*declaration.rule, alternative(*entry, true), [](StyleObject &) {});
    // Second pass: a name the rule holds gets its declarations marked as handled, and the others
    // are collected. Marking happens even when no note follows, so those siblings do not start a
    // search of their own.
    std::vector<std::wstring> missing;
    for (const wchar_t *const *entry = list; *entry != nullptr && **entry != 0; ++entry) {
        const std::wstring_view name = alternative(*entry, second);
        if (!propertyNoteState().named(*declaration.rule, name, markHandled))
            missing.emplace_back(name);
    }
    if (missing.empty())
        return;
    if ((mode & vendorNoteSvgMayApply) != 0 && allSelectorsTargetSvgOnly(*declaration.rule))
        return;
    // The different opening keeps this count apart from that of addVendorPrefixNote, so each kind
    // of note has its own three for the same property and id.
    StrStore counter(L"css_vendorid_");
    counter.append(propertyNameOf(declaration).c_str()).appendLong(messageId < 0 ? 0 : messageId).append(L"_msgcount");
    if (addMsgCount(counter) > kShown)
        return;
    addMissingPrefixNote(declaration, messageId, extra, missing, mode);
}

// Common ending of both searches. The limit has already been tested and counted by the caller, so
// a further caller must do that itself before coming here.
void StyleChecker::addMissingPrefixNote(StyleObject &declaration, int32_t messageId, const wchar_t *extra,
                                        const std::vector<std::wstring> &missing, uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || missing.empty())
        return;
    CheckMessage row = CheckMessage::cssMissingVendorForms;
    // In mobile checking this property takes another row, and that row's id replaces the caller's.
    // The counter was already raised under the caller's id.
    if (declaration.getPropertyId() == textSizeAdjustId && valargs != nullptr && isMobileChecking(*valargs)) {
        row = CheckMessage::cssMissingVendorFormsMobile;
        messageId = MessageTable::check(row).msgId;
    }
    const bool links = isRefLinksOn();
    const std::wstring written(declaration.nameText());
    StringArrayStore quoted(-1);
    for (const std::wstring &name : missing)
        quoted.appendString(name.c_str());
    const StrStore names = quoted.joinToString(0x4);
    // The SVG opening is used for an unprefixed declaration only; rules that target nothing but
    // SVG have already been turned away by the callers.
    const bool svgWording = (mode & vendorNoteSvgMayApply) != 0 && declaration.getVendorPrefixKind() == 0;
    const bool many = missing.size() > 1;
    // Two independent choices make the key: two missing names with the vendorNoteConsider bit give
    // "consider-many", one name without it gives "recommend-one".
    const wchar_t *wording = (mode & vendorNoteConsider) != 0 ? (many ? L"consider-many" : L"consider-one")
                                                              : (many ? L"recommend-many" : L"recommend-one");
    StrStore text = composeCheckMessage(row, {.text1 = written.c_str(), .text2 = names.getString()},
                                        {svgWording ? L"svg-opening" : L"opening", wording}, links);
    if (links && extra != nullptr)
        text.appendWord(extra);
    appendSupportNote(text, propertyNameOf(declaration).c_str(), 0);
    text.appendShownTimesNote(kShown);
    const MessageTable::Row &r = MessageTable::check(row);
    // The kind comes from the caller's mode and not from the row, so one row can serve both as a
    // warning and as a plain message.
    const int32_t kind = (mode & vendorNoteAsMessage) != 0 ? InterpreterW::msgMessage : InterpreterW::msgWarning;
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, static_cast<uint32_t>(r.flagsWord), messageId, kind, r.category, text, placeOrNone(where));
}

// ---- Useless prefixed forms ----

void StyleChecker::addUselessPrefixNote(StyleObject &declaration, int32_t messageId, const wchar_t *extra)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || valargs == nullptr || declaration.isQuiet())
        return;
    const std::wstring written(declaration.nameText());
    // Leaves before the counter is raised, so these two names take nothing from the limit.
    if (isDocTypeFlag0x1000000(*valargs) && (written == L"-moz-animation" || written == L"-ms-animation"))
        return;
    // Counts by prefix kind, property id and message id: kind 4, property 30 and message 7 count
    // in "v4p307dontuse_msgcount". The forms of one property therefore have separate limits.
    StrStore counter(L"v");
    counter.appendLong(declaration.getVendorPrefixKind())
        .append(L"p")
        .appendLong(declaration.getPropertyId())
        .appendLong(messageId < 0 ? 0 : messageId)
        .append(L"dontuse_msgcount");
    if (addMsgCount(counter) > kShown)
        return;
    constexpr CheckMessage row = CheckMessage::cssUselessVendorPrefix;
    const bool links = isRefLinksOn();
    StrStore text = composeCheckMessage(row, {.text1 = written.c_str()}, {L"obsolete"}, links);
    if (links) {
        if (extra != nullptr)
            text.appendWord(extra);
        text.appendWord(composeCheckMessage(row, {}, {L"remove"}, links));
    }
    const uint32_t id = declaration.getPropertyId();
    if (id != filterId && id != flexId && id != flexPackId) {
        // The loan has to be alive while the support link is made, because a declaration may have
        // no reporter outside a check; it ends with this block.
        const StyleReporterLoan loan(*valargs, declaration);
        appendSupportLink(declaration, text, nullptr);
    }
    text.appendShownTimesNote(kShown);
    const MessageTable::Row &r = MessageTable::check(row);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, static_cast<uint32_t>(r.flagsWord), messageId, InterpreterW::msgWarning, r.category, text,
               placeOrNone(where));
}

// Created at the first use and kept by the checker, so the indexes built for one declaration serve
// the next ones of the same rule.
StyleChecker::PropertyNoteState &StyleChecker::propertyNoteState()
{
    if (!propertynotes)
        propertynotes = std::make_shared<PropertyNoteState>();
    return *propertynotes;
}
