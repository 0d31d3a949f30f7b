// Reading the header lines, recognising their names, the rows the name table handles itself,
// and the notes, reference links and typed values that the header checks share.
#include "engine/headers/HTTPHeaderCheckClass.h"

#include <cwchar>

#include "api/JobClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/headers/HeaderReferenceSites.h"
#include "engine/json/JsonChecker.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/FileStore.h"

namespace {

// Takes each stored response header line through a name lookup to a check chosen by that name, and
// ends with reports that need the whole set of headers. checkHeaders feeds lines to checkLine,
// which copies the text, finds its row in nameRows and calls runRow; a check can then call
// readValue and send a text made by headerText or sentenceText through add. The current line, its
// cursor, value, name and link are members overwritten line by line, while counters and seen flags
// last for the document. So lines are handled one at a time, and checkEndOfHeaders must come last.
constexpr int32_t kHttpHeadersCategory = 60;
constexpr int32_t kSecurityCategory = 44;

// Headers whose messages carry no reference link.
const wchar_t *const headersWithoutLink[] = {
    L"Accept-CH-Lifetime", L"Digest", L"Large-Allocation", L"Public-Key-Pins", L"Public-Key-Pins-Report-Only",
    L"Want-Digest",        L""};

// The list ends at an empty string, not a null pointer, so a table passed here must keep its final
// entry. An empty text matches nothing, because the end marker itself is never compared.
bool inListAsciiNoCase(const wchar_t *text, const wchar_t *const *list)
{
    for (; (*list)[0] != 0; ++list)
        if (equalsAsciiNoCase(text, *list))
            return true;
    return false;
}

}  // namespace

// A NameRow ties each value to a header name and runRow switches on it, so the numeric order
// carries no meaning. A new header needs a value here, a row in nameRows and a case in runRow.
enum class HTTPHeaderCheckClass::Row : int {
    acceptCH,
    acceptCHLifetime,
    acceptRanges,
    allowCredentials,
    allowMethods,
    allowOrigin,
    maxAge,
    age,
    allow,
    registerSource,
    registerTrigger,
    cacheControl,
    clearSiteData,
    contentDpr,
    contentEncoding,
    contentLength,
    contentLocation,
    csp,
    cspReportOnly,
    criticalCH,
    embedderPolicy,
    openerPolicy,
    resourcePolicy,
    date,
    digest,
    expectCT,
    expires,
    featurePolicy,
    integrityPolicy,
    integrityPolicyReportOnly,
    link,
    largeAllocation,
    lastModified,
    nel,
    noVarySearch,
    observeBrowsingTopics,
    publicKeyPins,
    publicKeyPinsReportOnly,
    pragma,
    permissionsPolicy,
    refererPolicy,
    referrerPolicy,
    refresh,
    reportTo,
    reportingEndpoints,
    retryAfter,
    server,
    serverTiming,
    serviceWorkerAllowed,
    setCookie,
    setCookie2,
    setLogin,
    sourceMap,
    speculationRules,
    strictTransportSecurity,
    supportsLoadingMode,
    timingAllowOrigin,
    tk,
    trailer,
    transferEncoding,
    upgrade,
    useAsDictionary,
    wantDigest,
    warning,
    contentTypeOptions,
    dnsPrefetchControl,
    frameOptions,
    xSourceMap,
    uaCompatible,
    xssProtection,
    poweredBy,
    aspNetVersion,
    aspNetMvcVersion,
};

struct HTTPHeaderCheckClass::NameRow {
    // The colon makes the prefix comparison exact: a line with Accept-CH-Lifetime does not match
    // the row for Accept-CH, since a hyphen stands where the colon is expected. The first letter
    // must be upper case, because checkLine compares it directly with the upper-cased first letter
    // of the line.
    const wchar_t *name;  // with its colon
    Row row;
    // A row marked true is passed over unless security checking is on; the header is then treated
    // like an unknown one and gets no message.
    bool securityOnly;
};

