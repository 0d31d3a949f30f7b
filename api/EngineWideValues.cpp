/*
 * Answers a host's numbered requests: the getters and setters switch on an identifier, and
 * identifiers that are accepted without effect sit in grouped cases with fixed answers. Texts
 * built during a call go out through keepCopy, while constant ones are returned directly. The
 * path-mapping look-up and the CSS texts depend on the current configuration remembered in the
 * engine state and give null without one. The integer functions start the engine when it is not
 * running; the numbered text functions read the state as they find it.
 */
#include "api/EngineWideValues.h"

#include <cwchar>

#include "api/ConfigClass.h"
#include "api/CssLookups.h"
#include "api/EngineLifecycle.h"
#include "api/EngineLink.h"
#include "api/EngineState.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/MessageClass.h"
#include "api/PathMapping.h"
#include "api/ResultClass.h"
#include "api/ValueIdentifiers.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/ConsoleMessageBox.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/CharacterReferences.h"
#include "vocab/NamedColors.h"

namespace {

constexpr int kBoxStyleInformation = 0x40;

const wchar_t *const kHtml5Note = textRow(TextRow::engineWideValuesHtml5Note);

// Indexed by job type, 0 to 20. The nulls at 0 and 17 hold the later names at their numbers, so
// removing one would shift every name after it.
const wchar_t *const kJobTypeNames[] = {
    nullptr,
    textRow(TextRow::engineWideValuesQuickLowercaseTagsTool),
    textRow(TextRow::engineWideValuesQuickUppercaseTagsTool),
    textRow(TextRow::engineWideValuesQuickRemoveTagsTool),
    L"Quick Template Tool",
    textRow(TextRow::engineWideValuesConvertTextFileFormatTool),
    L"Validate",
    textRow(TextRow::engineWideValuesCheckLinksLinkCache),
    L"Extract Links",
    L"Spell Check",
    L"Check Style Sheet",
    textRow(TextRow::engineWideValuesQuickQuoteAttributeValuesTool),
    textRow(TextRow::engineWideValuesHtmlTidyToolDialog),
    textRow(TextRow::engineWideValuesHtmlTidyToolNoDialog),
    L"Lint JavaScript",
    textRow(TextRow::engineWideValuesExtractLinksTextList),
    L"Apply Path Mapping",
    nullptr,
    L"Check Cache Manifest",
    L"Check JSON",
    L"Check robots.txt",
};

// The HTML5 note on one line: line feeds become spaces, runs of white space one space.
StrStore html5NoteOneLine()
{
    StrStore out;
    bool space = false;
    for (const wchar_t *p = kHtml5Note; *p != 0; p++) {
        if (*p == L' ' || *p == L'\n' || *p == L'\t' || *p == L'\r') {
            space = true;
            continue;
        }
        // A space is written only once a further character follows and something precedes it, so
        // white space at either end is dropped: " a \n b " becomes "a b".
        if (space && out.isNotEmpty())
            out.appendChar(L' ');
        space = false;
        out.appendChar(*p);
    }
    return out;
}

ConfigClass *currentConfiguration()
{
    EngineState *state = EngineState::instance();
    return state != nullptr ? state->getCurrentConfig() : nullptr;
}

// Path mapping by the link-checker tree of the current configuration. Preference: 0 the first
// matching entry, 1 one whose target is a web address, 2 one whose target is not.
const wchar_t *lookUpPathMapping(const wchar_t *text, int preference)
{
    ConfigClass *config = currentConfiguration();
    const ZrNodeClass *tree = config != nullptr ? config->linkCheckerConfigNode() : nullptr;
    if (tree == nullptr || text == nullptr)
        return nullptr;
    // The first match is kept as a fallback: when no matching entry has the preferred kind of
    // target, the answer is still a mapping and not null.
    const ZrNodeClass *first = nullptr, *preferred = nullptr;
    for (uint64_t i = 0; i < tree->getChildCount() && preferred == nullptr; i++) {
        const ZrNodeClass *entry = tree->getChild(static_cast<int64_t>(i));
        if (entry == nullptr || !entry->isElement() || !entry->isNamed(L"pathmapcfg"))
            continue;
        const StrStore *prefix = entry->getAttributeValue(L"basebeginswith", 1);
        if (prefix == nullptr || !beginsWithAsciiNoCase(text, prefix->getString()))
            continue;
        if (first == nullptr)
            first = entry;
        if (preference == 0) {
            preferred = entry;
            break;
        }
        const StrStore *target = entry->getAttributeValue(L"mapto", 1);
        const bool web = target != nullptr && beginsWithAsciiNoCase(target->getString(), L"http");
        // True for a web target under preference 1 and for a non-web one under 2; an entry without
        // "mapto" counts as non-web. If a folder entry and then an "http" entry both match,
        // preference 0 and 2 pick the folder and 1 picks the web entry.
        if ((preference == 1) == web)
            preferred = entry;
    }
    const ZrNodeClass *entry = preferred != nullptr ? preferred : first;
    if (entry == nullptr)
        return nullptr;
    // Leaves the matched prefix behind for lookUpConfiguredPathMapping. It is written only after a
    // match, so a look-up that finds no entry keeps the prefix of an earlier one.
    if (EngineState *state = EngineState::instance())
        if (const StrStore *prefix = entry->getAttributeValue(L"basebeginswith", 1))
            state->pathMapFrom.setString(prefix->getString());
    const StrStore *target = entry->getAttributeValue(L"mapto", 1);
    return target != nullptr ? keepCopy(*target) : nullptr;
}

}  // namespace

