/*
 * Holds one link's text together with its check status, details and media type, and checks data:
 * URIs part by part. SetString_NoCS stores the text once, normalized when it parses as a URL.
 * checkDataUri then walks the URI from left to right through type, charset, base64 mark, comma and
 * data, and stops at the first failure; it calls checkMediaType for the type. Results go through
 * setStatus, setDetails and setMediaType, which the getters read. Status texts and media types are
 * interned in pools, while the details belong to the link.
 */
#include "vocab/LinkClass.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "core/Utf16.h"
#include "text/CharacterReferences.h"
#include "text/CharsetNames.h"
#include "text/Escapes.h"
#include "text/FilePaths.h"
#include "text/StringPoolStore.h"
#include "text/UrlCharacters.h"
#include "text/UrlClass.h"
#include "vocab/CharsetSuggestions.h"
#include "vocab/MediaTypes.h"

namespace {

const wchar_t *const javaScriptMediaTypes[] = {
    L"application/javascript",
    L"application/x-javascript",
    L"text/javascript",
    L"",
};

// Returns the first place holding either character, or the terminating null when neither occurs,
// so the result can always be read and subtracted from the start.
const wchar_t *findEither(const wchar_t *text, wchar_t a, wchar_t b)
{
    while (*text && *text != a && *text != b)
        ++text;
    return text;
}

// Expects the type without parameters; "text/javascript;charset=utf-8" would not match.
bool isJavaScriptMediaType(const StrStore &type)
{
    for (const wchar_t *const *entry = javaScriptMediaTypes; **entry; ++entry) {
        if (equalsAsciiNoCase(type.getString(), *entry))
            return true;
    }
    return false;
}

}  // namespace

// Flag 1 makes reset set only the status and leave details and media type as their members were
// initialized.
LinkClass::LinkClass()
{
    reset(1);
}

LinkClass::LinkClass(const wchar_t *linkText, bool keepReferences)
{
    reset(1);
    SetString_NoCS(linkText, keepReferences ? 1 : 0);
}

LinkClass::~LinkClass() = default;

// Puts the status back to "not checked"; without flag 1 the details and media type go too. The
// link text is never cleared here, so a link that has its text still refuses a new one after a
// reset.
void LinkClass::reset(uint32_t flags)
{
    try {
        statusCode = statusNotChecked;
        statusText = getLinkStatusPool().intern(textRow(TextRow::linkStatusNotChecked));
        if (!(flags & 1)) {
            details.reset();
            mediaType = nullptr;
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::resetFault, e);
    }
}

// Flag 1 keeps character references as written; otherwise they are decoded before the text is
// examined. A null text counts as empty.
void LinkClass::SetString_NoCS(const wchar_t *linkText, uint32_t flags)
{
    // The text can be set only while it is empty.
    if (text.isNotEmpty())
        throw Exception(textRow(TextRow::linkLinkclassSetstringNocsLinkP));
    try {
        textAsGiven.setString(linkText != nullptr ? linkText : L"");
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setStringNoCSFault, e);
    }
    // Works on a copy, so textAsGiven keeps the text exactly as passed in.
    StrStore work(static_cast<const StrStoreBase &>(textAsGiven));
    if (!(flags & 1))
        decodeCharacterReferences(work, 0);
    const wchar_t *w = work.getString();
    // These forms bypass the URL parser and are stored whole. The data of "data:text/html,a?b#c"
    // would otherwise risk losing what follows the '?' or '#'.
    if (isWindowsPath(w) || beginsWithAsciiNoCase(w, L"file:") || beginsWithAsciiNoCase(w, L"data:") ||
        beginsWithAsciiNoCase(w, L"mailto:")) {
        text.move(work);
        return;
    }
    UrlClass url;
    if (url.parse(work, nullptr)) {
        url.serialize(text, 3, nullptr);
        return;
    }
    // Text that does not parse as a URL is still stored, after its fragment and query are cut off.
    work.setWithoutFragment(work.getString());
    text.setWithoutQuery(work.getString());
}

namespace {

// The labels of UTF-8 in the WHATWG Encoding standard besides "utf-8" itself.
bool isOtherUtf8Label(const wchar_t *name)
{
    for (const wchar_t *label : {L"utf8", L"unicode-1-1-utf-8", L"unicode11utf8", L"unicode20utf8", L"x-unicode20utf8"})
        if (equalsAsciiNoCase(name, label))
            return true;
    return false;
}

}  // namespace

