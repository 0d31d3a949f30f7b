/*
 * Checks the sentences appended to a message: one pointing to browser support data for a feature,
 * and one saying how often the message is displayed. Both are joined to the existing text with a
 * single space, whether or not that text already ends in one. The kind of feature decides the
 * search term, and an input without a note leaves the text as it was.
 */
#include "vocab/SupportNotes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected addresses are built from the library's own base, so a changed base does not break these
// cases.
std::wstring base()
{
    return browserSupportBaseAddress();
}

struct NoteCase {
    const wchar_t *name;
    uint32_t kind;
    std::wstring expected;  // after "Note."
};

TEST(SupportNotes, SearchTermsByKindOfFeature)
{
    const std::wstring end = L" for more information.";
    // Kind 0 means a property here. "marks" has no note as a property but has one as an attribute.
    // For media features the "min-" or "max-" prefix is dropped, so "max-width" searches for
    // "width feature", while a bare "max-" is kept because nothing would remain. Characters
    // outside ASCII are escaped as UTF-8 bytes: U+00E9 becomes %C3%A9.
    const NoteCase cases[] = {
        {L"gap", 0, L" Visit " + base() + L"/#search=gap" + end},
        {L"marks", 0, L""},
        {L"BLEED", 0, L""},
        {L"page", 0, L" Visit " + base() + L"/mdn-css_properties_page" + end},
        {L"page", supportNoteAttribute, L" Visit " + base() + L"/#search=page%20attribute" + end},
        {L"marks", supportNoteAttribute, L" Visit " + base() + L"/#search=marks%20attribute" + end},
        {L"high-contrast-adjust", 0, L" Visit " + base() + L"/#search=forced-color-adjust" + end},
        {L"Size-Adjust", 0, L" Visit " + base() + L"/#search=%40font%20size-adjust" + end},
        {L"loading", supportNoteAttribute, L" Visit " + base() + L"/#search=loading%20attribute" + end},
        {L"onclick", supportNoteAttribute, L" Visit " + base() + L"/#search=onclick" + end},
        {L"required", supportNoteAttribute, L" Visit " + base() + L"/#search=required" + end},
        {L"decoding", supportNoteAttribute, L" Visit " + base() + L"/#search=decoding%20img" + end},
        {L"blocking", supportNoteAttribute, L" Visit " + base() + L"/#search=blocking%20html" + end},
        {L"max-width", supportNoteMediaFeature, L" Visit " + base() + L"/#search=width%20feature" + end},
        {L"min-resolution", supportNoteMediaFeature, L" Visit " + base() + L"/#search=resolution%20feature" + end},
        {L"hover", supportNoteMediaFeature, L" Visit " + base() + L"/#search=hover%20feature" + end},
        {L"max-", supportNoteMediaFeature, L" Visit " + base() + L"/#search=max-%20feature" + end},
        {L"caf\u00E9", 0, L" Visit " + base() + L"/#search=caf%C3%A9" + end},
        {L"", 0, L""},
        {nullptr, 0, L""},
    };
    for (const NoteCase &c : cases) {
        StrStore text(L"Note.");
        appendBrowserSupportNote(text, c.name, c.kind);
        EXPECT_EQ(std::wstring(text.getString()), L"Note." + c.expected) << (c.name ? c.name : L"(null)");
    }
    StrStore spaced(L"Note. ");
    appendBrowserSupportNoteEx(spaced, StrStore(L"gap"), 0);
    EXPECT_EQ(std::wstring(spaced.getString()), L"Note. Visit " + base() + L"/#search=gap for more information.");
    // An empty text gets no leading space.
    StrStore empty;
    appendBrowserSupportNote(empty, L"gap", 0);
    EXPECT_EQ(std::wstring(empty.getString()), L"Visit " + base() + L"/#search=gap for more information.");
}

TEST(SupportNotes, DisplayLimitSentences)
{
    const struct {
        int64_t limit;
        const wchar_t *expected;
    } cases[] = {
        {1, L"Note. This message is displayed only once."},
        {2, L"Note. This message is displayed up to 2 times."},
        {3, L"Note. This message is displayed up to 3 times."},
        {10, L"Note. This message is displayed up to 10 times."},
    };
    // Both methods have to give the same sentence for the same limit; only 1 uses the "only once"
    // wording.
    for (const auto &c : cases) {
        StrStore limit(L"Note.");
        EXPECT_STREQ(limit.appendDisplayLimitNote(c.limit).getString(), c.expected);
        StrStore shown(L"Note.");
        EXPECT_STREQ(shown.appendShownTimesNote(c.limit).getString(), c.expected);
    }
    // A negative count appends nothing, not even the joining space.
    StrStore negative(L"Note.");
    EXPECT_STREQ(negative.appendShownTimesNote(-1).getString(), L"Note.");
    StrStore spaced(L"Note. ");
    EXPECT_STREQ(spaced.appendDisplayLimitNote(1).getString(), L"Note. This message is displayed only once.");
}

}  // namespace
