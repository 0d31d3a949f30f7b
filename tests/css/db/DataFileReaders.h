#pragma once
// Small readers of the data/css sources, written apart from the generator, so that every row of
// the files (also one added after the transcriptions were written) is checked against the
// generated tables: the rows' head lines, the numbering and the dispatch, each described in the
// notation of its transcription under tests/css/db/data.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "css/db/StylePropertyRows.h"

namespace cssdbtest {

inline std::filesystem::path cssSourceDir()
{
    return std::filesystem::path(QM_SOURCE_DIR) / "data/css";
}

inline std::vector<std::string> wordsOf(const std::string &line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The lines of a file that are neither blank nor comments, with their line numbers.
inline std::vector<std::pair<size_t, std::string>> contentLines(const std::filesystem::path &file)
{
    std::vector<std::pair<size_t, std::string>> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#')
            lines.emplace_back(number, line);
    }
    return lines;
}

inline std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path &dir, const char *extension)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A row of a .cssrows or .csscontent file: its head words and the fields it gives.
struct SourceRow {
    std::string kind, name, atRule;
    std::vector<std::string> marks;
    std::string firstGrammar;
    bool hasSyntax = false;
    std::string place;
};

inline std::vector<SourceRow> readSourceRows(const std::filesystem::path &file)
{
    std::vector<SourceRow> rows;
    for (const auto &[number, line] : contentLines(file)) {
        const std::vector<std::string> words = wordsOf(line);
        if (line[0] != ' ' && line[0] != '\t') {
            SourceRow row;
            row.place = file.filename().string() + ":" + std::to_string(number);
            row.kind = words.at(0);
            row.name = words.size() > 1 ? words[1] : std::string();
            for (size_t i = 2; i < words.size(); ++i) {
                if (words[i][0] == '@')
                    row.atRule = words[i];
                else
                    row.marks.push_back(words[i]);
            }
            rows.push_back(row);
        } else if (!rows.empty() && words.size() > 1) {
            const std::string text = line.substr(line.find(words[0]) + words[0].size() + 1);
            if (words[0] == "grammar" && rows.back().firstGrammar.empty())
                rows.back().firstGrammar = text;
            rows.back().hasSyntax = rows.back().hasSyntax || words[0] == "syntax";
        }
    }
    return rows;
}

inline bool hasMark(const SourceRow &row, const char *mark)
{
    return std::find(row.marks.begin(), row.marks.end(), mark) != row.marks.end();
}

// Every row of the .cssrows files, the property table's (properties and descriptors) first, then
// the function table's, each in file and line order.
inline std::vector<SourceRow> readTableRows()
{
    std::vector<SourceRow> properties, functions;
    for (const auto &file : filesWithExtension(cssSourceDir(), ".cssrows"))
        for (SourceRow &row : readSourceRows(file))
            (row.kind == "function" ? functions : properties).push_back(row);
    properties.insert(properties.end(), functions.begin(), functions.end());
    return properties;
}

// A row as style-property-rows.expect writes it: TABLE NAME AT-RULE MARKS.
inline std::string describeSourceRow(const SourceRow &row)
{
    std::string marks;
    const auto mark = [&](bool on, const char *letters) {
        if (on)
            marks += (marks.empty() ? "" : " ") + std::string(letters);
    };
    mark(hasMark(row, "pseudo-class"), "PC");
    mark(hasMark(row, "pseudo-element"), "PE");
    mark(hasMark(row, "shorthand"), "S");
    mark(hasMark(row, "experimental"), "E");
    mark(hasMark(row, "obsolete"), "O");
    mark(hasMark(row, "avoid"), "A");
    mark(hasMark(row, "proprietary") || row.hasSyntax, "P");
    return std::string(row.kind == "function" ? "function-table" : "property-table") + " " + row.name + " " +
           (row.atRule.empty() ? "-" : row.atRule) + " " + (marks.empty() ? "-" : marks);
}

