#pragma once
// SVG path data (the d attribute of path elements and the string of CSS path()), by the path
// grammar of SVG 1.1. A failed parse stops after the last complete command: a command whose
// arguments do not parse is given back whole, letter included.
#include <cstdint>

class StrStore;

class SvgPathParser {
public:
    // A null or all-white-space text is valid. The text must outlive the parser's cursor use.
    bool parsePathData(const StrStore &text);
    // Where the parse stopped, in characters from the start.
    int64_t getErrorOffset() const { return cursor - start; }
    // The parse read something beyond the leading white space (callers report nothing otherwise).
    bool hasProgress() const { return cursor > afterLeadingSpace; }

    // The grammar. Each member reads at the cursor; one that fails puts the cursor back.
    void readGroups();
    void readGroup();
    void readDrawtoCommands();
    void readDrawtoCommand();
    bool readMoveto();
    bool readMovetoArguments();
    bool readClosepath();
    bool readLineto();
    bool readHorizontalLineto();
    bool readVerticalLineto();
    bool readCurveto();
    bool readSmoothCurveto();
    bool readQuadraticCurveto();
    bool readSmoothQuadraticCurveto();
    bool readEllipticalArc();
    bool readCurvetoArgument();
    bool readSmoothCurvetoArgument();
    bool readQuadraticArgument();
    bool readEllipticalArcArgument();
    bool readCoordinatePair();
    bool readNumber();
    bool readNonnegativeNumber();
    bool readFloatingPointConstant();
    bool readFractionalConstant();
    bool readExponent();
    bool readDigitSequence();
    bool readSign();
    bool readFlag();
    bool readCommaWsp();
    bool readComma();
    bool readWsp();
    void skipWsp();

    const wchar_t *cursor = nullptr;
    const wchar_t *afterLeadingSpace = nullptr;
    const wchar_t *start = nullptr;

private:
    // A command letter (either case), white space, then a sequence of arguments.
    bool readCommand(wchar_t letter, bool (SvgPathParser::*argument)());
    // item, then (comma-wsp? item)*; a separator after the last item is given back.
    bool readSequence(bool (SvgPathParser::*item)());
};

// out = "An SVG path data parsing error occurred in or near "..."." for where the parse stopped,
// the rest of the text normalised and cut to 80 characters.
void describePathDataError(const SvgPathParser &parser, StrStore &out);

// The whole text is one path-data number (a sign, digits, a fraction, an exponent).
bool isSvgNumber(const wchar_t *text);
// The same number followed by '%'.
bool isSvgPercentage(const wchar_t *text);
