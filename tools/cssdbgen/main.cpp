// qmcssdbgen: checks the rows of the CSS property database under data/css (and the texts of
// data/css/content), the property numbering (property-ids.cssids) and the property dispatch
// (property-dispatch.cssdispatch), and writes them as the C++ data of css/db (StylePropertyRows.h,
// StylePropertyDispatch.h), and with --id-header the header naming every property id. Refuses,
// naming file and line, anything that is not a well-formed row or line; the formats are in
// data/css/README.md.
//   qmcssdbgen --source DIR --output FILE [--id-header FILE]
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FunctionTable.h"
#include "PropertyNotes.h"
#include "SupportRows.h"
#include "TextBlock.h"

namespace {

struct Grammar {
    std::string text;
    std::string standard;
    bool hasStandard = false;
};

struct Row {
    std::string kind;  // property, descriptor, function
    std::string name;
    std::string atRule;  // empty for none
    std::vector<std::string> marks;
    std::vector<Grammar> grammars;
    std::string description, note, syntax;
    bool hasDescription = false, hasNote = false, hasSyntax = false;
    std::string place;    // file:line of the head
    bool filled = false;  // a content entry was met
};

const char *const kKinds[] = {"property", "descriptor", "function"};
const char *const kMarks[] = {"shorthand",   "experimental", "obsolete",       "avoid",
                              "proprietary", "pseudo-class", "pseudo-element", "whole"};
// At-rule -> the name of its StyleRecordKind constant.
const std::map<std::string, std::string> kAtRules = {
    {"@color-profile", "colorProfile"},
    {"@counter-style", "counterStyle"},
    {"@font-face", "fontFace"},
    {"@font-feature-values", "fontFeatureValues"},
    {"@font-palette-values", "fontPaletteValues"},
    {"@function", "function"},
    {"@page", "page"},
    {"@property", "property"},
    {"@supports", "supports"},
    {"@view-transition", "viewTransition"},
    {"@viewport", "viewport"},
};

bool isOneOf(const std::string &word, const char *const *list, size_t count)
{
    return std::find(list, list + count, word) != list + count;
}

bool has(const Row &row, const char *mark)
{
    return std::find(row.marks.begin(), row.marks.end(), mark) != row.marks.end();
}

// ASCII letters, digits and hyphens, beginning with a letter or a hyphen; lower case unless
// upper case is allowed.
bool isName(const std::string &text, bool upperAllowed)
{
    if (text.empty() || text[0] == '-' ? text.size() < 2 : !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (upperAllowed && c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

std::vector<std::string> words(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// `\t` and `\\`; false on any other backslash.
bool unescape(const std::string &in, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (i + 1 == in.size())
            return false;
        const char next = in[++i];
        if (next == 't')
            out += '\t';
        else if (next == '\\')
            out += '\\';
        else
            return false;
    }
    return true;
}

struct Reader {
    std::vector<std::string> &errors;
    bool content;  // a .csscontent file: no marks, no syntax

    void fail(const std::string &place, const std::string &what) { errors.push_back(place + ": " + what); }

    void head(const std::vector<std::string> &w, const std::string &place, std::vector<Row> &rows)
    {
        Row row;
        row.kind = w[0];
        row.place = place;
        if (w.size() < 2) {
            fail(place, "a head line is KIND NAME [@AT-RULE] [MARK ...]");
            return;
        }
        row.name = w[1];
        if (!isOneOf(row.kind, kKinds, std::size(kKinds)))
            fail(place, "unknown kind \"" + row.kind + "\"");
        if (!isName(row.name, row.kind == "function"))
            fail(place, "malformed name \"" + row.name + "\"");
        size_t i = 2;
        if (i < w.size() && w[i][0] == '@') {
            row.atRule = w[i++];
            if (kAtRules.count(row.atRule) == 0)
                fail(place, "unknown at-rule \"" + row.atRule + "\"");
            else if (row.kind == "property" || (row.kind == "function" && row.atRule != "@supports"))
                fail(place, "only a descriptor, or a function used in @supports, names an at-rule");
        } else if (row.kind == "descriptor") {
            fail(place, "a descriptor names its at-rule (\"@name\")");
        }
        for (; i < w.size(); ++i) {
            if (content || !isOneOf(w[i], kMarks, std::size(kMarks)))
                fail(place, "unknown mark \"" + w[i] + "\"");
            else if ((w[i] == "pseudo-class" || w[i] == "pseudo-element") && row.kind != "function")
                fail(place, "the mark \"" + w[i] + "\" is for function rows");
            else
                row.marks.push_back(w[i]);
        }
        rows.push_back(row);
    }

    void field(const std::string &line, const std::string &place, Row &row)
    {
        const size_t start = line.find_first_not_of(" \t");
        const size_t end = line.find(' ', start);
        const std::string key = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string text;
        if (end == std::string::npos || end + 1 >= line.size() || !unescape(line.substr(end + 1), text)) {
            fail(place, end == std::string::npos || end + 1 >= line.size() ? "a field line is KEY TEXT"
                                                                           : "a backslash is \\t or \\\\");
            return;
        }
        if (key == "grammar") {
            if (row.grammars.size() == 2)
                fail(place, "a row has at most two grammars");
            else if (row.hasSyntax)
                fail(place, "a row with a syntax has no grammar");
            else
                row.grammars.push_back(Grammar{text, {}, false});
        } else if (key == "standard") {
            if (row.grammars.empty() || row.grammars.back().hasStandard)
                fail(place, "\"standard\" names the standard of the grammar line before it");
            else
                row.grammars.back().standard = text, row.grammars.back().hasStandard = true;
        } else if (key == "description") {
            if (row.hasDescription || row.hasNote)
                fail(place, "one description, before any note");
            else
                row.description = text, row.hasDescription = true;
        } else if (key == "note") {
            if (row.hasNote)
                fail(place, "one note");
            else
                row.note = text, row.hasNote = true;
        } else if (key == "syntax" && !content) {
            if (row.hasSyntax || !row.grammars.empty())
                fail(place, "one syntax, and no grammar beside it");
            else
                row.syntax = text, row.hasSyntax = true;
        } else {
            fail(place, "unknown field \"" + key + "\"");
        }
    }

    void read(const std::string &path, std::vector<Row> &rows)
    {
        std::ifstream in(path);
        std::string line;
        const size_t before = rows.size();
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string place = path + ":" + std::to_string(number);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#')
                continue;
            if (start == 0)
                head(words(line), place, rows);
            else if (rows.size() == before)
                fail(place, "a field line before any head line");
            else
                field(line, place, rows.back());
        }
    }
};

std::string keyOf(const Row &row)
{
    return row.kind + " " + row.name + (row.atRule.empty() ? "" : " " + row.atRule);
}

// Pours the content entries into the rows they name; the rows' own fields win.
void fill(std::vector<Row> &rows, const std::vector<Row> &entries, std::vector<std::string> &errors)
{
    std::map<std::string, Row *> byKey;
    for (Row &row : rows)
        byKey[keyOf(row)] = &row;
    for (const Row &entry : entries) {
        const auto it = byKey.find(keyOf(entry));
        if (it == byKey.end()) {
            errors.push_back(entry.place + ": no row \"" + keyOf(entry) + "\" to fill");
            continue;
        }
        Row &row = *it->second;
        if (row.filled) {
            errors.push_back(entry.place + ": a second entry for \"" + keyOf(entry) + "\"");
            continue;
        }
        row.filled = true;
        if (has(row, "whole"))
            continue;
        if (row.grammars.empty() && !row.hasSyntax && !has(row, "proprietary"))
            row.grammars = entry.grammars;
        if (!row.hasDescription && !row.hasNote) {
            row.description = entry.description, row.hasDescription = entry.hasDescription;
            row.note = entry.note, row.hasNote = entry.hasNote;
        }
    }
}

// A wide literal of UTF-8 text; characters beyond ASCII as universal character names.
std::string wideLiteral(const std::string &text, const std::string &place, std::vector<std::string> &errors)
{
    std::string out = "L\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        if (c >= 0x80) {
            length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
            if (length < 2 || i + length > text.size()) {
                errors.push_back(place + ": text is not UTF-8");
                return "L\"\"";
            }
            code = c & (0x7F >> length);
            for (size_t k = 1; k < length; ++k)
                code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += length;
        char buffer[16];
        if (code == '"' || code == '\\')
            out += '\\', out += static_cast<char>(code);
        else if (code == '\t')
            out += "\\t";
        else if (code < 0x20 || code == 0x7F) {
            errors.push_back(place + ": a control character in a text");
            return "L\"\"";
        } else if (code < 0x80)
            out += static_cast<char>(code);
        else
            std::snprintf(buffer, sizeof buffer, "\\U%08X", code), out += buffer;
    }
    return out + "\"";
}

// The text's offset in the block, or 0 when absent.
std::string optional(bool present, const std::string &text, const std::string &place, TextBlock &texts,
                     std::vector<std::string> &errors)
{
    return present ? std::to_string(texts.add(wideLiteral(text, place, errors))) : "0";
}

std::string rowData(const Row &row, TextBlock &texts, std::vector<std::string> &errors)
{
    std::string flags;
    const std::pair<const char *, const char *> names[] = {{"shorthand", "shorthand"},
                                                           {"experimental", "experimental"},
                                                           {"obsolete", "obsolete"},
                                                           {"proprietary", "proprietary"},
                                                           {"avoid", "avoid"},
                                                           {"pseudo-class", "pseudoClassFunction"},
                                                           {"pseudo-element", "pseudoElementFunction"}};
    const auto add = [&](const char *name) { flags += (flags.empty() ? "" : " | ") + std::string("F::") + name; };
    for (const auto &[mark, name] : names)
        if (has(row, mark))
            add(name);
    if (row.hasDescription)
        add("described");
    if (row.kind == "function")
        add("function");
    const std::string kind = row.atRule.empty() ? "styleRule" : kAtRules.at(row.atRule);
    const Grammar none;
    const Grammar &g0 = row.grammars.size() > 0 ? row.grammars[0] : none;
    const Grammar &g1 = row.grammars.size() > 1 ? row.grammars[1] : none;
    const std::string &p = row.place;
    const bool first = row.hasDescription || row.hasNote;
    return "    {" + optional(true, row.name, p, texts, errors) + ", K::" + kind + ", " +
           (flags.empty() ? "0" : flags) + ", {" + optional(row.grammars.size() > 0, g0.text, p, texts, errors) + ", " +
           optional(row.grammars.size() > 1, g1.text, p, texts, errors) + "}, {" +
           optional(g0.hasStandard, g0.standard, p, texts, errors) + ", " +
           optional(g1.hasStandard, g1.standard, p, texts, errors) + "}, " +
           optional(first, row.hasDescription ? row.description : row.note, p, texts, errors) + ", " +
           optional(row.hasDescription && row.hasNote, row.note, p, texts, errors) + ", " +
           optional(row.hasSyntax, row.syntax, p, texts, errors) + "},\n";
}

std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string write(const std::vector<Row> &properties, const std::vector<Row> &functions, TextBlock &texts,
                  std::vector<std::string> &errors)
{
    std::string out = "// Generated by qmcssdbgen from data/css; do not edit.\n"
                      "#include \"css/db/StylePropertyDispatch.h\"\n#include \"css/db/StylePropertyRows.h\"\n\n"
                      "namespace {\n\nnamespace F = StylePropertyFlag;\nnamespace K = StyleRecordKind;\n\n"
                      "const StylePropertyRowData kPropertyRows[] = {\n";
    for (const Row &row : properties)
        out += rowData(row, texts, errors);
    out += "};\n\nconst StylePropertyRowData kFunctionRows[] = {\n";
    for (const Row &row : functions)
        out += rowData(row, texts, errors);
    out += "};\n\n";
    // Lower-case name -> positions in table order (properties first, then functions).
    std::map<std::string, std::vector<size_t>> index;
    for (size_t i = 0; i < properties.size(); ++i)
        index[lower(properties[i].name)].push_back(i);
    for (size_t i = 0; i < functions.size(); ++i)
        index[lower(functions[i].name)].push_back(properties.size() + i);
    std::string entries, positions;
    size_t count = 0;
    for (const auto &[name, list] : index) {
        entries += "    {" + optional(true, name, "index", texts, errors) + ", " + std::to_string(count) + ", " +
                   std::to_string(list.size()) + "},\n";
        for (size_t position : list)
            positions += std::to_string(position) + ",";
        positions += "\n";
        count += list.size();
    }
    out += "const StyleNameIndexEntry kIndex[] = {\n" + entries + "};\n\nconst uint16_t kIndexRows[] = {\n" +
           positions + "};\n\n}  // namespace\n\n";
    out += "std::span<const StylePropertyRowData> stylePropertyTableRows() { return kPropertyRows; }\n"
           "std::span<const StylePropertyRowData> styleFunctionTableRows() { return kFunctionRows; }\n"
           "std::span<const StyleNameIndexEntry> styleNameIndex() { return kIndex; }\n"
           "std::span<const uint16_t> styleNameIndexRows() { return kIndexRows; }\n";
    return out;
}

// One line of the property numbering.
struct IdLine {
    unsigned id = 0;
    std::string name;  // empty for an id without a name
    bool family = false, moz = false;
    std::string place;
};

// Reads property-ids.cssids: every id in order, once (a `moz` line repeats the id before it).
std::vector<IdLine> readIds(const std::string &file, std::vector<std::string> &errors)
{
    std::vector<IdLine> lines;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": cannot read the file");
        return lines;
    }
    std::map<std::string, std::string> names;
    std::string text;
    unsigned expected = 1;
    for (size_t number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string place = file + ":" + std::to_string(number);
        const std::vector<std::string> parts = words(text);
        if (parts.empty() || parts[0][0] == '#')
            continue;
        IdLine line;
        line.place = place;
        char *end = nullptr;
        const unsigned long id = std::strtoul(parts[0].c_str(), &end, 10);
        const bool numeric = !parts[0].empty() && *end == '\0' && std::isdigit(static_cast<unsigned char>(parts[0][0]));
        if (!numeric || parts.size() < 2 || parts.size() > 3) {
            errors.push_back(place + ": expected ID NAME [MARK]");
            continue;
        }
        line.id = static_cast<unsigned>(id);
        const std::string mark = parts.size() == 3 ? parts[2] : std::string();
        line.moz = mark == "moz";
        line.family = mark == "family";
        if (!mark.empty() && !line.moz && !line.family) {
            errors.push_back(place + ": unknown mark \"" + mark + "\"");
            continue;
        }
        if (parts[1] != "-")
            line.name = parts[1];
        const bool nameOk = line.name.empty() ? !line.moz && !line.family
                                              : isName(line.name, false) && line.name[0] != '-' &&
                                                    (!line.family || line.name.back() == '-');
        if (!nameOk) {
            errors.push_back(place + ": malformed name \"" + parts[1] + "\"");
            continue;
        }
        if (line.moz ? line.id + 1 != expected : line.id != expected) {
            errors.push_back(place + ": id " + parts[0] + " where " +
                             (line.moz ? "the id of the line before" : std::to_string(expected)) + " belongs");
            continue;
        }
        if (!line.name.empty() && !names.emplace(line.name, place).second)
            errors.push_back(place + ": the name of " + names[line.name] + " again");
        if (!line.moz)
            ++expected;
        lines.push_back(line);
    }
    if (expected == 1 && errors.empty())
        errors.push_back(file + ": no id");
    return lines;
}

