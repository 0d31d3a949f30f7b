#include "config/ZrNodeArena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "MarkupTestSupport.h"
#include "config/ZrNodeClass.h"

using markup_test::written;

namespace {

StrStoreEx located(const wchar_t *text, int64_t line)
{
    StrStoreEx out;
    out.setText(text, false);
    out.setBaseLoc(LocStore(line, 1));
    return out;
}

// Two roots named "root", one in a pool and one on the heap, for trees that must answer alike.
struct PooledAndHeapRoots {
    PooledAndHeapRoots()
    {
        root.useArena(&pool);
        root.setTagName(L"root");
        heapRoot.setTagName(L"root");
    }
    ZrNodeArena pool;
    ZrNodeClass root;
    ZrNodeClass heapRoot;
};

// A pooled tree answers like a heap tree: names, places, options, texts, indexes; removing,
// copying out and emptying it leave nothing behind (the sanitizer build checks the memory).
TEST(ZrNodeArena, PooledTreeBehavesAsAHeapTree)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        for (int i = 0; i < 40; ++i) {
            ZrNodeClass *item = top->addChildElement(located(L"li", i + 1), 0);
            item->createInt16Options(2);
            item->setInt16Option(1, static_cast<int16_t>(i));
            item->addAttribute(L"n", static_cast<int64_t>(i));
            const StrStoreEx body = located(L"a &amp; b", i + 1);
            item->addChildText(&body, 0);
            item->setEndTagLocation(LocStore(i + 1, 9));
            item->markEndTagSeen();
        }
        top->removeChild(top->getChild(5));
    }
    ASSERT_EQ(root.getChildCount(), 39u);
    for (int64_t i = 0; i < 39; ++i) {
        ZrNodeClass *item = root.getChild(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(root.getIndexInParent(item), i);
        const int expected = i < 5 ? static_cast<int>(i) : static_cast<int>(i) + 1;
        EXPECT_EQ(item->getValue(1), expected);
        EXPECT_EQ(item->getValue(0), -1);
        EXPECT_EQ(item->getAttributeInteger(L"n", 0), expected);
        EXPECT_EQ(item->getEndTagLine(), expected + 1);
        LocStore place;
        item->getTagNameLocation(place);
        EXPECT_EQ(place.getLine(), expected + 1);
        EXPECT_STREQ(item->firstChild()->getDecodedText()->getString(), L"a & b");
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
    EXPECT_GT(pool.getBlockCount(), 0u);

    ZrNodeClass copy(*root.getChild(3));  // a copy leaves the pool
    EXPECT_EQ(copy.getArena(), nullptr);
    EXPECT_EQ(written(copy, 0, 0), written(*heapRoot.getChild(3), 0, 0));

    root.reset(2);
    pool.release();
    root.setTagName(L"again");
    root.addChildElement(L"x", 0)->addChildElement(L"y", 0);
    EXPECT_TRUE(root.firstChild()->firstChild()->isNamed(L"y"));
}

// A heap node added to a pooled parent and a pooled tree far deeper than any stack.
TEST(ZrNodeArena, MixedAndDeepTreesAreDestroyed)
{
    ZrNodeArena pool;
    {
        ZrNodeClass root;
        root.useArena(&pool);
        auto *stranger = new ZrNodeClass();
        stranger->setTagName(L"heap");
        root.addChild(stranger);
        ZrNodeClass *at = &root;
        for (int i = 0; i < 200000; ++i)
            at = at->addChildElement(L"div", 0);
        EXPECT_EQ(at->getDepth(0), 200000);
        root.removeChild(stranger);
        EXPECT_EQ(root.getChildCount(), 1u);
    }
    pool.release();
    EXPECT_EQ(pool.getBlockCount(), 0u);
}

// Names and texts of a pooled tree keep their characters in the pool: their places, a
// compaction, copies out of the pool and empty texts behave as on the heap.
TEST(ZrNodeArena, PooledNamesAndTextsKeepTheirPlaces)
{
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    ZrNodeClass *p = root.addChildElement(located(L"p", 3), 0);
    StrStoreEx body;
    body.appendRangeWithLoc(L"one ", LocStore(3, 4));
    body.appendRangeWithLoc(L"two", LocStore(4, 1));
    body.setPos(2);
    body.setUserFlags(7);
    p->addChildText(&body, 0);
    const StrStoreEx empty;
    p->addChildText(&empty, 0);
    const StrStoreEx comment = located(L"!--#include x--", 5);
    p->addChildText(&comment, 3);

    root.compact();
    const StrStoreEx *text = p->firstChild()->getRawText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getString(), L"one two");
    EXPECT_EQ(text->locationAt(0, 0).getColumn(), 4);
    EXPECT_EQ(text->locationAt(5, 0).getLine(), 4);
    EXPECT_EQ(text->locationAt(5, 0).getColumn(), 2);
    EXPECT_EQ(text->getPos(), 2);
    EXPECT_EQ(text->getUserFlags(), 7u);
    EXPECT_STREQ(p->getChild(1)->getRawText()->getString(), L"");
    EXPECT_TRUE(p->getChild(2)->isPlaceholder());
    EXPECT_STREQ(p->getTagName()->getString(), L"p");
    // A base place with a length, and a plain one, come back as they were.
    StrStoreEx measured;
    measured.setText(L"word", false);
    LocStore span(6, 3);
    span.setLength(4);
    measured.setBaseLoc(span);
    const StrStoreEx *back = p->addChildText(&measured, 0)->getRawText();
    EXPECT_EQ(back->locationAt(0, 0).getLength(), 4);
    EXPECT_EQ(back->locationAt(0, 0).getColumn(), 3);
    const StrStoreEx plain = located(L"word", 7);
    back = p->addChildText(&plain, 0)->getRawText();
    EXPECT_EQ(back->locationAt(0, 0).getLength(), -1);
    EXPECT_EQ(back->getPos(), 0);
    EXPECT_EQ(back->getUserFlags(), 0u);
    p->removeChild(p->lastChild());
    p->removeChild(p->lastChild());

    StrStoreEx collected;
    EXPECT_EQ(p->getTextContent(&collected, 1, nullptr), 0);
    EXPECT_STREQ(collected.getString(), L"one two!--#include x--");
    EXPECT_EQ(collected.locationAt(5, 0).getLine(), 4);

    ZrNodeClass copy(root);
    EXPECT_EQ(copy.getArena(), nullptr);
    EXPECT_EQ(written(copy, 0, 0), written(root, 0, 0));
    EXPECT_TRUE(copy.equals(root));
    const StrStoreEx *copied = copy.firstChild()->firstChild()->getRawText();
    EXPECT_EQ(copied->locationAt(5, 0).getColumn(), 2);
    root.reset(2);
    pool.release();
    EXPECT_STREQ(copy.firstChild()->getTagName()->getString(), L"p");
}

// Shared copies are found again, never confused with other texts of the same slot; objects
// after odd-sized requests keep their alignment.
TEST(ZrNodeArena, SharedCopiesAndAlignment)
{
    ZrNodeArena pool;
    const wchar_t *first = pool.copyChars(L"div", 3, true);
    EXPECT_EQ(pool.copyChars(L"div", 3, true), first);
    EXPECT_NE(pool.copyChars(L"div", 3, false), first);
    EXPECT_STREQ(pool.copyChars(L"divs", 3, true), L"div");
    std::vector<std::pair<std::wstring, const wchar_t *>> copies;
    for (int i = 0; i < 20000; ++i) {
        const std::wstring text = L"t" + std::to_wstring(i % 7000);
        copies.emplace_back(text, pool.copyChars(text.c_str(), text.size(), true));
    }
    for (const auto &[text, chars] : copies)
        EXPECT_EQ(text, std::wstring(chars));
    EXPECT_STREQ(pool.copyChars(L"", 0, true), L"");

    // Slots given back are handed out again for the same size only.
    int **four = pool.takeSlots<int>(4);
    pool.giveBackSlots(four, 4);
    EXPECT_NE(pool.takeSlots<int>(8), four);
    EXPECT_EQ(pool.takeSlots<int>(4), four);
    EXPECT_NE(pool.takeSlots<int>(4), four);

    pool.allocateArray<char>(3);
    auto *number = pool.create<double>(1.5);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(number) % alignof(double), 0u);
    pool.allocateArray<wchar_t>(1);
    void *any = pool.allocate(1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(any) % alignof(std::max_align_t), 0u);
    auto *big = pool.allocateArray<int64_t>(ZrNodeArena::kBlockBytes);  // a block of its own
    big[ZrNodeArena::kBlockBytes - 1] = 1;
    pool.release();
    EXPECT_EQ(pool.getBlockCount(), 0u);
    EXPECT_STREQ(pool.copyChars(L"div", 3, true), L"div");
}

// The table of shared copies grows as copies are made: copies made before it grew are still
// found after. (A later text of the same slot replaces one: 200 texts share fewer slots.)
TEST(ZrNodeArena, SharedCopiesSurviveTheTableGrowing)
{
    ZrNodeArena pool;
    std::vector<std::pair<std::wstring, const wchar_t *>> early;
    for (int i = 0; i < 200; ++i) {
        const std::wstring text = L"early" + std::to_wstring(i);
        early.emplace_back(text, pool.copyChars(text.c_str(), text.size(), true));
    }
    for (int i = 0; i < 60; ++i) {  // the table grows after 56 of them
        const std::wstring text = L"late" + std::to_wstring(i);
        pool.copyChars(text.c_str(), text.size(), true);
    }
    size_t found = 0;
    for (const auto &[text, chars] : early)
        found += pool.copyChars(text.c_str(), text.size(), true) == chars;
    EXPECT_GE(found, 60u);
}

// A released pool's blocks serve the next pool (one pool per checked document would otherwise
// fault in fresh pages each time), and what the next pool makes there finds that pool.
TEST(ZrNodeArena, ReleasedBlocksServeTheNextPool)
{
    constexpr auto blockOf = [](const void *object) {
        return reinterpret_cast<uintptr_t>(object) & ~static_cast<uintptr_t>(ZrNodeArena::kBlockBytes - 1);
    };
    uintptr_t used = 0;
    {
        ZrNodeArena first;
        used = blockOf(first.allocate(64));
        EXPECT_EQ(ZrNodeArena::ownerOf(first.allocate(64)), &first);
    }
    ZrNodeArena second;
    void *made = second.allocate(64);
    EXPECT_EQ(blockOf(made), used);
    EXPECT_EQ(ZrNodeArena::ownerOf(made), &second);
    second.release();
    ZrNodeArena third;
    EXPECT_EQ(ZrNodeArena::ownerOf(third.allocate(64)), &third);
    third.release();
    // Once the kept blocks are freed, a pool takes fresh ones (the sanitizer sees any reuse).
    ZrNodeArena::freeSpareBlocks();
    ZrNodeArena fourth;
    void *fresh = fourth.allocate(64);
    EXPECT_EQ(ZrNodeArena::ownerOf(fresh), &fourth);
    std::memset(fresh, 0, 64);
}

// A pool of many blocks (blocks are mapped a few at a time) gets each block whole, aligned to its
// size and naming its pool, and its blocks serve the next pool once it is released.
TEST(ZrNodeArena, ManyBlocksAreWholeAlignedAndServeTheNextPool)
{
    constexpr size_t piece = ZrNodeArena::kBlockBytes / 8;
    std::vector<uintptr_t> starts;
    {
        ZrNodeArena pool;
        for (int i = 0; i < 200; i++) {
            auto *at = static_cast<unsigned char *>(pool.allocate(piece));
            EXPECT_EQ(ZrNodeArena::ownerOf(at), &pool);
            EXPECT_EQ(ZrNodeArena::ownerOf(at + piece - 1), &pool);
            std::memset(at, i, piece);
            const uintptr_t block = reinterpret_cast<uintptr_t>(at) & ~uintptr_t{ZrNodeArena::kBlockBytes - 1};
            if (starts.empty() || starts.back() != block)
                starts.push_back(block);
        }
        EXPECT_EQ(starts.size(), pool.getBlockCount());
        EXPECT_GT(starts.size(), 16u);
    }
    ZrNodeArena next;
    const auto block = reinterpret_cast<uintptr_t>(next.allocate(64)) & ~uintptr_t{ZrNodeArena::kBlockBytes - 1};
    EXPECT_NE(std::find(starts.begin(), starts.end(), block), starts.end());
    next.release();
    ZrNodeArena::freeSpareBlocks();
}

