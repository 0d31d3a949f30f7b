// Building the database: entries with their ids, then values, lists and programs by property.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <map>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "tools/CfgSourceCompiler.h"

namespace {

constexpr size_t programLimit = 500000;
// The literal values texttop, absmiddle, absbottom and textbottom, which runProgram(256) gives
// the obsolete-value program.
constexpr int32_t obsoleteAlignValueIds[] = {40, 42, 44, 128};

// Takes decimal digits alone: "042" gives 42, while an empty text, a sign or a space fails. Nine
// digits at most keep the result at 999999999 or less, so the sum below cannot overflow an
// int32_t. On failure out is left as it was.
bool parseInt(const std::wstring &text, int32_t &out)
{
    if (text.empty() || text.size() > 9)
        return false;
    int32_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    out = value;
    return true;
}

// "value3", "program1" ...: the number after the prefix, or -1.
int indexedKey(const std::wstring &key, const wchar_t *prefix, int limit)
{
    // Exactly one character may follow the prefix. "value3" has 6 characters against a prefix of 5
    // and gives 3; "value12" has 7 and gives -1. The bare key "program" is also refused here,
    // which leaves it free to be a property of its own for attributes and values.
    size_t n = std::wcslen(prefix);
    if (key.size() != n + 1 || key.compare(0, n, prefix) != 0)
        return -1;
    int index = key[n] - L'0';
    return index >= 0 && index < limit ? index : -1;
}

// Counts the text in UTF-16 units, so that programLimit means the same where wchar_t has 32 bits
// and where it has 16. With 32 bits a character above 0xFFFF counts as 2; with 16 bits its two
// halves are already separate elements and count 1 each.
size_t utf16Length(const std::wstring &text)
{
    size_t n = 0;
    for (wchar_t c : text)
        n += static_cast<uint32_t>(c) > 0xFFFF ? 2 : 1;
    return n;
}

// Indexed by the table number of a definition, so the order must follow the CfgStore::Table
// enumerators.
const wchar_t *const tableWords[] = {L"element", L"attribute", L"value", L"category", L"entity"};

}  // namespace