// The last id of the numbering, which every per-id table runs to.
unsigned lastIdOf(const std::vector<IdLine> &lines)
{
    return lines.empty() ? 0 : lines.back().id;
}

// The names that look-ups search go first in the block, side by side: a search then reads a few
// pages of names instead of pages all over the block, whose descriptions and grammars lie between
// the names in row order.
void placeNames(const std::vector<Row> &properties, const std::vector<Row> &functions, const std::vector<IdLine> &ids,
                TextBlock &texts, std::vector<std::string> &errors)
{
    std::map<std::string, std::string> index, idNames;
    for (const std::vector<Row> *table : {&properties, &functions})
        for (const Row &row : *table)
            index.emplace(lower(row.name), row.place);
    for (const IdLine &line : ids)
        if (!line.name.empty())
            idNames.emplace(line.name, line.place);
    for (const auto *names : {&index, &idNames})
        for (const auto &[name, place] : *names)
            optional(true, name, place, texts, errors);
}

std::string writeIds(const std::vector<IdLine> &lines, TextBlock &texts, std::vector<std::string> &errors)
{
    std::string byId = "const uint32_t kNamesById[] = {\n    0,\n";
    std::string families = "const StylePropertyIdFamily kIdFamilies[] = {\n";
    std::map<std::string, const IdLine *> sorted;
    for (const IdLine &line : lines) {
        if (line.moz || line.family || line.name.empty()) {
            if (!line.moz)
                byId += "    0,\n";
            if (line.family)
                families += "    {" + optional(true, line.name, line.place, texts, errors) + ", " +
                            std::to_string(line.id) + "},\n";
        } else {
            byId += "    " + optional(true, line.name, line.place, texts, errors) + ",\n";
        }
        if (!line.family && !line.name.empty())
            sorted[line.name] = &line;
    }
    std::string names = "const StylePropertyIdName kIdNames[] = {\n";
    for (const auto &[name, line] : sorted)
        names += "    {" + optional(true, name, line->place, texts, errors) + ", " + std::to_string(line->id) + ", " +
                 (line->moz ? "true" : "false") + "},\n";
    return "namespace {\n\n" + byId + "};\n\n" + names + "};\n\n" + families +
           "};\n\n}  // namespace\n\n"
           "StyleDatabaseTextList stylePropertyNamesById() { return StyleDatabaseTextList(kNamesById); }\n"
           "std::span<const StylePropertyIdName> stylePropertyIdNames() { return kIdNames; }\n"
           "std::span<const StylePropertyIdFamily> stylePropertyIdFamilies() { return kIdFamilies; }\n";
}