// Elements of one name share one name string and keep their own places; asking for the name
// entry, adding attributes or copying gives an element its own entry with the same name and
// place. Many distinct names all come back as given.
TEST(ZrNodeArena, ElementsShareTheirNameButNotTheirPlace)
{
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    ZrNodeClass *first = root.addChildElement(located(L"td", 4), 0);
    ZrNodeClass *second = root.addChildElement(located(L"td", 9), 0);
    ZrNodeClass *other = root.addChildElement(located(L"TD", 11), 0);
    EXPECT_EQ(first->getTagName(), second->getTagName());
    EXPECT_NE(first->getTagName(), other->getTagName());
    EXPECT_STREQ(other->getTagName()->getString(), L"TD");
    LocStore place;
    second->getTagNameLocation(place);
    EXPECT_EQ(place.getLine(), 9);
    EXPECT_EQ(first->getElementSourceFlags(), 4);
    EXPECT_EQ(first->getAttributeCount(), 0u);
    EXPECT_EQ(first->getAttributeRecord(1), nullptr);
    EXPECT_EQ(first->findAttribute(L"td", 1), nullptr);

    NodeAttributeClass *entry = second->getAttributeRecord(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->name.getString(), L"td");
    entry->getNameLocation(place);
    EXPECT_EQ(place.getLine(), 9);
    EXPECT_EQ(second->getTagName(), &entry->name);
    first->addAttribute(L"colspan", static_cast<int64_t>(2));
    EXPECT_EQ(first->getAttributeCount(), 1u);
    EXPECT_STREQ(first->getTagName()->getString(), L"td");
    EXPECT_EQ(first->getAttributeInteger(L"colspan", 1), 2);
    first->getTagNameLocation(place);
    EXPECT_EQ(place.getLine(), 4);

    ZrNodeClass copy(*other);
    EXPECT_STREQ(copy.getTagName()->getString(), L"TD");
    copy.getTagNameLocation(place);
    EXPECT_EQ(place.getLine(), 11);
    ZrNodeClass *declaring = root.addChildElement(located(L"xmlns:a", 12), 0);
    EXPECT_TRUE(declaring->declaresNamespacePrefix(StrStore(L"a")));

    // Places beyond 32 bits, or with a length no setter makes, are kept whole; so are those at
    // and past the largest line and column a shared name keeps in its node, and an end tag in
    // its 64 bits.
    struct PlaceCase {
        int64_t line;
        int64_t column;
        int64_t length;
    };
    constexpr int64_t kInNode = (int64_t{1} << 24) - 2;
    constexpr int64_t kPacked = (int64_t{1} << 28) - 2;
    const PlaceCase places[] = {{5, 7, 3},
                                {-1, -1, -1},
                                {int64_t{1} << 33, 2, -1},
                                {3, int64_t{1} << 40, 9},
                                {0, 0, -1},
                                {kInNode, kInNode, 254},
                                {kInNode + 1, 4, 2},
                                {6, kInNode + 1, 2},
                                {7, 8, 255},
                                {kPacked, kPacked, 254},
                                {kPacked + 1, 5, 1},
                                {9, kPacked + 1, 1}};
    for (const PlaceCase &c : places) {
        LocStore where(c.line, c.column);
        where.setLength(c.length);
        StrStoreEx name;
        name.setText(L"td", false);
        name.setBaseLoc(where);
        ZrNodeClass *cell = root.addChildElement(name, 0);
        cell->getTagNameLocation(place);
        EXPECT_EQ(place.getLine(), where.isValid() ? c.line : -1);
        EXPECT_EQ(place.getColumn(), where.isValid() ? c.column : -1);
        EXPECT_EQ(cell->getEndTagLocation().getLine(), -1);
        cell->setEndTagLocation(where);
        const LocStore end = cell->getEndTagLocation();
        EXPECT_EQ(end.getLine(), c.line);
        EXPECT_EQ(end.getColumn(), c.column);
        EXPECT_EQ(end.getLength(), c.length);
        EXPECT_EQ(cell->getEndTagLine(), c.line);
        EXPECT_STREQ(cell->getTagName()->getString(), L"td");
        cell->clearEndTagLocation();
        EXPECT_EQ(cell->getEndTagLine(), 0);
    }

    // Errors of pooled nodes are their own, are copied out and go with the node.
    ZrNodeClass *faulty = root.addChildElement(located(L"b", 20), 0);
    EXPECT_FALSE(faulty->hasErrors());
    EXPECT_EQ(faulty->getErrors(), nullptr);
    faulty->addError(7, L"first");
    faulty->addError(8, L"second");
    EXPECT_TRUE(faulty->hasErrors());
    EXPECT_FALSE(root.hasErrors());
    EXPECT_FALSE(first->hasErrors());
    EXPECT_NE(std::wstring(faulty->getErrorText().getString()).find(L"second"), std::wstring::npos);
    {
        ZrNodeClass copied(*faulty);
        EXPECT_EQ(std::wstring(copied.getErrorText().getString()), std::wstring(faulty->getErrorText().getString()));
    }
    root.removeChild(faulty);
    root.addError(9, L"root");
    EXPECT_TRUE(root.hasErrors());

    std::vector<const StrStore *> names;
    for (int i = 0; i < 5000; ++i) {
        const std::wstring text = L"n" + std::to_wstring(i);
        names.push_back(pool.sharedName(text.c_str(), text.size()));
    }
    for (int i = 0; i < 5000; ++i) {
        const std::wstring text = L"n" + std::to_wstring(i);
        EXPECT_STREQ(names[i]->getString(), text.c_str());
        EXPECT_EQ(pool.sharedName(text.c_str(), text.size()), names[i]);
    }
    root.reset(2);
    pool.release();
}

// Everything of a located string a caller can see: characters, places, cursor, user flags.
std::wstring describe(const StrStoreEx &text)
{
    std::wstring out = text.getString();
    out += L"|loc " + std::to_wstring(text.hasLocData()) + std::to_wstring(text.hasCharLocTable());
    out += L"|pos " + std::to_wstring(text.getPos()) + L"|flags " + std::to_wstring(text.getUserFlags());
    if (text.hasLocData()) {
        for (int64_t i = 0; i <= static_cast<int64_t>(text.length()); ++i) {
            const LocStore place = text.locationAt(i, 0);
            out += L"|" + std::to_wstring(place.getLine()) + L"," + std::to_wstring(place.getColumn()) + L"," +
                   std::to_wstring(place.getLength());
        }
    }
    return out;
}

// The answers a pooled text gives from its pooled form (content tests, the located copy) agree
// with those of the located string built for it and with a heap text's; asking again once the
// string is built changes nothing.
TEST(ZrNodeArena, PooledTextsAnswerAsTheirLocatedStrings)
{
    struct TextCase {
        const wchar_t *first;
        const wchar_t *second;  // on the next line, or null
        int64_t pos;
        uint32_t userFlags;
        int64_t baseLength;
    };
    const TextCase cases[] = {
        {L"  \t ", nullptr, 0, 0, -1},
        {L"a &amp; b", nullptr, 0, 0, -1},
        {L" &#32;&#x20; ", nullptr, 0, 0, -1},  // references that decode to spaces
        {L"  &nbsp;", nullptr, 2, 0, 5},        // one that does not
        {L"& ", nullptr, 0, 0, -1},             // a literal ampersand
        {L" &bogus; ", nullptr, 0, 3, -1},
        {L"\x3000", nullptr, 0, 0, -1},  // space to the C library, not to HTML
        {L"  ", L"  ", 0, 0, -1},
        {L" one", L" &amp;two ", 3, 1, -1},
        {L"&#10;", L"&#9;", 0, 0, 4},
        {L"x", nullptr, 1, 7, 1},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StrStoreEx body;
        body.appendRangeWithLoc(c.first, LocStore(3, 4));
        if (c.second)
            body.appendRangeWithLoc(c.second, LocStore(4, 1));
        if (c.baseLength > 0) {
            LocStore base(3, 4);
            base.setLength(c.baseLength);
            body.setBaseLoc(base);
        }
        body.setPos(c.pos);
        body.setUserFlags(c.userFlags);

        PooledAndHeapRoots roots;
        auto &[pool, root, heapRoot] = roots;
        const ZrNodeClass *pooled = root.addChildText(&body, 0);
        const ZrNodeClass *heap = heapRoot.addChildText(&body, 0);

        StrStoreEx fromPool, fromHeap;
        pooled->getTextWithLocations(fromPool);
        heap->getTextWithLocations(fromHeap);
        EXPECT_EQ(describe(fromPool), describe(body));
        EXPECT_EQ(describe(fromHeap), describe(body));
        bool before[4];
        for (uint32_t flags = 0; flags < 4; ++flags) {
            before[flags] = pooled->hasContent(flags);
            EXPECT_EQ(before[flags], heap->hasContent(flags)) << "flags " << flags;
        }
        LocStore placeBefore, heapPlace;
        pooled->getLocation(placeBefore);
        heap->getLocation(heapPlace);
        EXPECT_EQ(placeBefore.getLine(), heapPlace.getLine());
        EXPECT_EQ(placeBefore.getColumn(), heapPlace.getColumn());

        // Now built and kept: the same answers.
        ASSERT_NE(pooled->getRawText(), nullptr);
        EXPECT_EQ(describe(*pooled->getRawText()), describe(body));
        EXPECT_STREQ(pooled->getDecodedText()->getString(), heap->getDecodedText()->getString());
        for (uint32_t flags = 0; flags < 4; ++flags)
            EXPECT_EQ(pooled->hasContent(flags), before[flags]) << "flags " << flags;
        StrStoreEx again;
        again.setText(L"left over", true);
        again.setPos(4);
        pooled->getTextWithLocations(again);
        EXPECT_EQ(describe(again), describe(body));
    }
}

// A pooled text keeps its length and base place in its node: lengths past 16 bits, places at
// the edges of 32 bits and past them come back whole, a copy out of the pool keeps the text and
// what was learnt of its references, and the node made an element again has no options.
TEST(ZrNodeArena, TextsHeldInTheirNodeKeepLengthAndPlace)
{
    constexpr int64_t kMax32 = INT32_MAX;
    constexpr int64_t kColumn = (int64_t{1} << 27) - 1;
    struct HeldCase {
        size_t length;
        int64_t line;
        int64_t column;
    };
    const HeldCase cases[] = {
        {1, 1, 1},             // one character
        {33, 3, 4},            // longer than the shared copies
        {70000, 2, 9},         // a length that needs more than 16 bits
        {5, kMax32, kMax32},   // a line and a column past the node's
        {5, kMax32 + 1, 3},    // past 32 bits: the place table holds the base
        {5, 7, kMax32 + 5},    // a column past it
        {5, 8, kColumn},       // the largest column kept in the node
        {5, 8, kColumn + 1},   // one past it
        {5, kColumn, 4},       // the largest line kept in the node
        {5, kColumn + 1, 4},   // one past it
        {5, 8, -kColumn - 1},  // the lowest column kept in the node
        {5, 8, -kColumn - 2},  // one below it
        {5, 8, -1},            // no column
    };
    for (const HeldCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " at " << c.line << "," << c.column);
        std::wstring chars(c.length, L'x');
        chars[0] = L'&';
        if (c.length > 4)
            chars.replace(0, 5, L"&amp;");
        StrStoreEx body;
        body.appendRangeWithLoc(chars.c_str(), LocStore(c.line, c.column));

        PooledAndHeapRoots roots;
        auto &[pool, root, heapRoot] = roots;
        ZrNodeClass *pooled = root.addChildText(&body, 0);
        const ZrNodeClass *heap = heapRoot.addChildText(&body, 0);
        StrStoreEx fromPool;
        pooled->getTextWithLocations(fromPool);
        EXPECT_EQ(fromPool.length(), c.length);
        EXPECT_EQ(describe(fromPool), describe(body));
        LocStore place;
        pooled->getLocation(place);
        EXPECT_EQ(place.getLine(), c.line);
        EXPECT_EQ(place.getColumn(), c.column);
        EXPECT_EQ(pooled->hasContent(0), heap->hasContent(0));
        EXPECT_STREQ(pooled->getDecodedText()->getString(), heap->getDecodedText()->getString());

        ZrNodeClass copy(*pooled);
        EXPECT_EQ(describe(*copy.getRawText()), describe(body));
        EXPECT_STREQ(copy.getDecodedText()->getString(), heap->getDecodedText()->getString());

        pooled->setTagName(L"p");
        pooled->createInt16Options(2);
        EXPECT_EQ(pooled->getValue(0), -1);
        EXPECT_EQ(pooled->getValue(1), -1);
        EXPECT_EQ(pooled->getChildCount(), 0u);
        EXPECT_EQ(pooled->getRawText(), nullptr);
    }
}

// A page of one long line: its texts, far to the right, keep their places in their nodes as
// those of a page of many lines do, and need nothing beside them.
TEST(ZrNodeArena, TextsFarAlongOneLineCostOneNodeEach)
{
    constexpr int kTexts = 50000;
    constexpr int64_t kFirstColumn = int64_t{9} << 20;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"p");
    const size_t before = pool.getBlockCount();
    std::vector<ZrNodeClass *> texts;
    for (int i = 0; i < kTexts; ++i) {
        StrStoreEx body;
        body.appendRangeWithLoc(L"ab", LocStore(3, kFirstColumn + 9 * int64_t{i}));
        texts.push_back(root.addChildText(&body, 0));
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    // The node and its slot in the list, not a place table and a record more (twice as much).
    EXPECT_LE(used, static_cast<size_t>(kTexts) * 64);
    for (const int i : {0, kTexts / 2, kTexts - 1}) {
        LocStore place;
        texts[static_cast<size_t>(i)]->getLocation(place);
        EXPECT_EQ(place.getLine(), 3);
        EXPECT_EQ(place.getColumn(), kFirstColumn + 9 * int64_t{i});
    }
}

