#pragma once
// Copying document characters into located texts, one recorded place per run of characters.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStoreEx.h"

// The place of the character p on a line whose first character is lineStart.
LocStore placeOnLine(int64_t line, const wchar_t *lineStart, const wchar_t *p, int64_t length = -1);

// Appends from..to (inclusive) of a document line, the first character at firstPlace. NUL
// characters become U+FFFD, so that the text keeps one character per source column.
void appendSourceRange(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &firstPlace);

// Appends from..to (inclusive, neither null nor holding a NUL), the first character at place: a
// run of a line checked for NULs when it was read.
void appendCleanRun(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &place);

// Appends src[first..last] with the places src records for them.
void appendLocatedRange(StrStoreEx &out, const StrStoreEx &src, int64_t first, int64_t last);

// appendLocatedRange into out as a cleared text holds it: the same characters and places.
void setLocatedRange(StrStoreEx &out, const StrStoreEx &src, int64_t first, int64_t last);

// Records the place of out's character at index, growing the place table by doubling.
void placeAt(StrStoreEx &out, const LocStore &place, int64_t index);

// Replaces out with a copy of src and its places.
void copyLocated(StrStoreEx &out, const StrStoreEx &src);

// Replaces out with text placed at 'place'.
void setLocatedText(StrStoreEx &out, const wchar_t *text, const LocStore &place);

// Located copies of names that must outlive the tag records they come from, kept for reuse so
// that a copy per tag costs no allocation. Each lease nested in another takes its own copy.
class LocatedCopies {
public:
    class Lease {
    public:
        Lease(LocatedCopies &copies, const StrStoreEx &src);
        ~Lease() { copies.inUse--; }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        StrStoreEx &text() { return held; }

    private:
        LocatedCopies &copies;
        StrStoreEx &held;
    };

private:
    StrStoreEx &take(const StrStoreEx &src);
    std::vector<std::unique_ptr<StrStoreEx>> copies;
    size_t inUse = 0;
};
