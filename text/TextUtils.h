#pragma once
// Small helpers on wide C strings shared by the checkers: character classes, words for
// messages, a character-frequency similarity and a quoted-token reader. Null texts give false
// or 0 unless stated. Letters, alphanumerics and printables follow the process locale.
#include <cstddef>
#include <cstdint>
#include <string_view>

class StrStore;

// The text holds the part, ignoring ASCII case.
bool containsAsciiNoCase(std::wstring_view text, std::wstring_view part);

// Each run of characters between U+0020 spaces in chars[0, length), as (first, count), in order.
template <typename Visit>
void forEachSpaceSeparated(const wchar_t *chars, size_t length, Visit visit)
{
    for (size_t i = 0; i < length;) {
        if (chars[i] == L' ') {
            i++;
            continue;
        }
        size_t end = i;
        while (end < length && chars[end] != L' ')
            end++;
        visit(chars + i, end - i);
        i = end;
    }
}

// XML 1.0 name characters (without the range above U+FFFF).
bool isNameStartChar(wchar_t c);
bool isNameStartCharExtended(wchar_t c);  // the non-ASCII name-start ranges only
bool isXmlNameChar(wchar_t c);
bool startsWithXmlNameAndSpace(const wchar_t *text);

bool isNameTokenText(const wchar_t *text, uint32_t flags);               // 1: exactly one character
bool isUnquotedAttributeValueText(const wchar_t *text, uint32_t flags);  // 1: exactly one character
bool isHashDelimitedName(const wchar_t *text);
bool containsLetter(const wchar_t *text);
bool containsAsciiDigit(const wchar_t *text);
bool isThreeOrFourCapitals(const wchar_t *text);
// Kind 2: all digits. Kind 4: true when the text is NOT a list of words (a letter, then
// alphanumerics or '-') separated by HTML white space.
bool isTextOfKind(const wchar_t *text, int kind);

int64_t countWords(const wchar_t *text);
int64_t countChar(const wchar_t *text, wchar_t c);

// "a" or "an" for the first letter of the word.
const wchar_t *getIndefiniteArticle(const wchar_t *word);
const wchar_t *getIndefiniteArticleFor(const StrStore *word);  // "" for null
void makePlural(StrStore &out, const wchar_t *word, int64_t n);
void makePluralY(StrStore &out, const wchar_t *stem, int64_t n);

void buildCharacterHistogram(int32_t counts[256], const wchar_t *text);
int32_t characterHistogramSimilarity(const int32_t counts[256], const wchar_t *text);

void getTextBeforeParenthesis(StrStore &out, const wchar_t *text);
int mapTriState(int v);
// Byte offset of sub in text ignoring ASCII case; -1 when absent or either is null.
int64_t findNarrowNoCase(const char *text, const char *sub);

// Reads one token from *cursor: -1 none, 0 plain, 1 quoted, 2 quoted without closing quote.
// For quoted tokens *cursor moves past the opening quote.
int readQuotedToken(const wchar_t **cursor, const wchar_t **tokenEnd, const wchar_t **next);
