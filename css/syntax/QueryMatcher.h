#pragma once
// The token cursor and matchers behind checkMediaQueryList and checkSourceSizeList
// (QueryGrammar.h). Internal to the CSS library.
#include <string>
#include <string_view>
#include <vector>

#include "css/syntax/QueryGrammar.h"

class QueryMatcher {
public:
    QueryMatcher(std::wstring_view text, StyleReporter &reporter, bool heights = false)
        : source(text), rep(reporter), tokens(tokenizeQuery(text)), heightsValue(heights)
    {}

    // Media queries.
    bool matchMediaQueryList();
    bool matchMediaQuery();
    bool matchMediaCondition(bool withoutOr);
    bool matchMediaInParens();
    bool matchMediaFeature();
    bool matchMediaFeatureRange();
    bool matchMediaFeatureValue();
    bool matchGeneralEnclosed();
    bool matchMediaType();

    // Container, style() and supports conditions (QueryConditions.cpp).
    bool matchContainerName();
    bool matchContainerCondition();
    bool matchQueryInParens();
    bool matchStyleCondition();
    bool matchStyleInParens();
    bool matchStyleFeature();
    bool matchSupportsCondition();
    bool matchSupportsInParens();
    bool matchSupportsFeature();
    bool matchSupportsFunction();
    bool matchSupportsDeclaration();
    bool matchSupportsArgument();
    // name ":" value; the value runs to the first unmatched closing bracket (and, with
    // semicolonEnds, to a ";", which is taken). valueEnd: the token index after the value.
    bool matchDeclaration(bool semicolonEnds, size_t &valueFirst, size_t &valueEnd);

    // Source size lists.
    bool matchSourceSizeList(const SourceSizeContext &context);
    bool matchSourceSize();
    bool matchSourceSizeValue();
    bool reportMisplacedAuto(const QueryToken *token);
    bool reportMissingFallbackSize();
    // Takes a comma and reports (error 462) and skips the commas directly after it.
    bool acceptComma();

    // Reports the text after the cursor (error 390); true when nothing is left.
    bool checkAsValue();

    const QueryToken *peek(size_t ahead = 0) const
    {
        return pos + ahead < tokens.size() ? &tokens[pos + ahead] : nullptr;
    }
    const QueryToken *take() { return pos < tokens.size() ? &tokens[pos++] : nullptr; }
    size_t position() const { return pos; }
    void restore(size_t saved) { pos = saved; }
    size_t tokenCount() const { return tokens.size(); }

    std::wstring_view textOf(const QueryToken &t) const { return t.text(source); }
    bool isKeyword(const QueryToken *t, const wchar_t *word) const;
    bool isDelim(const QueryToken *t, wchar_t c) const { return t != nullptr && t->isDelim(source, c); }
    // An identifier that is not one of the query keywords.
    bool isPlainIdentifier(const QueryToken *t) const;

    // A message about the token (null: the whole value) or about source[begin, end).
    void raise(CheckMessage message, const QueryToken *at, const CheckArgs &args = {}, CheckParts parts = {});
    void raiseSpan(CheckMessage message, size_t begin, size_t end, const CheckArgs &args = {}, CheckParts parts = {});
    bool reporting() const { return !quiet; }
    // A message with the id the caller chose from its table.
    void raiseWithId(CheckMessage message, int32_t id, const QueryToken *at, const CheckArgs &args = {},
                     CheckParts parts = {});

    // The value recognisers on the tokens first to last (StyleReporter::recogniseValue): where
    // what they took ends in the text, or npos.
    size_t recognise(QueryValueKind kind, size_t first, size_t last, bool report);

    // A parenthesis opens a level of the condition; past the value limit the condition is
    // reported once as too complex and every matcher fails from there on.
    bool enterLevel(const QueryToken &open);
    void leaveLevel() { --depth; }
    bool tooComplex() const { return depthExceeded; }

    // A container condition: features are size features and unknown functions are reported.
    bool container = false;
    // The function name of a function token without its vendor prefix.
    std::wstring_view functionName(const QueryToken &t) const;

    std::wstring_view source;
    StyleReporter &rep;

private:
    // Matches one operator of a range ("<", ">", "<=", ">=", "=") into op; restores on failure.
    bool matchComparison(std::wstring &op, const QueryToken *&first, bool allowEquals);
    // Skips a balanced run before the closing ")" (at least one token).
    bool skipBalanced();
    // Checks a feature's name and value (form as the feature check names it).
    void checkFeature(const QueryToken &name, size_t valueFirst, size_t valueEnd, int form);

    // The and- or or-list of a container or style condition after its first operand, if any: the
    // first keyword sets the list's kind; items are that keyword and an operand; the other keyword
    // is reported and read the same way.
    void matchOperatorList(bool (QueryMatcher::*operand)(), CheckMessage expectedAnd, CheckMessage expectedOr);
    // A "not" and its operand: 1 matched, 0 failed, -1 no "not" here (nothing taken).
    int matchNegation(bool (QueryMatcher::*inParens)(), CheckMessage operandMissing);
    // "(" then a condition or a feature then ")"; missingParen reported at another token there.
    int matchParenthesised(bool (QueryMatcher::*condition)(), bool (QueryMatcher::*feature)(),
                           CheckMessage missingParen);

    std::vector<QueryToken> tokens;
    size_t pos = 0;
    bool quiet = false;
    int depth = 0;
    bool depthExceeded = false;
    bool heightsValue = false;
};

// The text with ASCII capitals lowered (the names in the document's counters).
std::wstring lowerAscii(std::wstring_view text);

// The feature checks of one media feature (QueryFeatures.cpp): name, status errors, value.
// form: 0 plain, 1 boolean, 2 range name first with "=", 6 name first with "<" or ">", 10
// value first, 16 the second value of a double range.
// valueBegin == valueEnd: no value.
void checkMediaFeature(QueryMatcher &matcher, const QueryToken &name, size_t valueBegin, size_t valueEnd, int form);
