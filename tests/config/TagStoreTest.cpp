#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "config/TagStore.h"
#include "core/Exception.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

TagDefinition definition(const wchar_t *name, int32_t type, std::initializer_list<int32_t> values)
{
    TagDefinition d;
    std::wcsncpy(d.name, name, TagDefinition::nameCapacity - 1);
    d.type = type;
    int k = 0;
    for (int32_t v : values)
        d.values[k++] = v;
    return d;
}

TEST(TagStore, NegativeDefinitionValuesStayUnsetAndBadSetsChangeNothing)
{
    TagStore entry(definition(L"p", 0, {4, -1, -1, -1, 0, 0, 0}));
    const int32_t expected[] = {4, -1, -1, -1, 0, 0, 0};
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(entry.getValue(k), expected[k]) << k;
    EXPECT_FALSE(entry.setValue(1, -5));
    EXPECT_EQ(entry.getValue(1), -1);
    EXPECT_FALSE(entry.setValue(7, 1));
    EXPECT_EQ(entry.getValue(7), -1);
    EXPECT_EQ(entry.getValues().size(), 7u);
}

TEST(TagStore, DisplayNames)
{
    struct Case {
        const wchar_t *name;
        int32_t id, type;
        bool mark;
        const wchar_t *expected;
    } cases[] = {
        {L"p", 7, 0, true, L"p (0007)"},
        {L"coreattrs", 12, 100, true, L"coreattrs (0012) GROUP"},
        {L"coreattrs", 12, 100, false, L"coreattrs (0012)"},
        {L"x", 12345, 0, false, L"x (12345)"},
    };
    for (const Case &c : cases) {
        TagStore entry(definition(c.name, c.type, {}));
        entry.setId(c.id);
        entry.buildDisplayName(c.mark);
        EXPECT_STREQ(entry.getDisplayName()->getString(), c.expected);
    }
    TagStore longName(definition(L"", 0, {}));
    longName.setName(std::wstring(200, L'n').c_str());
    longName.buildDisplayName(false);
    EXPECT_EQ(longName.getDisplayName()->length(), TagStore::displayNameLimit);
    longName.setName(L"short");
    EXPECT_FALSE(longName.hasDisplayName());
}

TEST(TagStore, ProgramIsKeptForTheSameTextAndRebuiltForANewOne)
{
    TagStore entry(definition(L"p", 0, {}));
    entry.setStringStore(L"function a() {}", 1);
    ZrProgramStore *first = entry.getProgram(1);
    EXPECT_EQ(entry.getProgram(1), first);
    EXPECT_TRUE(entry.setStringStore(L"function a() {}", 1));
    EXPECT_EQ(entry.getProgram(1), first);
    entry.setStringStore(L"x = 1;", 1);
    EXPECT_TRUE(entry.getProgram(1)->getSource().equals(L"x = 1;"));
    EXPECT_THROW(entry.setStringStore(L"", 4), Exception);
}

// A tokenised program reads its source where the entry keeps it: its excerpts name the
// entry's own characters, and a new source gives a new program before the old text goes.
TEST(TagStore, ProgramsReadTheEntrysSourceWhereItIs)
{
    TagStore entry(definition(L"p", 0, {}));
    entry.setStringStore(L"$a = 'Ωmega'; $b = 2;", 2);
    const ZrProgramStore *program = entry.getProgram(2);
    EXPECT_EQ(program->getSource().getString(), entry.getProgramSource(2)->getString());
    StrStore excerpt;
    program->getSourceExcerpt(excerpt, program->getToken(3), false);
    EXPECT_STREQ(excerpt.getString(), L"$a =  [[[ 'Ωmega' ]]] ; $b = 2;");

    entry.setStringStore(L"$c = 'ünï';", 2);
    program = entry.getProgram(2);
    EXPECT_TRUE(program->getSource().equals(L"$c = 'ünï';"));
    program->getSourceExcerpt(excerpt, program->getToken(3), false);
    EXPECT_STREQ(excerpt.getString(), L"$c =  [[[ 'ünï' ]]] ;");

    // A copy owns its source.
    ZrProgramStore copy(nullptr, 1);
    copy.copyFrom(*program);
    EXPECT_NE(copy.getSource().getString(), entry.getProgramSource(2)->getString());
    EXPECT_TRUE(copy.getSource().equals(L"$c = 'ünï';"));
}