// With a null uri the link's own text is checked. Nothing is cleared at the start, so details and
// a media type from an earlier check stay unless this one replaces them; reset(0) clears both. For
// "data:text/html;charset=utf-8,Hi" the type is text/html, the charset is utf-8 and the data is
// Hi.
void LinkClass::checkDataUri(const wchar_t *uri, uint32_t flags)
{
    const StrStore source(uri != nullptr ? uri : text.getString());
    const wchar_t *s = source.getString();
    const bool shortForm = (flags & dataUriShortMessages) != 0;

    // A malformed URI: the sentence, the syntax unless short, and the status.
    const auto badFormat = [&](StrStore message) {
        // Takes the message by value because it appends to it.
        if (!shortForm)
            message.append(textRow(TextRow::linkDataSyntaxHint));
        message.appendChar(L'.');
        setDetails(message);
        setStatus(statusFailed, textRow(TextRow::linkStatusBadFormat));
    };

    if (!beginsWithAsciiNoCase(s, L"data:")) {
        badFormat(StrStore(textRow(TextRow::linkDataUriDoesStartData)));
        return;
    }

    // Skips the five characters of "data:".
    const wchar_t *p = s + 5;
    // The type ends at the first ';' or ',' or at the end of the text. In "data:,Hi" it is empty,
    // which is allowed and skips the type and charset checks.
    const wchar_t *typeEnd = findEither(p, L';', L',');
    StrStore type;
    type.setStringN(p, static_cast<size_t>(typeEnd - p));
    const bool hasType = type.isNotEmpty();
    p = typeEnd;
    if (hasType) {
        // Stored before it is judged, because checkMediaType reads the type back from the link.
        setMediaType(type);
        // checkMediaType writes to severity only when it finds a problem. Starting at 1 makes "no
        // problem" and "warning" alike here: both go on, and only 2 stops the check.
        int32_t severity = 1;
        StrStore status;
        checkMediaType(severity, status);
        if (severity == 2) {
            setStatus(statusBadMediaType, status);
            return;
        }
        // Looked for only behind a type, so "data:;charset=utf-8,Hi" falls through to the
        // semicolon test below and fails there.
        if (beginsWithAsciiNoCase(p, L";charset=")) {
            // ";charset=" is nine characters long.
            const wchar_t *name = p + 9;
            const wchar_t *nameEnd = findEither(name, L';', L',');
            StrStore charset;
            charset.setStringN(name, static_cast<size_t>(nameEnd - name));
            if (charset.isEmpty()) {
                setDetails(textRow(TextRow::linkMissingCharacterSetParameterAfter));
                setStatus(statusFailed, textRow(TextRow::linkStatusMissingCharset));
                return;
            }
            if (!isKnownCharsetName(charset.getString()) && !isOtherUtf8Label(charset.getString())) {
                StrStore message(textRow(TextRow::linkCharsetLead));
                message.append(charset);
                message.append(textRow(TextRow::linkCharsetNotRecognized));
                // A null suggestion means there is no better name to offer, and the question is
                // left out of the message.
                if (const wchar_t *suggestion = normalizeUtf8Alias(charset)) {
                    message.append(textRow(TextRow::linkCharsetShouldThisBe));
                    message.append(suggestion);
                    message.append(textRow(TextRow::linkCharsetInsteadQuestion));
                }
                message.appendChar(L'.');
                setDetails(message);
                setStatus(statusFailed, textRow(TextRow::linkStatusBadCharset));
                return;
            }
            // Moves on to the ';' or ',' behind the charset, where the base64 and comma tests
            // continue.
            p = nameEnd;
        }
    }

    bool base64 = false;
    if (*p == L';') {
        // Compared with case, so ";BASE64" is rejected. Only the seven characters are matched; for
        // ";base64x," the comma test below then fails.
        if (std::wcsncmp(p, L";base64", 7) == 0) {
            p += 7;
            base64 = true;
        } else {
            // Whatever else follows a ';' is an error, and the parameter's name serves only to
            // choose the message. A charset written as ";utf8" or ";utf-8" gets its own hint.
            const wchar_t *parameter = p + 1;
            StrStore name;
            name.setStringN(parameter, static_cast<size_t>(findEither(parameter, L';', L',') - parameter));
            StrStore message;
            if (!hasType)
                message.setString(textRow(TextRow::linkFoundSemicolonFollowedBase64));
            else if (equalsAsciiNoCase(name.getString(), L"utf8"))
                message.setString(textRow(TextRow::linkUseCharsetNotUtf8));
            else if (equalsAsciiNoCase(name.getString(), L"utf-8"))
                message.setString(textRow(TextRow::linkUseCharsetNotUtf8Hyphen));
            else
                message.setString(textRow(TextRow::linkFoundSemicolonFollowedCharsetBase64));
            badFormat(message);
            return;
        }
    }

    // Also catches a URI that ends early, such as "data:text/html", where p stands at the
    // terminating null.
    if (*p != L',') {
        badFormat(StrStore(textRow(TextRow::linkMissingCommaBeforeDataPart)));
        return;
    }

    StrStore data(p + 1);
    // Has to come before the character loop, which relies on each '%' being followed by two hex
    // digits.
    if (data.countBadPercentEscapes() > 0) {
        setDetails(textRow(TextRow::linkCheckPercentEncodingData));
        setStatus(statusFailed, textRow(TextRow::linkStatusBadPercentEncoding));
        return;
    }

    if (flags & dataUriCheckCharacters) {
        const wchar_t *d = data.getString();
        const size_t n = data.length();
        for (size_t i = 0; i < n;) {
            size_t width;
            const uint32_t c = codePointAt(d, n, i, width);
            if (isUrlCodePoint(c) || c == '%') {
                // A '%' is stepped over with its two digits, so "%20" counts as one unit; other
                // characters advance by the width codePointAt reports.
                i += c == '%' ? 3 : width;
                continue;
            }
            StrStore message;
            // Only the angle brackets are named in the message; other illegal characters get the
            // general advice alone.
            if (c == '<' || c == '>') {
                message.setString(textRow(TextRow::linkIllegalCharacter));
                message.appendChar(static_cast<wchar_t>(c));
                message.append(textRow(TextRow::linkInSchemeData));
            }
            message.append(textRow(TextRow::linkPercentEncodeCharactersRequireRemove));
            setDetails(message);
            setStatus(statusFailed, textRow(TextRow::linkStatusInvalidCharacters));
            return;
        }
    }

    if (base64) {
        // Base64 may be percent-encoded, as in "aGk%3D" for "aGk=", so it is decoded in a copy
        // before the base64 check.
        StrStore decoded(static_cast<const StrStoreBase &>(data));
        // '+' stays, a bad escape fails, and every decoded byte must belong to base64.
        if (urlDecode(decoded, 0x1D) == 0) {
            setDetails(textRow(TextRow::linkMakeSureAllPercentEncoded));
            setStatus(statusFailed, textRow(TextRow::linkStatusBadPercentEncoding));
            return;
        }
        ErrorStore error;
        if (!checkBase64(decoded, &error, 1)) {
            StrStore message(textRow(TextRow::linkFoundErrorBase64Encoding));
            StrStore errorText;
            error.getText(errorText);
            if (errorText.isNotEmpty()) {
                message.append(L": ");
                message.append(errorText);
            }
            // The error text may bring its own full stop; one is added only when it is absent.
            if (!message.endsWithChar(L'.'))
                message.appendChar(L'.');
            setDetails(message);
            setStatus(statusFailed, textRow(TextRow::linkStatusBadBase64Encoding));
            return;
        }
    }
    // Reached after every test has passed. A warning from checkMediaType does not change this
    // status, but its explanation stays in the details.
    setStatus(statusPassed, textRow(TextRow::linkStatusOk));
}

