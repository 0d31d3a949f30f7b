// Messages are rows of data/messages, never sentences in C++, and code names a message by its
// generated name, never by a literal id. These tests read every source of the product's layers and
// fail on a wide string literal of four or more words or on a literal message id, naming file and
// line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Rule-language built-ins that raise the texts a rule program gives, each with the reason; their
// own literals are not scanned.
const std::map<std::string, std::string> kProgramTexts = {
    {"checks/builtins/MessageBuiltins.cpp", "Message() and MessageEx() raise the rule program's own text"},
};

// Files whose literals are names that read like words, each with the reason.
const std::map<std::string, std::string> kNameLists = {
    {"vocab/FontNames.cpp", "font family names"},
    {"vocab/FontFamilies.cpp", "font family names"},
    {"vocab/ObsoleteAttributes.cpp", "the obsolete attributes of each element, as space-separated names"},
};

// Literals that are no message although they read like one, each with the reason.
const std::map<std::string, std::string> kNotMessages = {
    {"Validator message export for \\\"", "the first line of a message export, compared against the input"},
    {"this value should not be used", "the tag parser's stand-in value once a tag's end is reached"},
    {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36",
     "the browser user agent that link checks send"},
    {"(CF six digit HEX)", "a value type's name in the configuration"},
    {"\\n/* below user functions from ", "the comments around the user functions in the joined program text"},
    {"\\n\\n/* above user functions from ", "the comments around the user functions in the joined program text"},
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

// The code with every string and character literal emptied (line breaks kept), so that only
// code is left to read numbers from.
std::string withoutLiterals(const std::string &code)
{
    std::string out = code;
    size_t i = 0;
    while (i < out.size()) {
        if (const size_t next = rawLiteralEnd(out, i); next != 0) {
            for (; i < next; i++)
                if (out[i] != '\n')
                    out[i] = ' ';
            continue;
        }
        const char c = out[i];
        // A quote after a digit separates digits (1'000).
        const bool separator = c == '\'' && i > 0 && std::isdigit(static_cast<unsigned char>(out[i - 1]));
        if ((c != '"' && c != '\'') || separator) {
            i++;
            continue;
        }
        for (i++; i < out.size() && out[i] != c; i++) {
            if (out[i] == '\\' && i + 1 < out.size())
                out[i++] = ' ';
            if (out[i] != '\n')
                out[i] = ' ';
        }
        i++;
    }
    return out;
}

// A message id is a number of ten digits, YYYYMMDDNN, of this century or the last.
bool isMessageIdNumber(const std::string &code, size_t at, size_t length)
{
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    if (length != 10 || (at > 0 && isWordChar(code[at - 1])) ||
        (at + length < code.size() && isWordChar(code[at + length])))
        return false;
    return code.compare(at, 2, "19") == 0 || code.compare(at, 2, "20") == 0;
}

// "line: number" for every literal message id of code already without comments.
std::vector<std::string> literalIds(const std::string &code)
{
    const std::string bare = withoutLiterals(code);
    std::vector<std::string> found;
    int line = 1;
    for (size_t i = 0; i < bare.size(); i++) {
        if (bare[i] == '\n')
            line++;
        if (!std::isdigit(static_cast<unsigned char>(bare[i])) ||
            (i > 0 && (std::isalnum(static_cast<unsigned char>(bare[i - 1])) || bare[i - 1] == '_')))
            continue;
        size_t end = i;
        while (end < bare.size() && std::isdigit(static_cast<unsigned char>(bare[end])))
            end++;
        if (isMessageIdNumber(bare, i, end - i))
            found.push_back(std::to_string(line) + ": " + bare.substr(i, end - i));
        i = end - 1;
    }
    return found;
}

std::string sourceOf(const fs::path &root, const std::string &file)
{
    std::ifstream in(root / file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return withoutComments(buffer.str());
}

// "file:line: text" for every sentence literal of a file.
std::vector<std::string> sentenceLiterals(const std::string &file, const std::string &code)
{
    std::vector<std::string> found;
    for (const Literal &literal : wideLiterals(code))
        if (isSentence(code, literal))
            found.push_back(file + ":" + std::to_string(literal.line) + ": " + literal.text);
    return found;
}

// Every C++ source of the layers (QM_LAYERS, which the build hands over), subfolders included.
std::vector<std::string> productFiles(const fs::path &root)
{
    std::set<std::string> files;
    const std::string list = QM_LAYER_LIST;
    std::istringstream layers(list);
    for (std::string layer; layers >> layer;)
        for (const auto &entry : fs::recursive_directory_iterator(root / layer)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.insert(fs::relative(entry.path(), root).generic_string());
        }
    return {files.begin(), files.end()};
}

std::vector<std::string> scanProduct(const std::string &kind)
{
    const fs::path root = QM_SOURCE_DIR;
    std::vector<std::string> found;
    for (const std::string &file : productFiles(root)) {
        if (kProgramTexts.count(file) != 0 || (kind == "sentences" && kNameLists.count(file) != 0))
            continue;
        const std::string code = sourceOf(root, file);
        if (kind == "sentences") {
            const std::vector<std::string> sentences = sentenceLiterals(file, code);
            found.insert(found.end(), sentences.begin(), sentences.end());
        } else {
            for (const std::string &id : literalIds(code))
                found.push_back(file + ":" + id);
        }
    }
    return found;
}

std::string lines(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &item : items)
        out += "\n  " + item;
    return out;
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

TEST(MessageLiteralTest, LiteralMessageIdsAreTenDigitNumbersInCode)
{
    struct Case {
        const char *code;
        size_t ids;
    } cases[] = {
        {"report(2015032004, text);", 1},
        {"constexpr uint32_t kId = 2016103100;", 1},
        {"f(1999123100, 2000010100);", 2},
        {"f(9805261);", 0},             // not ten digits
        {"f(20150320041);", 0},         // eleven
        {"f(3015032004);", 0},          // no year of ours
        {"f(2015032004.5);", 0},        // a number with a fraction
        {"f(x2015032004);", 0},         // part of a name
        {"f(L\"id 2015032004\");", 0},  // in a text
        {"f('2'); g(2015032004);", 1},
        {"f(LR\"(2015032004)\");", 0},  // in a raw literal
    };
    for (const Case &c : cases)
        EXPECT_EQ(literalIds(withoutComments(c.code)).size(), c.ids) << c.code;
}

TEST(MessageLiteralTest, NoProductFileHoldsAMessageSentence)
{
    const std::vector<std::string> found = scanProduct("sentences");
    EXPECT_TRUE(found.empty()) << "message sentences in C++ (they belong in data/messages):" << lines(found);
}

TEST(MessageLiteralTest, NoProductFileNamesAMessageByItsNumber)
{
    const std::vector<std::string> found = scanProduct("ids");
    EXPECT_TRUE(found.empty()) << "literal message ids in C++ (name the row instead):" << lines(found);
}