// The place of any character of a text, read without the located copy, is the copy's: a base
// kept in the node or in the place table, places recorded later in the text, a base length, and
// a text without places, which leaves the answer alone.
TEST(ZrNodeArena, TextPlacesReadWithoutTheCopyAreTheCopys)
{
    constexpr int64_t kPast32 = int64_t{INT32_MAX} + 1;
    struct PlaceCase {
        const wchar_t *first;
        int64_t line;  // 0: no places
        int64_t column;
        const wchar_t *second;  // from 4,1 on, or null
        int64_t baseLength;
    };
    const PlaceCase cases[] = {
        {L"abc", 3, 4, nullptr, -1}, {L" a b", 3, 4, L"cd ", -1}, {L"xy", kPast32, 2, L"z", -1},
        {L"long", 5, 0, L"er", -1},  {L"base", 3, 4, nullptr, 9}, {L"none", 0, 0, nullptr, -1},
    };
    for (const PlaceCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StrStoreEx body;
        if (c.line != 0)
            body.appendRangeWithLoc(c.first, LocStore(c.line, c.column));
        else
            body.setText(c.first, false);
        if (c.second)
            body.appendRangeWithLoc(c.second, LocStore(4, 1));
        if (c.baseLength > 0) {
            LocStore base(c.line, c.column);
            base.setLength(c.baseLength);
            body.setBaseLoc(base);
        }
        PooledAndHeapRoots roots;
        auto &[pool, root, heapRoot] = roots;
        for (const ZrNodeClass *node : {root.addChildText(&body, 0), heapRoot.addChildText(&body, 0)}) {
            StrStoreEx copy;
            node->getTextWithLocations(copy);
            for (int64_t i = 0; i <= static_cast<int64_t>(copy.length()); ++i) {
                LocStore expected(7, 7, 7), read(7, 7, 7);
                if (copy.hasLocData())
                    copy.getLocationChecked(expected, i, 0);
                EXPECT_EQ(node->getTextPlace(read, i), copy.hasLocData()) << i;
                EXPECT_EQ(read.getLine(), expected.getLine()) << i;
                EXPECT_EQ(read.getColumn(), expected.getColumn()) << i;
                EXPECT_EQ(read.getLength(), expected.getLength()) << i;
            }
        }
    }
}

// A long text whose characters are all below U+0100 costs a byte a character in the pool (the
// wide copy took four: 20,000 texts of 200 characters used 17.0 MB against a bound of 5.7 MB).
TEST(ZrNodeArena, ALongLatin1TextCostsAByteACharacter)
{
    constexpr size_t kTexts = 20000;
    constexpr size_t kChars = 200;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    std::wstring chars(kChars, L'a');
    chars[kChars / 2] = L'\xE9';
    const StrStoreEx text = located(chars.c_str(), 1);
    const size_t before = pool.getBlockCount();
    for (size_t i = 0; i < kTexts; ++i)
        root.addChildText(&text, 0);
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, kTexts * (sizeof(ZrNodeClass) + 2 * sizeof(void *) + kChars + 8) + ZrNodeArena::kBlockBytes);
    StrStoreEx back;
    root.lastChild()->getTextWithLocations(back);
    EXPECT_EQ(describe(back), describe(text));
}

// Short texts are mostly distinct words and numbers: each that is not shared costs its node and
// about a byte a character.
TEST(ZrNodeArena, AShortLatin1TextCostsAByteACharacter)
{
    constexpr size_t kTexts = 20000;
    constexpr size_t kChars = 24;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const size_t before = pool.getBlockCount();
    std::wstring chars;
    for (size_t i = 0; i < kTexts; ++i) {
        chars = L"caf\xE9 " + std::to_wstring(i);
        chars.resize(kChars, L'.');
        const StrStoreEx text = located(chars.c_str(), 1);
        root.addChildText(&text, 0);
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, kTexts * (sizeof(ZrNodeClass) + 2 * sizeof(void *) + kChars + 8) + ZrNodeArena::kBlockBytes);
    StrStoreEx back;
    root.lastChild()->getTextWithLocations(back);
    EXPECT_STREQ(back.getString(), chars.c_str());
}

// Pooled texts answer every accessor as heap texts do, whichever width the pool keeps them at:
// the copy out, content tests, decoding, places of each character, the wide and byte peeks, a
// copy of the node, joined collection, and the same again once a reader has asked for the wide
// characters; removing a text leaves its neighbours whole.
TEST(ZrNodeArena, TextsKeptAByteACharacterAnswerAsWideOnes)
{
    const std::wstring longAscii = L"The quick brown fox jumps over the lazy dog, twice: the quick brown fox.";
    const std::wstring latin1 =
        L"Caf\xE9 cr\xE8me br\xFBl\xE9\x65, \xA0na\xEFve \xFF\xDF \x80\x9F and more words after";
    const std::wstring above = L"\x0100";
    struct WidthCase {
        std::wstring first;
        std::wstring second;  // from 4,1 on, when not empty
        bool narrow;          // kept a byte a character
    };
    const WidthCase cases[] = {
        {L"x", L"", true},
        {L"\xFF", L"", true},
        {L"plain ascii", L"", true},
        {L"caf\xE9 \xA0"
         L"cr\xE8me &amp;",
         L"", true},
        {L"ab\x0100", L"", false},
        {L"\x0100", L"", false},
        {std::wstring(L"a\0b", 3), L"", false},  // a NUL: not held
        {std::wstring(32, L'y'), L"", true},     // the longest shared copy
        {std::wstring(31, L'y') + L"\x0100", L"", false},
        {std::wstring(33, L'y'), L"", true},
        {longAscii, L"", true},
        {latin1, L"", true},
        {above + longAscii, L"", false},
        {longAscii.substr(0, 30) + above + longAscii.substr(30), L"", false},
        {longAscii + L"\xFFFF", L"", false},
        {longAscii + L"\x1F600", L"", false},
        {L"  a &amp; b &#233; &eacute; &#x1F600; &bogus; and then a good many more", L"", true},
        {std::wstring(40, L' '), L"", true},            // blank to HTML
        {std::wstring(40, L' ') + L"\xA0", L"", true},  // U+00A0: a space only to the C library
        {longAscii, L" on the next line, &amp; more", true},
        {longAscii.substr(0, 20) + L'\0' + longAscii.substr(20), L"", false},  // a NUL: not held
        {longAscii + L"\r\n\t", L"", true},
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        StrStoreEx body;
        body.appendRangeWithLoc(c.first.data(), c.first.data() + c.first.size() - 1, LocStore(3, 4));
        if (!c.second.empty())
            body.appendRangeWithLoc(c.second.c_str(), LocStore(4, 1));

        PooledAndHeapRoots roots;
        auto &[pool, root, heapRoot] = roots;
        StrStoreEx before;
        before.setText(L"before ", false);
        const ZrNodeClass *pooledBefore = root.addChildText(&before, 0);
        heapRoot.addChildText(&before, 0);
        ZrNodeClass *pooled = root.addChildText(&body, 0);
        const ZrNodeClass *heap = heapRoot.addChildText(&body, 0);
        root.addChildText(&before, 0);
        heapRoot.addChildText(&before, 0);
        // The same text again, whose copy a short text shares.
        const ZrNodeClass *twin = root.addChildText(&body, 0);
        heapRoot.addChildText(&body, 0);

        const unsigned char *bytes = nullptr;
        size_t byteLength = 0;
        bool bytesPlaced = false;
        EXPECT_EQ(pooled->peekTextBytes(bytes, byteLength, bytesPlaced), c.narrow);
        EXPECT_FALSE(heap->peekTextBytes(bytes, byteLength, bytesPlaced));
        if (c.narrow) {
            ASSERT_TRUE(pooled->peekTextBytes(bytes, byteLength, bytesPlaced));
            EXPECT_EQ(std::wstring(bytes, bytes + byteLength), std::wstring(body.getString(), body.length()));
            EXPECT_TRUE(bytesPlaced);
        }
        const unsigned char *pooledBytes = bytes;
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "as kept" : "after the wide peek");
            StrStoreEx fromPool;
            pooled->getTextWithLocations(fromPool);
            EXPECT_EQ(describe(fromPool), describe(body));
            StrStore plain, heapPlain;
            pooled->getText(plain);
            heap->getText(heapPlain);
            EXPECT_EQ(std::wstring(plain.getString(), plain.length()),
                      std::wstring(heapPlain.getString(), heapPlain.length()));
            for (uint32_t flags = 0; flags < 4; ++flags)
                EXPECT_EQ(pooled->hasContent(flags), heap->hasContent(flags)) << "flags " << flags;
            for (int64_t i = 0; i <= static_cast<int64_t>(body.length()); ++i) {
                LocStore read(7, 7, 7), expected(7, 7, 7);
                EXPECT_EQ(pooled->getTextPlace(read, i), heap->getTextPlace(expected, i)) << i;
                EXPECT_EQ(read.getLine(), expected.getLine()) << i;
                EXPECT_EQ(read.getColumn(), expected.getColumn()) << i;
            }
            StrStoreEx joined, heapJoined;
            EXPECT_EQ(root.getTextContent(&joined, 1, nullptr), heapRoot.getTextContent(&heapJoined, 1, nullptr));
            EXPECT_EQ(std::wstring(joined.getString(), joined.length()),
                      std::wstring(heapJoined.getString(), heapJoined.length()));

            const wchar_t *chars = nullptr;
            size_t length = 0;
            bool placed = false;
            const wchar_t *heapChars = nullptr;
            size_t heapLength = 0;
            bool heapPlaced = false;
            ASSERT_TRUE(pooled->peekTextChars(chars, length, placed));
            ASSERT_TRUE(heap->peekTextChars(heapChars, heapLength, heapPlaced));
            EXPECT_EQ(std::wstring(chars, length), std::wstring(heapChars, heapLength));
            EXPECT_EQ(placed, heapPlaced);
            EXPECT_EQ(chars[length], L'\0');
            // Once widened, the node keeps the wide form.
            EXPECT_FALSE(pooled->peekTextBytes(bytes, byteLength, bytesPlaced));
        }
        ZrNodeClass copy(*pooled);
        EXPECT_EQ(describe(*copy.getRawText()), describe(body));
        EXPECT_STREQ(pooled->getDecodedText()->getString(), heap->getDecodedText()->getString());
        EXPECT_STREQ(copy.getDecodedText()->getString(), heap->getDecodedText()->getString());

        // Widening one node leaves its twin's shared bytes as they were.
        const unsigned char *twinBytes = nullptr;
        EXPECT_EQ(twin->peekTextBytes(twinBytes, byteLength, bytesPlaced), c.narrow);
        if (c.narrow && body.length() <= 32) {
            EXPECT_EQ(twinBytes, pooledBytes);
        }

        root.removeChild(pooled);
        ASSERT_EQ(root.getChildCount(), 3u);
        StrStore left;
        pooledBefore->getText(left);
        EXPECT_STREQ(left.getString(), L"before ");
        StrStoreEx twinText;
        twin->getTextWithLocations(twinText);
        EXPECT_EQ(describe(twinText), describe(body));
    }
    // An empty text reads as one.
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    const StrStoreEx empty;
    const ZrNodeClass *pooled = root.addChildText(&empty, 0);
    const unsigned char *bytes = nullptr;
    const wchar_t *chars = nullptr;
    size_t length = 7;
    bool placed = true;
    EXPECT_FALSE(pooled->peekTextBytes(bytes, length, placed));
    ASSERT_TRUE(pooled->peekTextChars(chars, length, placed));
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(placed);
    EXPECT_FALSE(pooled->hasContent(3));
    StrStore plain(L"x");
    pooled->getText(plain);
    EXPECT_EQ(plain.length(), 0u);
}

// Looking up attributes of a bare-named element (never unshared, unshared by a lookup of its
// name, or with a record for its end tag) answers as a heap element does, before and after.
TEST(ZrNodeArena, AttributeLookupsOnBareElementsAnswerAsOnTheHeap)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        top->addChildElement(located(L"td", 4), 0);
        top->addChildElement(located(L"Td", 5), 0)->setEndTagLocation(LocStore(6, 2));
    }
    struct Lookup {
        const wchar_t *name;
        uint32_t flags;
        bool ignoreCase;
    };
    const Lookup lookups[] = {
        {L"id", 0, false}, {L"id", 0, true}, {L"td", 1, false}, {L"TD", 0, false}, {L"tdx", 0, true},
        {L"t", 0, true},   {L"TD", 0, true}, {L"td", 0, false}, {L"Td", 0, false},
    };
    for (int round = 0; round < 2; ++round) {
        for (uint64_t child = 0; child < 2; ++child) {
            for (const Lookup &l : lookups) {
                SCOPED_TRACE(testing::Message() << "round " << round << " child " << child << " "
                                                << StrStore(l.name).getString() << " " << l.flags << l.ignoreCase);
                const ZrNodeClass *pooled = root.getChild(static_cast<int64_t>(child));
                const ZrNodeClass *heap = heapRoot.getChild(static_cast<int64_t>(child));
                NodeAttributeClass *a = l.ignoreCase ? pooled->findAttributeNoCaseWcs(l.name, l.flags)
                                                     : pooled->findAttribute(l.name, l.flags);
                NodeAttributeClass *b =
                    l.ignoreCase ? heap->findAttributeNoCaseWcs(l.name, l.flags) : heap->findAttribute(l.name, l.flags);
                ASSERT_EQ(a != nullptr, b != nullptr);
                if (!a)
                    continue;
                EXPECT_STREQ(a->name.getString(), b->name.getString());
                LocStore pa, pb;
                a->getNameLocation(pa);
                b->getNameLocation(pb);
                EXPECT_EQ(pa.getLine(), pb.getLine());
                EXPECT_EQ(pooled->getAttributeRecord(0), a);
                EXPECT_EQ(pooled->getTagName(), &a->name);
            }
        }
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
}

