// Reading the source: blocks become definitions with keys, categories and explicit ids.
#include "tools/CfgSourceCompiler.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

// Accepts decimal digits only, without sign or blanks. Ten digits at most keep the value far below
// the int64_t range, so the loop can't overflow. out is written only on success: with the limit
// 9998, "0042" gives 42, while "9999" leaves out as it was.
bool parseNumber(const std::wstring &text, int64_t limit, int64_t &out)
{
    if (text.empty() || text.size() > 10)
        return false;
    int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    if (value > limit)
        return false;
    out = value;
    return true;
}

// The first property with the key wins if it is repeated. The result points into the block and is
// null when the key is absent.
const CfgSourceProperty *findProperty(const CfgSourceBlock &block, const wchar_t *key)
{
    for (const CfgSourceProperty &property : block.properties)
        if (property.key == key)
            return &property;
    return nullptr;
}

}  // namespace

void CfgSourceCompiler::error(const CfgSourceBlock &block, int line, const std::wstring &text)
{
    errors.add(block.file, line, text);
}

void CfgSourceCompiler::addDirectory(const std::string &folder)
{
    std::vector<std::string> found;
    std::error_code failure;
    // Opening and advancing the iterator report through failure instead of an exception. Files
    // found before a failure are still added, beside the error.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, failure);
         !failure && it != std::filesystem::recursive_directory_iterator(); it.increment(failure))
        if (it->is_regular_file() && it->path().extension() == ".cfgsrc")
            found.push_back(it->path().string());
    if (failure)
        errors.add(folder, 0, L"cannot read the folder");
    // The iteration order of a directory is unspecified; sorting gives the same order of files,
    // and so of definitions, on each run. Only this folder's files are sorted, so the order of the
    // add calls is kept.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

void CfgSourceCompiler::addFile(const std::string &path)
{
    files.push_back(path);
}

// Reads all files into blocks first and only then turns the blocks into definitions, versions and
// programs. These keep pointers to their blocks, so blocks must not grow or move afterwards.
void CfgSourceCompiler::collect()
{
    for (const std::string &file : files)
        CfgSourceFile::read(file, blocks, errors);
    std::wstring defaultCategory;
    const std::string *currentFile = nullptr;
    for (const CfgSourceBlock &block : blocks) {
        // A default category holds only to the end of its file. collectBlock changes it through
        // the reference when it meets a defaults block.
        if (currentFile == nullptr || *currentFile != block.file)
            defaultCategory.clear();
        currentFile = &block.file;
        collectBlock(block, defaultCategory);
    }
    // Literal values named in attribute value lists and not defined by a value block.
    size_t n = definitions.size();
    // This pass runs after all the blocks, so a value block anywhere in the sources has its key in
    // place before a list token could create the same value. n is fixed beforehand because the
    // pass appends to definitions. Type 0 leaves out the groups, which share table 1.
    for (size_t k = 0; k < n; k++)
        if (definitions[k].table == 1 && definitions[k].type == 0) {
            Definition attribute = definitions[k];  // the list grows meanwhile
            collectLiterals(attribute);
        }
}

// Names are printable ASCII: their order in a table then cannot depend on the locale the
// loader runs under, and the loader's binary searches find them.
bool CfgSourceCompiler::checkName(const CfgSourceBlock &block, const std::wstring &entryName)
{
    if (entryName.empty()) {
        error(block, block.line, L"a name is missing");
        return false;
    }
    if (entryName.size() >= 82) {
        error(block, block.line, L"the name \"" + entryName + L"\" is longer than 81 characters");
        return false;
    }
    for (wchar_t c : entryName) {
        if (c < 0x20 || c > 0x7E) {
            error(block, block.line,
                  L"the name \"" + entryName +
                      L"\" is not printable ASCII, so its place in the sorted table would depend on the locale");
            return false;
        }
    }
    // front and back need a name that isn't empty, which the first check has ensured.
    if (entryName.front() == L' ' || entryName.back() == L' ') {
        error(block, block.line, L"the name \"" + entryName + L"\" begins or ends with a blank");
        return false;
    }
    return true;
}