bool lookUpConfiguredPathMapping(const wchar_t *text, bool preferWebTarget, StrStore &target, StrStore &prefix)
{
    // Without the web preference the first match wins, whatever its target; preference 2 is not
    // reachable from here.
    const wchar_t *mapped = lookUpPathMapping(text, preferWebTarget ? 1 : 0);
    if (mapped == nullptr)
        return false;
    target.setString(mapped);
    // Read straight after the look-up, because the next matching look-up overwrites the shared
    // prefix.
    if (EngineState *state = EngineState::instance())
        prefix.setString(state->pathMapFrom.getString());
    return true;
}

namespace {

const wchar_t *cssText(const wchar_t *(*lookup)(const wchar_t *), const wchar_t *name)
{
    // The look-up pointer is tested too, since an entry of the cssLookups table may be unset. The
    // configuration is required even though it is not passed on.
    if (lookup == nullptr || name == nullptr || currentConfiguration() == nullptr)
        return nullptr;
    const wchar_t *text = lookup(name);
    return text != nullptr ? keepCopy(StrStore(text)) : nullptr;
}

}  // namespace

int32_t ZEQGetInteger3(int32_t id, int32_t *out)
{
    ZEQEnsureEngine();
    if (out == nullptr)
        return failValue(-4, L"ZEQGetInteger3", kReasonNullValuePointer);
    *out = -1;
    switch (id) {
    case 16000: *out = kEngineVersionNumber; return 0;
    case 16001:
    case 16002:
    case 16003:
    case 16007:
    case 16008:
    case 16011:
    case 16016:
    case 16022:
    case 16023:
    case 16029: *out = 0; return 0;
    // Here -1 is the value itself and the call succeeds, so the return code, not the value, tells
    // success from failure.
    case 16005:
    case 16012: *out = -1; return 0;
    case 16009: *out = 1; return 0;
    case 16037: *out = 80; return 0;
    // Accepted without a value of their own: the caller reads the -1 stored before the switch.
    case 16010:
    case 16013:
    case 16014:
    case 16018:
    case 16021:
    case 16033:
    case 16035:
    case 16036:
    case 16038: return 0;
    default: return failValue(-3, L"ZEQGetInteger3", kReasonBadValueId);
    }
}

int32_t ZEQSetInteger3(int32_t id, int64_t)
{
    ZEQEnsureEngine();
    switch (id) {
    case 16001:
    case 16004:
    case 16006:
    case 16008:
    case 16015:
    case 16017:
    case 16024:
    case 16031:
    case 16032:
    case 16034:
    case 16039: return 0;
    // The count that ZEQShutdownEngine returns is dropped, so the host gets 0 for repeated
    // requests as well.
    case 16040: ZEQShutdownEngine(); return 0;
    default: return failValue(-3, L"ZEQSetInteger3", kReasonBadValueId);
    }
}

int64_t ZEQGetInteger3Value(int32_t id)
{
    int32_t out = -1;
    const int32_t code = ZEQGetInteger3(id, &out);
    // Folds code and value into one number. A negative result can therefore be a value: 16005
    // gives -1 although the call succeeded.
    return code < 0 ? code : out;
}