// Everything a reader sees of an element's attributes, in order: names, kinds, name places,
// values, and each located value's places per character, cursor and flags.
std::wstring attributeView(const ZrNodeClass &element)
{
    std::wstring out;
    auto place = [&out](const LocStore &at) {
        out += L" @" + std::to_wstring(at.getLine()) + L":" + std::to_wstring(at.getColumn()) + L"+" +
               std::to_wstring(at.getLength());
    };
    for (uint64_t i = 0; i <= element.getAttributeCount(); ++i) {
        NodeAttributeClass *record = element.getAttributeRecord(static_cast<int64_t>(i));
        if (!record) {
            out += L"[none]\n";
            continue;
        }
        out +=
            std::wstring(record->name.getString(), record->name.length()) + L" kind " + std::to_wstring(record->kind);
        LocStore at;
        record->getNameLocation(at);
        place(at);
        const StrStore *value = record->getValue();
        out += value ? L" = [" + std::wstring(value->getString(), value->length()) + L"]" : L" (no value)";
        if (const StrStoreEx *raw = record->rawValue()) {
            out += L" raw [" + std::wstring(raw->getString(), raw->length()) + L"] pos " +
                   std::to_wstring(raw->getPos()) + L" flags " + std::to_wstring(raw->getUserFlags()) + L" located " +
                   std::to_wstring(raw->hasLocData());
            for (uint64_t k = 0; k <= raw->length(); ++k)
                place(raw->locationAt(static_cast<int64_t>(k), 0));
            if (raw->isNotEmpty()) {
                LocStore whole;
                raw->getStringLocation(whole);
                place(whole);
            }
        }
        StrStore escaped;
        element.getNameValueText(escaped, 3, static_cast<int64_t>(i), 1);
        out += L" " + std::wstring(escaped.getString()) + L"\n";
    }
    return out;
}

// A pooled element's attributes read back as a heap element's: values decoded on request,
// located values with places per character, a cursor and flags, empty and value-less ones,
// long values, a namespace declaration, a record made on the heap; then after values are
// changed, attributes removed and more added, and in a copy out of the pool. Destroying the
// tree afterwards frees what the changes put on the heap (the memory checkers see it).
TEST(ZrNodeArena, PooledAttributesReadBackAsHeapAttributes)
{
    StrStoreEx twoLines;
    twoLines.appendRangeWithLoc(L"left ", LocStore(8, 12));
    twoLines.appendRangeWithLoc(L"right", LocStore(9, 1));
    twoLines.setPos(3);
    twoLines.setUserFlags(5);
    StrStoreEx measured;
    measured.setText(L"x", false);
    LocStore span(10, 4);
    span.setLength(3);
    measured.setBaseLoc(span);
    const std::wstring longValue(40, L'v');  // longer than shared values
    struct Entry {
        const wchar_t *name;
        StrStoreEx value;
        bool hasValue;
    };
    const Entry entries[] = {
        {L"id", located(L"main", 3), true},
        {L"title", located(L"a &amp; b &lt;", 4), true},
        {L"alt", located(L"", 5), true},
        {L"hidden", StrStoreEx(), false},
        {L"xmlns:q", located(L"urn:q", 6), true},
        {L"class", twoLines, true},
        {L"data-long", located(longValue.c_str(), 7), true},
        {L"width", measured, true},
        {L"class", located(L"again", 11), true},
    };
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        ZrNodeClass *element = top->addChildElement(located(L"img", 2), 0);
        ZrNodeClass *reserved = top->addChildElement(located(L"td", 12), 0);
        reserved->reserveAttributes(40);
        for (const Entry &entry : entries) {
            StrStoreEx name = located(entry.name, 1);
            for (ZrNodeClass *to : {element, reserved}) {
                if (entry.hasValue)
                    to->addAttribute(name, entry.value);
                else
                    to->addAttribute(entry.name, L"");
            }
        }
        auto *made = new NodeAttributeClass(L"onclick");
        made->setPlainValue(L"go()");
        element->addAttribute(made);
        // Places too far to pack are kept whole.
        const int64_t farLine = int64_t{1} << 29;
        element->addAttribute(located(L"far", farLine), located(L"away", farLine));
        // An element whose name cannot be shared starts with a heap name entry.
        ZrNodeClass *odd = top->addChildElement(located(L"xmlnsish", 13), 0);
        odd->addAttribute(located(L"a", 13), located(L"b", 13));
        // Names placed per run or not at all, and a value with no place.
        StrStoreEx runs;
        runs.appendRangeWithLoc(L"da", LocStore(16, 3));
        runs.appendRangeWithLoc(L"ta-x", LocStore(17, 1));
        StrStoreEx unplaced;
        unplaced.setText(L"lang", false);
        odd->addAttribute(runs, located(L"1", 16));
        odd->addAttribute(unplaced, unplaced);
    }
    auto expectSame = [&](const char *when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(root.getChildCount(), heapRoot.getChildCount());
        for (int64_t i = 0; i < static_cast<int64_t>(root.getChildCount()); ++i)
            EXPECT_EQ(attributeView(*root.getChild(i)), attributeView(*heapRoot.getChild(i)));
        EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
        EXPECT_EQ(root.firstChild()->declaresNamespacePrefix(StrStore(L"q")),
                  heapRoot.firstChild()->declaresNamespacePrefix(StrStore(L"q")));
    };
    expectSame("as made");
    EXPECT_NE(attributeView(*root.firstChild()).find(L"raw [left right] pos 3 flags 5"), std::wstring::npos);
    EXPECT_TRUE(root.firstChild()->declaresNamespacePrefix(StrStore(L"q")));

    // The second element keeps its attributes as made, the decoded ones included, for the
    // teardown.
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        for (ZrNodeClass *element : {top->getChild(0)}) {
            element->setAttribute(L"id", L"changed", 0);
            element->setAttribute(L"hidden", StrStore(L"now"), 0);
            element->removeAttribute(L"title");
            element->removeAttribute(L"xmlns:q");
            element->removeAttribute(L"class");
            element->setAttribute(L"added", L"later", 1);
            element->addAttribute(L"n", static_cast<int64_t>(42));
            element->addAttribute(located(L"late", 14), located(L"x &amp; y", 14));
            if (NodeAttributeClass *width = element->findAttribute(L"width", 1))
                width->takeRawValue(new StrStoreEx(located(L"taken", 15)));
        }
    }
    expectSame("changed");
    EXPECT_FALSE(root.firstChild()->declaresNamespacePrefix(StrStore(L"q")));

    ZrNodeClass copy(*root.firstChild());
    const std::wstring copied = attributeView(copy);
    EXPECT_EQ(copied, attributeView(*heapRoot.firstChild()));
    root.compact();
    expectSame("compacted");
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        top->getChild(1)->removeAttribute(L"alt");
        top->getChild(1)->removeAttribute(L"data-long");
    }
    expectSame("removed");
    root.reset(2);
    pool.release();
    EXPECT_EQ(attributeView(copy), copied);
}

// A node's errors and its list of children are kept apart: the list grows and empties under
// the errors, the errors go while children stay, and a copy takes both, pooled or not.
TEST(ZrNodeArena, AChildListAndTheNodesErrorsComeAndGoApart)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        ZrNodeClass *list = top->addChildElement(located(L"ul", 2), 0);
        for (int i = 0; i < 5; ++i)
            list->addChildElement(located(L"li", 3 + i), 0);
        list->addError(3, L"three");
        list->removeChild(list->getChild(1));
        list->removeChild(list->getChild(3));
        EXPECT_EQ(list->getChildCount(), 3u);
        EXPECT_TRUE(list->hasErrors());
        {
            ZrNodeClass copy(*list);
            EXPECT_EQ(copy.getChildCount(), 3u);
            EXPECT_TRUE(copy.hasErrors());
        }
        while (list->hasChildren())
            list->removeChild(list->lastChild());
        EXPECT_TRUE(list->hasErrors());
        EXPECT_NE(std::wstring(list->getErrorText().getString()).find(L"three"), std::wstring::npos);
        list->addChildElement(located(L"li", 9), 0);
        list->addChildElement(located(L"li", 10), 0);
        EXPECT_EQ(list->getChildCount(), 2u);
        EXPECT_TRUE(list->hasErrors());
        list->reset(2);
        EXPECT_FALSE(list->hasErrors());
        EXPECT_FALSE(list->hasChildren());
        list->setTagName(L"ol");
        for (int i = 0; i < 3; ++i)
            list->addChildElement(located(L"li", 11 + i), 0);
        list->addError(4, L"four");
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
    EXPECT_EQ(std::wstring(root.firstChild()->getErrorText().getString()),
              std::wstring(heapRoot.firstChild()->getErrorText().getString()));
}

// The kind, state, flags, second flags, name place and index share their words with the
// links: setting any of them, pooled or not, leaves the others and the tree as they were.
TEST(ZrNodeArena, FieldsSharingWordsWithTheLinksKeepTheirOwnValues)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    const uint32_t seconds[] = {0, 0x1, 0x80, 0x100, 0x2000, 0xFFFF};
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        ZrNodeClass *list = top->addChildElement(located(L"ul", 2), 0);
        std::vector<ZrNodeClass *> items;
        for (int i = 0; i < 6; ++i)
            items.push_back(list->addChildElement(located(L"li", 3 + i), 0));
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->setSecondFlags(seconds[i]);
            items[i]->setFlags(ZrNodeClass::flagImpliedEnd);
            const StrStoreEx text = located(L"x", 3 + static_cast<int64_t>(i));
            items[i]->addChildText(&text, 0);
        }
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            const ZrNodeClass *item = items[i];
            EXPECT_EQ(item->getSecondFlags(), seconds[i]);
            EXPECT_TRUE(item->isFlag100());
            EXPECT_TRUE(item->isElement());
            EXPECT_EQ(item->getParent(), list);
            EXPECT_EQ(list->getIndexInParent(item), static_cast<int64_t>(i));
            EXPECT_EQ(item->getChildCount(), 1u);
            EXPECT_EQ(item->firstChild()->getParent(), item);
            LocStore place;
            item->getTagNameLocation(place);
            EXPECT_EQ(place.getLine(), static_cast<int64_t>(3 + i));
            EXPECT_EQ(place.getColumn(), 1);
        }
        list->removeChild(items[1]);
        EXPECT_EQ(items[2]->getSecondFlags(), seconds[2]);
        EXPECT_EQ(list->getIndexInParent(items[2]), 1);
        EXPECT_EQ(items[2]->nextSibling(0), items[3]);
        EXPECT_EQ(items[3]->previousSibling(0), items[2]);
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
}

// A link word keeps an address below 2^48 (its upper six bytes): a node, block or list that
// reaches past it, or an address with a tag in its top byte, is refused rather than cut.
TEST(ZrNodeArena, OnlyAddressesBelowTwoToThe48FitALinkWord)
{
    constexpr uintptr_t kTop = uintptr_t{1} << 48;
    struct FitCase {
        uintptr_t address;
        size_t bytes;
        bool fits;
    };
    const FitCase cases[] = {
        {0x1000, 40, true},
        {uintptr_t{1} << 47, 40, true},  // the upper half of a 48-bit space (a shift with sign would lose it)
        {kTop - 40, 40, true},
        {kTop - 40, 41, false},
        {kTop - ZrNodeArena::kBlockBytes, ZrNodeArena::kBlockBytes, true},
        {kTop - ZrNodeArena::kBlockBytes + 8, ZrNodeArena::kBlockBytes, false},
        {kTop, 8, false},
        {uintptr_t{0x0A} << 56 | 0x7F0000001000, 40, false},  // a tagged heap address
        {~uintptr_t{0} - 63, 40, false},
    };
    for (const FitCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address << " + " << c.bytes);
        EXPECT_EQ(ZrNodeArena::fitsPointerWord(reinterpret_cast<const void *>(c.address), c.bytes), c.fits);
    }
}

// A short pooled value makes its located form on the first request, in the pool beside it: the
// same one answers every later request, each value has its own, and a value changed or removed
// takes its located form with it, so that no later request sees the old text.
TEST(ZrNodeArena, AShortValuesLocatedFormIsMadeOnceAndGoesWithTheValue)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    ZrNodeClass *element = root.addChildElement(located(L"a", 2), 0);
    element->addAttribute(located(L"href", 3), located(L"x.html", 3));
    element->addAttribute(located(L"id", 4), located(L"y", 4));
    NodeAttributeClass *href = element->findAttribute(L"href", 1);
    NodeAttributeClass *id = element->findAttribute(L"id", 1);
    ASSERT_NE(href, nullptr);
    ASSERT_NE(id, nullptr);
    const StrStoreEx *first = href->rawValue();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(href->rawValue(), first);
    EXPECT_EQ(std::wstring(first->getString()), L"x.html");
    LocStore at;
    first->getStringLocation(at);
    EXPECT_EQ(at.getLine(), 3);
    const StrStoreEx *other = id->rawValue();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(std::wstring(other->getString()), L"y");

    element->setAttribute(L"href", L"z.html", 0);
    href = element->findAttribute(L"href", 1);
    ASSERT_NE(href, nullptr);
    EXPECT_EQ(std::wstring(href->getValue()->getString()), L"z.html");
    if (const StrStoreEx *now = href->rawValue()) {
        EXPECT_EQ(std::wstring(now->getString()), L"z.html");
    }
    element->removeAttribute(L"id");
    EXPECT_EQ(element->findAttribute(L"id", 1), nullptr);
    element->addAttribute(located(L"id", 5), located(L"w", 5));
    const StrStoreEx *again = element->findAttribute(L"id", 1)->rawValue();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::wstring(again->getString()), L"w");
    again->getStringLocation(at);
    EXPECT_EQ(at.getLine(), 5);
}

