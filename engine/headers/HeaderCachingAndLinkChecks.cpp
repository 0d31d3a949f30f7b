// The caching headers with the end-of-headers caching advice, and the headers that carry links.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "engine/EngineEvents.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/NumberSyntax.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// Judges the caching headers and collects the URLs that response headers carry. The methods for
// single lines are called by runRow once checkLine has set lineStart and nameLength, and they
// fetch their value with readValue. checkCacheControl leaves seen flags and the first max-age
// behind, which checkCachingAdvice turns into at most one warning after the last line. URLs go to
// the engine through addLink or addHeaderLink.
constexpr int32_t kHttpHeadersCategory = 60;
constexpr int32_t kParsingCategory = 59;
constexpr int32_t kSearchEngineCategory = 21;

const wchar_t *const plainDirectives[] = {L"must-revalidate", L"no-cache", L"no-store",         L"no-transform",
                                          L"public",          L"private",  L"proxy-revalidate", L"must-understand",
                                          L"immutable",       L""};
// Each entry ends in an equals sign, which checkCacheControl relies on to find the number. These
// are compared as prefixes, whereas the plain directives above must match the whole item.
const wchar_t *const secondsDirectives[] = {L"max-age=", L"s-maxage=", L"stale-while-revalidate=", L"stale-if-error=",
                                            L""};
const wchar_t *const avoidedDirectives[] = {L"post-check=", L"pre-check=", L""};

bool inTable(const wchar_t *item, const wchar_t *const *table)
{
    for (; (*table)[0] != 0; ++table)
        if (equalsAsciiNoCase(item, *table))
            return true;
    return false;
}

bool beginsWithEntry(const wchar_t *item, const wchar_t *const *table)
{
    for (; (*table)[0] != 0; ++table)
        if (beginsWithAsciiNoCase(item, *table))
            return true;
    return false;
}

const wchar_t *skipHtmlSpace(const wchar_t *p)
{
    while (*p != 0 && isHtmlWhitespace(*p))
        p++;
    return p;
}

}  // namespace

// ---- Cache-Control, Pragma, Retry-After ----

void HTTPHeaderCheckClass::checkCacheControl()
{
    readValue(nameLength);
    seenFlags |= seenCacheControl;
    StringArrayStore items;
    items.split(headerValue, L',', 4);
    StringArrayStore unrecognized;
    StringArrayStore avoided;
    bool mustUnderstand = false;
    // Each item falls into the first group that fits: plain words, directives with seconds,
    // avoided ones, then the rest. The last two groups are gathered, so each gives one warning
    // however many items it holds.
    for (uint64_t i = 0; i < items.getCount(); i++) {
        const StrStore &item = items.getStrStoreOrEmpty(i);
        const wchar_t *text = item.getString();
        if (inTable(text, plainDirectives)) {
            if (equalsAsciiNoCase(text, L"no-store"))
                seenFlags |= seenNoStore;
            else if (equalsAsciiNoCase(text, L"must-understand"))
                mustUnderstand = true;
        } else if (beginsWithEntry(text, secondsDirectives)) {
            // wcschr cannot return null here, because the item has just matched a prefix that
            // contains the equals sign.
            const wchar_t *seconds = std::wcschr(text, L'=') + 1;
            // "max-age=" gets the sentence for missing seconds and "max-age=1h" the one for
            // invalid seconds. Neither sets the max-age flag, so the closing advice ignores them.
            if (*seconds == 0 || !isAllDigits(seconds)) {
                addError(-1, kHttpHeadersCategory,
                         headerText(*seconds == 0 ? L"header-seconds-missing" : L"header-seconds-invalid",
                                    item.getString()));
            } else if (beginsWithAsciiNoCase(text, L"max-age=")) {
                // Digit runs beyond 64 bits saturate.
                const int64_t n = digitRunValue(seconds, seconds + std::wcslen(seconds), 10);
                // The first valid max-age of the document is kept. With "max-age=60, max-age=3600"
                // maxAge becomes 60, then 3600 is reported as a conflict and 60 stays; a second 60
                // would pass without a message. Flag and value last over lines, so another
                // Cache-Control header is compared as well.
                if ((seenFlags & seenMaxAge) == 0 || maxAge == n) {
                    seenFlags |= seenMaxAge;
                    maxAge = n;
                } else {
                    StrStore set;
                    set.appendLongLong(maxAge);
                    addError(-1, kHttpHeadersCategory, headerText(L"header-max-age-conflict", set.getString(), n));
                }
            }
        } else if (beginsWithEntry(text, avoidedDirectives)) {
            avoided.appendString(&item, StringArrayStore::addAllowEmpty);
        } else {
            unrecognized.appendString(&item, StringArrayStore::addAllowEmpty);
        }
    }
    if (unrecognized.getCount() != 0) {
        StrStore list;
        unrecognized.join(list, 0x08);
        StrStore message = headerText(L"header-unrecognized-directives", list.getString());
        appendReference(message);
        addWarning(MessageId::checkCacheControlWarning, kHttpHeadersCategory, message);
    }
    if (avoided.getCount() != 0) {
        StrStore list;
        avoided.join(list, 0x08);
        StrStore message = headerText(L"header-avoided-directives", list.getString());
        appendReference(message);
        addWarning(MessageId::checkCacheControlWarning2, kHttpHeadersCategory, message);
    }
    // The flag lasts for the document, so a no-store from an earlier Cache-Control line also
    // satisfies must-understand.
    if (mustUnderstand && (seenFlags & seenNoStore) == 0) {
        StrStore message = headerText(L"header-must-understand");
        appendReference(message);
        addWarning(MessageId::checkCacheControlWarning3, kHttpHeadersCategory, message);
    }
}

