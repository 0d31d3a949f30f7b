#include "tools/msggen/MessageTableWriter.h"

#include <cstdio>
#include <map>

#include "tools/msggen/MessageSource.h"

namespace {

// The codes that follow MessageTable::placeholderMark, in the order of MessageTable::Arg.
const char kArgCodes[] = {'1', '2', '3', 'i', 'e', 'a', 'v', 'n'};

bool decodeUtf8(const std::string &text, std::u32string &out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= text.size())
            return false;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; k++) {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        out += code;
        i += extra + 1;
    }
    return true;
}

// The character as UTF-8 in a narrow literal body; units counts its bytes. An octal escape
// takes at most three digits, so that no character after it can run into it.
void appendCode(std::string &out, char32_t c, size_t &units)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
        units++;
        return;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        units++;
        return;
    }
    unsigned char bytes[4];
    size_t count = 0;
    if (c < 0x80) {
        bytes[count++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        bytes[count++] = static_cast<unsigned char>(0xC0 | (c >> 6));
        bytes[count++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[count++] = static_cast<unsigned char>(0xE0 | (c >> 12));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
        bytes[count++] = static_cast<unsigned char>(0xF0 | (c >> 18));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[count++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    for (size_t i = 0; i < count; i++) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(bytes[i]));
        out += buffer;
    }
    units += count;
}

// The body of a narrow string literal of the template in UTF-8, its placeholders turned into mark
// and code; units counts the bytes it stands for.
bool literal(const std::string &text, std::string &out, size_t &units)
{
    std::u32string codes;
    if (!decodeUtf8(text, codes))
        return false;
    out.clear();
    units = 0;
    for (size_t i = 0; i < codes.size(); i++) {
        char32_t c = codes[i];
        if (c == '{' && i + 1 < codes.size() && codes[i + 1] == '{') {
            appendCode(out, c, units);
            i++;
            continue;
        }
        if (c == '{') {
            size_t close = codes.find(U'}', i);
            std::string name;
            for (size_t k = i + 1; k < close; k++)
                name += static_cast<char>(codes[k]);
            const uint32_t bit = MessageSource::argumentBit(name);
            int index = 0;
            while ((1u << index) != bit)
                index++;
            out += "\\001";
            out += kArgCodes[index];
            units += 2;
            i = close;
            continue;
        }
        appendCode(out, c, units);
    }
    return true;
}

// A name (row name, key, word) as a literal body, taken as it stands.
bool plainLiteral(const std::string &text, std::string &out, size_t &units)
{
    std::u32string codes;
    if (!decodeUtf8(text, codes))
        return false;
    out.clear();
    units = 0;
    for (char32_t c : codes)
        appendCode(out, c, units);
    return true;
}

// All texts of the tables in one block of NUL-ended UTF-8 texts, each distinct text once; a table
// names a text by its number, whose start the list of starts holds, so the tables hold no
// pointers and need no relocation. A text is a quarter of its wide size, so that a run reads fewer
// pages of the program; MessageTable widens each text it is asked for once.
class TextBlock {
public:
    // The number of the text whose literal body is given.
    uint32_t add(const std::string &body, size_t units)
    {
        const auto [at, fresh] = numbers.try_emplace(body, count);
        if (fresh) {
            starts += "    " + std::to_string(size) + ",\n";
            source += "    \"" + body + "\\0\"\n";
            size += units + 1;
            count++;
        }
        return at->second;
    }
    // The definitions, with a check that the compiler counts the bytes as the starts do.
    std::string definition() const
    {
        const std::string whole = std::to_string(size + 1);
        return "const char MessageTable::textBytes[] =\n" + (size == 0 ? "    \"\"\n" : source) + ";\n" +
               "static_assert(sizeof MessageTable::textBytes == " + whole + ");\n" +
               "const uint32_t MessageTable::textStarts[] = {\n" + (count == 0 ? "    0,\n" : starts) + "};\n" +
               "const uint32_t MessageTable::textCount = " + std::to_string(count) + ";\n" +
               "std::atomic<const wchar_t *> MessageTable::wideTexts[" + std::to_string(count == 0 ? 1 : count) +
               "];\n";
    }

private:
    std::map<std::string, uint32_t> numbers;
    std::string source, starts;
    size_t size = 0;
    uint32_t count = 0;
};

}  // namespace

