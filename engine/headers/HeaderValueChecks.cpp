// Headers whose value is a keyword, a list of keywords or a number.
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "engine/ValEngine.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "rules/interp/InterpreterW.h"
#include "text/NumberSyntax.h"

namespace {

// Every message below that names a category uses this one, except the warning in
// checkAccessControlAllowOrigin, which uses kSecurityCategory.
constexpr int32_t kHttpHeadersCategory = 60;
constexpr int32_t kSecurityCategory = 44;

// Each table here ends with an empty string, and inTable stops only there, so new entries go
// before it and a table without it would be read past its end.
const wchar_t *const clientHints[] = {L"Content-DPR",
                                      L"DPR",
                                      L"Device-Memory",
                                      L"Sec-CH-UA",
                                      L"Sec-CH-UA-Arch",
                                      L"Sec-CH-UA-Bitness",
                                      L"Sec-CH-UA-Full-Version",
                                      L"Sec-CH-UA-Full-Version-List",
                                      L"Sec-CH-UA-Mobile",
                                      L"Sec-CH-UA-Model",
                                      L"Sec-CH-UA-Platform",
                                      L"Sec-CH-UA-Platform-Version",
                                      L"Viewport-Width",
                                      L"Width",
                                      L"Save-Data",
                                      L"Downlink",
                                      L"ECT",
                                      L"RTT",
                                      L""};
const wchar_t *const requestMethods[] = {L"GET",     L"HEAD",    L"POST",  L"PUT",   L"DELETE",
                                         L"CONNECT", L"OPTIONS", L"TRACE", L"PATCH", L""};
const wchar_t *const contentCodings[] = {L"gzip", L"compress", L"deflate", L"br", L"zstd", L"dcb", L"dcz", L""};
const wchar_t *const transferCodings[] = {L"chunked", L"compress", L"deflate", L"gzip", L""};
const wchar_t *const clearSiteDataTypes[] = {
    L"cache",   L"clientHints", L"cookies", L"executionContexts", L"prefetchCache", L"prerenderCache",
    L"storage", L"*",           L""};
const wchar_t *const embedderPolicies[] = {L"unsafe-none", L"require-corp", L"credentialless", L""};
const wchar_t *const openerPolicies[] = {L"unsafe-none", L"same-origin-allow-popups", L"same-origin",
                                         L"noopener-allow-popups", L""};
const wchar_t *const resourcePolicies[] = {L"same-site", L"same-origin", L"cross-origin", L""};
const wchar_t *const loginStates[] = {L"logged-in", L"logged-out", L""};
const wchar_t *const prefetchSwitches[] = {L"on", L"off", L""};

// Compares without regard to ASCII case, so "get" matches L"GET". The loop ends at the closing
// empty string before comparing it, so an empty item is never found and counts as unknown.
bool inTable(const StrStoreBase &item, const wchar_t *const *table)
{
    for (; (*table)[0] != 0; ++table)
        if (equalsAsciiNoCase(item.getString(), *table))
            return true;
    return false;
}

// Every item that is not in the table, in order.
void collectUnknown(StringArrayStore &out, const StringArrayStore &items, const wchar_t *const *table)
{
    for (uint64_t i = 0; i < items.getCount(); i++) {
        const StrStore &item = items.getStrStoreOrEmpty(i);
        if (!inTable(item, table))
            out.appendString(&item, StringArrayStore::addAllowEmpty);
    }
}

}  // namespace

// ---- Lists of tokens ----

void HTTPHeaderCheckClass::checkTokenList(const wchar_t *const *table, int32_t kind, int32_t messageId,
                                          const wchar_t *sentence)
{
    // Works on headerValue, so the caller must have run readValue first. All unknown items go into
    // a single message: "GET,FOO,BAR" against requestMethods gives one message that lists FOO and
    // BAR.
    StringArrayStore items;
    items.split(headerValue, L',', 4);
    StringArrayStore unknown;
    collectUnknown(unknown, items, table);
    // A value that splits into no items also ends here, without a message.
    if (unknown.getCount() == 0)
        return;
    StrStore list;
    unknown.join(list, 0x08);
    StrStore text = headerText(sentence, list.getString());
    appendReference(text);
    // The kind comes from the caller, because the same test is an error for some headers and a
    // warning for others.
    add(kind, 1, messageId, kHttpHeadersCategory, text);
}

// The HTTPS note is added whatever the token check found, since checkTokenList returns here in
// both cases.
void HTTPHeaderCheckClass::checkAcceptCH()
{
    readValue(nameLength);
    checkTokenList(clientHints, InterpreterW::msgWarning, MessageId::headerUnrecognizedClientHintsId,
                   L"header-unrecognized-client-hints");
    addHttpsOnlyNote(MessageId::checkAcceptCHId);
}

void HTTPHeaderCheckClass::checkAccessControlAllowMethods()
{
    readValue(nameLength);
    // The lone wildcard has to be let through before the list check, because requestMethods does
    // not hold it. Inside a longer list, as in "*,GET", it is still reported as unknown.
    if (headerValue.equals(L"*"))
        return;
    checkTokenList(requestMethods, InterpreterW::msgError, MessageId::headerInvalidMethodsId,
                   L"header-invalid-methods");
}

