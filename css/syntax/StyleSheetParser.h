#pragma once
// The style-sheet parser: turns a block of style text into rules and declarations of the
// parsed sheet and reports every structural fault on the way (stray semicolons and braces,
// missing braces and colons, empty blocks, a misplaced "!important"). Values are not checked
// here: declarations are collected for the check pass. Each at-rule goes to its reader
// (StyleAtRules.cpp), which checks its name and prelude and reads its block as its context. Every nested block counts a level of
// StyleNesting; a block past the limit is skipped, so hostile nesting cannot exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "core/Exception.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleNesting.h"
#include "css/syntax/StyleReporter.h"

// How often each at-rule and style rule was met (index 1 to 31; 0 unused).
struct StyleAtRuleCounts {
    enum : int {
        namespaces = 1,
        colorProfiles = 2,
        containers = 3,
        counterStyles = 4,
        declarationsAtSheetStart = 5,  // not a count: declarations parsed before this <style> block
        documents = 6,
        fontFaces = 7,
        fontFeatureValues = 8,
        fontPaletteValues = 9,
        functions = 10,
        keyframes = 11,
        media = 12,
        pages = 13,
        phoneticAlphabets = 14,
        positionTries = 15,
        properties = 16,
        scopes = 17,
        styleRules = 18,
        scrollTimelines = 19,
        startingStyles = 20,
        startingStylesNested = 21,  // in a declaration block
        supports = 22,
        viewports = 23,
        viewTransitions = 24,
        sheetAtRules = 25,  // 25 to 28: the current <style> block
        sheetLayers = 26,
        sheetCharsets = 27,
        sheetImports = 28,
        documentLayers = 29,
        documentCharsets = 30,
        documentImports = 31,
    };
    int32_t count[32] = {};
    int32_t &operator[](int index) { return count[index]; }
    int32_t operator[](int index) const { return count[index]; }
};

// Parse flags of a block.
enum : uint32_t {
    parseStyleElement = 0x2,
    parseWholeSheet = 0x4,
    parseDeclarationsOnly = 0x20000,
    parseStyleAttribute = 0x40000,
    parseAttributeForm = 0x80000,
    parseNestedRule = 0x200000,
};

// The working record of one block of text being parsed: [start, limit) of a source of the sheet.
struct StyleParseArgs {
    StyleParseArgs(const StrStoreEx &text, size_t start, size_t limit, StyleRule *rule, StyleDeclContext context,
                   uint32_t flags)
        : styles(&text), start(start), limit(limit), rule(rule), flags(flags), context(context)
    {}

    const StrStoreEx *styles;
    size_t start;
    size_t limit;
    StyleRule *rule;
    uint32_t flags;
    StyleDeclContext context;
    const CssString *atname = nullptr;
    bool more = false;
    uint64_t statements = 0;
    uint64_t blocks = 0;
    size_t blockstart = 0;
    size_t cursor = 0;
    uint64_t nesting = 0;
    StyleParseArgs *parent = nullptr;
    uint32_t inherited = 0;  // 0x1: an AMP runtime style
    bool braced = false;
    // The brackets of which a run found no closer in this block: later ones are plain characters,
    // so that each is not looked for to the end again.
    uint8_t unclosedRuns = 0;
};

class StyleSheetParser {
public:
    StyleSheetParser(ParsedStyleSheet &sheet, StyleAtRuleCounts &counts, StyleReporter &reporter);

    // Parses the block; the text must be one of the sheet's sources. Reports an internal
    // failure through the reporter and returns normally.
    void parse(StyleParseArgs &a);
    // A rule for the selector text (empty for a style attribute) with the block's context.
    StyleRule *addStyleRule(StyleParseArgs *a, const StrStoreEx &source, StyleSpan selector, uint32_t creationFlags);

private:
    void parseStatements(StyleParseArgs &a);
    bool parseStyleRule(StyleParseArgs &a, bool atRulesExpected);
    bool readRulePrelude(StyleParseArgs &a, StyleSpan &selector);
    bool parseDeclarationBlock(StyleParseArgs &a, StyleSpan selector, StyleSpan &block, size_t &openBrace);
    void parseDeclarationList(StyleParseArgs &a);
    void parseDeclaration(StyleParseArgs &a, bool &ended);
    void readValue(StyleParseArgs &a, size_t declStart, size_t nameEnd, size_t valueStart, bool custom, bool &ended);
    size_t balancedRunEnd(StyleParseArgs &a, size_t open);
    bool isCustomPropertyStart(const StyleParseArgs &a, size_t declStart, size_t colon) const;
    void skipEmptyDeclarations(StyleParseArgs &a);
    void readImportant(StyleParseArgs &a, uint32_t &flags, size_t &valueEnd, size_t &p);
    void makeDeclaration(StyleParseArgs &a, size_t nameStart, size_t nameEnd, size_t valueStart, size_t valueEnd,
                         uint32_t flags);
    bool isNestedRuleStart(const StyleParseArgs &a, size_t p) const;
    void checkNestedAtRule(StyleParseArgs &a, size_t at);
    void dispatchAtRule(StyleParseArgs &a);
    void openBlock(StyleParseArgs &a);
    void closeBlock(StyleParseArgs &a);

    void reportStrayText(StyleParseArgs &a, size_t at, size_t end);
    void reportMissingColon(StyleParseArgs &a, size_t declStart, size_t stop);
    void reportEmptyBlock(StyleParseArgs &a, size_t begin, size_t end, int flag);
    void reportMissingRightBrace(StyleParseArgs &a, size_t openBrace, size_t contentsStart);
    void reportInvalidNestedAtRule(StyleParseArgs &a, size_t at, int hint);

    // Cursor helpers on the block's text.
    void skipSpaceAndComments(StyleParseArgs &a);
    size_t skipSpace(const StyleParseArgs &a, size_t p) const;
    bool onlySpaceAndComments(const StyleParseArgs &a, size_t begin, size_t end) const;
    size_t trimEnd(const StyleParseArgs &a, size_t begin, size_t end) const;
    void internalError(int32_t id, const wchar_t *prefix, const Exception &caught);

    // At-rules (StyleAtRules.cpp): the reader of one at-rule at the block's cursor; nested: it
    // stands where a declaration was expected.
    friend class StyleAtRuleReader;
    void checkStyleAtRule(StyleParseArgs &a, bool nested);

    ParsedStyleSheet &sheet;
    StyleAtRuleCounts &counts;
    StyleReporter &reporter;
    StyleNesting nesting;
    std::unordered_set<size_t> unterminatedQuotes;  // the quotes already reported, by position
};

// Steps over the rest of an at-rule from its '@' (its prelude up to a ';' at depth 0, or its
// block up to the matching '}'); reports engine error 356 when the text ends first. Iterative.
size_t skipAtRuleRest(const wchar_t *text, size_t start, size_t limit, StyleReporter &reporter);
// An unquoted url() may hold a '{' (url(x{y.png)) that opens no block. Where one starts at p:
// the end of its token (after the ')', or at a '}' or the limit); else p.
size_t unquotedUrlEnd(const wchar_t *text, size_t p, size_t limit);
