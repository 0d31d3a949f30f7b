/*
 * Parses line-based text tables of messages, categories, sentences, layer texts and id names into
 * memory, and validates them. read() takes one file at a time and hands each line to the reader
 * for the table it stands in; the current table and current row are the state that links one line
 * to the next. Results pile up over several read() calls, so duplicates are found across files.
 * Problems are collected with file and line instead of stopping the run. References between rows
 * are resolved in check(), which therefore has to run after the last read().
 */
#include "tools/msggen/MessageSource.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Mark bits, as in MessageTable::Mark.
struct MarkName {
    const char *name;
    // The bit is or-ed into a row's marks. check() tests 0x20, retired, by its value, and
    // readRow() adds 0x40 for id-switch by itself, so a new mark must not reuse either.
    uint32_t bit;
};
const MarkName kMarks[] = {
    {"wcag", 0x1}, {"wcag-widen", 0x2}, {"xhtml", 0x4}, {"forced", 0x8}, {"css", 0x10}, {"retired", 0x20},
};

bool isLowerCamel(const std::string &value)
{
    // An empty value starts out invalid and skips the loop, so it is rejected. Ranges are plain
    // ASCII, which keeps the result independent of the locale.
    bool valid = !value.empty() && value[0] >= 'a' && value[0] <= 'z';
    for (char c : value)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            valid = false;
    return valid;
}

// The position is the meaning: entry i stands for bit 1 << i, so text1 is 0x1, int1 is 0x8 and
// number is 0x80. Reordering the names would break the two masks below and the 0x7f that
// readProperty() passes.
const char *const kArgNames[] = {"text1", "text2", "text3", "int1", "element", "attribute", "value", "number"};
constexpr uint32_t kNumberArg = 0x80;
constexpr uint32_t kSentenceArgs = 0x1 | 0x2 | 0x8;

// MessageTable's sentinels for ids the caller supplies.
constexpr int32_t kIdFromInt1 = INT32_MIN;
// Both sentinels lie far below -2, the lowest id that readRow() accepts as a number, so a written
// id cannot pass for one of them.
constexpr int32_t kIdGiven = INT32_MIN + 1;