// The deprecation note and the warning that quotes the line do not depend on the value, so they
// come before the test. A value other than no-cache, in any letter case, adds an error.
void HTTPHeaderCheckClass::checkPragma()
{
    readValue(nameLength);
    addDeprecatedNote(MessageId::checkPragmaId);
    StrStore text = sentenceText(L"header-pragma-response");
    appendReference(text);
    // The line as sent, whole.
    text.appendWord(MessageTable::sentence(L"header-full-header")).append(line);
    addWarning(MessageId::checkPragmaWarning, kHttpHeadersCategory, text);
    if (equalsAsciiNoCase(headerValue.getString(), L"no-cache"))
        return;
    StrStore error = sentenceText(L"header-pragma-value", cutValue().getString());
    appendReference(error);
    addError(MessageId::checkPragmaError, kHttpHeadersCategory, error);
}

void HTTPHeaderCheckClass::checkRetryAfter()
{
    retryAfterCount++;
    readValue(nameLength);
    // Testing for exactly 2 gives this warning once, however many more such headers follow. The
    // value of each line is still checked below.
    if (retryAfterCount == 2)
        addWarning(MessageId::headerRetryAfterRepeatedWarning, kHttpHeadersCategory,
                   sentenceText(L"header-retry-after-repeated"));
    if (headerValue.isEmpty()) {
        StrStore text = sentenceText(L"header-retry-after-empty");
        appendReference(text);
        addError(MessageId::checkRetryAfterError, kHttpHeadersCategory, text);
        return;
    }
    // Two forms pass: digits only, such as "120", or an HTTP date. "-5" is neither and is
    // reported.
    if (isAllDigits(headerValue.getString()) || headerValue.isHttpDate())
        return;
    StrStore text = sentenceText(L"header-retry-after-value", cutValue().getString());
    appendReference(text);
    addError(MessageId::checkRetryAfterError2, kHttpHeadersCategory, text);
}

// Uses engine without a null test, which checkEndOfHeaders makes before the call. Without a known
// media type there is no advice.
void HTTPHeaderCheckClass::checkCachingAdvice()
{
    const StrStore *mediaType = ruleVariables(*engine).getVariableString(L"httpheadermimetype");
    if (mediaType == nullptr || mediaType->isEmpty())
        return;
    const wchar_t *type = mediaType->getString();
    if (isHtmlMediaType(type))
        return;
    // Advice is given only for style sheets, scripts and images; other types end here.
    if (!isCssMediaType(type) && !isJavaScriptMediaType(type) && !isImageMediaType(type))
        return;
    const wchar_t *explanation = isMoreInfoWanted() ? L"header-caching-why" : L"header-caching-slow";
    const wchar_t *statement = nullptr;
    int32_t messageId = -1;
    // The order sets which finding wins: no Cache-Control at all, then no-store, then a short
    // max-age. A no-store therefore hides a short max-age sent beside it.
    if ((seenFlags & seenCacheControl) == 0) {
        statement = L"header-no-cache-control";
        messageId = MessageId::checkCachingAdviceId;
    } else if ((seenFlags & seenNoStore) != 0) {
        statement = L"header-cache-no-store";
        messageId = MessageId::checkCachingAdviceId2;
    } else if ((seenFlags & seenMaxAge) != 0 && maxAge <= 86399) {
        // 86399 is one second short of a day, so max-age=86400 gets no advice. The flag is tested
        // too, because maxAge starts at 0 and would otherwise count as short when none was sent.
        statement = L"header-cache-short-max-age";
        messageId = MessageId::checkCachingAdviceId3;
    } else {
        return;
    }
    StrStore text = sentenceText(statement);
    text.appendWord(MessageTable::sentence(explanation));
    addWarning(messageId, kSearchEngineCategory, text);
}

// ---- Links ----