// Judges the stored media type: 2 is an error and 1 a warning. When nothing is found, both output
// parameters keep what the caller put there. The type is first judged by itself, and only if that
// finds nothing is it compared with the file extension in the link text.
void LinkClass::checkMediaType(int32_t &severity, StrStore &statusTextOut)
{
    try {
        StrStore type;
        // Comes back without parameters: "text/html; charset=x" is judged as "text/html".
        getString(type, partMediaType);
        MediaTypeClass record;
        record.classify(type);
        int32_t found = 0;
        const wchar_t *status = nullptr;
        // The first condition that holds decides, so a type that is both obsolete and unofficial
        // is reported as obsolete.
        if (record.isIncorrect()) {
            found = 2;
            status = textRow(TextRow::linkStatusBadMediaType);
        } else if (record.isObsolete()) {
            found = 1;
            status = textRow(TextRow::linkStatusObsoleteMediaType);
        } else if (record.isDeprecated()) {
            found = 1;
            status = textRow(TextRow::linkStatusDeprecatedMediaType);
        } else if (record.isUnofficial()) {
            found = 1;
            status = textRow(TextRow::linkStatusUnofficialMediaType);
        } else if (record.isHtml5Recommendation() || record.isMostlyUseless() || record.isEndOfLife()) {
            // No status text is set for these, so the caller's text stays as it was.
            found = 1;
        } else if (record.isMissing()) {
            found = 2;
            status = textRow(TextRow::linkStatusMissingMediaType);
        }

        StrStore explanation;
        if (found != 0) {
            record.describeProblem(explanation, type);
        } else if (!startsWithDataScheme(text.getString())) {
            // A data: URI names no file: a '.' in its data is no file extension.
            StrStore extension;
            getFileExtension(extension, text.getString(), 0);
            if (extension.isNotEmpty()) {
                // Script files are handled apart because three media types are accepted for them.
                if (equalsAsciiNoCase(extension.getString(), L"js")) {
                    if (!isJavaScriptMediaType(type)) {
                        found = 1;
                        status = textRow(TextRow::linkStatusCheckMediaType);
                        explanation.setString(textRow(TextRow::linkExpectedJavascriptMediaTypeLike));
                        explanation.append(type);
                        explanation.append(textRow(TextRow::linkQuoteInstead));
                    }
                } else {
                    const wchar_t *expected = nullptr;
                    MediaTypeExtensionCheck check;
                    check.extension = &extension;
                    check.mediaType = &type;
                    check.expected = &expected;
                    if (!check.checkExtension()) {
                        // With several acceptable types the message uses different texts around
                        // the expected value than with a single one.
                        const bool list = (check.flags & MediaTypeExtensionCheck::alternatives) != 0;
                        found = 1;
                        status = textRow(TextRow::linkStatusCheckMediaType);
                        explanation.setString(list ? textRow(TextRow::linkExpectedMediaType)
                                                   : textRow(TextRow::linkExpectedMediaTypeQuote));
                        explanation.append(expected != nullptr ? expected : L"");
                        explanation.append(list ? textRow(TextRow::linkButGotQuote)
                                                : textRow(TextRow::linkQuoteButGotQuote));
                        explanation.append(type);
                        explanation.append(textRow(TextRow::linkQuoteInstead));
                    }
                }
            }
        }
        if (found == 0)
            return;
        severity = found;
        if (status != nullptr)
            statusTextOut.setString(status);
        // New text goes in front of the details already there. It is built in a separate string,
        // so replacing the details afterwards loses nothing.
        if (details)
            explanation.appendWord(*details);
        setDetails(explanation);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkMediaTypeFault, e);
    }
}