const wchar_t *ZEQGetString3W(int32_t id)
{
    // May be null, as the engine is not started here; the two editor texts then answer null, while
    // the version texts need no state.
    EngineState *state = EngineState::instance();
    switch (id) {
    case 17000: return kEngineVersionText;
    case 17001: return kEngineShortVersionText;
    case 17003:
    case 17004: return L"";
    case 17006: return state != nullptr ? keepCopy(state->editorVersion) : nullptr;
    case 17007: return state != nullptr ? keepCopy(state->editorBuild) : nullptr;
    case 17013: return kHtml5Note;
    case 17014: return keepCopy(html5NoteOneLine());
    default: failValue(-3, L"ZEQGetString3W", kReasonBadValueId); return nullptr;
    }
}

int32_t ZEQSetString3W(int32_t id, const wchar_t *text)
{
    EngineState *state = EngineState::instance();
    switch (id) {
    case 17002:
    case 17005:
    case 17008:
    case 17009:
    case 17010:
    case 17011:
    case 17012:
    case 17016:
    case 17018: return 0;
    case 17006:
    case 17007:
        // A null text clears the stored one. With no engine running the text is dropped and the
        // answer is still 0.
        if (state != nullptr)
            (id == 17006 ? state->editorVersion : state->editorBuild).setString(text != nullptr ? text : L"");
        return 0;
    default: return failValue(-2, L"ZEQSetString3W", kReasonBadValueId);
    }
}

int32_t ZEQSetString3(int32_t id, const char *utf8)
{
    const StrStore text(utf8 != nullptr ? utf8 : "");
    // Null is passed on as null and not as the converted empty text, so the wide function sees
    // what the caller gave.
    return ZEQSetString3W(id, utf8 != nullptr ? text.getString() : nullptr);
}

const wchar_t *ZEQGetString5W(int32_t id, const wchar_t *text)
{
    switch (id) {
    // Known identifiers with no text: null without the failure report that an unknown identifier
    // gets.
    case 24000:
    case 24001:
    case 24002:
    case 24004:
    case 24009: return nullptr;
    // The three mapping identifiers differ only in preference: 24003 takes the first match, 24007
    // prefers a web target and 24010 a non-web one.
    case 24003: return lookUpPathMapping(text, 0);
    case 24007: return lookUpPathMapping(text, 1);
    case 24010: return lookUpPathMapping(text, 2);
    case 24005: {
        // Decoding works on a local copy, so the caller's text stays unchanged; null is treated as
        // empty text.
        StrStore decoded(text != nullptr ? text : L"");
        decodeCharacterReferences(decoded, 0);
        return keepCopy(decoded);
    }
    case 24006: {
        StrStore mapped, target;
        // mapPath also fills target, which is not needed here; only the mapped path is answered.
        mapPath(mapped, text, target, nullptr, 0);
        return keepCopy(mapped);
    }
    case 24008: return cssText(cssLookups().nameLabel, text);
    case 24011: return cssText(cssLookups().functionSyntax, text);
    case 24012:
        if (text == nullptr)
            return nullptr;
        // An entry with an empty name ends the table. The match ignores ASCII case, needs no
        // configuration, and the answer points into the table itself.
        for (const NamedColorHex *color = namedColorHexTable; color->name[0] != 0; color++)
            if (equalsAsciiNoCase(text, color->name))
                return color->hex;
        return nullptr;
    case 24013: return cssText(cssLookups().functionDescription, text);
    case 24014: return cssText(cssLookups().propertyDescription, text);
    case 24015: return cssText(cssLookups().functionSummary, text);
    case 24016: return cssText(cssLookups().propertySummary, text);
    default: failValue(-3, L"ZEQGetString5W", kReasonBadValueId); return nullptr;
    }
}

const wchar_t *ZEQGetString6W(int32_t id, int32_t number)
{
    switch (id) {
    case 27000: {
        static const wchar_t *const names[] = {L"Error", L"Warning", L"Comment", L"Message", L"Default"};
        // Message types count from 1, so 3 gives "Comment"; 0 and 6 fall through to the failure
        // text, which has the number appended.
        if (number >= 1 && number <= 5)
            return names[number - 1];
        StrStore text(textRow(TextRow::engineWideValuesBadArgMessageTypeZeqmsgtypestring));
        text.append(StrStore(static_cast<int64_t>(number)));
        failValue(-3, L"ZEQGetString6W", text.getString());
        return nullptr;
    }
    case 27001: {
        StrStore tags;
        // The bits are independent: 3 gives "[CSS][ACCESSIBILITY]", 0 an empty text, and higher
        // bits are ignored.
        if (number & 1)
            tags.append(L"[CSS]");
        if (number & 2)
            tags.append(L"[ACCESSIBILITY]");
        return keepCopy(tags);
    }
    case 27002:
        // The range test must come first, as it guards the array access. A number outside it, or
        // the gap at 17, gets the text for an unknown type instead of null, with no failure
        // reported.
        if (number >= 1 && number <= 20 && kJobTypeNames[number] != nullptr)
            return kJobTypeNames[number];
        return textRow(TextRow::engineWideValuesAvailableUnknownJobtype);
    case 27003: return MessageClass::categoryName(static_cast<uint32_t>(number));
    default: failValue(-3, L"ZEQGetString6W", kReasonBadValueId); return nullptr;
    }
}