// Works in stages that depend on each other: the source is collected into definitions, entries get
// their ids, properties are applied, and only then are the finished lists checked. Problems in the
// first two stages end the work at once, because later stages look things up by id. From there on
// errors pile up, so one run reports as many as it can. The store is changed even when the result
// is false, so its contents are of use only after true.
bool CfgSourceCompiler::compile(CfgStore &cfg)
{
    collect();
    if (!errors.empty())
        return false;
    addEntries(cfg);
    if (!errors.empty())
        return false;
    if (everyElementStartProgram != nullptr) {
        const CfgSourceProperty &property = *everyElementStartProgram;
        checkProgramSyntax(everyElementBlock->file, property.isText ? property.line + 1 : property.line, property.key,
                           property.value);
    }
    // All entries have their ids by now, so a list may name an entry that is defined further down
    // or in a later file.
    for (const Definition &definition : definitions)
        applyProperties(cfg, definition);
    for (const auto &[block, categoryName] : enabledCategories)
        cfg.enableCategory(cfg.getId(CfgStore::categories, CfgStore::byPosition,
                                     cfg.searchForNameFirst(CfgStore::categories, categoryName.c_str())));
    // Rule functions of the same name: only the first would ever run, so a second one is refused.
    std::map<std::wstring, std::pair<std::string, int>> functions;
    // The map of functions is shared by global programs 2 to 6, so a name used in two different
    // programs is caught as well as one used twice in the same program.
    for (const ProgramSource &program : programs) {
        if (program.number < 2 || program.number > 6)
            continue;
        size_t start = 0;
        // Walks the text line by line, with line kept in step with start for the error position.
        // The last line has no newline, so its end is the text size; start then becomes size + 1
        // and the loop stops.
        for (int line = program.line; start <= program.text.size(); line++) {
            size_t end = program.text.find(L'\n', start);
            if (end == std::wstring::npos)
                end = program.text.size();
            // On a blank line this search stops at the newline itself, so i equals end and the
            // line is passed over. If only blanks remain in the text, i is npos, which also fails
            // the test against end.
            size_t i = program.text.find_first_not_of(L" \t", start);
            if (i < end && program.text.compare(i, 8, L"function") == 0 && i + 8 < end &&
                (program.text[i + 8] == L' ' || program.text[i + 8] == L'\t')) {
                i = program.text.find_first_not_of(L" \t", i + 8);
                size_t j = i;
                while (j < end && (std::iswalnum(program.text[j]) || program.text[j] == L'_'))
                    j++;
                std::wstring name = program.text.substr(i, j - i);
                // Names are folded to lower case, A to Z only, so "Check" and "check" count as the
                // same function. The error text below still quotes the spelling of the source.
                for (wchar_t &c : name)
                    if (c >= L'A' && c <= L'Z')
                        c = static_cast<wchar_t>(c - L'A' + L'a');
                // emplace leaves an existing entry alone, so at refers to the first definition,
                // and a third one is reported against the first as well.
                const auto [at, added] = functions.emplace(name, std::make_pair(program.file, line));
                if (!added && !name.empty())
                    errors.add(program.file, line,
                               L"the function \"" + program.text.substr(i, j - i) + L"\" is defined twice (first at " +
                                   std::wstring(at->second.first.begin(), at->second.first.end()) + L":" +
                                   std::to_wstring(at->second.second) + L")");
            }
            start = end + 1;
        }
    }
    for (const ProgramSource &program : programs) {
        if (utf16Length(program.text) > programLimit)
            error(*program.block, program.block->line, L"the program is longer than 500000 characters");
        cfg.setGlobalProgram(program.number, program.text.c_str());
        // Global programs 2 to 6 are code; the others are only stored.
        if (program.number >= 2 && program.number <= 6)
            checkProgramSyntax(program.file, program.line, L"global program " + std::to_wstring(program.number),
                               program.text);
    }
    checkElementSettings(cfg);
    checkVersions();
    // Runs only on an error-free source. A misspelt category in a version, for example, would make
    // the elements of the intended category look undefined there and bring a string of misleading
    // reports.
    if (errors.empty())
        checkPlacement(cfg);
    checkValueLists(cfg);
    if (!cfg.hasOrdinaryTagNames())
        errors.add(files.empty() ? std::string("(no source)") : files.front(), 0, L"no element is defined");
    // Comes after the checks, which have to see the lists as the source gave them.
    cfg.expandAllAttributeLists(true);
    cfg.setUnmodified(1);
    return errors.empty();
}

