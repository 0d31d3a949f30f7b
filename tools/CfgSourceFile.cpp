/*
 * Turns the text of a configuration source into blocks with options and properties, and splits
 * list values into tokens. Reading loads the whole file, cuts it into lines and walks them once,
 * keeping the current block as its only state: an unindented line starts a block, an indented one
 * adds a property to it. A faulty line is reported and the walk goes on, so one run can name
 * several problems, and blocks may have been appended even when there are errors.
 */
#include "tools/CfgSourceFile.h"

#include <fstream>
#include <sstream>

#include "core/StrStore.h"

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring trim(const std::wstring &s)
{
    // The range a to b shrinks from both ends and b never passes a, so a blank text gives an empty
    // string. A carriage return is dropped only at the end.
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        a++;
    while (b > a && (isBlank(s[b - 1]) || s[b - 1] == L'\r'))
        b--;
    return s.substr(a, b - a);
}

std::string narrow(const std::wstring &text)
{
    std::string out;
    StrStore(text.c_str()).getStdStringA(out);
    return out;
}

// One name: a bare word up to a blank, or a double-quoted text with \" and \\ escapes.
bool readName(const std::wstring &line, size_t &p, std::wstring &out)
{
    // On success p stands just past the name, behind the closing quote if there is one, so the
    // caller can read on from there.
    out.clear();
    if (p < line.size() && line[p] == L'"') {
        for (p++; p < line.size(); p++) {
            if (line[p] == L'\\' && p + 1 < line.size()) {
                // The character after a backslash is taken as it is, so an escaped quote does not
                // end the name.
                out += line[++p];
            } else if (line[p] == L'"') {
                p++;
                return true;
            } else {
                out += line[p];
            }
        }
        return false;
    }
    while (p < line.size() && !isBlank(line[p]))
        out += line[p++];
    return !out.empty();
}

}  // namespace

void CfgSourceErrors::add(const std::string &file, int line, const std::wstring &text)
{
    messages.push_back(file + ":" + std::to_string(line) + ": " + narrow(text));
}

