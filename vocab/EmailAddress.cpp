/*
 * Checks an e-mail address and answers with a number that the last two functions turn into a
 * problem text and a severity. checkEmailAddress refuses missing text and hands the rest to
 * checkAddress, which strips what the options allow around the address, splits it at the first '@'
 * and passes the halves to checkEmailLocalPart and checkEmailDomain. A domain that starts with '['
 * goes on to checkEmailAddressLiteral. The first negative code ends the check, and a positive one
 * is kept until both halves have passed.
 */
#include "vocab/EmailAddress.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "text/CharacterValidity.h"
#include "vocab/KeywordSets.h"
#include "vocab/NamePredicates.h"

namespace {

// wcschr also finds the terminating null of its list, so a null character has to be excluded
// first.
bool isLocalPartSpecial(wchar_t c)
{
    return c != 0 && std::wcschr(L"!#$%&*+/=?^`{|}~", c) != nullptr;
}

// Letters and digits of a domain label; letters beyond ASCII count for international names.
bool isDomainLetterOrDigit(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || (c >= 128 && std::iswalnum(static_cast<wint_t>(c)));
}

// Works on a copy, because the prefix and the query are cut off in place. The order counts: the
// prefix goes first so that "mailto:#X#" is still seen as a placeholder, and that test precedes
// the search for '@', which would give -4.
int32_t checkAddress(const StrStore &text, uint32_t options, StrStore *domain)
{
    StrStore address(text);
    if (options & emailStripMailto)
        address.removePrefixNoCase(L"mailto:");
    if (!(options & emailNoHashPlaceholder) && address.startsWithChar(L'#') && address.endsWithChar(L'#'))
        return 0;
    const int64_t at = address.findChar(L'@');
    if (at == 0)
        return -3;
    if (at < 0)
        return -4;
    if (options & emailCutQuery) {
        const int64_t query = address.findChar(L'?', at);
        if (query >= 0)
            address.truncateTo(static_cast<size_t>(query));
    }
    if ((options & emailTemplatePlaceholder) && hasTemplatePlaceholder(address.getString()))
        return 2;
    if (options & emailDisplayName) {
        const int64_t open = address.findChar(L'<');
        const int64_t innerAt = open < 0 ? -1 : address.findChar(L'@', open);
        const int64_t close = innerAt < 0 ? -1 : address.findChar(L'>', innerAt);
        if (close >= 0) {
            if (static_cast<uint64_t>(close) + 1 < address.length())
                return -24;
            StrStore inner;
            address.getSubstring(inner, open + 1, close - open - 1);
            // The options for the outer text are removed, so the inner address is checked bare and
            // the call nests once. The placeholder and domain output options stay in force.
            constexpr uint32_t outer = emailCutQuery | emailStripMailto | emailTemplatePlaceholder | emailDisplayName;
            return checkAddress(inner, options & ~outer, domain);
        }
    }
    if (address.length() <= 2)
        return -10;
    // Reported here with its own code, since checkEmailLocalPart would call it a bad character
    // (-17). White space before a display name has already been let through above.
    const wchar_t first = address.firstChar();
    if (first == L' ' || first == L'\t')
        return -14;
    const int32_t local = checkEmailLocalPart(address.getString(), static_cast<uint64_t>(at));
    if (local < 0)
        return local;
    const wchar_t *domainPart = address.getString() + at + 1;
    const int32_t domainResult = checkEmailDomain(domainPart);
    if (domainResult < 0)
        return domainResult;
    // Reached when neither half failed, so domain is left untouched on a negative code and for
    // placeholders.
    if ((options & emailDomainOut) && domain != nullptr)
        domain->setString(domainPart);
    return local != 0 ? local : domainResult;
}

}  // namespace

int32_t checkEmailAddress(const wchar_t *text, uint32_t options, StrStore *domain)
{
    // -1 has no case of its own in getEmailCheckResultText and gets the general bad syntax text.
    if (text == nullptr || *text == 0)
        return -1;
    try {
        return checkAddress(StrStore(text), options, domain);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkEmailAddressFault, e);
    }
}

// An empty local part gives 0 here; checkAddress has refused it before with -3. When both an
// apostrophe and a special character occur, the later one decides: "o'a+b" gives 3 and "a+o'b"
// gives 1.
int32_t checkEmailLocalPart(const wchar_t *text, uint64_t length)
{
    if (length > 64)
        return -15;
    int32_t result = 0;
    for (uint64_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        if (isAsciiLetterOrDigit(c) || c == L'-' || c == L'_')
            continue;
        if (c == L'.') {
            if (i == 0 || i + 1 == length)
                return -16;
            // The test above has ruled out the last position, so reading the next character stays
            // within length.
            if (text[i + 1] == L'.')
                return -18;
        } else if (c == L'\'') {
            result = 1;
        } else if (isLocalPartSpecial(c)) {
            result = 3;
        } else if (c < 128 || !isValidCharacter(static_cast<uint32_t>(c))) {
            return -17;
        }
    }
    return result;
}