// Fills the store in a fixed order: default configuration, remaining data types, relocation of the
// reserved value ids, then the definitions of the source. Built-in entries therefore hold their
// ids before any source entry asks for one, and an explicit id that meets one of them is reported
// as a clash. Each definition that is added gets its id recorded, which the later stages use to
// address the entry.
void CfgSourceCompiler::addEntries(CfgStore &cfg)
{
    cfg.createDefaultConfiguration();
    // A version-10 file carries every data type itself; loading adds none.
    size_t count = 0;
    const int32_t *codes = CfgStore::upgradeDataTypeCodes(count);
    for (size_t k = 0; k < count; k++) {
        const DataTypeInfo *info = CfgStore::findDataType(codes[k]);
        // Data types with a defaultId of 0 or more are left out here; only the others are added,
        // with -1 in place of a fixed id.
        if (info->defaultId < 0)
            cfg.addEntry(CfgStore::attributeValues, info->name, -1, info->code, info->value0, info->value1, 0);
    }
    // The configuration's load program gives the literal values at these ids a program of their
    // own (texttop, absmiddle, absbottom, textbottom): the data types there move to the end.
    for (int32_t id : obsoleteAlignValueIds) {
        TagStore *entry = cfg.getEntry(CfgStore::attributeValues, CfgStore::byId, id);
        if (entry == nullptr)
            continue;
        // Everything needed to recreate the entry is copied out first, because deleteTag removes
        // the very entry that the pointer refers to.
        const std::wstring name = entry->getName().getString();
        const int32_t type = entry->getType(), value0 = entry->getValue(0), value1 = entry->getValue(1);
        const int32_t category = entry->getCategory();
        cfg.deleteTag(CfgStore::attributeValues, CfgStore::byId, id);
        // The size of the id index serves as the new id, which places the data type behind the ids
        // in use and leaves the old id open for a literal value of the source.
        const int64_t moved = static_cast<int64_t>(cfg.getIdIndex(CfgStore::attributeValues).size());
        cfg.addEntry(CfgStore::attributeValues, name.c_str(), moved, type, value0, value1, category);
    }
    // Categories first, as every other entry names one; explicit ids before the next free ones.
    for (int pass = 0; pass < 4; pass++) {
        // Pass 0 takes categories with an explicit id, pass 1 the other categories, pass 2 the
        // remaining tables with an explicit id and pass 3 everything else. Were free ids handed
        // out before explicit ones, an entry without an id could take a number that a later block
        // asks for.
        bool categoriesPass = pass < 2, explicitPass = pass % 2 == 0;
        for (Definition &definition : definitions) {
            if ((definition.table == CfgStore::categories) != categoriesPass)
                continue;
            if ((definition.explicitId >= 0) != explicitPass)
                continue;
            // Categories belong to no category themselves and keep -1.
            int32_t category = -1;
            if (definition.table != CfgStore::categories) {
                int64_t position = cfg.searchForNameFirst(CfgStore::categories, definition.category.c_str());
                if (position < 0) {
                    error(*definition.block, definition.block->line,
                          L"unknown category \"" + definition.category + L"\"");
                    // The definition keeps id -1 and the loop goes on, so further unknown
                    // categories and clashes are reported in the same run.
                    continue;
                }
                category = cfg.getId(CfgStore::categories, CfgStore::byPosition, position);
            }
            if (definition.explicitId >= 0) {
                // Finds built-in entries as well as source entries added earlier in this pass, so
                // two blocks with the same explicit id in one table are caught at the second.
                int64_t taken = cfg.positionOfId(definition.table, definition.explicitId);
                if (taken >= 0) {
                    error(*definition.block, definition.block->line,
                          L"id " + std::to_wstring(definition.explicitId) + L" clashes with the " +
                              tableWords[definition.table] + L" \"" + cfg.nameTextAt(definition.table, taken) + L"\"");
                    continue;
                }
            }
            definition.id = cfg.addEntry(definition.table, definition.name.c_str(), definition.explicitId,
                                         definition.type, definition.value0, definition.value1, category);
        }
    }
}

// Stores one program or message text of an entry. flagValue is the number of the value that
// records whether the text is non-empty (1) or empty (0); a negative number means that no such
// value is to be touched. The refusals come before the store is written, so a refused property
// leaves the text and its flag as they were.
void CfgSourceCompiler::setProgram(CfgStore &cfg, const Definition &definition, const CfgSourceProperty &property,
                                   int program, int flagValue)
{
    if (utf16Length(property.value) > programLimit) {
        error(*definition.block, property.line, L"the program is longer than 500000 characters");
        return;
    }
    if (definition.table == CfgStore::attributeValues && program == 0 &&
        std::find(std::begin(obsoleteAlignValueIds), std::end(obsoleteAlignValueIds), definition.id) !=
            std::end(obsoleteAlignValueIds)) {
        error(*definition.block, property.line,
              L"the value with id " + std::to_wstring(definition.id) +
                  L" gets its program from the configuration's load program (runProgram(256))");
        return;
    }
    // Element programs 1 and 2, attribute program 2 and value program 0 are code; the others
    // are message texts.
    const bool code = (definition.table == CfgStore::tagNames && (program == 1 || program == 2)) ||
                      (definition.table == CfgStore::attributes && program == 2) ||
                      (definition.table == CfgStore::attributeValues && program == 0);
    std::wstring text = property.value;
    // Programs are compared by number, not by key. In an element "program1" and "start-program"
    // are the same program, so one continues the other, while "message" after "program0" is
    // refused as given twice.
    if (std::find(programsOfBlock.begin(), programsOfBlock.end(), program) != programsOfBlock.end()) {
        if (!code) {
            error(*definition.block, property.line, L"\"" + property.key + L"\" is given twice");
            return;
        }
        // The earlier text is read back from the store and joined with a newline, so "a" followed
        // by "b" becomes two lines. An earlier text that was empty adds no blank line in front.
        const wchar_t *earlier = cfg.getTagStringStore(definition.table, CfgStore::byId, definition.id, program);
        if (earlier != nullptr && *earlier != 0)
            text = std::wstring(earlier) + L"\n" + property.value;
        // Two parts can each be within the limit and still exceed it together: 300000 and 300000
        // characters make 600001 with the newline.
        if (utf16Length(text) > programLimit) {
            error(*definition.block, property.line, L"the program is longer than 500000 characters");
            return;
        }
    } else {
        programsOfBlock.push_back(program);
    }
    cfg.setTagStringStore(definition.table, CfgStore::byId, definition.id, program, text.c_str());
    // Only the part given by this property is checked, so that its line numbers fit the source; an
    // earlier part was checked when it was stored.
    if (code)
        checkProgramSyntax(definition.block->file, property.isText ? property.line + 1 : property.line, property.key,
                           property.value);
    // Follows the joined text, so an empty continuation does not clear the flag that an earlier
    // part has set.
    if (flagValue >= 0)
        cfg.setValue(definition.table, CfgStore::byId, definition.id, flagValue, text.empty() ? 0 : 1);
}

