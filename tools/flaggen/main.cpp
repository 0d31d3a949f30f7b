// qmflaggen: checks the program flags' descriptions under data/flags and writes them as the C++
// table of checks/builtins (ProgramFlagDescriptions.h). Refuses, naming file and line, a line
// that is no row, a flag number below 1, a range that ends before it starts, a flag described
// twice and a missing or second "otherwise" text.
//   qmflaggen --source FILE --output FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One accepted row of the source. The range includes both ends, a single flag has first equal to
// last, and line is kept so that a later overlapping row can name this one in its message.
struct Row {
    long first = 0;
    long last = 0;
    std::string text;
    int line = 0;
};

// A text in double quotation marks with the escapes \" and \\, and nothing after it.
bool readQuoted(const std::string &s, size_t at, std::string &out)
{
    // The caller passes the position of the line's first quotation mark. On failure out may
    // already hold part of the text, so it counts only when the result is true.
    if (at >= s.size() || s[at] != '"')
        return false;
    out.clear();
    size_t i = at + 1;
    for (; i < s.size() && s[i] != '"'; i++) {
        // Steps over the backslash so that the escaped character is appended below without ending
        // the loop. Any other escape, or a backslash at the end of the line, is refused.
        if (s[i] == '\\') {
            if (++i >= s.size() || (s[i] != '"' && s[i] != '\\'))
                return false;
        }
        out += s[i];
    }
    // Running off the end means the closing quotation mark never came.
    if (i >= s.size())
        return false;
    // Even a # remark after the text is refused. The \r is allowed because the file is read in
    // binary, which keeps the carriage return of a CRLF line.
    return s.find_first_not_of(" \t\r", i + 1) == std::string::npos;
}

// A flag number: decimal digits only.
bool readNumber(const std::string &word, long &out)
{
    // Nine digits give at most 999999999, which fits a 32-bit long, so strtol cannot overflow.
    // Signs are refused here too.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(word.c_str(), nullptr, 10);
    return true;
}

// The text as a wide C++ literal: ASCII as it stands (quotation marks and backslashes escaped),
// every other character as its code point.
std::string wideLiteral(const std::string &utf8)
{
    std::string out = "L\"";
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += static_cast<char>(c);
            i++;
            continue;
        }
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits: 0x1F,
        // 0x0F or 0x07 for one, two or three. For C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 is
        // 0xE9, written as \U000000E9.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        unsigned long cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); k++)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        char escape[16];
        // \U takes exactly eight digits, so a following letter or digit of the text cannot be read
        // as part of the escape.
        std::snprintf(escape, sizeof escape, "\\U%08lX", cp);
        out += escape;
        i += static_cast<size_t>(extra) + 1;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5 || std::strcmp(argv[1], "--source") != 0 || std::strcmp(argv[3], "--output") != 0) {
        std::fputs("usage: qmflaggen --source FILE --output FILE\n", stderr);
        return 2;
    }
    const std::string source = argv[2];
    const std::string output = argv[4];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the file\n", source.c_str());
        return 1;
    }
    std::vector<Row> rows;
    std::string otherwise;
    int otherwiseLine = 0;
    std::vector<std::string> problems;
    // Problems are collected instead of ending the run, so one run reports them all.
    const auto problem = [&](int line, const std::string &text) {
        problems.push_back(source + ":" + std::to_string(line) + ": " + text);
    };
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        line++;
        const size_t start = raw.find_first_not_of(" \t\r");
        if (start == std::string::npos || raw[start] == '#')
            continue;
        // Everything before the first quotation mark is the head, which must hold a single word.
        // With no word at all, readNumber later refuses the empty string.
        const size_t quote = raw.find('"');
        std::istringstream head(raw.substr(0, quote));
        std::string word, more;
        head >> word;
        std::string text;
        if (quote == std::string::npos || (head >> more) || !readQuoted(raw, quote, text)) {
            problem(line, "expected NUMBER, FIRST-LAST or otherwise, then a text in double quotation marks");
            continue;
        }
        if (word == "otherwise") {
            // Lines count from 1, so 0 means that no otherwise text has been seen.
            if (otherwiseLine != 0)
                problem(line, "a second otherwise text (the first is at line " + std::to_string(otherwiseLine) + ")");
            otherwise = text;
            otherwiseLine = line;
            continue;
        }
        Row row;
        row.text = text;
        row.line = line;
        const size_t dash = word.find('-');
        // Without a dash the comma expression copies first into last, so 7 becomes 7 to 7. A word
        // such as -5 or 1-2-3 fails because readNumber gets an empty part or one with a dash.
        const bool ok = dash == std::string::npos ? readNumber(word, row.first) && (row.last = row.first, true)
                                                  : readNumber(word.substr(0, dash), row.first) &&
                                                        readNumber(word.substr(dash + 1), row.last);
        if (!ok || row.first < 1) {
            problem(line, "\"" + word + "\" is no flag number (1 or more) or range of them");
            continue;
        }
        if (row.last < row.first) {
            problem(line, "the range " + word + " ends before it starts");
            continue;
        }
        // Two inclusive ranges overlap when each starts no later than the other ends: 5-9 and 9-12
        // share flag 9. Each earlier row that overlaps gets its own message.
        for (const Row &other : rows)
            if (row.first <= other.last && other.first <= row.last)
                problem(line, "a flag of " + word + " is described at line " + std::to_string(other.line) + " too");
        rows.push_back(row);
    }
    // After the loop, line is the number of lines read, so the message points at the end of the
    // file.
    if (otherwiseLine == 0)
        problem(line, "no otherwise text (for the flags no row describes)");
    for (const std::string &p : problems)
        std::fprintf(stderr, "%s\n", p.c_str());
    // Leaves before anything is written, so a faulty source does not touch an existing output.
    if (!problems.empty())
        return 1;

    std::string code = "// Generated by qmflaggen from " + std::filesystem::path(source).filename().string() +
                       "; edit the source under data/flags instead.\n"
                       "#include \"checks/builtins/ProgramFlagTable.h\"\n\n"
                       "const ProgramFlagRow kProgramFlagRows[] = {\n";
    // Rows keep the order of the source; they are not sorted by number.
    for (const Row &row : rows)
        code += "    {" + std::to_string(row.first) + ", " + std::to_string(row.last) + ", " + wideLiteral(row.text) +
                "},\n";
    code += "};\nconst size_t kProgramFlagRowCount = " + std::to_string(rows.size()) +
            ";\nconst wchar_t *const kProgramFlagOtherwise = " + wideLiteral(otherwise) + ";\n";

    // Written through a temporary name so that a failed run leaves no half file behind.
    const std::string temporary = output + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    bool written = file != nullptr && std::fwrite(code.data(), 1, code.size(), file) == code.size();
    // fclose flushes buffered data and can fail even after a full fwrite. It stands before && so
    // that the file is closed after a short write too.
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    std::error_code ec;
    if (written)
        std::filesystem::rename(temporary, output, ec);
    if (!written || ec) {
        std::fprintf(stderr, "%s: cannot write the file\n", output.c_str());
        return 1;
    }
    return 0;
}
