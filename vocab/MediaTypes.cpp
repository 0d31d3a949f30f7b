/*
 * Checks the syntax of a media type and judges whether a well-formed or malformed name is a good
 * choice. These are two separate paths: checkSyntax scans the text and sets only syntaxValid,
 * while classify looks the type up in the tables and sets the problem flags, message id and
 * replacement. describeProblem, getMessageKind and getMessageId read what classify left, so
 * classify must run first. Each classify call discards the previous result.
 */
#include "vocab/MediaTypes.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// A table entry that classify copies into its result when the type matches. A null type ends a
// table; a null replacement means there is none to suggest.
struct Row {
    const wchar_t *type;  // compared whole, ignoring ASCII case
    uint32_t problem;     // 0: known to be fine
    int32_t messageId;
    const wchar_t *replacement;
};

constexpr uint32_t kObsolete = MediaTypeClass::problemObsolete;
constexpr uint32_t kDeprecated = MediaTypeClass::problemDeprecated;
constexpr uint32_t kUnofficial = MediaTypeClass::problemUnofficial;

// Consulted before the general JavaScript rule in classify, which is why "application/javascript"
// gets its own milder finding here instead of being called obsolete.
const Row kApplicationRows[] = {
    {L"application/font-sfnt", kDeprecated, MessageId::applicationFontSfntId, L"font/sfnt"},
    {L"application/font-woff", kDeprecated, MessageId::applicationFontWoffId, L"font/woff"},
    {L"application/font-woff2", kUnofficial, MessageId::applicationFontWoff2Id, L"font/woff2"},
    {L"application/javascript", MediaTypeClass::problemHtml5Recommendation, MessageId::applicationJavascriptId,
     L"text/javascript"},
    {L"application/x-font-opentype", kUnofficial, MessageId::applicationXFontOpentypeId, L"font/otf"},
    {L"application/x-font-ttf", kUnofficial, MessageId::applicationXFontTtfId, L"font/ttf"},
    {L"application/x-shockwave-flash", MediaTypeClass::problemEndOfLife, MessageId::applicationXShockwaveFlashId,
     nullptr},
    {L"application/smil", kObsolete, MessageId::applicationSmilId, L"application/smil+xml"},
    {L"application/xhtml+xml", MediaTypeClass::problemMostlyUseless, MessageId::applicationXhtmlXmlId, L"text/html"},
    {nullptr, 0, 0, nullptr},
};

// Holds the types that begin with "application/vnd". classify looks for those here alone, so such
// a row placed in kApplicationRows would never be found.
const Row kVendorRows[] = {
    {L"application/vnd.3gpp.mcvideo-affiliation-info+xml", kObsolete, MessageId::applicationVnd3gppMcvideoAffiliationId,
     L"application/vnd.3gpp.mcvideo-info+xml"},
    {L"application/vnd.arastra.swi", kObsolete, MessageId::applicationVndArastraSwiId,
     L"application/vnd.aristanetworks.swi"},
    {L"application/vnd.frogans.fnc", kObsolete, MessageId::applicationVndFrogansFncId, nullptr},
    {L"application/vnd.frogans.ltf", kObsolete, MessageId::applicationVndFrogansLtfId, nullptr},
    {L"application/vnd.geo+json", kObsolete, MessageId::applicationVndGeoJsonId, L"application/geo+json"},
    {L"application/vnd.geocube+xml", kObsolete, MessageId::applicationVndGeocubeXmlId, nullptr},
    {L"application/vnd.gmx", kDeprecated, MessageId::applicationVndGmxId, nullptr},
    {L"application/vnd.ibm.afplinedata", kObsolete, MessageId::applicationVndIbmAfplinedataId,
     L"application/vnd.afpc.afplinedata"},
    {L"application/vnd.ibm.modcap", kObsolete, MessageId::applicationVndIbmModcapId, L"application/vnd.afpc.modca"},
    {L"application/vnd.informix-visionary", kObsolete, MessageId::applicationVndInformixVisionaryId,
     L"application/vnd.visionary"},
    {L"application/vnd.nokia.n-gage.symbian.install", kObsolete, MessageId::applicationVndNokiaNGageId, nullptr},
    {L"application/vnd.youtube.yt", kObsolete, MessageId::applicationVndYoutubeYtId, L"video/vnd.youtube.yt"},
    {nullptr, 0, 0, nullptr},
};

const Row kAudioRows[] = {
    {L"audio/vnd.qcelp", kDeprecated, MessageId::audioVndQcelpId, L"audio/qcelp"},
    {nullptr, 0, 0, nullptr},
};

const Row kImageRows[] = {
    {L"image/jpg", MediaTypeClass::problemIncorrect, MessageId::imageJpgId, L"image/jpeg"},
    {L"image/x-emf", kDeprecated, MessageId::imageXEmfId, L"image/emf"},
    {L"image/x-wmf", kDeprecated, MessageId::imageXWmfId, L"image/wmf"},
    {nullptr, 0, 0, nullptr},
};