// Values of every length and range read back from the pool as from the heap: empty, short,
// exactly the shared length and one past it, long ASCII, Latin-1 up to U+00FF, one character
// past it, beyond the BMP, with references, a long value of controls and line breaks, short
// ones in Latin-1 and past it, and a short one again (sharing the first one's copy). Each is
// read through every accessor, changed or removed before any read, copied out of the pool
// before and after reads, and compared with itself in another case.
TEST(ZrNodeArena, ValuesOfEveryLengthAndRangeReadAsOnTheHeap)
{
    const std::wstring thirtyTwo(32, L'x');
    const std::wstring latin = L"caf\u00e9 na\u00efve \u00c0 \u00ff " + std::wstring(30, L'\u00b7');
    const std::wstring past = std::wstring(40, L'a') + L"\u0100";
    const std::wstring astral = std::wstring(35, L'b') + L"\U0001F600";
    const std::wstring references = L"a &amp; b &lt; c &eacute; " + std::wstring(20, L'r');
    const std::wstring controls = std::wstring(L"tab\there\nnext\x01\x7f") + std::wstring(30, L'c');
    const std::wstring values[] = {L"",
                                   L"short",
                                   thirtyTwo,
                                   thirtyTwo + L"y",
                                   L"https://example.org/a/long/Path/To/Somewhere.html?Query=Value#Frag",
                                   latin,
                                   past,
                                   astral,
                                   references,
                                   controls,
                                   L"\u00e9t\u00e9",
                                   L"\u0100x",
                                   L"short"};
    const size_t count = std::size(values);
    auto nameOf = [](size_t i) { return L"data-v" + std::to_wstring(i); };
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        for (int64_t e = 0; e < 3; ++e) {
            ZrNodeClass *element = top->addChildElement(located(L"div", 2 + e), 0);
            for (size_t i = 0; i < count; ++i)
                element->addAttribute(located(nameOf(i).c_str(), 2 + e), located(values[i].c_str(), 2 + e));
        }
    }
    // Copied before any value was read, and changed or removed before a read.
    ZrNodeClass unreadCopy(*root.firstChild());
    ZrNodeClass heapUnreadCopy(*heapRoot.firstChild());
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        ZrNodeClass *changed = top->getChild(1);
        for (size_t i = 0; i < count; i += 2)
            changed->setAttribute(nameOf(i).c_str(), L"changed", 0);
        for (size_t i = 1; i < count; i += 2)
            changed->removeAttribute(nameOf(i).c_str());
    }
    for (int64_t e = 0; e < 3; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(attributeView(*root.getChild(e)), attributeView(*heapRoot.getChild(e)));
    }
    EXPECT_EQ(attributeView(unreadCopy), attributeView(heapUnreadCopy));
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));

    ZrNodeClass *element = root.getChild(2);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const std::wstring name = nameOf(i);
        NodeAttributeClass *record = element->findAttribute(name.c_str(), 1);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->hasValue());
        StrStore copied;
        EXPECT_TRUE(record->copyValueTo(copied));
        const std::wstring expected = i == 8 ? L"a & b < c \u00e9 " + std::wstring(20, L'r') : values[i];
        EXPECT_EQ(std::wstring(copied.getString(), copied.length()), expected);
        EXPECT_EQ(std::wstring(element->getAttributeValueText(name.c_str(), 1)), expected);
        LocStore at;
        record->rawValue()->getStringLocation(at);
        if (!values[i].empty()) {
            EXPECT_EQ(at.getLine(), 4);
        }
        EXPECT_EQ(element->findEqualAttribute(heapRoot.getChild(2)->findAttribute(name.c_str(), 1)), record);
    }
    // Values compared with a needle in another case.
    for (const wchar_t *needle : {L"PATH/TO", L"CAF\u00e9", L"AAAA\u0100", L"TAB\tHERE"}) {
        SCOPED_TRACE(needle);
        int64_t pooledAt = -1, heapAt = -1;
        EXPECT_EQ(element->findAttributeWithValue(StrStore(needle), &pooledAt),
                  heapRoot.getChild(2)->findAttributeWithValue(StrStore(needle), &heapAt));
        EXPECT_EQ(pooledAt, heapAt);
    }
    ZrNodeClass readCopy(*element);
    const std::wstring view = attributeView(readCopy);
    root.reset(2);
    pool.release();
    EXPECT_EQ(attributeView(readCopy), view);
    EXPECT_EQ(attributeView(unreadCopy), attributeView(heapUnreadCopy));
}

// A short value keeps no place of its own but its column from the name's, on the name's line:
// values placed after their name as markup places them, after spaces, on a name that does not
// pack, without a place or with a name that has none answer as on the heap, and so do the ones
// it cannot keep so (on the next line, with a length, before the name or too far along). Moving
// a name afterwards leaves its value where it was.
TEST(ZrNodeArena, AValuesPlaceFollowsItsNameOnlyWhereItIsOnTheNamesLine)
{
    const int64_t farLine = int64_t{1} << 29;
    auto at = [](const wchar_t *text, int64_t line, int64_t column, int64_t length = -1) {
        StrStoreEx out;
        out.setText(text, false);
        if (line != -2)
            out.setBaseLoc(LocStore(line, column, length));
        return out;
    };
    struct Case {
        const wchar_t *what;
        StrStoreEx name;
        int64_t line, column, length;  // the value's; line -2: none
    };
    const Case cases[] = {
        {L"quoted", at(L"class", 3, 10), 3, 17, -1},         {L"after spaces", at(L"class", 3, 10), 3, 20, -1},
        {L"unquoted", at(L"class", 3, 10), 3, 16, -1},       {L"far name", at(L"class", farLine, 10), farLine, 17, -1},
        {L"no value place", at(L"class", 3, 10), -2, 0, -1}, {L"no name place", at(L"class", -2, 0), 3, 17, -1},
        {L"next line", at(L"class", 3, 10), 4, 2, -1},       {L"with a length", at(L"class", 3, 10), 3, 17, 5},
        {L"before the name", at(L"class", 3, 10), 3, 4, -1}, {L"far along", at(L"class", 3, 10), 3, 10 + 0x10000, -1},
        {L"unknown", at(L"class", -1, -1), -1, -1, -1},
    };
    const std::wstring longValue = L"a long value \u00e9 " + std::wstring(40, L'l');
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        for (const Case &c : cases) {
            ZrNodeClass *element = top->addChildElement(located(L"p", 2), 0);
            element->addAttribute(c.name, at(L"v &amp; w", c.line, c.column, c.length));
            element->addAttribute(at(L"title", 5, 1), at(longValue.c_str(), c.line, c.column, c.length));
        }
    }
    auto expectSame = [&](const char *when) {
        SCOPED_TRACE(when);
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(attributeView(*root.getChild(static_cast<int64_t>(i))),
                      attributeView(*heapRoot.getChild(static_cast<int64_t>(i))));
        }
    };
    ZrNodeClass unread(*root.getChild(0));
    EXPECT_EQ(attributeView(unread), attributeView(*heapRoot.getChild(0)));
    expectSame("as made");
    EXPECT_NE(attributeView(*root.getChild(0)).find(L"raw [v &amp; w] pos 0 flags 0 located 1 @3:17"),
              std::wstring::npos);
    for (ZrNodeClass *top : {&root, &heapRoot})
        for (int64_t i = 0; i < static_cast<int64_t>(std::size(cases)); ++i)
            for (const wchar_t *name : {L"class", L"title"})
                top->getChild(i)->findAttribute(name, 1)->setNameLocation(LocStore(9, 40));
    expectSame("names moved");
    EXPECT_NE(attributeView(*root.getChild(0))
                  .find(L"class kind 0 @9:40+-1 = [v & w] raw [v &amp; w] pos 0 flags 0 "
                        L"located 1 @3:17"),
              std::wstring::npos);
}

// An outline attribute costs a record of six words and its slot: 100,000 nested elements of
// one or two attributes on their tag's line take at most a node, the element record and that
// per attribute.
TEST(ZrNodeArena, AnAttributeOnItsTagsLineCostsSixWordsAndASlot)
{
    constexpr int kElements = 100000;
    for (int attributes : {1, 2}) {
        SCOPED_TRACE(attributes);
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const size_t before = pool.getBlockCount();
        ZrNodeClass *at = &root;
        for (int i = 0; i < kElements; ++i) {
            StrStoreEx tag;
            tag.setText(L"div", false);
            tag.setBaseLoc(LocStore(i + 2, 2));
            at = at->addChildElement(tag, 0);
            at->reserveAttributes(static_cast<uint64_t>(attributes));
            for (int a = 0; a < attributes; ++a) {
                StrStoreEx name, value;
                name.setText(a ? L"id" : L"class", false);
                name.setBaseLoc(LocStore(i + 2, 6 + a * 12));
                value.setText(a ? L"i" : L"odd", false);
                value.setBaseLoc(LocStore(i + 2, 6 + a * 12 + static_cast<int64_t>(name.length()) + 2));
                at->addAttribute(name, value);
            }
        }
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        const size_t each = sizeof(ZrNodeClass) + 40 + static_cast<size_t>(attributes) * (48 + sizeof(void *));
        EXPECT_LE(used, static_cast<size_t>(kElements) * (each + 4));
        LocStore place;
        at->findAttribute(L"class", 1)->rawValue()->getStringLocation(place);
        EXPECT_EQ(place.getLine(), kElements + 1);
        EXPECT_EQ(place.getColumn(), 13);
        EXPECT_STREQ(at->getAttributeValueText(L"class", 1), L"odd");
    }
}

// A long value whose characters are all below U+0100 costs a byte a character until a reader
// asks for it: 20,000 elements of one 200-character value take at most a node, the record,
// two slots, the attribute record and the value's bytes each. Asking for a value widens only
// that one, and it reads back whole.
TEST(ZrNodeArena, ALongNarrowValueCostsAByteACharacter)
{
    constexpr int kElements = 20000;
    constexpr size_t kLength = 200;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    auto valueOf = [](int i) {
        std::wstring value = L"https://example.org/\u00e9/" + std::to_wstring(i) + L"/";
        value.resize(kLength, L'p');
        return value;
    };
    const size_t before = pool.getBlockCount();
    for (int i = 0; i < kElements; ++i) {
        ZrNodeClass *a = root.addChildElement(located(L"a", i + 2), 0);
        a->reserveAttributes(1);
        a->addAttribute(located(L"href", i + 2), located(valueOf(i).c_str(), i + 2));
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kElements) *
                            (sizeof(ZrNodeClass) + 48 + 2 * sizeof(void *) + sizeof(NodeAttributeClass) + kLength + 8) +
                        ZrNodeArena::kBlockBytes);
    ZrNodeClass *child = root.firstChild();
    for (int i = 0; i < kElements; i += 997) {
        SCOPED_TRACE(i);
        ZrNodeClass *a = root.getChild(i);
        const StrStore *value = a->getAttributeValue(L"href", 1);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::wstring(value->getString(), value->length()), valueOf(i));
        EXPECT_EQ(a->getAttributeValue(L"href", 1), value);  // widened once
        LocStore at;
        a->findAttribute(L"href", 1)->rawValue()->getStringLocation(at);
        EXPECT_EQ(at.getLine(), i + 2);
    }
    EXPECT_EQ(std::wstring(child->getAttributeValueText(L"href", 1)), valueOf(0));
}

}  // namespace

// An outline element that is only a name costs one small node: a deeply nested document of a
// hundred thousand of them (named, placed, with options and second flags as the outline sets
// them) takes at most 56 bytes of pool per element, blocks' slack included.
TEST(ZrNodeArena, NestedOutlineElementsCostOneSmallNodeEach)
{
    constexpr int kElements = 100000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const size_t before = pool.getBlockCount();
    ZrNodeClass *at = &root;
    StrStoreEx name;
    name.setText(L"div", false);
    for (int i = 0; i < kElements; ++i) {
        LocStore place(1, 2 + 5 * static_cast<int64_t>(i));
        place.setLength(3);
        name.setBaseLoc(place);
        at = at->addChildElement(name, 0);
        at->setSecondFlags(0);
        at->createInt16Options(2);
        at->setInt16Option(0, 1);
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kElements) * 56);
    LocStore place;
    at->getTagNameLocation(place);
    EXPECT_EQ(place.getColumn(), 2 + 5 * static_cast<int64_t>(kElements - 1));
    EXPECT_EQ(place.getLength(), 3);
    EXPECT_EQ(at->getValue(0), 1);
    EXPECT_EQ(at->getParent()->getIndexInParent(at), 0);
}