// Within a letter the first name that matches decides, so the order matters.
const HTTPHeaderCheckClass::NameRow HTTPHeaderCheckClass::nameRows[] = {
    {L"Accept-CH:", Row::acceptCH, false},
    {L"Accept-CH-Lifetime:", Row::acceptCHLifetime, false},
    {L"Accept-Ranges:", Row::acceptRanges, false},
    {L"Access-Control-Allow-Credentials:", Row::allowCredentials, false},
    {L"Access-Control-Allow-Methods:", Row::allowMethods, false},
    {L"Access-Control-Allow-Origin:", Row::allowOrigin, false},
    {L"Access-Control-Max-Age:", Row::maxAge, false},
    {L"Age:", Row::age, false},
    {L"Allow:", Row::allow, false},
    {L"Attribution-Reporting-Register-Source:", Row::registerSource, false},
    {L"Attribution-Reporting-Register-Trigger:", Row::registerTrigger, false},
    {L"Cache-Control:", Row::cacheControl, false},
    {L"Clear-Site-Data:", Row::clearSiteData, false},
    {L"Content-DPR:", Row::contentDpr, false},
    {L"Content-Encoding:", Row::contentEncoding, false},
    {L"Content-Length:", Row::contentLength, false},
    {L"Content-Location:", Row::contentLocation, false},
    {L"Content-Security-Policy:", Row::csp, false},
    {L"Content-Security-Policy-Report-Only:", Row::cspReportOnly, false},
    {L"Critical-CH:", Row::criticalCH, false},
    {L"Cross-Origin-Embedder-Policy:", Row::embedderPolicy, false},
    {L"Cross-Origin-Opener-Policy:", Row::openerPolicy, false},
    {L"Cross-Origin-Resource-Policy:", Row::resourcePolicy, false},
    {L"Date:", Row::date, false},
    {L"Digest:", Row::digest, false},
    {L"Expect-CT:", Row::expectCT, false},
    {L"Expires:", Row::expires, false},
    {L"Feature-Policy:", Row::featurePolicy, false},
    {L"Integrity-Policy:", Row::integrityPolicy, false},
    {L"Integrity-Policy-Report-Only:", Row::integrityPolicyReportOnly, false},
    {L"Link:", Row::link, false},
    {L"Large-Allocation:", Row::largeAllocation, false},
    {L"Last-Modified:", Row::lastModified, false},
    {L"NEL:", Row::nel, false},
    {L"No-Vary-Search:", Row::noVarySearch, false},
    {L"Observe-Browsing-Topics:", Row::observeBrowsingTopics, false},
    {L"Public-Key-Pins:", Row::publicKeyPins, false},
    {L"Public-Key-Pins-Report-Only:", Row::publicKeyPinsReportOnly, false},
    {L"Pragma:", Row::pragma, false},
    {L"Permissions-Policy:", Row::permissionsPolicy, false},
    {L"Referer-Policy:", Row::refererPolicy, false},
    {L"Referrer-Policy:", Row::referrerPolicy, false},
    {L"Refresh:", Row::refresh, false},
    {L"Report-To:", Row::reportTo, false},
    {L"Reporting-Endpoints:", Row::reportingEndpoints, false},
    {L"Retry-After:", Row::retryAfter, false},
    {L"Server:", Row::server, false},
    {L"Server-Timing:", Row::serverTiming, false},
    {L"Service-Worker-Allowed:", Row::serviceWorkerAllowed, false},
    {L"Set-Cookie:", Row::setCookie, false},
    {L"Set-Cookie2:", Row::setCookie2, false},
    {L"Set-Login:", Row::setLogin, false},
    {L"SourceMap:", Row::sourceMap, false},
    {L"Speculation-Rules:", Row::speculationRules, false},
    {L"Strict-Transport-Security:", Row::strictTransportSecurity, false},
    {L"Supports-Loading-Mode:", Row::supportsLoadingMode, false},
    {L"Timing-Allow-Origin:", Row::timingAllowOrigin, false},
    {L"Tk:", Row::tk, false},
    {L"Trailer:", Row::trailer, false},
    {L"Transfer-Encoding:", Row::transferEncoding, false},
    {L"Upgrade:", Row::upgrade, false},
    {L"Use-As-Dictionary:", Row::useAsDictionary, false},
    {L"Want-Digest:", Row::wantDigest, false},
    {L"Warning:", Row::warning, false},
    {L"X-Content-Type-Options:", Row::contentTypeOptions, false},
    {L"X-DNS-Prefetch-Control:", Row::dnsPrefetchControl, false},
    {L"X-Frame-Options:", Row::frameOptions, false},
    {L"X-SourceMap:", Row::xSourceMap, false},
    {L"X-UA-Compatible:", Row::uaCompatible, false},
    {L"X-XSS-Protection:", Row::xssProtection, false},
    {L"X-Powered-By:", Row::poweredBy, true},
    {L"X-AspNet-Version:", Row::aspNetVersion, true},
    {L"X-AspNetMvc-Version:", Row::aspNetMvcVersion, true},
    {nullptr, Row::acceptCH, false},
};