void HTTPHeaderCheckClass::checkLink()
{
    readValue(nameLength);
    bool found = false;
    // p walks the line itself and depends on its closing NUL. A value that does not open with an
    // angle bracket never enters the loop and ends in the missing-link error.
    const wchar_t *p = cursor;
    // Every character is looked at once: each scan goes on where the one before stopped.
    while (*p == L'<') {
        const wchar_t *open = ++p;
        while (*p != 0 && *p != L'>')
            p++;
        // A bracket that is never closed ends the scan. Links added before it stay, and the
        // missing-link error follows only if there were none.
        if (*p == 0)
            break;
        StrStore url;
        url.setStringN(open, static_cast<size_t>(p - open));
        url.trimHtmlWhitespace();
        if (url.isNotEmpty()) {
            addLink(url, textRow(TextRow::linkKindHttpLinkHeader));
            found = true;
        }
        p++;
        // Commas inside quotes do not separate links, so a quoted part is jumped over whole. With
        // title="x, y" between two links, the comma after x is passed and the one after the
        // closing quote leads to the second link.
        for (;;) {
            while (*p != 0 && *p != L',' && *p != L'"' && *p != L'\'')
                p++;
            if (*p == L'"' || *p == L'\'') {
                const wchar_t quote = *p++;
                while (*p != 0 && *p != quote)
                    p++;
                // Returning here keeps the missing-link error from being added to this one.
                if (*p == 0) {
                    StrStore text = sentenceText(L"header-link-unclosed-quote", lineStart);
                    if (isMoreInfoWanted())
                        text.appendWord(MessageTable::sentence(L"header-link-unclosed-quote-advice"));
                    addError(MessageId::checkLinkError, kParsingCategory, text);
                    return;
                }
                p++;
                continue;
            }
            break;
        }
        if (*p != L',')
            break;
        p = skipHtmlSpace(p + 1);
    }
    if (found)
        return;
    StrStore text = sentenceText(L"header-link-missing", lineStart);
    if (isMoreInfoWanted())
        text.appendWord(MessageTable::sentence(L"header-link-missing-advice"));
    addError(MessageId::checkLinkError2, kParsingCategory, text);
}

void HTTPHeaderCheckClass::checkRefresh()
{
    readValue(nameLength);
    bool valid = false;
    const wchar_t *end = nullptr;
    // end is left where the number stops. "5" alone is valid and has no link; "5; url=/next" stops
    // at the semicolon and records /next. The "url=" may be left out.
    if (headerValue.isNotEmpty() && checkNumber(headerValue.getString(), 0x10 | 0x2 | 0x400, &end) == 1 &&
        end != nullptr) {
        if (*end == 0) {
            valid = true;
        } else if (*end == L',' || *end == L';') {
            const wchar_t *rest = skipHtmlSpace(end + 1);
            if (beginsWithAsciiNoCase(rest, L"url="))
                rest += 4;
            StrStore url(rest);
            url.trimHtmlWhitespace();
            // The quotes go before the test for emptiness, so a URL of two quotes and nothing
            // between them is reported as an invalid value.
            if (url.isQuoted()) {
                url.removeLast(1);
                url.setString(url.getString() + 1);
            }
            if (url.isNotEmpty()) {
                valid = true;
                addHeaderLink(url);
            }
        }
    }
    if (valid)
        return;
    StrStore text = headerText(L"header-refresh-value", cutValue(256).getString());
    appendReference(text);
    addError(MessageId::checkRefreshError, kHttpHeadersCategory, text);
}

void HTTPHeaderCheckClass::checkSpeculationRules()
{
    addExperimentalNote(MessageId::checkSpeculationRulesId, nullptr, false);
    readValue(nameLength);
    StringArrayStore pieces;
    pieces.splitQuoted(headerValue, L',', 4);
    for (uint64_t i = 0; i < pieces.getCount(); i++) {
        StrStore piece(pieces.getStrStoreOrEmpty(i));
        // An unquoted piece is reported but still recorded as a link just as it stands; a quoted
        // one loses its quotes first.
        if (!piece.isQuoted()) {
            addError(-1, kHttpHeadersCategory, headerText(L"header-link-must-be-quoted", piece.getString()));
        } else {
            piece.removeLast(1);
            piece.setString(piece.getString() + 1);
        }
        addHeaderLink(piece);
    }
}

// The reverse of the rule for Speculation-Rules: here the quotes are the error, and a quoted value
// is not recorded as a link.
void HTTPHeaderCheckClass::checkUnquotedLink(size_t length)
{
    readValue(length);
    if (!headerValue.isQuoted()) {
        addHeaderLink(headerValue);
        return;
    }
    addError(-1, kHttpHeadersCategory, headerText(L"header-link-must-not-be-quoted", headerValue.getString()));
}
