#include "vocab/TelUriParser.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/WideText.h"

namespace {

bool isMark(wchar_t c) { return c != 0 && std::wcschr(L"-_.!~*'()", c) != nullptr; }
bool isReserved(wchar_t c) { return c != 0 && std::wcschr(L"$&+,/:;=?@", c) != nullptr; }
bool isParamUnreserved(wchar_t c) { return c != 0 && std::wcschr(L"$&+/:[]", c) != nullptr; }
bool isPercentEscape(const wchar_t *p) { return p[0] == L'%' && isHexDigitChar(p[1]) && isHexDigitChar(p[2]); }
bool isHexLetter(wchar_t c) { return (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

}  // namespace

TelUriParser::TelUriParser(const wchar_t *uri) : text(uri != nullptr ? uri : L"")
{
    text.trim();
    parse();
}

void TelUriParser::addError(int32_t id, const wchar_t *problem)
{
    errors.addProblemText(problem);
    messageId = id;
}

void TelUriParser::addError(int32_t id, const StrStore &problem)
{
    errors.addProblem(problem);
    messageId = id;
}

bool TelUriParser::readVisualSeparator()
{
    const wchar_t c = *cursor;
    if (c != L'(' && c != L')' && c != L'-' && c != L'.')
        return false;
    if (c == L'(')
        ++openParens;
    else if (c == L')')
        ++closeParens;
    ++separators;
    ++cursor;
    return true;
}

void TelUriParser::parse()
{
    cursor = text.getString();
    if (!beginsWithAsciiNoCase(cursor, L"tel:")) {
        addError(2018012504, L"does not begin with tel:");
        return;
    }
    cursor += 4;
    if (*cursor == 0) {
        addError(2018012503, L"missing telephone number after tel:");
        return;
    }
    if (*cursor == L'+') {
        seen |= seenGlobal;
        readGlobalDigits();
    } else {
        readLocalDigits();
    }
    if (!hasError())
        readParameters();

    if (!hasError() && *cursor != 0) {
        if (*cursor == L' ') {
            addError(2023062706, L"space character(s) found");
        } else {
            StrStore rest(cursor);
            rest.truncateWithEllipsis(32);
            StrStore problem(L"extra characters \"");
            problem.append(rest);
            problem.append(L"\" after the telephone number");
            addError(2018012514, problem);
        }
    }
    if (!hasError() && (seen & seenGlobal)) {
        if (firstDigit == L'1' && digits != 11) {
            StrStore problem(L"expected 11 digits (including country code) in phone number but has ");
            if (digits <= 10)
                problem.append(L"only ");
            problem.appendULong(digits);
            addError(2018012703, problem);
        } else if (digits <= 7) {
            StrStore problem(L"not enough digits (expected a minimum of 8 digits but only has ");
            problem.appendULong(digits);
            problem.appendChar(L')');
            addError(2018012516, problem);
        } else if (digits > 15) {
            StrStore problem(L"too many digits (expected a maximum of 15 digits but has ");
            problem.appendULong(digits);
            problem.appendChar(L')');
            addError(2018012517, problem);
        }
    }
    if (!hasError() && !hasWarning() && openParens != closeParens) {
        StrStore problem(L"mismatched parentheses (");
        problem.appendULong(openParens);
        problem.append(L" left, ");
        problem.appendULong(closeParens);
        problem.append(L" right)");
        warnings.addProblem(problem);
        messageId = 2018012505;
    }
    if (!hasError() && !hasWarning()) {
        if (!(seen & seenGlobal))
            notes.addProblemText(L"not international (no '+' with an international call prefix)");
        if (hexDigits != 0)
            notes.addProblemText(L"contains hexadecimal phone digits");
    }
}

void TelUriParser::readGlobalDigits()
{
    ++cursor;
    if (*cursor == 0) {
        addError(2018012506, L"missing global telephone number after +");
        return;
    }
    runDigits = 0;
    for (;;) {
        if (isDigitChar(*cursor)) {
            ++digits;
            ++runDigits;
            if (firstDigit == 0)
                firstDigit = *cursor;
            ++cursor;
        } else if (!readVisualSeparator()) {
            break;
        }
    }
    if (runDigits == 0)
        addError(2018012507, L"missing required digit(s)");
}

void TelUriParser::readLocalDigits()
{
    for (;;) {
        const wchar_t c = *cursor;
        if (isDigitChar(c) || isHexLetter(c)) {
            if (!isDigitChar(c))
                ++hexDigits;
            ++digits;
            ++runDigits;
            ++cursor;
        } else if (c == L'*' || c == L'#') {
            ++separators;
            ++cursor;
        } else if (!readVisualSeparator()) {
            break;
        }
    }
}

void TelUriParser::readParameters()
{
    while (*cursor == L';') {
        if (beginsWithAsciiNoCase(cursor, L";ext="))
            readExtension();
        else if (beginsWithAsciiNoCase(cursor, L";isub="))
            readSubaddress();
        else
            readOtherParameter();
    }
}

void TelUriParser::readExtension()
{
    cursor += 5;
    if ((seen & seenExtension) && !hasError())
        addError(2018012700, L"the ext parameter appears more than once");
    seen |= seenExtension;
    runDigits = 0;
    for (;;) {
        if (isDigitChar(*cursor)) {
            ++runDigits;
            ++cursor;
        } else if (!readVisualSeparator()) {
            break;
        }
    }
    if (runDigits == 0 && !hasError())
        addError(2018012508, L"missing extension after ;ext=");
}

void TelUriParser::readSubaddress()
{
    cursor += 6;
    if ((seen & seenSubaddress) && !hasError())
        addError(2018012701, L"the ISDN subaddress parameter appears more than once");
    seen |= seenSubaddress;
    uint64_t units = 0;
    for (;;) {
        const wchar_t c = *cursor;
        if (isAsciiLetterOrDigit(c) || isMark(c) || isReserved(c)) {
            ++cursor;
        } else if (isPercentEscape(cursor)) {
            cursor += 3;
        } else {
            break;
        }
        ++units;
    }
    subaddressChars += units;
    if (units == 0)
        addError(2018012509, L"missing subaddress after ;isub=");
}

void TelUriParser::readOtherParameter()
{
    ++cursor;
    if (*cursor == 0) {
        addError(2018012510, L"missing parameter name after ';'");
        return;
    }
    const wchar_t *name = cursor;
    while (isAsciiLetterOrDigit(*cursor) || *cursor == L'-')
        ++cursor;
    if (cursor == name) {
        addError(2018012513, L"bad parameter name after ';'");
        return;
    }
    if (*cursor != L'=')
        return;
    ++cursor;
    if (*cursor == 0) {
        addError(2018012511, L"missing parameter value after '='");
        return;
    }
    const wchar_t *value = cursor;
    for (;;) {
        const wchar_t c = *cursor;
        if (isAsciiLetterOrDigit(c) || isMark(c) || isParamUnreserved(c))
            ++cursor;
        else if (isPercentEscape(cursor))
            cursor += 3;
        else
            break;
    }
    if (cursor == value)
        addError(2018012512, L"bad parameter value after '='");
}