// Builds the key of an attribute value, so that the same text may exist once per category and once
// per matching kind. "left" in category "c" gives "~left", the separator 0x1F and "c"; its exact
// form starts with "=". checkName allows no control characters, so the separator can't occur in
// the name of an added value.
std::wstring CfgSourceCompiler::literalKey(const std::wstring &text, bool exact, const std::wstring &category) const
{
    return (exact ? L"=" : L"~") + text + L"\x1F" + category;
}

// Registers an entry under its table and key; the same key may be used in different tables. A
// duplicate is reported with the place of the first definition, which stays, and gives null. The
// returned pointer is good only until the next definition is added, since definitions may then
// move.
CfgSourceCompiler::Definition *CfgSourceCompiler::addDefinition(const CfgSourceBlock &block, CfgStore::Table table,
                                                                const std::wstring &key, const std::wstring &entryName,
                                                                const std::wstring &category)
{
    auto known = keys.find({table, key});
    if (known != keys.end()) {
        const CfgSourceBlock &first = *definitions[known->second].block;
        error(block, block.line,
              L"duplicate name \"" + key + L"\" (first defined at " +
                  std::wstring(first.file.begin(), first.file.end()) + L":" + std::to_wstring(first.line) + L")");
        return nullptr;
    }
    Definition definition;
    definition.block = &block;
    definition.table = table;
    definition.key = key;
    definition.name = entryName;
    definition.category = category;
    // The size before push_back is the index of the new element. An index stays valid when the
    // list grows, where a pointer would not.
    keys[{table, key}] = definitions.size();
    definitions.push_back(definition);
    return &definitions.back();
}

