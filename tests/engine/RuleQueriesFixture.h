#pragma once
// Rule programs run by the engine's own interpreter under a chosen program type, against a tag
// record and a document outline that the tests build, with the answers read back from the
// program's variables.
#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "EngineMessagesFixture.h"
#include "config/ZrNodeClass.h"
#include "engine/TagClass.h"
#include "engine/html/HtmlRunState.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

class RuleQueries : public EngineMessages {
protected:
    using Entry = std::pair<const wchar_t *, const wchar_t *>;  // name, value (null: written without one)

    // The current tag: the name, then its attributes. Each tag's values stand on a line of
    // their own, so that messages about them are never repeats of the last one.
    void tag(std::initializer_list<Entry> entries)
    {
        TagDis &dis = engine.tagCursor().tag->tagDis;
        dis.setEngine(&engine);
        uint64_t i = 0;
        for (const Entry &entry : entries) {
            TagDisAtt *att = dis.getOrCreateAtt(i++);
            att->setName(StrStoreEx(entry.first));
            if (entry.second != nullptr) {
                StrStoreEx value(entry.second);
                value.setBaseLoc(LocStore(line, static_cast<int64_t>(i) * 10));
                att->setValue(value);
                att->setHasValue();
            }
        }
        dis.count = i;
        line++;
    }

    // Opens an element of the outline with attribute records; answers its node.
    ZrNodeClass *open(const wchar_t *name, std::initializer_list<Entry> attributes = {})
    {
        StrStoreEx tagName(name);
        StructureItem item;
        item.kind = StructureItem::kindStartTag;
        item.text = &tagName;
        ZrNodeClass *node = result.structure->addItem(&item);
        // As the run does: end tags find the elements they close through this index.
        engine.htmlRun().openElements.opened(name, std::wcslen(name), node);
        for (const Entry &a : attributes)
            node->addAttribute(a.first, a.second != nullptr ? a.second : L"");
        return node;
    }
    void close(const wchar_t *name)
    {
        StrStoreEx tagName(name);
        StructureItem item;
        item.kind = StructureItem::kindEndTag;
        item.text = &tagName;
        result.structure->addItem(&item);
    }
    void addText(const wchar_t *content)
    {
        StrStoreEx chars(content);
        StructureItem item;
        item.kind = StructureItem::kindCharacterData;
        item.text = &chars;
        result.structure->addItem(&item);
    }

    // Runs the source under the program type; the status code it left (0 none).
    int32_t run(const wchar_t *source, uint32_t type)
    {
        InterpreterW &interpreter = *engine.getInterpreter();
        interpreter.getStatus().clear();
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(source), 0);
        interpreter.executeProgram(program.get(), type);
        return interpreter.getStatus().isSet() ? static_cast<int32_t>(interpreter.getStatus().getCode()) : 0;
    }
    std::string statusText()
    {
        StrStore out;
        engine.getInterpreter()->getStatus().getText(out);
        return narrow(out.getString());
    }
    // A variable as text ("(missing)" when the program did not set it, "(undefined)").
    std::string var(const wchar_t *name)
    {
        SymbolValueEntry *entry = engine.getInterpreter()->getVariables().find(name);
        if (entry == nullptr)
            return "(missing)";
        if (!entry->value.isString() && !entry->value.isNumber())
            return "(undefined)";
        VarStore copy(entry->value);
        copy.convertToString();
        return narrow(copy.getText());
    }

    std::unique_ptr<ZrProgramStore> program;
    int64_t line = 1;
};