// Handles the keys that are open to all block kinds. True means that the key was recognised, even
// if its value was refused; otherwise the caller would add an "unknown property" error for the
// same line.
bool CfgSourceCompiler::applyCommonProperty(CfgStore &cfg, const Definition &definition,
                                            const CfgSourceProperty &property)
{
    // Nothing is left to do: addEntries has already given the entry its category.
    if (property.key == L"category")
        return true;
    int index = indexedKey(property.key, L"value", TagStore::valueCount);
    if (index >= 0) {
        int32_t value = 0;
        if (!parseInt(property.value, value))
            error(*definition.block, property.line, L"\"" + property.key + L"\" takes a number from 0 up");
        else
            cfg.setValue(definition.table, CfgStore::byId, definition.id, index, value);
        return true;
    }
    index = indexedKey(property.key, L"program", TagStore::programCount);
    if (index >= 0) {
        // A program given by number passes -1, so it leaves the matching flag alone; the source
        // sets that with a "valueN" line if it wants it.
        setProgram(cfg, definition, property, index, -1);
        return true;
    }
    return false;
}

static int32_t builtInId(CfgStore &cfg, CfgStore::Table table, const std::wstring &token);

// Turns the properties of one block into values, lists and programs of its entry. The block kind
// decides which keys exist and which number each one stands for, and these numbers must agree with
// those read by the checks that follow. After the properties, elements also receive the shared
// start program and, if they list no attributes, a catch-all attribute.
void CfgSourceCompiler::applyProperties(CfgStore &cfg, const Definition &definition)
{
    if (definition.id < 0)
        return;
    const CfgSourceBlock &block = *definition.block;
    // Literal values made from an attribute's list carry nothing more.
    if (definition.table == 2 && block.kind != L"value")
        return;
    // Continuation works within one block only; without this, the first program of a block would
    // be taken for a repeat of one set by the block before.
    programsOfBlock.clear();
    // yesValue is what "yes" stores, while "no" stores 0: "required: yes" writes 3 to value 0 of
    // the attribute, "raw-text: yes" writes 1 to value 1 of the element.
    auto yesNo = [&](const CfgSourceProperty &property, int valueIndex, int32_t yesValue) {
        if (property.value != L"yes" && property.value != L"no")
            error(block, property.line, L"\"" + property.key + L"\" takes yes or no");
        else
            cfg.setValue(definition.table, CfgStore::byId, definition.id, valueIndex,
                         property.value == L"yes" ? yesValue : 0);
    };
    for (const CfgSourceProperty &property : block.properties) {
        if (applyCommonProperty(cfg, definition, property))
            continue;
        const std::wstring &key = property.key;
        bool known = true;
        if (block.kind == L"element") {
            if (key == L"end-tag") {
                // The position of the word is the number stored: required is 0, optional 1 and
                // none 2.
                const wchar_t *const words[] = {L"required", L"optional", L"none"};
                int setting = -1;
                for (int k = 0; k < 3; k++)
                    if (property.value == words[k])
                        setting = k;
                if (setting < 0)
                    error(block, property.line, L"\"end-tag\" takes required, optional or none");
                else
                    cfg.setValue(CfgStore::tagNames, CfgStore::byId, definition.id, 0, setting);
            } else if (key == L"raw-text") {
                yesNo(property, 1, 1);
            } else if (key == L"expects-attributes") {
                yesNo(property, 3, 1);
            } else if (key == L"parents") {
                resolveList(cfg, definition, property, 0);
            } else if (key == L"exclude") {
                resolveList(cfg, definition, property, 1);
            } else if (key == L"attributes") {
                resolveList(cfg, definition, property, 2);
            } else if (key == L"message") {
                setProgram(cfg, definition, property, 0, 2);
            } else if (key == L"start-program") {
                setProgram(cfg, definition, property, 1, 4);
            } else if (key == L"end-program") {
                setProgram(cfg, definition, property, 2, 6);
            } else {
                known = false;
            }
        } else if (block.kind == L"attribute") {
            if (key == L"required") {
                yesNo(property, 0, 3);
            } else if (key == L"recommended") {
                yesNo(property, 1, 1);
            } else if (key == L"values") {
                resolveList(cfg, definition, property, 0);
            } else if (key == L"message-present") {
                setProgram(cfg, definition, property, 0, 2);
            } else if (key == L"message-bad-value") {
                setProgram(cfg, definition, property, 1, 3);
            } else if (key == L"program") {
                setProgram(cfg, definition, property, 2, 4);
            } else {
                known = false;
            }
        } else if (block.kind == L"group") {
            if (key == L"members")
                resolveList(cfg, definition, property, 0);
            else
                known = false;
        } else if (block.kind == L"value") {
            if (key == L"program")
                setProgram(cfg, definition, property, 0, 2);
            else
                known = false;
        } else if (block.kind == L"category") {
            // Only accepted here so that it is not called unknown; compile switches the categories
            // on from enabledCategories.
            known = key == L"enabled";
        } else {
            known = false;
        }
        if (!known)
            error(block, property.line, L"unknown property \"" + key + L"\" of " + block.kind);
    }
    // Has to follow the loop, when the element's own start program is complete with its
    // continuations. The text is written directly, as setProgram would take it for another part
    // and append it behind the own program. Value 4 is set too, since an element without a start
    // program of its own now has one.
    if (block.kind == L"element" && everyElementStartProgram != nullptr && !everyElementStartProgram->value.empty()) {
        const wchar_t *own = cfg.getTagStringStore(CfgStore::tagNames, CfgStore::byId, definition.id, 1);
        std::wstring combined = everyElementStartProgram->value;
        if (own != nullptr && *own != 0)
            combined.append(L"\n").append(own);
        if (utf16Length(combined) > programLimit) {
            // Neither program need be too long by itself, so the error points at the block and not
            // at a property.
            error(block, block.line, L"the program is longer than 500000 characters");
        } else {
            cfg.setTagStringStore(CfgStore::tagNames, CfgStore::byId, definition.id, 1, combined.c_str());
            cfg.setValue(CfgStore::tagNames, CfgStore::byId, definition.id, 4, 1);
        }
    }
    // An element that names no attributes takes any: until the source lists them all, an
    // attribute the source does not know is not reported as bad.
    if (block.kind == L"element" && definition.table == CfgStore::tagNames &&
        cfg.getType(CfgStore::tagNames, CfgStore::byId, definition.id) == 0 &&
        cfg.getListCount(CfgStore::tagNames, CfgStore::byId, definition.id, 2) == 0) {
        const int32_t ignoreUnknown = builtInId(cfg, CfgStore::attributes, L"(ignore unknown)");
        if (ignoreUnknown >= 0)
            cfg.getList(CfgStore::tagNames, CfgStore::byId, definition.id, 2).add(ignoreUnknown);
    }
}