// The first grammar of every property row, its own or else its content entry's.
inline std::map<std::string, std::string> readPropertyGrammars()
{
    std::map<std::string, std::string> content;
    for (const auto &file : filesWithExtension(cssSourceDir() / "content", ".csscontent"))
        for (const SourceRow &row : readSourceRows(file))
            if (row.kind == "property" && !row.firstGrammar.empty())
                content.emplace(row.name, row.firstGrammar);
    std::map<std::string, std::string> grammars;
    for (const SourceRow &row : readTableRows()) {
        if (row.kind != "property")
            continue;
        if (!row.firstGrammar.empty())
            grammars[row.name] = row.firstGrammar;
        else if (!row.hasSyntax && !hasMark(row, "whole") && content.count(row.name) != 0)
            grammars[row.name] = content[row.name];
    }
    return grammars;
}

// The number of rows of the property table the data files give.
inline size_t propertyTableRowCount()
{
    const std::vector<SourceRow> rows = readTableRows();
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [](const SourceRow &row) { return row.kind != "function"; }));
}

// A record kind as the rows' transcription writes its at-rule.
inline const char *atRuleOf(uint8_t kind)
{
    switch (kind) {
    case StyleRecordKind::styleRule: return "-";
    case StyleRecordKind::colorProfile: return "@color-profile";
    case StyleRecordKind::counterStyle: return "@counter-style";
    case StyleRecordKind::fontFeatureValues: return "@font-feature-values";
    case StyleRecordKind::fontFace: return "@font-face";
    case StyleRecordKind::fontPaletteValues: return "@font-palette-values";
    case StyleRecordKind::function: return "@function";
    case StyleRecordKind::page: return "@page";
    case StyleRecordKind::property: return "@property";
    case StyleRecordKind::supports: return "@supports";
    case StyleRecordKind::viewTransition: return "@view-transition";
    case StyleRecordKind::viewport: return "@viewport";
    }
    return "?";
}

// The rows style-property-rows.expect transcribes. The figures of today's tables count only
// these, so that a row added later leaves them as they are.
class TranscribedRows {
public:
    TranscribedRows()
    {
        for (const auto &[number, line] :
             contentLines(std::filesystem::path(QM_TEST_DATA_DIR) / "style-property-rows.expect")) {
            const std::vector<std::string> words = wordsOf(line);
            if (words.size() >= 3)
                keys.insert(words[0] + " " + words[1] + " " + words[2]);
        }
    }
    bool holds(bool function, const wchar_t *name, uint8_t kind) const
    {
        std::string key = function ? "function-table " : "property-table ";
        for (; name != nullptr && *name != 0; ++name)
            key += static_cast<char>(*name);
        return keys.count(key + " " + atRuleOf(kind)) != 0;
    }

private:
    std::set<std::string> keys;
};

// A numbering line: the id and the name as style-property-ids.expect writes it, "(none)" for an
// id without one and (names beginning "PREFIX") for a family. The legacy "-moz-" lines repeat an
// id and are left out, as the transcription leaves them out.
inline std::vector<std::pair<uint32_t, std::string>> readNumbering()
{
    std::vector<std::pair<uint32_t, std::string>> ids;
    for (const auto &[number, line] : contentLines(cssSourceDir() / "property-ids.cssids")) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() < 2 || (words.size() > 2 && words[2] == "moz"))
            continue;
        const uint32_t id = static_cast<uint32_t>(std::stoul(words[0]));
        if (words.size() > 2 && words[2] == "family")
            ids.emplace_back(id, "(names beginning \"" + words[1] + "\")");
        else
            ids.emplace_back(id, words[1] == "-" ? std::string("(none)") : words[1]);
    }
    return ids;
}

// The keywords of a grammar that is nothing but keywords joined by "|", joined by "|"; empty for
// a grammar of any other form.
inline std::string keywordsOfGrammar(const std::string &grammar)
{
    if (grammar.size() < 3 || grammar.front() != '"' || grammar.back() != '"')
        return {};
    std::string out;
    std::istringstream parts(grammar.substr(1, grammar.size() - 2));
    for (std::string part; std::getline(parts, part, '|');) {
        const std::vector<std::string> words = wordsOf(part);
        if (words.size() != 1)
            return {};
        for (char c : words[0])
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return {};
        out += (out.empty() ? "" : "|") + words[0];
    }
    return out;
}

// A dispatch line as the source gives it.
struct SourceDispatch {
    std::string id, name, kind, target, when, keywords, mask = "-", options = "0";
    bool noWideKeywords = false, hackAuto = false;
};

