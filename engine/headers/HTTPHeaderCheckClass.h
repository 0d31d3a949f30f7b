#pragma once
// The checker of a document's HTTP response headers (the job's header lines): one object per
// document, built by the engine's header step, run once over every line and then dropped.
// Each recognised header name has its own check; what one header leaves (counters, seen
// headers, the first Cache-Control max-age) is read by later headers and by the report at the
// end of the headers.
#include <cstdint>

#include "core/StrStore.h"

class InterpreterW;
class StringArrayStore;
class ValEngine;

class HTTPHeaderCheckClass {
public:
    // Seen-flags, kept over all lines of the document.
    enum : uint32_t {
        seenReferrerPolicy = 0x1,
        seenContentTypeOptions = 0x2,
        seenFrameOptions = 0x4,
        seenXssProtection = 0x8,
        seenCsp = 0x10,
        seenSetCookie2Note = 0x40,
        seenHsts = 0x100,
        seenCacheControl = 0x200,
        seenNoStore = 0x400,
        seenMaxAge = 0x800,
        seenUaCompatibleNote = 0x1000,
        seenPermissionsPolicy = 0x2000,
    };
    // Options, read once at construction.
    enum : uint32_t { optionSecurity = 0x1, optionMoreInfo = 0x2 };

    explicit HTTPHeaderCheckClass(ValEngine *engine);
    ~HTTPHeaderCheckClass();
    HTTPHeaderCheckClass(const HTTPHeaderCheckClass &) = delete;
    HTTPHeaderCheckClass &operator=(const HTTPHeaderCheckClass &) = delete;

    // Checks every header line of the job, then the end of the headers. An exception is
    // rethrown with "2016063005: " in front.
    int checkHeaders();
    // Checks one line as checkHeaders does (the end of the headers is not run).
    void checkLine(const wchar_t *text, uint64_t length);
    int checkEndOfHeaders();

    // The value after the name of n characters (colon included), trimmed of HTML white space;
    // the cursor is left at its first character in the line.
    void readValue(size_t nameLength);
    const StrStore &getValue() const { return headerValue; }
    // The name as the line spells it (before the first colon).
    StrStore getHeaderName();
    bool isSecurityChecking() const { return (options & optionSecurity) != 0; }
    bool isMoreInfoWanted() const { return (options & optionMoreInfo) != 0; }
    uint32_t getSeenFlags() const { return seenFlags; }

private:
    enum class Row : int;
    struct NameRow;
    static const NameRow nameRows[];
    void runRow(Row row);

    // ---- Shared notes, reference links and typed values ----
    // The link for the current header: the given one, else the cached or built one; null when
    // the header has none.
    const wchar_t *getReferenceLink(const wchar_t *given = nullptr);
    void appendReference(StrStore &text, const wchar_t *given = nullptr);
    // extra names a sentence that follows the note.
    void addDeprecatedNote(int32_t messageId, const wchar_t *given = nullptr, const wchar_t *extra = nullptr);
    void addExperimentalNote(int32_t messageId, const wchar_t *given, bool limitedSupport);
    void addLimitedSupportNote(int32_t messageId, const wchar_t *given = nullptr);
    void addNonStandardNote(int32_t messageId, const wchar_t *given = nullptr);
    void addRepeatedDirectiveError(int32_t messageId, const wchar_t *directive, const wchar_t *linkOrText);
    // Marks a directive seen (bit seen of the word); a repeat is reported once (bit reported).
    void noteDirective(uint32_t &directives, uint32_t seen, uint32_t reported, int32_t messageId,
                       const wchar_t *directive, const wchar_t *linkOrText);
    // The security header of this line came a second time.
    void addSentMoreThanOnceError(int32_t messageId);
    void addHttpsOnlyNote(int32_t messageId, const wchar_t *given = nullptr);
    void checkDateValue(size_t nameLength, int32_t messageId, bool allowZero);
    void checkJsonValue(size_t nameLength, int32_t messageId);
    // The message sentence of that name (data/messages) with its placeholders filled in.
    static StrStore sentenceText(const wchar_t *sentence, const wchar_t *text1 = nullptr,
                                 const wchar_t *text2 = nullptr, int64_t int1 = 0);
    // The same with the header's name, as the line spells it, for text1.
    StrStore headerText(const wchar_t *sentence, const wchar_t *text2 = nullptr, int64_t int1 = 0);
    // The value quoted as a message shows it: longer values are cut to limit characters.
    StrStore cutValue(size_t limit = 128) const;
    // Every message of the checker goes through here.
    int32_t add(int32_t kind, uint32_t flags, int32_t messageId, int32_t category, const StrStore &text);
    int32_t addError(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags = 1);
    int32_t addWarning(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags = 1);
    int32_t addInfo(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags = 1);
    void addLink(const StrStoreBase &url, const wchar_t *context);
    void addHeaderLink(const StrStoreBase &url);
    bool isStandardsMode() const;
    bool isHttpsPage() const;