// Resolves a whole list before touching the store. Each unknown name is reported, but if there is
// one, the stored list stays as it was. A name that occurs twice is entered once, at its first
// place, so "a, b, a" yields the ids of a and b. A second property for the same list replaces the
// first instead of adding to it.
bool CfgSourceCompiler::resolveList(CfgStore &cfg, const Definition &definition, const CfgSourceProperty &property,
                                    int list)
{
    std::vector<std::wstring> tokens;
    std::wstring problem;
    if (!CfgSourceFile::splitList(property.value, tokens, problem)) {
        error(*definition.block, property.line, problem);
        return false;
    }
    IntStore ids;
    bool ok = true;
    for (const std::wstring &token : tokens) {
        int32_t id = resolveReference(cfg, definition, token, list, problem);
        if (id < 0) {
            error(*definition.block, property.line, problem);
            ok = false;
        } else if (!ids.contains(id)) {
            ids.add(id);
        }
    }
    if (ok)
        cfg.getList(definition.table, CfgStore::byId, definition.id, list) = std::move(ids);
    return ok;
}

// A built-in entry of a table by its exact name (names in parentheses).
static int32_t builtInId(CfgStore &cfg, CfgStore::Table table, const std::wstring &token)
{
    // Starts at the first entry whose name matches and walks on while compareNames finds the names
    // equal. Entries of type 0 are passed over even if their name fits, and the last comparison
    // demands the exact spelling, which compareNames alone need not do.
    int64_t position = cfg.searchForNameFirst(table, token.c_str());
    for (; position >= 0 && position < cfg.getCount(table); position++) {
        if (CfgStore::compareNames(cfg.nameTextAt(table, position), token.c_str()) != 0)
            break;
        if (cfg.getType(table, CfgStore::byPosition, position) != 0 && token == cfg.nameTextAt(table, position))
            return cfg.getId(table, CfgStore::byPosition, position);
    }
    return -1;
}

