// Transport-security headers (HSTS, key pins, Expect-CT), the policy and protection headers,
// the headers that reveal the server, and the report of security headers that were not sent.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "engine/headers/HeaderReferenceSites.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/NumberSyntax.h"

namespace {

// Category passed with the messages on Feature-Policy, Permissions-Policy, Set-Cookie2 and
// X-UA-Compatible; the other messages in these methods carry the security category below.
constexpr int32_t kHttpHeadersCategory = 60;
constexpr int32_t kSecurityCategory = 44;

// Servers whose bare name is not worth reporting.
const wchar_t *const unreportedServers[] = {L"Apache",  L"Nginx",      L"gws",   L"LiteSpeed", L"Node.js",
                                            L"Express", L"cloudflare", L"Envoy", L""};

// Linear search that ignores ASCII case and compares the whole text, so "nginx" matches L"Nginx"
// but "nginx/1.2" does not.
bool inTable(const wchar_t *item, const wchar_t *const *table)
{
    // The empty string ends the table, so a table passed here must keep it as its last entry or
    // the loop runs past the array. An empty item matches nothing, because the loop stops before
    // comparing with that entry.
    for (; (*table)[0] != 0; ++table)
        if (equalsAsciiNoCase(item, *table))
            return true;
    return false;
}

// Length a multiple of 4, base64 characters, then at most two '='.
bool isBase64Text(const wchar_t *text, size_t length)
{
    // Checked first because padded base64 comes in groups of four: "abc" fails here whatever its
    // characters are. A length of 0 passes this test and the rest.
    if (length % 4 != 0)
        return false;
    size_t i = 0;
    while (i < length && ((text[i] >= L'A' && text[i] <= L'Z') || (text[i] >= L'a' && text[i] <= L'z') ||
                          (text[i] >= L'0' && text[i] <= L'9') || text[i] == L'+' || text[i] == L'/'))
        i++;
    // Whatever follows the run of base64 characters has to be padding. A 44-character SHA-256 pin
    // ending in one '=' stops the scan at i = 43, which leaves a padding of 1.
    const size_t padding = length - i;
    if (padding > 2)
        return false;
    // The length alone is not enough: "ab=c" leaves two characters after the run, and the 'c' is
    // rejected here.
    for (; i < length; i++)
        if (text[i] != L'=')
            return false;
    return true;
}

// Non-empty decimal digits.
bool isSeconds(const wchar_t *text)
{
    // The test for empty text comes first, so "max-age=" with nothing behind it is not taken for a
    // number.
    return *text != 0 && isAllDigits(text);
}

// The text between the opening quote at index open and a final double quote, when it holds no
// further double quote.
bool quotedDirectiveValue(const StrStore &piece, size_t open, StrStore &out)
{
    // The minimum of open + 2 characters makes sure that the closing quote is not the opening one.
    // For report-uri="/r" the quote is at index 11 and the length is 15, so 15 - 11 - 2 = 2
    // characters are copied from index 12.
    const size_t length = piece.length();
    if (length < open + 2 || piece.lastChar() != L'"')
        return false;
    out.setStringN(piece.getString() + open + 1, length - open - 2);
    // out has already been overwritten when this returns false, so callers use it only after a
    // true result.
    return !out.containsChar(L'"');
}

}  // namespace

// ---- Transport security ----

void HTTPHeaderCheckClass::addInvalidDirectives(int32_t messageId, const StrStore &invalid, wchar_t separator,
                                                const wchar_t *link)
{
    // invalid holds the rejected pieces gathered by the caller. If they contain the other
    // separator, the header was probably divided with the wrong character, and a sentence on the
    // right one is added. For HSTS, "max-age=1,preload" stays one piece, fails the digit test and
    // so gets the semicolon advice.
    StrStore text = headerText(L"header-invalid-directives", invalid.getString());
    if (separator == L';' && invalid.containsChar(L','))
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
    if (separator == L',' && invalid.containsChar(L';'))
        text.appendWord(MessageTable::sentence(L"header-separate-commas"));
    appendReference(text, link);
    addError(messageId, kSecurityCategory, text);
}