// A null engine is accepted: the interpreter stays null and both options stay off, so add drops
// whatever the checks send. The options are a snapshot, and a later change in the engine's
// settings does not reach this object.
HTTPHeaderCheckClass::HTTPHeaderCheckClass(ValEngine *runEngine)
    : engine(runEngine), interpreter(runEngine != nullptr ? runEngine->getInterpreter() : nullptr)
{
    // The leading :: is needed because the member isSecurityChecking() hides the engine function
    // of the same name inside the class.
    if (engine != nullptr && ::isSecurityChecking(*engine))
        options |= optionSecurity;
    if (engine != nullptr && showMoreInfoLinks(*engine))
        options |= optionMoreInfo;
}

HTTPHeaderCheckClass::~HTTPHeaderCheckClass() = default;

// A null engine, job or line store only skips the loop. The end-of-headers step still runs, with
// no seen flags set, and its result, which is 0, is returned.
int HTTPHeaderCheckClass::checkHeaders()
{
    const JobClass *job = engine != nullptr ? engine->getJobContext().job : nullptr;
    if (job != nullptr && job->headerLines) {
        const FileStore &lines = *job->headerLines;
        const int64_t count = lines.getLineCount();
        for (int64_t i = 0; i < count; i++) {
            const LineRef text = lines.getLine(i);
            // An empty reference is passed over and does not end the loop, so the lines after it
            // are still checked.
            if (!text)
                continue;
            // The try covers a single line, but the rethrow leaves the loop: after a fault neither
            // the remaining lines nor the end-of-headers step is run. An exception from
            // checkEndOfHeaders passes without this code, since that call stands outside the try.
            try {
                checkLine(text->getString(), text->size());
            } catch (const Exception &e) {
                rethrowWithCode(MessageId::checkHeadersFault, e);
            }
        }
    }
    return checkEndOfHeaders();
}

