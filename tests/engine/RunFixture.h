#pragma once
// Runs of whole jobs through the engine interface: a private configuration with a few elements,
// documents written to a scratch folder, and the result's report read back as lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "config/CfgStore.h"
#include "engine/ValEngine.h"

class RunFixture : public ::testing::Test {
protected:
    // Output words of the command line's formats, without writing to the standard output.
    static constexpr uint32_t kNormalJob = 0x18, kNormalFormat = 0x0;
    static constexpr uint32_t kListJob = 0x9, kListFormat = 0x100;
    static constexpr uint32_t kJsonJob = 0x9, kJsonFormat = 0x8;
    static constexpr uint32_t kKeyValueJob = 0x9, kKeyValueFormat = 0x0;

    void SetUp() override
    {
        ZEQInitializeEngine();
        configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        ASSERT_GE(configHandle, 0);
        config()->prepareStores(1);
        // Definitions count only in an enabled category.
        config()->getCfgStore()->addEntry(CfgStore::categories, L"HTML", 0, 0, -1, -1, 0);
        ASSERT_TRUE(config()->getCfgStore()->enableCategory(0));
        for (const wchar_t *name : {L"html", L"head", L"body", L"p"})
            config()->getCfgStore()->addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        folder = std::filesystem::temp_directory_path() /
                 ("qmcheck-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override
    {
        ZEQFreeHandle(0, 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    ConfigClass *config() const
    {
        return static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    }

    std::string writeFile(const std::string &name, const std::string &bytes) const
    {
        std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // A job of the type for a file (input kind 1) with the output words given.
    int64_t newJob(int32_t type, const std::string &path, uint32_t jobFlags, uint32_t formatFlags)
    {
        int64_t handle = ZEQGetNewHandle(kNewJob);
        JobClass *job = jobOf(handle);
        job->settings.jobType = type;
        job->settings.inputKind = 1;
        job->settings.setSourceFileName(StrStore(path.c_str()).getString());
        job->settings.jobFlags = jobFlags;
        job->settings.formatFlags = formatFlags;
        return handle;
    }

    static JobClass *jobOf(int64_t handle)
    {
        return static_cast<JobClass *>(getHandleOfType(handle, ValidatorBaseClass::kindJob));
    }
    static ResultClass *resultOf(int64_t handle)
    {
        return static_cast<ResultClass *>(getHandleOfType(handle, ValidatorBaseClass::kindResult));
    }

    int64_t run(int64_t job) const
    {
        placeUnlistedEverywhere();
        return ZEQRunJob(nullptr, configHandle, job, 0);
    }

    // Elements defined without placement lists may stand anywhere, as the configuration writer
    // makes them: the runs here are about other rules than placement.
    void placeUnlistedEverywhere() const
    {
        CfgStore *cfg = config()->getCfgStore();
        if (cfg->findTagName(L"(everywhere)") == nullptr)
            cfg->addEntry(CfgStore::tagNames, L"(everywhere)", -1, 1, -1, -1, 0);
        const TagStore *everywhere = cfg->findTagName(L"(everywhere)");
        if (everywhere == nullptr)
            return;
        for (int64_t p = 0; p < cfg->getCount(CfgStore::tagNames); p++) {
            TagStore *entry = cfg->getEntry(CfgStore::tagNames, CfgStore::byPosition, p);
            if (entry == nullptr || entry->getType() != 0 || entry->getListCount(0) != 0 || entry->getListCount(1) != 0)
                continue;
            IntStore list;
            list.add(everywhere->getId());
            entry->setList(0, std::move(list));
        }
    }

    // Runs a file of that name and content as an HTML job and answers the result.
    ResultClass *runDocument(const std::string &name, const std::string &bytes, uint32_t jobFlags = kNormalJob,
                             uint32_t formatFlags = kNormalFormat, const wchar_t *mediaType = nullptr)
    {
        int64_t job = newJob(6, writeFile(name, bytes), jobFlags, formatFlags);
        if (mediaType != nullptr)
            jobOf(job)->settings.setContentType(mediaType);
        int64_t result = run(job);
        EXPECT_GE(result, 0);
        return result >= 0 ? resultOf(result) : nullptr;
    }

    static std::vector<std::wstring> lines(const FileStore &text)
    {
        std::vector<std::wstring> out;
        for (int64_t i = 0; i < text.getLineCount(); i++)
            out.emplace_back(text.getLine(i)->getString());
        return out;
    }

    static std::string utf8(const FileStore &text)
    {
        std::string out;
        for (int64_t i = 0; i < text.getLineCount(); i++) {
            std::string line;
            text.getLine(i)->getStdStringA(line);
            out += line + "\n";
        }
        return out;
    }

    // Message ids of the result's messages in report order.
    static std::vector<int32_t> messageIds(const ResultClass *result)
    {
        std::vector<int32_t> ids;
        if (result != nullptr && result->messages)
            for (uint64_t i = 0; i < result->messages->count(); i++)
                ids.push_back(result->messages->at(i)->getMsgId());
        return ids;
    }

    int64_t configHandle = -1;
    std::filesystem::path folder;
};