// The property name as a C++ name: lower camel case; a C++ keyword gains "Property".
std::string idConstantName(const std::string &name)
{
    static const std::set<std::string> keywords = {
        "alignas",  "alignof",  "auto",     "bool",      "break",   "case",     "catch",   "char",      "class",
        "const",    "continue", "default",  "delete",    "do",      "double",   "else",    "enum",      "explicit",
        "export",   "extern",   "false",    "float",     "for",     "friend",   "goto",    "if",        "inline",
        "int",      "long",     "mutable",  "namespace", "new",     "operator", "private", "protected", "public",
        "register", "return",   "short",    "signed",    "sizeof",  "static",   "struct",  "switch",    "template",
        "this",     "throw",    "true",     "try",       "typedef", "typename", "union",   "unsigned",  "using",
        "virtual",  "void",     "volatile", "while"};
    std::string out;
    bool upper = false;
    for (char c : name) {
        if (c == '-') {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return keywords.count(out) != 0 ? out + "Property" : out;
}

// The header that names every property id, the one home of the numbers code switches on.
std::string writeIdHeader(const std::vector<IdLine> &lines, std::vector<std::string> &errors)
{
    std::string text = "// Written by qmcssdbgen from data/css/property-ids.cssids; do not edit.\n"
                       "#pragma once\n#include <cstdint>\n\n"
                       "// Every named CSS property id (a descriptor's id is the property id of its name).\n"
                       "namespace CssPropertyId {\nenum : uint32_t {\n";
    std::map<std::string, std::string> seen;
    for (const IdLine &line : lines) {
        if (line.moz || line.family || line.name.empty())
            continue;
        const std::string constant = idConstantName(line.name);
        if (!seen.emplace(constant, line.place).second) {
            errors.push_back(line.place + ": \"" + line.name + "\" has the C++ name of " + seen[constant]);
            continue;
        }
        text += "    " + constant + " = " + std::to_string(line.id) + ",\n";
    }
    return text +
           "};\n}  // namespace CssPropertyId\n\n// The last id of the numbering.\ninline constexpr uint32_t "
           "kLastStylePropertyId = " +
           std::to_string(lastIdOf(lines)) + ";\n";
}

// One line of the property dispatch.
struct DispatchLine {
    unsigned id = 0;
    std::string name, kind, when, callback, function, keywords;
    uint32_t mask = 0, options = 0;
    uint8_t marks = 0;
    std::string place;
};

const std::map<std::string, uint32_t> kMaskWords = {
    {"length", 0x1}, {"percentage", 0x2}, {"number", 0x4},    {"color", 0x8},       {"url", 0x10},    {"angle", 0x20},
    {"time", 0x40},  {"string", 0x200},   {"image", 0x10000}, {"integer", 0x40000}, {"wide", 0x1000},
};
const std::map<std::string, std::string> kDispatchKinds = {
    {"unknown", "unknown"},   {"own", "own"},           {"shared", "shared"},  {"color", "color"},
    {"types", "valueTypes"},  {"function", "function"}, {"none", "noGrammar"}, {"accept", "accept"},
    {"keywords", "keywords"}, {"mso", "mso"},           {"var", "var"},        {"tab-stops", "tabStops"},
};
const std::map<std::string, std::string> kWhen = {
    {"-moz-", "4"}, {"-ms-", "5"}, {"-webkit-", "8"}, {"prefixed", "StyleDispatchRecord::kAnyOtherPrefix"}};

bool parseNumber(const std::string &text, uint32_t &out)
{
    char *end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || *end != '\0' || value > 0xFFFFFFFFUL)
        return false;
    out = static_cast<uint32_t>(value);
    return true;
}

// Reads property-dispatch.cssdispatch against the numbering: every id once, in order, with the
// numbering's name; a `when=` line follows its id's line.
std::vector<DispatchLine> readDispatch(const std::string &file, const std::vector<IdLine> &ids,
                                       std::vector<std::string> &errors)
{
    std::map<unsigned, std::string> names;
    for (const IdLine &line : ids)
        if (!line.moz)
            names[line.id] = line.name.empty() ? "-" : line.name;
    std::vector<DispatchLine> lines;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": cannot read the file");
        return lines;
    }
    unsigned expected = 1;
    std::string text;
    for (size_t number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string place = file + ":" + std::to_string(number);
        const std::vector<std::string> parts = words(text);
        if (parts.empty() || parts[0][0] == '#')
            continue;
        DispatchLine line;
        line.place = place;
        uint32_t id = 0;
        if (parts.size() < 3 || !parseNumber(parts[0], id) || !std::isdigit(static_cast<unsigned char>(parts[0][0]))) {
            errors.push_back(place + ": expected ID NAME KIND [ARGUMENTS]");
            continue;
        }
        line.id = id;
        line.name = parts[1];
        line.kind = parts[2];
        size_t next = 3;
        if (line.kind == "types" && parts.size() > 3 && parts[3].rfind("when=", 0) == 0) {
            line.when = parts[3].substr(5);
            next = 4;
            if (kWhen.count(line.when) == 0) {
                errors.push_back(place + ": unknown prefix condition \"" + line.when + "\"");
                continue;
            }
        }
        const bool repeat = !line.when.empty();
        if (repeat ? lines.empty() || lines.back().id != line.id : line.id != expected) {
            errors.push_back(place + ": id " + parts[0] + " where " +
                             (repeat ? "the id of the line before" : std::to_string(expected)) + " belongs");
            continue;
        }
        if (names[line.id] != line.name) {
            errors.push_back(place + ": the numbering names id " + parts[0] + " \"" + names[line.id] + "\"");
            continue;
        }
        if (kDispatchKinds.count(line.kind) == 0) {
            errors.push_back(place + ": unknown kind \"" + line.kind + "\"");
            continue;
        }
        bool ok = true;
        bool hasMask = false, hasOptions = false;
        for (size_t i = next; i < parts.size() && ok; ++i) {
            const std::string &word = parts[i];
            if ((line.kind == "shared" || line.kind == "function") && i == 3 && line.callback.empty() &&
                line.function.empty()) {
                (line.kind == "shared" ? line.callback : line.function) = word;
            } else if (line.kind == "own" && word == "no-wide-keywords") {
                line.marks |= 0x1;
            } else if ((line.kind == "types" || line.kind == "own") && word == "hack-auto" && !repeat) {
                line.marks |= 0x2;
            } else if (line.kind == "types" && word.rfind("mask=", 0) == 0 && !hasMask) {
                hasMask = true;
                std::string list = word.substr(5);
                if (list != "-") {
                    std::istringstream names(list);
                    for (std::string name; std::getline(names, name, ',');) {
                        const auto found = kMaskWords.find(name);
                        if (found == kMaskWords.end()) {
                            errors.push_back(place + ": unknown type \"" + name + "\"");
                            ok = false;
                            break;
                        }
                        line.mask |= found->second;
                    }
                }
            } else if (line.kind == "types" && word.rfind("options=", 0) == 0 && !hasOptions) {
                hasOptions = parseNumber(word.substr(8), line.options);
                if (!hasOptions) {
                    errors.push_back(place + ": malformed option word \"" + word + "\"");
                    ok = false;
                }
            } else if ((line.kind == "types" || line.kind == "keywords") && word.rfind("keywords=", 0) == 0 &&
                       line.keywords.empty()) {
                line.keywords = word.substr(9);
            } else {
                errors.push_back(place + ": unexpected \"" + word + "\"");
                ok = false;
            }
        }
        if (!ok)
            continue;
        if (line.kind == "types" && (!hasMask || !hasOptions)) {
            errors.push_back(place + ": a value-type grammar needs mask= and options=");
            continue;
        }
        if ((line.kind == "shared" && line.callback.empty()) || (line.kind == "function" && line.function.empty())) {
            errors.push_back(place + ": " + line.kind + " needs a name");
            continue;
        }
        if (line.kind == "shared") {
            bool known = false;
            for (const auto &[other, name] : names)
                known = known || name == line.callback;
            if (!known) {
                errors.push_back(place + ": no property is named \"" + line.callback + "\"");
                continue;
            }
        }
        if (!repeat)
            ++expected;
        lines.push_back(line);
    }
    if (expected != lastIdOf(ids) + 1)
        errors.push_back(file + ": ids end at " + std::to_string(expected - 1) + ", not at " +
                         std::to_string(lastIdOf(ids)));
    return lines;
}