// Finds the header name at the start of the line and hands over to runRow; a line with no matching
// name ends without a message. Afterwards cursor and lineStart point into the line member, so they
// hold only until the next call replaces its text.
void HTTPHeaderCheckClass::checkLine(const wchar_t *text, uint64_t length)
{
    // A copy ends with a NUL, which the scans of the checks rely on.
    line.setStringN(text, static_cast<size_t>(length));
    cursor = line.getString();
    // White space before the name is skipped, so lineStart is at the name itself and nameLength
    // can be counted from there.
    while (*cursor != 0 && isHtmlWhitespace(*cursor))
        cursor++;
    lineStart = cursor;
    // getHeaderName and getReferenceLink fill these two on demand and reuse them while they are
    // not empty. Without the clearing, a message about this line would show the name and link of
    // an earlier one.
    headerName.clear();
    referenceLink.clear();
    // The upper-cased first letter is a quick filter for the table. An empty line, or one that
    // starts with another character, cannot match a row and is left here.
    const wchar_t letter = asciiToUpper(*lineStart);
    if (letter < L'A' || letter > L'Z')
        return;
    for (const NameRow *row = nameRows; row->name != nullptr; ++row) {
        if (row->name[0] != letter || (row->securityOnly && !isSecurityChecking()))
            continue;
        // The comparison takes in the colon, so "age: 5" matches the Age row while "Age : 5" does
        // not. The length is 4 in that case, and it must be stored before runRow, whose checks use
        // it to find the value.
        if (beginsWithAsciiNoCase(lineStart, row->name)) {
            nameLength = std::wcslen(row->name);
            runRow(row->row);
            return;
        }
    }
}

// Must follow the last line, because it relies on the flags and the first max-age that the lines
// left behind. The security report depends on the option taken at construction, whereas the search
// engine setting is asked of the engine at this moment.
int HTTPHeaderCheckClass::checkEndOfHeaders()
{
    if (isSecurityChecking())
        checkMissingSecurityHeaders();
    if (engine != nullptr && isSearchEngineChecking(*engine))
        checkCachingAdvice();
    return 0;
}

