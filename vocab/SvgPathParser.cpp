/*
 * Recognises SVG path data by recursive descent over one shared cursor, without storing commands
 * or numbers. Groups drive commands, and commands drive their arguments through member-function
 * pointers, down to numbers and separators. A reader that fails restores the cursor, so
 * alternatives can be tried from the same place and the final cursor shows where parsing stopped.
 * describePathDataError reads from that position, so it must run after the parse and while the
 * text is still alive.
 */
#include "vocab/SvgPathParser.h"

#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

bool isWsp(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r';
}

}  // namespace

bool SvgPathParser::parsePathData(const StrStore &text)
{
    start = cursor = afterLeadingSpace = text.getStringPtr();
    if (cursor == nullptr)
        return true;
    skipWsp();
    afterLeadingSpace = cursor;
    readGroups();
    skipWsp();
    // Success means the terminator was reached. With "M0 0 L5" the incomplete lineto is given
    // back, so the cursor stays at offset 5, on the L.
    return *cursor == 0;
}

void SvgPathParser::readGroups()
{
    for (;;) {
        const wchar_t *before = cursor;
        readGroup();
        skipWsp();
        // A pass that moves nothing ends the loop; without this test, text that no reader accepts
        // would repeat it for ever.
        if (cursor == before)
            return;
    }
}

void SvgPathParser::readGroup()
{
    readMoveto();
    skipWsp();
    readDrawtoCommands();
}

void SvgPathParser::readDrawtoCommands()
{
    for (;;) {
        const wchar_t *before = cursor;
        readDrawtoCommand();
        skipWsp();
        if (cursor == before)
            return;
    }
}

void SvgPathParser::readDrawtoCommand()
{
    // The first reader that succeeds ends the chain. Moveto is absent, so an M ends the command
    // loop and opens the next group: "M0 0L5 5M9 9" is read as two groups.
    readClosepath() || readLineto() || readHorizontalLineto() || readVerticalLineto() || readCurveto() ||
        readSmoothCurveto() || readQuadraticCurveto() || readSmoothQuadraticCurveto() || readEllipticalArc();
}

