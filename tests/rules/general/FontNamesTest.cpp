// The font-name operations of the validator built-ins: known fonts with the style-word retry,
// and the availability notes.
#include <gtest/gtest.h>

#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/Utf8.h"
#include "rules/general/FontNames.h"

TEST(FontNames, KnownFontNamesIgnoreCaseAndRetryWithoutStyleWords)
{
    struct Case {
        const wchar_t *name;
        uint32_t flags;
        bool known;
    };
    // clang-format off
    const Case cases[] = {
        {L"cOURIER nEW", 0, true},          // the monospace list, any case
        {L"Roboto Mono Bold", 0, true},     // " bold" removed
        {L"Roboto Mono Bold", 1, false},    // flag 1: no retry
        {L"Roboto Mono Italic", 0, true},   // " italic" removed
        {L"Menlo Bold Condensed", 0, false},  // only " condensed" goes: "menlo bold" is unknown
        {L"Menlo Condensed", 0, true},
        {L"Webdings", 0, true},              // the symbol list
        {L"-apple-system-body", 0, true},    // a system font name
        {L"blinkmacsystemfont", 0, true},
        {L"Arial", 0, true},                 // a vocabulary set
        {L"No Such Typeface", 0, false},
        {L"", 0, false},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(isKnownFontName(c.name, c.flags), c.known) << toUtf8StdString(c.name) << " " << c.flags;
    EXPECT_TRUE(isKnownTypeface(L"Consolas", 1));
}

TEST(FontNames, NotesFollowTheListOrderOneSpaceApart)
{
    StringArrayStore names;
    for (const wchar_t *name : {L"consolas", L"arial", L"TAHOMA"})
        names.appendString(name);
    StrStore notes(L"old text");
    getFontNotes(notes, names);
    const std::string text = toUtf8StdString(notes.getString());
    EXPECT_EQ(text.find("Consolas is a monospace"), 0u) << text;
    EXPECT_NE(text.find("non-Microsoft systems. Tahoma was shipped"), std::string::npos) << text;
    EXPECT_EQ(text.find("old text"), std::string::npos);
    StringArrayStore none;
    getTypefaceNotes(notes, none);
    EXPECT_TRUE(notes.isEmpty());
}