// lineStart and nameLength must already describe the current line. A case with only a break stands
// for a header that is known but gets no message. There is no default, so a Row value without a
// case would pass silently at run time.
void HTTPHeaderCheckClass::runRow(Row row)
{
    switch (row) {
    case Row::acceptCH: checkAcceptCH(); break;
    case Row::acceptCHLifetime: checkAcceptCHLifetime(); break;
    case Row::acceptRanges: checkAcceptRanges(); break;
    case Row::allowCredentials: checkAccessControlAllowCredentials(); break;
    case Row::allowMethods: checkAccessControlAllowMethods(); break;
    case Row::allowOrigin: checkAccessControlAllowOrigin(); break;
    case Row::maxAge: checkAccessControlMaxAge(); break;
    case Row::age: checkAge(); break;
    case Row::allow: checkAllow(); break;
    // Two separate messages are possible: the experimental note comes whatever the value is, and
    // the JSON error follows only when the value fails the JSON check.
    case Row::registerSource:
        addExperimentalNote(MessageId::runRowId, nullptr, true);
        checkJsonValue(nameLength, MessageId::runRowId2);
        break;
    case Row::registerTrigger:
        addExperimentalNote(MessageId::runRowId3, nullptr, true);
        checkJsonValue(nameLength, MessageId::runRowId4);
        break;
    case Row::cacheControl: checkCacheControl(); break;
    case Row::clearSiteData: checkClearSiteData(); break;
    case Row::contentDpr: addDeprecatedNote(MessageId::runRowId5); break;
    case Row::contentEncoding: checkContentEncoding(); break;
    case Row::contentLength: checkContentLength(); break;
    case Row::contentLocation: checkUnquotedLink(nameLength); break;
    case Row::csp: checkContentSecurityPolicy(); break;
    case Row::cspReportOnly: checkContentSecurityPolicyReportOnly(); break;
    case Row::criticalCH: addExperimentalNote(MessageId::runRowId6, nullptr, true); break;
    // For the three Cross-Origin policy headers the value is read here, before the check is
    // called, whereas checks such as checkCacheControl and checkLink call readValue themselves.
    case Row::embedderPolicy:
        readValue(nameLength);
        checkCrossOriginEmbedderPolicy();
        break;
    case Row::openerPolicy:
        readValue(nameLength);
        checkCrossOriginOpenerPolicy();
        break;
    case Row::resourcePolicy:
        readValue(nameLength);
        checkCrossOriginResourcePolicy();
        break;
    // The last argument decides about a bare 0: it is an error for Date and Last-Modified but
    // accepted for Expires.
    case Row::date: checkDateValue(nameLength, MessageId::runRowId7, false); break;
    case Row::digest: addDeprecatedNote(MessageId::runRowId8); break;
    case Row::expectCT: checkExpectCT(); break;
    case Row::expires: checkDateValue(nameLength, MessageId::runRowId9, true); break;
    case Row::featurePolicy: checkFeaturePolicy(); break;
    case Row::integrityPolicy:
    case Row::integrityPolicyReportOnly: break;
    case Row::link: checkLink(); break;
    case Row::largeAllocation: checkLargeAllocation(); break;
    case Row::lastModified: checkDateValue(nameLength, MessageId::runRowId10, false); break;
    case Row::nel: addExperimentalNote(MessageId::runRowId11, nullptr, false); break;
    case Row::noVarySearch: addExperimentalNote(MessageId::runRowId12, nullptr, false); break;
    case Row::observeBrowsingTopics: addExperimentalNote(MessageId::runRowId13, nullptr, false); break;
    case Row::publicKeyPins: checkPublicKeyPins(false); break;
    case Row::publicKeyPinsReportOnly: checkPublicKeyPins(true); break;
    case Row::pragma: checkPragma(); break;
    case Row::permissionsPolicy: checkPermissionsPolicy(); break;
    // The misspelt name is the whole finding: the value is not read and no policy check is run for
    // this line.
    case Row::refererPolicy:
        addError(MessageId::headerRefererMisspeltError, kHttpHeadersCategory, sentenceText(L"header-referer-misspelt"));
        break;
    case Row::referrerPolicy: checkReferrerPolicy(); break;
    case Row::refresh: checkRefresh(); break;
    case Row::reportTo: addDeprecatedNote(MessageId::runRowId14); break;
    case Row::reportingEndpoints: addLimitedSupportNote(MessageId::runRowId15); break;
    case Row::retryAfter: checkRetryAfter(); break;
    case Row::server: checkServer(); break;
    case Row::serverTiming:
    case Row::serviceWorkerAllowed:
    case Row::setCookie: break;  // a cookie is never read, so it never shows in a message
    case Row::setCookie2: checkSetCookie2(); break;
    case Row::setLogin: checkSetLogin(); break;
    // Shares its check with Content-Location: an unquoted value is recorded as a link, a quoted
    // one is an error.
    case Row::sourceMap: checkUnquotedLink(nameLength); break;
    case Row::speculationRules: checkSpeculationRules(); break;
    case Row::strictTransportSecurity: checkStrictTransportSecurity(); break;
    case Row::supportsLoadingMode: addExperimentalNote(MessageId::runRowId16, nullptr, false); break;
    case Row::timingAllowOrigin: break;
    case Row::tk: addDeprecatedNote(MessageId::runRowId17); break;
    // The same id as the X-SourceMap note.
    case Row::trailer: addLimitedSupportNote(MessageId::runRowId18); break;
    case Row::transferEncoding: checkTransferEncoding(); break;
    case Row::upgrade: break;
    case Row::useAsDictionary: addDeprecatedNote(MessageId::runRowId19); break;
    case Row::wantDigest: addDeprecatedNote(MessageId::runRowId20); break;
    case Row::warning: addDeprecatedNote(MessageId::runRowId21); break;
    case Row::contentTypeOptions: checkXContentTypeOptions(); break;
    case Row::dnsPrefetchControl: checkXDnsPrefetchControl(); break;
    case Row::frameOptions: checkXFrameOptions(); break;
    // The reference link is given here, so the note does not use one built from the header's own
    // name, and an extra sentence is added. The value is still handled as for SourceMap, so its
    // URL is not lost.
    case Row::xSourceMap:
        addDeprecatedNote(MessageId::runRowId18, headerlinks::sourceMap, L"header-use-sourcemap");
        checkUnquotedLink(nameLength);
        break;
    case Row::uaCompatible: checkXUACompatible(); break;
    case Row::xssProtection: checkXXSSProtection(); break;
    // This row and the two below are marked securityOnly in the table, so checkLine gets here only
    // when security checking is on.
    case Row::poweredBy: addServerDetail(MessageId::xPoweredById, L"X-Powered-By"); break;
    case Row::aspNetVersion: addServerDetail(MessageId::xAspNetVersionId, L"X-AspNet-Version"); break;
    case Row::aspNetMvcVersion: addServerDetail(MessageId::xAspNetMvcVersionId, L"X-AspNetMvc-Version"); break;
    }
}