// Splits the value at semicolons, sorts each piece into a known directive or the invalid list, and
// after the loop reports what was invalid or absent. Names are compared without regard to ASCII
// case.
void HTTPHeaderCheckClass::checkStrictTransportSecurity()
{
    // Set before the security gate, so that checkMissingSecurityHeaders sees the header as sent
    // whatever its value is.
    seenFlags |= seenHsts;
    if (!isSecurityChecking())
        return;
    // Has to come before cursor is used: the split below works on the value from cursor on.
    readValue(nameLength);
    hstsCount++;
    // Compares with 2 exactly, so a third or later header of this name does not repeat the error.
    if (hstsCount == 2)
        addSentMoreThanOnceError(MessageId::checkStrictTransportSecurityId);
    const wchar_t *link = getReferenceLink();
    StringArrayStore pieces;
    pieces.splitQuoted(cursor, L';', 2);
    // Bit set of the directives met so far. Each noteDirective call passes two bits of its own,
    // and the first of them is what the code after the loop tests for presence, so the pairs must
    // not overlap.
    uint32_t directives = 0;
    bool maxAgePresent = false;
    StrStore invalid;
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        const StrStore &piece = pieces.getStrStoreOrEmpty(i);
        const wchar_t *text = piece.getString();
        if (equalsAsciiNoCase(text, L"includeSubDomains")) {
            noteDirective(directives, 0x4, 0x8, MessageId::includesubdomainsId, L"includeSubDomains", link);
        } else if (equalsAsciiNoCase(text, L"preload")) {
            noteDirective(directives, 0x2, 0x20, MessageId::preloadId, L"preload", link);
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            // Every max-age counts as a repeat; only one with a valid value counts as present.
            noteDirective(directives, 0x1, 0x10, MessageId::maxAgeId, L"max-age", link);
            // Skips the 8 characters of "max-age=".
            const wchar_t *seconds = text + 8;
            // A bad number leaves maxAgePresent false, so a header whose only max-age is
            // "max-age=abc" gets both the invalid-directive error and the missing-directive error.
            if (!isSeconds(seconds)) {
                invalid.appendListItem(&piece);
                continue;
            }
            maxAgePresent = true;
            const int64_t n = digitRunValue(seconds, seconds + std::wcslen(seconds), 10);
            // The limits are 120 days (10368000 s) and 365 days (31536000 s). Zero is tested first
            // because it would otherwise fall into the low range. For example, 86400 gives the low
            // warning, 15552000 (180 days) the short note, and 31536000 no message.
            if (n == 0)
                addWarning(MessageId::headerHstsMaxAgeZeroWarning, kSecurityCategory,
                           headerText(L"header-hsts-max-age-zero"));
            else if (n < 10368000)
                addWarning(MessageId::headerHstsMaxAgeLowWarning, kSecurityCategory,
                           headerText(L"header-hsts-max-age-low", nullptr, n));
            else if (n < 31536000)
                addInfo(MessageId::headerHstsMaxAgeShortId, kSecurityCategory,
                        headerText(L"header-hsts-max-age-short", nullptr, n));
        } else {
            invalid.appendListItem(&piece);
        }
    }
    // Reported once after the loop, so that several bad pieces share one message.
    if (invalid.isNotEmpty())
        addInvalidDirectives(MessageId::checkStrictTransportSecurityId2, invalid, L';', nullptr);
    if (!maxAgePresent) {
        StrStore text = headerText(L"header-missing-directives", L"max-age");
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
        appendReference(text);
        addError(MessageId::checkStrictTransportSecurityError, kSecurityCategory, text);
    }
    // Bit 0x4 belongs to includeSubDomains in the loop above; without that directive the header
    // draws a warning even if max-age is in order.
    if ((directives & 0x4) == 0) {
        StrStore text = headerText(L"header-hsts-subdomains");
        appendReference(text);
        addWarning(MessageId::checkStrictTransportSecurityWarning, kSecurityCategory, text);
    }
    // The note that HSTS needs HTTPS (2014090400) is never given.
}