std::string trim(const std::string &s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitWords(const std::string &s)
{
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Takes decimal, or hexadecimal after 0x, and the whole string must be used up: "12a" fails, and
// so does a lone "0x". On failure out may already hold the leading digits, so callers must look at
// the result first.
bool parseInt(const std::string &s, int64_t &out)
{
    if (s.empty())
        return false;
    int base = 10;
    const char *begin = s.data();
    const char *end = s.data() + s.size();
    // from_chars does not understand the 0x prefix itself, so it is skipped here. "0x20" is read
    // as "20" in base 16 and gives 32.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    auto [ptr, ec] = std::from_chars(begin, end, out, base);
    return ec == std::errc() && ptr == end;
}

bool parseInt32(const std::string &s, int32_t &out)
{
    int64_t value = 0;
    // Parsing in 64 bits first lets a value such as 3000000000 be rejected here instead of being
    // cut down by the cast. out is left alone on failure.
    if (!parseInt(s, value) || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Reads a double-quoted text at s[pos] with the escapes \", \\ and \n (a line break); the rest
// must be blank.
bool parseQuoted(const std::string &s, size_t pos, std::string &out, std::string &problem)
{
    out.clear();
    // Callers pass the result of find('"') unchecked: npos is beyond the size and ends up in this
    // message.
    if (pos >= s.size() || s[pos] != '"') {
        problem = "a text in double quotation marks is expected";
        return false;
    }
    for (size_t i = pos + 1; i < s.size(); i++) {
        char c = s[i];
        if (c == '\\') {
            if (i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
                out += s[++i];
                continue;
            }
            if (i + 1 < s.size() && s[i + 1] == 'n') {
                out += '\n';
                i++;
                continue;
            }
            // A backslash as the last character of the line also lands here, since both tests
            // above need a character after it.
            problem = "unknown escape (only \\\", \\\\ and \\n are allowed)";
            return false;
        }
        if (c == '"') {
            if (!trim(s.substr(i + 1)).empty()) {
                problem = "text after the closing quotation mark";
                return false;
            }
            return true;
        }
        out += c;
    }
    problem = "missing closing quotation mark";
    return false;
}

bool isKey(const std::string &key)
{
    if (key.empty())
        return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

std::string argList(uint32_t bits)
{
    // Used for messages: 0x9 becomes "text1,int1", and 0 becomes "(none)".
    std::string out;
    for (int i = 0; i < 8; i++)
        if (bits & (1u << i)) {
            if (!out.empty())
                out += ",";
            out += kArgNames[i];
        }
    return out.empty() ? "(none)" : out;
}

}  // namespace

// The index is the table number kept in currentTable and used for tables[]. check() relies on the
// order: 0 and 1 need an unknown text, and 2 is where info= is looked up.
const char *const MessageSource::tableNames[5] = {"errors", "messages", "info", "notes", "checks"};
// The words of MessageFlag (rules/interp/MessageFlag.h); the generated table checks them
// against the enum at compile time.
const MessageSource::FlagName MessageSource::flagNames[] = {
    {"show", 0x1},
    {"css", 0x2},
    {"messageIdFollows", 0x4},
    {"noCategoryArgument", 0x8},
    {"accessibility", 0x10},
    {"wcag1Priority1", 0x20},
    {"wcag1Priority2", 0x40},
    {"wcag1Priority3", 0x80},
    {"promoteToError", 0x100},
    {"tidy", 0x200},
    {"forced", 0x400},
    {"nsgmls", 0x800},
    {"php", 0x1000},
    {"firstComment", 0x2000},
    {"first", 0x4000},
    {"wcag2LevelA", 0x8000},
    {"wcag2LevelAA", 0x10000},
    {"wcag2LevelAAA", 0x20000},
    {"promoteToWarning", 0x40000},
    {"javaScriptLint", 0x80000},
    {"categoryBit40", 0x100000},
    {"xml", 0x200000},
    {"jsLint", 0x400000},
    {"parsingProblem", 0x800000},
    {"jsHint", 0x1000000},
    {"splitText", 0x2000000},
    {"raiseIdOnPromotion", 0x4000000},
};
const size_t MessageSource::flagNameCount = sizeof flagNames / sizeof flagNames[0];

uint32_t MessageSource::argumentBit(const std::string &name)
{
    for (int i = 0; i < 8; i++)
        if (name == kArgNames[i])
            return 1u << i;
    // 0 stands for an unknown name, which no real argument can yield because each has one bit set.
    return 0;
}

void MessageSource::error(const std::string &file, int line, const std::string &text)
{
    problems.push_back(file + ":" + std::to_string(line) + ": " + text);
}

void MessageSource::read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back(path + ": cannot open the file");
        return;
    }
    // Each file starts without a table or row, so it needs a "table NAME" line of its own and
    // cannot continue the file read before it.
    currentTable = -1;
    currentRow = nullptr;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        line++;
        // Binary mode keeps the carriage return of a CRLF line ending, so it is dropped here.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        std::string body = trim(raw);
        if (body.empty() || body[0] == '#')
            continue;
        // body is not empty here, so raw has a first character. Blank lines and comments were
        // skipped above and do not end a row; its properties may go on after them.
        const bool indented = raw[0] == ' ' || raw[0] == '\t';
        if (indented) {
            readProperty(path, line, body);
            continue;
        }
        // Any unindented line ends the row before it. If the new row is then rejected, its
        // indented lines are reported as having no row instead of being added to the previous one.
        currentRow = nullptr;
        if (body.rfind("table ", 0) == 0) {
            std::string name = trim(body.substr(6));
            // An unknown table name leaves -1, so the rows under it are reported and not stored in
            // the table before. Numbers 5 to 8 are the tables with line formats of their own; they
            // have no entry in tableNames.
            currentTable = -1;
            for (int i = 0; i < 5; i++)
                if (name == tableNames[i])
                    currentTable = i;
            if (name == "categories")
                currentTable = 5;
            if (name == "sentences")
                currentTable = 6;
            if (name == "texts")
                currentTable = 7;
            if (name == "ids")
                currentTable = 8;
            if (currentTable < 0)
                error(path, line, "unknown table \"" + name + "\"");
            continue;
        }
        if (currentTable < 0) {
            error(path, line, "a \"table NAME\" line must come first");
            continue;
        }
        if (body.rfind("unknown ", 0) == 0 && currentTable < checksTable) {
            MessageSourceTable &table = tables[currentTable];
            std::string text, problem;
            if (!parseQuoted(body, body.find('"'), text, problem)) {
                error(path, line, problem);
                continue;
            }
            // The first text is kept. unknownFile doubles as the sign that one was given, and
            // check() reads it the same way.
            if (!table.unknownFile.empty()) {
                error(path, line,
                      "a second unknown text for this table (the first is at " + table.unknownFile + ":" +
                          std::to_string(table.unknownLine) + ")");
                continue;
            }
            // {number} is the one placeholder allowed here. The text is stored even if this
            // reports a problem.
            scanTemplate(path, line, text, kNumberArg);
            table.unknown = text;
            table.unknownFile = path;
            table.unknownLine = line;
            continue;
        }
        if (currentTable == 5)
            readCategory(path, line, body);
        else if (currentTable == 6)
            readSentence(path, line, body);
        else if (currentTable == 7)
            readLayerText(path, line, body);
        else if (currentTable == 8)
            readIdName(path, line, body);
        else
            readRow(path, line, body);
    }
}

// Problems that leave the row's identity in doubt return early and store nothing. A bad type, id
// or mark is reported but the row is still stored, so that its properties and the remaining marks
// are looked at in the same run.
void MessageSource::readRow(const std::string &file, int line, const std::string &header)
{
    std::vector<std::string> words = splitWords(header);
    const bool checks = currentTable == checksTable;
    // A check message's number is its id: the id column is left out.
    if (checks && words.size() >= 3)
        words.insert(words.begin() + 3, words[0]);
    // After the insertion both layouts agree: a check row "12 warning - name=abc" has become "12
    // warning - 12 name=abc", so the id is word 3 and marks start at word 4 in either case.
    if (words.size() < 4) {
        error(file, line, checks ? "a row needs ID TYPE CATEGORY" : "a row needs NUMBER TYPE CATEGORY ID");
        return;
    }
    MessageSourceRow row;
    row.file = file;
    row.line = line;
    // An id raised for two texts or meanings since long ago keeps them apart in two rows; the
    // second says so and gets a number of its own.
    if (checks)
        if (auto at = std::find(words.begin() + 4, words.end(), "same-id"); at != words.end()) {
            row.sharedId = true;
            // Removed so that the loop over the marks below does not report it as unknown.
            words.erase(at);
        }
    if (checks && words[0] == "-") {
        // Rows without a number of their own are keyed -1, -2 and so on from one counter shared by
        // both branches. Written numbers must be positive, so the two kinds of key cannot collide.
        row.number = -(++idlessRows);
        words[3] = "-1";
    } else if (row.sharedId) {
        // Only the key changes: words[3] still holds the written id, which becomes msgId and lets
        // check() look for the row it is shared with.
        row.number = -(++idlessRows);
    } else if (!parseInt(words[0], row.number) || row.number <= 0 || row.number > INT32_MAX) {
        error(file, line, "bad message number \"" + words[0] + "\"");
        return;
    }
    static const char *const types[] = {"error", "warning", "comment", "message"};
    // Types count from 1 in this order, which leaves 0 to mean that no word matched.
    for (int i = 0; i < 4; i++)
        if (words[1] == types[i])
            row.type = i + 1;
    if (row.type == 0)
        error(file, line, "unknown type \"" + words[1] + "\"");
    row.category = words[2];
    if (words[3] == "int1")
        row.msgId = kIdFromInt1;
    else if (words[3] == "given")
        row.msgId = kIdGiven;
    else if (!parseInt32(words[3], row.msgId) || row.msgId < -2)
        error(file, line, "bad message id \"" + words[3] + "\"");
    for (size_t i = 4; i < words.size(); i++) {
        const std::string &mark = words[i];
        const size_t eq = mark.find('=');
        // Without an equals sign eq is npos and substr returns the whole mark, so name is set in
        // both cases.
        const std::string name = mark.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : mark.substr(eq + 1);
        bool known = false;
        for (const MarkName &m : kMarks)
            if (eq == std::string::npos && name == m.name) {
                row.marks |= m.bit;
                known = true;
            }
        if (known)
            continue;
        if (checks && mark == "id-switch") {
            row.marks |= 0x40;
            continue;
        }
        if (name == "name" && eq != std::string::npos) {
            if (!isLowerCamel(value))
                error(file, line, "bad name \"" + value + "\" (lower camel case letters and digits)");
            // A malformed name is kept, so check() does not report the row a second time for
            // having none, unless the value was empty.
            row.name = value;
        } else if (name == "flags" && eq != std::string::npos && !value.empty() && value[0] >= 'a' && value[0] <= 'z') {
            // The message flag word by the names of its bits.
            size_t start = 0;
            // "show,tidy" gives 0x1 | 0x200 = 0x201. Because start may equal the size, a trailing
            // comma yields one more, empty name, which is reported as unknown.
            while (start <= value.size()) {
                const size_t comma = value.find(',', start);
                const std::string flag =
                    value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                bool found = false;
                for (size_t f = 0; f < flagNameCount; f++)
                    if (flag == flagNames[f].name) {
                        row.flagsWord |= static_cast<int32_t>(flagNames[f].bit);
                        found = true;
                    }
                if (!found)
                    error(file, line, "unknown message flag \"" + flag + "\" in flags=");
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if (checks && name == "like" && eq != std::string::npos && isLowerCamel(value)) {
            // Only the name is noted, since the row it refers to may come later or in another
            // file; check() turns it into a row number.
            row.likeName = value;
        } else if (name == "args" && eq != std::string::npos) {
            std::string rest = value;
            size_t start = 0;
            while (start <= rest.size()) {
                size_t comma = rest.find(',', start);
                std::string arg = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                uint32_t bit = argumentBit(arg);
                // {number} is reserved for the unknown texts, so a row cannot declare it. An empty
                // args= is reported as well; a row whose texts quote nothing leaves the mark out.
                if (bit == 0 || bit == kNumberArg)
                    error(file, line, "unknown argument \"" + arg + "\" in args=");
                row.declaredArgs |= bit;
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        } else if ((name == "info" || name == "flag" || name == "flags" || name == "like") && eq != std::string::npos) {
            int64_t n = 0;
            // Numeric marks must be positive because 0 is what check() takes as not given for
            // info= and like=.
            if (!parseInt(value, n) || n <= 0 || n > INT32_MAX) {
                error(file, line, "bad number in " + mark);
                continue;
            }
            if (name == "info")
                row.infoFirst = static_cast<int32_t>(n);
            if (name == "flag")
                row.programFlag = static_cast<int32_t>(n);
            if (name == "flags")
                row.flagsWord = static_cast<int32_t>(n);
            if (name == "like")
                row.like = n;
        } else {
            error(file, line, "unknown mark \"" + mark + "\"");
        }
    }
    MessageSourceTable &table = tables[currentTable];
    // The first definition wins. currentRow is still null at this point, so the indented lines of
    // the duplicate are reported too.
    auto found = table.rows.find(row.number);
    if (found != table.rows.end()) {
        error(file, line,
              "duplicate number " + words[0] + " in table " + tableNames[currentTable] + " (first defined at " +
                  found->second.file + ":" + std::to_string(found->second.line) + ")");
        return;
    }
    // currentRow must point at the stored row, not at the local one, for the following property
    // lines to end up in the table.
    currentRow = &table.rows.emplace(row.number, row).first->second;
}

void MessageSource::readProperty(const std::string &file, int line, const std::string &body)
{
    if (currentRow == nullptr) {
        error(file, line, "an indented line must follow a row");
        return;
    }
    const size_t colon = body.find(':');
    // A line without a colon gets an empty key, which isKey() refuses, so one message covers both
    // mistakes.
    const std::string key = colon == std::string::npos ? std::string() : body.substr(0, colon);
    if (!isKey(key)) {
        error(file, line, "expected \"key: value\" with a key of lower-case letters, digits and '-'");
        return;
    }
    const std::string value = trim(body.substr(colon + 1));
    // "ids" is a reserved key, not a text. Its line holds pairs such as "abc=12"; a bad pair is
    // skipped and the others are kept, and further ids lines add to the list.
    if (key == "ids") {
        for (const std::string &pair : splitWords(value)) {
            const size_t eq = pair.find('=');
            int32_t id = 0;
            if (eq == std::string::npos || eq == 0 || !parseInt32(pair.substr(eq + 1), id) || id <= 0) {
                error(file, line, "bad id entry \"" + pair + "\" (expected key=id)");
                continue;
            }
            currentRow->ids.emplace_back(pair.substr(0, eq), id);
        }
        return;
    }
    for (const MessageSourceText &t : currentRow->texts)
        if (t.key == key) {
            error(file, line, "text \"" + key + "\" given twice in this row");
            return;
        }
    MessageSourceText text;
    text.key = key;
    text.line = line;
    std::string problem;
    if (!parseQuoted(value, 0, text.text, problem)) {
        error(file, line, problem);
        return;
    }
    // 0x7f allows every argument except {number}. The bits are kept with the text for check() to
    // compare with args=.
    text.args = scanTemplate(file, line, text.text, 0x7f);
    currentRow->texts.push_back(text);
}

void MessageSource::readCategory(const std::string &file, int line, const std::string &body)
{
    std::vector<std::string> words = splitWords(body);
    MessageSourceCategory category;
    std::string problem;
    const size_t quote = body.find('"');
    // Only the first words matter here; the text may fall into several words and is read from body
    // by its quotation mark.
    if (words.size() < 3 || !parseInt32(words[0], category.number) || category.number < 0) {
        error(file, line, "a category needs NUMBER WORD \"text\"");
        return;
    }
    if (!parseQuoted(body, quote, category.text, problem)) {
        error(file, line, problem);
        return;
    }
    category.word = words[1];
    // The quoted text itself cannot match, as its first word begins with a quotation mark. A line
    // such as 3 - name=abc "Text" names a category that has no word.
    if (words[2].rfind("name=", 0) == 0) {
        category.name = words[2].substr(5);
        if (category.word != "-" || category.name.empty())
            error(file, line, "only a category without a word takes a name=");
        else if (categoryWordLines.count(category.name))
            error(file, line, "duplicate category name " + category.name);
        else
            categoryWordLines[category.name] = line;
    }
    auto found = categoryLines.find(category.number);
    if (found != categoryLines.end()) {
        error(file, line,
              "duplicate category " + words[0] + " (first defined at " + found->second.first + ":" +
                  std::to_string(found->second.second) + ")");
        return;
    }
    if (category.word != "-") {
        if (categoryWordLines.count(category.word)) {
            error(file, line, "duplicate category word " + category.word);
            return;
        }
        categoryWordLines[category.word] = line;
    }
    categoryLines[category.number] = {file, line};
    categories[category.number] = category;
}

void MessageSource::readSentence(const std::string &file, int line, const std::string &body)
{
    const size_t quote = body.find('"');
    // Everything before the quotation mark is the name, so a name with a space inside fails
    // isKey(). Without a quotation mark the whole line is tried as the name and parseQuoted()
    // reports the absent text.
    const std::string name = trim(body.substr(0, quote == std::string::npos ? body.size() : quote));
    std::string text, problem;
    if (!isKey(name)) {
        error(file, line, "a sentence needs NAME \"text\"");
        return;
    }
    if (!parseQuoted(body, quote, text, problem)) {
        error(file, line, problem);
        return;
    }
    if (sentences.count(name)) {
        error(file, line, "duplicate sentence " + name);
        return;
    }
    // Sentences may quote text1, text2 and int1 only.
    scanTemplate(file, line, text, kSentenceArgs);
    sentences[name] = text;
}

void MessageSource::readLayerText(const std::string &file, int line, const std::string &body)
{
    const size_t quote = body.find('"');
    const std::string name = trim(body.substr(0, quote == std::string::npos ? body.size() : quote));
    std::string text, problem;
    // isKey() alone would accept "-a", "a-" and "a--b"; these tests leave only words with single
    // hyphens between them.
    if (!isKey(name) || name[0] == '-' || name.back() == '-' || name.find("--") != std::string::npos) {
        error(file, line, "a text needs NAME \"text\" (NAME of words joined by single hyphens)");
        return;
    }
    if (!parseQuoted(body, quote, text, problem)) {
        error(file, line, problem);
        return;
    }
    // The map serves to find duplicates, while layerTexts keeps the texts in the order they were
    // read.
    if (auto [at, added] = layerTextLines.emplace(name, line); !added) {
        error(file, line, "duplicate text " + name);
        return;
    }
    // The layers below the engine join their texts in code: a text quotes nothing.
    scanTemplate(file, line, text, 0);
    layerTexts.emplace_back(name, text);
}

void MessageSource::readIdName(const std::string &file, int line, const std::string &body)
{
    const std::vector<std::string> words = splitWords(body);
    int64_t number = 0;
    const bool shared = words.size() == 3 && words[2] == "same-id";
    if ((words.size() != 2 && !shared) || words[1].rfind("name=", 0) != 0 || !parseInt(words[0], number) ||
        number <= 0 || number > INT32_MAX) {
        error(file, line, "an id needs NUMBER name=NAME [same-id]");
        return;
    }
    const std::string name = words[1].substr(5);
    if (!isLowerCamel(name)) {
        error(file, line, "bad name \"" + name + "\" (lower camel case letters and digits)");
        return;
    }
    // A same-id entry skips this map, so it neither clashes with the first name of the number nor
    // counts as that first name. check() later demands that one exists.
    if (!shared) {
        if (auto [at, added] = idNumberLines.emplace(number, file + ":" + std::to_string(line)); !added) {
            error(file, line, "id " + words[0] + " is already named at " + at->second);
            return;
        }
    }
    idNames.push_back({name, static_cast<int32_t>(number), file, line, shared});
}

// Returns the bits of the placeholders found, including those reported as not allowed. In "{{a}
// {text1}" the doubled brace is skipped as a literal one, "a}" is plain text, and the result is
// 0x1.
uint32_t MessageSource::scanTemplate(const std::string &file, int line, const std::string &text, uint32_t allowed)
{
    uint32_t used = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '{')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            i++;
            continue;
        }
        const size_t close = text.find('}', i);
        if (close == std::string::npos) {
            error(file, line, "unclosed placeholder (write {{ for a brace)");
            break;
        }
        const std::string name = text.substr(i + 1, close - i - 1);
        const uint32_t bit = argumentBit(name);
        if (bit == 0)
            error(file, line, "unknown placeholder {" + name + "}");
        else if ((bit & allowed) == 0)
            error(file, line, "placeholder {" + name + "} is not allowed here");
        used |= bit;
        // Goes on after the closing brace, so the placeholder's name is not scanned again.
        i = close;
    }
    return used;
}

// Run this once, after all files are read. It copies texts into rows with like=, and a second run
// would take those copies for texts of the row's own and report them.
void MessageSource::check()
{
    // An id is named once: by its check row, or else by a row of the ids table.
    std::set<std::string> idNamesTaken;
    std::map<int32_t, std::string> checkIds;
    for (const auto &[number, row] : tables[checksTable].rows) {
        idNamesTaken.insert(row.name);
        if (row.msgId > 0)
            checkIds.emplace(row.msgId, row.name);
    }
    for (const IdName &id : idNames) {
        // The order of the tests matters: a name is entered as taken only when the id itself
        // passed, so a rejected entry does not cause a second message for another row.
        if (id.shared && !checkIds.count(id.number) && !idNumberLines.count(id.number))
            error(id.file, id.line, "same-id: no other row has the id " + std::to_string(id.number));
        else if (auto at = checkIds.find(id.number); !id.shared && at != checkIds.end())
            error(id.file, id.line, "id " + std::to_string(id.number) + " is the check row " + at->second + "'s");
        else if (!idNamesTaken.insert(id.name).second)
            error(id.file, id.line, "name " + id.name + " is already the name of an id");
    }
    for (int t = 0; t < 5; t++) {
        MessageSourceTable &table = tables[t];
        if (t < 2 && table.unknownFile.empty() && !table.rows.empty())
            error(table.rows.begin()->second.file, 0, std::string("table ") + tableNames[t] + " has no unknown text");
        // Names are collected per table, so two tables may use the same one.
        std::map<std::string, int64_t> names;
        for (auto &[number, row] : table.rows) {
            if (row.name.empty())
                error(row.file, row.line, "row " + std::to_string(number) + " has no name=");
            else if (auto [at, added] = names.emplace(row.name, number); !added)
                error(row.file, row.line, "name " + row.name + " is already row " + std::to_string(at->second));
        }
        // A loop of its own, because all names of the table must be known before like= can be
        // resolved, and all like values must be set before the next loop tests them. The number
        // found may be negative, hence the tests against 0.
        for (auto &[number, row] : table.rows) {
            if (row.likeName.empty())
                continue;
            auto at = names.find(row.likeName);
            if (at == names.end())
                error(row.file, row.line, "like=" + row.likeName + " names no row");
            else
                row.like = at->second;
        }
        for (auto &[number, row] : table.rows) {
            if (row.category != "-" && !categoryWordLines.count(row.category))
                error(row.file, row.line, "unknown category \"" + row.category + "\"");
            if (row.like != 0) {
                auto target = table.rows.find(row.like);
                // The target must hold texts of its own. This rules out chains and a row naming
                // itself, and makes the result independent of the order in which rows are visited.
                if (target == table.rows.end() || target->second.like != 0) {
                    error(row.file, row.line,
                          "like=" + std::to_string(row.like) + " names no row with texts of its own");
                } else if (!row.texts.empty() || !row.ids.empty()) {
                    error(row.file, row.line, "a row with like= takes all its texts from the other row");
                } else {
                    // Copied before the checks below, so they apply to the borrowed texts as well:
                    // a row with like= still has to declare its own matching args=.
                    row.texts = target->second.texts;
                    row.ids = target->second.ids;
                }
            }
            // An ordinary check row is keyed by its id, so looking up msgId finds the row that
            // this one shares the id with.
            if (row.sharedId && (row.msgId <= 0 || !table.rows.count(row.msgId)))
                error(row.file, row.line, "same-id: no other row has the id " + std::to_string(row.msgId));
            if (row.infoFirst != 0 && !tables[2].rows.count(row.infoFirst))
                error(row.file, row.line, "info=" + std::to_string(row.infoFirst) + " names no informational message");
            // 0x20 is the retired mark; such a row may be without texts.
            if ((row.marks & 0x20) == 0 && row.texts.empty())
                error(row.file, row.line, "row " + std::to_string(number) + " has no text");
            // The union over all texts is compared, so a single text need not quote everything.
            // Texts with {text1} and {int1} give 0x1 | 0x8 = 0x9; args=text1 declares 0x1 and is
            // reported, and so is a declared argument that no text quotes.
            uint32_t used = 0;
            for (const MessageSourceText &text : row.texts)
                used |= text.args;
            if (used != row.declaredArgs)
                error(row.file, row.line,
                      "placeholders do not match args=: the texts quote " + argList(used) + ", args= declares " +
                          argList(row.declaredArgs));
        }
    }
}