const Row kMessageRows[] = {
    {L"message/news", kObsolete, MessageId::messageNewsId, nullptr},
    {L"message/vnd.si.simp", kObsolete, MessageId::messageVndSiSimpId, nullptr},
    {nullptr, 0, 0, nullptr},
};

const Row kTextRows[] = {
    {L"text/directory", kDeprecated, MessageId::textDirectoryId, nullptr},
    {L"text/javascript", 0, -1, nullptr},
    {L"text/json", kUnofficial, MessageId::textJsonId, L"application/json"},
    {L"text/vnd.si.uricatalogue", kObsolete, MessageId::textVndSiUricatalogueId, nullptr},
    {nullptr, 0, 0, nullptr},
};

// No entry is the beginning of another one; hasKnownTopLevelType depends on that, as it decides at
// the first prefix that matches.
const wchar_t *const kTopLevelTypes[] = {L"text",    L"image", L"audio",     L"video",   L"application", L"font",
                                         L"example", L"model", L"multipart", L"message", nullptr};

bool isMediaTypeSpace(wchar_t c)
{
    return isHtmlWhitespace(c);
}

void skipSpace(const wchar_t *&p)
{
    while (isMediaTypeSpace(*p))
        ++p;
}

// A token is ASCII: a character above 127 (a letter or a wider space alike) ends it, so a
// type that holds or is padded with one is no type at all.
bool isTokenChar(wchar_t c)
{
    // Zero is excluded, so a scan over token characters stops at the end of the text. The slash is
    // a separator, which makes "text/a/b" fail after "a".
    return c > 0 && c < 127 && !isHttpControlChar(c) && !isHttpSeparator(c);
}

// The row that matches the whole text, or null.
const Row *findRow(const Row *rows, const wchar_t *text)
{
    for (; rows->type != nullptr; ++rows) {
        if (equalsAsciiNoCase(text, rows->type))
            return rows;
    }
    return nullptr;
}

void appendQuoted(StrStore &out, const wchar_t *text)
{
    out.appendChar(L'"');
    out.append(text);
    out.appendChar(L'"');
}

}  // namespace

bool isHttpControlChar(wchar_t c)
{
    return (c >= 0 && c < 32) || c == 127;
}

// The separators of HTTP/1.1 token syntax; none of them can stand in a type, a subtype, or an
// unquoted parameter value.
bool isHttpSeparator(wchar_t c)
{
    switch (c) {
    case L'\t':
    case L' ':
    case L'"':
    case L'(':
    case L')':
    case L',':
    case L'/':
    case L':':
    case L';':
    case L'<':
    case L'=':
    case L'>':
    case L'?':
    case L'@':
    case L'[':
    case L'\\':
    case L']':
    case L'{':
    case L'}': return true;
    default: return false;
    }
}

// Reads the longest run of token characters and returns false when it is empty. The end position
// goes to after in both cases, and callers may pass the address of the pointer they pass as text,
// because text is copied before after is written. Option 1 allows white space in front of the
// token.
bool readMediaTypeToken(MediaTypeClass &, const wchar_t *text, const wchar_t **after, uint32_t options)
{
    const wchar_t *p = text;
    if (options & 1)
        skipSpace(p);
    const wchar_t *start = p;
    while (isTokenChar(*p))
        ++p;
    *after = p;
    return p != start;
}

// Expects the position after the opening quote and stops on the closing quote or at the end of the
// text. It returns true for both, so the caller must look at the character reached to notice an
// unclosed string.
bool skipQuotedStringBody(MediaTypeClass &, const wchar_t *text, const wchar_t **after)
{
    const wchar_t *p = text;
    while (*p != 0 && *p != L'"') {
        // Skips the escaped character, so that \" does not close the string. A backslash at the
        // very end is not treated as an escape, which keeps p from stepping over the terminating
        // zero.
        if (*p == L'\\' && p[1] != 0)
            ++p;
        ++p;
    }
    *after = p;
    return true;
}

bool MediaTypeClass::checkSyntax(const wchar_t *text)
{
    syntaxValid = false;
    if (text == nullptr || *text == 0)
        return false;
    parseSyntax(text);
    return syntaxValid;
}

