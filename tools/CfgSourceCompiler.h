#pragma once
// Compiles readable configuration source into a configuration database through CfgStore's own
// operations, so the database a file is written from is the one the loader rebuilds.
//
// Block kinds: defaults, category, version, element, attribute (name or name@element-key),
// group, value, entity and global-program. A version names the categories that are active
// together for one kind of document; the writer refuses placement lists that name an element
// no category of the same version defines. Every entry starts from the built-in entries and all data
// types; explicit ids (id=N) are given first, the others take the lowest free id in source
// order (files sorted by path). Problems are reported as file:line and nothing is built; so is
// a rule program that does not tokenise.
#include <map>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "tools/CfgSourceFile.h"

class CfgStore;

class CfgSourceCompiler {
public:
    explicit CfgSourceCompiler(CfgSourceErrors &errors) : errors(errors) {}

    // Every *.cfgsrc file below the folder, in path order.
    void addDirectory(const std::string &folder);
    void addFile(const std::string &path);
    // False when any problem was found; the database is then not to be written.
    bool compile(CfgStore &cfg);

private:
    struct Definition {
        const CfgSourceBlock *block = nullptr;
        CfgStore::Table table = CfgStore::tagNames;
        std::wstring key;
        std::wstring name;
        std::wstring category;
        int64_t explicitId = -1;
        int32_t type = 0;
        int32_t value0 = 0;
        int32_t value1 = 0;
        int32_t id = -1;
        bool exact = false;  // literal values: value 1 is 5
    };
    struct ProgramSource {
        const CfgSourceBlock *block = nullptr;
        int number = 0;
        std::wstring text;
        std::string file;  // where the text's first line is, for errors in it
        int line = 0;
    };

    void collect();
    void collectBlock(const CfgSourceBlock &block, std::wstring &defaultCategory);
    bool checkName(const CfgSourceBlock &block, const std::wstring &entryName);
    Definition *addDefinition(const CfgSourceBlock &block, CfgStore::Table table, const std::wstring &key,
                              const std::wstring &entryName, const std::wstring &category);
    std::wstring literalKey(const std::wstring &text, bool exact, const std::wstring &category) const;
    void collectLiterals(const Definition &attribute);
    void readGlobalProgram(const CfgSourceBlock &block);
    void readVersion(const CfgSourceBlock &block);
    void readEveryElement(const CfgSourceBlock &block);

    void addEntries(CfgStore &cfg);
    void applyProperties(CfgStore &cfg, const Definition &definition);
    bool applyCommonProperty(CfgStore &cfg, const Definition &definition, const CfgSourceProperty &property);
    void setProgram(CfgStore &cfg, const Definition &definition, const CfgSourceProperty &property, int program,
                    int flagValue);
    // The programs the block being applied has set so far: a code program given again is
    // continued, so that call sites can be added line by line; a message text given twice is refused.
    std::vector<int> programsOfBlock;
    bool resolveList(CfgStore &cfg, const Definition &definition, const CfgSourceProperty &property, int list);
    int32_t resolveReference(CfgStore &cfg, const Definition &definition, const std::wstring &token, int list,
                             std::wstring &problem);
    void checkElementSettings(CfgStore &cfg);
    void checkVersions();
    void checkPlacement(CfgStore &cfg);
    void checkValueLists(CfgStore &cfg);
    // Indexes of the versions a category is active in ("(all)" is in all of them).
    std::vector<bool> versionsOf(const std::wstring &category) const;

    void error(const CfgSourceBlock &block, int line, const std::wstring &text);
    // Tokenises a rule program as qmcheck will; a syntax error is refused at the line it is on
    // (the text's first line is firstLine of file).
    void checkProgramSyntax(const std::string &file, int firstLine, const std::wstring &what, const std::wstring &text);

    CfgSourceErrors &errors;
    std::vector<std::string> files;
    std::vector<CfgSourceBlock> blocks;
    std::vector<Definition> definitions;
    std::vector<ProgramSource> programs;
    std::vector<std::pair<const CfgSourceBlock *, std::wstring>> enabledCategories;
    // The every-element block and its start program, which each element's start program begins with.
    const CfgSourceBlock *everyElementBlock = nullptr;
    const CfgSourceProperty *everyElementStartProgram = nullptr;
    struct Version {
        const CfgSourceBlock *block = nullptr;
        std::vector<std::wstring> categories;
    };
    std::vector<Version> versions;
    // Element names (lower case) to the indexes of their definitions, in source order.
    std::map<std::wstring, std::vector<size_t>> elementsByName;
    // (table, key) to the index of its definition.
    std::map<std::pair<int, std::wstring>, size_t> keys;
};
