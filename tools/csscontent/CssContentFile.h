#pragma once
// Reads data/css/content/css-content.tsv, the grammars, specification names, descriptions and
// notes of the CSS database rows (written by tools/csscontent/generate.py), for the database
// generator; and writes a UTF-8 text as a C++ wide string literal.
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct CssContentGrammar {
    std::string text;           // empty: none
    std::string specification;  // empty: none named
};

struct CssContentRecord {
    std::string kind;    // "property", "descriptor" or "function"
    std::string name;
    std::string atRule;  // "-" for none
    std::string marks;   // comma-separated, "-" for none
    std::array<CssContentGrammar, 2> grammars;
    std::string description;  // empty: none
    std::string note;         // empty: none
    std::string place;        // file:line
};

namespace csscontent {

// "\t", "\n" and "\\" stand for a tab, a line break and a backslash; anything else after a
// backslash is an error.
inline bool unescapeField(const std::string &field, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return false;
        switch (field[i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        default: return false;
        }
    }
    return true;
}

inline std::vector<std::string> splitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace csscontent

// Reads every record of the file; a malformed line is named in errors and skipped. False when
// the file cannot be read.
inline bool readCssContent(const std::string &path, std::vector<CssContentRecord> &records,
                           std::vector<std::string> &errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string place = path + ":" + std::to_string(number);
        std::vector<std::string> fields = csscontent::splitTabs(line);
        if (fields.size() != 10) {
            errors.push_back(place + ": ten tab-separated fields expected");
            continue;
        }
        bool ok = true;
        for (std::string &field : fields) {
            std::string plain;
            ok = ok && csscontent::unescapeField(field, plain);
            field = plain == "-" ? std::string() : plain;
        }
        if (!ok) {
            errors.push_back(place + ": unknown escape");
            continue;
        }
        CssContentRecord record;
        record.kind = fields[0];
        record.name = fields[1];
        record.atRule = fields[2].empty() ? "-" : fields[2];
        record.marks = fields[3].empty() ? "-" : fields[3];
        record.grammars[0] = {fields[5], fields[4]};
        record.grammars[1] = {fields[7], fields[6]};
        record.description = fields[8];
        record.note = fields[9];
        record.place = place;
        if (record.kind != "property" && record.kind != "descriptor" && record.kind != "function")
            errors.push_back(place + ": unknown kind \"" + record.kind + "\"");
        else if (record.name.empty())
            errors.push_back(place + ": a record without a name");
        else if (record.grammars[0].text.empty() && !record.grammars[1].text.empty())
            errors.push_back(place + ": a second grammar without a first");
        else
            records.push_back(std::move(record));
    }
    return true;
}

// A UTF-8 text as a C++ wide string literal: ASCII as itself (quotes, backslashes and controls
// escaped), anything else as a universal character name, so that the literal does not depend on
// the compiler's source character set. Invalid UTF-8 is written as U+FFFD.
inline std::string cppWideLiteral(const std::string &utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "L\"";
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    // Three octal digits: a following digit cannot join the escape.
                    out += '\\';
                    out += static_cast<char>('0' + (c >> 6));
                    out += static_cast<char>('0' + ((c >> 3) & 7));
                    out += static_cast<char>('0' + (c & 7));
                } else {
                    out += static_cast<char>(c);
                }
            }
            continue;
        }
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        uint32_t code = length == 4 ? (c & 0x07) : length == 3 ? (c & 0x0F) : (c & 0x1F);
        bool valid = length != 0 && i + length <= utf8.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code = 0xFFFD;
            i += 1;
        } else {
            i += length;
        }
        const bool wide = code > 0xFFFF;
        out += wide ? "\\U" : "\\u";
        for (int shift = wide ? 28 : 12; shift >= 0; shift -= 4)
            out += hex[(code >> shift) & 15];
    }
    return out + "\"";
}

// The records by kind, name and at-rule.
inline std::map<std::tuple<std::string, std::string, std::string>, const CssContentRecord *>
indexCssContent(const std::vector<CssContentRecord> &records)
{
    std::map<std::tuple<std::string, std::string, std::string>, const CssContentRecord *> index;
    for (const CssContentRecord &record : records)
        index.emplace(std::make_tuple(record.kind, record.name, record.atRule), &record);
    return index;
}
