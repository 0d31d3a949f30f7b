#pragma once
// HTML documents run through the whole engine in-process, with a configuration of a few
// elements (some whose content is ignored, some without end tag), attributes and one value,
// and the results read back as messages and as the document outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "api/MsgStore.h"
#include "api/StructureStore.h"
#include "core/Utf8.h"
#include "tests/engine/RunFixture.h"
#include "text/FileStore.h"

class HtmlRunFixture : public RunFixture {
protected:
    // One stored message, as the tests compare it.
    struct Seen {
        int32_t type;
        int32_t code;  // the engine's number
        int32_t id;    // the message id
        int64_t line;
        int64_t column;
        std::string text;
    };

    void SetUp() override
    {
        RunFixture::SetUp();
        CfgStore *cfg = config()->getCfgStore();
        // Name, end-tag requirement (0 required, 1 optional, 2 none), ignore to end tag.
        struct Element {
            const wchar_t *name;
            int32_t endTag;
            int32_t rawText;
        };
        for (const Element &e : {Element{L"script", 0, 1}, Element{L"style", 0, 1}, Element{L"zeqignore", 0, 1},
                                 Element{L"template", 0, 1}, Element{L"br", 2, 0}, Element{L"img", 2, 0},
                                 Element{L"div", 0, 0}, Element{L"li", 1, 0}, Element{L"a", 0, 0}, Element{L"b", 0, 0},
                                 Element{L"title", 0, 0}, Element{L"svg", 0, 0}, Element{L"span", 0, 0}})
            cfg->addEntry(CfgStore::tagNames, e.name, -1, 0, e.endTag, e.rawText, 0);
        for (const wchar_t *name : {L"html", L"head", L"body", L"p"})
            cfg->setValue(CfgStore::tagNames, CfgStore::byPosition, cfg->searchForNameFirst(CfgStore::tagNames, name),
                          0, 1);
        for (const wchar_t *name : {L"alt", L"title", L"width", L"href", L"class", L"lang"})
            cfg->addEntry(CfgStore::attributes, name, -1, 0, 0, 0, 0);
        cfg->addEntry(CfgStore::attributeValues, L"left", -1, 0, 0, 0, 0);
        // As the configuration writer does for elements it lists no attributes for: any
        // attribute is taken.
        const int32_t anyAttribute = cfg->addEntry(CfgStore::attributes, L"(ignore unknown)", -1, 2, -1, -1, 0);
        for (int64_t p = 0; p < cfg->getCount(CfgStore::tagNames); p++) {
            IntStore list;
            list.add(anyAttribute);
            cfg->getEntry(CfgStore::tagNames, CfgStore::byPosition, p)->setList(2, std::move(list));
        }
    }

    void option(int32_t id, uint32_t mask, bool on) { ASSERT_GE(ZEQSetFlag(configHandle, id, mask, on ? 1 : 0), 0); }
    template <OptionBits Bits>
    void option(Bits bits, bool on)
    {
        option(optionWord(bits), optionMask(bits), on);
    }

    // Runs the bytes as an HTML document; the DOCTYPE flags stand for a DOCTYPE the document
    // declared (1024: none).
    ResultClass *html(const std::string &bytes, uint32_t docTypeFlags = 1024, uint32_t jobFlags = kNormalJob)
    {
        int64_t job = newJob(6, writeFile("page.html", bytes), jobFlags, kNormalFormat);
        jobOf(job)->settings.docTypeFlags = docTypeFlags;
        int64_t result = run(job);
        EXPECT_GE(result, 0);
        return result >= 0 ? resultOf(result) : nullptr;
    }

    void maximumErrors(int32_t n) { ASSERT_GE(ZEQSetInteger(configHandle, kIntMaximumErrors, n), 0); }

    static int32_t counter(const ResultClass *result, uint64_t index)
    {
        return index < result->counters.size() ? result->counters.get(index) : 0;
    }

    static std::vector<Seen> seen(const ResultClass *result)
    {
        std::vector<Seen> list;
        if (result == nullptr || !result->messages)
            return list;
        for (uint64_t i = 0; i < result->messages->count(); i++) {
            const MessageClass *m = result->messages->at(i);
            list.push_back({m->getType(), m->getEngineCode(), m->getMsgId(), m->getLineNum(), m->getCharNum(),
                            narrow(m->getText().getString())});
        }
        return list;
    }

    // Errors, warnings and plain messages: what the run found, without the summary's comments.
    static std::vector<Seen> findings(const ResultClass *result)
    {
        std::vector<Seen> list;
        for (const Seen &s : seen(result))
            if (s.type != MessageClass::typeComment)
                list.push_back(s);
        return list;
    }

    // The messages with that engine number.
    static std::vector<Seen> withCode(const ResultClass *result, int32_t code)
    {
        std::vector<Seen> list;
        for (const Seen &s : seen(result))
            if (s.code == code)
                list.push_back(s);
        return list;
    }

    static std::vector<Seen> withId(const ResultClass *result, int32_t id)
    {
        std::vector<Seen> list;
        for (const Seen &s : seen(result))
            if (s.id == id)
                list.push_back(s);
        return list;
    }

    static std::vector<Seen> withText(const ResultClass *result, const std::string &part)
    {
        std::vector<Seen> list;
        for (const Seen &s : seen(result))
            if (s.text.find(part) != std::string::npos)
                list.push_back(s);
        return list;
    }

    // The outline as the structure text prints it, without line numbers.
    static std::string outline(ResultClass *result)
    {
        FileStore out;
        result->structure->printStructure(out, StructureStore::printNoLeadingLine | StructureStore::printImpliedMarks);
        return utf8(out);
    }

    // The element at that path of child indexes from the outline's root.
    static const ZrNodeClass *node(ResultClass *result, std::initializer_list<int64_t> path)
    {
        const ZrNodeClass *at = result->structure->getRoot();
        for (int64_t i : path)
            at = at != nullptr ? at->getChild(i) : nullptr;
        return at;
    }

public:
    static std::string narrowText(const wchar_t *text) { return narrow(text); }

protected:
    static std::string narrow(const wchar_t *text)
    {
        std::unique_ptr<char[]> holder;
        return StrStore(text).getStringA(holder);
    }
};
