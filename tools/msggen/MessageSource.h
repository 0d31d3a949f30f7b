#pragma once
// The readable message tables under data/messages, read and checked. Every numbered row has a
// name= that the generated header turns into a named constant of its table. A file names its table
// and lists rows; a row's header line gives number, type, category, message id and marks, its
// indented lines its texts:
//
//   table errors
//   unknown "... error number {number}."
//   79 error - -1 args=text1,text2
//     text: "The <{text1}> element is missing the required attribute \"{text2}\"."
//
// The checks table is keyed by message id: "ID TYPE CATEGORY name=NAME flags=show,css ...", ID "-"
// for a message without one. The categories table lists "NUMBER WORD [name=NAME] \"text\"" lines,
// the sentences table "NAME \"text\"" lines, and the texts table (the rows of the layers below
// the engine) the same. Every problem is kept as "file:line: text".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MessageSourceText {
    std::string key;
    std::string text;   // UTF-8, placeholders still written as {name}
    uint32_t args = 0;  // placeholders it quotes
    int line = 0;
};

struct MessageSourceRow {
    std::string file;
    int line = 0;
    int64_t number = 0;
    std::string name;  // name=: the number's name in the generated header
    int32_t type = 0;
    std::string category;  // "-" for none
    int32_t msgId = -1;
    int32_t infoFirst = 0;
    int32_t programFlag = 0;
    int32_t flagsWord = 0;
    uint32_t marks = 0;
    uint32_t declaredArgs = 0;
    int64_t like = 0;
    std::string likeName;   // like=NAME (checks table)
    bool sharedId = false;  // same-id (checks table): another row raises the same message id
    std::vector<MessageSourceText> texts;
    std::vector<std::pair<std::string, int32_t>> ids;
};

struct MessageSourceTable {
    std::string unknown;
    std::string unknownFile;
    int unknownLine = 0;
    std::map<int64_t, MessageSourceRow> rows;
};

struct MessageSourceCategory {
    int32_t number = 0;
    std::string word;  // "-" for none
    std::string name;  // name=: the enum name of a category without a word
    std::string text;
};

class MessageSource {
public:
    // The tables keyed by number, in the order of MessageTable::Table.
    static const char *const tableNames[5];
    static constexpr int checksTable = 4;

    void read(const std::string &path);
    // Cross-row checks once every file is read: categories, references and arguments.
    void check();

    const std::vector<std::string> &errors() const { return problems; }
    const MessageSourceTable &table(int index) const { return tables[index]; }
    const std::map<int32_t, MessageSourceCategory> &categoryList() const { return categories; }
    const std::map<std::string, std::string> &sentenceList() const { return sentences; }
    // The texts table in the order of its rows (TextRow numbers them so).
    const std::vector<std::pair<std::string, std::string>> &layerTextList() const { return layerTexts; }
    // The ids table: a name for each message id that no check row names. A shared one (same-id)
    // names an id that another row names too, for a second meaning the id has long had.
    struct IdName {
        std::string name;
        int32_t number;
        std::string file;
        int line;
        bool shared = false;
    };
    const std::vector<IdName> &idNameList() const { return idNames; }

    // The bit of MessageTable::Arg for a placeholder name, 0 for an unknown one.
    static uint32_t argumentBit(const std::string &name);
    // The message flag names (MessageFlag) and their bits.
    struct FlagName {
        const char *name;
        uint32_t bit;
    };
    static const FlagName flagNames[];
    static const size_t flagNameCount;
    // The enum name of a category: its word, or its name= when it has no word.
    static const std::string &categoryName(const MessageSourceCategory &category)
    {
        return category.word != "-" ? category.word : category.name;
    }

private:
    void error(const std::string &file, int line, const std::string &text);
    void readRow(const std::string &file, int line, const std::string &header);
    void readProperty(const std::string &file, int line, const std::string &body);
    void readCategory(const std::string &file, int line, const std::string &body);
    void readSentence(const std::string &file, int line, const std::string &body);
    void readLayerText(const std::string &file, int line, const std::string &body);
    void readIdName(const std::string &file, int line, const std::string &body);
    // The placeholders of a template; problems reported at file:line.
    uint32_t scanTemplate(const std::string &file, int line, const std::string &text, uint32_t allowed);

    MessageSourceTable tables[5];
    int idlessRows = 0;  // checks rows without an id get the keys -1, -2, ...
    std::map<int32_t, MessageSourceCategory> categories;
    std::map<std::string, int> categoryWordLines;
    std::map<std::string, std::string> sentences;
    std::vector<std::pair<std::string, std::string>> layerTexts;
    std::map<std::string, int> layerTextLines;
    std::vector<IdName> idNames;
    std::map<int64_t, std::string> idNumberLines;
    std::vector<std::string> problems;
    int currentTable = -1;  // 0..4 numbered tables, 5 categories, 6 sentences, 7 texts
    MessageSourceRow *currentRow = nullptr;
    std::map<int32_t, std::pair<std::string, int>> categoryLines;
};
