#pragma once
// Tokenised programs written as one line, so that table rows can state a whole token list.
//
// Each token is its text, '|' and its kind, then what it carries:
//   ^     the is-call boolean       >N  flag 1 with target N
//   =V    an integer literal's value, the integer a string literal carries (flag 256), or
//         any other value but 0 (an elseif whose chain is not linked has -1)
//   ~F    a float literal's value   #X  the other token flags, in hexadecimal
//   {..}  the integer parameter list  [..]  the sub-token, written the same way
// A string literal's text is in single quotes.
#include <cstdio>
#include <string>

#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "rules/lang/ZrProgramStore.h"

inline std::string utf8(const StrStore &text)
{
    std::string out;
    text.getStdStringA(out);
    return out;
}

inline std::string tokenText(const ProgramTokenClass &token)
{
    std::string out = token.isStringLiteral() ? "'" + utf8(token) + "'" : utf8(token);
    out += "|" + std::to_string(token.getKind());
    if (token.isCall())
        out += "^";
    if (token.hasTarget())
        out += ">" + std::to_string(token.getIntValue());
    if (token.isIntLiteral() || !token.hasNoAttachedInt() || (!token.hasTarget() && token.getIntValue() != 0))
        out += "=" + std::to_string(token.getIntValue());
    if (token.getKind() == tkFloatLiteral) {
        char number[64];
        std::snprintf(number, sizeof number, "%g", token.getFloatValue());
        out += std::string("~") + number;
    }
    if (uint32_t other = token.getFlags() & ~uint32_t{ProgramTokenClass::hasTargetFlag}) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", other);
        out += std::string("#") + hex;
    }
    if (token.hasIntParams()) {
        out += "{";
        for (uint64_t i = 0; i < token.getIntParamCount(); i++)
            out += (i ? "," : "") + std::to_string(token.getIntParam(i));
        out += "}";
    }
    if (const ProgramTokenClass *sub = token.getSubToken())
        out += "[" + tokenText(*sub) + "]";
    return out;
}

inline std::string programText(const ZrProgramStore &program)
{
    std::string out;
    for (uint64_t i = 0; i < program.getCount(); i++) {
        const ProgramTokenClass *token = program.getToken(i);
        if (i > 0)
            out += " ";
        out += token != nullptr ? tokenText(*token) : std::string("(hole)");
    }
    return out;
}

inline std::string statusText(const ErrorStore *status)
{
    StrStore text;
    if (status != nullptr)
        status->getText(text);
    return utf8(text);
}

// A program tokenised from UTF-8 source.
inline void tokenizeUtf8(ZrProgramStore &program, const std::string &source, uint32_t flags = 0)
{
    StrStoreEx text{StrStore(source.c_str())};
    program.tokenize(text, flags);
}
