// Transport-security headers (HSTS, key pins, Expect-CT), the policy and protection headers,
// the headers that reveal the server, and the report of security headers that were not sent.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "engine/headers/HeaderReferenceSites.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/NumberSyntax.h"

namespace {

constexpr int32_t kHttpHeadersCategory = 60;
constexpr int32_t kSecurityCategory = 44;

// Servers whose bare name is not worth reporting.
const wchar_t *const unreportedServers[] = {L"Apache",  L"Nginx",      L"gws",   L"LiteSpeed", L"Node.js",
                                            L"Express", L"cloudflare", L"Envoy", L""};

bool inTable(const wchar_t *item, const wchar_t *const *table)
{
    for (; (*table)[0] != 0; ++table)
        if (equalsAsciiNoCase(item, *table))
            return true;
    return false;
}

// Length a multiple of 4, base64 characters, then at most two '='.
bool isBase64Text(const wchar_t *text, size_t length)
{
    if (length % 4 != 0)
        return false;
    size_t i = 0;
    while (i < length && ((text[i] >= L'A' && text[i] <= L'Z') || (text[i] >= L'a' && text[i] <= L'z') ||
                          (text[i] >= L'0' && text[i] <= L'9') || text[i] == L'+' || text[i] == L'/'))
        i++;
    const size_t padding = length - i;
    if (padding > 2)
        return false;
    for (; i < length; i++)
        if (text[i] != L'=')
            return false;
    return true;
}

// Non-empty decimal digits.
bool isSeconds(const wchar_t *text)
{
    return *text != 0 && isAllDigits(text);
}

// The text between the opening quote at index open and a final double quote, when it holds no
// further double quote.
bool quotedDirectiveValue(const StrStore &piece, size_t open, StrStore &out)
{
    const size_t length = piece.length();
    if (length < open + 2 || piece.lastChar() != L'"')
        return false;
    out.setStringN(piece.getString() + open + 1, length - open - 2);
    return !out.containsChar(L'"');
}

}  // namespace

// ---- Transport security ----