// Leaves the value in two forms: headerValue is a copy trimmed at both ends, while cursor points
// into the line and keeps what trails. For "Age:  10 " and length 4, cursor is at "10 " and
// headerValue is "10". The length must not exceed that of the line, because the pointer is moved
// without a test.
void HTTPHeaderCheckClass::readValue(size_t length)
{
    cursor = lineStart + length;
    while (*cursor != 0 && isHtmlWhitespace(*cursor))
        cursor++;
    headerValue.clearAndReserve(1024);
    headerValue.append(cursor);
    headerValue.trimHtmlWhitespace();
}

// Scans for the colon at the first request for a line and returns a copy of the kept result after
// that. "age: 5" gives "age", in the line's own letter case. With no line yet, no colon, or a
// colon in first place, the result is empty.
StrStore HTTPHeaderCheckClass::getHeaderName()
{
    if (headerName.isEmpty() && lineStart != nullptr) {
        const wchar_t *colon = lineStart;
        while (*colon != 0 && *colon != L':')
            colon++;
        if (*colon == L':' && colon > lineStart)
            headerName.setStringN(lineStart, static_cast<size_t>(colon - lineStart));
    }
    return headerName;
}

// ---- Messages ----

bool HTTPHeaderCheckClass::isStandardsMode() const
{
    return engine != nullptr && isRunFlag1(*engine);
}

bool HTTPHeaderCheckClass::isHttpsPage() const
{
    return engine != nullptr && ::isHttpsPage(*engine);
}

// Without an interpreter nothing is reported and the result is 0. addMessage takes flags and id
// before the kind, unlike this method, and since these are all integers the compiler may not
// notice a mix-up.
int32_t HTTPHeaderCheckClass::add(int32_t kind, uint32_t flags, int32_t messageId, int32_t category,
                                  const StrStore &text)
{
    if (interpreter == nullptr)
        return 0;
    // The message funnel promotes advice in standards-compliant mode (flag 0x100, 0x4000000).
    return addMessage(*interpreter, flags, messageId, kind, category, text, nullptr);
}

// This wrapper and the two below differ only in the kind they pass. Their flags are 1 unless the
// caller supplies others.
int32_t HTTPHeaderCheckClass::addError(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags)
{
    return add(InterpreterW::msgError, flags, messageId, category, text);
}

int32_t HTTPHeaderCheckClass::addWarning(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags)
{
    return add(InterpreterW::msgWarning, flags, messageId, category, text);
}

int32_t HTTPHeaderCheckClass::addInfo(int32_t messageId, int32_t category, const StrStore &text, uint32_t flags)
{
    return add(InterpreterW::msgMessage, flags, messageId, category, text);
}

// Both texts arrive as bare pointers and must stay alive until compose has run. A temporary such
// as cutValue().getString() in the caller's argument list meets this, since it lives to the end of
// the full expression, and the result is a separate StrStore.
StrStore HTTPHeaderCheckClass::sentenceText(const wchar_t *sentence, const wchar_t *text1, const wchar_t *text2,
                                            int64_t int1)
{
    MessageTable::Args args;
    args.text1 = text1;
    args.text2 = text2;
    args.int1 = int1;
    StrStore text;
    MessageTable::compose(text, MessageTable::sentence(sentence), args);
    return text;
}