int32_t ZEQSetString7W(int32_t id)
{
    if (id == 28001)
        return 0;
    // Known but refused: -1 comes back quietly, while an identifier outside 28000 to 28005 is
    // reported.
    if (id == 28000 || (id >= 28002 && id <= 28005))
        return -1;
    return failValue(-2, L"ZEQSetString7W", kReasonBadValueId);
}

int32_t ZEQSetString7(int32_t id, const char *, const char *)
{
    // Both texts are ignored; the identifier alone decides the answer.
    return ZEQSetString7W(id);
}

const wchar_t *ZEQGetStringById(int32_t id, int64_t *code)
{
    if (code != nullptr)
        *code = id == 31001 ? 0 : -6;
    return id == 31001 ? L"" : nullptr;
}

int32_t ZEQUnsupported(int32_t)
{
    return -6;
}
int32_t ZEQUnsupported2(int32_t, const wchar_t *, int64_t)
{
    return -6;
}
int32_t ZEQUnsupported2A(int32_t id, const char *utf8, int64_t number)
{
    const StrStore text(utf8 != nullptr ? utf8 : "");
    return ZEQUnsupported2(id, text.getString(), number);
}
int32_t ZEQIdle()
{
    return 0;
}

int32_t ZEQHandleOperation(int64_t source, int64_t target, int32_t operation)
{
    auto *from = static_cast<ConfigClass *>(getHandleOfType(source, ValidatorBaseClass::kindConfig));
    auto *to = static_cast<ConfigClass *>(getHandleOfType(target, ValidatorBaseClass::kindConfig));
    if (from == nullptr || to == nullptr)
        return failValue(-1, L"ZEQHandleOperation", kReasonBadHandle);
    // Copying a configuration onto itself is skipped. Other operation bits are ignored, and the
    // answer is 0 even when nothing was copied.
    if ((operation & 1) != 0 && from != to)
        to->copyFrom(*from);
    return 0;
}

int64_t ZEQWriteToRegistry(void *owner, int64_t handle, int32_t flags)
{
    auto *config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
    if (config == nullptr)
        return failValue(-1, L"ZEQWriteToRegistry", kReasonBadHandle);
    // Bit 1 of flags asks for the box, and a configuration that reports itself updated gets none;
    // the handle is returned either way.
    if (!config->isUpdated() && (flags & 1) != 0)
        consoleMessageBox(owner, textRow(TextRow::engineWideValuesOptionsHaveBeenSuccessfullySaved),
                          textRow(TextRow::engineWideSuccessTitle), kBoxStyleInformation, nullptr, nullptr);
    return handle;
}

int32_t ZEQBatchResult(int64_t handle, const wchar_t *key, ZEQBatchRecord *record)
{
    // The engine writes only the fields of the kind it answers; the others keep the caller's.
    ZEQBatchRecord ignored;
    // A null record is replaced by a local one, so the code below can write without testing and
    // the caller still gets the return code.
    ZEQBatchRecord &out = record != nullptr ? *record : ignored;
    auto *result = static_cast<ResultClass *>(getHandleOfType(handle, ValidatorBaseClass::kindResult));
    if (result == nullptr) {
        // Resetting the kind keeps a reused record from seeming to hold a value; its other fields
        // are left alone. The code 255 means the handle names no result, 254 a result without an
        // engine.
        out.kind = 0;
        return 255;
    }
    if (result->engine == nullptr) {
        out.kind = 0;
        return 254;
    }
    // The default call table leaves this member null. The answer is 0, as for a real query, so the
    // caller must read kind to learn whether there is a value.
    if (engineCalls().batchValue == nullptr) {
        out.kind = 0;
        return 0;
    }
    engineCalls().batchValue(result->engine, out, key);
    return 0;
}
