/*
 * Answers yes-or-no questions about a text, each chosen by a number. Identifiers from 25000 need
 * no configuration and mostly concern media types; those from 21000 concern names and media types,
 * some of them checked against the store of a ConfigClass. Both families return a status, negative
 * when there is no answer, and put 1 or 0 into an out value. The UTF-8 forms convert the text and
 * hand it to the wide form, and the Value forms fold status and answer into one number. Questions
 * about CSS names go through functions installed with setCssLookups, and the answer is no while
 * the one needed is null.
 */
#include "api/NameAndMediaTypeValues.h"

#include <cwchar>
#include <mutex>

#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/CssLookups.h"
#include "api/EngineState.h"
#include "api/InterfaceErrors.h"
#include "api/ValueIdentifiers.h"
#include "config/CfgStore.h"
#include "config/ConfiguredMediaTypes.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "vocab/AtRuleNames.h"
#include "vocab/AttributeNameVocabularies.h"
#include "vocab/FontFamilies.h"
#include "vocab/MediaTypeClasses.h"
#include "vocab/MediaTypes.h"
#include "vocab/VendorPrefixes.h"
#include "vocab/WordTests.h"

namespace {

constexpr const wchar_t *kGet5 = L"ZEQGetInteger5W";

std::mutex lookupsMutex;
CssLookups installedLookups;

// Answers of 25000-25026; -1 for an identifier this build does not answer, -3 an unknown one.
int32_t mediaTypeAnswer(int32_t id, const wchar_t *text, int64_t &out)
{
    const bool empty = text == nullptr || *text == 0;
    // Decided before the text is looked at, so these identifiers return -1 even for an empty text.
    // 25004 also sets out to 0, where the others leave it alone.
    switch (id) {
    case 25004: out = 0; return -1;
    case 25000:
    case 25001:
    case 25002:
    case 25003:
    case 25005:
    case 25006:
    case 25007:
    case 25017:
    case 25026: return -1;
    default: break;
    }
    if (empty) {
        // A null or empty text is a valid question with the answer 0, but an identifier outside
        // the range still has to fail.
        if (id < 25000 || id > 25026)
            return failValue(-3, kGet5, kReasonBadValueId);
        out = 0;
        return 0;
    }
    bool yes = false;
    switch (id) {
    case 25008: yes = isTextLikeMediaType(text); break;
    case 25009: yes = isJavaScriptMediaType(text); break;
    case 25010: yes = isCssMediaType(text); break;
    case 25012: yes = isScriptMediaType(text); break;
    case 25013: yes = isBinaryMediaType(text); break;
    case 25011: yes = isSpecialFontFamily(text, 0); break;
    case 25014: yes = isImageMediaType(text); break;
    case 25015: yes = isAudioMediaType(text); break;
    case 25016: yes = isVideoMediaType(text); break;
    case 25018: yes = isJsonMediaType(text); break;
    case 25019: yes = isXmlMediaType(text); break;
    case 25020: yes = isPngMediaType(text); break;
    case 25021: yes = isWoff2MediaType(text); break;
    case 25022: yes = isFontMediaType(text); break;
    case 25023: yes = isHtmlMediaType(text); break;
    case 25024: yes = isJsonLinesMediaType(text); break;
    case 25025: yes = isNdjsonMediaType(text); break;
    default: return failValue(-3, kGet5, kReasonBadValueId);
    }
    out = yes ? 1 : 0;
    return 0;
}

// The closing nullptr ends the search in isInList, so new names go before it. They are compared
// exactly, so they must be in lower case to match lower-case input.
const wchar_t *const kObsoleteElementNames[] = {
    L"acronym", L"applet", L"basefont", L"bgsound",  L"big",       L"blink",   L"center",  L"command",  L"dir",
    L"font",    L"frame",  L"frameset", L"isindex",  L"keygen",    L"listing", L"marquee", L"menuitem", L"multicol",
    L"nextid",  L"nobr",   L"noembed",  L"noframes", L"plaintext", L"rb",      L"rtc",     L"spacer",   L"strike",
    L"tt",      L"xmp",    L"bq",       L"comment",  L"fn",        L"note",    nullptr};

bool isInList(const wchar_t *text, const wchar_t *const *list)
{
    for (; *list != nullptr; list++)
        if (std::wcscmp(text, *list) == 0)
            return true;
    return false;
}

bool isCssPropertyName(const wchar_t *name)
{
    const CssLookups &css = cssLookups();
    return css.isPropertyName != nullptr && css.isPropertyName(name);
}

bool isCssFunctionName(const wchar_t *name)
{
    const CssLookups &css = cssLookups();
    return css.isFunctionName != nullptr && css.isFunctionName(name);
}

// The text after a known vendor prefix; the text itself without one.
const wchar_t *withoutVendorPrefix(const wchar_t *text)
{
    // An unknown prefix is treated like none: the whole text comes back, whatever the split left
    // in rest.
    const wchar_t *rest = text;
    const int32_t id = splitVendorPrefix(text, &rest);
    return id != VENDOR_PREFIX_NONE && id != VENDOR_PREFIX_UNKNOWN ? rest : text;
}

// An element entry of that name whose first value is 0 or 1; without an entry, "loc" or "url".
bool isElementEntry(CfgStore &store, const wchar_t *name)
{
    int64_t position = store.searchForNameFirst(CfgStore::tagNames, name);
    if (position < 0)
        return std::wcscmp(name, L"loc") == 0 || std::wcscmp(name, L"url") == 0;
    // Several entries can share a name and follow one another, so the walk starts at the first and
    // ends at the first different name. One entry with value 0 or 1 is enough.
    for (; position < store.getCount(CfgStore::tagNames); position++) {
        if (!store.nameAt(CfgStore::tagNames, position).equals(name))
            break;
        const int32_t value = store.peekValue(CfgStore::tagNames, CfgStore::byPosition, position, 0);
        if (value == 0 || value == 1)
            return true;
    }
    return false;
}

}  // namespace