// Finds the id that one list entry stands for, or returns -1 with the reason in problem. What a
// name may refer to depends on the list: elements for lists 0 and 1 of an element, attributes for
// its list 2 and for groups, and data types or literal values for the rest.
int32_t CfgSourceCompiler::resolveReference(CfgStore &cfg, const Definition &definition, const std::wstring &listToken,
                                            int list, std::wstring &problem)
{
    auto byKey = [&](CfgStore::Table table, const std::wstring &key) -> int32_t {
        auto found = keys.find({table, key});
        return found == keys.end() ? -1 : definitions[found->second].id;
    };
    // A quoted text arrives with its opening quote as a mark.
    bool quoted = !listToken.empty() && listToken[0] == L'"';
    // The mark is cut off, but quoted is remembered: a quoted "(text)" in a value list is a
    // literal, whereas the same text without quotes names a data type.
    std::wstring token = quoted ? listToken.substr(1) : listToken;
    bool builtInName = !token.empty() && token[0] == L'(';
    int32_t id = -1;
    if (definition.table == CfgStore::tagNames && list < 2) {
        // Placement compares names, so an element is named by its key or by its name.
        id = byKey(CfgStore::tagNames, token);
        if (id < 0 && builtInName)
            id = builtInId(cfg, CfgStore::tagNames, token);
        if (id < 0) {
            std::wstring lower = token;
            for (wchar_t &c : lower)
                c = asciiToLower(c);
            // The last resort is the plain name in any case. If an element has several definitions
            // the first in source order is taken, which is enough because placement goes by name.
            auto named = elementsByName.find(lower);
            if (named != elementsByName.end())
                id = definitions[named->second.front()].id;
        }
        if (id < 0)
            problem = L"unknown element \"" + token + L"\"";
    } else if (definition.table == CfgStore::tagNames || definition.type == CfgStore::groupType) {
        // An attribute made for this element wins over the general one: "align" in the element
        // with key "td" is looked up as "align@td" first and then as "align". Groups belong to no
        // element and use the plain key only.
        if (definition.table == CfgStore::tagNames)
            id = byKey(CfgStore::attributes, token + L"@" + definition.key);
        if (id < 0)
            id = byKey(CfgStore::attributes, token);
        if (id < 0 && builtInName)
            id = builtInId(cfg, CfgStore::attributes, token);
        if (id < 0)
            problem = L"unknown attribute \"" + token + L"\"";
    } else if (builtInName && !quoted) {
        id = builtInId(cfg, CfgStore::attributeValues, token);
        if (id < 0)
            problem = L"unknown data type \"" + token + L"\"";
    } else {
        // An unquoted leading "=" asks for the exact form of a literal and is not part of its
        // text. In a quoted text the same character is ordinary content.
        bool exact = !quoted && !token.empty() && token[0] == L'=';
        std::wstring text = exact ? token.substr(1) : token;
        if (exact && !text.empty() && text[0] == L'"')
            text.erase(0, 1);
        // The key also depends on exactness and on the attribute's category, so the same text in
        // another category or form can lead to a different entry.
        id = byKey(CfgStore::attributeValues, literalKey(text, exact, definition.category));
        if (id < 0)
            problem = L"unknown value \"" + text + L"\"";
    }
    return id;
}