    // ---- Value lists and numbers ----
    // The sentence names the message; the unknown items are its text2.
    void checkTokenList(const wchar_t *const *table, int32_t kind, int32_t messageId, const wchar_t *sentence);
    // The sentence gives the name shown (text1) and the value (text2); the table's words follow.
    void checkOneKeyword(const wchar_t *const *table, const wchar_t *sentence, const wchar_t *shownName,
                         int32_t messageId);
    void checkNumberValue(size_t nameLength, const wchar_t *sentence, const wchar_t *shownName, int32_t messageId,
                          bool minusOneAllowed, bool withReference);
    void checkAcceptCH();
    void checkAcceptCHLifetime();
    void checkAcceptRanges();
    void checkAccessControlAllowCredentials();
    void checkAccessControlAllowMethods();
    void checkAccessControlAllowOrigin();
    void checkAccessControlMaxAge();
    void checkAge();
    void checkAllow();
    void checkContentEncoding();
    void checkClearSiteData();
    void checkContentLength();
    void checkCrossOriginEmbedderPolicy();
    void checkCrossOriginOpenerPolicy();
    void checkCrossOriginResourcePolicy();
    void checkLargeAllocation();
    void checkSetLogin();
    void checkTransferEncoding();
    void checkXDnsPrefetchControl();

    // ---- Caching ----
    void checkCacheControl();
    void checkPragma();
    void checkRetryAfter();
    void checkCachingAdvice();

    // ---- Links ----
    void checkLink();
    void checkRefresh();
    void checkSpeculationRules();
    void checkUnquotedLink(size_t nameLength);

    // ---- Transport security ----
    void checkStrictTransportSecurity();
    void checkPublicKeyPins(bool reportOnly);
    void checkExpectCT();
    void addInvalidDirectives(int32_t messageId, const StrStore &invalid, wchar_t separator, const wchar_t *link);

    // ---- Policies and protections ----
    void checkPolicyHeader(int number, uint32_t checkFlags, const wchar_t *shownName, int32_t idValue, int32_t idEmpty,
                           int32_t category, const wchar_t *link);
    void checkContentSecurityPolicy();
    void checkContentSecurityPolicyReportOnly();
    void checkFeaturePolicy();
    void checkPermissionsPolicy();
    void checkReferrerPolicy();
    void checkServer();
    void checkSetCookie2();
    void checkXContentTypeOptions();
    void checkXFrameOptions();
    void checkXUACompatible();
    void checkXXSSProtection();
    void checkMissingSecurityHeaders();
    void addServerDetail(int32_t messageId, const wchar_t *searchName);
    // Sentence names: the explanation is given when more information is wanted; no advice may be null.
    void addMissingHeader(int32_t kind, int32_t messageId, const wchar_t *statement, const wchar_t *explanation,
                          const wchar_t *advice, const wchar_t *link);

    StrStore headerValue;
    StrStore headerName;
    StrStore referenceLink;
    StrStore line;  // the current line, as the job holds it
    int64_t referrerPolicyCount = 0;
    int64_t cspCount = 0;
    int64_t cspReportOnlyCount = 0;
    int64_t retryAfterCount = 0;
    int64_t expectCtCount = 0;
    int64_t hstsCount = 0;
    int64_t maxAge = 0;
    const wchar_t *cursor = nullptr;
    const wchar_t *lineStart = nullptr;
    size_t nameLength = 0;  // of the recognised name, with its colon
    ValEngine *engine;
    InterpreterW *interpreter;
    uint32_t seenFlags = 0;
    uint32_t options = 0;
};
