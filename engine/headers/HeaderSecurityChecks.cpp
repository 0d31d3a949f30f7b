// Transport-security headers (HSTS, key pins, Expect-CT), the policy and protection headers,
// the headers that reveal the server, and the report of security headers that were not sent.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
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
    StrStore text = beginText();
    text.append(L"\" HTTP header was sent with one or more invalid or unrecognized directives: ");
    text.append(invalid).append(L".");
    if (separator == L';' && invalid.containsChar(L','))
        text.appendWord(L"Be sure to separate directives with semicolons.");
    if (separator == L',' && invalid.containsChar(L';'))
        text.appendWord(L"Be sure to separate directives with commas.");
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
            StrStore message = beginText();
            if (n == 0) {
                message.append(L"\" HTTP header was sent with a max-age of 0 seconds. This will cancel HSTS. Make sure "
                               L"this is what you want.");
                addWarning(2019030701, kSecurityCategory, message);
            } else if (n < 10368000) {
                message.append(L"\" HTTP header was sent with a max-age of only ").appendLongLong(n);
                message.append(L" seconds. The recommended minimum max-age value is 10368000 seconds (120 days). The "
                               L"recommended ideal value is 31536000 seconds (one year) or longer.");
                addWarning(2019030607, kSecurityCategory, message);
            } else if (n < 31536000) {
                message.append(L"\" HTTP header was sent with a max-age of ").appendLongLong(n);
                message.append(L" seconds. The recommended ideal max-age value is 31536000 seconds (one year) or "
                               L"longer.");
                addInfo(2019030608, kSecurityCategory, message);
            }
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(2019030604, invalid, L';', nullptr);
    if (!maxAgePresent) {
        StrStore text = beginText();
        text.append(L"\" HTTP header was sent with one or more missing required directives: max-age. Be sure to "
                    L"separate directives with semicolons.");
        appendReference(text);
        addError(2019030605, kSecurityCategory, text);
    }
    if ((directives & 0x4) == 0) {
        StrStore text = beginText();
        text.append(L"\" HTTP header was sent without the optional includeSubDomains directive. It is considered best "
                    L"practice to use this directive whenever possible to signal the UA that the HSTS Policy applies "
                    L"to this HSTS Host as well as any subdomains of the host's domain name.");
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
                StrStore message = beginText();
                message.append(L"\" HTTP header contains bad base64 encoding in ").append(piece).append(L".");
                addError(2017072709, kSecurityCategory, message);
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
        StrStore text = beginText();
        text.append(L"\" HTTP header was sent with one or more missing required directives: ").append(missing);
        text.append(L". Be sure to separate directives with semicolons.");
        appendReference(text, link);
        addError(2017072708, kSecurityCategory, text);
    } else if (pins < 2) {
        StrStore text = beginText();
        text.append(L"\" HTTP header was sent but it does not include the minimum number of pin-sha256 directives. "
                    L"The HPKP policy requires hashes of the subject public key info of one of the certificates in "
                    L"the website's authentic X.509 public key certificate chain and at least one backup key in "
                    L"pin-sha256 directives.");
        addError(2018041001, kSecurityCategory, text);
    }
    StrStore legacy = beginText(L"The \"");
    legacy.append(L"\" HTTP header is now considered a legacy/obsolete header due to usability issues which render "
                  L"this security mechanism difficult (and potentially dangerous) to use. We recommend removing this "
                  L"header.");
    addWarning(2018041000, kSecurityCategory, legacy, 0x101);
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
                StrStore message = beginText();
                message.append(L"\" HTTP header was sent with a \"report-uri\" directive that does not specify an "
                               L"absolute URL. This directive should specify an absolute HTTP or HTTPS URL.");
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
        StrStore text = beginText();
        text.append(L"\" HTTP header was sent with one or more missing required directives: max-age. Be sure to "
                    L"separate directives with commas.");
        appendReference(text);
        addError(2018041004, kSecurityCategory, text);
    }
    if ((directives & (0x4 | 0x2)) == 0) {
        StrStore text = beginText();
        text.append(L"\" HTTP header does not include the \"enforce\" directive nor does it include the "
                    L"\"report-uri\" directive. This means that compliance will not be enforced and no reporting of "
                    L"failures will occur.");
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
    StrStore text(L"Possible problem(s) detected with the \"");
    text.append(shownName).append(L"\" HTTP header: ");
    if (const VarStore *problems = details->value.findElementByKeyText(L"checkmsgtext", 12))
        if (const StrStore *problemText = problems->getStringIfString())
            text.append(*problemText);
    text.append(L".");
    if (headerValue.isNotEmpty())
        text.append(L" The full header value is: '").append(headerValue).append(L"'.");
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
    StrStore text(L"A \"Feature-Policy\" HTTP header was sent. This header has been renamed to \"Permissions-Policy\" "
                  L"and the header syntax has changed.");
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
        addWarning(2016063003, kSecurityCategory,
                   StrStore(L"The \"Referrer-Policy\" HTTP header was sent more than once. This may not be what is "
                            L"intended (unless it's for backward compatibility)."));
    if (*cursor == 0) {
        StrStore text(L"A \"Referrer-Policy\" HTTP header with no value was sent. It is recommended that the referrer "
                      L"policy be explicitly set. Consider setting it to the standard user agent default which is "
                      L"\"no-referrer-when-downgrade\".");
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
                addWarning(2017072601, kSecurityCategory,
                           StrStore(L"A \"Referrer-Policy\" HTTP header with the value \"unsafe-url\" was sent. This "
                                    L"directive could leak private information from HTTPS resource URLs to insecure "
                                    L"origins. Carefully consider the impact of this directive."));
            continue;
        }
        StrStore text(L"A \"Referrer-Policy\" HTTP header was sent with a value of \"");
        text.append(item).append(L"\", but the expected value is one of: ");
        if (const StrStore *list = interpreter->getVariables().getVariableString(L"checkstringex47list"))
            text.append(*list);
        text.append(L".");
        addError(2016063004, kSecurityCategory, text);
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
    StrStore text = beginText();
    text.append(L"\" HTTP header was sent with a value of \"").append(cutValue());
    text.append(L"\". These server details serve little purpose and, for security reasons, may not be desirable to "
                L"announce (it also increases data transmission).");
    if (isMoreInfoWanted())
        text.appendWord(L"Consider configuring the server not to send this header. Search the web for \"remove HTTP "
                        L"Server header\" for more information.");
    appendReference(text);
    addWarning(2016012901, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::addServerDetail(int32_t messageId, const wchar_t *searchName)
{
    StrStore text(L"An \"");
    text.append(lineStart);
    text.append(L"\" HTTP header was sent announcing details about the web server that serve little purpose and may "
                L"not be desirable to announce for security reasons (it also increases data transmission). Consider "
                L"configuring the server not to send this header. Search the web for \"");
    text.append(searchName).append(L"\" for more information.");
    addInfo(messageId, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkSetCookie2()
{
    if ((seenFlags & seenSetCookie2Note) != 0)
        return;
    seenFlags |= seenSetCookie2Note;
    // The warning shortcut's road, through the standards-mode promotion.
    add(InterpreterW::msgWarning, 0x101, isStandardsMode() ? 2023060605 : 2017073002, kHttpHeadersCategory,
        StrStore(L"A \"Set-Cookie2\" HTTP header was sent but this header is obsolete. Use the \"Set-Cookie\" "
                 L"header instead."));
}

void HTTPHeaderCheckClass::checkXUACompatible()
{
    if ((seenFlags & seenUaCompatibleNote) != 0)
        return;
    seenFlags |= seenUaCompatibleNote;
    StrStore text(L"An \"X-UA-Compatible\" HTTP header was sent but this header is obsolete and not supported by "
                  L"modern browsers. We recommend that this header not be used unless it's actually needed for legacy "
                  L"Internet Explorer support.");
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
    StrStore text(L"An \"X-Content-Type-Options\" HTTP header was sent with a value of \"");
    text.append(cutValue()).append(L"\". The expected value is \"nosniff\".");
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
    StrStore text(L"An \"X-Frame-Options\" HTTP header was sent with a value of \"");
    text.append(headerValue);
    text.append(L"\", but the expected value is one of the following: DENY, SAMEORIGIN.");
    if (headerValue.containsNoCase(L"ALLOW-FROM"))
        text.appendWord(L"Do not use the obsolete ALLOW-FROM <uri> value. It is obsolete and does not work in modern "
                        L"browsers; use the Content-Security-Policy header and frame-ancestors directive instead.");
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
    StrStore legacy(L"An \"X-XSS-Protection\" HTTP header was sent but this header is non-standard, obsolete, and "
                    L"largely unnecessary in modern browsers. Unless \"X-XSS-Protection\" is needed to support older "
                    L"or obsolete browsers, use instead a strong \"Content-Security-Policy\" header that disables the "
                    L"use of inline JavaScript ('unsafe-inline').");
    appendReference(legacy);
    addWarning(2023060304, kSecurityCategory, legacy, 0x4000101);
    const wchar_t *value = headerValue.getString();
    if (equalsAsciiNoCase(value, L"0") || equalsAsciiNoCase(value, L"1") ||
        equalsAsciiNoCase(value, L"1; mode=block") || beginsWithAsciiNoCase(value, L"1; report="))
        return;
    StrStore text(L"An \"X-XSS-Protection\" HTTP header was sent with a value of \"");
    text.append(headerValue);
    text.append(L"\", but the expected value is one of: \"0\", \"1\", \"1; mode=block\", or \"1; "
                L"report=<reporting-URI>\" (this last value is Chromium only).");
    appendReference(text);
    addError(2017072704, kSecurityCategory, text);
}

// ---- Security headers that were not sent ----

void HTTPHeaderCheckClass::addMissingHeader(int32_t kind, int32_t messageId, const wchar_t *statement,
                                            const wchar_t *explanation, const wchar_t *advice, const wchar_t *link)
{
    StrStore text(statement);
    if (isMoreInfoWanted())
        text.appendWord(explanation);
    text.appendWord(advice);
    if (engine != nullptr)
        engine->appendMoreInfo(text, link);
    add(kind, 1, messageId, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkMissingSecurityHeaders()
{
    for (int form = 0; form < 2; form++) {
        const int64_t count = form == 0 ? cspCount : cspReportOnlyCount;
        if (count <= 1)
            continue;
        const wchar_t *name = form == 0 ? L"Content-Security-Policy" : L"Content-Security-Policy-Report-Only";
        StrStore text(L"The server sent ");
        text.appendLongLong(count).append(L" \"").append(name);
        text.append(L"\" HTTP headers. A server SHOULD NOT send more than one HTTP response header field named \"");
        text.append(name).append(L"\" with a given resource representation. If possible, combine the directives into "
                                 L"one header (although this is not required).");
        addWarning(form == 0 ? 2017072800 : 2017072801, kSecurityCategory, text);
    }
    using I = InterpreterW;
    if ((seenFlags & seenHsts) == 0 && isHttpsPage())
        addMissingHeader(I::msgWarning, 2023110901, L"No \"Strict-Transport-Security\" HTTP header was sent.",
                         L"This header (often abbreviated as HSTS) informs browsers that the site should only be "
                         L"accessed using HTTPS. The recommended value is \"Strict-Transport-Security: "
                         L"max-age=31536000; includeSubDomains\" (for 365 days).",
                         L"Consider setting this header.", headerlinks::hsts);
    if ((seenFlags & seenPermissionsPolicy) == 0)
        addMissingHeader(I::msgWarning, 2023110900, L"No \"Permissions-Policy\" HTTP header was sent.",
                         L"This header allows a site to control what functionality can and cannot be used on a "
                         L"website.",
                         L"Consider setting this header.", headerlinks::permissionsPolicy);
    if ((seenFlags & seenReferrerPolicy) == 0)
        addMissingHeader(I::msgMessage, 2017072600, L"No \"Referrer-Policy\" HTTP header was sent.",
                         L"This header allows a site to control how much information the browser includes in its "
                         L"requests when navigating away from a document.",
                         L"Consider setting this header.", headerlinks::referrerPolicy);
    if ((seenFlags & seenContentTypeOptions) == 0)
        addMissingHeader(I::msgWarning, 2017072603, L"No \"X-Content-Type-Options\" HTTP header was sent.",
                         L"This header is widely supported and can be used to prevent XSS attacks caused by MIME type "
                         L"sniffing.",
                         L"Consider setting this header (the value must be \"nosniff\").",
                         headerlinks::contentTypeOptions);
    if ((seenFlags & seenFrameOptions) == 0)
        addMissingHeader(I::msgMessage, 2017072700, L"No \"X-Frame-Options\" HTTP header was sent.",
                         L"This header provides a legacy way of specifying whether or not a browser should be allowed "
                         L"to render a page in a <frame>, <iframe>, <embed>, or <object>. This can be used to avoid "
                         L"clickjacking attacks that can occur when a site's content is embedded into other sites. "
                         L"This header is obsoleted by the frame-ancestors CSP directive in supporting browsers.",
                         L"Consider using \"X-Frame-Options: SAMEORIGIN\".", headerlinks::frameOptions);
    if (engine != nullptr && engine->isFeatureNoteDecoding() && (seenFlags & seenXssProtection) == 0)
        addMissingHeader(I::msgMessage, 2017072701, L"[Legacy] No \"X-XSS-Protection\" HTTP header was sent.",
                         L"This header can be used to stop pages from loading when they detect reflected cross-site "
                         L"scripting (XSS) attacks.",
                         L"We recommend setting this header to \"1; mode=block\".", headerlinks::xssProtection);
    if ((seenFlags & seenCsp) == 0)
        addMissingHeader(I::msgMessage, 2017072705, L"No \"Content-Security-Policy\" HTTP header was sent.",
                         L"This header allows webmasters to control resources that the user agent is allowed to load "
                         L"for a given page.",
                         nullptr, headerlinks::contentSecurityPolicy);
}