// Definitions of one element must agree on how its end tag and its content are handled: the
// engine cannot tell which to follow.
void CfgSourceCompiler::checkElementSettings(CfgStore &cfg)
{
    // Relies on entries of equal name standing next to each other by position, so comparing
    // neighbours is enough. With three definitions set to 0, 1 and 1, only the second is reported,
    // as the third agrees with the one before it.
    for (int64_t p = 1; p < cfg.getCount(CfgStore::tagNames); p++) {
        const wchar_t *previous = cfg.nameTextAt(CfgStore::tagNames, p - 1);
        if (CfgStore::compareNames(cfg.nameTextAt(CfgStore::tagNames, p), previous) != 0)
            continue;
        if (cfg.getType(CfgStore::tagNames, CfgStore::byPosition, p) != 0 ||
            cfg.getType(CfgStore::tagNames, CfgStore::byPosition, p - 1) != 0)
            continue;
        const wchar_t *const what[] = {L"end-tag", L"raw-text"};
        // v is both the index of the word for the message and the number of the value, so the two
        // words must stay in the order of values 0 and 1 as applyProperties writes them.
        for (int v = 0; v < 2; v++) {
            if (cfg.peekValue(CfgStore::tagNames, CfgStore::byPosition, p, v) ==
                cfg.peekValue(CfgStore::tagNames, CfgStore::byPosition, p - 1, v))
                continue;
            // The table knows only positions and ids, so the source block for the message is found
            // again through the id.
            for (const Definition &definition : definitions)
                if (definition.table == CfgStore::tagNames &&
                    definition.id == cfg.getId(CfgStore::tagNames, CfgStore::byPosition, p))
                    error(*definition.block, definition.block->line,
                          L"element \"" + definition.name + L"\" has another " + what[v] +
                              L" setting than its other definition");
        }
    }
}

// Gives one flag for each version, in the order of versions. If the first version names "core" and
// the second "core" and "old", then "old" yields false, true and "core" yields true, true. A
// category that no version names yields false throughout.
std::vector<bool> CfgSourceCompiler::versionsOf(const std::wstring &category) const
{
    std::vector<bool> in(versions.size(), category == L"(all)");
    for (size_t v = 0; v < versions.size(); v++)
        for (const std::wstring &name : versions[v].categories)
            if (name == category)
                in[v] = true;
    return in;
}

void CfgSourceCompiler::checkVersions()
{
    for (const Version &version : versions)
        for (const std::wstring &name : version.categories) {
            // "(all)" is accepted without a definition in the source; other names must match a
            // category definition exactly, including case.
            bool known = name == L"(all)";
            for (const Definition &definition : definitions)
                if (definition.table == CfgStore::categories && definition.name == name)
                    known = true;
            if (!known)
                error(*version.block, version.block->line,
                      L"version \"" + version.block->name + L"\" names the unknown category \"" + name + L"\"");
        }
}

