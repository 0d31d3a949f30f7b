#include "vocab/MediaTypes.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "vocab/MediaTypeClasses.h"

namespace {

struct Row {
    const wchar_t *type;  // compared whole, ignoring ASCII case
    uint32_t problem;     // 0: known to be fine
    int32_t messageId;
    const wchar_t *replacement;
};

constexpr uint32_t kObsolete = MediaTypeClass::problemObsolete;
constexpr uint32_t kDeprecated = MediaTypeClass::problemDeprecated;
constexpr uint32_t kUnofficial = MediaTypeClass::problemUnofficial;

const Row kApplicationRows[] = {
    {L"application/font-sfnt", kDeprecated, 2018020600, L"font/sfnt"},
    {L"application/font-woff", kDeprecated, 2018020601, L"font/woff"},
    {L"application/font-woff2", kUnofficial, 2018020602, L"font/woff2"},
    {L"application/javascript", MediaTypeClass::problemHtml5Recommendation, 2021041606, L"text/javascript"},
    {L"application/x-font-opentype", kUnofficial, 2018020603, L"font/otf"},
    {L"application/x-font-ttf", kUnofficial, 2018020604, L"font/ttf"},
    {L"application/x-shockwave-flash", MediaTypeClass::problemEndOfLife, 2021041800, nullptr},
    {L"application/smil", kObsolete, 2018020615, L"application/smil+xml"},
    {L"application/xhtml+xml", MediaTypeClass::problemMostlyUseless, 2021041700, L"text/html"},
    {nullptr, 0, 0, nullptr},
};

const Row kVendorRows[] = {
    {L"application/vnd.3gpp.mcvideo-affiliation-info+xml", kObsolete, 2021041904,
     L"application/vnd.3gpp.mcvideo-info+xml"},
    {L"application/vnd.arastra.swi", kObsolete, 2021041905, L"application/vnd.aristanetworks.swi"},
    {L"application/vnd.frogans.fnc", kObsolete, 2021041906, nullptr},
    {L"application/vnd.frogans.ltf", kObsolete, 2021041907, nullptr},
    {L"application/vnd.geo+json", kObsolete, 2021041908, L"application/geo+json"},
    {L"application/vnd.geocube+xml", kObsolete, 2021041909, nullptr},
    {L"application/vnd.gmx", kDeprecated, 2021041900, nullptr},
    {L"application/vnd.ibm.afplinedata", kObsolete, 2021041910, L"application/vnd.afpc.afplinedata"},
    {L"application/vnd.ibm.modcap", kObsolete, 2021041911, L"application/vnd.afpc.modca"},
    {L"application/vnd.informix-visionary", kObsolete, 2021041912, L"application/vnd.visionary"},
    {L"application/vnd.nokia.n-gage.symbian.install", kObsolete, 2021041913, nullptr},
    {L"application/vnd.youtube.yt", kObsolete, 2021041914, L"video/vnd.youtube.yt"},
    {nullptr, 0, 0, nullptr},
};

const Row kAudioRows[] = {
    {L"audio/vnd.qcelp", kDeprecated, 2018020606, L"audio/qcelp"},
    {nullptr, 0, 0, nullptr},
};

const Row kImageRows[] = {
    {L"image/jpg", MediaTypeClass::problemIncorrect, 2018020607, L"image/jpeg"},
    {L"image/x-emf", kDeprecated, 2021041901, L"image/emf"},
    {L"image/x-wmf", kDeprecated, 2021041902, L"image/wmf"},
    {nullptr, 0, 0, nullptr},
};

const Row kMessageRows[] = {
    {L"message/news", kObsolete, 2021041915, nullptr},
    {L"message/vnd.si.simp", kObsolete, 2021041916, nullptr},
    {nullptr, 0, 0, nullptr},
};

const Row kTextRows[] = {
    {L"text/directory", kDeprecated, 2021041903, nullptr},
    {L"text/javascript", 0, -1, nullptr},
    {L"text/json", kUnofficial, 2018020611, L"application/json"},
    {L"text/vnd.si.uricatalogue", kObsolete, 2021041917, nullptr},
    {nullptr, 0, 0, nullptr},
};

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

bool isTokenChar(wchar_t c)
{
    return c != 0 && !isHttpControlChar(c) && !isHttpSeparator(c);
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

bool skipQuotedStringBody(MediaTypeClass &, const wchar_t *text, const wchar_t **after)
{
    const wchar_t *p = text;
    while (*p != 0 && *p != L'"') {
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

void MediaTypeClass::parseSyntax(const wchar_t *text)
{
    syntaxValid = false;
    if (text == nullptr)
        return;
    const wchar_t *p = text;
    if (!readMediaTypeToken(*this, p, &p, 1) || *p != L'/')
        return;
    if (!readMediaTypeToken(*this, p + 1, &p, 0))
        return;
    skipSpace(p);
    if (*p == 0) {
        syntaxValid = true;
        return;
    }
    if (syntaxOptions & syntaxNoParameters)
        return;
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
            const wchar_t next = text[wcslen(*type)];
            return next == L'/' || next == 0;
        }
    }
    return false;
}

void MediaTypeClass::classify(const StrStore &text)
{
    const int64_t semicolon = text.findChar(L';');
    if (semicolon >= 0) {
        StrStore type;
        text.getSubstring(type, 0, semicolon);
        classify(type);
        return;
    }
    replacement = nullptr;
    problemFlags = 0;
    messageId = -1;
    const wchar_t *type = text.getString();
    if (*type == 0) {
        markMissing();
        messageId = 2021042200;
        return;
    }
    if (!hasKnownTopLevelType(type)) {
        markBadTopLevelType();
        if (equalsAsciiNoCase(type, L"javascript/worker")) {
            messageId = 2022061706;
            replacement = L"text/js-worker";
        } else {
            messageId = 2018020613;
        }
        return;
    }

    const Row *row = nullptr;
    if (beginsWithAsciiNoCase(type, L"application/vnd")) {
        row = findRow(kVendorRows, type);
    } else if (beginsWithAsciiNoCase(type, L"application/")) {
        row = findRow(kApplicationRows, type);
        if (row == nullptr && isJavaScriptMediaType(type)) {
            markObsolete();
            messageId = 2021041605;
            replacement = L"text/javascript";
            return;
        }
    } else if (beginsWithAsciiNoCase(type, L"audio/")) {
        row = findRow(kAudioRows, type);
    } else if (beginsWithAsciiNoCase(type, L"example/")) {
        markExample();
        messageId = 2018020614;
        return;
    } else if (beginsWithAsciiNoCase(type, L"image/")) {
        row = findRow(kImageRows, type);
    } else if (beginsWithAsciiNoCase(type, L"message/")) {
        row = findRow(kMessageRows, type);
    } else if (beginsWithAsciiNoCase(type, L"text/")) {
        row = findRow(kTextRows, type);
        if (row == nullptr && isJavaScriptMediaType(type)) {
            markObsolete();
            messageId = 2021041604;
            replacement = L"text/javascript";
            return;
        }
    }
    if (row == nullptr || row->problem == 0)
        return;
    mark(row->problem);
    messageId = row->messageId;
    replacement = row->replacement;
}

void MediaTypeClass::describeProblem(StrStore &out, const StrStore &fullText) const
{
    out.clear();
    const wchar_t *t = fullText.getString();
    const wchar_t *r = replacement;
    if (isIncorrect() && isBadTopLevelType()) {
        out.append(L"Media type ");
        appendQuoted(out, t);
        out.append(textRow(TextRow::mediaTypeInvalidUnrecognizedTopLevelType));
        const int64_t slash = fullText.findChar(L'/');
        StrStore topLevel;
        fullText.getSubstring(topLevel, 0, slash < 0 ? static_cast<int64_t>(fullText.length()) : slash);
        if (topLevel.isNotEmpty()) {
            out.appendChar(L' ');
            appendQuoted(out, topLevel.getString());
        }
        if (r != nullptr) {
            out.append(L", use ");
            appendQuoted(out, r);
            out.append(L" instead");
        }
        out.appendChar(L'.');
        return;
    }
    // "Media type "T" <what>[<middle>"R"<end>]."
    struct Form {
        bool applies;
        const wchar_t *what;
        const wchar_t *middle;
        const wchar_t *end;
    };
    const Form forms[] = {
        {isIncorrect(), L" is incorrect", L", use ", L" instead"},
        {isObsolete(), L" is obsolete", L", ", L" is recommended instead"},
        {isDeprecated(), L" is deprecated", L" in favor of ", L""},
        {isUnofficial(), L" is unofficial", L", ", L" is recommended instead"},
    };
    for (const Form &form : forms) {
        if (!form.applies)
            continue;
        out.append(L"Media type ");
        appendQuoted(out, t);
        out.append(form.what);
        if (r != nullptr) {
            out.append(form.middle);
            appendQuoted(out, r);
            out.append(form.end);
        }
        out.appendChar(L'.');
        return;
    }
    if (isExample()) {
        out.append(L"Media type ");
        appendQuoted(out, t);
        out.append(textRow(TextRow::mediaTypeExamplesOnlyReallyExample));
    } else if (isHtml5Recommendation()) {
        if (r != nullptr) {
            out.append(L"HTML5 recommends media type ");
            appendQuoted(out, r);
            out.append(L" instead of ");
            appendQuoted(out, t);
            out.appendChar(L'.');
        }
    } else if (isMostlyUseless()) {
        out.append(L"Media type ");
        appendQuoted(out, t);
        out.append(textRow(TextRow::mediaTypeMostlyUselessNowadays));
        if (r != nullptr) {
            out.append(L", consider ");
            appendQuoted(out, r);
            out.append(L" instead");
        }
        out.appendChar(L'.');
    } else if (isMissing()) {
        out.append(textRow(TextRow::mediaTypeMediaTypeMissingWasProvided));
    } else if (isEndOfLife() && equalsAsciiNoCase(t, L"application/x-shockwave-flash")) {
        out.append(textRow(TextRow::mediaTypeShockwaveFlashContentReachedEnd));
    }
}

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
    if (asError && getMessageKind(false) != getMessageKind(true))
        return messageId + 60;
    return messageId;
}