void setCssLookups(const CssLookups &lookups)
{
    std::lock_guard<std::mutex> lock(lookupsMutex);
    // Replaces the whole set, so a function left null in the new one turns its questions to no.
    installedLookups = lookups;
}

const CssLookups &cssLookups()
{
    return installedLookups;
}

int32_t ZEQGetInteger5W(int32_t id, const wchar_t *text, int64_t *out)
{
    // Without a place for the answer this fails with -4; otherwise the answer is preset to -1,
    // which a failing call leaves there, except for 25004.
    if (out == nullptr)
        return failValue(-4, kGet5, kReasonNullValuePointer);
    *out = -1;
    return mediaTypeAnswer(id, text, *out);
}

int32_t ZEQGetInteger5(int32_t id, const char *utf8, int64_t *out)
{
    StrStore text(utf8 != nullptr ? utf8 : "");
    // The null is passed on as null instead of as the empty text made for the conversion.
    return ZEQGetInteger5W(id, utf8 != nullptr ? text.getString() : nullptr, out);
}

int64_t ZEQGetInteger5WValue(int32_t id, const wchar_t *text)
{
    int64_t out = -1;
    const int32_t code = ZEQGetInteger5W(id, text, &out);
    // A negative status takes precedence over the answer: 25004 sets out to 0 but gives -1 here.
    return code < 0 ? code : out;
}

int64_t ZEQGetInteger5Value(int32_t id, const char *utf8)
{
    int64_t out = -1;
    const int32_t code = ZEQGetInteger5(id, utf8, &out);
    return code < 0 ? code : out;
}

int32_t getConfigurationTextValue(ConfigClass &config, int32_t id, const wchar_t *text, int64_t &out)
{
    // 21004 and 21011 lie inside the range but are refused like unknown identifiers, and out is
    // left untouched.
    if (id < 21000 || id > 21015 || id == 21011 || id == 21004)
        return -3;
    // The store may be null: 21003 then answers no, and 21007 falls back on the list of obsolete
    // names.
    CfgStore *store = config.getCfgStore();
    out = 0;
    if (text == nullptr || *text == 0)
        return 0;
    bool yes = false;
    switch (id) {
    case 21000: yes = isAcceptedMediaType(store, text); break;
    case 21001: yes = isConfiguredScriptMediaType(store, text); break;
    case 21002: yes = isConfiguredStyleSheetMediaType(store, text); break;
    case 21003: yes = store != nullptr && isElementEntry(*store, text); break;
    // "fill" is kept out here and in 21006; 21008 is the question that answers for it. This one
    // takes the name as written, with any vendor prefix still on it.
    case 21005: yes = std::wcscmp(text, L"fill") != 0 && isCssPropertyName(text); break;
    case 21006: {
        const wchar_t *name = withoutVendorPrefix(text);
        yes = std::wcscmp(name, L"fill") != 0 && isCssPropertyName(name);
        break;
    }
    case 21007:
        yes = (store != nullptr && store->searchForNameFirst(CfgStore::tagNames, text) >= 0) ||
              isInList(text, kObsoleteElementNames);
        break;
    case 21008: {
        const wchar_t *name = withoutVendorPrefix(text);
        yes = std::wcscmp(name, L"fill") == 0 && isCssPropertyName(name);
        break;
    }
    case 21009: yes = isCssFunctionName(text); break;
    case 21010:
        // A leading hyphen demands one of the listed prefixes, matched ignoring case.
        // "-webkit-calc" is looked up as "calc", while for "-foo-calc" rest stays equal to text
        // and the answer is no.
        if (*text != L'-') {
            yes = isCssFunctionName(text);
        } else {
            const wchar_t *rest = text;
            for (const wchar_t *prefix : {L"-khtml-", L"-moz-", L"-ms-", L"-o-", L"-webkit-"})
                if (beginsWithAsciiNoCase(text, prefix))
                    rest = text + std::wcslen(prefix);
            yes = rest != text && isCssFunctionName(rest);
        }
        break;
    case 21012: yes = isAriaAttributeName(text); break;
    case 21013: {
        // Lowers a copy, as the caller's text is const; upper and lower case thus get the same
        // answer.
        StrStore lower(text);
        lower.toLowerCase();
        yes = isPhpFunctionName(lower.getString());
        break;
    }
    case 21014: yes = getAtRuleIdByName(text) != 0; break;
    case 21015: yes = isHtmxAttributeName(text); break;
    default: return -3;
    }
    out = yes ? 1 : 0;
    return 0;
}