std::string hex(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// The keywords of a grammar that is nothing but keywords joined by "|" ("a | b | c"), joined by
// commas; empty for any other grammar.
std::string grammarKeywords(const std::string &grammar)
{
    if (grammar.size() < 3 || grammar.front() != '"' || grammar.back() != '"')
        return {};
    std::string out;
    std::istringstream parts(grammar.substr(1, grammar.size() - 2));
    for (std::string part; std::getline(parts, part, '|');) {
        const size_t first = part.find_first_not_of(' ');
        const size_t last = part.find_last_not_of(' ');
        if (first == std::string::npos)
            return {};
        const std::string word = part.substr(first, last - first + 1);
        const bool plain =
            (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '-') &&
            std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
        if (!plain)
            return {};
        out += (out.empty() ? "" : ",") + word;
    }
    return out;
}

// A keyword grammar takes its keywords from the property's first grammar unless the line gives
// them; a property shared with one whose grammar is data takes that line's arguments.
void resolveDataGrammars(std::vector<DispatchLine> &lines, const std::map<std::string, std::string> &grammars,
                         std::vector<std::string> &errors)
{
    for (DispatchLine &line : lines) {
        if (line.kind != "keywords" || !line.keywords.empty())
            continue;
        // A property without a grammar (a test's few rows) matches nothing; the dispatch
        // transcription holds every shipped keyword record to its keywords.
        const auto grammar = grammars.find(line.name);
        if (grammar == grammars.end())
            continue;
        line.keywords = grammarKeywords(grammar->second);
        if (line.keywords.empty())
            errors.push_back(line.place + ": the grammar of \"" + line.name +
                             "\" is not a list of keywords; give them with keywords=");
    }
    for (DispatchLine &line : lines) {
        if (line.kind != "shared")
            continue;
        for (size_t k = 0; k < lines.size(); ++k) {
            const DispatchLine &target = lines[k];
            if (target.name != line.callback || !target.when.empty() ||
                (target.kind != "keywords" && target.kind != "types"))
                continue;
            if (k + 1 < lines.size() && !lines[k + 1].when.empty()) {
                errors.push_back(line.place + ": \"" + line.callback + "\" has prefixed grammars to share");
                break;
            }
            line.kind = target.kind;
            line.keywords = target.keywords;
            line.mask = target.mask;
            line.options = target.options;
            line.marks = target.marks;
            line.callback.clear();
            break;
        }
    }
}

std::string writeDispatch(const std::vector<DispatchLine> &lines, const std::vector<IdLine> &ids,
                          std::vector<std::string> &errors)
{
    std::map<std::string, unsigned> idOf;
    for (const IdLine &line : ids)
        if (!line.moz && !line.name.empty())
            idOf[line.name] = line.id;
    std::string keywords, prefixed, records = "const StyleDispatchRecord kRecords[] = {\n    {},\n";
    size_t tableCount = 0;
    auto typesOf = [&](const DispatchLine &line) {
        std::string table = "nullptr";
        if (!line.keywords.empty()) {
            table = "kKeywords" + std::to_string(tableCount++);
            keywords += "const wchar_t *const " + table + "[] = {";
            std::istringstream list(line.keywords);
            for (std::string word; std::getline(list, word, ',');)
                keywords += wideLiteral(word, line.place, errors) + ", ";
            keywords += "L\"\"};\n";
        }
        return "{" + table + ", " + hex(line.mask) + ", " + hex(line.options) + "}";
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const DispatchLine &line = lines[i];
        if (!line.when.empty())
            continue;
        size_t count = 0;
        std::string prefixedName = "nullptr";
        for (size_t k = i + 1; k < lines.size() && !lines[k].when.empty(); ++k, ++count) {
            if (count == 0) {
                prefixedName = "kPrefixed" + std::to_string(line.id);
                prefixed += "const StyleDispatchPrefixed " + prefixedName + "[] = {\n";
            }
            prefixed += "    {" + kWhen.at(lines[k].when) + ", " + typesOf(lines[k]) + "},\n";
        }
        if (count != 0)
            prefixed += "};\n";
        const unsigned callback = line.kind == "own" ? line.id : line.kind == "shared" ? idOf[line.callback] : 0;
        records += "    {StyleDispatchKind::" + kDispatchKinds.at(line.kind) + ", " + std::to_string(line.marks) +
                   ", " + std::to_string(callback) + ", " +
                   (line.function.empty() ? "nullptr" : wideLiteral(line.function, line.place, errors)) + ", " +
                   (line.kind == "types" || line.kind == "keywords" ? typesOf(line) : "{}") + ", " + prefixedName +
                   ", " + std::to_string(count) + "},  // " + std::to_string(line.id) + "\n";
    }
    return "namespace {\n\n" + keywords + "\n" + prefixed + "\n" + records +
           "};\n\n}  // namespace\n\n"
           "std::span<const StyleDispatchRecord> styleDispatchRecords() { return kRecords; }\n";
}

std::vector<std::string> filesIn(const std::filesystem::path &dir, const char *extension)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

// Writes the file through a temporary one beside it; false, said on the standard error, when it
// cannot.
bool writeWhole(const std::string &path, const std::string &text)
{
    const std::string temporary = path + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
        ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok)
        std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return false;
    }
    return true;
}

