// Every link the engine meets becomes a row of the links table, the parallel rule-language
// arrays that rule programs and the end-of-document checks read; a later check can mark a row
// with a status. Links with upper-case hosts or schemes get a note while they are added.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/NarrowChars.h"
#include "core/WideText.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ServerCode.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/Links.h"
#include "engine/nested/NestedDocuments.h"

#include "core/MessageIds.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/LinkState.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "text/UrlClass.h"

// Adds links to a table of parallel columns and finds rows in it again by URL. addLink first
// refuses empty URLs and those with server code, then makes sure the columns are arrays, notes
// capitals, and either appends a row or marks an existing one. Appending leaves the index alone:
// findLinkRow brings it up to date through indexLinkRows when a lookup needs it. The index in
// LinkState holds hashes and row numbers and compares URLs with the table's cells. Links to
// fragments of the same document are also kept apart from the table, and addLinkValue feeds
// addLink from a string or nested arrays.
static void checkLinkCase(ValEngine &engine, const AddLinkArgsClass &args);
static void indexLinkRows(ValEngine &engine);
static int addLinkValueAt(ValEngine &engine, AddLinkArgsClass &args, int depth);

namespace {

// Counted separately for hosts and for schemes, so a run can show up to three notes of each.
constexpr int64_t kCaseNoteLimit = 3;
constexpr int32_t kStatusMarked = 3;

const wchar_t *const kSpecialSchemes[] = {L"http", L"https", L"ftp", L"file", L"gopher", L"ws", L"wss"};

// The URL after leading and before trailing HTML white space.
StrStore trimmedUrl(const StrStore &url)
{
    StrStore text(url);
    text.trimHtmlWhitespace();
    return text;
}

// A data: URL whose media type is a document the validator can check.
bool isDataDocumentUrl(const StrStore &url)
{
    // The type must follow "data:" directly. "data:text/html;charset=utf-8,x" passes, while
    // "data:,x", which names no type, does not.
    const wchar_t *s = url.getString();
    while (*s != 0 && isHtmlWhitespace(*s))
        s++;
    if (!beginsWithAsciiNoCase(s, L"data:"))
        return false;
    s += 5;
    for (const wchar_t *type : {L"text/html", L"text/css", L"image/svg+xml"})
        if (beginsWithAsciiNoCase(s, type))
            return true;
    return false;
}

bool beginsWithSpecialScheme(const wchar_t *s)
{
    for (const wchar_t *scheme : kSpecialSchemes) {
        const size_t n = std::wcslen(scheme);
        if (beginsWithAsciiNoCase(s, scheme) && s[n] == L':')
            return true;
    }
    return false;
}

bool hasAsciiUpperCase(const wchar_t *text)
{
    for (const wchar_t *p = text; *p != 0; p++)
        if (*p >= L'A' && *p <= L'Z')
            return true;
    return false;
}

VarStore *column(LinksTable &table, LinksTable::Column which)
{
    return table.variable(which);
}

// Row numbers are kept plus one in 32 bits, with 0 for none, so the highest row plus one has to
// fit as well.
constexpr int64_t kMaxIndexedRows = UINT32_MAX - 1;

// A URL as the row index compares it: an anchor name is looked up with a '#' before it. A row's
// URL is read where the table keeps it, a byte a character when packed.
struct UrlKey {
    // A view and not a copy: it holds only while the table's cell or the caller's text stays
    // unchanged.
    ElementChars text;
    bool hashMark;
};

template <class Char>
uint32_t urlHash(const Char *text, size_t length, bool hashMark)
{
    // Works on character numbers, not on storage bytes, because a URL must hash alike whether it
    // is packed or wide; otherwise a wide key would miss its packed row.
    uint32_t h = 2166136261u;
    auto step = [&h](uint32_t c) { h = (h ^ c) * 16777619u; };
    // Hashing the mark first gives the name "top" the same hash as a row that holds "#top".
    if (hashMark)
        step(L'#');
    for (size_t i = 0; i < length; i++)
        step(static_cast<uint32_t>(text[i]));
    // The slot is taken from the low bits: fold the high ones in.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

uint32_t urlHash(const UrlKey &key)
{
    const ElementChars &text = key.text;
    return text.wide != nullptr ? urlHash(text.wide, text.length, key.hashMark)
                                : urlHash(text.narrow, text.length, key.hashMark);
}

// Compares b with the part of a that begins at start. The caller must already know that a has
// b.length characters from there on; rowHoldsUrl checks the lengths first.
bool sameChars(const ElementChars &a, size_t start, const ElementChars &b)
{
    if (a.wide != nullptr && b.wide != nullptr)
        return std::wmemcmp(a.wide + start, b.wide, b.length) == 0;
    if (a.narrow != nullptr && b.narrow != nullptr)
        return std::memcmp(a.narrow + start, b.narrow, b.length) == 0;
    // One text is packed and the other wide, so they are compared character by character.
    for (size_t i = 0; i < b.length; i++)
        if (a[start + i] != b[i])
            return false;
    return true;
}

bool rowHoldsUrl(const VarStore &urls, uint32_t row, const UrlKey &key)
{
    const VarArray *cells = urls.getArray();
    ElementChars url;
    if (cells == nullptr || !cells->peekText(row, url))
        return false;
    size_t start = 0;
    // The key "top" with its mark matches the row "#top": after the "#" is checked, 4 - 1 leaves
    // the 3 characters to compare. Refusing an empty cell first also keeps the length subtraction
    // below from wrapping.
    if (key.hashMark) {
        if (url.length == 0 || url[0] != L'#')
            return false;
        start = 1;
    }
    return url.length - start == key.text.length && sameChars(url, start, key.text);
}

// The URL's slot, or the empty slot where it would go.
size_t findUrlSlot(const LinkState &index, const VarStore &urls, const UrlKey &key, uint32_t hash)
{
    // Needs a table that is not empty and whose size is a power of two, so that size - 1 works as
    // a mask. indexLinkRows grows the table before it calls this, and findLinkRow returns early
    // when there are no slots.
    const size_t mask = index.urlSlots.size() - 1;
    // The search ends because growUrlSlots leaves at least a quarter of the slots empty. Comparing
    // hashes first spares reading the cell for most other URLs, and the last row can stand for all
    // rows of its URL.
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const LinkState::UrlSlot &slot = index.urlSlots[i];
        if (slot.last == 0 || (slot.hash == hash && rowHoldsUrl(urls, slot.last - 1, key)))
            return i;
    }
}

// Room for one more URL at most three quarters full; slots move by their kept hash.
void growUrlSlots(LinkState &index)
{
    // With 64 slots the 48th URL still fits (48 * 4 = 192 = 64 * 3), and the 49th doubles the
    // table to 128. An empty table fails the test too and gets its first 64 slots.
    if ((index.urlCount + 1) * 4 <= index.urlSlots.size() * 3)
        return;
    std::vector<LinkState::UrlSlot> slots(std::max<size_t>(64, index.urlSlots.size() * 2));
    const size_t mask = slots.size() - 1;
    for (const LinkState::UrlSlot &slot : index.urlSlots) {
        if (slot.last == 0)
            continue;
        // Each slot stands for a different URL, so moving needs no text comparison, only the next
        // empty place.
        size_t i = slot.hash & mask;
        while (slots[i].last != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
    index.urlSlots = std::move(slots);
}

}  // namespace

// Defined here because the header only declares VarStore, and the unique_ptr to it needs the
// complete type to delete it.
AddLinkArgsClass::~AddLinkArgsClass() = default;

// Calling this marks the place as set, even if nothing is filled in, and addLink then writes the
// line and character cells. To look without that effect, use locationIfPresent.
LocStore &AddLinkArgsClass::getLocation()
{
    if (!location)
        location = std::make_unique<LocStore>();
    presence |= locationSet;
    return *location;
}

// A null text is kept as an empty string and still counts as set.
void AddLinkArgsClass::setExpectedMediaType(const wchar_t *text)
{
    if (!expectedMediaType)
        expectedMediaType = std::make_unique<VarStore>();
    presence |= expectedMediaTypeSet;
    expectedMediaType->setWcs(text != nullptr ? text : L"");
}

void ensureLinksTable(ValEngine &engine)
{
    if (!engine.rules().linksTable.isBound())
        engine.rules().linksTable.bind(ruleVariables(engine));
    // Runs before every add, since the code after it writes to the columns as arrays. A column
    // that is already an array keeps its rows; any other value is replaced by an empty array.
    for (int i = 0; i < LinksTable::columnCount; i++) {
        VarStore *value = engine.rules().linksTable.variable(static_cast<LinksTable::Column>(i));
        if (value != nullptr && !value->isArray())
            value->setToEmptyArray();
    }
}

static void checkLinkCase(ValEngine &engine, const AddLinkArgsClass &args)
{
    // Most links are relative: the URL is trimmed into a copy only when its scheme is special
    // and it has a capital, which white space at either end does not change.
    const wchar_t *start = args.urlText->getString();
    while (isHtmlWhitespace(*start))
        start++;
    if (!beginsWithSpecialScheme(start) || !hasAsciiUpperCase(start))
        return;
    const StrStore url = trimmedUrl(*args.urlText);
    LocStore place;
    // The record's own place comes first, then the place of the attribute's value. Without a line
    // number from either there is no note, and the link is not counted.
    if (args.hasValidLocation())
        place = *args.locationIfPresent();
    else if (args.attribute != nullptr)
        args.attribute->fillValueLocation(place);
    if (place.getLine() <= 0)
        return;
    UrlClass parsed(url, nullptr);
    if (parsed.hasError())
        return;
    const bool moreInfo = showMoreInfoLinks(engine);
    if (parsed.hostHasUpperCase() && parsed.getHost() != nullptr) {
        // Called for each such link, even past the limit: the first three are shown and later ones
        // only counted.
        const int64_t count = addInfoText(engine, L"addlinkhostnamecontainsUPPERCASEmsgcount");
        if (count <= kCaseNoteLimit) {
            const StrStore host(*parsed.getHost());
            StrStore text;
            MessageTable::compose(text, MessageTable::sentence(L"links-host-uppercase"),
                                  {.text1 = host.getString(), .text1Length = host.length()});
            if (moreInfo)
                text.append(MessageTable::sentence(L"links-host-uppercase-advice"));
            text.appendShownTimesNote(kCaseNoteLimit);
            addWarningEx(*engine.getInterpreter(), 1, MessageId::checkLinkCaseWarning, 11, text, &place);
        }
    }
    if (parsed.schemeHasUpperCase()) {
        const int64_t count = addInfoText(engine, L"addlinkschemecontainsUPPERCASEmsgcount");
        if (count <= kCaseNoteLimit) {
            StrStore scheme(url);
            scheme.truncateAtChar(L':');
            StrStore text;
            MessageTable::compose(text, MessageTable::sentence(L"links-scheme-uppercase"),
                                  {.text1 = scheme.getString(), .text1Length = scheme.length()});
            if (moreInfo)
                text.append(MessageTable::sentence(L"links-scheme-uppercase-advice"));
            text.appendShownTimesNote(kCaseNoteLimit);
            addWarningEx(*engine.getInterpreter(), 1, MessageId::checkLinkCaseWarning2, 11, text, &place);
        }
    }
}

// Indexes only the rows added since the last call, so a run of lookups does not read the whole
// table each time.
static void indexLinkRows(ValEngine &engine)
{
    VarStore *urls = column(engine.rules().linksTable, LinksTable::links);
    int64_t rows = urls != nullptr && urls->isArray() ? static_cast<int64_t>(urls->arraySize()) : 0;
    LinkState &index = engine.linkRows();
    // A table emptied or rebuilt behind the index is indexed anew.
    if (rows < index.indexedRows)
        index.clearIndex();
    // Rows are numbered in 32 bits: a table past that could not be held in memory anyway.
    rows = std::min<int64_t>(rows, kMaxIndexedRows);
    if (rows <= index.indexedRows)
        return;
    // Sized before the loop, which writes to the entries of earlier rows. A 0 means that no later
    // row with the same URL is known.
    index.nextRowOfUrl.resize(static_cast<size_t>(rows), 0);
    const VarArray *cells = urls->getArray();
    for (int64_t row = index.indexedRows; row < rows; row++) {
        ElementChars url;
        // A cell without readable text gets no slot, and since indexedRows moves past it, it is
        // not tried again.
        if (!cells->peekText(static_cast<uint64_t>(row), url))
            continue;
        const UrlKey key{url, false};
        const uint32_t hash = urlHash(key);
        // Must come before the slot is looked up: growing moves the slots and would leave the
        // reference below dangling.
        growUrlSlots(index);
        LinkState::UrlSlot &slot = index.urlSlots[findUrlSlot(index, *urls, key, hash)];
        const auto number = static_cast<uint32_t>(row + 1);
        if (slot.last == 0) {
            slot = LinkState::UrlSlot{number, number, hash};
            index.urlCount++;
            continue;
        }
        // Chains the row behind the URL's former last one. For a URL in rows 2 and 7, the first
        // visit sets firstOpen and last to 3; the second sets nextRowOfUrl[2] and last to 8 and
        // leaves firstOpen at 3.
        index.nextRowOfUrl[slot.last - 1] = number;
        slot.last = number;
        // Here the search had already passed all earlier rows as marked, so the new row is the
        // first open one.
        if (slot.firstOpen == 0)
            slot.firstOpen = number;
    }
    index.indexedRows = rows;
}

int64_t findLinkRow(ValEngine &engine, const StrStore &url, uint32_t kind)
{
    if (!engine.rules().linksTable.isBound())
        return -1;
    indexLinkRows(engine);
    LinkState &index = engine.linkRows();
    VarStore *urls = column(engine.rules().linksTable, LinksTable::links);
    if (index.urlSlots.empty() || urls == nullptr)
        return -1;
    // A name that already begins with "#" is looked up as it is, without a second mark.
    const bool hashMark = (kind & AddLinkArgsClass::kindAnchorName) != 0 && !url.beginsWithChar(L'#');
    const UrlKey key{ElementChars{url.getString(), nullptr, url.length()}, hashMark};
    LinkState::UrlSlot &slot = index.urlSlots[findUrlSlot(index, *urls, key, urlHash(key))];
    if (slot.last == 0)
        return -1;
    VarStore *flags = column(engine.rules().linksTable, LinksTable::flags);
    const VarArray *kinds = flags != nullptr ? flags->getArray() : nullptr;
    // Moves firstOpen past marked rows for good. With a URL in rows 2 and 7, the first status
    // update gets row 2; once addLink has marked it, the next gets row 7, and a third gets -1. If
    // there is no array of kinds, each row counts as open.
    while (slot.firstOpen != 0) {
        const int64_t row = slot.firstOpen - 1;
        // A row's kind is read where it is kept; one that is no integer is read as one.
        int64_t rowKind = 0;
        if (kinds != nullptr && !kinds->peekInt(static_cast<uint64_t>(row), rowKind)) {
            const VarStore *value = kinds->get(static_cast<uint64_t>(row));
            rowKind = value != nullptr ? value->getInt() : 0;
        }
        if ((rowKind & AddLinkArgsClass::kindStatusUpdate) == 0)
            return row;
        slot.firstOpen = index.nextRowOfUrl[static_cast<size_t>(row)];
    }
    return -1;
}

int addLink(ValEngine &engine, AddLinkArgsClass &args)
{
    try {
        if (!args.hasLinkText())
            return 1;
        // Tested before the table is made, so a refused URL leaves no trace in it.
        if (isLinkExcluded(engine, *args.urlText, 1))
            return 2;
        ensureLinksTable(engine);
        checkLinkCase(engine, args);
        // Kinds outside the mask steer this call but are not stored: 0x40020 is kept as 0x20, and
        // 0x3 as 0x1.
        const int64_t stored = static_cast<int64_t>(args.kindFlags & AddLinkArgsClass::storedKindMask);
        if ((args.kindFlags & AddLinkArgsClass::kindStatusUpdate) != 0) {
            const int64_t row = findLinkRow(engine, *args.urlText, args.kindFlags);
            // A status update that finds no open row changes nothing and still answers 0.
            if (row >= 0) {
                column(engine.rules().linksTable, LinksTable::statusIntLocal)
                    ->setElementInt64(static_cast<uint64_t>(row), kStatusMarked);
                // Without a status text the cell keeps what it held.
                if (args.statusText != nullptr)
                    column(engine.rules().linksTable, LinksTable::statusStringLocal)
                        ->setElementWcs(static_cast<uint64_t>(row), args.statusText);
                // Replaces the row's former kind instead of adding to it. The status bit in the
                // new value is what makes findLinkRow pass over this row from now on.
                column(engine.rules().linksTable, LinksTable::flags)
                    ->setElementInt64(static_cast<uint64_t>(row), stored);
            }
        } else {
            VarStore *urls = column(engine.rules().linksTable, LinksTable::links);
            // The row number is read from the URL column before it grows and then used for every
            // column, which keeps the arrays parallel. The place and media type are written only
            // when given, so those columns can be shorter than the URL column.
            const uint64_t row = urls->arraySize();
            // A page's every link is a row: the cells are kept packed until a program reads them.
            urls->setElementStrPacked(row, *args.urlText);
            column(engine.rules().linksTable, LinksTable::types)->setElementStrPacked(row, args.typeText);
            column(engine.rules().linksTable, LinksTable::flags)->setElementIntPacked(row, stored);
            if (const LocStore *place = args.locationIfPresent()) {
                column(engine.rules().linksTable, LinksTable::line)->setElementIntPacked(row, place->getLine());
                column(engine.rules().linksTable, LinksTable::character)->setElementIntPacked(row, place->getColumn());
            }
            if ((args.presence & AddLinkArgsClass::expectedMediaTypeSet) != 0 && args.expectedMediaType &&
                args.expectedMediaType->isString())
                column(engine.rules().linksTable, LinksTable::expectedMediaType)
                    ->setElementStrPacked(row, *args.expectedMediaType->getStringIfString());
            if ((args.presence & AddLinkArgsClass::sameDocument) != 0 && args.urlText->beginsWithChar(L'#')) {
                LinkState &state = engine.linkRows();
                LinkState::FragmentLink fragment;
                // Without a place the fragment is still kept, with placed left at 0.
                if (const LocStore *place = args.locationIfPresent()) {
                    fragment.placed = 1;
                    fragment.place = *place;
                }
                // Fills in the start, length and form, so it must come before push_back copies the
                // record. If it refuses, only the fragment entry is left out; the table's row
                // stays.
                if (state.keepFragmentUrl(fragment, args.urlText->getString(), args.urlText->length()))
                    state.fragmentLinks.push_back(fragment);
            }
        }
        // Tests the caller's kind and not the stored one, from which the mask has removed this
        // bit.
        if ((args.kindFlags & AddLinkArgsClass::kindDataDocument) != 0 && isDataDocumentUrl(*args.urlText))
            checkDataUrlDocument(engine, args);
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::addLinkFault, e);
    }
}

int addLinkValue(ValEngine &engine, AddLinkArgsClass &args)
{
    return addLinkValueAt(engine, args, 0);
}

static int addLinkValueAt(ValEngine &engine, AddLinkArgsClass &args, int depth)
{
    // Arrays inside arrays may come from decoded document JSON: their depth is bounded.
    constexpr int kDepthLimit = 1000;
    const VarStore *value = args.value;
    if (value == nullptr)
        return 1;
    // The string stands in for the record's URL during the call and the former pointer is put
    // back, so the caller can go on using the record. The links of one array share its type text,
    // kind and place.
    if (const StrStore *text = value->getStringIfString()) {
        const StrStore *saved = args.urlText;
        args.urlText = text;
        const int answer = addLink(engine, args);
        args.urlText = saved;
        return answer;
    }
    // Strings are handled before this test, so the limit applies to arrays alone: those at depths
    // 0 to 999 are opened, and one at depth 1000 is passed over.
    if (!value->isArray() || depth >= kDepthLimit)
        return 1;
    // The answers for single elements are dropped: an array gives 3 even if it is empty or none of
    // its links was added.
    for (uint64_t i = 0; i < value->arraySize(); i++) {
        const VarStore *element = value->getArrayElement(i);
        if (element == nullptr)
            continue;
        args.value = element;
        addLinkValueAt(engine, args, depth + 1);
        args.value = value;
    }
    return 3;
}

bool LinkState::keepFragmentUrl(FragmentLink &link, const wchar_t *url, size_t length)
{
    // The largest number that the 30-bit length field of a fragment link can hold.
    constexpr size_t kMaxKept = (size_t{1} << 30) - 1;
    const size_t start = fragmentBytes.size();
    // The length is checked first, so the subtractions cannot wrap, and comparing this way avoids
    // adding up to a sum that might overflow.
    if (length > kMaxKept || start > UINT32_MAX - length || fragmentWide.size() > UINT32_MAX - length)
        return false;
    // The bytes are written on trial, straight into the shared store, which spares a first pass
    // over the URL.
    fragmentBytes.resize(start + length);
    const uint32_t seen = narrowChars(url, length, reinterpret_cast<unsigned char *>(fragmentBytes.data() + start));
    link.length = static_cast<uint32_t>(length);
    // Below 0x100 each character fits a byte: a URL with 0xE9 stays packed, while one with 0x3C0
    // goes to the wide store.
    if (seen < 0x100) {
        link.start = static_cast<uint32_t>(start);
        return true;
    }
    // Takes the trial bytes back, so the next packed URL begins where this one would have. The
    // wide start counts characters, not bytes.
    fragmentBytes.resize(start);
    link.wide = 1;
    link.start = static_cast<uint32_t>(fragmentWide.size());
    fragmentWide.append(url, length);
    return true;
}

// The link must come from this same state, because it holds only an offset and a length into its
// stores. The former content of out is replaced.
void LinkState::fragmentUrl(const FragmentLink &link, std::wstring &out) const
{
    if (link.wide != 0) {
        out.assign(fragmentWide, link.start, link.length);
        return;
    }
    out.resize(link.length);
    // Going through unsigned char keeps 0xE9 as 0xE9; a signed char would turn it into a negative
    // number.
    for (uint32_t i = 0; i < link.length; i++)
        out[i] = static_cast<unsigned char>(fragmentBytes[link.start + i]);
}