bool MessageTableWriter::write(const MessageSource &source, std::string &out, std::string &problem)
{
    out = "// Generated by qmmsggen from data/messages; do not edit.\n"
          "#include \"engine/MessageTable.h\"\n#include \"rules/interp/MessageFlag.h\"\n\n";
    // The flag names of the sources are the enum's.
    for (size_t f = 0; f < MessageSource::flagNameCount; f++) {
        char check[160];
        std::snprintf(check, sizeof check, "static_assert(static_cast<uint32_t>(MessageFlag::%s) == 0x%Xu);\n",
                      MessageSource::flagNames[f].name, static_cast<unsigned>(MessageSource::flagNames[f].bit));
        out += check;
    }
    TextBlock block;
    std::string tableList, textList, idList, data;
    size_t textCount = 0, idCount = 0;
    std::string lit;
    size_t units = 0;
    uint32_t textNumber = 0;
    // The number of a template, or of a name taken as it stands.
    auto text = [&](const std::string &value, const std::string &where) {
        if (!literal(value, lit, units)) {
            problem = where + ": text is not valid UTF-8";
            return false;
        }
        textNumber = block.add(lit, units);
        return true;
    };
    auto plain = [&](const std::string &value, const std::string &where) {
        if (!plainLiteral(value, lit, units)) {
            problem = where + ": name is not valid UTF-8";
            return false;
        }
        textNumber = block.add(lit, units);
        return true;
    };
    auto numberText = [&]() { return std::to_string(textNumber); };
    std::map<std::string, int32_t> categoryNumbers;
    for (const auto &[number, category] : source.categoryList())
        if (!MessageSource::categoryName(category).empty())
            categoryNumbers[MessageSource::categoryName(category)] = number;

    for (int t = 0; t < 5; t++) {
        const MessageSourceTable &table = source.table(t);
        const std::string prefix = "k" + std::string(MessageSource::tableNames[t]);
        std::string rows;
        for (const auto &[number, row] : table.rows) {
            const std::string where = row.file + ":" + std::to_string(row.line);
            const size_t textFirst = textCount, idFirst = idCount;
            for (const MessageSourceText &t2 : row.texts) {
                if (!plain(t2.key, row.file + ":" + std::to_string(t2.line)))
                    return false;
                const std::string key = numberText();
                if (!text(t2.text, row.file + ":" + std::to_string(t2.line)))
                    return false;
                textList += "    {" + key + ", " + numberText() + "},\n";
                textCount++;
            }
            for (const auto &[key, id] : row.ids) {
                if (!text(key, where))
                    return false;
                idList += "    {" + numberText() + ", " + std::to_string(id) + "},\n";
                idCount++;
            }
            uint32_t args = 0;
            for (const MessageSourceText &t2 : row.texts)
                args |= t2.args;
            const int32_t category = row.category == "-" ? 0 : categoryNumbers.at(row.category);
            if (!plain(row.name, where))
                return false;
            char head[512];
            const int written = std::snprintf(
                head, sizeof head, "    {%lld, %u, %d, %d, %s, %d, %d, %d, 0x%Xu, 0x%Xu, %zu, %zu, %zu, %zu},  // %s\n",
                static_cast<long long>(number), static_cast<unsigned>(textNumber), row.type, category,
                row.msgId == INT32_MIN       ? "MessageTable::idFromInt1"
                : row.msgId == INT32_MIN + 1 ? "MessageTable::idGiven"
                                             : std::to_string(row.msgId).c_str(),
                row.infoFirst, row.programFlag, row.flagsWord, row.marks, args, textFirst, row.texts.size(), idFirst,
                row.ids.size(), row.name.c_str());
            if (written < 0 || static_cast<size_t>(written) >= sizeof head) {
                problem = where + ": name is too long";
                return false;
            }
            rows += head;
        }
        std::string unknown = "MessageTable::noText";
        if (!table.unknown.empty()) {
            if (!text(table.unknown, table.unknownFile))
                return false;
            unknown = numberText();
        }
        if (rows.empty()) {
            tableList += "    {nullptr, 0, " + unknown + "},\n";
        } else {
            data += "const MessageTable::Row " + prefix + "Rows[] = {\n" + rows + "};\n\n";
            tableList += "    {" + prefix + "Rows, " + std::to_string(table.rows.size()) + ", " + unknown + "},\n";
        }
    }
    data += "}  // namespace\n\nconst MessageTable::TableData MessageTable::tables[MessageTable::tableCount] = {\n" +
            tableList + "};\n\n";
    // An empty list keeps one unused entry: C++ has no arrays of none.
    data += "const MessageTable::Text MessageTable::textList[] = {\n" + (textCount == 0 ? "    {0, 0},\n" : textList) +
            "};\nconst MessageTable::KeyedId MessageTable::idList[] = {\n" + (idCount == 0 ? "    {0, 0},\n" : idList) +
            "};\n\n";

    data += "const MessageTable::Category MessageTable::categories[] = {\n";
    for (const auto &[number, category] : source.categoryList()) {
        std::string word = "MessageTable::noText";
        if (category.word != "-") {
            if (!plain(category.word, "category " + std::to_string(number)))
                return false;
            word = numberText();
        }
        if (!text(category.text, "category " + std::to_string(number)))
            return false;
        data += "    {" + std::to_string(number) + ", " + word + ", " + numberText() + "},\n";
    }
    if (source.categoryList().empty()) {
        text("", "");
        data += "    {0, MessageTable::noText, " + numberText() + "},\n";
    }
    data += "};\nconst size_t MessageTable::categoryCount = " +
            std::to_string(source.categoryList().empty() ? 1 : source.categoryList().size()) + ";\n\n";

    data += "const MessageTable::Sentence MessageTable::sentences[] = {\n";
    for (const auto &[name, value] : source.sentenceList()) {
        if (!plain(name, "sentence " + name))
            return false;
        const std::string nameNumber = numberText();
        if (!text(value, "sentence " + name))
            return false;
        data += "    {" + nameNumber + ", " + numberText() + "},\n";
    }
    if (source.sentenceList().empty()) {
        text("", "");
        data += "    {" + numberText() + ", " + numberText() + "},\n";
    }
    data += "};\nconst size_t MessageTable::sentenceCount = " + std::to_string(source.sentenceList().size()) + ";\n";

    out += "\n" + block.definition() + "\nnamespace {\n\n" + data;
    return true;
}