TEST(TagStore, RecordsPadValuesSkipExtraProgramsAndRefuseOtherVersions)
{
    RecordBytes bytes;
    bytes.entry(3, 0, 8, "td", {1, 2, 3}, 6).entry(4, 0, 8, "th", {1, 0, 0, 0, 0, 0, 0});
    TempBytesFile file(bytes.bytes);
    FILE *f = file.open();
    TagStore first(f);
    EXPECT_EQ(first.getId(), 3);
    EXPECT_EQ(first.getCategory(), 8);
    EXPECT_STREQ(first.getName().getString(), L"td");
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(first.peekValue(k), k < 3 ? k + 1 : 0);
    EXPECT_STREQ(first.getStringStore(3), L"p3");
    TagStore second(f);  // read from the right place after the two skipped programs
    EXPECT_STREQ(second.getName().getString(), L"th");
    std::fclose(f);

    RecordBytes old;
    old.entry(1, 0, 0, "p", {});
    old.bytes[0] = 3;
    TempBytesFile oldFile(old.bytes);
    FILE *g = oldFile.open();
    EXPECT_THROW(TagStore{g}, Exception);
    EXPECT_EQ(std::ftell(g), 4);
    std::fclose(g);
}

// An entry keeps its lists up to the last that holds values, in the shared room or alone; the
// others read as empty, and a list handed out for change stays where it is while others are.
TEST(TagStore, ListsUpToTheLastHeldReadBackAndStayPutWhenChanged)
{
    RecordBytes bytes;
    const std::vector<std::vector<int32_t>> lists[] = {
        {{}, {}, {}, {}, {}}, {{5, 6}, {}, {}, {}, {}}, {{}, {}, {7}, {}, {}}, {{1}, {2}, {3}, {4}, {9, 8}}};
    for (const auto &entry : lists) {
        bytes.int32(4).int32(1).int32(0).int32(0).text("p");
        for (const auto &values : entry)
            bytes.list(values);
        bytes.list({}).int32(0);
    }
    for (bool shared : {true, false}) {
        TempBytesFile file(bytes.bytes);
        FILE *f = file.open();
        TagListRoom room;
        TagRecordScratch scratch;
        scratch.listRoom = shared ? &room : nullptr;
        std::vector<std::unique_ptr<TagStore>> entries;
        for (size_t e = 0; e < std::size(lists); e++)
            entries.push_back(std::make_unique<TagStore>(f, scratch));
        std::fclose(f);
        for (size_t e = 0; e < std::size(lists); e++)
            for (int l = 0; l < TagStore::listCount; l++) {
                const TagStore &entry = *entries[e];
                const IntStore &read = entry.getList(l);
                ASSERT_EQ(read.size(), lists[e][l].size()) << e << l;
                EXPECT_EQ(entry.getListCount(l), lists[e][l].size()) << e << l;
                for (size_t k = 0; k < read.size(); k++)
                    EXPECT_EQ(read.get(k), lists[e][l][k]) << e << l << k;
                EXPECT_EQ(entry.getListItem(l, 0), lists[e][l].empty() ? -1 : lists[e][l][0]) << e << l;
            }
        IntStore &first = entries[1]->getList(0);
        entries[1]->getList(4).add(11);
        entries[1]->setList(3, IntStore(2, 12));
        first.add(13);
        EXPECT_EQ(&entries[1]->getList(0), &first);
        EXPECT_EQ(entries[1]->getListCount(0), 3u);
        EXPECT_EQ(entries[1]->getListItem(0, 2), 13);
        EXPECT_EQ(entries[1]->getListItem(4, 0), 11);
        EXPECT_EQ(entries[1]->getListCount(3), 2u);
        EXPECT_FALSE(entries[0]->removeFromList(2, 7, nullptr));
        EXPECT_TRUE(entries[2]->removeFromList(2, 7, nullptr));
        EXPECT_EQ(entries[2]->getListCount(2), 0u);
    }
}