// An element placed in (or kept out of) an element that no category of any of its own versions
// defines can never meet it: the list says something the documents cannot show. Without
// versions the whole source is one.
void CfgSourceCompiler::checkPlacement(CfgStore &cfg)
{
    if (versions.empty())
        return;
    // Caches the flags for each category, as many elements share one. References into a std::map
    // stay valid while it grows, so the callers may hold on to them.
    std::map<std::wstring, std::vector<bool>> byCategory;
    auto versionSet = [&](const std::wstring &category) -> const std::vector<bool> & {
        auto found = byCategory.find(category);
        if (found == byCategory.end())
            found = byCategory.emplace(category, versionsOf(category)).first;
        return found->second;
    };
    // Element name to the versions that define it.
    std::map<std::wstring, std::vector<bool>> defined;
    for (const auto &[lower, indexes] : elementsByName) {
        // Several definitions of one name are merged: if one is active in the first version and
        // another in the second, the name counts as defined in both.
        std::vector<bool> in(versions.size(), false);
        for (size_t index : indexes) {
            const std::vector<bool> &of = versionSet(definitions[index].category);
            for (size_t v = 0; v < in.size(); v++)
                in[v] = in[v] || of[v];
        }
        defined.emplace(lower, in);
    }
    for (const Definition &definition : definitions) {
        if (definition.table != CfgStore::tagNames || definition.id < 0)
            continue;
        const std::vector<bool> &own = versionSet(definition.category);
        // Goes through the properties, not just the two lists, to have the line for the message.
        for (const CfgSourceProperty &property : definition.block->properties) {
            if (property.key != L"parents" && property.key != L"exclude")
                continue;
            const IntStore &ids =
                cfg.getList(CfgStore::tagNames, CfgStore::byId, definition.id, property.key == L"parents" ? 0 : 1);
            for (uint64_t k = 0; k < ids.size(); k++) {
                int32_t id = ids.get(k);
                // Built-in entries stand for no particular element of the source, so there is no
                // version to compare.
                if (cfg.getType(CfgStore::tagNames, CfgStore::byId, id) != 0)
                    continue;
                // The name is folded in the same way as the keys of elementsByName, from which the
                // map of defined names was made.
                std::wstring lower = cfg.name(CfgStore::tagNames, CfgStore::byId, id).getString();
                for (wchar_t &c : lower)
                    c = asciiToLower(c);
                const std::vector<bool> &other = defined[lower];
                bool meets = false;
                // One common version is enough. Flags of true, false against false, true share
                // none and are reported. An element whose own category is in no version meets
                // nothing, so each ordinary element it lists is reported.
                for (size_t v = 0; v < own.size() && !meets; v++)
                    meets = own[v] && other[v];
                if (!meets)
                    error(*definition.block, property.line,
                          L"element \"" + definition.name + L"\" (category \"" + definition.category + L"\") names \"" +
                              lower + L"\", which no category of its versions defines");
            }
        }
    }
}

// An attribute whose value list is empty accepts no value at all: every use would be reported.
void CfgSourceCompiler::checkValueLists(CfgStore &cfg)
{
    for (const Definition &definition : definitions) {
        // Groups share the attribute table but have another type; their list 0 holds members, not
        // values, and is not judged here.
        if (definition.table != CfgStore::attributes || definition.type != 0 || definition.id < 0)
            continue;
        const CfgSourceProperty *values = nullptr;
        for (const CfgSourceProperty &property : definition.block->properties)
            if (property.key == L"values")
                values = &property;
        // Looks at the stored list, not at the property, so a "values:" line that names nothing is
        // caught too. The property found above only decides which message and line are used.
        if (cfg.getListCount(CfgStore::attributes, CfgStore::byId, definition.id, 0) > 0)
            continue;
        if (values == nullptr)
            error(*definition.block, definition.block->line,
                  L"attribute \"" + definition.key + L"\" has no \"values:\", so no value of it would be accepted");
        else
            error(*definition.block, values->line,
                  L"the value list of attribute \"" + definition.key + L"\" refers to no value");
    }
}