// Handles both forms of the header. Pieces are parsed as for HSTS, but pins may repeat, so they
// are counted instead of going through noteDirective.
void HTTPHeaderCheckClass::checkPublicKeyPins(bool reportOnly)
{
    if (!isSecurityChecking())
        return;
    (void)reportOnly;  // the recognised name's length tells the two forms apart
    readValue(nameLength);
    // A fixed article serves as the reference here, where the HSTS and Expect-CT checks ask
    // getReferenceLink.
    const wchar_t *link = headerlinks::keyPinning;
    StringArrayStore pieces;
    pieces.splitQuoted(cursor, L';', 2);
    uint32_t directives = 0;
    bool maxAgePresent = false;
    // Counts each pin-sha256 piece, including malformed ones; bit 0x2 only tells whether there was
    // one at all.
    int64_t pins = 0;
    StrStore invalid;
    StrStore inner;
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        const StrStore &piece = pieces.getStrStoreOrEmpty(i);
        const wchar_t *text = piece.getString();
        if (equalsAsciiNoCase(text, L"includeSubDomains")) {
            noteDirective(directives, 0x4, 0x8, MessageId::includesubdomainsId2, L"includeSubDomains", link);
        } else if (beginsWithAsciiNoCase(text, L"pin-sha256=\"")) {
            directives |= 0x2;
            pins++;
            // The prefix up to and including the opening quote is 12 characters long. With a
            // length of 12 the last character would be that opening quote, so at least 13 are
            // needed for a separate closing one.
            if (piece.length() < 13 || piece.lastChar() != L'"') {
                invalid.appendListItem(&piece);
            } else if (!isBase64Text(text + 12, piece.length() - 13)) {
                addError(MessageId::headerBadBase64Error, kSecurityCategory,
                         headerText(L"header-bad-base64", piece.getString()));
            }
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            noteDirective(directives, 0x1, 0x10, MessageId::maxAgeId2, L"max-age", link);
            if (isSeconds(text + 8))
                maxAgePresent = true;
            else
                invalid.appendListItem(&piece);
        } else if (beginsWithAsciiNoCase(text, L"report-uri=\"")) {
            noteDirective(directives, 0x20, 0x40, MessageId::reportUriId, L"report-uri", link);
            // 11 is the index of the opening quote in report-uri=". The address is handed on as a
            // link only if its quoting is in order.
            if (quotedDirectiveValue(piece, 11, inner))
                addHeaderLink(inner);
            else
                invalid.appendListItem(&piece);
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(MessageId::checkPublicKeyPinsId, invalid, L';', link);
    // Both required directives are collected first, so that one error names everything that is
    // absent.
    StrStore missing;
    if (!maxAgePresent)
        missing.appendWithComma(L"max-age");
    if ((directives & 0x2) == 0)
        missing.appendWithComma(L"pin-sha256");
    if (missing.isNotEmpty()) {
        StrStore text = headerText(L"header-missing-directives", missing.getString());
        text.appendWord(MessageTable::sentence(L"header-separate-semicolons"));
        appendReference(text, link);
        addError(MessageId::checkPublicKeyPinsError, kSecurityCategory, text);
    } else if (pins < 2) {
        addError(MessageId::headerPinsMinimumError, kSecurityCategory, headerText(L"header-pins-minimum"));
    }
    // Given for each header that reaches this point, however good its value is.
    addWarning(MessageId::headerPinsLegacyWarning, kSecurityCategory, headerText(L"header-pins-legacy"), 0x101);
    addHttpsOnlyNote(MessageId::checkPublicKeyPinsId2);
}

// Same scheme as the HSTS check, but the directives are separated by commas, and so the advice
// sentences name commas too.
void HTTPHeaderCheckClass::checkExpectCT()
{
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    // Comes before the value is examined, so the note does not depend on what the header says.
    addDeprecatedNote(MessageId::runRowId3);
    expectCtCount++;
    if (expectCtCount == 2)
        addSentMoreThanOnceError(MessageId::checkExpectCTId);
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
            noteDirective(directives, 0x4, 0x8, MessageId::enforceId, L"enforce", link);
        } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
            noteDirective(directives, 0x1, 0x10, MessageId::maxAgeId3, L"max-age", link);
            // Only the form of the number matters here; unlike HSTS, no limits are applied to its
            // size.
            if (isSeconds(text + 8))
                maxAgePresent = true;
            else
                invalid.appendListItem(&piece);
        } else if (beginsWithAsciiNoCase(text, L"report-uri=\"")) {
            noteDirective(directives, 0x2, 0x20, MessageId::reportUriId2, L"report-uri", link);
            // Three outcomes: bad quoting makes the piece invalid, an address starting with http:
            // or https: becomes a link, and anything else, such as "/report", gets the error about
            // relative addresses.
            if (!quotedDirectiveValue(piece, 11, inner)) {
                invalid.appendListItem(&piece);
            } else if (beginsWithAsciiNoCase(inner.getString(), L"http:") ||
                       beginsWithAsciiNoCase(inner.getString(), L"https:")) {
                addHeaderLink(inner);
            } else {
                StrStore message = headerText(L"header-report-uri-relative");
                appendReference(message);
                addError(MessageId::checkExpectCTError, kSecurityCategory, message);
            }
        } else {
            invalid.appendListItem(&piece);
        }
    }
    if (invalid.isNotEmpty())
        addInvalidDirectives(MessageId::checkExpectCTId2, invalid, L',', nullptr);
    if (!maxAgePresent) {
        StrStore text = headerText(L"header-missing-directives", L"max-age");
        text.appendWord(MessageTable::sentence(L"header-separate-commas"));
        appendReference(text);
        addError(MessageId::checkExpectCTError2, kSecurityCategory, text);
    }
    // Warns when neither enforce (0x4) nor report-uri (0x2) was met, for example with
    // "max-age=86400" alone. The report-uri bit is noted before its value is checked, so a
    // report-uri with a bad value still counts here.
    if ((directives & (0x4 | 0x2)) == 0) {
        StrStore text = headerText(L"header-expect-ct-unenforced");
        appendReference(text);
        addWarning(MessageId::checkExpectCTWarning, kSecurityCategory, text);
    }
    addHttpsOnlyNote(MessageId::checkExpectCTId3);
}

