#pragma once
// Media types (MIME types): the syntax check, the classification against the types that are
// incorrect, obsolete, deprecated, unofficial, for examples only, better replaced or at end of
// life, the problem sentence with its message id and kind, and the file-extension check.
#include <cstdint>

class StrStore;

// What is known about one media-type text; lives on the caller's stack.
class MediaTypeClass {
public:
    // Problem bits.
    enum : uint32_t {
        problemObsolete = 0x1,
        problemDeprecated = 0x2,
        problemUnofficial = 0x4,
        problemIncorrect = 0x8,
        problemBadTopLevelType = 0x10,  // never alone: also sets problemIncorrect
        problemExample = 0x20,
        problemHtml5Recommendation = 0x40,
        problemMostlyUseless = 0x80,
        problemEndOfLife = 0x100,
        problemMissing = 0x200,
        anyProblem = 0x3EF,
    };
    // Syntax options.
    enum : uint32_t {
        syntaxNoParameters = 0x1,  // type/subtype and trailing white space only
        syntaxTrimRetried = 0x2,   // set by the attribute check, not read here
    };
    // Message kinds, as the rule language numbers them.
    enum : int32_t { kindError = 16, kindWarning = 8, kindMessage = 64 };

    // Clears syntaxValid; false for a null or empty text.
    bool checkSyntax(const wchar_t *text);
    void parseSyntax(const wchar_t *text);
    // Fills replacement, problemFlags and messageId; only the part before a ';' counts.
    void classify(const StrStore &text);
    // out = the problem sentence for the full text (parameters included), or empty.
    void describeProblem(StrStore &out, const StrStore &fullText) const;
    int32_t getMessageId(bool asError) const;
    int32_t getMessageKind(bool asError) const;

    bool isObsolete() const { return problemFlags & problemObsolete; }
    bool isDeprecated() const { return problemFlags & problemDeprecated; }
    bool isUnofficial() const { return problemFlags & problemUnofficial; }
    bool isIncorrect() const { return problemFlags & problemIncorrect; }
    bool isBadTopLevelType() const { return problemFlags & problemBadTopLevelType; }
    bool isExample() const { return problemFlags & problemExample; }
    bool isHtml5Recommendation() const { return problemFlags & problemHtml5Recommendation; }
    bool isMostlyUseless() const { return problemFlags & problemMostlyUseless; }
    bool isEndOfLife() const { return problemFlags & problemEndOfLife; }
    bool isMissing() const { return problemFlags & problemMissing; }
    bool hasProblem() const { return (problemFlags & anyProblem) != 0; }
    const wchar_t *getReplacement() const { return replacement; }

    MediaTypeClass &markObsolete() { return mark(problemObsolete); }
    MediaTypeClass &markDeprecated() { return mark(problemDeprecated); }
    MediaTypeClass &markUnofficial() { return mark(problemUnofficial); }
    MediaTypeClass &markIncorrect() { return mark(problemIncorrect); }
    MediaTypeClass &markBadTopLevelType() { return mark(problemBadTopLevelType | problemIncorrect); }
    MediaTypeClass &markExample() { return mark(problemExample); }
    MediaTypeClass &markHtml5Recommendation() { return mark(problemHtml5Recommendation); }
    MediaTypeClass &markMostlyUseless() { return mark(problemMostlyUseless); }
    MediaTypeClass &markEndOfLife() { return mark(problemEndOfLife); }
    MediaTypeClass &markMissing() { return mark(problemMissing); }

    const wchar_t *replacement = nullptr;  // recommended type for the problem found
    bool syntaxValid = false;
    uint32_t syntaxOptions = 0;
    uint32_t problemFlags = 0;
    int32_t messageId = -1;

private:
    MediaTypeClass &mark(uint32_t bits)
    {
        problemFlags |= bits;
        return *this;
    }
};

// The syntax pieces. readMediaTypeToken: option 1 skips white space first; after is the first
// character that is no token character. skipQuotedStringBody: after is the closing quotation
// mark or the end of the text; always true.
bool readMediaTypeToken(MediaTypeClass &record, const wchar_t *text, const wchar_t **after, uint32_t options);
bool skipQuotedStringBody(MediaTypeClass &record, const wchar_t *text, const wchar_t **after);
bool isHttpControlChar(wchar_t c);
bool isHttpSeparator(wchar_t c);
// One of the ten top-level types, followed by '/' or the end; ignores ASCII case.
bool hasKnownTopLevelType(const wchar_t *text);

// A file extension and the media type declared for it (the link checker's record).
struct MediaTypeExtensionCheck {
    enum : uint32_t { alternatives = 0x1 };  // expected lists several quoted types

    // True when the type suits the extension, or nothing is known of the extension. On a
    // mismatch expected receives what was expected.
    bool checkExtension();
    void markAlternatives() { flags |= alternatives; }

    const StrStore *extension = nullptr;  // without the dot
    const StrStore *mediaType = nullptr;
    const wchar_t **expected = nullptr;
    uint32_t flags = 0;
};