void CfgSourceFile::read(const std::string &path, std::vector<CfgSourceBlock> &blocks, CfgSourceErrors &errors)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.add(path, 0, L"cannot open the file");
        return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    StrStore text;
    if (text.setStdStringA(bytes.str()) < 0) {
        errors.add(path, 0, L"the file is not UTF-8 text");
        return;
    }
    std::vector<std::wstring> lines;
    std::wstring all(text.getString(), text.length());
    // With <= an empty file still gives one empty line, and so does the end of a file after its
    // last line break; the walk below skips such lines.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(L'\n', start);
        if (end == std::wstring::npos)
            end = all.size();
        std::wstring line = all.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }

    CfgSourceBlock *block = nullptr;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::wstring &raw = lines[i];
        int lineNo = static_cast<int>(i + 1);
        std::wstring content = trim(raw);
        if (content.empty() || content[0] == L'#')
            continue;
        // Indexing raw is valid here because its trimmed content is not empty.
        if (!isBlank(raw[0])) {
            blocks.emplace_back();
            // Taken anew after each append, since growth of the vector may move the blocks and
            // leave an older pointer dangling.
            block = &blocks.back();
            block->file = path;
            block->line = lineNo;
            size_t p = 0;
            while (p < content.size() && !isBlank(content[p]))
                block->kind += content[p++];
            while (p < content.size() && isBlank(content[p]))
                p++;
            if (p < content.size() && !readName(content, p, block->name)) {
                errors.add(path, lineNo, L"unended quoted name");
                continue;
            }
            while (p < content.size()) {
                while (p < content.size() && isBlank(content[p]))
                    p++;
                if (p >= content.size())
                    break;
                std::wstring option;
                while (p < content.size() && !isBlank(content[p]))
                    option += content[p++];
                // Only the first equals sign splits: "a=b=c" gives the key "a" and the value
                // "b=c".
                size_t eq = option.find(L'=');
                if (eq == std::wstring::npos)
                    block->options.emplace_back(option, L"");
                else
                    block->options.emplace_back(option.substr(0, eq), option.substr(eq + 1));
            }
            continue;
        }
        if (block == nullptr) {
            errors.add(path, lineNo, L"a property outside any block");
            continue;
        }
        // The first colon ends the key, so a value may hold further colons but a key cannot.
        size_t colon = content.find(L':');
        if (colon == std::wstring::npos) {
            errors.add(path, lineNo, L"expected \"key: value\"");
            continue;
        }
        CfgSourceProperty property;
        property.key = trim(content.substr(0, colon));
        property.value = trim(content.substr(colon + 1));
        property.line = lineNo;
        if (property.value.compare(0, 2, L"<<") == 0) {
            // A heredoc: raw lines up to the terminator, common indentation removed.
            std::wstring tag = trim(property.value.substr(2));
            if (tag.empty()) {
                errors.add(path, lineNo, L"a text block needs a terminator after \"<<\"");
                continue;
            }
            std::vector<std::wstring> body;
            size_t j = i + 1;
            // The terminator is compared trimmed and may be indented at will. Body lines starting
            // with # are kept, as they never reach the comment test above.
            for (; j < lines.size() && trim(lines[j]) != tag; j++)
                body.push_back(lines[j]);
            if (j >= lines.size()) {
                errors.add(path, lineNo, L"text block not ended by \"" + tag + L"\"");
                // The rest of the file went into the search, so this ends the walk with one error.
                i = j;
                continue;
            }
            // Stays at npos when the body has no text; every line then comes out empty. Lines
            // indented by 4, 6 and 4 give 4, and the middle one keeps 2 blanks. A tab counts as
            // one character.
            size_t indent = std::wstring::npos;
            for (const std::wstring &b : body) {
                if (trim(b).empty())
                    continue;
                size_t k = 0;
                while (k < b.size() && isBlank(b[k]))
                    k++;
                indent = std::min(indent, k);
            }
            std::wstring joined;
            for (size_t k = 0; k < body.size(); k++) {
                if (k > 0)
                    joined += L'\n';
                if (body[k].size() > indent)
                    joined += body[k].substr(indent);
            }
            property.value = joined;
            property.isText = true;
            // Moves to the terminator line, which the loop's own step then passes.
            i = j;
        }
        block->properties.push_back(property);
    }
}

bool CfgSourceFile::splitList(const std::wstring &value, std::vector<std::wstring> &tokens, std::wstring &problem)
{
    tokens.clear();
    size_t p = 0;
    while (p < value.size()) {
        while (p < value.size() && isBlank(value[p]))
            p++;
        if (p >= value.size())
            break;
        std::wstring token;
        if (value[p] == L'"') {
            if (!readName(value, p, token)) {
                problem = L"unended quoted text in a list";
                return false;
            }
            // Only the opening quote is put back, so "a b" becomes a token of quote, a, blank, b.
            // Other tokens cannot start with a quote.
            token.insert(0, 1, L'"');  // marks a quoted text
        } else if (value[p] == L'(') {
            // For "(a (b) c)" the depth runs 1, 2, 1, 0 and the token ends at the last
            // parenthesis, with the outer pair kept.
            int depth = 0;
            for (; p < value.size(); p++) {
                token += value[p];
                if (value[p] == L'(')
                    depth++;
                if (value[p] == L')' && --depth == 0) {
                    p++;
                    break;
                }
            }
            if (depth != 0) {
                problem = L"unbalanced parentheses in a list";
                return false;
            }
        } else {
            // A parenthesis inside a word does not group: "a(b c)" gives "a(b" and "c)".
            while (p < value.size() && !isBlank(value[p]))
                token += value[p++];
        }
        tokens.push_back(token);
    }
    return true;
}
