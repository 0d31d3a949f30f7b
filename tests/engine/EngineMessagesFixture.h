#pragma once
// An engine between runs, wired to a result with its message and outline stores, a job and a
// private run configuration whose options the tests switch, for calling the message builders,
// helpers and events directly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "core/Utf8.h"
#include "engine/EngineMessages.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/TokenText.h"
#include "rules/interp/InterpreterW.h"

class EngineMessages : public ::testing::Test {
protected:
    // Options that shape the message texts.
    static constexpr uint32_t kLinks = 0x200;             // outputflags: reference sentences
    static constexpr uint32_t kStrictComments = 0x4;      // validatorflags
    static constexpr uint32_t kMiva = 0x2000;             // validatorflags
    static constexpr uint32_t kRequireValues = 0x400000;  // validatorflags
    static constexpr uint32_t kWcag2 = 0x100000;          // validatorflags2
    static constexpr uint32_t kWcag2On = 0x1;             // validatorflags3
    static constexpr uint32_t kWcagLevelA = 0x2;          // validatorflags3
    static constexpr uint32_t kWcag22 = 0x400;            // validatorflags3

    void SetUp() override
    {
        ZEQInitializeEngine();
        configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        ASSERT_GE(configHandle, 0);
        result.messages = std::make_unique<MsgStore>(&engine);
        result.structure = std::make_unique<StructureStore>(&engine, &result.error);
        ASSERT_TRUE(result.structure->reset(&result.error));
        engine.run().context.result = &result;
        engine.run().context.job = &job;
        engine.run().configHandle = configHandle;
        engine.run().config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
        attachEngine(*engine.getInterpreter(), &engine);
        engine.run().documentKind = ValEngine::kindHtml;
        // Reference sentences and accessibility notes off unless a test asks for them.
        option(kFlagOutput, kLinks, false);
        option(kFlagValidator2, kWcag2, false);
        option(kFlagValidator3, kWcag2On | kWcagLevelA | kWcag22, false);
    }

    void TearDown() override
    {
        attachEngine(*engine.getInterpreter(), nullptr);
        engine.run().configHandle = -1;
        engine.run().config = nullptr;
        engine.run().context = RunContext();
        ZEQFreeHandle(configHandle, 0);
    }

    void option(int32_t id, uint32_t mask, bool on) { ASSERT_GE(ZEQSetFlag(configHandle, id, mask, on ? 1 : 0), 0); }
    template <OptionBits Bits>
    void option(Bits bits, bool on)
    {
        option(optionWord(bits), optionMask(bits), on);
    }
    void wcagOn(bool on)
    {
        option(kFlagValidator2, kWcag2, on);
        option(kFlagValidator3, kWcag2On | kWcagLevelA, on);
    }

    MsgStore &store() { return *result.messages; }
    std::vector<MessageClass *> all()
    {
        std::vector<MessageClass *> list;
        for (uint64_t i = 0; i < store().count(); i++)
            list.push_back(store().at(i));
        return list;
    }
    // The stored messages with that engine code, or with that message id.
    std::vector<MessageClass *> withCode(int32_t code)
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (m->getEngineCode() == code)
                list.push_back(m);
        return list;
    }
    std::vector<MessageClass *> withId(int32_t id)
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (m->getMsgId() == id)
                list.push_back(m);
        return list;
    }
    static std::string text(const MessageClass *m) { return narrow(m->getText().getString()); }
    static std::string narrow(const wchar_t *text)
    {
        std::unique_ptr<char[]> holder;
        return StrStore(text).getStringA(holder);
    }

    // Parses the token text as the engine's current tag, placed from line 1, column 2 (after
    // its '<').
    TagDis *parseTagToken(const wchar_t *text)
    {
        readHtmlRunOptions(engine);
        TagClass &tag = *engine.tagCursor().tag;
        tag.tagDis.setEngine(&engine);
        tag.resetToken();
        setLocatedText(tag.text, text, LocStore(1, 2));
        tag.textPos = tag.text.getString();
        engine.places().token = LocStore(1, 1);
        return parseTag(engine, 0, 0x2);
    }

    // Opens an element in the document outline.
    void openElement(const wchar_t *name)
    {
        StrStoreEx tagName(name);
        StructureItem item;
        item.kind = StructureItem::kindStartTag;
        item.text = &tagName;
        result.structure->addItem(&item);
    }

    ValEngine engine;
    ResultClass result;
    JobClass job;
    int64_t configHandle = -1;
};
