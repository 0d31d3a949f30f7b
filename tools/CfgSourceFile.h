#pragma once
// Readable configuration source: blocks of a kind and a name with indented properties, read
// from UTF-8 text files. Every block and property keeps its file and line for error messages.
//
//   # comment
//   element p id=12
//     category: HTML5
//     end-tag: optional
//     start-program: <<END
//       runProgram(60);
//     END
#include <string>
#include <vector>

struct CfgSourceProperty {
    std::wstring key;
    std::wstring value;
    bool isText = false;  // a heredoc: taken as it stands
    int line = 0;
};

struct CfgSourceBlock {
    std::string file;
    int line = 0;
    std::wstring kind;
    std::wstring name;
    std::vector<std::pair<std::wstring, std::wstring>> options;  // key=value, or key alone
    std::vector<CfgSourceProperty> properties;
};

// Problems found while reading or compiling, each "file:line: text".
class CfgSourceErrors {
public:
    void add(const std::string &file, int line, const std::wstring &text);
    bool empty() const { return messages.empty(); }
    const std::vector<std::string> &all() const { return messages; }

private:
    std::vector<std::string> messages;
};

class CfgSourceFile {
public:
    // Appends the blocks of one file; problems go into errors.
    static void read(const std::string &path, std::vector<CfgSourceBlock> &blocks, CfgSourceErrors &errors);
    // Splits a list value into tokens: words, "quoted texts" and (parenthesised names, which may
    // hold blanks and balanced parentheses). False with a reason for a malformed list.
    static bool splitList(const std::wstring &value, std::vector<std::wstring> &tokens, std::wstring &problem);
};