int32_t LinkClass::getStatusClass() const
{
    switch (statusCode) {
    case statusPassed: return classPassed;
    case statusFailed:
    case statusBadMediaType: return classFailed;
    // Includes the initial statusNotChecked and codes not named above.
    default: return classNotChecked;
    }
}

// Gives the details or the media type; out is left empty when that part is not set or the id is
// another one.
void LinkClass::getString(StrStore &out, int32_t id) const
{
    try {
        out.clear();
        try {
            // The media type is cut at its first ';'. Passing 0 as the second character adds no
            // stop, since findEither ends at the terminating null anyway.
            if (id == partDetails && details)
                out.assign(*details);
            else if (id == partMediaType && mediaType != nullptr)
                out.setStringN(mediaType->getString(), static_cast<size_t>(findEither(mediaType->getString(), L';', 0) -
                                                                           mediaType->getString()));
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::getStringFault, e);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::getStringFault2, e);
    }
}

void LinkClass::setStatus(int32_t code, const wchar_t *newText)
{
    try {
        // A null text keeps the old one, and a code of 0 or less keeps the old code, so either can
        // be changed alone. The text comes first: if interning throws, the code is unchanged.
        if (newText != nullptr)
            statusText = getLinkStatusPool().intern(newText);
        if (code > 0)
            statusCode = code;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setStatusFault, e);
    }
}

void LinkClass::setStatus(int32_t code, const StrStore &newText)
{
    try {
        // Unlike the overload for plain text, this one replaces the text on each call.
        statusText = getLinkStatusPool().intern(newText);
        if (code > 0)
            statusCode = code;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setStatusFault2, e);
    }
}

// Null or empty text frees the details, so a non-null details pointer means there is something to
// show. Otherwise an existing string is reused.
void LinkClass::setDetails(const wchar_t *newText)
{
    try {
        if (newText == nullptr || newText[0] == 0) {
            details.reset();
            return;
        }
        try {
            if (!details)
                details = std::make_unique<StrStore>();
            details->setString(newText);
        } catch (const Exception &e) {
            rethrowWithCode(MessageId::setDetailsFault, e);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setDetailsFault2, e);
    }
}

void LinkClass::setDetails(const StrStore &newText)
{
    setDetails(newText.getString());
}

void LinkClass::setMediaType(const StrStore &newText)
{
    // The link keeps only a pointer to the pool's string, so the pool must outlive it.
    mediaType = getLinkMediaTypePool().intern(newText);
}

const wchar_t *LinkClass::getMediaTypeText() const
{
    // Stands in an empty text for a type not yet set, so callers need no null test.
    return mediaType != nullptr ? mediaType->getString() : StrStoreBase::emptyText();
}

// Runs the full check but uses only the media type. The type is stored before the later tests, so
// it is returned even if, say, the comma is absent; a URI without a type clears out.
void getDataUriMediaType(StrStore &out, const StrStore &uri)
{
    // References are kept as written, so the URI is taken literally.
    LinkClass link(uri.getString(), true);
    link.checkDataUri(nullptr, 0);
    if (link.getMediaType() != nullptr)
        out.assign(*link.getMediaType());
    else
        out.clear();
}