int32_t checkEmailDomain(const wchar_t *text)
{
    if (*text == L'[')
        return checkEmailAddressLiteral(text);
    uint64_t total = 0, label = 0;
    const wchar_t *p = text;
    // The loop also ends when a label reaches 64 characters, so 63 is the longest accepted. That
    // is why the label is tested before the total, which is then incomplete.
    for (; *p != 0 && label < 64; ++p, ++total) {
        const wchar_t c = *p;
        if (isDomainLetterOrDigit(c)) {
            ++label;
        } else if (c == L'-') {
            if (label == 0)
                return -22;
            ++label;
        } else if (c == L'.') {
            if (label == 0)
                return -19;
            // A nonzero label means a character was read before this dot, so p[-1] is within the
            // text.
            if (p[-1] == L'-')
                return -22;
            label = 0;
        } else if (c == L'\'') {
            return -12;
        } else if (c == L'@') {
            return -13;
        } else if (c == L'_') {
            return -7;
        } else {
            return -6;
        }
    }
    if (label >= 64)
        return -20;
    if (total >= 256)
        return -21;
    if (total == 0)
        return -19;
    // A name without a dot, such as "localhost", is accepted without looking at the top-level
    // domain.
    const wchar_t *lastDot = std::wcsrchr(text, L'.');
    if (lastDot == nullptr)
        return 0;
    if (lastDot[1] == 0)
        return -19;
    return isKnownTopLevelDomain(lastDot + 1) ? 0 : -11;
}

int32_t checkEmailAddressLiteral(const wchar_t *text)
{
    if (*text != L'[')
        return -23;
    const wchar_t *p = text + 1;
    for (int group = 0; group < 4; ++group) {
        if (group > 0 && *p++ != L'.')
            return -23;
        int digits = 0, value = 0;
        // Reads up to four digits so that "1234" is caught as too long, while value cannot grow
        // past 9999.
        for (; isDigitChar(*p) && digits < 4; ++p, ++digits)
            value = value * 10 + (*p - L'0');
        if (digits == 0 || digits > 3 || value > 255)
            return -23;
    }
    return p[0] == L']' && p[1] == 0 ? 4 : -23;
}

const wchar_t *getEmailCheckResultText(int32_t code)
{
    switch (code) {
    case 0:
    case 2: return nullptr;
    case 1: return textRow(TextRow::emailLocalPartContainsApostropheTechnically);
    case 3: return textRow(TextRow::emailLocalPartContainsSpecialCharacter);
    case 4: return textRow(TextRow::emailDomainPartContainsIpAddress);
    case -3: return textRow(TextRow::emailStartsWithAt);
    case -4: return textRow(TextRow::emailMissingCharacterMustSeparateLocal);
    case -6: return textRow(TextRow::emailDomainPartContainsOneMore);
    case -7: return textRow(TextRow::emailDomainPartContainsInvalidCharacter);
    case -10: return textRow(TextRow::emailTooShortValid);
    case -11: return textRow(TextRow::emailUnrecognizedTopLevelDomain);
    case -12: return textRow(TextRow::emailDomainPartContainsInvalidApostrophe);
    case -13: return textRow(TextRow::emailMoreThanOne);
    case -14: return textRow(TextRow::emailStartsWhitespaceSpaceTab);
    case -15: return textRow(TextRow::emailLocalPartExceeding64Characters);
    case -16: return textRow(TextRow::emailLocalPartStartsEndsCharacter);
    case -17: return textRow(TextRow::emailLocalPartContainsOneMore);
    case -18: return textRow(TextRow::emailLocalPartContainsTwoMore);
    case -19: return textRow(TextRow::emailDomainPartMissingLabelTwo);
    case -20: return textRow(TextRow::emailDomainPartLabelMoreThan);
    case -21: return textRow(TextRow::emailDomainPartTotalLengthExceeding);
    case -22: return textRow(TextRow::emailDomainPartLabelStartsEnds);
    case -23: return textRow(TextRow::emailDomainPartInvalidIpAddress);
    case -24: return textRow(TextRow::emailOneMoreCharactersAfter);
    default: return code < 0 ? textRow(TextRow::emailContainsBadSyntax) : nullptr;
    }
}

// Lists the warning codes alone, so 0 and 2 give true as well.
bool isEmailCheckResultError(int32_t code)
{
    return !(code == 1 || code == 3 || code == 4 || code == -11 || code == -14);
}