// syntaxValid starts as false and becomes true only when the end of the text is reached, so each
// early return means invalid. For text/html; charset="utf-8" it reads "text", "html", the name
// "charset" and the quoted value, then finds the end.
void MediaTypeClass::parseSyntax(const wchar_t *text)
{
    syntaxValid = false;
    if (text == nullptr)
        return;
    const wchar_t *p = text;
    // White space is allowed before the type but not around the slash: "text /html" fails here and
    // "text/ html" at the next read.
    if (!readMediaTypeToken(*this, p, &p, 1) || *p != L'/')
        return;
    if (!readMediaTypeToken(*this, p + 1, &p, 0))
        return;
    skipSpace(p);
    // Tested before the option below, so a bare type, even with trailing white space, is valid
    // when parameters are forbidden.
    if (*p == 0) {
        syntaxValid = true;
        return;
    }
    if (syntaxOptions & syntaxNoParameters)
        return;
    // Each turn takes one parameter, with white space allowed before and after its semicolon. A
    // semicolon must be followed by a name and "=", so "text/html;" is invalid.
    for (;;) {
        skipSpace(p);
        if (*p == 0) {
            syntaxValid = true;
            return;
        }
        if (*p != L';')
            return;
        if (!readMediaTypeToken(*this, p + 1, &p, 1) || *p != L'=')
            return;
        ++p;
        // A quoted value may be empty, as in a="", but an unquoted one needs at least one token
        // character directly after the "=".
        if (*p == L'"') {
            skipQuotedStringBody(*this, p + 1, &p);
            if (*p != L'"')
                return;
            ++p;
        } else if (!readMediaTypeToken(*this, p, &p, 0)) {
            return;
        }
    }
}

bool hasKnownTopLevelType(const wchar_t *text)
{
    if (text == nullptr || *text == 0)
        return false;
    for (const wchar_t *const *type = kTopLevelTypes; *type != nullptr; ++type) {
        if (beginsWithAsciiNoCase(text, *type)) {
            // The prefix alone is not enough: "textual/x" begins with "text" but goes on with "u"
            // and is rejected. A bare "text" without a slash is accepted.
            const wchar_t next = text[wcslen(*type)];
            return next == L'/' || next == 0;
        }
    }
    return false;
}

void MediaTypeClass::classify(const StrStore &text)
{
    // Parameters play no part in the judgement. The part before the first semicolon holds no other
    // one, so the call recurses once at most; ";a=b" leaves an empty type, which is reported as
    // missing.
    const int64_t semicolon = text.findChar(L';');
    if (semicolon >= 0) {
        StrStore type;
        text.getSubstring(type, 0, semicolon);
        classify(type);
        return;
    }
    // Clears an earlier result, so one object can classify several texts and a type without
    // findings ends with no flags and id -1.
    replacement = nullptr;
    problemFlags = 0;
    messageId = -1;
    const wchar_t *type = text.getString();
    if (*type == 0) {
        markMissing();
        messageId = MessageId::classifyId;
        return;
    }
    if (!hasKnownTopLevelType(type)) {
        markBadTopLevelType();
        if (equalsAsciiNoCase(type, L"javascript/worker")) {
            messageId = MessageId::classifyId2;
            replacement = L"text/js-worker";
        } else {
            messageId = MessageId::classifyId3;
        }
        return;
    }

    const Row *row = nullptr;
    // Must precede the "application/" test, which these types would also pass. Top-level types
    // without a branch, such as "font" or "video", get no finding.
    if (beginsWithAsciiNoCase(type, L"application/vnd")) {
        row = findRow(kVendorRows, type);
    } else if (beginsWithAsciiNoCase(type, L"application/")) {
        row = findRow(kApplicationRows, type);
        // Catches the JavaScript types without a row of their own, such as
        // "application/x-javascript".
        if (row == nullptr && isJavaScriptMediaType(type)) {
            markObsolete();
            messageId = MessageId::classifyId4;
            replacement = L"text/javascript";
            return;
        }
    } else if (beginsWithAsciiNoCase(type, L"audio/")) {
        row = findRow(kAudioRows, type);
    } else if (beginsWithAsciiNoCase(type, L"example/")) {
        markExample();
        messageId = MessageId::classifyId5;
        return;
    } else if (beginsWithAsciiNoCase(type, L"image/")) {
        row = findRow(kImageRows, type);
    } else if (beginsWithAsciiNoCase(type, L"message/")) {
        row = findRow(kMessageRows, type);
    } else if (beginsWithAsciiNoCase(type, L"text/")) {
        row = findRow(kTextRows, type);
        if (row == nullptr && isJavaScriptMediaType(type)) {
            markObsolete();
            messageId = MessageId::classifyId6;
            replacement = L"text/javascript";
            return;
        }
    }
    // Covers both an unlisted type and a row with problem 0; the cleared result then stands.
    if (row == nullptr || row->problem == 0)
        return;
    mark(row->problem);
    messageId = row->messageId;
    replacement = row->replacement;
}