// A pair of children answers as a list does through every change: a child removed (either
// one), a third added, errors given to the parent, a copy, an emptying and the destruction.
TEST(ZrNodeArena, APairOfChildrenAnswersAsAList)
{
    enum Step { removeFirst, removeSecond, addThird, addErrors, removeBoth, resetParent };
    const std::vector<std::vector<Step>> cases = {
        {},
        {removeFirst},
        {removeSecond},
        {removeFirst, addThird},
        {removeSecond, addThird, addThird},
        {addThird},
        {addThird, removeFirst, removeFirst},
        {addErrors},
        {addErrors, removeFirst},
        {addErrors, removeBoth, addThird, addThird},
        {removeBoth, addThird, addThird},
        {resetParent, addThird, addThird},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        PooledAndHeapRoots roots;
        auto &[pool, root, heapRoot] = roots;
        for (ZrNodeClass *top : {&root, &heapRoot}) {
            ZrNodeClass *parent = top->addChildElement(located(L"p", 1), 0);
            const StrStoreEx text = located(L"x", 1);
            parent->addChildText(&text, 0);
            parent->addChildElement(located(L"b", 1), 0);
            int added = 0;
            for (Step step : cases[c]) {
                switch (step) {
                case removeFirst: parent->removeChild(parent->firstChild()); break;
                case removeSecond: parent->removeChild(parent->getChild(1)); break;
                case addThird: parent->addChildElement(located(L"i", 2 + added++), 0); break;
                case addErrors: parent->addError(3, L"three"); break;
                case removeBoth:
                    while (parent->hasChildren())
                        parent->removeChild(parent->lastChild());
                    break;
                case resetParent:
                    parent->reset(2);
                    parent->setTagName(L"p");
                    break;
                }
            }
            const uint64_t count = parent->getChildCount();
            for (uint64_t i = 0; i < count; ++i) {
                ZrNodeClass *child = parent->getChild(static_cast<int64_t>(i));
                ASSERT_NE(child, nullptr);
                EXPECT_EQ(child, parent->childAt(static_cast<int64_t>(i)));
                EXPECT_EQ(parent->getIndexInParent(child), static_cast<int64_t>(i));
                EXPECT_EQ(child->getParent(), parent);
            }
            EXPECT_EQ(parent->getChild(static_cast<int64_t>(count)), nullptr);
            EXPECT_EQ(parent->getChild(-1), nullptr);
            EXPECT_EQ(parent->firstChild(), count ? parent->getChild(0) : nullptr);
            EXPECT_EQ(parent->lastChild(), count ? parent->getChild(static_cast<int64_t>(count - 1)) : nullptr);
            ZrNodeClass copy(*parent);
            EXPECT_EQ(written(copy, 0, 0), written(*parent, 0, 0));
        }
        EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
        EXPECT_EQ(root.firstChild()->getChildCount(), heapRoot.firstChild()->getChildCount());
        EXPECT_EQ(root.firstChild()->hasErrors(), heapRoot.firstChild()->hasErrors());
    }
}

// An outline element closed by an end tag keeps the end tag's place in a record of five words
// beside its node: a hundred thousand nested ones, with the outline's two options, take at most
// 90 bytes of pool each (a record of six words made it 94). Options past the node's two (also
// in a copy), an end tag that does not pack and one that is cleared still answer.
TEST(ZrNodeArena, AnElementsEndTagCostsASmallRecord)
{
    constexpr int kElements = 100000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const size_t before = pool.getBlockCount();
    ZrNodeClass *at = &root;
    for (int i = 0; i < kElements; ++i) {
        at = at->addChildElement(located(L"div", i + 2), 0);
        at->createInt16Options(2);
        at->setInt16Option(1, 7);
        at->setEndTagLocation(LocStore(3 * kElements - i, 3));
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kElements) * 90);
    EXPECT_EQ(at->getEndTagLine(), 2 * kElements + 1);
    EXPECT_EQ(at->getValue(1), 7);
    EXPECT_STREQ(at->getTagName()->getString(), L"div");

    ZrNodeClass *parent = at->getParent();
    parent->createInt16Options(4);
    parent->setInt16Option(3, 33);
    LocStore far(int64_t{1} << 40, 1);
    parent->setEndTagLocation(far);
    EXPECT_EQ(parent->getValue(3), 33);
    EXPECT_EQ(parent->getValue(2), -1);
    EXPECT_EQ(parent->getEndTagLine(), int64_t{1} << 40);
    parent->setEndTagLocation(LocStore(9, 1));
    EXPECT_EQ(parent->getEndTagLocation().getLine(), 9);
    at->clearEndTagLocation();
    EXPECT_EQ(at->getEndTagLine(), 0);
    ZrNodeClass copy(*parent);
    EXPECT_EQ(copy.getValue(3), 33);
    EXPECT_EQ(copy.firstChild()->getValue(1), 7);
}

// An element record of the outline keeps no word for what few elements need (namespaces, an
// end tag too far to pack, options past two): a hundred thousand nested elements of one
// attribute and an end tag take at most a node, a four-word record, the attribute's record and
// slot each (a five-word record made it 152 bytes). Elements that have those parts, pooled and
// on the heap, each answer with their own, also after others are removed and in a copy.
TEST(ZrNodeArena, AnElementRecordKeepsItsRarePartsApart)
{
    constexpr int kElements = 100000;
    {
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const StrStoreEx name = located(L"class", 1);
        const StrStoreEx value = located(L"x", 1);
        const size_t before = pool.getBlockCount();
        ZrNodeClass *at = &root;
        for (int i = 0; i < kElements; ++i) {
            at = at->addChildElement(located(L"div", i + 2), 0);
            at->createInt16Options(2);
            at->reserveAttributes(1);
            at->addAttribute(name, value);
            at->setEndTagLocation(LocStore(3 * kElements - i, 3));
        }
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        const size_t each = sizeof(ZrNodeClass) + 4 * sizeof(void *) + sizeof(NodeAttributeClass) + sizeof(void *);
        EXPECT_LE(used, static_cast<size_t>(kElements) * (each + 4));
        EXPECT_EQ(at->getEndTagLine(), 2 * kElements + 1);
        EXPECT_STREQ(at->getAttributeValueText(L"class", 1), L"x");
    }

    constexpr int kWithRare = 6;
    const int64_t far = int64_t{1} << 40;
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        for (int i = 0; i < kWithRare; ++i) {
            ZrNodeClass *element = top->addChildElement(located(L"svg", i + 1), 0);
            element->addAttribute(L"id", L"e");
            element->createInt16Options(4);
            element->setInt16Option(3, static_cast<int16_t>(100 + i));
            if (i % 2 == 0) {
                const std::wstring prefix = L"p" + std::to_wstring(i);
                element->addAttribute((L"xmlns:" + prefix).c_str(), L"urn:x");
            }
            if (i % 3 == 0)
                element->setEndTagLocation(LocStore(far + i, 2));
            else
                element->setEndTagLocation(LocStore(50 + i, 2));
        }
        top->removeChild(top->getChild(1));
        top->removeChild(top->getChild(2));  // the fourth made
        ZrNodeClass copy(*top);
        for (const ZrNodeClass *tree :
             {static_cast<const ZrNodeClass *>(top), static_cast<const ZrNodeClass *>(&copy)}) {
            ASSERT_EQ(tree->getChildCount(), static_cast<uint64_t>(kWithRare - 2));
            for (uint64_t c = 0; c < tree->getChildCount(); ++c) {
                const int made = static_cast<int>(c) + (c >= 1) + (c >= 2);
                SCOPED_TRACE(made);
                const ZrNodeClass *element = tree->getChild(static_cast<int64_t>(c));
                EXPECT_EQ(element->getValue(3), 100 + made);
                EXPECT_EQ(element->getValue(2), -1);
                // A copy keeps neither the end tag's place nor the namespace records.
                if (tree != top)
                    continue;
                EXPECT_EQ(element->getEndTagLine(), made % 3 == 0 ? far + made : 50 + made);
                for (int p = 0; p < kWithRare; p += 2) {
                    const StrStore prefix((L"p" + std::to_wstring(p)).c_str());
                    EXPECT_EQ(element->declaresNamespacePrefix(prefix), p == made);
                }
            }
        }
        ZrNodeClass *first = top->getChild(0);
        first->removeAttribute(L"xmlns:p0");
        EXPECT_FALSE(first->declaresNamespacePrefix(StrStore(L"p0")));
        EXPECT_EQ(first->getValue(3), 100);
        first->setEndTagLocation(LocStore(9, 1));
        EXPECT_EQ(first->getEndTagLine(), 9);
        first->reset(2);
        EXPECT_EQ(first->getValue(3), -1);
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
}

// An element of only a name and an end tag (most closed outline elements) keeps the end tag's
// place beside its name, not in a whole record; whatever is done to it afterwards answers as
// an element that had its record from the start, the heap's as the pool's.
TEST(ZrNodeArena, ABareElementsEndTagCostsTwoWords)
{
    constexpr int kElements = 100000;
    {
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const size_t before = pool.getBlockCount();
        ZrNodeClass *at = &root;
        for (int i = 0; i < kElements; ++i) {
            at = at->addChildElement(located(L"div", i + 2), 0);
            at->createInt16Options(2);
            at->setEndTagLocation(LocStore(3 * kElements - i, 3));
        }
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        EXPECT_LE(used, static_cast<size_t>(kElements) * (sizeof(ZrNodeClass) + 20));
        EXPECT_EQ(at->getEndTagLine(), 2 * kElements + 1);
    }
    // What is done after the end tag was set, then what the element must answer.
    struct Case {
        const char *what;
        void (*after)(ZrNodeClass &);
        int64_t endLine;  // 0: no end tag
        int16_t option3;  // -2: no third option
        const wchar_t *attribute;
    };
    const Case cases[] = {
        {"nothing", [](ZrNodeClass &) {}, 40, -2, nullptr},
        {"an attribute", [](ZrNodeClass &e) { e.addAttribute(located(L"id", 7), located(L"v", 7)); }, 40, -2, L"id"},
        {"more options",
         [](ZrNodeClass &e) {
             e.createInt16Options(4);  // sets every option to -1
             e.setInt16Option(1, 5);
             e.setInt16Option(3, 33);
         },
         40, 33, nullptr},
        {"the name's record", [](ZrNodeClass &e) { e.getAttributeRecord(0); }, 40, -2, nullptr},
        {"cleared", [](ZrNodeClass &e) { e.clearEndTagLocation(); }, 0, -2, nullptr},
        {"cleared and set",
         [](ZrNodeClass &e) {
             e.clearEndTagLocation();
             e.setEndTagLocation(LocStore(41, 2));
         },
         41, -2, nullptr},
        {"set again", [](ZrNodeClass &e) { e.setEndTagLocation(LocStore(42, 2)); }, 42, -2, nullptr},
        {"a far place", [](ZrNodeClass &e) { e.setEndTagLocation(LocStore(int64_t{1} << 40, 1)); }, int64_t{1} << 40,
         -2, nullptr},
        {"an attribute, then cleared",
         [](ZrNodeClass &e) {
             e.addAttribute(L"class", L"c");
             e.clearEndTagLocation();
         },
         0, -2, L"class"},
    };
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (const Case &c : cases) {
        for (ZrNodeClass *top : {&root, &heapRoot}) {
            SCOPED_TRACE(std::string(c.what) + (top == &root ? " (pooled)" : " (heap)"));
            ZrNodeClass *element = top->addChildElement(located(L"section", 7), 0);
            element->createInt16Options(2);
            element->setInt16Option(1, 5);
            element->setEndTagLocation(LocStore(40, 3));
            c.after(*element);
            EXPECT_EQ(element->getEndTagLine(), c.endLine);
            EXPECT_EQ(element->getEndTagLocation().getLine(), c.endLine ? c.endLine : -1);
            if (c.endLine == 40) {
                EXPECT_EQ(element->getEndTagLocation().getColumn(), 3);
            }
            EXPECT_STREQ(element->getTagName()->getString(), L"section");
            LocStore name;
            element->getTagNameLocation(name);
            EXPECT_EQ(name.getLine(), 7);
            EXPECT_EQ(element->getValue(1), 5);
            EXPECT_EQ(element->getValue(3), c.option3 == -2 ? -1 : c.option3);
            EXPECT_EQ(element->getAttributeCount(), c.attribute ? 1u : 0u);
            if (c.attribute) {
                EXPECT_NE(element->findAttribute(c.attribute, 0), nullptr);
            }
            ZrNodeClass copy(*element);
            EXPECT_STREQ(copy.getTagName()->getString(), L"section");
            EXPECT_EQ(copy.getValue(1), 5);
            top->removeChild(element);
        }
    }
}

// An element with two children (the next element and a text, as a line of "<p><b>x" nests)
// keeps them in two slots of the pool beside its three nodes, without a list head (a one-word
// head made the message-per-line shape's lines take 144 bytes each, a two-word one 176).
TEST(ZrNodeArena, AnElementOfTwoChildrenCostsTwoSlots)
{
    constexpr int kLines = 100000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const StrStoreEx text = located(L"x", 1);
    const size_t before = pool.getBlockCount();
    ZrNodeClass *at = &root;
    for (int i = 0; i < kLines; ++i) {
        ZrNodeClass *p = at->addChildElement(located(L"p", i + 1), 0);
        at = p->addChildElement(located(L"b", i + 1), 0);
        at->addChildText(&text, 0);
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used,
              static_cast<size_t>(kLines) * (3 * sizeof(ZrNodeClass) + 2 * sizeof(void *)) + ZrNodeArena::kBlockBytes);
    ASSERT_EQ(at->getChildCount(), 1u);
    EXPECT_TRUE(at->firstChild()->isText());
    EXPECT_EQ(at->getParent()->getParent()->getChildCount(), 2u);
    EXPECT_EQ(at->getParent()->getParent()->getIndexInParent(at->getParent()), 1);
}