// The file's bytes, or nothing when it cannot be read.
std::string readWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int main(int argc, char **argv)
{
    std::string source, output, idHeader, functionTable, supportRows, idFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0)
            source = argv[i + 1];
        else if (std::strcmp(argv[i], "--functions") == 0)
            functionTable = argv[i + 1];
        else if (std::strcmp(argv[i], "--support") == 0)
            supportRows = argv[i + 1];
        else if (std::strcmp(argv[i], "--ids") == 0)
            idFile = argv[i + 1];
        else if (std::strcmp(argv[i], "--output") == 0)
            output = argv[i + 1];
        else if (std::strcmp(argv[i], "--id-header") == 0)
            idHeader = argv[i + 1];
    }
    if (!functionTable.empty() && source.empty() && !output.empty() && argc == 5) {
        // The function table of the value checks, which css/values compiles.
        std::vector<std::string> errors;
        const std::string text = writeFunctionTable(functionTable, errors);
        for (const std::string &line : errors)
            std::fprintf(stderr, "%s\n", line.c_str());
        return errors.empty() && writeWhole(output, text) ? 0 : 1;
    }
    if (!supportRows.empty() && !idFile.empty() && source.empty() && !output.empty() && argc == 7) {
        // The property support rows, which csscheck includes.
        std::vector<std::string> errors;
        std::map<unsigned, std::string> names;
        for (const IdLine &line : readIds(idFile, errors))
            if (!line.moz && !line.family && !line.name.empty())
                names[line.id] = line.name;
        const std::string text = errors.empty() ? writeSupportRows(supportRows, names, errors) : std::string();
        for (const std::string &line : errors)
            std::fprintf(stderr, "%s\n", line.c_str());
        return errors.empty() && writeWhole(output, text) ? 0 : 1;
    }
    if (source.empty() || output.empty() || (argc != 5 && (argc != 7 || idHeader.empty()))) {
        std::fputs("usage: qmcssdbgen --source DIR --output FILE [--id-header FILE]\n"
                   "       qmcssdbgen --functions FILE --output FILE\n"
                   "       qmcssdbgen --support FILE --ids FILE --output FILE\n",
                   stderr);
        return 2;
    }
    const std::vector<std::string> files = filesIn(source, ".cssrows");
    if (files.empty()) {
        std::fprintf(stderr, "%s: no .cssrows files to read\n", source.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    std::vector<Row> rows, entries;
    Reader rowReader{errors, false};
    for (const std::string &file : files)
        rowReader.read(file, rows);
    Reader contentReader{errors, true};
    for (const std::string &file : filesIn(std::filesystem::path(source) / "content", ".csscontent"))
        contentReader.read(file, entries);
    std::map<std::string, std::string> seen;
    for (const Row &row : rows)
        if (!seen.emplace(keyOf(row), row.place).second)
            errors.push_back(row.place + ": the row of " + seen[keyOf(row)] + " again");
    // The texts of the content files; the rows' own texts win.
    fill(rows, entries, errors);
    std::vector<Row> properties, functions;
    for (const Row &row : rows)
        (row.kind == "function" ? functions : properties).push_back(row);
    if (properties.size() + functions.size() > 0xFFFF)
        errors.push_back(source + ": more rows than the index can hold");
    TextBlock texts;
    // The rows' problems are told before the ids' ones.
    std::vector<std::string> idErrors;
    const std::vector<IdLine> ids = readIds((std::filesystem::path(source) / "property-ids.cssids").string(), idErrors);
    if (errors.empty() && idErrors.empty())
        placeNames(properties, functions, ids, texts, errors);
    std::string text = errors.empty() ? write(properties, functions, texts, errors) : std::string();
    errors.insert(errors.end(), idErrors.begin(), idErrors.end());
    if (errors.empty())
        text += "\n" + writeIds(ids, texts, errors);
    const std::string idHeaderText = errors.empty() ? writeIdHeader(ids, errors) : std::string();
    std::vector<DispatchLine> dispatch =
        readDispatch((std::filesystem::path(source) / "property-dispatch.cssdispatch").string(), ids, errors);
    std::map<std::string, std::string> grammars;
    for (const Row &row : properties)
        if (row.kind == "property" && !row.grammars.empty())
            grammars.emplace(row.name, row.grammars.front().text);
    resolveDataGrammars(dispatch, grammars, errors);
    if (errors.empty())
        text += "\n" + writeDispatch(dispatch, ids, errors);
    std::map<unsigned, std::string> idNames;
    for (const IdLine &line : ids)
        if (!line.moz && !line.family && !line.name.empty())
            idNames[line.id] = line.name;
    if (errors.empty())
        text += "\n" + writePropertyNotes((std::filesystem::path(source) / "property-notes.cssnotes").string(), idNames,
                                          lastIdOf(ids), texts, errors);
    if (errors.empty())
        text += "\n" + texts.write();
    for (const std::string &line : errors)
        std::fprintf(stderr, "%s\n", line.c_str());
    if (!errors.empty())
        return 1;
    if (!writeWhole(output, text))
        return 1;
    // Rewritten only when it changes, so that the code naming ids is not rebuilt for every row.
    if (!idHeader.empty() && readWhole(idHeader) != idHeaderText && !writeWhole(idHeader, idHeaderText))
        return 1;
    return 0;
}