// A name in the UTF-8 form or a cut-off program is a damaged record, not a shorter one.
TEST(TagStore, DamagedNamesAndProgramsFailTheRecord)
{
    RecordBytes utf8Name;
    utf8Name.int32(4).int32(1).int32(0).int32(0).text("p", 1);
    RecordBytes cutProgram;
    cutProgram.entry(1, 0, 0, "p", {});
    cutProgram.bytes.resize(cutProgram.bytes.size() - 3);
    for (const std::string &bytes : {utf8Name.bytes, cutProgram.bytes}) {
        TempBytesFile file(bytes);
        FILE *f = file.open();
        TagStore entry(definition(L"", 0, {}));
        EXPECT_FALSE(entry.load(f));
        std::fclose(f);
    }
}

}  // namespace

namespace {

// Entries past one block keep their places; a released slot is reused, a failed record and a
// foreign entry change nothing, and clearing destroys what is left.
TEST(TagStorePool, SlotsAreReusedAndFailedRecordsTakeNone)
{
    TagStorePool pool;
    std::vector<TagStore *> made;
    for (int k = 0; k < 300; k++)
        made.push_back(pool.make(definition(std::to_wstring(k).c_str(), 0, {})));
    for (int k = 0; k < 300; k++)
        EXPECT_EQ(made[k]->getName().getString(), std::to_wstring(k)) << k;
    EXPECT_EQ(pool.liveCount(), 300u);

    pool.release(made[7]);
    pool.release(made[7]);  // already gone: nothing happens
    TagStore foreign(definition(L"x", 0, {}));
    pool.release(&foreign);
    EXPECT_EQ(pool.liveCount(), 299u);
    TagStore *again = pool.make(definition(L"again", 0, {}));
    EXPECT_EQ(again, made[7]);
    EXPECT_EQ(pool.liveCount(), 300u);

    RecordBytes bad;
    bad.entry(1, 0, 0, "p", {});
    bad.bytes[0] = 3;
    TempBytesFile file(bad.bytes);
    FILE *f = file.open();
    TagRecordScratch scratch;
    EXPECT_THROW(pool.make(f, scratch), Exception);
    std::fclose(f);
    EXPECT_EQ(pool.liveCount(), 300u);

    pool.clear();
    EXPECT_EQ(pool.liveCount(), 0u);
    EXPECT_STREQ(pool.make(definition(L"after", 0, {}))->getName().getString(), L"after");
}

}  // namespace