// ---- Policies ----

void HTTPHeaderCheckClass::checkPolicyHeader(int number, uint32_t checkFlags, const wchar_t *shownName, int32_t idValue,
                                             int32_t idEmpty, int32_t category, const wchar_t *link)
{
    // Common path of the policy headers. The numbered string check judges the value and leaves its
    // findings in an interpreter variable, from which one message is built.
    readValue(nameLength);
    // A result other than 0 means the value was accepted. Without an interpreter no check is
    // possible, and nothing is reported.
    if (interpreter == nullptr ||
        checkStringExRP(*interpreter, static_cast<int32_t>(checkFlags), number, &headerValue) != 0)
        return;
    // Builds the name of the variable with the findings; number 46 gives "checkstringex46details".
    // It must be read after the check has run.
    StrStore name(L"checkstringex");
    name.append(StrStore(static_cast<int64_t>(number))).append(L"details");
    SymbolValueEntry *details = interpreter->getVariables().find(name);
    if (details == nullptr)
        return;
    const StrStore *problemText = nullptr;
    // 12 is the length of the key "checkmsgtext". The problem text may be absent or not a string;
    // the sentence is then built with a null argument.
    if (const VarStore *problems = details->value.findElementByKeyText(L"checkmsgtext", 12))
        problemText = problems->getStringIfString();
    StrStore text =
        sentenceText(L"header-policy-problems", shownName, problemText != nullptr ? problemText->getString() : nullptr);
    // An empty header has no value to quote, so this sentence is left out.
    if (headerValue.isNotEmpty())
        text.append(sentenceText(L"header-policy-full-value", headerValue.getString()));
    if (link != nullptr)
        appendReference(text, link);
    // Starts as an error; the checkmsgtype entry of the findings can replace it with another kind.
    int32_t kind = InterpreterW::msgError;
    details->value.getMemberInt(&kind, L"checkmsgtype", 0);
    // An empty value is reported under an id of its own, apart from that for a value with
    // problems.
    add(kind, 1, headerValue.isNotEmpty() ? idValue : idEmpty, category, text);
}

// The flag and the counter are updated even when security checking is off;
// checkMissingSecurityHeaders reads both later.
void HTTPHeaderCheckClass::checkContentSecurityPolicy()
{
    seenFlags |= seenCsp;
    cspCount++;
    if (isSecurityChecking())
        checkPolicyHeader(46, 0, L"Content-Security-Policy", MessageId::contentSecurityPolicyId,
                          MessageId::contentSecurityPolicyId2, kSecurityCategory, getReferenceLink());
}