void HTTPHeaderCheckClass::addInvalidDirectives(int32_t messageId, const StrStore &invalid, wchar_t separator,
                                                const wchar_t *link)
{
    StrStore text = headerText(L"header-invalid-directives", invalid.getString());
    if (separator == L';' && invalid.containsChar(L','))
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
    if (separator == L',' && invalid.containsChar(L';'))
        text.appendWord(MessageTable::sentence(L"header-separate-commas"));
    appendReference(text, link);
    addError(messageId, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkStrictTransportSecurity()
{
    seenFlags |= seenHsts;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    hstsCount++;
    if (hstsCount == 2)
        addSentMoreThanOnceError(2019030700);
    const wchar_t *link = getReferenceLink();
    StringArrayStore pieces;
    pieces.splitQuoted(cursor, L';', 2);
    uint32_t directives = 0;
    bool maxAgePresent = false;
    StrStore invalid;
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        const StrStore &piece = pieces.getStrStoreOrEmpty(i);
        const wchar_t *text = piece.getString();
        if (equalsAsciiNoCase(text, L"includeSubDomains")) {
            noteDirective(directives, 0x4, 0x8, 2019030601, L"includeSubDomains", link);
        } else if (equalsAsciiNoCase(text, L"preload")) {
            noteDirective(directives, 0x2, 0x20, 2019030603, L"preload", link);
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            // Every max-age counts as a repeat; only one with a valid value counts as present.
            noteDirective(directives, 0x1, 0x10, 2019030602, L"max-age", link);
            const wchar_t *seconds = text + 8;
            if (!isSeconds(seconds)) {
                invalid.appendListItem(&piece);
                continue;
            }
            maxAgePresent = true;
            const int64_t n = digitRunValue(seconds, seconds + std::wcslen(seconds), 10);
            if (n == 0)
                addWarning(2019030701, kSecurityCategory, headerText(L"header-hsts-max-age-zero"));
            else if (n < 10368000)
                addWarning(2019030607, kSecurityCategory, headerText(L"header-hsts-max-age-low", nullptr, n));
            else if (n < 31536000)
                addInfo(2019030608, kSecurityCategory, headerText(L"header-hsts-max-age-short", nullptr, n));
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(2019030604, invalid, L';', nullptr);
    if (!maxAgePresent) {
        StrStore text = headerText(L"header-missing-directives", L"max-age");
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
        appendReference(text);
        addError(2019030605, kSecurityCategory, text);
    }
    if ((directives & 0x4) == 0) {
        StrStore text = headerText(L"header-hsts-subdomains");
        appendReference(text);
        addWarning(2019030606, kSecurityCategory, text);
    }
    // The note that HSTS needs HTTPS (2014090400) is never given.
}

void HTTPHeaderCheckClass::checkPublicKeyPins(bool reportOnly)
{
    if (!isSecurityChecking())
        return;
    (void)reportOnly;  // the recognised name's length tells the two forms apart
    readValue(nameLength);
    const wchar_t *link = headerlinks::keyPinning;
    StringArrayStore pieces;
    pieces.splitQuoted(cursor, L';', 2);
    uint32_t directives = 0;
    bool maxAgePresent = false;
    int64_t pins = 0;
    StrStore invalid;
    StrStore inner;
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        const StrStore &piece = pieces.getStrStoreOrEmpty(i);
        const wchar_t *text = piece.getString();
        if (equalsAsciiNoCase(text, L"includeSubDomains")) {
            noteDirective(directives, 0x4, 0x8, 2018041013, L"includeSubDomains", link);
        } else if (beginsWithAsciiNoCase(text, L"pin-sha256=\"")) {
            directives |= 0x2;
            pins++;
            if (piece.length() < 13 || piece.lastChar() != L'"') {
                invalid.appendListItem(&piece);
            } else if (!isBase64Text(text + 12, piece.length() - 13)) {
                addError(2017072709, kSecurityCategory, headerText(L"header-bad-base64", piece.getString()));
            }
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            noteDirective(directives, 0x1, 0x10, 2018041011, L"max-age", link);
            if (isSeconds(text + 8))
                maxAgePresent = true;
            else
                invalid.appendListItem(&piece);
        } else if (beginsWithAsciiNoCase(text, L"report-uri=\"")) {
            noteDirective(directives, 0x20, 0x40, 2018041014, L"report-uri", link);
            if (quotedDirectiveValue(piece, 11, inner))
                addHeaderLink(inner);
            else
                invalid.appendListItem(&piece);
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(2017072707, invalid, L';', link);
    StrStore missing;
    if (!maxAgePresent)
        missing.appendWithComma(L"max-age");
    if ((directives & 0x2) == 0)
        missing.appendWithComma(L"pin-sha256");
    if (missing.isNotEmpty()) {
        StrStore text = headerText(L"header-missing-directives", missing.getString());
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
        appendReference(text, link);
        addError(2017072708, kSecurityCategory, text);
    } else if (pins < 2) {
        addError(2018041001, kSecurityCategory, headerText(L"header-pins-minimum"));
    }
    addWarning(2018041000, kSecurityCategory, headerText(L"header-pins-legacy"), 0x101);
    addHttpsOnlyNote(2018041002);
}

void HTTPHeaderCheckClass::checkExpectCT()
{
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    addDeprecatedNote(2025102201);
    expectCtCount++;
    if (expectCtCount == 2)
        addSentMoreThanOnceError(2018041012);
    const wchar_t *link = getReferenceLink();
    StringArrayStore pieces;
    pieces.splitQuoted(cursor, L',', 2);
    uint32_t directives = 0;
    bool maxAgePresent = false;
    StrStore invalid;
    StrStore inner;
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        const StrStore &piece = pieces.getStrStoreOrEmpty(i);
        const wchar_t *text = piece.getString();
        if (equalsAsciiNoCase(text, L"enforce")) {
            noteDirective(directives, 0x4, 0x8, 2018041007, L"enforce", link);
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            noteDirective(directives, 0x1, 0x10, 2018041008, L"max-age", link);
            if (isSeconds(text + 8))
                maxAgePresent = true;
            else
                invalid.appendListItem(&piece);
        } else if (beginsWithAsciiNoCase(text, L"report-uri=\"")) {
            noteDirective(directives, 0x2, 0x20, 2018041009, L"report-uri", link);
            if (!quotedDirectiveValue(piece, 11, inner)) {
                invalid.appendListItem(&piece);
            } else if (beginsWithAsciiNoCase(inner.getString(), L"http:") ||
                       beginsWithAsciiNoCase(inner.getString(), L"https:")) {
                addHeaderLink(inner);
            } else {
                StrStore message = headerText(L"header-report-uri-relative");
                appendReference(message);
                addError(2018041010, kSecurityCategory, message);
            }
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(2018041003, invalid, L',', nullptr);
    if (!maxAgePresent) {
        StrStore text = headerText(L"header-missing-directives", L"max-age");
        text.appendWord(MessageTable::sentence(L"header-separate-commas"));
        appendReference(text);
        addError(2018041004, kSecurityCategory, text);
    }
    if ((directives & (0x4 | 0x2)) == 0) {
        StrStore text = headerText(L"header-expect-ct-unenforced");
        appendReference(text);
        addWarning(2018041006, kSecurityCategory, text);
    }
    addHttpsOnlyNote(2018041005);
}

// ---- Policies ----

void HTTPHeaderCheckClass::checkPolicyHeader(int number, uint32_t checkFlags, const wchar_t *shownName, int32_t idValue,
                                             int32_t idEmpty, int32_t category, const wchar_t *link)
{
    readValue(nameLength);
    if (interpreter == nullptr ||
        interpreter->checkStringExRP(static_cast<int32_t>(checkFlags), number, &headerValue) != 0)
        return;
    StrStore name(L"checkstringex");
    name.append(StrStore(static_cast<int64_t>(number))).append(L"details");
    SymbolValueEntry *details = interpreter->getVariables().find(name);
    if (details == nullptr)
        return;
    const StrStore *problemText = nullptr;
    if (const VarStore *problems = details->value.findElementByKeyText(L"checkmsgtext", 12))
        problemText = problems->getStringIfString();
    StrStore text =
        sentenceText(L"header-policy-problems", shownName, problemText != nullptr ? problemText->getString() : nullptr);
    if (headerValue.isNotEmpty())
        text.append(sentenceText(L"header-policy-full-value", headerValue.getString()));
    if (link != nullptr)
        appendReference(text, link);
    int32_t kind = InterpreterW::msgError;
    details->value.getMemberInt(&kind, L"checkmsgtype", 0);
    add(kind, 1, headerValue.isNotEmpty() ? idValue : idEmpty, category, text);
}

void HTTPHeaderCheckClass::checkContentSecurityPolicy()
{
    seenFlags |= seenCsp;
    cspCount++;
    if (isSecurityChecking())
        checkPolicyHeader(46, 0, L"Content-Security-Policy", 2015122902, 2017072803, kSecurityCategory,
                          getReferenceLink());
}

void HTTPHeaderCheckClass::checkContentSecurityPolicyReportOnly()
{
    cspReportOnlyCount++;
    if (isSecurityChecking())
        checkPolicyHeader(46, 0, L"Content-Security-Policy-Report-Only", 2015122903, 2017072804, kSecurityCategory,
                          getReferenceLink());
}

void HTTPHeaderCheckClass::checkFeaturePolicy()
{
    StrStore text = sentenceText(L"header-feature-policy-renamed");
    appendReference(text, headerlinks::featurePolicyRenamed);
    addWarning(2023110200, kHttpHeadersCategory, text, 0x101);
    checkPolicyHeader(49, 1, L"Feature-Policy", 2019100202, 2019100203, kHttpHeadersCategory, nullptr);
}

void HTTPHeaderCheckClass::checkPermissionsPolicy()
{
    seenFlags |= seenPermissionsPolicy;
    addExperimentalNote(2025102206, nullptr, false);
    checkPolicyHeader(88, 1, L"Permissions-Policy", 2023110201, 2023110202, kHttpHeadersCategory, getReferenceLink());
}

void HTTPHeaderCheckClass::checkReferrerPolicy()
{
    seenFlags |= seenReferrerPolicy;
    referrerPolicyCount++;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    if (referrerPolicyCount == 2)
        addWarning(2016063003, kSecurityCategory, sentenceText(L"header-referrer-policy-repeated"));
    if (*cursor == 0) {
        StrStore text = sentenceText(L"header-referrer-policy-empty");
        appendReference(text);
        addWarning(2017072605, kSecurityCategory, text);
        return;
    }
    StringArrayStore items;
    items.split(cursor, L',', 4);
    for (uint64_t i = 0; i < items.getCount(); i++) {
        const StrStore &item = items.getStrStoreOrEmpty(i);
        if (interpreter->checkStringExRP(0, 47, &item) != 0) {
            if (equalsAsciiNoCase(item.getString(), L"unsafe-url") &&
                interpreter->getVariables().addToInt(L"httpheader_refpolicy_unsafeurl_msgcount", 1) <= 1)
                addWarning(2017072601, kSecurityCategory, sentenceText(L"header-referrer-policy-unsafe-url"));
            continue;
        }
        const StrStore *list = interpreter->getVariables().getVariableString(L"checkstringex47list");
        addError(2016063004, kSecurityCategory,
                 sentenceText(L"header-referrer-policy-value", item.getString(),
                              list != nullptr ? list->getString() : nullptr));
    }
}

// ---- Protections and server details ----

void HTTPHeaderCheckClass::checkServer()
{
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    if (inTable(headerValue.getString(), unreportedServers))
        return;
    StrStore text = headerText(L"header-server-value", cutValue().getString());
    if (isMoreInfoWanted())
        text.appendWord(MessageTable::sentence(L"header-server-advice"));
    appendReference(text);
    addWarning(2016012901, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::addServerDetail(int32_t messageId, const wchar_t *searchName)
{
    addInfo(messageId, kSecurityCategory, sentenceText(L"header-server-detail", lineStart, searchName));
}

void HTTPHeaderCheckClass::checkSetCookie2()
{
    if ((seenFlags & seenSetCookie2Note) != 0)
        return;
    seenFlags |= seenSetCookie2Note;
    // The warning shortcut's road, through the standards-mode promotion.
    add(InterpreterW::msgWarning, 0x101, isStandardsMode() ? 2023060605 : 2017073002, kHttpHeadersCategory,
        sentenceText(L"header-set-cookie2"));
}

void HTTPHeaderCheckClass::checkXUACompatible()
{
    if ((seenFlags & seenUaCompatibleNote) != 0)
        return;
    seenFlags |= seenUaCompatibleNote;
    StrStore text = sentenceText(L"header-ua-compatible");
    appendReference(text, headerlinks::uaCompatible);
    addWarning(2023060302, kHttpHeadersCategory, text, 0x4000101);
}

void HTTPHeaderCheckClass::checkXContentTypeOptions()
{
    seenFlags |= seenContentTypeOptions;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    if (equalsAsciiNoCase(headerValue.getString(), L"nosniff"))
        return;
    StrStore text = sentenceText(L"header-nosniff-value", cutValue().getString());
    appendReference(text);
    addError(2017072604, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkXFrameOptions()
{
    seenFlags |= seenFrameOptions;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    StringArrayStore words;
    words.split(cursor, 0, 8);
    if (words.getCount() == 1 &&
        (equalsAsciiNoCase(words.getString(0), L"DENY") || equalsAsciiNoCase(words.getString(0), L"SAMEORIGIN")))
        return;
    StrStore text = sentenceText(L"header-frame-options-value", headerValue.getString());
    if (headerValue.containsNoCase(L"ALLOW-FROM"))
        text.appendWord(MessageTable::sentence(L"header-frame-options-allow-from"));
    appendReference(text);
    addError(2017072702, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkXXSSProtection()
{
    seenFlags |= seenXssProtection;
    addNonStandardNote(2023102400);
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    StrStore legacy = sentenceText(L"header-xss-protection-legacy");
    appendReference(legacy);
    addWarning(2023060304, kSecurityCategory, legacy, 0x4000101);
    const wchar_t *value = headerValue.getString();
    if (equalsAsciiNoCase(value, L"0") || equalsAsciiNoCase(value, L"1") ||
        equalsAsciiNoCase(value, L"1; mode=block") || beginsWithAsciiNoCase(value, L"1; report="))
        return;
    StrStore text = sentenceText(L"header-xss-protection-value", headerValue.getString());
    appendReference(text);
    addError(2017072704, kSecurityCategory, text);
}

// ---- Security headers that were not sent ----

void HTTPHeaderCheckClass::addMissingHeader(int32_t kind, int32_t messageId, const wchar_t *statement,
                                            const wchar_t *explanation, const wchar_t *advice, const wchar_t *link)
{
    StrStore text = sentenceText(statement);
    if (isMoreInfoWanted())
        text.appendWord(MessageTable::sentence(explanation));
    if (advice != nullptr)
        text.appendWord(MessageTable::sentence(advice));
    if (engine != nullptr)
        appendMoreInfo(*engine, text, link);
    add(kind, 1, messageId, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkMissingSecurityHeaders()
{
    for (int form = 0; form < 2; form++) {
        const int64_t count = form == 0 ? cspCount : cspReportOnlyCount;
        if (count <= 1)
            continue;
        const wchar_t *name = form == 0 ? L"Content-Security-Policy" : L"Content-Security-Policy-Report-Only";
        addWarning(form == 0 ? 2017072800 : 2017072801, kSecurityCategory,
                   sentenceText(L"header-csp-repeated", name, nullptr, count));
    }
    using I = InterpreterW;
    if ((seenFlags & seenHsts) == 0 && isHttpsPage())
        addMissingHeader(I::msgWarning, 2023110901, L"header-missing-hsts", L"header-missing-hsts-why",
                         L"header-consider-setting", headerlinks::hsts);
    if ((seenFlags & seenPermissionsPolicy) == 0)
        addMissingHeader(I::msgWarning, 2023110900, L"header-missing-permissions-policy",
                         L"header-missing-permissions-policy-why", L"header-consider-setting",
                         headerlinks::permissionsPolicy);
    if ((seenFlags & seenReferrerPolicy) == 0)
        addMissingHeader(I::msgMessage, 2017072600, L"header-missing-referrer-policy",
                         L"header-missing-referrer-policy-why", L"header-consider-setting",
                         headerlinks::referrerPolicy);
    if ((seenFlags & seenContentTypeOptions) == 0)
        addMissingHeader(I::msgWarning, 2017072603, L"header-missing-nosniff", L"header-missing-nosniff-why",
                         L"header-missing-nosniff-advice", headerlinks::contentTypeOptions);
    if ((seenFlags & seenFrameOptions) == 0)
        addMissingHeader(I::msgMessage, 2017072700, L"header-missing-frame-options",
                         L"header-missing-frame-options-why", L"header-missing-frame-options-advice",
                         headerlinks::frameOptions);
    if (engine != nullptr && isFeatureNoteDecoding(*engine) && (seenFlags & seenXssProtection) == 0)
        addMissingHeader(I::msgMessage, 2017072701, L"header-missing-xss-protection",
                         L"header-missing-xss-protection-why", L"header-missing-xss-protection-advice",
                         headerlinks::xssProtection);
    if ((seenFlags & seenCsp) == 0)
        addMissingHeader(I::msgMessage, 2017072705, L"header-missing-csp", L"header-missing-csp-why", nullptr,
                         headerlinks::contentSecurityPolicy);
}