// The name is held in a local because sentenceText gets a pointer into it. It takes the place of
// text1, which leaves text2 and int1 for the caller.
StrStore HTTPHeaderCheckClass::headerText(const wchar_t *sentence, const wchar_t *text2, int64_t int1)
{
    const StrStore name = getHeaderName();
    return sentenceText(sentence, name.getString(), text2, int1);
}

// Cuts a copy, so the full headerValue remains for whatever the check does next.
StrStore HTTPHeaderCheckClass::cutValue(size_t limit) const
{
    StrStore value(headerValue);
    value.truncateWithEllipsis(static_cast<int64_t>(limit));
    return value;
}

// The URL is copied because the argument object is given a pointer to a StrStore, not to the
// constant base type. The copy must outlive the call that uses it.
void HTTPHeaderCheckClass::addLink(const StrStoreBase &url, const wchar_t *context)
{
    if (engine == nullptr)
        return;
    StrStore text(url);
    AddLinkArgsClass args(&text, 32);
    args.typeText.setString(context);
    ::addLink(*engine, args);
}

// The context is the header's name, as the line spells it, between a lead and a tail text, so a
// recorded link can be traced to its header.
void HTTPHeaderCheckClass::addHeaderLink(const StrStoreBase &url)
{
    StrStore context(0, size_t(128));
    context.append(textRow(TextRow::linkKindHttpHeaderLead))
        .append(getHeaderName())
        .append(textRow(TextRow::linkKindHttpHeaderTail));
    addLink(url, context.getString());
}

// ---- Reference links and shared notes ----

const wchar_t *HTTPHeaderCheckClass::getReferenceLink(const wchar_t *given)
{
    // The order is: the given link, the one kept for this line, none for the listed names, the
    // Permissions-Policy page, and last a link built from the base and the name, so "age: 5"
    // yields the base followed by "age". Only the built link is kept, and its pointer must not be
    // used after checkLine clears it.
    if (given != nullptr)
        return given;
    if (referenceLink.isNotEmpty())
        return referenceLink.getString();
    const StrStore name = getHeaderName();
    if (inListAsciiNoCase(name.getString(), headersWithoutLink))
        return nullptr;
    if (equalsAsciiNoCase(name.getString(), L"Permissions-Policy"))
        return headerlinks::productPermissionsPolicy;
    referenceLink.clearAndReserve(256);
    referenceLink.append(headerlinks::webReferenceHeaders).append(name);
    return referenceLink.getString();
}

// A header without a link leaves the text unchanged, so callers need no test of their own.
void HTTPHeaderCheckClass::appendReference(StrStore &text, const wchar_t *given)
{
    const wchar_t *link = getReferenceLink(given);
    if (link != nullptr && engine != nullptr)
        appendMoreInfo(*engine, text, link);
}

// The extra sentence goes in before the link, which therefore stays last. The flags are the usual
// 1 plus the bits 0x100 and 0x4000000, the two that add names for standards-compliant mode.
void HTTPHeaderCheckClass::addDeprecatedNote(int32_t messageId, const wchar_t *given, const wchar_t *extra)
{
    StrStore text = headerText(L"header-deprecated");
    if (extra != nullptr)
        text.appendWord(MessageTable::sentence(extra));
    appendReference(text, given);
    addWarning(messageId, kHttpHeadersCategory, text, 0x4000101);
}

// limitedSupport only swaps the sentence; kind, category and flags are the same either way.
void HTTPHeaderCheckClass::addExperimentalNote(int32_t messageId, const wchar_t *given, bool limitedSupport)
{
    StrStore text = headerText(limitedSupport ? L"header-experimental-limited" : L"header-experimental");
    appendReference(text, given);
    addWarning(messageId, kHttpHeadersCategory, text);
}

void HTTPHeaderCheckClass::addLimitedSupportNote(int32_t messageId, const wchar_t *given)
{
    StrStore text = headerText(L"header-limited-support");
    appendReference(text, given);
    addWarning(messageId, kHttpHeadersCategory, text);
}