// Uses the same numbered check as the enforcing form but does not set seenCsp, so a response with
// this form alone still gets the message that Content-Security-Policy is missing.
void HTTPHeaderCheckClass::checkContentSecurityPolicyReportOnly()
{
    cspReportOnlyCount++;
    if (isSecurityChecking())
        checkPolicyHeader(46, 0, L"Content-Security-Policy-Report-Only", MessageId::contentSecurityPolicyReportOnlyId,
                          MessageId::contentSecurityPolicyReportOnlyId2, kSecurityCategory, getReferenceLink());
}

// Has no security gate and sets no seen flag: the old name does not count as a Permissions-Policy
// in the report of missing headers.
void HTTPHeaderCheckClass::checkFeaturePolicy()
{
    StrStore text = sentenceText(L"header-feature-policy-renamed");
    appendReference(text, headerlinks::featurePolicyRenamed);
    addWarning(MessageId::checkFeaturePolicyWarning, kHttpHeadersCategory, text, 0x101);
    // The null link leaves the reference out of the message on the value; the renaming warning
    // above already carries one.
    checkPolicyHeader(49, 1, L"Feature-Policy", MessageId::featurePolicyId, MessageId::featurePolicyId2,
                      kHttpHeadersCategory, nullptr);
}

void HTTPHeaderCheckClass::checkPermissionsPolicy()
{
    seenFlags |= seenPermissionsPolicy;
    // The note and the check run without asking isSecurityChecking, unlike those of
    // Content-Security-Policy.
    addExperimentalNote(MessageId::checkPermissionsPolicyId, nullptr, false);
    checkPolicyHeader(88, 1, L"Permissions-Policy", MessageId::permissionsPolicyId, MessageId::permissionsPolicyId2,
                      kHttpHeadersCategory, getReferenceLink());
}

// The value may be a comma-separated list, and each item is judged by itself with string check 47.
void HTTPHeaderCheckClass::checkReferrerPolicy()
{
    seenFlags |= seenReferrerPolicy;
    // Counted before the gate; the comparison with 2 below gives the repeat warning once, at the
    // second header.
    referrerPolicyCount++;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    if (referrerPolicyCount == 2)
        addWarning(MessageId::headerReferrerPolicyRepeatedWarning, kSecurityCategory,
                   sentenceText(L"header-referrer-policy-repeated"));
    // An empty value gets its own warning and ends the check, so it is not also reported as an
    // unknown policy.
    if (*cursor == 0) {
        StrStore text = sentenceText(L"header-referrer-policy-empty");
        appendReference(text);
        addWarning(MessageId::checkReferrerPolicyWarning, kSecurityCategory, text);
        return;
    }
    StringArrayStore items;
    items.split(cursor, L',', 4);
    for (uint64_t i = 0; i < items.getCount(); i++) {
        const StrStore &item = items.getStrStoreOrEmpty(i);
        // Other than 0 means a known policy. Of these, unsafe-url still draws a warning, limited
        // by a counter among the interpreter's variables: the first one raises it to 1 and is
        // reported, the next makes it 2 and stays silent. The name is tested first, so other
        // policies do not touch the counter.
        if (checkStringExRP(*interpreter, 0, 47, &item) != 0) {
            if (equalsAsciiNoCase(item.getString(), L"unsafe-url") &&
                interpreter->getVariables().addToInt(L"httpheader_refpolicy_unsafeurl_msgcount", 1) <= 1)
                addWarning(MessageId::unsafeUrlWarning, kSecurityCategory,
                           sentenceText(L"header-referrer-policy-unsafe-url"));
            continue;
        }
        // The accepted values are read from a variable after check 47 has run; if it is not there,
        // the message is built without the list.
        const StrStore *list = interpreter->getVariables().getVariableString(L"checkstringex47list");
        addError(MessageId::headerReferrerPolicyValueError, kSecurityCategory,
                 sentenceText(L"header-referrer-policy-value", item.getString(),
                              list != nullptr ? list->getString() : nullptr));
    }
}

// ---- Protections and server details ----

void HTTPHeaderCheckClass::checkServer()
{
    // Reports a Server value unless it is exactly one of the bare names in the table: "Apache"
    // passes in silence, while "Apache/2.4" is reported because the comparison covers the whole
    // value.
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    if (inTable(headerValue.getString(), unreportedServers))
        return;
    StrStore text = headerText(L"header-server-value", cutValue().getString());
    // The advice depends on the wish for more information; the reference is appended last in
    // either case.
    if (isMoreInfoWanted())
        text.appendWord(MessageTable::sentence(L"header-server-advice"));
    appendReference(text);
    addWarning(MessageId::checkServerWarning, kSecurityCategory, text);
}

