// Check messages are rows of data/messages, never sentences in C++. These tests read the sources of
// the folders whose code raises check messages and fail on a wide string literal of four or more
// words in a file that raises messages, naming file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of the check programs, the built-ins and the engine with its areas.
const std::vector<std::string> kScannedFolders = {"checks/programs", "checks/builtins", "rules/general", "engine",
                                                  "engine/chars",    "engine/headers",  "engine/html",   "engine/json",
                                                  "engine/links",    "engine/nested",   "engine/refs",   "engine/tags"};

// Rule-language built-ins that raise the texts a rule program gives, each with the reason; their
// own literals are not scanned.
const std::map<std::string, std::string> kProgramTexts = {
    {"checks/builtins/MessageBuiltins.cpp", "Message() and MessageEx() raise the rule program's own text"},
};

// Literals that are no message although they read like one, each with the reason.
const std::map<std::string, std::string> kNotMessages = {
    {"Validator message export for \\\"", "the first line of a message export, compared against the input"},
    {"this value should not be used", "the tag parser's stand-in value once a tag's end is reached"},
};

// Engine files that still build sentences in code; the list only shrinks (a listed file without
// a sentence fails the test until it leaves the list).
const std::vector<std::string> kNotYetRows = {
};

struct Literal {
    int line = 0;
    std::string text;   // the literal's characters, adjacent pieces joined
    size_t offset = 0;  // where it starts in the code
};

// Where the raw literal starting at i ends, or 0 when none starts there.
size_t rawLiteralEnd(const std::string &code, size_t i)
{
    if (i > 0 && (std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_'))
        return 0;
    const size_t raw = code.compare(i, 3, "LR\"") == 0 ? 3 : code.compare(i, 2, "R\"") == 0 ? 2 : 0;
    if (raw == 0)
        return 0;
    const size_t open = code.find('(', i + raw);
    if (open == std::string::npos)
        return code.size();
    const std::string close = ")" + code.substr(i + raw, open - i - raw) + "\"";
    const size_t end = code.find(close, open);
    return end == std::string::npos ? code.size() : end + close.size();
}

// The source with comments blanked out (line breaks kept), so that a comment never counts.
std::string withoutComments(const std::string &source)
{
    std::string out = source;
    size_t i = 0;
    while (i < out.size()) {
        const char c = out[i];
        if (const size_t next = rawLiteralEnd(out, i); next != 0) {
            i = next;
        } else if (c == '"' || c == '\'') {
            for (i++; i < out.size() && out[i] != c; i++)
                if (out[i] == '\\')
                    i++;
            i++;
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*') {
            for (; i < out.size() && !(out[i] == '*' && i + 1 < out.size() && out[i + 1] == '/'); i++)
                if (out[i] != '\n')
                    out[i] = ' ';
            if (i < out.size())
                out[i++] = ' ';
            if (i < out.size())
                out[i++] = ' ';
        } else {
            i++;
        }
    }
    return out;
}

// Every wide string literal; pieces separated only by white space are one literal.
std::vector<Literal> wideLiterals(const std::string &code)
{
    std::vector<Literal> literals;
    int line = 1;
    bool joinable = false;
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        if (c == '\n') {
            line++;
            i++;
            continue;
        }
        const bool atWord = i == 0 || !(std::isalnum(static_cast<unsigned char>(code[i - 1])) || code[i - 1] == '_');
        // A raw literal holds a rule program, whose messages are its own: skipped whole.
        if (const size_t next = rawLiteralEnd(code, i); next != 0) {
            line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                                code.begin() + static_cast<std::ptrdiff_t>(next), '\n'));
            i = next;
            joinable = false;
            continue;
        }
        const bool wide = atWord && c == 'L' && i + 1 < code.size() && code[i + 1] == '"';
        if (c == '"' || wide) {
            const int start = line;
            const size_t offset = i;
            std::string text;
            for (i += wide ? 2 : 1; i < code.size() && code[i] != '"'; i++) {
                if (code[i] == '\\' && i + 1 < code.size())
                    text += code[i++];
                if (code[i] == '\n')
                    line++;
                text += code[i];
            }
            i++;
            if (joinable && !literals.empty())
                literals.back().text += text;
            else if (wide)
                literals.push_back({start, text, offset});
            joinable = wide || joinable;
            continue;
        }
        if (c == '\'') {
            for (i++; i < code.size() && code[i] != '\''; i++)
                if (code[i] == '\\')
                    i++;
            i++;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)))
                joinable = false;
            i++;
        }
    }
    return literals;
}

// A word: letters, maybe with inner apostrophes or hyphens, between blanks and punctuation.
int wordCount(const std::string &text)
{
    std::istringstream in(text);
    std::string token;
    int words = 0;
    while (in >> token) {
        const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
        const size_t first = static_cast<size_t>(std::find_if(token.begin(), token.end(), isLetter) - token.begin());
        const size_t last = token.find_last_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        if (first == token.size())
            continue;
        const std::string before = token.substr(0, first);
        const std::string after = token.substr(last + 1);
        const std::string core = token.substr(first, last - first + 1);
        const bool plain =
            std::all_of(core.begin(), core.end(), [&](char c) { return isLetter(c) || c == '\'' || c == '-'; });
        const auto punctuation = [](const std::string &s) {
            return s.find_first_not_of("\"(<[.,;:!?)>]\\") == std::string::npos;
        };
        if (plain && punctuation(before) && punctuation(after))
            words++;
    }
    return words;
}