// Uses the same table and sentence as checkAccessControlAllowMethods but has no exception for "*",
// which is therefore reported here. The message id is its own, so that the two headers stay
// distinguishable.
void HTTPHeaderCheckClass::checkAllow()
{
    readValue(nameLength);
    checkTokenList(requestMethods, InterpreterW::msgError, MessageId::headerInvalidMethodsId2,
                   L"header-invalid-methods");
}

void HTTPHeaderCheckClass::checkContentEncoding()
{
    readValue(nameLength);
    checkTokenList(contentCodings, InterpreterW::msgError, MessageId::headerUnrecognizedDirectivesId,
                   L"header-unrecognized-directives");
}

// Differs from checkContentEncoding in its table and in its severity: "br" passes there, while
// here it is missing from transferCodings and gives a warning, not an error.
void HTTPHeaderCheckClass::checkTransferEncoding()
{
    readValue(nameLength);
    checkTokenList(transferCodings, InterpreterW::msgWarning, MessageId::headerUnrecognizedDirectivesId2,
                   L"header-unrecognized-directives");
}

// Accepts "bytes" or "none" as the whole value, or a list in which every item is "bytes". So
// "bytes,bytes" passes, while "bytes,none" is reported, because "none" counts only when it stands
// alone.
void HTTPHeaderCheckClass::checkAcceptRanges()
{
    readValue(nameLength);
    if (equalsAsciiNoCase(headerValue.getString(), L"bytes") || equalsAsciiNoCase(headerValue.getString(), L"none"))
        return;
    StringArrayStore items;
    items.split(headerValue, L',', 4);
    // Starts as true, so a value that yields no items is not reported.
    bool allBytes = true;
    for (uint64_t i = 0; i < items.getCount(); i++)
        if (!equalsAsciiNoCase(items.getStrStoreOrEmpty(i).getString(), L"bytes"))
            allBytes = false;
    if (allBytes)
        return;
    // The message shows the whole value, not the item that failed.
    StrStore text = headerText(L"header-accept-ranges-value", headerValue.getString());
    appendReference(text);
    addError(MessageId::checkAcceptRangesError, kHttpHeadersCategory, text);
}

// ---- One keyword for the whole value ----

void HTTPHeaderCheckClass::checkOneKeyword(const wchar_t *const *table, const wchar_t *sentence,
                                           const wchar_t *shownName, int32_t messageId)
{
    // Compares the whole of headerValue without splitting it, so two valid keywords joined by a
    // comma do not match. This method does not read the value itself: headerValue must already
    // hold it on entry.
    if (inTable(headerValue, table))
        return;
    StrStore text = sentenceText(sentence, shownName, cutValue().getString());
    // The expected words come from the same table as the test, so a keyword added to the table is
    // both accepted and shown in the message.
    const StrStore words = joinList(table, 0x10 | 0x08);
    text.append(sentenceText(L"header-expected-value", words.getString()));
    appendReference(text);
    addError(messageId, kHttpHeadersCategory, text);
}

void HTTPHeaderCheckClass::checkCrossOriginEmbedderPolicy()
{
    checkOneKeyword(embedderPolicies, L"header-value-of", L"Cross-Origin-Embedder-Policy", MessageId::headerValueId);
}

void HTTPHeaderCheckClass::checkCrossOriginOpenerPolicy()
{
    checkOneKeyword(openerPolicies, L"header-value-of", L"Cross-Origin-Opener-Policy", MessageId::headerValueId2);
}

void HTTPHeaderCheckClass::checkCrossOriginResourcePolicy()
{
    checkOneKeyword(resourcePolicies, L"header-value-of", L"Cross-Origin-Resource-Policy", MessageId::headerValueId3);
}

// Takes the name shown in the message from the header itself, where the other keyword checks pass
// a fixed spelling.
void HTTPHeaderCheckClass::checkSetLogin()
{
    readValue(nameLength);
    const StrStore name = getHeaderName();
    checkOneKeyword(loginStates, L"header-value-of-an", name.getString(), MessageId::headerValueId4);
}

void HTTPHeaderCheckClass::checkXDnsPrefetchControl()
{
    // Added before the value is looked at, so a valid "on" or "off" gets the note too.
    addNonStandardNote(MessageId::checkXDnsPrefetchControlId);
    readValue(nameLength);
    checkOneKeyword(prefetchSwitches, L"header-value-of-an", L"X-DNS-Prefetch-Control", MessageId::headerValueId5);
}

// ---- Numbers ----