// Does not test isSecurityChecking itself, so whether the note is wanted must be settled before
// the call.
void HTTPHeaderCheckClass::addServerDetail(int32_t messageId, const wchar_t *searchName)
{
    addInfo(messageId, kSecurityCategory, sentenceText(L"header-server-detail", lineStart, searchName));
}

void HTTPHeaderCheckClass::checkSetCookie2()
{
    // The flag limits the note to one for the whole set of headers, however often Set-Cookie2
    // occurs.
    if ((seenFlags & seenSetCookie2Note) != 0)
        return;
    seenFlags |= seenSetCookie2Note;
    // The warning shortcut's road, through the standards-mode promotion.
    add(InterpreterW::msgWarning, 0x101,
        isStandardsMode() ? MessageId::headerSetCookie2Id : MessageId::headerSetCookie2Id2, kHttpHeadersCategory,
        sentenceText(L"header-set-cookie2"));
}

void HTTPHeaderCheckClass::checkXUACompatible()
{
    // Given once, like the Set-Cookie2 note; the value is not read, since the message concerns the
    // presence of the header.
    if ((seenFlags & seenUaCompatibleNote) != 0)
        return;
    seenFlags |= seenUaCompatibleNote;
    StrStore text = sentenceText(L"header-ua-compatible");
    appendReference(text, headerlinks::uaCompatible);
    addWarning(MessageId::checkXUACompatibleWarning, kHttpHeadersCategory, text, 0x4000101);
}

