/*
 * Checks a tel: URI in one pass from left to right and sorts what it finds into errors, warnings
 * and notes. The constructor runs the whole parse: parse() tests the scheme, has the number read
 * as global or local, then the parameters, and last judges the totals. The read methods share
 * cursor, which points into text, and leave it on the first character they do not accept. Text
 * must therefore not change while they run.
 */
#include "vocab/TelUriParser.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

// wcschr also finds the null that ends its list, so without the test for 0 the end of the text
// would count as a mark and the loops would run past it. The same holds for the next two tests.
bool isMark(wchar_t c)
{
    return c != 0 && std::wcschr(L"-_.!~*'()", c) != nullptr;
}
bool isReserved(wchar_t c)
{
    return c != 0 && std::wcschr(L"$&+,/:;=?@", c) != nullptr;
}
bool isParamUnreserved(wchar_t c)
{
    return c != 0 && std::wcschr(L"$&+/:[]", c) != nullptr;
}
// p[2] is read only once p[1] has proved to be a hex digit, so a '%' as the last character does
// not lead past the null.
bool isPercentEscape(const wchar_t *p)
{
    return p[0] == L'%' && isHexDigitChar(p[1]) && isHexDigitChar(p[2]);
}
bool isHexLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

}  // namespace

TelUriParser::TelUriParser(const wchar_t *uri) : text(uri != nullptr ? uri : L"")
{
    text.trimHtmlWhitespace();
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

// Takes one separator and counts it. For other characters it returns false with cursor unmoved,
// which the digit loops use as their end.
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
        addError(MessageId::telDoesBeginTelError, textRow(TextRow::telDoesBeginTel));
        return;
    }
    cursor += 4;
    if (*cursor == 0) {
        addError(MessageId::telMissingTelephoneNumberAfterTelError,
                 textRow(TextRow::telMissingTelephoneNumberAfterTel));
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

    // Whatever stopped the readers is reported here: "tel:12 34" stops at the space and gets the
    // message for spaces, "tel:12x" reports the rest, "x", shortened when it is long.
    if (!hasError() && *cursor != 0) {
        if (*cursor == L' ') {
            addError(MessageId::spaceCharacterSFoundError, textRow(TextRow::telSpaceCharactersFound));
        } else {
            StrStore rest(cursor);
            rest.truncateWithEllipsis(32);
            StrStore problem(textRow(TextRow::telExtraCharacters));
            problem.append(rest);
            problem.append(textRow(TextRow::telAfterTelephoneNumber));
            addError(MessageId::parseError, problem);
        }
    }
    // Extension digits are not in digits, so "+12125550100;ext=1234" counts 11. The rule for a
    // leading 1 comes first: "+1234567" is told that 11 digits are expected, not that the minimum
    // is 8.
    if (!hasError() && (seen & seenGlobal)) {
        if (firstDigit == L'1' && digits != 11) {
            StrStore problem(textRow(TextRow::telExpected11DigitsIncludingCountry));
            if (digits <= 10)
                problem.append(textRow(TextRow::telOnly));
            problem.appendULong(digits);
            addError(MessageId::parseError2, problem);
        } else if (digits <= 7) {
            StrStore problem(textRow(TextRow::telEnoughDigitsExpectedMinimum8));
            problem.appendULong(digits);
            problem.appendChar(L')');
            addError(MessageId::parseError3, problem);
        } else if (digits > 15) {
            StrStore problem(textRow(TextRow::telTooManyDigitsExpectedMaximum));
            problem.appendULong(digits);
            problem.appendChar(L')');
            addError(MessageId::parseError4, problem);
        }
    }
    // Only the totals are compared. Parentheses in an extension count too, but those in other
    // parameter values do not, as they are read there as marks.
    if (!hasError() && !hasWarning() && openParens != closeParens) {
        StrStore problem(textRow(TextRow::telMismatchedParentheses));
        problem.appendULong(openParens);
        problem.append(textRow(TextRow::telLeftParentheses));
        problem.appendULong(closeParens);
        problem.append(textRow(TextRow::telRightParentheses));
        warnings.addProblem(problem);
        messageId = MessageId::parseId;
    }
    // Notes bypass addError, so messageId stays -1 for a URI that has nothing but notes.
    if (!hasError() && !hasWarning()) {
        if (!(seen & seenGlobal))
            notes.addProblemText(textRow(TextRow::telInternationalNoInternationalCallPrefix));
        if (hexDigits != 0)
            notes.addProblemText(textRow(TextRow::telContainsHexadecimalPhoneDigits));
    }
}

void TelUriParser::readGlobalDigits()
{
    ++cursor;
    if (*cursor == 0) {
        addError(MessageId::telMissingGlobalTelephoneNumberAfterError,
                 textRow(TextRow::telMissingGlobalTelephoneNumberAfter));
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
    // Separators alone, as in "+-.", move cursor but leave runDigits at 0.
    if (runDigits == 0)
        addError(MessageId::missingRequiredDigitSError, textRow(TextRow::telMissingRequiredDigits));
}

// A hex letter counts in both digits and hexDigits: "*6A#" gives 2 digits, 1 hex digit and 2
// separators.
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
    // Each reader steps past at least the ';', so the loop ends. An error does not stop it.
    while (*cursor == L';') {
        // The '=' is part of the match, so ";extra=1" and a bare ";ext" go to readOtherParameter.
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
        addError(MessageId::telExtParameterAppearsMoreThanError, textRow(TextRow::telExtParameterAppearsMoreThan));
    seen |= seenExtension;
    // The number has left its own count here, which would hide a missing extension.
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
        addError(MessageId::missingExtensionAfterExtError, textRow(TextRow::telMissingExtension));
}

void TelUriParser::readSubaddress()
{
    cursor += 6;
    if ((seen & seenSubaddress) && !hasError())
        addError(MessageId::telIsdnSubaddressParameterAppearsMoreError,
                 textRow(TextRow::telIsdnSubaddressParameterAppearsMore));
    seen |= seenSubaddress;
    uint64_t units = 0;
    // An escape is three characters but one unit: "a%20b" gives 3. As ';' and '=' are accepted
    // too, "4;ext=5" is one subaddress of 7 units.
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
        addError(MessageId::missingSubaddressAfterIsubError, textRow(TextRow::telMissingSubaddress));
}

void TelUriParser::readOtherParameter()
{
    ++cursor;
    if (*cursor == 0) {
        addError(MessageId::telMissingParameterNameAfterError, textRow(TextRow::telMissingParameterNameAfter));
        return;
    }
    const wchar_t *name = cursor;
    while (isAsciiLetterOrDigit(*cursor) || *cursor == L'-')
        ++cursor;
    if (cursor == name) {
        addError(MessageId::telBadParameterNameAfterError, textRow(TextRow::telBadParameterNameAfter));
        return;
    }
    // A name without a value is a complete parameter.
    if (*cursor != L'=')
        return;
    ++cursor;
    if (*cursor == 0) {
        addError(MessageId::telMissingParameterValueAfterError, textRow(TextRow::telMissingParameterValueAfter));
        return;
    }
    const wchar_t *value = cursor;
    // Neither ';' nor '=' belongs to a value: ";a=b;c=d" goes on with the next parameter, while
    // ";a=b=c" leaves "=c" for parse() to report.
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
        addError(MessageId::telBadParameterValueAfterError, textRow(TextRow::telBadParameterValueAfter));
}
