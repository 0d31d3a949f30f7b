#include "FunctionTable.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "RowWords.h"

namespace {

const std::set<std::string> kKinds = {"arguments", "colour", "url", "unchecked", "var", "env"};

bool isIdentifier(const std::string &text)
{
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

bool isName(const std::string &text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
            return false;
    return true;
}

// The option word: numbers and "by-feature-notes", joined by commas.
bool optionWord(const std::string &list, std::string &out)
{
    std::istringstream parts(list);
    for (std::string part; std::getline(parts, part, ',');) {
        std::string term;
        if (part == "by-feature-notes") {
            term = "O::byFeatureNotes";
        } else if (part.rfind("0x", 0) == 0 && part.size() > 2 &&
                   part.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
            term = part;
        } else {
            return false;
        }
        out += (out.empty() ? "" : " | ") + term;
    }
    return !out.empty();
}

}  // namespace

std::string writeFunctionTable(const std::string &file, std::vector<std::string> &errors)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": cannot read the file");
        return {};
    }
    // Rows by first letter, each letter's in the order of the file.
    std::map<char, std::string> letters;
    std::string text;
    for (size_t number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string place = file + ":" + std::to_string(number);
        std::istringstream words(text);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.empty() || parts[0][0] == '#')
            continue;
        if (parts.size() < 2 || !isName(parts[0])) {
            errors.push_back(place + ": expected NAME KIND [GRAMMAR ID] [OPTIONS]");
            continue;
        }
        const std::string &name = parts[0];
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (letter > 'X') {
            errors.push_back(place + ": \"" + name + "\" begins past the letter X");
            continue;
        }
        if (kKinds.count(parts[1]) == 0) {
            errors.push_back(place + ": unknown kind \"" + parts[1] + "\"");
            continue;
        }
        std::string grammar = "nullptr", id = "-1", syntax = "M::cssFunctionSyntaxInvalid",
                    supports = "M::cssFunctionSyntaxInvalidInSupports", refused = "false",
                    empty = "M::cssFunctionNoArguments", options = "0", grid = "nullptr";
        size_t next = 2;
        if (parts.size() >= 4 && parts[2].find('=') == std::string::npos) {
            if (parts[2] != "-" && !isIdentifier(parts[2])) {
                errors.push_back(place + ": malformed grammar \"" + parts[2] + "\"");
                continue;
            }
            if (parts[3] != "-" && !isDigits(parts[3])) {
                errors.push_back(place + ": malformed message id \"" + parts[3] + "\"");
                continue;
            }
            if (parts[2] != "-")
                grammar = parts[2];
            if (parts[3] != "-") {
                id = parts[3];
                syntax = "M::cssFunctionSyntax" + id;
                supports = "M::cssFunctionSupports" + id;
            }
            next = 4;
        }
        bool ok = true;
        for (size_t i = next; i < parts.size() && ok; ++i) {
            const std::string &word = parts[i];
            if (word.rfind("refuse-empty=", 0) == 0 && refused == "false" && isDigits(word.substr(13))) {
                refused = "true";
                empty = "M::cssFunctionNoArguments" + word.substr(13);
            } else if (word.rfind("options=", 0) == 0 && options == "0") {
                std::string value;
                ok = optionWord(word.substr(8), value);
                if (ok)
                    options = value;
                else
                    errors.push_back(place + ": malformed option word \"" + word + "\"");
            } else if (word.rfind("grid=", 0) == 0 && grid == "nullptr" && isName(word.substr(5))) {
                grid = "L\"" + word.substr(5) + "\"";
            } else {
                errors.push_back(place + ": unexpected \"" + word + "\"");
                ok = false;
            }
        }
        if (!ok)
            continue;
        letters[letter] += "    {L\"" + name + "\", K::" + parts[1] + ", " + grammar + ", " + id + ", " + syntax +
                           ", " + supports + ", " + refused + ", " + empty + ", " + options + ", " + grid + "},\n";
    }
    if (!errors.empty())
        return {};
    std::string out = "// Generated by qmcssdbgen from data/css/function-dispatch.cssfunctions: do not edit.\n"
                      "// clang-format off\n"
                      "#include <array>\n\n"
                      "#include \"css/values/StyleCalc.h\"\n"
                      "#include \"css/values/StyleFunctionGrammars.h\"\n"
                      "#include \"css/values/StyleFunctionTable.h\"\n\n"
                      "namespace {\n\n"
                      "using K = StyleFunctionKind;\n"
                      "using M = CheckMessage;\n"
                      "namespace O = StyleFunctionOption;\n\n";
    for (const auto &[letter, rows] : letters)
        out += "const StyleFunctionEntry kRows" + std::string(1, letter) + "[] = {\n" + rows + "};\n";
    out += "\nstruct Letter {\n"
           "    const StyleFunctionEntry *rows = nullptr;\n"
           "    size_t count = 0;\n"
           "};\n\n"
           "// By letter, 'A' to 'X'; letters without names stay empty.\n"
           "constexpr std::array<Letter, 24> kLetters = [] {\n"
           "    std::array<Letter, 24> letters{};\n";
    for (const auto &[letter, rows] : letters) {
        const std::string l(1, letter);
        out += "    letters['" + l + "' - 'A'] = {kRows" + l + ", std::size(kRows" + l + ")};\n";
    }
    out += "    return letters;\n"
           "}();\n\n"
           "}  // namespace\n\n"
           "std::span<const StyleFunctionEntry> styleFunctionRows(wchar_t c)\n"
           "{\n"
           "    if (c >= L'a' && c <= L'z')\n"
           "        c = static_cast<wchar_t>(c - L'a' + L'A');\n"
           "    if (c < L'A' || c > L'X')\n"
           "        return {};\n"
           "    const Letter &l = kLetters[static_cast<size_t>(c - L'A')];\n"
           "    return {l.rows, l.count};\n"
           "}\n"
           "// clang-format on\n";
    return out;
}
