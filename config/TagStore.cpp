#include "config/TagStore.h"

#include <cstring>
#include <string>

#include "config/CfgStore.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "rules/lang/ZrProgramStore.h"
#include "core/BinaryRecord.h"

namespace {

}  // namespace

TagStore::TagStore(const TagDefinition &definition)
    : type(definition.type), category(definition.category)
{
    size_t n = wcsnlen(definition.name, TagDefinition::nameCapacity - 1);
    name.setString(definition.name, static_cast<int64_t>(n));
    for (int i = 0; i < valueCount; i++) setValue(i, definition.values[i]);
    // Values left unset by negative definitions still occupy their slots.
    if (values.size() < valueCount) values.resize(valueCount, -1);
}

TagStore::TagStore(FILE *file)
{
    if (!load(file)) throw Exception(L"2022082100");
}

TagStore::~TagStore() = default;

// The name and the program sources are checked too: a short or damaged record must not leave
// the file position inside it.
void TagStore::noteEdit()
{
    if (owner != nullptr) owner->noteEntryEdit();
}

void TagStore::setId(int32_t newId)
{
    noteEdit();
    id = newId;
}

bool TagStore::load(FILE *file)
{
    noteEdit();
    int32_t version = 0;
    if (file == nullptr || !readRecordWord(file, version) || version != recordVersion) return false;
    if (!readRecordWord(file, id) || !readRecordWord(file, type) || !readRecordWord(file, category)) return false;
    if (!loadName(file)) return false;
    for (IntStore &list : lists)
        if (!list.load(file)) return false;
    if (!values.load(file)) return false;
    if (values.size() < valueCount) values.resize(valueCount, 0);
    int32_t count = 0;
    if (!readRecordWord(file, count)) return false;
    uint32_t n = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < n; i++) {
        if (i < programCount) {
            programs[i].reset();
            if (!programSources[i].load(file, true, true)) return false;
        } else {
            StrStore skipped;
            if (!skipped.load(file, true, true)) return false;
        }
    }
    return true;
}

bool TagStore::loadName(FILE *file)
{
    noteEdit();
    displayName.reset();
    return name.load(file, true, true);
}

void TagStore::setName(const wchar_t *text)
{
    noteEdit();
    displayName.reset();
    name.setString(text != nullptr ? text : L"");
}

bool TagStore::setValue(int index, int32_t value)
{
    if (value < 0 || index < 0 || index >= valueCount) return false;
    values.setAt(static_cast<uint64_t>(index), value, -1);
    return true;
}

// Indexes beyond the seven values read as unset; the list is not grown past them.
int32_t TagStore::getValue(int index)
{
    if (index < 0 || index >= valueCount) return -1;
    if (values.size() < static_cast<uint64_t>(index) + 1) {
        values.resize(static_cast<uint64_t>(index) + 1, -1);
        return -1;
    }
    return values.get(static_cast<uint64_t>(index));
}

bool TagStore::removeFromList(int list, int32_t value, IntComparator compare)
{
    noteEdit();
    if (compare != nullptr) return lists[list].removeSortedValue(value, compare);
    return lists[list].removeSortedValue(value);
}

void TagStore::setList(int list, IntStore &&items)
{
    if (list < 0 || list >= listCount) return;
    noteEdit();
    lists[list] = std::move(items);
}

const wchar_t *TagStore::getStringStore(int index) const
{
    if (index < 0 || index >= programCount) return nullptr;
    return programSources[index].getString();
}

const StrStore *TagStore::getProgramSource(int index) const
{
    if (index < 0 || index >= programCount) return nullptr;
    return &programSources[index];
}

bool TagStore::setStringStore(const wchar_t *text, int index)
{
    if (index < 0 || index >= programCount) throw Exception(L"TagStore::setStringStore(): index too big");
    if (text == nullptr) text = L"";
    if (programSources[index].equals(text)) return true;
    programSources[index].setString(text);
    programs[index].reset();
    return true;
}

ZrProgramStore *TagStore::getProgram(int index)
{
    if (index < 0 || index >= programCount) return nullptr;
    if (programs[index] != nullptr) return programs[index].get();
    StrStoreEx source(programSources[index]);
    auto program = std::make_unique<ZrProgramStore>(nullptr, 1);
    program->tokenize(source, 0);
    if (program->getStatus()->isSet()) program->getStatus()->print(L"Error Tokenizing a Tag Name Program");
    programs[index] = std::move(program);
    return programs[index].get();
}

void TagStore::ensureProgramBuffers()
{
    for (StrStore &source : programSources) source.ensureBuffer();
}

void TagStore::buildDisplayName(bool markGroups)
{
    std::wstring number = std::to_wstring(static_cast<uint32_t>(id));
    if (number.size() < 4) number.insert(0, 4 - number.size(), L'0');
    std::wstring text(name.getString(), name.length());
    text += L" (" + number + L")";
    if (markGroups && type == 100) text += L" GROUP";
    if (text.size() > displayNameLimit) text.resize(displayNameLimit);
    displayName = std::make_unique<StrStoreInline>(text.c_str());
}