namespace {

// Program sources kept undecoded read as the eager reader decodes them, in any order of first
// reads, beside a UTF-8 record, an empty one and a surrogate pair; an edit replaces one alone.
TEST(TagStore, KeptProgramSourcesReadAsDecodedOnes)
{
    // Two entries; the fourth program holds a surrogate pair and 'A' as 16-bit units.
    RecordBytes head;
    head.int32(4).int32(1).int32(0).int32(0).text("td");
    for (int k = 0; k < 5; k++)
        head.list({});
    head.list({1, 2, 3, 4, 5, 6, 7});
    head.int32(5).text("alpha").text("").text("u8", 1).int32(2).int32(3);
    head.bytes += std::string("\x3D\xD8\x00\xDE\x41\x00", 6);
    head.text("skipped");
    RecordBytes second = head;
    second.bytes[4] = 2;
    const std::string fixed = head.bytes + second.bytes;

    const wchar_t *const expected[] = {L"alpha", L"", L"u8", L"\U0001F600A"};
    const int orders[][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
    TempBytesFile file(fixed);
    FILE *f = file.open();
    KeptProgramUnits kept;
    TagRecordScratch scratch;
    TagStore first(f, scratch, &kept);
    TagStore next(f, scratch, &kept);
    std::fclose(f);
    EXPECT_EQ(next.getId(), 2);
    // The room past the units goes back as a load gives it back; the entries read on as before.
    const size_t held = kept.size();
    kept.reserve(held + 4096);
    kept.shrinkToFit();
    EXPECT_EQ(kept.size(), held);
    EXPECT_EQ(kept.capacity(), held);
    TagStore *entries[] = {&first, &next};
    for (int e = 0; e < 2; e++)
        for (int k : orders[e])
            EXPECT_STREQ(entries[e]->getStringStore(k), expected[k]) << e << k;

    TempBytesFile again(fixed);
    FILE *g = again.open();
    TagStore edited(g, scratch, &kept);
    std::fclose(g);
    EXPECT_TRUE(edited.setStringStore(L"beta", 0));
    EXPECT_STREQ(edited.getStringStore(0), L"beta");
    EXPECT_STREQ(edited.getStringStore(3), expected[3]);
    EXPECT_TRUE(edited.getProgramSource(2)->equals(L"u8"));
}

}  // namespace

namespace {

// An entry's sources and programs get their block only when one is set, decoded or tokenised;
// until then every source reads as empty, and a slot made again starts without one.
TEST(TagStore, ProgramBlockIsMadeOnFirstNeedOnly)
{
    TagStorePool pool;
    TagStore *entry = pool.make(definition(L"p", 0, {}));
    for (int k = 0; k < TagStore::programCount; k++) {
        EXPECT_STREQ(entry->getStringStore(k), L"") << k;
        EXPECT_TRUE(entry->getProgramSource(k)->isEmpty()) << k;
    }
    EXPECT_EQ(entry->getStringStore(TagStore::programCount), nullptr);
    EXPECT_EQ(entry->getProgramSource(-1), nullptr);
    EXPECT_TRUE(entry->setStringStore(L"", 2));
    EXPECT_TRUE(entry->setStringStore(nullptr, 2));
    EXPECT_FALSE(entry->hasProgramBlock());

    ZrProgramStore *empty = entry->getProgram(3);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(entry->hasProgramBlock());
    EXPECT_EQ(entry->getProgram(3), empty);

    TagStore *other = pool.make(definition(L"q", 0, {}));
    EXPECT_TRUE(other->setStringStore(L"x = 1;", 1));
    EXPECT_TRUE(other->hasProgramBlock());
    EXPECT_STREQ(other->getStringStore(1), L"x = 1;");
    EXPECT_STREQ(other->getStringStore(0), L"");
    EXPECT_TRUE(other->getProgram(1)->getSource().equals(L"x = 1;"));

    pool.release(other);
    TagStore *again = pool.make(definition(L"r", 0, {}));
    EXPECT_EQ(again, other);
    EXPECT_FALSE(again->hasProgramBlock());
    EXPECT_STREQ(again->getStringStore(1), L"");
    again->ensureProgramBuffers();
    EXPECT_TRUE(again->hasProgramBlock());
    for (int k = 0; k < TagStore::programCount; k++)
        EXPECT_NE(again->getProgramSource(k)->getStringPtr(), nullptr);
}

// Records whose programs are all empty need no block; kept ones make it when first read.
TEST(TagStore, LoadedEntriesMakeTheBlockWhenAProgramIsRead)
{
    RecordBytes bytes;
    bytes.int32(4).int32(1).int32(0).int32(0).text("td");
    for (int k = 0; k < 6; k++)
        bytes.list({});
    bytes.int32(4).text("").text("").text("").text("");
    bytes.entry(2, 0, 0, "th", {});
    TempBytesFile file(bytes.bytes);
    FILE *f = file.open();
    KeptProgramUnits kept;
    TagRecordScratch scratch;
    TagStore none(f, scratch, &kept);
    TagStore some(f, scratch, &kept);
    std::fclose(f);
    EXPECT_STREQ(none.getStringStore(2), L"");
    EXPECT_FALSE(none.hasProgramBlock());
    EXPECT_FALSE(some.hasProgramBlock());
    EXPECT_STREQ(some.getStringStore(2), L"p2");
    EXPECT_TRUE(some.hasProgramBlock());
    EXPECT_STREQ(some.getStringStore(0), L"p0");
    EXPECT_STREQ(some.getStringStore(3), L"p3");
}

}  // namespace