bool SvgPathParser::readCommand(wchar_t letter, bool (SvgPathParser::*argument)())
{
    if (*cursor != letter && *cursor != letter + (L'a' - L'A'))
        return false;
    const wchar_t *before = cursor++;
    skipWsp();
    if (readSequence(argument))
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readSequence(bool (SvgPathParser::*item)())
{
    if (!(this->*item)())
        return false;
    for (;;) {
        const wchar_t *before = cursor;
        readCommaWsp();
        if (!(this->*item)()) {
            // In "L1 2," the comma is read but no pair follows, so the cursor returns to the
            // comma, where describePathDataError can recognise it.
            cursor = before;
            return true;
        }
    }
}

bool SvgPathParser::readMoveto()
{
    return readCommand(L'M', &SvgPathParser::readMovetoArguments);
}

bool SvgPathParser::readMovetoArguments()
{
    if (!readCoordinatePair())
        return false;
    const wchar_t *before = cursor;
    readCommaWsp();
    // Further pairs are optional: "M1 2 3 4" holds two, while in "M1 2 L3 4" the sequence fails at
    // the L and the space is given back.
    if (!readSequence(&SvgPathParser::readCoordinatePair))
        cursor = before;
    return true;
}

bool SvgPathParser::readClosepath()
{
    if (*cursor != L'Z' && *cursor != L'z')
        return false;
    ++cursor;
    return true;
}

bool SvgPathParser::readLineto()
{
    return readCommand(L'L', &SvgPathParser::readCoordinatePair);
}
bool SvgPathParser::readHorizontalLineto()
{
    return readCommand(L'H', &SvgPathParser::readNumber);
}
bool SvgPathParser::readVerticalLineto()
{
    return readCommand(L'V', &SvgPathParser::readNumber);
}
bool SvgPathParser::readCurveto()
{
    return readCommand(L'C', &SvgPathParser::readCurvetoArgument);
}
bool SvgPathParser::readSmoothCurveto()
{
    return readCommand(L'S', &SvgPathParser::readSmoothCurvetoArgument);
}
bool SvgPathParser::readQuadraticCurveto()
{
    return readCommand(L'Q', &SvgPathParser::readQuadraticArgument);
}
bool SvgPathParser::readSmoothQuadraticCurveto()
{
    return readCommand(L'T', &SvgPathParser::readCoordinatePair);
}
bool SvgPathParser::readEllipticalArc()
{
    return readCommand(L'A', &SvgPathParser::readEllipticalArcArgument);
}

bool SvgPathParser::readCurvetoArgument()
{
    const wchar_t *before = cursor;
    // The comma operator drops the result of readCommaWsp, so separators are optional here. A
    // partial set is undone whole: in "C1 2 3 4 5 6 7 8" the first six numbers stay accepted and
    // parsing stops at the 7.
    if (readCoordinatePair() && (readCommaWsp(), readCoordinatePair()) && (readCommaWsp(), readCoordinatePair()))
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readSmoothCurvetoArgument()
{
    const wchar_t *before = cursor;
    if (readCoordinatePair() && (readCommaWsp(), readCoordinatePair()))
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readQuadraticArgument()
{
    return readSmoothCurvetoArgument();
}

bool SvgPathParser::readEllipticalArcArgument()
{
    const wchar_t *before = cursor;
    // The separator before the first flag is required, because a number reads as many digits as it
    // can and would swallow the flag. Flags are single characters and may touch: "5 5 0 01 9 9"
    // gives rotation 0, flags 0 and 1, then the pair 9 9.
    if (readNonnegativeNumber() && (readCommaWsp(), readNonnegativeNumber()) && (readCommaWsp(), readNumber()) &&
        readCommaWsp() && readFlag() && (readCommaWsp(), readFlag()) && (readCommaWsp(), readCoordinatePair()))
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readCoordinatePair()
{
    const wchar_t *before = cursor;
    // A sign or point can start the second number without a separator: "10-20" is 10 and -20, and
    // "1.5.5" is 1.5 and .5.
    if (readNumber() && (readCommaWsp(), readNumber()))
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readNumber()
{
    const wchar_t *before = cursor;
    readSign();
    if (readNonnegativeNumber())
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readNonnegativeNumber()
{
    // The floating form must be tried first; plain digits would take only the 1 of "1.5". For "12"
    // it finds neither point nor exponent and rewinds, and the digit reader takes over.
    return readFloatingPointConstant() || readDigitSequence();
}

bool SvgPathParser::readFloatingPointConstant()
{
    if (readFractionalConstant()) {
        readExponent();
        return true;
    }
    const wchar_t *before = cursor;
    if (readDigitSequence() && readExponent())
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readFractionalConstant()
{
    const wchar_t *before = cursor;
    const bool integer = readDigitSequence();
    if (*cursor == L'.') {
        ++cursor;
        // Digits are needed on at least one side of the point: "5." and ".5" pass, a lone "." does
        // not.
        if (readDigitSequence() || integer)
            return true;
    }
    cursor = before;
    return false;
}

bool SvgPathParser::readExponent()
{
    if (*cursor != L'e' && *cursor != L'E')
        return false;
    const wchar_t *before = cursor++;
    readSign();
    // An "e" without digits is given back, so "1.5e" reads as 1.5 with the cursor on the e.
    if (readDigitSequence())
        return true;
    cursor = before;
    return false;
}

bool SvgPathParser::readDigitSequence()
{
    if (!isDigitChar(*cursor))
        return false;
    while (isDigitChar(*cursor))
        ++cursor;
    return true;
}

bool SvgPathParser::readSign()
{
    if (*cursor == L'+' || *cursor == L'-')
        ++cursor;
    return true;
}

bool SvgPathParser::readFlag()
{
    if (*cursor != L'0' && *cursor != L'1')
        return false;
    ++cursor;
    return true;
}

bool SvgPathParser::readCommaWsp()
{
    if (readWsp()) {
        skipWsp();
        // At most one comma is taken, with white space allowed on both sides; in "1,,2" the second
        // comma makes the next number fail.
        readComma();
        skipWsp();
        return true;
    }
    if (readComma()) {
        skipWsp();
        return true;
    }
    return false;
}

bool SvgPathParser::readComma()
{
    if (*cursor != L',')
        return false;
    ++cursor;
    return true;
}

bool SvgPathParser::readWsp()
{
    if (!isWsp(*cursor))
        return false;
    ++cursor;
    return true;
}

void SvgPathParser::skipWsp()
{
    while (isWsp(*cursor))
        ++cursor;
}

void describePathDataError(const SvgPathParser &parser, StrStore &out)
{
    out.clearAndReserve(256);
    StrStore rest(parser.cursor != nullptr ? parser.cursor : L"");
    rest.normalizeAndTruncate(80);
    out.append(textRow(TextRow::svgPathSvgPathDataParsingError));
    out.append(rest);
    out.append(L"\".");
    // The row text opens the quotation that the lines above close, so the hint about a stray comma
    // follows as a separate sentence.
    if (rest.startsWithChar(L','))
        out.appendWord(textRow(TextRow::svgPathThereExtraMisplacedComma));
}

bool isSvgNumber(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    SvgPathParser parser;
    parser.start = parser.cursor = text;
    // No white space is skipped, so " 5" and "5 " both fail, as does an empty text.
    return parser.readNumber() && *parser.cursor == 0;
}

bool isSvgPercentage(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    SvgPathParser parser;
    parser.start = parser.cursor = text;
    // The character after the cursor is read only once the cursor is known to be on '%', so the
    // test never goes past the terminator.
    return parser.readNumber() && parser.cursor[0] == L'%' && parser.cursor[1] == 0;
}
