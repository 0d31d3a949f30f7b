/*
 * Checks how CfgStore::load reads a configuration file and what it leaves behind when it can't.
 * The bytes come from CfgFileWriter::serialize or are put together by hand, go through a temporary
 * file, and are sometimes cut or given another version first. Serializing a store again is also
 * the way to compare whole stores. A load gives 0 on success, -1 when the file can't be opened and
 * -2 when its content is refused, and after a failure the store holds the built-in entries.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "RecordBytes.h"
#include "config/CfgStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "tools/CfgFileWriter.h"

namespace {

constexpr CfgStore::Table T2 = CfgStore::attributeValues;

// A small database with entries in several tables, lists and programs.
void fillSample(CfgStore &cfg)
{
    cfg.createDefaultConfiguration();
    // Category 8 is added under a fixed id before the entries that name it as their category.
    cfg.addEntry(CfgStore::categories, L"HTML5", 8, 0, -1, -1, -1);
    cfg.enableCategory(8);
    int32_t id = cfg.addEntry(CfgStore::attributes, L"id", -1, 0, 0, 0, 8);
    int32_t div = cfg.addEntry(CfgStore::tagNames, L"div", -1, 0, 0, 0, 8);
    cfg.addEntry(CfgStore::tagNames, L"br", -1, 0, 2, 0, 8);
    cfg.getList(CfgStore::tagNames, CfgStore::byId, div, 2).add(id);
    cfg.setTagStringStore(CfgStore::tagNames, CfgStore::byId, div, 2, L"checkTagContents(1);");
    cfg.addEntry(CfgStore::entities, L"nbsp", -1, 0, -1, -1, 8);
    cfg.setGlobalProgram(3, L"runProgram(128);");
    // Comes after list 2 of div is filled, so that there is an attribute to expand.
    cfg.expandAllAttributeLists(true);
}

std::string sampleBytes()
{
    CfgStore cfg;
    fillSample(cfg);
    return CfgFileWriter::serialize(cfg);
}

int load(CfgStore &cfg, const std::string &bytes, int32_t *flags = nullptr, const StrStore &uf1 = StrStore(),
         const StrStore &uf2 = StrStore())
{
    // The temporary file object lives until load has returned, so the path stays valid for the
    // whole read.
    TempBytesFile file(bytes);
    return cfg.load(file.widePath().c_str(), uf1, uf2, -1, flags);
}

TEST(CfgStoreLoad, WrittenFilesLoadBackAsTheyWere)
{
    std::string bytes = sampleBytes();
    CfgStore cfg;
    ASSERT_EQ(load(cfg, bytes), 0);
    EXPECT_TRUE(cfg.hasFile());
    EXPECT_TRUE(cfg.isUnmodified());
    EXPECT_NE(cfg.getFileName().find(L"qm_cfg_"), -1);
    EXPECT_EQ(cfg.getFormatVersion(), 10);
    EXPECT_TRUE(cfg.isCategoryEnabled(8));
    // The entry was written as "div", so this also checks that the search ignores case.
    TagStore *div = cfg.findTagName(L"DIV");
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(div->getListCount(3), 1u);
    EXPECT_STREQ(div->getStringStore(2), L"checkTagContents(1);");
    EXPECT_STREQ(cfg.getGlobalProgram(3), L"runProgram(128);");
    // Covers what the checks above don't name: any field lost or changed by loading would alter
    // the bytes.
    EXPECT_EQ(CfgFileWriter::serialize(cfg), bytes);
}

TEST(CfgStoreLoad, EmptyVersion10File)
{
    // The version and two more numbers, then six zeros, ten empty texts and seven empty lists. The
    // loader must get through all of them to succeed.
    RecordBytes bytes;
    bytes.int32(10).int32(0).int32(0);
    for (int t = 0; t < 6; t++)
        bytes.int32(0);
    for (int n = 0; n < 10; n++)
        bytes.text("");
    for (int n = 0; n < 7; n++)
        bytes.list({});
    CfgStore cfg;
    ASSERT_EQ(load(cfg, bytes.bytes), 0);
    EXPECT_TRUE(cfg.hasFile());
    // A successful load doesn't add the built-in entries: the tables hold what the file holds,
    // here nothing.
    for (int t = 0; t < CfgStore::tableCount; t++)
        EXPECT_EQ(cfg.getCount(CfgStore::allTables[t]), 0);
}

TEST(CfgStoreLoad, OtherVersionsAndMissingFilesFail)
{
    std::string bytes = sampleBytes();
    // The file starts with the version as a number stored low byte first, so changing this byte
    // turns 10 into 9.
    bytes[0] = 9;
    CfgStore cfg;
    // The store is filled before the failing load, so the checks show that its old tags "div" and
    // "br" are dropped too.
    fillSample(cfg);
    EXPECT_EQ(load(cfg, bytes), -2);
    EXPECT_FALSE(cfg.hasOrdinaryTagNames());
    EXPECT_STREQ(cfg.getFileName().getString(), CfgStore::noFileName());
    EXPECT_EQ(cfg.load(L"/nonexistent/qm.cfg", StrStore(), StrStore(), -1, nullptr), -1);
    EXPECT_EQ(cfg.load(L"", StrStore(), StrStore(), -1, nullptr), -1);
}

// Every cut of a file fails and leaves only the built-in entries, wherever it falls.
TEST(CfgStoreLoad, TruncatedFilesFailWithNoEntriesOfTheFileLeft)
{
    std::string bytes = sampleBytes();
    CfgStore builtIn;
    builtIn.createDefaultConfiguration();
    const std::string expected = CfgFileWriter::serialize(builtIn);
    // Cuts at every length up to 64, then in growing steps: from 64 to 66, and by 11 at 640. This
    // keeps the number of loads low for a long file.
    for (size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        CfgStore cfg;
        EXPECT_EQ(load(cfg, bytes.substr(0, length)), -2) << length;
        ASSERT_EQ(CfgFileWriter::serialize(cfg), expected) << length;
        EXPECT_FALSE(cfg.hasFile());
        // The global program must read as an empty string, not as null or as text from the part
        // already read.
        EXPECT_TRUE(cfg.getGlobalProgram(3)[0] == 0);
    }
}

// A FIFO (in the working folder, say) is refused unopened for reading: waiting for a writer would
// hold the run. The load fails as for a missing file and leaves the built-in entries.
TEST(CfgStoreLoad, AFifoIsRefusedWithoutWaitingForAWriter)
{
    // The process id in the name keeps test runs at the same time from meeting on one path.
    const std::string fifo = std::string(::testing::TempDir()) + "qm_cfg_fifo_" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    CfgStore cfg;
    EXPECT_EQ(cfg.load(std::wstring(fifo.begin(), fifo.end()).c_str(), StrStore(), StrStore(), -1, nullptr), -1);
    std::remove(fifo.c_str());
    CfgStore missing;
    EXPECT_EQ(missing.load(L"/nonexistent/qm.cfg", StrStore(), StrStore(), -1, nullptr), -1);
    EXPECT_EQ(CfgFileWriter::serialize(cfg), CfgFileWriter::serialize(missing));
}

TEST(CfgStoreLoad, OlderVersionsGainTheNewerDataTypes)
{
    CfgStore base;
    base.createDefaultConfiguration();
    std::string bytes = CfgFileWriter::serialize(base);
    for (int version : {8, 7}) {
        // Only the version byte differs between the two rounds; the built-in entries themselves
        // are the same.
        bytes[0] = static_cast<char>(version);
        CfgStore cfg;
        ASSERT_EQ(load(cfg, bytes), 0);
        EXPECT_EQ(cfg.getFormatVersion(), version);
        // Version 7 gains types 22 to 70, which is 49 entries, and version 8 starts at 23, which
        // is 48. They follow the 50 built-in values, so the last id is 98 or 97.
        int added = version == 7 ? 49 : 48;
        EXPECT_EQ(cfg.getCount(T2), 50 + added);
        EXPECT_EQ(cfg.getType(T2, CfgStore::byId, 50), version == 7 ? 22 : 23);
        EXPECT_EQ(cfg.getType(T2, CfgStore::byId, 50 + added - 1), 70);
        // Entries gained while loading don't count as a change by the user.
        EXPECT_TRUE(cfg.isUnmodified());
    }
}

TEST(CfgStoreLoad, UserFunctionFilesAndLoadEvents)
{
    std::string second = std::string(::testing::TempDir()) + "qm_uf2_" + std::to_string(getpid()) + ".txt";
    std::ofstream(second) << "function onConfigLoad2() {}\nfunction onEndTag_p() {}\n";
    CfgStore cfg;
    int32_t flags = 0;
    testing::internal::CaptureStderr();
    // Only the second functions file exists. The load still gives 0, and the failure shows in the
    // flags and on standard error.
    ASSERT_EQ(load(cfg, sampleBytes(), &flags, StrStore(L"/nonexistent/uf1.txt"), StrStore(second.c_str())), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(flags, 1);
    EXPECT_NE(said.find("ERROR: User functions will not be used. An error occurred loading the user functions file "
                        "\"/nonexistent/uf1.txt\": "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("onConfigLoad"), std::string::npos);  // undefined load events say nothing
    ASSERT_EQ(cfg.getUserFunctions().getLineCount(), 5);
    EXPECT_TRUE(cfg.getUserFunctions().getLine(2)->isEmpty());
    const StrStore &source = cfg.getProgram(9)->getSource();
    // The comment at the head of the program names both paths, even the one that could not be
    // read.
    EXPECT_EQ(source.find(L"\n/* below user functions from \"/nonexistent/uf1.txt\", \""), 0);
    EXPECT_NE(source.find(L"function onEndTag_p"), -1);
    EXPECT_NE(cfg.findTagEventFunction(CfgStore::onEndTag, L"P"), nullptr);
    std::remove(second.c_str());
}

}  // namespace