void HTTPHeaderCheckClass::checkXContentTypeOptions()
{
    // Set even for a wrong value: the header then gets the value error below and not the message
    // that it is missing.
    seenFlags |= seenContentTypeOptions;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    // The whole value has to be nosniff, in any case of letters; a list or an added parameter
    // leads to the error.
    if (equalsAsciiNoCase(headerValue.getString(), L"nosniff"))
        return;
    StrStore text = sentenceText(L"header-nosniff-value", cutValue().getString());
    appendReference(text);
    addError(MessageId::checkXContentTypeOptionsError, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkXFrameOptions()
{
    seenFlags |= seenFrameOptions;
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    StringArrayStore words;
    words.split(cursor, 0, 8);
    // Exactly one word is accepted, and it must be DENY or SAMEORIGIN. An empty value or several
    // words, such as "SAMEORIGIN DENY", go on to the error.
    if (words.getCount() == 1 &&
        (equalsAsciiNoCase(words.getString(0), L"DENY") || equalsAsciiNoCase(words.getString(0), L"SAMEORIGIN")))
        return;
    StrStore text = sentenceText(L"header-frame-options-value", headerValue.getString());
    // ALLOW-FROM is refused like other unknown values, but it gets an additional sentence of its
    // own.
    if (headerValue.containsNoCase(L"ALLOW-FROM"))
        text.appendWord(MessageTable::sentence(L"header-frame-options-allow-from"));
    appendReference(text);
    addError(MessageId::checkXFrameOptionsError, kSecurityCategory, text);
}

void HTTPHeaderCheckClass::checkXXSSProtection()
{
    seenFlags |= seenXssProtection;
    // Stands before the gate, so this note is given even when security checking is off; the legacy
    // warning and the value check are not.
    addNonStandardNote(MessageId::checkXXSSProtectionId);
    if (!isSecurityChecking())
        return;
    readValue(nameLength);
    StrStore legacy = sentenceText(L"header-xss-protection-legacy");
    appendReference(legacy);
    addWarning(MessageId::checkXXSSProtectionWarning, kSecurityCategory, legacy, 0x4000101);
    // The comparisons include the blank after the semicolon, so "1;mode=block" does not match. For
    // the report form only the beginning is compared; the address behind it is not examined.
    const wchar_t *value = headerValue.getString();
    if (equalsAsciiNoCase(value, L"0") || equalsAsciiNoCase(value, L"1") ||
        equalsAsciiNoCase(value, L"1; mode=block") || beginsWithAsciiNoCase(value, L"1; report="))
        return;
    StrStore text = sentenceText(L"header-xss-protection-value", headerValue.getString());
    appendReference(text);
    addError(MessageId::checkXXSSProtectionError, kSecurityCategory, text);
}

// ---- Security headers that were not sent ----

void HTTPHeaderCheckClass::addMissingHeader(int32_t kind, int32_t messageId, const wchar_t *statement,
                                            const wchar_t *explanation, const wchar_t *advice, const wchar_t *link)
{
    // The text is put together in a fixed order: statement, explanation if more information is
    // wanted, advice if there is one, then the link. Callers without advice pass nullptr.
    StrStore text = sentenceText(statement);
    if (isMoreInfoWanted())
        text.appendWord(MessageTable::sentence(explanation));
    if (advice != nullptr)
        text.appendWord(MessageTable::sentence(advice));
    // The link needs the engine; without one the message is still given, but with no link.
    if (engine != nullptr)
        appendMoreInfo(*engine, text, link);
    add(kind, 1, messageId, kSecurityCategory, text);
}

// Has to run after all headers have been handled, because it draws on the seen flags and counters
// set by the check methods; called earlier, it would report headers that are still to come.
void HTTPHeaderCheckClass::checkMissingSecurityHeaders()
{
    // Form 0 is the enforcing policy header, form 1 the report-only one. They are counted apart,
    // so one header of each form is not a repeat.
    for (int form = 0; form < 2; form++) {
        const int64_t count = form == 0 ? cspCount : cspReportOnlyCount;
        if (count <= 1)
            continue;
        const wchar_t *name = form == 0 ? L"Content-Security-Policy" : L"Content-Security-Policy-Report-Only";
        addWarning(form == 0 ? MessageId::headerCspRepeatedId : MessageId::headerCspRepeatedId2, kSecurityCategory,
                   sentenceText(L"header-csp-repeated", name, nullptr, count));
    }
    using I = InterpreterW;
    // Asked for on HTTPS pages only, since browsers ignore this header over plain HTTP.
    if ((seenFlags & seenHsts) == 0 && isHttpsPage())
        addMissingHeader(I::msgWarning, MessageId::headerMissingHstsId, L"header-missing-hsts",
                         L"header-missing-hsts-why", L"header-consider-setting", headerlinks::hsts);
    if ((seenFlags & seenPermissionsPolicy) == 0)
        addMissingHeader(I::msgWarning, MessageId::headerMissingPermissionsPolicyId,
                         L"header-missing-permissions-policy", L"header-missing-permissions-policy-why",
                         L"header-consider-setting", headerlinks::permissionsPolicy);
    // Reported as a plain message, as are the frame, XSS and policy headers below, while the
    // missing HSTS, Permissions-Policy and nosniff headers count as warnings.
    if ((seenFlags & seenReferrerPolicy) == 0)
        addMissingHeader(I::msgMessage, MessageId::headerMissingReferrerPolicyId, L"header-missing-referrer-policy",
                         L"header-missing-referrer-policy-why", L"header-consider-setting",
                         headerlinks::referrerPolicy);
    if ((seenFlags & seenContentTypeOptions) == 0)
        addMissingHeader(I::msgWarning, MessageId::headerMissingNosniffId, L"header-missing-nosniff",
                         L"header-missing-nosniff-why", L"header-missing-nosniff-advice",
                         headerlinks::contentTypeOptions);
    if ((seenFlags & seenFrameOptions) == 0)
        addMissingHeader(I::msgMessage, MessageId::headerMissingFrameOptionsId, L"header-missing-frame-options",
                         L"header-missing-frame-options-why", L"header-missing-frame-options-advice",
                         headerlinks::frameOptions);
    // Depends on an engine setting as well as on the flag; without an engine this message is
    // skipped.
    if (engine != nullptr && isFeatureNoteDecoding(*engine) && (seenFlags & seenXssProtection) == 0)
        addMissingHeader(I::msgMessage, MessageId::headerMissingXssProtectionId, L"header-missing-xss-protection",
                         L"header-missing-xss-protection-why", L"header-missing-xss-protection-advice",
                         headerlinks::xssProtection);
    // Only the enforcing form sets this flag. No advice sentence is passed, so the text goes from
    // the statement and its optional explanation straight to the link.
    if ((seenFlags & seenCsp) == 0)
        addMissingHeader(I::msgMessage, MessageId::headerMissingCspId, L"header-missing-csp", L"header-missing-csp-why",
                         nullptr, headerlinks::contentSecurityPolicy);
}