std::string MessageTableWriter::writeNames(const MessageSource &source)
{
    // The namespaces follow the order of MessageSource::tableNames.
    static const char *const kNamespaces[4] = {"EngineError", "EngineMessage", "InfoMessage", "RuleNote"};
    static const char *const kPurposes[4] = {"error numbers of printError", "message numbers of printMessage",
                                             "informational messages of addInfoMessage",
                                             "notes of the rule language, by message id"};
    std::string out =
        "#pragma once\n// Generated by qmmsggen from data/messages: do not edit. The numbers are an interface;\n"
        "// code names a message by these constants.\n#include <cstdint>\n";
    for (int t = 0; t < 4; t++) {
        out += "\n// The ";
        out += kPurposes[t];
        out += ".\nnamespace ";
        out += kNamespaces[t];
        out += " {\nenum : int32_t {\n";
        for (const auto &[number, row] : source.table(t).rows)
            out += "    " + row.name + " = " + std::to_string(number) + ",\n";
        out += "};\n}  // namespace ";
        out += kNamespaces[t];
        out += "\n";
    }
    return out;
}

std::string MessageTableWriter::writeCheckNames(const MessageSource &source)
{
    std::string out =
        "#pragma once\n// Generated by qmmsggen from data/messages: do not edit. A check names its message by\n"
        "// CheckMessage (the row's place in the checks table; the message id is in the row) and a\n"
        "// category by MessageCategory (its number).\n#include <cstdint>\n\nenum class CheckMessage : int32_t {\n";
    const MessageSourceTable &checks = source.table(MessageSource::checksTable);
    for (const auto &[number, row] : checks.rows) {
        out += "    " + row.name + ",";
        if (row.msgId > 0)
            out += "  // " + std::to_string(row.msgId);
        out += "\n";
    }
    out += "};\ninline constexpr int32_t checkMessageCount = " + std::to_string(checks.rows.size()) +
           ";\n\nenum class MessageCategory : int32_t {\n";
    for (const auto &[number, category] : source.categoryList()) {
        const std::string &name = MessageSource::categoryName(category);
        if (!name.empty())
            out += "    " + name + " = " + std::to_string(number) + ",\n";
    }
    out += "};\n";
    return out;
}