void HTTPHeaderCheckClass::checkNumberValue(size_t length, const wchar_t *sentence, const wchar_t *shownName,
                                            int32_t messageId, bool minusOneAllowed, bool withReference)
{
    // Reads the value itself, so callers need no readValue of their own. Only the form is tested
    // and no upper limit is applied here. With minusOneAllowed, exactly "-1" passes as well,
    // although its minus sign is not a digit.
    readValue(length);
    if (isAllDigits(headerValue.getString()) || (minusOneAllowed && headerValue.equals(L"-1")))
        return;
    StrStore text = sentenceText(sentence, shownName, headerValue.getString());
    if (withReference)
        appendReference(text);
    addError(messageId, kHttpHeadersCategory, text);
}

// The only number check that lets "-1" through; for checkAge, for instance, the same value is an
// error.
void HTTPHeaderCheckClass::checkAccessControlMaxAge()
{
    checkNumberValue(nameLength, L"header-max-age-number", L"Access-Control-Max-Age", MessageId::headerMaxAgeNumberId,
                     true, true);
}

void HTTPHeaderCheckClass::checkAge()
{
    checkNumberValue(nameLength, L"header-age-number", L"Age", MessageId::headerAgeNumberId, false, true);
}

void HTTPHeaderCheckClass::checkContentLength()
{
    const StrStore name = getHeaderName();
    checkNumberValue(nameLength, L"header-content-length-number", name.getString(),
                     MessageId::headerContentLengthNumberId, false, true);
}

// The deprecation note appears even when the number is valid. This is also the one number check
// whose message gets no reference, hence the last false.
void HTTPHeaderCheckClass::checkLargeAllocation()
{
    addDeprecatedNote(MessageId::checkLargeAllocationId);
    checkNumberValue(nameLength, L"header-large-allocation-number", L"Large-Allocation",
                     MessageId::headerLargeAllocationNumberId, false, false);
}

// ---- Single values ----

void HTTPHeaderCheckClass::checkAccessControlAllowCredentials()
{
    readValue(nameLength);
    // An exact comparison, unlike the keyword tables: "True" is reported as an error.
    if (headerValue.equals(L"true"))
        return;
    StrStore text = headerText(L"header-allow-credentials", headerValue.getString());
    appendReference(text);
    addError(MessageId::checkAccessControlAllowCredentialsError, kHttpHeadersCategory, text, 0x2000001);
}

void HTTPHeaderCheckClass::checkAccessControlAllowOrigin()
{
    // Without security checking the method leaves before readValue, so headerValue keeps whatever
    // it held before.
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    // Only "null", in any letter case, leads to the warning; every other origin passes without a
    // message.
    if (!equalsAsciiNoCase(headerValue.getString(), L"null"))
        return;
    StrStore text = sentenceText(L"header-allow-origin-null");
    appendReference(text);
    addWarning(MessageId::checkAccessControlAllowOriginWarning, kSecurityCategory, text);
}

// The value is not judged: both notes are added whatever it says.
void HTTPHeaderCheckClass::checkAcceptCHLifetime()
{
    readValue(nameLength);
    addDeprecatedNote(MessageId::checkAcceptCHLifetimeId);
    addHttpsOnlyNote(MessageId::checkAcceptCHLifetimeId2);
}

// Sorts the items into two independent lists, so one item can be in both. For the value
// "cache",cookies,foo with quotes around cache only, cookies and foo are reported as unquoted and
// foo also as unrecognized.
void HTTPHeaderCheckClass::checkClearSiteData()
{
    readValue(nameLength);
    StringArrayStore items;
    items.split(headerValue, L',', 4);
    StringArrayStore unquoted;
    StringArrayStore unrecognized;
    for (uint64_t i = 0; i < items.getCount(); i++) {
        // A copy, so that removing the quotes leaves the split list as it was.
        StrStore item(items.getStrStoreOrEmpty(i));
        // The length test keeps a single quotation mark from counting as both the opening and the
        // closing one. A bare pair of quotes passes, becomes an empty item and ends up in the
        // unrecognized list.
        if (item.length() >= 2 && item.firstChar() == L'"' && item.lastChar() == L'"') {
            item.removeLast(1);
            item.setString(item.getString() + 1);
        } else {
            unquoted.appendString(&item, StringArrayStore::addAllowEmpty);
        }
        // Tested after the quotes are gone, because the table holds the bare words. Unquoted items
        // are tested too.
        if (!inTable(item, clearSiteDataTypes))
            unrecognized.appendString(&item, StringArrayStore::addAllowEmpty);
    }
    if (unquoted.getCount() != 0) {
        StrStore list;
        unquoted.join(list, 0x01 | 0x08);
        StrStore text = headerText(L"header-unquoted-directives", list.getString());
        appendReference(text);
        addError(MessageId::checkClearSiteDataError, kHttpHeadersCategory, text);
    }
    // Not an else branch: a value can get the error for missing quotes and this warning together.
    if (unrecognized.getCount() != 0) {
        StrStore list;
        unrecognized.join(list, 0x08);
        StrStore text = headerText(L"header-unrecognized-directives", list.getString());
        appendReference(text);
        addWarning(MessageId::checkClearSiteDataWarning, kHttpHeadersCategory, text);
    }
    addHttpsOnlyNote(MessageId::checkClearSiteDataId);
}