// Handles one block. The kinds without a table of entries return early; the others go through
// name, options and category to addDefinition, and the type and values are filled in last. Many
// errors don't end the work, so one run can report several problems.
void CfgSourceCompiler::collectBlock(const CfgSourceBlock &block, std::wstring &defaultCategory)
{
    const std::wstring &kind = block.kind;
    if (kind == L"defaults") {
        for (const CfgSourceProperty &property : block.properties) {
            if (property.key == L"category")
                defaultCategory = property.value;
            else
                error(block, property.line, L"unknown property \"" + property.key + L"\" of defaults");
        }
        return;
    }
    if (kind == L"global-program") {
        readGlobalProgram(block);
        return;
    }
    if (kind == L"version") {
        readVersion(block);
        return;
    }
    if (kind == L"every-element") {
        readEveryElement(block);
        return;
    }
    CfgStore::Table table;
    if (kind == L"element")
        table = CfgStore::tagNames;
    else if (kind == L"attribute" || kind == L"group")
        table = CfgStore::attributes;
    else if (kind == L"value")
        table = CfgStore::attributeValues;
    else if (kind == L"category")
        table = CfgStore::categories;
    else if (kind == L"entity")
        table = CfgStore::entities;
    else {
        error(block, block.line, L"unknown kind \"" + kind + L"\"");
        return;
    }

    std::wstring entryName = block.name, key = block.name;
    // The part from '@' on belongs to the key alone: "align@table" is stored under that key with
    // the name "align", so several attributes can share a name. For "@x" the name is empty and
    // checkName rejects it.
    if (kind == L"attribute") {
        size_t at = block.name.find(L'@');
        if (at != std::wstring::npos)
            entryName = block.name.substr(0, at);
    }
    if (!checkName(block, entryName))
        return;

    // -1 means that no id was given. It also stays after a bad number, since parseNumber then
    // writes nothing.
    int64_t explicitId = -1;
    bool exact = false;
    for (const auto &[option, value] : block.options) {
        if (option == L"id") {
            if (!parseNumber(value, table == 3 ? 9998 : 99999, explicitId))
                error(block, block.line,
                      L"the id \"" + value + L"\" is not a number from 0 to " + (table == 3 ? L"9998" : L"99999"));
        } else if (option == L"key" && kind == L"element" && !value.empty()) {
            // A key of its own lets a second element with the same name be defined without
            // counting as a duplicate.
            key = value;
        } else if (option == L"exact" && kind == L"value" && value.empty()) {
            exact = true;
        } else {
            error(block, block.line, L"unknown option \"" + option + L"\" of " + kind);
        }
    }

    std::wstring category;
    if (table != 3) {
        const CfgSourceProperty *property = findProperty(block, L"category");
        // A "category:" property takes precedence over the default even when its value is empty,
        // which then leads to the error below.
        category = property != nullptr ? property->value : defaultCategory;
        if (category.empty())
            error(block, block.line, L"no category: give \"category:\" or a defaults block");
    }
    // The key of a value contains the exact flag and the category, so it can be built only after
    // both are settled.
    if (kind == L"value")
        key = literalKey(entryName, exact, category);
    Definition *definition = addDefinition(block, table, key, entryName, category);
    if (definition == nullptr)
        return;
    if (table == CfgStore::tagNames) {
        std::wstring lower = entryName;
        for (wchar_t &c : lower)
            c = asciiToLower(c);
        // A list of indexes per lower-case name, since elements with different keys may share one
        // name.
        elementsByName[lower].push_back(definitions.size() - 1);
    }
    definition->explicitId = explicitId;
    definition->exact = exact;
    // Type 100 tells groups from the attributes in the same table and keeps them out of the
    // literal pass in collect.
    if (kind == L"group")
        definition->type = 100;
    if (table == 3 || table == 4 || kind == L"group")
        definition->value0 = definition->value1 = -1;
    // exact is set only for value blocks, so this never replaces the -1 given above.
    // collectLiterals sets the same 5 for its exact values.
    if (exact)
        definition->value1 = 5;
    if (table == 3) {
        for (const CfgSourceProperty &property : block.properties) {
            if (property.key != L"enabled")
                continue;
            // A category without an "enabled" property is treated like one with "no".
            if (property.value == L"yes")
                enabledCategories.emplace_back(&block, entryName);
            else if (property.value != L"no")
                error(block, property.line, L"\"enabled\" takes yes or no");
        }
    }
}

// Creates the values that an attribute's list names but no block defines. The attribute must not
// be a reference into definitions, because addDefinition may move the elements while it is still
// in use here.
void CfgSourceCompiler::collectLiterals(const Definition &attribute)
{
    const CfgSourceProperty *property = findProperty(*attribute.block, L"values");
    if (property == nullptr)
        return;
    std::vector<std::wstring> tokens;
    std::wstring problem;
    if (!CfgSourceFile::splitList(property->value, tokens, problem))
        return;  // reported when resolved
    for (const std::wstring &token : tokens) {
        if (token.empty() || token[0] == L'(')
            continue;  // a data type
        // The first character tells the kind of token and isn't part of the name: "=LEFT" becomes
        // an exact value LEFT. A quoted and a plain token with the same text give the same key.
        bool quoted = token[0] == L'"', exact = token[0] == L'=';
        std::wstring text = quoted || exact ? token.substr(1) : token;
        std::wstring key = literalKey(text, exact, attribute.category);
        // The value already exists, from a value block or from an earlier list in the same
        // category; sharing it is normal and no error.
        if (keys.count({2, key}) != 0)
            continue;
        if (!checkName(*attribute.block, text))
            continue;
        Definition *literal = addDefinition(*attribute.block, CfgStore::attributeValues, key, text, attribute.category);
        if (literal != nullptr && exact) {
            literal->exact = true;
            literal->value1 = 5;
        }
    }
}

