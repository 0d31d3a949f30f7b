#pragma once
// The message flag word: the first argument of every message helper of the interpreter, kept
// whole as the stored message's flags. The rows of data/messages name these bits (flags=...).
#include <cstdint>

enum class MessageFlag : uint32_t {
    none = 0,
    show = 0x1,                // without it nothing is stored or printed
    css = 0x2,                 // a CSS message
    messageIdFollows = 0x4,    // MessageEx() syntax only: removed before the message is built
    noCategoryArgument = 0x8,  // MessageEx() syntax only: removed before the message is built
    accessibility = 0x10,      // set by the funnel with any WCAG priority or level
    wcag1Priority1 = 0x20,
    wcag1Priority2 = 0x40,
    wcag1Priority3 = 0x80,
    promoteToError = 0x100,  // an error in standards-compliant mode
    tidy = 0x200,
    forced = 0x400,  // kept past the store's filters and limits
    nsgmls = 0x800,
    php = 0x1000,
    firstComment = 0x2000,  // sorted before the other comments
    first = 0x4000,         // sorted before all messages without it
    wcag2LevelA = 0x8000,
    wcag2LevelAA = 0x10000,
    wcag2LevelAAA = 0x20000,
    promoteToWarning = 0x40000,  // a warning in standards-compliant mode
    javaScriptLint = 0x80000,
    categoryBit40 = 0x100000,  // the stored message's category bit 0x40
    xml = 0x200000,
    jsLint = 0x400000,
    parsingProblem = 0x800000,  // the engine's WCAG parsing note comes first
    jsHint = 0x1000000,
    splitText = 0x2000000,  // "statement||explanation||"
    raiseIdOnPromotion = 0x4000000,
    // Groups the funnel tests together.
    wcag1Priorities = 0xE0,
    wcag2Levels = 0x38000,
};

constexpr uint32_t flagWord(MessageFlag flag)
{
    return static_cast<uint32_t>(flag);
}
constexpr MessageFlag operator|(MessageFlag a, MessageFlag b)
{
    return static_cast<MessageFlag>(flagWord(a) | flagWord(b));
}
constexpr bool hasFlag(uint32_t word, MessageFlag flag)
{
    return (word & flagWord(flag)) != 0;
}