// The dispatch lines of every id as property-dispatch.expect writes them: a keywords line without
// its own list takes the keywords of its property's grammar ("?" where that is of another form),
// and a line sharing a keywords or value-type line takes that line's grammar.
inline std::vector<std::string> readDispatchDescriptions()
{
    static const std::map<std::string, std::string SourceDispatch::*> fields = {{"when", &SourceDispatch::when},
                                                                                {"keywords", &SourceDispatch::keywords},
                                                                                {"mask", &SourceDispatch::mask},
                                                                                {"options", &SourceDispatch::options}};
    std::vector<SourceDispatch> lines;
    for (const auto &[number, line] : contentLines(cssSourceDir() / "property-dispatch.cssdispatch")) {
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() < 3)
            continue;
        SourceDispatch d;
        d.id = words[0];
        d.name = words[1];
        d.kind = words[2];
        for (size_t i = 3; i < words.size(); ++i) {
            const std::string &word = words[i];
            const size_t equals = word.find('=');
            const std::string key = equals == std::string::npos ? word : word.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
            if (const auto field = fields.find(key); field != fields.end())
                d.*(field->second) = value;
            else if (key == "no-wide-keywords")
                d.noWideKeywords = true;
            else if (key == "hack-auto")
                d.hackAuto = true;
            else
                d.target = word;
        }
        std::replace(d.keywords.begin(), d.keywords.end(), ',', '|');
        lines.push_back(d);
    }
    const std::map<std::string, std::string> grammars = readPropertyGrammars();
    for (SourceDispatch &d : lines)
        if (d.kind == "keywords" && d.keywords.empty()) {
            const auto grammar = grammars.find(d.name);
            d.keywords = grammar == grammars.end() ? std::string() : keywordsOfGrammar(grammar->second);
            if (d.keywords.empty())
                d.keywords = "?";
        }
    for (SourceDispatch &d : lines) {
        if (d.kind != "shared")
            continue;
        for (const SourceDispatch &target : lines)
            if (target.name == d.target && target.when.empty() &&
                (target.kind == "keywords" || target.kind == "types")) {
                const std::string id = d.id, name = d.name;
                d = target;
                d.id = id;
                d.name = name;
                break;
            }
    }
    static const std::map<std::string, uint32_t> masks = {
        {"length", 0x1},  {"percentage", 0x2}, {"number", 0x4},      {"color", 0x8},
        {"url", 0x10},    {"angle", 0x20},     {"time", 0x40},       {"string", 0x200},
        {"wide", 0x1000}, {"image", 0x10000},  {"integer", 0x40000},
    };
    static const std::map<std::string, std::string> prefixes = {
        {"-moz-", "4"}, {"-ms-", "5"}, {"-webkit-", "8"}, {"prefixed", "other"}};
    const auto hex = [](uint32_t value) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%X", value);
        return std::string(buffer);
    };
    std::vector<std::string> out;
    for (const SourceDispatch &d : lines) {
        std::string text = d.id + " ";
        if (d.kind == "own") {
            text += "own " + d.name;
        } else if (d.kind == "shared" || d.kind == "function") {
            text += d.kind + " " + d.target;
        } else if (d.kind == "types") {
            uint32_t mask = 0;
            std::istringstream names(d.mask);
            for (std::string name; std::getline(names, name, ',');)
                mask |= masks.count(name) != 0 ? masks.at(name) : 0;
            if (!d.when.empty())
                text += "prefix=" + (prefixes.count(d.when) != 0 ? prefixes.at(d.when) : "?") + " ";
            text += "types keywords=" + (d.keywords.empty() ? std::string("-") : d.keywords) + " mask=" + hex(mask) +
                    " options=" + hex(static_cast<uint32_t>(std::stoul(d.options, nullptr, 0)));
        } else if (d.kind == "keywords") {
            text += "keywords " + d.keywords;
        } else {
            text += d.kind;
        }
        if (d.noWideKeywords)
            text += " option4";
        if (d.hackAuto)
            text += " hack-auto";
        out.push_back(text);
    }
    return out;
}

}  // namespace cssdbtest