// The two slots a pooled pair of children gives back when it grows serve the next element that
// gets a second child (AnElementOfTwoChildrenCostsTwoSlots has the pair). A heap list keeps
// its errors and its pool in the word before its head, through growing, compacting and emptying.
TEST(ZrNodeArena, AListOfTwoChildrenTakesThreeWords)
{
    {
        constexpr int kLists = 20000;
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const StrStoreEx ul = located(L"ul", 1);
        const StrStoreEx li = located(L"li", 1);
        // The parent's own list is made full size first.
        ZrNodeClass *lists = root.addChildElement(located(L"div", 1), 0);
        for (int i = 0; i < kLists; ++i)
            lists->addChildElement(li, 0);
        while (lists->hasChildren())
            lists->removeChild(lists->lastChild());
        const size_t before = pool.getBlockCount();
        for (int i = 0; i < kLists; ++i) {
            ZrNodeClass *list = lists->addChildElement(ul, 0);
            for (int c = 0; c < 3; ++c)
                list->addChildElement(li, 0);
        }
        // Four nodes and a list of eight words each.
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        EXPECT_LE(used, static_cast<size_t>(kLists) * (4 * sizeof(ZrNodeClass) + 8 * sizeof(void *)) +
                            ZrNodeArena::kBlockBytes);
        ASSERT_EQ(lists->getChildCount(), static_cast<uint64_t>(kLists));
        EXPECT_EQ(lists->getChild(kLists - 1)->getChildCount(), 3u);
        EXPECT_EQ(lists->getChild(7)->getIndexInParent(lists->getChild(7)->lastChild()), 2);
    }
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        ZrNodeClass *list = top->addChildElement(L"ul", 0);
        list->addError(5, L"five");
        for (int i = 0; i < 5; ++i)
            list->addChildElement(located(L"li", i + 1), 0);
        if (top == &heapRoot)
            top->compact();
        for (int i = 5; i < 20; ++i)
            list->addChildElement(located(L"li", i + 1), 0);
        ASSERT_EQ(list->getChildCount(), 20u);
        for (int64_t i = 0; i < 20; ++i)
            EXPECT_EQ(list->getIndexInParent(list->getChild(i)), i);
        EXPECT_NE(std::wstring(list->getErrorText().getString()).find(L"five"), std::wstring::npos);
        while (list->hasChildren())
            list->removeChild(list->firstChild());
        EXPECT_TRUE(list->hasErrors());
        list->reset(2);
        EXPECT_FALSE(list->hasErrors());
        list->setTagName(L"ul");
        list->addChildElement(L"li", 0);
    }
    EXPECT_EQ(root.getArena(), &pool);
    EXPECT_EQ(root.firstChild()->getArena(), &pool);
    EXPECT_EQ(heapRoot.getArena(), nullptr);
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
    root.useArena(nullptr);
    EXPECT_EQ(root.getArena(), nullptr);
    EXPECT_FALSE(root.hasChildren());
}

// A list past a block's quarter has a block of its own, freed when the list outgrows it: a list
// of n children keeps its last block only, not the n slots of the blocks before. Attribute
// lists take their slots the same way.
TEST(ZrNodeArena, AWideListKeepsOnlyItsLastBlock)
{
    constexpr int kChildren = 200000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const StrStoreEx p = located(L"p", 1);
    ZrNodeClass *body = root.addChildElement(located(L"body", 1), 0);
    const size_t before = pool.getBlockCount();
    for (int i = 0; i < kChildren; ++i)
        body->addChildElement(p, 0);
    // The nodes, the lists of a block's quarter or less, and the last list's own block.
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kChildren) * sizeof(ZrNodeClass) + 3 * ZrNodeArena::kBlockBytes);
    ASSERT_EQ(body->getChildCount(), static_cast<uint64_t>(kChildren));
    for (int64_t i : {int64_t{0}, int64_t{8191}, int64_t{8192}, int64_t{kChildren - 1}}) {
        EXPECT_EQ(body->getIndexInParent(body->getChild(i)), i);
        EXPECT_EQ(body->getChild(i)->getParent(), body);
    }
    while (body->getChildCount() > 3)
        body->removeChild(body->lastChild());
    body->removeChild(body->getChild(1));
    EXPECT_EQ(body->getIndexInParent(body->lastChild()), 1);

    ZrNodeClass *wide = root.addChildElement(located(L"div", 1), 0);
    constexpr int kAttributes = 20000;
    for (int i = 0; i < kAttributes; ++i)
        wide->addAttribute(StrStore((L"a" + std::to_wstring(i)).c_str()), StrStore(L"v"));
    ASSERT_EQ(wide->getAttributeCount(), static_cast<uint64_t>(kAttributes));
    EXPECT_STREQ(wide->getAttributeValueText(L"a19999", 0), L"v");
    EXPECT_STREQ(wide->getAttributeValueText(L"a0", 0), L"v");
    root.useArena(nullptr);
    EXPECT_FALSE(root.hasChildren());
}

// A pooled list cut to its children when its element closes: the power-of-two block it gives
// back serves the next list that grows, so a list of five takes six words, not eight. A list
// cut to size still grows, reads and empties as before; a heap list is left alone.
TEST(ZrNodeArena, AClosedElementsListFitsItsChildren)
{
    {
        constexpr int kLists = 20000;
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const StrStoreEx ul = located(L"ul", 1);
        const StrStoreEx li = located(L"li", 1);
        ZrNodeClass *lists = root.addChildElement(located(L"div", 1), 0);
        for (int i = 0; i < kLists; ++i)
            lists->addChildElement(li, 0);
        while (lists->hasChildren())
            lists->removeChild(lists->lastChild());
        const size_t before = pool.getBlockCount();
        for (int i = 0; i < kLists; ++i) {
            ZrNodeClass *list = lists->addChildElement(ul, 0);
            for (int c = 0; c < 5; ++c)
                list->addChildElement(li, 0);
            list->fitChildList();
        }
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        EXPECT_LE(used, static_cast<size_t>(kLists) * (6 * sizeof(ZrNodeClass) + 6 * sizeof(void *)) +
                            ZrNodeArena::kBlockBytes);
    }
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        // Children added, and removed from the end before the cut: past kMaxHeldSlots a list has
        // a block of its own, which the cut frees for a smaller one of its own or of the pool.
        const std::pair<int, int> shapes[] = {{0, 0}, {1, 0}, {2, 0},  {3, 0},    {5, 0},
                                              {8, 0}, {9, 0}, {40, 0}, {9000, 0}, {9000, 8990}};
        for (const auto &[added, removed] : shapes) {
            const int children = added - removed;
            SCOPED_TRACE(testing::Message() << added << " - " << removed);
            ZrNodeClass *list = top->addChildElement(L"ul", 0);
            if (children == 5)
                list->addError(5, L"five");
            for (int i = 0; i < added; ++i)
                list->addChildElement(located(L"li", i + 1), 0);
            for (int i = 0; i < removed; ++i)
                list->removeChild(list->lastChild());
            list->fitChildList();
            ASSERT_EQ(list->getChildCount(), static_cast<uint64_t>(children));
            for (int64_t i = 0; i < children; ++i) {
                EXPECT_EQ(list->getIndexInParent(list->getChild(i)), i);
                EXPECT_EQ(list->getChild(i)->getParent(), list);
            }
            // Closed early: more children come after the cut.
            for (int i = 0; i < 3; ++i)
                list->addChildElement(located(L"li", children + i + 1), 0);
            list->fitChildList();
            ASSERT_EQ(list->getChildCount(), static_cast<uint64_t>(children) + 3);
            EXPECT_EQ(list->getIndexInParent(list->lastChild()), children + 2);
            EXPECT_EQ(list->hasErrors(), children == 5);
            list->removeChild(list->firstChild());
            EXPECT_EQ(list->getIndexInParent(list->lastChild()), children + 1);
        }
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
}

// A list grows through its block sizes, shrinks by removals from either end and the middle and
// grows again, and a heap tree is compacted between: each step answers as a heap list does.
TEST(ZrNodeArena, ChildListsGrowAndShrinkAsHeapLists)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        ZrNodeClass *list = top->addChildElement(located(L"ul", 1), 0);
        std::vector<int> expected;
        int next = 0;
        auto add = [&](int n) {
            for (int i = 0; i < n; ++i, ++next) {
                list->addChildElement(located(L"li", next + 2), 0);
                expected.push_back(next + 2);
            }
        };
        auto remove = [&](size_t at) {
            list->removeChild(list->getChild(static_cast<int64_t>(at)));
            expected.erase(expected.begin() + static_cast<ptrdiff_t>(at));
        };
        auto check = [&](const char *step) {
            SCOPED_TRACE(step);
            ASSERT_EQ(list->getChildCount(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                ZrNodeClass *child = list->getChild(static_cast<int64_t>(i));
                LocStore place;
                child->getTagNameLocation(place);
                EXPECT_EQ(place.getLine(), expected[i]) << i;
                EXPECT_EQ(list->getIndexInParent(child), static_cast<int64_t>(i));
                EXPECT_EQ(child->getParent(), list);
            }
        };
        add(1);
        check("one child");
        add(1);
        check("two");
        add(13);
        check("fifteen");
        remove(0);
        remove(7);
        remove(expected.size() - 1);
        check("removed");
        top->compact();
        check("compacted");
        add(20);
        check("grown again");
        while (expected.size() > 1)
            remove(expected.size() / 2);
        top->compact();
        check("one left, compacted");
        add(3);
        check("four");
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
}

// A shared-name element given attributes leaves its name entry to the first request for it:
// whichever question comes first (the name's record, a look-up that may find the name or an
// attribute, the attributes by position, a removal, a far end tag, a namespace, a copy), the answers and the
// written tree are a heap element's, before and after the entry is made.
TEST(ZrNodeArena, AttributesBeforeTheNameEntryAnswerAsOnTheHeap)
{
    enum First { nameRecord, nameLookup, attributeLookup, byPosition, removal, farEndTag, nameSpace, copied };
    for (int attributes = 1; attributes <= 3; ++attributes) {
        for (First first :
             {nameRecord, nameLookup, attributeLookup, byPosition, removal, farEndTag, nameSpace, copied}) {
            SCOPED_TRACE(testing::Message() << attributes << " attributes, first question " << first);
            PooledAndHeapRoots roots;
            auto &[pool, root, heapRoot] = roots;
            for (ZrNodeClass *top : {&root, &heapRoot}) {
                ZrNodeClass *element = top->addChildElement(located(L"div", 7), 0);
                for (int a = 0; a < attributes; ++a) {
                    const std::wstring name = L"a" + std::to_wstring(a);
                    element->addAttribute(located(name.c_str(), 7), located(L"v", 7));
                }
                if (first == nameSpace)
                    element->addAttribute(L"xmlns:x", L"urn:x");
            }
            ZrNodeClass *pooled = root.firstChild();
            ZrNodeClass *heap = heapRoot.firstChild();
            switch (first) {
            case nameRecord: break;
            case nameLookup:
                ASSERT_NE(pooled->findAttribute(L"div", 0), nullptr);
                EXPECT_EQ(pooled->findAttribute(L"div", 0), pooled->getAttributeRecord(0));
                break;
            case attributeLookup:
                for (const wchar_t *name : {L"a0", L"A2", L"a2", L"DIV", L"b"}) {
                    NodeAttributeClass *found = pooled->findAttributeNoCaseWcs(name, 0);
                    ASSERT_EQ(found != nullptr, heap->findAttributeNoCaseWcs(name, 0) != nullptr) << name;
                    ASSERT_EQ(pooled->findAttribute(name, 0) != nullptr, heap->findAttribute(name, 0) != nullptr)
                        << name;
                    if (found) {
                        EXPECT_STREQ(found->name.getString(), heap->findAttributeNoCaseWcs(name, 0)->name.getString());
                    }
                }
                break;
            case byPosition:
                EXPECT_STREQ(pooled->getAttributeRecord(attributes)->name.getString(),
                             heap->getAttributeRecord(attributes)->name.getString());
                EXPECT_EQ(pooled->findAttribute(L"div", 1), nullptr);
                break;
            case removal:
                pooled->removeAttribute(L"a0");
                heap->removeAttribute(L"a0");
                break;
            case farEndTag:
                for (ZrNodeClass *element : {pooled, heap})
                    element->setEndTagLocation(LocStore(int64_t{1} << 40, 2));
                EXPECT_EQ(pooled->getEndTagLine(), int64_t{1} << 40);
                break;
            case nameSpace: EXPECT_TRUE(pooled->declaresNamespacePrefix(StrStore(L"x"))); break;
            case copied: {
                ZrNodeClass copy(*pooled);
                EXPECT_EQ(written(copy, 0, 0), written(*heap, 0, 0));
                break;
            }
            }
            EXPECT_EQ(pooled->getAttributeCount(), heap->getAttributeCount());
            EXPECT_STREQ(pooled->getTagName()->getString(), L"div");
            LocStore place;
            pooled->getTagNameLocation(place);
            EXPECT_EQ(place.getLine(), 7);
            NodeAttributeClass *entry = pooled->getAttributeRecord(0);
            ASSERT_NE(entry, nullptr);
            EXPECT_STREQ(entry->name.getString(), L"div");
            EXPECT_EQ(entry->nameLocation().getLine(), 7);
            EXPECT_EQ(pooled->getTagName(), &entry->name);
            for (uint64_t i = 1; i <= heap->getAttributeCount(); ++i) {
                const auto at = static_cast<int64_t>(i);
                EXPECT_STREQ(pooled->getAttributeRecord(at)->name.getString(),
                             heap->getAttributeRecord(at)->name.getString());
                EXPECT_STREQ(pooled->getAttributeValueAt(at - 1)->getString(),
                             heap->getAttributeValueAt(at - 1)->getString());
            }
            EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
        }
    }
}