// Reads a version and its list of category names. A repeated name is reported and the later block
// dropped, whereas a version with bad options or properties is still stored after the errors.
void CfgSourceCompiler::readVersion(const CfgSourceBlock &block)
{
    if (!checkName(block, block.name))
        return;
    for (const Version &known : versions)
        if (known.block->name == block.name) {
            error(block, block.line,
                  L"duplicate version \"" + block.name + L"\" (first defined at " +
                      std::wstring(known.block->file.begin(), known.block->file.end()) + L":" +
                      std::to_wstring(known.block->line) + L")");
            return;
        }
    for (const auto &option : block.options)
        error(block, block.line, L"unknown option \"" + option.first + L"\" of version");
    Version version;
    version.block = &block;
    for (const CfgSourceProperty &property : block.properties) {
        std::wstring problem;
        if (property.key != L"categories")
            error(block, property.line, L"unknown property \"" + property.key + L"\" of version");
        else if (!CfgSourceFile::splitList(property.value, version.categories, problem))
            error(block, property.line, problem);
        // A quoted name still has its opening quote here; removing it leaves the bare category
        // name.
        for (std::wstring &name : version.categories)
            if (!name.empty() && name[0] == L'"')
                name.erase(0, 1);
    }
    versions.push_back(version);
}

// The start program that every element's own start program begins with: one shared call,
// instead of the same line in each of hundreds of element blocks.
void CfgSourceCompiler::readEveryElement(const CfgSourceBlock &block)
{
    if (!block.name.empty() || !block.options.empty())
        error(block, block.line, L"every-element takes no name or options");
    if (everyElementBlock != nullptr)
        error(block, block.line, L"every-element is given twice");
    // After the error for a second block, that block still takes the place of the first. Both
    // pointers refer into blocks.
    everyElementBlock = &block;
    for (const CfgSourceProperty &property : block.properties) {
        if (property.key == L"start-program")
            everyElementStartProgram = &property;
        else
            error(block, property.line, L"unknown property \"" + property.key + L"\" of every-element");
    }
}

void CfgSourceCompiler::readGlobalProgram(const CfgSourceBlock &block)
{
    int64_t number = -1;
    // The block's name is its number. Duplicates are compared as numbers, so "7" and "07" are the
    // same program.
    if (!parseNumber(block.name, 9, number)) {
        error(block, block.line, L"a global program is numbered 0 to 9");
        return;
    }
    for (const ProgramSource &known : programs)
        if (known.number == number)
            error(block, block.line, L"global program " + block.name + L" is defined twice");
    ProgramSource program;
    program.block = &block;
    program.number = static_cast<int>(number);
    bool found = false;
    // "source" and "file" fill the same fields, so the later one wins if both are given.
    for (const CfgSourceProperty &property : block.properties) {
        if (property.key == L"source") {
            program.text = property.value;
            program.file = block.file;
            program.line = property.isText ? property.line + 1 : property.line;
            found = true;
        } else if (property.key == L"file") {
            std::string relative;
            StrStore(property.value.c_str()).getStdStringA(relative);
            // The name is taken relative to the folder of the source file, not to the working
            // directory; an absolute path replaces the folder.
            std::filesystem::path path = std::filesystem::path(block.file).parent_path() / relative;
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            if (in)
                bytes << in.rdbuf();
            StrStore text;
            // One message covers a file that can't be opened and bytes that can't be converted.
            // After it found is still false, so unless another property supplies the text, the
            // error after the loop follows too.
            if (!in || text.setStdStringA(bytes.str()) < 0) {
                error(block, property.line, L"cannot read \"" + property.value + L"\" as UTF-8 text");
                continue;
            }
            // Copied by length, so the text isn't cut at a null character.
            program.text.assign(text.getString(), text.length());
            program.file = path.string();
            program.line = 1;
            found = true;
        } else {
            error(block, property.line, L"unknown property \"" + property.key + L"\" of global-program");
        }
    }
    if (!found)
        error(block, block.line, L"a global program needs \"source:\" or \"file:\"");
    programs.push_back(program);
}