// The text of a rule program's run-time error (the interpreter's status), which is no message.
bool isStatusErrorText(const std::string &code, size_t offset)
{
    const size_t end = code.find_last_of(";{}", offset);
    const size_t start = end == std::string::npos ? 0 : end;
    return code.substr(start, offset - start).find("setError(") != std::string::npos;
}

// A DOCTYPE's public identifier ("-//W3C//DTD HTML 4.01//EN", quoted or not), which names a
// document type and is no message.
bool isPublicIdentifier(const std::string &text)
{
    const size_t start = text.compare(0, 2, "\\\"") == 0 ? 2 : 0;
    return (text.compare(start, 3, "-//") == 0 || text.compare(start, 3, "+//") == 0) &&
           text.find("//", start + 3) != std::string::npos;
}

// A literal that holds a message sentence.
bool isSentence(const std::string &code, const Literal &literal)
{
    return wordCount(literal.text) >= 4 && !isStatusErrorText(code, literal.offset) &&
           !isPublicIdentifier(literal.text) && kNotMessages.count(literal.text) == 0;
}

// Whether the code raises messages through the interpreter's funnel.
bool raisesMessages(const std::string &code)
{
    static const std::regex call(R"(\b(add(Message|Error|Warning|Info|Comment)\w*)\s*\()");
    return std::regex_search(code, call);
}

// "file:line: text" for every sentence literal of a file that raises messages.
std::vector<std::string> sentenceLiterals(const fs::path &root, const std::string &file)
{
    std::ifstream in(root / file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string code = withoutComments(buffer.str());
    std::vector<std::string> found;
    if (!raisesMessages(code))
        return found;
    for (const Literal &literal : wideLiterals(code))
        if (isSentence(code, literal))
            found.push_back(file + ":" + std::to_string(literal.line) + ": " + literal.text);
    return found;
}

std::vector<std::string> scannedFiles(const fs::path &root)
{
    std::vector<std::string> files;
    for (const std::string &folder : kScannedFolders)
        for (const auto &entry : fs::directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(MessageLiteralTest, SentencesAreRecognisedAsLiteralsOfFourOrMoreWords)
{
    struct Case {
        const char *code;
        bool sentence;
    } cases[] = {
        {"f(L\"The value must not be empty.\");", true},
        {"f(L\"The value \" L\"must not be \"\n  L\"empty.\");", true},  // pieces joined
        {"f(L\"\\\" attribute is not valid\");", true},
        {"f(L\"click here to go\");", true},
        {"f(L\"link to\", L\"image of\");", false},
        {"f(L\"alt_text_too_short_acc_msgcount\");", false},
        {"f(\"a narrow text of many words\");", false},
        {"// L\"a comment of many words\"\nf(1);", false},
        {"/* L\"a block comment of many words\" */ f(1);", false},
        {"f(L\"https://www.example.com/a/b/c/d\");", false},
        {"f(L\"{text1} {text2} {int1} {value}\");", false},
        {"f(LR\"X(a rule program of many words)X\");", false},
        {"status.setError(7, L\"f(): the variable is not an array\");", false},
        {"status.setError(7, x); f(L\"the variable is not an array\");", true},
        {"f(L\"\\\"-//W3C//DTD XHTML 1.1 For Accessible Adaptable Applications//EN\\\"\");", false},
        {"f(L\"-//W3C//DTD HTML 4.01 Transitional//EN\");", false},
        {"f(L\"-// a comment of many words\");", true},
        {"f(L\"this value should not be used\");", false},  // a known non-message, whole
        {"f(L\"this value should not be used here\");", true},
    };
    for (const Case &c : cases) {
        bool sentence = false;
        const std::string code = withoutComments(c.code);
        for (const Literal &literal : wideLiterals(code))
            sentence = sentence || isSentence(code, literal);
        EXPECT_EQ(sentence, c.sentence) << c.code;
    }
}

TEST(MessageLiteralTest, ALiteralIsFoundAtTheLineWhereItStarts)
{
    const std::vector<Literal> literals =
        wideLiterals(withoutComments("a;\n/* x\ny */\nf(L\"one two \"\n L\"three four\");"));
    ASSERT_EQ(literals.size(), 1u);
    EXPECT_EQ(literals[0].line, 4);
    EXPECT_EQ(literals[0].text, "one two three four");
}

TEST(MessageLiteralTest, NoConvertedFileBuildsAMessageSentence)
{
    const fs::path root = QM_SOURCE_DIR;
    std::vector<std::string> sentences;
    std::vector<std::string> converted;
    for (const std::string &file : scannedFiles(root)) {
        if (kProgramTexts.count(file) != 0)
            continue;
        const std::vector<std::string> found = sentenceLiterals(root, file);
        const bool listed = std::find(kNotYetRows.begin(), kNotYetRows.end(), file) != kNotYetRows.end();
        if (listed && found.empty())
            converted.push_back(file);
        if (!listed)
            sentences.insert(sentences.end(), found.begin(), found.end());
    }
    std::string report;
    for (const std::string &sentence : sentences)
        report += "\n  " + sentence;
    EXPECT_TRUE(sentences.empty()) << "message sentences in C++ (they belong in data/messages):" << report;
    std::string done;
    for (const std::string &file : converted)
        done += "\n  " + file;
    EXPECT_TRUE(converted.empty()) << "files without sentences any more (take them off kNotYetRows):" << done;
}
