#pragma once
// Grammars whose keyword and length combinations are too many to write out by hand, as a small
// tree of nodes matched by one greedy matcher on a declaration's cursor: sequences,
// alternatives, the any-order combinators "||" and "&&", repeat counts, keywords, <length> and
// <percentage>. Every choice tries its candidates and keeps the one that reaches furthest;
// nothing is tried again once chosen. Trees are built once and shared; matching keeps no state
// outside the cursor.
#include <cstdint>
#include <memory>
#include <string>

class StyleObject;

class StyleGrammarNode {
public:
    enum Kind : int32_t {
        empty = 0,        // never matches
        sequence = 1,     // first second
        alternative = 2,  // first | second; a tie goes to first
        anyOrder = 3,     // first || second
        allAnyOrder = 4,  // first && second
        length = 5,
        percentage = 6,
        keyword = 7,
    };
    static constexpr int32_t unbounded = -1;

    StyleGrammarNode() = default;
    // A <length> or <percentage> node.
    explicit StyleGrammarNode(Kind kind) : kind(kind) {}
    explicit StyleGrammarNode(const wchar_t *keywordText) : keywordText(keywordText), kind(keyword) {}

    // The combinators own both operands; the repeat count stays as it was.
    void setSequence(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b);
    void setAlternative(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b);
    void setAnyOrder(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b);
    void setAllAnyOrder(std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b);
    void setOptional() { setRepeat(0, 1); }
    // Throws Exception for a node repeated without bound that can match nothing: its loop
    // would never end.
    void setRepeat(int32_t minimum, int32_t maximum);

    Kind getKind() const { return kind; }
    int32_t getMinCount() const { return minCount; }
    int32_t getMaxCount() const { return maxCount; }
    const StyleGrammarNode *getFirst() const { return first.get(); }
    const StyleGrammarNode *getSecond() const { return second.get(); }
    const std::wstring &getKeyword() const { return keywordText; }
    // One occurrence can succeed without taking a token.
    bool canMatchNothing() const;

private:
    void setOperands(Kind to, std::unique_ptr<StyleGrammarNode> a, std::unique_ptr<StyleGrammarNode> b);
    void checkUnboundedRepeat() const;

    std::wstring keywordText;
    int32_t minCount = 1;
    int32_t maxCount = 1;
    std::unique_ptr<StyleGrammarNode> first;
    std::unique_ptr<StyleGrammarNode> second;
    Kind kind = empty;
};

// The node with its repeat count: as many repetitions as match, never giving one back; on
// success the cursor stays after them (committed), else it is back where it was.
bool matchGrammarNode(StyleObject &object, const StyleGrammarNode &node);
// One occurrence of the node by its kind; on failure the cursor is back where it was.
bool matchGrammarNodeOnce(StyleObject &object, const StyleGrammarNode &node);

// Builders that read like the grammar they build.
namespace StyleGrammarBuild {
using Node = std::unique_ptr<StyleGrammarNode>;
Node keyword(const wchar_t *text);
Node length();
Node percentage();
Node sequence(Node a, Node b);
Node alternative(Node a, Node b);
Node anyOrder(Node a, Node b);
Node allAnyOrder(Node a, Node b);
Node optional(Node a);
}  // namespace StyleGrammarBuild