// A bare pooled element answers as a heap element while it grows: four options, an end tag
// (one that fits the packed form and one that does not), attributes, errors on a node with one
// child, the only child removed, a copy out of the pool.
TEST(ZrNodeArena, BareElementsGrowLikeHeapElements)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    const int64_t far = int64_t{1} << 40;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        ZrNodeClass *near = top->addChildElement(located(L"p", 2), 0);
        near->createInt16Options(4);
        near->setInt16Option(3, 33);
        near->setInt16Option(1, 11);
        near->setEndTagLocation(LocStore(3, 4));
        near->markEndTagSeen();
        ZrNodeClass *distant = top->addChildElement(located(L"q", far), 0);
        distant->setEndTagLocation(LocStore(far + 1, 1));
        distant->addChildElement(L"em", 0);
        distant->addError(7, L"seven");
        EXPECT_EQ(distant->getChildCount(), 1u);
        distant->removeChild(distant->firstChild());
        distant->addAttribute(L"a", L"b");
    }
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        const ZrNodeClass *near = top->firstChild();
        EXPECT_EQ(near->getValue(0), -1);
        EXPECT_EQ(near->getValue(1), 11);
        EXPECT_EQ(near->getValue(2), -1);
        EXPECT_EQ(near->getValue(3), 33);
        EXPECT_EQ(near->getValue(4), -1);
        EXPECT_EQ(near->getEndTagLine(), 3);
        EXPECT_EQ(near->getElementSourceFlags(), 2);
        const ZrNodeClass *distant = top->lastChild();
        EXPECT_EQ(distant->getEndTagLine(), far + 1);
        EXPECT_EQ(distant->getElementSourceFlags(), far);
        EXPECT_FALSE(distant->hasChildren());
        EXPECT_TRUE(distant->hasErrors());
        EXPECT_STREQ(distant->getAttributeValueText(L"a", 1), L"b");
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
    ZrNodeClass copy(*root.firstChild());
    EXPECT_EQ(copy.getValue(3), 33);
    EXPECT_STREQ(copy.getTagName()->getString(), L"p");
    root.useArena(nullptr);  // leaves the pool: what is added now is the heap's
    root.addChildElement(L"x", 0)->addChildElement(L"y", 0);
    EXPECT_EQ(root.firstChild()->getArena(), nullptr);
    pool.release();
    EXPECT_TRUE(root.firstChild()->firstChild()->isNamed(L"y"));
}

// An outline element's attribute list lives in its element record: 50,000 elements of one
// attribute each cost a node, the record, two slots (the name's and the attribute's) and the
// attribute; a list head of its own would cost more.
TEST(ZrNodeArena, AnElementOfOneAttributeCostsNoListHead)
{
    constexpr int kLines = 50000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const StrStoreEx name = located(L"class", 1);
    const StrStoreEx value = located(L"x", 1);
    const size_t before = pool.getBlockCount();
    for (int i = 0; i < kLines; ++i) {
        ZrNodeClass *p = root.addChildElement(located(L"p", i + 2), 0);
        p->reserveAttributes(1);
        p->addAttribute(name, value);
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kLines) *
                        (sizeof(ZrNodeClass) + 48 + 2 * sizeof(void *) + sizeof(NodeAttributeClass) + 32 + 8));
    const ZrNodeClass *last = root.lastChild();
    EXPECT_EQ(last->getAttributeCount(), 1u);
    EXPECT_STREQ(last->getAttributeValueText(L"class", 1), L"x");
    EXPECT_TRUE(last->getAttributeRecord(0)->name.equals(L"p"));
}

// A shared-name element's entry 0 takes no slot until it is asked for: 100,000 nested elements
// of one or two attributes cost a node, the record and a slot and a record per attribute each;
// the entry made afterwards goes before the attributes, whose places do not move.
TEST(ZrNodeArena, ASharedNamesEntryTakesNoSlot)
{
    constexpr int kElements = 100000;
    for (int attributes : {1, 2}) {
        SCOPED_TRACE(attributes);
        ZrNodeArena pool;
        ZrNodeClass root;
        root.useArena(&pool);
        root.setTagName(L"root");
        const StrStoreEx names[] = {located(L"class", 1), located(L"id", 1)};
        const StrStoreEx value = located(L"x", 1);
        const size_t before = pool.getBlockCount();
        ZrNodeClass *at = &root;
        for (int i = 0; i < kElements; ++i) {
            at = at->addChildElement(located(L"div", i + 2), 0);
            at->reserveAttributes(static_cast<uint64_t>(attributes));
            for (int a = 0; a < attributes; ++a)
                at->addAttribute(names[a], value);
        }
        const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
        const size_t each =
            sizeof(ZrNodeClass) + 40 + static_cast<size_t>(attributes) * (sizeof(NodeAttributeClass) + sizeof(void *));
        EXPECT_LE(used, static_cast<size_t>(kElements) * (each + 4));
        EXPECT_EQ(at->getAttributeCount(), static_cast<uint64_t>(attributes));
        EXPECT_STREQ(at->getAttributeValueText(L"class", 1), L"x");
        NodeAttributeClass *first = at->getAttributeRecord(1);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(at->getAttributeRecord(0)->name.equals(L"div"));
        EXPECT_EQ(at->getAttributeRecord(1), first);
        EXPECT_TRUE(
            at->getAttributeRecord(static_cast<int64_t>(attributes))->name.equals(names[attributes - 1].getString()));
        EXPECT_EQ(at->getAttributeRecord(static_cast<int64_t>(attributes) + 1), nullptr);
        at->removeAttribute(L"class");
        EXPECT_EQ(at->getAttributeCount(), static_cast<uint64_t>(attributes - 1));
        EXPECT_TRUE(at->getAttributeRecord(0)->name.equals(L"div"));
        at->addAttribute(L"title", L"t");
        EXPECT_STREQ(at->getAttributeValueText(L"title", 1), L"t");
        EXPECT_TRUE(at->getAttributeRecord(static_cast<int64_t>(attributes))->name.equals(L"title"));
    }
}

// A pooled attribute names itself with the pool's one string for its spelling and keeps a
// short value in its record: 50,000 elements of one attribute cost no more than a node, the
// record, two slots and the attribute record each. A name spelt otherwise has its own string;
// removing, changing or copying one attribute leaves the others' names and values whole, and a
// copy out of the pool owns its names.
TEST(ZrNodeArena, AttributesShareTheirNameAndKeepShortValuesInTheirRecord)
{
    constexpr int kLines = 50000;
    ZrNodeArena pool;
    ZrNodeClass root;
    root.useArena(&pool);
    root.setTagName(L"root");
    const size_t before = pool.getBlockCount();
    for (int i = 0; i < kLines; ++i) {
        ZrNodeClass *p = root.addChildElement(located(L"p", i + 2), 0);
        p->reserveAttributes(1);
        p->addAttribute(located(L"class", i + 2), located(i % 2 ? L"odd" : L"even", i + 2));
    }
    const size_t used = (pool.getBlockCount() - before) * ZrNodeArena::kBlockBytes;
    EXPECT_LE(used, static_cast<size_t>(kLines) *
                            (sizeof(ZrNodeClass) + 48 + 2 * sizeof(void *) + sizeof(NodeAttributeClass)) +
                        ZrNodeArena::kBlockBytes);

    ZrNodeClass *first = root.firstChild();
    ZrNodeClass *second = first->nextSibling(0);
    ZrNodeClass *third = second->nextSibling(0);
    first->addAttribute(located(L"CLASS", 2), located(L"upper", 2));
    NodeAttributeClass *a = first->findAttribute(L"class", 1);
    NodeAttributeClass *b = second->findAttribute(L"class", 1);
    NodeAttributeClass *upper = first->findAttribute(L"CLASS", 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(&a->name, &b->name);
    EXPECT_NE(&a->name, &upper->name);
    EXPECT_STREQ(upper->name.getString(), L"CLASS");
    LocStore place;
    a->getNameLocation(place);
    EXPECT_EQ(place.getLine(), 2);
    b->getNameLocation(place);
    EXPECT_EQ(place.getLine(), 3);
    EXPECT_STREQ(b->getValue()->getString(), L"odd");
    b->rawValue()->getStringLocation(place);
    EXPECT_EQ(place.getLine(), 3);

    second->removeAttribute(L"class");
    third->setAttribute(L"class", L"changed &amp; plain", 0);
    EXPECT_EQ(second->findAttribute(L"class", 1), nullptr);
    EXPECT_STREQ(a->name.getString(), L"class");
    EXPECT_STREQ(a->getValue()->getString(), L"even");
    EXPECT_STREQ(third->getAttributeValueText(L"class", 1), L"changed &amp; plain");
    EXPECT_STREQ(third->nextSibling(0)->getAttributeValueText(L"class", 1), L"odd");

    ZrNodeClass copy(*first);
    root.reset(2);
    pool.release();
    ASSERT_EQ(copy.getAttributeCount(), 2u);
    EXPECT_STREQ(copy.getAttributeRecord(1)->name.getString(), L"class");
    EXPECT_STREQ(copy.getAttributeValueText(L"class", 1), L"even");
    EXPECT_STREQ(copy.getAttributeValueText(L"CLASS", 1), L"upper");
    EXPECT_STREQ(copy.getTagName()->getString(), L"p");
}

// Attributes beyond the reserved room, removals from the middle and both ends, the name entry
// asked for between, compacting and copying out, values decoded before (a3) and removed after
// (a10): a pooled element answers as a heap one.
TEST(ZrNodeArena, AttributeListsGrowAndShrinkAsHeapLists)
{
    PooledAndHeapRoots roots;
    auto &[pool, root, heapRoot] = roots;
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        ZrNodeClass *reserved = top->addChildElement(located(L"td", 2), 0);
        ZrNodeClass *grown = top->addChildElement(located(L"th", 3), 0);
        reserved->reserveAttributes(2);
        for (int i = 0; i < 11; ++i) {
            const std::wstring name = L"a" + std::to_wstring(i);
            const std::wstring value = L"v" + std::to_wstring(i) + (i % 7 == 3 ? L" &amp; w" : L"");
            for (ZrNodeClass *to : {reserved, grown})
                to->addAttribute(located(name.c_str(), 4 + i), located(value.c_str(), 4 + i));
            if (i == 5) {
                EXPECT_TRUE(grown->getAttributeRecord(0)->name.equals(L"th"));
            }
        }
        for (ZrNodeClass *from : {reserved, grown}) {
            EXPECT_STREQ(from->getAttributeValueText(L"a3", 1), L"v3 & w");
            EXPECT_STREQ(from->getAttributeValueText(L"a10", 1), L"v10 & w");
            from->removeAttribute(L"a0");
            from->removeAttribute(L"a5");
            from->removeAttribute(L"a10");
            from->addAttribute(L"tail", L"t");
        }
    }
    root.compact();
    heapRoot.compact();
    const std::vector<std::wstring> expected = {L"a1", L"a2", L"a3", L"a4", L"a6", L"a7", L"a8", L"a9", L"tail"};
    for (ZrNodeClass *top : {&root, &heapRoot}) {
        SCOPED_TRACE(top == &root ? "pooled" : "heap");
        for (const ZrNodeClass *element : {top->firstChild(), top->lastChild()}) {
            ASSERT_EQ(element->getAttributeCount(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(element->getAttributeRecord(static_cast<int64_t>(i + 1))->name.equals(expected[i].c_str()));
            EXPECT_EQ(element->getAttributeRecord(static_cast<int64_t>(expected.size() + 1)), nullptr);
            EXPECT_STREQ(element->getAttributeValueText(L"a9", 1), L"v9");
            EXPECT_EQ(element->getAttributeValue(L"a5", 1), nullptr);
        }
    }
    EXPECT_EQ(written(root, 0, 0), written(heapRoot, 0, 0));
    ZrNodeClass copy(*root.lastChild());
    EXPECT_EQ(copy.getArena(), nullptr);
    EXPECT_EQ(copy.getAttributeCount(), expected.size());
    EXPECT_STREQ(copy.getAttributeValueText(L"tail", 1), L"t");
    EXPECT_STREQ(copy.getAttributeValueText(L"a3", 1), L"v3 & w");
    EXPECT_STREQ(root.lastChild()->getAttributeValueText(L"a3", 1), L"v3 & w");
    EXPECT_TRUE(copy.getTagName()->equals(L"th"));
}