// Writes one message about the last classified type and leaves out empty when there is nothing to
// say. fullText is quoted as given, parameters included. It must not be the same object as out,
// which is cleared before fullText is read.
void MediaTypeClass::describeProblem(StrStore &out, const StrStore &fullText) const
{
    out.clear();
    const wchar_t *t = fullText.getString();
    const wchar_t *r = replacement;
    const auto lead = [&out, t]() {
        out.append(textRow(TextRow::mediaTypeLead));
        appendQuoted(out, t);
    };
    // Comes before the table below, whose first form would otherwise give the general "incorrect"
    // message without naming the top-level type.
    if (isIncorrect() && isBadTopLevelType()) {
        lead();
        out.append(textRow(TextRow::mediaTypeInvalidUnrecognizedTopLevelType));
        const int64_t slash = fullText.findChar(L'/');
        StrStore topLevel;
        // Without a slash the whole text counts as the top-level type. For "/html" the part is
        // empty, and no pair of empty quotes is added.
        fullText.getSubstring(topLevel, 0, slash < 0 ? static_cast<int64_t>(fullText.length()) : slash);
        if (topLevel.isNotEmpty()) {
            out.appendChar(L' ');
            appendQuoted(out, topLevel.getString());
        }
        if (r != nullptr) {
            out.append(textRow(TextRow::mediaTypeUse));
            appendQuoted(out, r);
            out.append(textRow(TextRow::mediaTypeInstead));
        }
        out.appendChar(L'.');
        return;
    }
    // "Media type "T" <what>[<middle>"R"<end>]."
    struct Form {
        bool applies;
        TextRow what;
        TextRow middle;
        const TextRow *end;  // null: nothing follows the replacement
    };
    static constexpr TextRow kInstead = TextRow::mediaTypeInstead;
    static constexpr TextRow kRecommendedInstead = TextRow::mediaTypeRecommendedInstead;
    // The order is the priority when several flags are set, because the loop returns after the
    // first form that applies. "image/jpg" uses the first form with "image/jpeg";
    // "application/vnd.gmx" has no replacement and gets only the deprecated text and a full stop.
    const Form forms[] = {
        {isIncorrect(), TextRow::mediaTypeIsIncorrect, TextRow::mediaTypeUse, &kInstead},
        {isObsolete(), TextRow::mediaTypeIsObsolete, TextRow::mediaTypeComma, &kRecommendedInstead},
        {isDeprecated(), TextRow::mediaTypeIsDeprecated, TextRow::mediaTypeInFavorOf, nullptr},
        {isUnofficial(), TextRow::mediaTypeIsUnofficial, TextRow::mediaTypeComma, &kRecommendedInstead},
    };
    for (const Form &form : forms) {
        if (!form.applies)
            continue;
        lead();
        out.append(textRow(form.what));
        if (r != nullptr) {
            out.append(textRow(form.middle));
            appendQuoted(out, r);
            if (form.end != nullptr)
                out.append(textRow(*form.end));
        }
        out.appendChar(L'.');
        return;
    }
    if (isExample()) {
        lead();
        out.append(textRow(TextRow::mediaTypeExamplesOnlyReallyExample));
    } else if (isHtml5Recommendation()) {
        // This sentence is built around the replacement, so without one nothing is written.
        if (r != nullptr) {
            out.append(textRow(TextRow::mediaTypeHtml5Recommends));
            appendQuoted(out, r);
            out.append(textRow(TextRow::mediaTypeInsteadOf));
            appendQuoted(out, t);
            out.appendChar(L'.');
        }
    } else if (isMostlyUseless()) {
        lead();
        out.append(textRow(TextRow::mediaTypeMostlyUselessNowadays));
        if (r != nullptr) {
            out.append(textRow(TextRow::mediaTypeConsider));
            appendQuoted(out, r);
            out.append(textRow(TextRow::mediaTypeInstead));
        }
        out.appendChar(L'.');
    } else if (isMissing()) {
        out.append(textRow(TextRow::mediaTypeMediaTypeMissingWasProvided));
    } else if (isEndOfLife() && equalsAsciiNoCase(t, L"application/x-shockwave-flash")) {
        out.append(textRow(TextRow::mediaTypeShockwaveFlashContentReachedEnd));
    }
}

// asError raises only the problems in between: an incorrect type is an error and an example type a
// warning whatever the caller asks, and a type without problems stays a plain message.
int32_t MediaTypeClass::getMessageKind(bool asError) const
{
    if (isIncorrect())
        return kindError;
    if (isExample())
        return kindWarning;
    if (!hasProblem())
        return kindMessage;
    return asError ? kindError : kindWarning;
}

int32_t MediaTypeClass::getMessageId(bool asError) const
{
    if (messageId < 1)
        return -1;
    // The id moves by 60 only when asError really changes the kind: a deprecated type goes from
    // warning to error and gets messageId + 60, an incorrect one keeps its id. A new message for a
    // problem that can be raised therefore needs its error form 60 above it.
    if (asError && getMessageKind(false) != getMessageKind(true))
        return messageId + 60;
    return messageId;
}