std::string MessageTableWriter::writeIdNames(const MessageSource &source)
{
    std::string out =
        "#pragma once\n// Generated by qmmsggen from data/messages: do not edit. Code names a message id by\n"
        "// MessageId: a check row's id by the row's name, any other by its row of the ids table.\n"
        "#include <cstdint>\n\nnamespace MessageId {\n";
    for (const auto &[number, row] : source.table(MessageSource::checksTable).rows)
        if (row.msgId > 0)
            out += "inline constexpr int32_t " + row.name + " = " + std::to_string(row.msgId) + ";\n";
    for (const MessageSource::IdName &id : source.idNameList())
        out += "inline constexpr int32_t " + id.name + " = " + std::to_string(id.number) + ";\n";
    out += "}  // namespace MessageId\n";
    return out;
}

namespace {

// A text key ("email-starts-with-at") as the name of its constant ("emailStartsWithAt").
std::string camelName(const std::string &key)
{
    std::string out;
    bool upper = false;
    for (char c : key) {
        if (c == '-') {
            upper = true;
            continue;
        }
        out += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return out;
}

// A UTF-8 text as the body of a wide literal; {{ is one brace. False on bytes that are no UTF-8.
bool wideLiteralBody(const std::string &text, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        size_t length = 1;
        if (c >= 0x80) {
            length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            if (length == 0 || c > 0xF4 || i + length > text.size())
                return false;
            code = c & (0x7F >> length);
            for (size_t k = 1; k < length; k++) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    return false;
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (code == '{' && i + 1 < text.size() && text[i + 1] == '{')
            length = 2;
        char escape[16];
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x20 || code == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(code));
            out += escape;
        } else if (code >= 0x80) {
            std::snprintf(escape, sizeof escape, "\\U%08X", static_cast<unsigned>(code));
            out += escape;
        } else {
            out += static_cast<char>(code);
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string MessageTableWriter::writeLayerTextNames(const MessageSource &source)
{
    std::string out =
        "#pragma once\n// Generated by qmmsggen from data/messages: do not edit. The texts of the layers below\n"
        "// the engine (core to config), which code names by TextRow and reads with textRow().\n"
        "#include <cstdint>\n\nenum class TextRow : uint16_t {\n";
    for (const auto &[name, text] : source.layerTextList())
        out += "    " + camelName(name) + ",\n";
    out += "};\ninline constexpr uint16_t textRowCount = " + std::to_string(source.layerTextList().size()) +
           ";\n\n// The row's text; never null.\nconst wchar_t *textRow(TextRow row) noexcept;\n"
           "// The row's key in data/messages (\"email-starts-with-at\"), for tests and tools.\n"
           "const char *textRowKey(TextRow row) noexcept;\n";
    return out;
}

bool MessageTableWriter::writeLayerTextData(const MessageSource &source, std::string &out, std::string &problem)
{
    std::string texts, keys;
    for (const auto &[name, text] : source.layerTextList()) {
        std::string body;
        if (!wideLiteralBody(text, body)) {
            problem = "text " + name + ": not valid UTF-8";
            return false;
        }
        texts += "    L\"" + body + "\",\n";
        keys += "    \"" + name + "\",\n";
    }
    if (source.layerTextList().empty()) {
        texts = "    L\"\",\n";
        keys = "    \"\",\n";
    }
    out = "// Generated by qmmsggen from data/messages: do not edit.\n#include \"core/TextRows.h\"\n\nnamespace {\n\n"
          "const wchar_t *const kTexts[] = {\n" +
          texts + "};\n\nconst char *const kKeys[] = {\n" + keys +
          "};\n\n}  // namespace\n\nconst wchar_t *textRow(TextRow row) noexcept\n{\n"
          "    return kTexts[static_cast<uint16_t>(row)];\n}\n\nconst char *textRowKey(TextRow row) noexcept\n{\n"
          "    return kKeys[static_cast<uint16_t>(row)];\n}\n";
    return true;
}