// Silent outside standards mode; inside it the finding is an error, where the notes above give
// warnings.
void HTTPHeaderCheckClass::addNonStandardNote(int32_t messageId, const wchar_t *given)
{
    if (!isStandardsMode())
        return;
    StrStore text = headerText(L"header-non-standard");
    appendReference(text, given);
    addError(messageId, kHttpHeadersCategory, text);
}

// The first call finds no bits and sets seen; the second finds seen without reported, sets
// reported and sends the error; a third finds both and stays silent. The seen bit must be set
// after the test, or the first occurrence would count as a repeat. The two masks must be different
// bits of the same word.
void HTTPHeaderCheckClass::noteDirective(uint32_t &directives, uint32_t seen, uint32_t reported, int32_t messageId,
                                         const wchar_t *directive, const wchar_t *linkOrText)
{
    if ((directives & seen) != 0 && (directives & reported) == 0) {
        directives |= reported;
        addRepeatedDirectiveError(messageId, directive, linkOrText);
    }
    directives |= seen;
}

// The caller decides that the header is a repeat; nothing is counted or tested here.
void HTTPHeaderCheckClass::addSentMoreThanOnceError(int32_t messageId)
{
    StrStore text = headerText(L"header-sent-more-than-once");
    appendReference(text);
    addError(messageId, kSecurityCategory, text);
}

// linkOrText is used only when more information is wanted. A text that begins with "http", in any
// letter case, is taken as a link and anything else as words to append, so a plain sentence must
// not start that way. engine cannot be null in that branch, as optionMoreInfo is set only with an
// engine.
void HTTPHeaderCheckClass::addRepeatedDirectiveError(int32_t messageId, const wchar_t *directive,
                                                     const wchar_t *linkOrText)
{
    StrStore text = headerText(L"header-repeated-directive", directive);
    if (isMoreInfoWanted() && linkOrText != nullptr && linkOrText[0] != 0) {
        if (beginsWithAsciiNoCase(linkOrText, L"http"))
            appendMoreInfo(*engine, text, linkOrText);
        else
            text.appendWord(linkOrText);
    }
    addError(messageId, kSecurityCategory, text);
}

// Callers need not test the page themselves, since on an HTTPS page this returns at once. The
// flags add the bit 0x2000000 to the usual 1.
void HTTPHeaderCheckClass::addHttpsOnlyNote(int32_t messageId, const wchar_t *given)
{
    if (isHttpsPage())
        return;
    StrStore text = headerText(L"header-https-only");
    appendReference(text, given);
    addWarning(messageId, kSecurityCategory, text, 0x2000001);
}

// With allowZero a value of exactly "0" passes beside real HTTP dates; without it the same "0" is
// reported. The message shows the value cut by cutValue.
void HTTPHeaderCheckClass::checkDateValue(size_t length, int32_t messageId, bool allowZero)
{
    readValue(length);
    if (headerValue.isHttpDate() || (allowZero && headerValue.equals(L"0")))
        return;
    StrStore text = headerText(L"header-date-value", cutValue().getString());
    appendReference(text);
    addError(messageId, kHttpHeadersCategory, text);
}

// The JSON checker runs silently and without link extraction, so its one effect here is the answer
// of noErrors. However many errors the value holds, the header gets a single message. The checker
// is given a pointer to the local copy, which must therefore outlive it.
void HTTPHeaderCheckClass::checkJsonValue(size_t length, int32_t messageId)
{
    readValue(length);
    StrStoreEx value(headerValue);
    JsonChecker json(engine, JsonChecker::modeJson);
    json.setText(&value);
    json.setLinkExtraction(false);
    json.setSilent();
    json.check();
    if (json.noErrors())
        return;
    StrStore text = headerText(L"header-json-value");
    if (isMoreInfoWanted())
        text.append(sentenceText(L"header-json-value-check", headerValue.getString()));
    addError(messageId, kHttpHeadersCategory, text);
}
