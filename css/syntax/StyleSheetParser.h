#pragma once
// The style-sheet parser: turns a block of style text into rules and declarations of the
// parsed sheet and reports every structural fault on the way (stray semicolons and braces,
// missing braces and colons, empty blocks, a misplaced "!important"). Values are not checked
// here: declarations are collected for the check pass. Each at-rule goes to its reader
// (StyleAtRules.cpp), which checks its name and prelude and reads its block as its context. Every nested block counts a level of
// StyleNesting; a block past the limit is skipped, so hostile nesting cannot exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/Exception.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleNesting.h"
#include "css/syntax/StyleReporter.h"

// How often each at-rule and style rule was met (index 1 to 32; 0 unused).
struct StyleAtRuleCounts {
    enum : int {
        namespaces = 1,
        scrollTimelines = 2,
        fontPaletteValues = 3,
        containers = 4,
        declarationsAtSheetStart = 5,  // not a count: declarations parsed before this <style> block
        colorProfiles = 6,
        counterStyles = 7,
        documents = 8,
        fontFaces = 9,
        fontFeatureValues = 10,
        keyframes = 11,
        media = 12,
        pages = 13,
        phoneticAlphabets = 14,
        properties = 15,
        supports = 16,
        viewports = 17,
        styleRules = 18,
        functions = 19,
        positionTries = 20,
        scopes = 21,
        startingStyleNested = 22,  // in a style rule's declaration block
        startingStyles = 23,       // at the statement level
        viewTransitions = 24,
        sheetAtRules = 25,  // 25 to 28: the current <style> block
        sheetLayers = 26,
        sheetCharsets = 27,
        sheetImports = 28,
        documentLayers = 29,
        documentCharsets = 30,
        documentImports = 31,
        earlyLayerStatements = 32,  // not a count of its own: @layer statements before any other rule
    };
    int32_t count[33] = {};
    int32_t &operator[](int index) { return count[index]; }
    int32_t operator[](int index) const { return count[index]; }

    // A statement at-rule of the current <style> block, counted there and in the document.
    void addCharset()
    {
        ++count[sheetCharsets];
        ++count[documentCharsets];
    }
    void addImport()
    {
        ++count[sheetImports];
        ++count[documentImports];
    }
    void addLayer()
    {
        ++count[sheetLayers];
        ++count[documentLayers];
    }
    // A @layer statement (counted already) before every rule but @charset and other such
    // statements, after which @namespace may still stand.
    void addLayerStatement()
    {
        if (statementTotal() - count[startingStyleNested] ==
            int64_t{count[documentCharsets]} + count[earlyLayerStatements] + 1)
            ++count[earlyLayerStatements];
    }
    void addAtRule() { ++count[sheetAtRules]; }
    int32_t layerCount() const { return count[documentLayers]; }
    // Every at-rule and style rule counted in the document.
    int64_t statementTotal() const
    {
        int64_t total = 0;
        for (int k = 1; k <= documentImports; ++k)
            if (k != declarationsAtSheetStart && (k < sheetAtRules || k > sheetImports))
                total += count[k];
        return total;
    }
    // Where @import may stand: only @charset, @import and @layer came before in this block, and
    // no declaration (declarationsNow: the sheet's count now).
    bool onlyImportPredecessors(size_t declarationsNow) const
    {
        return count[sheetCharsets] + count[sheetImports] + count[sheetLayers] >= count[sheetAtRules] &&
               declarationsNow <= static_cast<size_t>(count[declarationsAtSheetStart]);
    }
    // Where @namespace may stand (counted already): after @charset, @import and the @layer
    // statements before them only, in the document; an @starting-style nested in a declaration
    // block does not count.
    bool onlyNamespacePredecessors() const
    {
        return int64_t{count[documentCharsets]} + count[namespaces] + count[documentImports] +
                   count[earlyLayerStatements] >=
               statementTotal() - count[startingStyleNested];
    }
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
    const wchar_t *atname = nullptr;  // the at-rule's name, escapes decoded, NUL-ended
    bool more = false;
    uint64_t statements = 0;
    uint64_t blocks = 0;
    size_t blockstart = 0;
    size_t cursor = 0;
    uint64_t nesting = 0;
    StyleParseArgs *parent = nullptr;
    uint32_t inherited = 0;  // 0x1: an AMP runtime style
    bool braced = false;
    // Where a '{' is missing that the block should open with (already found), else npos.
    size_t lostBraceAt = std::wstring_view::npos;
    // The brackets of which a run found no closer in this block: later ones are plain characters,
    // so that each is not looked for to the end again.
    uint8_t unclosedRuns = 0;

    bool isAmpRuntimeStyle() const { return (inherited & 0x1) != 0; }
    bool isContext(StyleDeclContext c) const { return context == c; }
    bool isParentContext(StyleDeclContext c) const { return parent != nullptr && parent->context == c; }
    // @font-face, @keyframes and @viewport blocks hold no nested rules.
    bool isFlatBlock() const
    {
        return context == StyleDeclContext::fontFace || context == StyleDeclContext::keyframes ||
               context == StyleDeclContext::viewport;
    }
    // The block holds declarations: a style rule's, @keyframes' or a descriptor block's.
    bool holdsDeclarations() const;
    bool isStyleAttribute() const { return (flags & parseStyleAttribute) != 0; }
    // The block's text from its start, one character past its end; unknown without places.
    LocStore location() const;
    // A nested block's statements and blocks count in this one, and its AMP mark carries over.
    void addNestedCounts(const StyleParseArgs &nested)
    {
        statements += nested.statements;
        blocks += nested.blocks;
        inherited = (inherited & ~uint32_t{0x1}) | (nested.inherited & 0x1);
    }
};

// What a new rule is made from: the parse block it stands in or the selector part whose
// argument it is, its selector text (a span of the source), and why it is made
// (StyleRule::origin*). addStyleRule fills in the rule.
struct StyleRuleArgs {
    // A rule of a parsed block, or a page-margin rule.
    StyleRuleArgs(StyleParseArgs *parse, const StrStoreEx &source, StyleSpan selector, uint32_t origin)
        : parseArgs(parse), source(&source), selector(selector), origin(origin)
    {}
    // The argument of a functional pseudo-class of the part: the part's rule is the parent.
    StyleRuleArgs(StyleSelectorSimple *part, const StrStoreEx &source, StyleSpan selector, uint32_t origin)
        : parentPart(part), source(&source), selector(selector), origin(origin)
    {}
    // A function's argument (a selector() condition, the "of" list).
    StyleRuleArgs(const StrStoreEx &source, StyleSpan selector, uint32_t origin)
        : source(&source), selector(selector), origin(origin)
    {}
    // A rule of declarations only (a style attribute's).
    StyleRuleArgs(const StrStoreEx &source, uint32_t origin) : source(&source), origin(origin) {}

    StyleParseArgs *parseArgs = nullptr;
    StyleSelectorSimple *parentPart = nullptr;
    const StrStoreEx *source;
    StyleSpan selector;
    StyleRule *rule = nullptr;
    uint32_t origin = 0;
};

class StyleSheetParser {
public:
    StyleSheetParser(ParsedStyleSheet &sheet, StyleAtRuleCounts &counts, StyleReporter &reporter);

    // Parses the block; the text must be one of the sheet's sources. Reports an internal
    // failure through the reporter and returns normally.
    void parse(StyleParseArgs &a);
    // A rule for the selector text (empty for a style attribute) with the block's context.
    StyleRule *addStyleRule(StyleParseArgs *a, const StrStoreEx &source, StyleSpan selector, uint32_t creationFlags);
    // The same from its record; a rule made for a selector part has the part's rule as parent.
    // Sets and answers args.rule.
    StyleRule *addStyleRule(StyleRuleArgs &args);

private:
    void parseStatements(StyleParseArgs &a);
    bool parseStyleRule(StyleParseArgs &a, bool atRulesExpected);
    bool readRulePrelude(StyleParseArgs &a, StyleSpan &selector);
    bool readScopeDeclarations(StyleParseArgs &a);
    bool startsBareDeclaration(const StyleParseArgs &a, size_t p) const;
    bool skipDeclarationAmongRules(StyleParseArgs &a);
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

    // Reports the text from at to end that stands where a statement should, before a '}' at stop;
    // true when it is a rule without its '{', which that '}' ends.
    bool reportStrayText(StyleParseArgs &a, size_t at, size_t end, size_t stop);
    // The last character of the selector of a rule whose '{' is missing (selector text, then a
    // declaration), else npos.
    size_t missingLeftBraceAt(const StyleParseArgs &a, size_t begin, size_t end) const;
    // Whether the '}' at p, where the block would end, is one too many: it stands first on its
    // line, indented deeper than the line that opened the block, and the block's own '}' follows
    // at that line's indentation.
    bool isExtraBlockClose(const StyleParseArgs &a, size_t p);
    // Whether the whole text holds more '}' than '{' (counted once): only then can a rule have
    // lost its '{' or a '}' be one too many.
    bool holdsCloserTooMany(const StyleParseArgs &a);
    // The same for the block whose '{' is at open.
    bool isExtraClose(const StyleParseArgs &a, size_t open, size_t p);
    // Where the statement at p ends: its ';' outside brackets, a brace, or the limit.
    size_t statementEnd(const StyleParseArgs &a, size_t p) const;
    // Whether a statement from begin to end is a nested rule that lost its '{'.
    bool holdsRuleWithoutBrace(const StyleParseArgs &a, size_t begin, size_t end) const;
    // The indentation of the line holding p and whether p is its first character; false when
    // the line's start is not known.
    bool linePlace(const StyleParseArgs &a, size_t p, size_t &indent, bool &first) const;
    void reportMissingColon(StyleParseArgs &a, size_t declStart, size_t stop);
    void reportEmptyBlock(StyleParseArgs &a, size_t begin, size_t end, int flag);
    void reportMissingRightBrace(StyleParseArgs &a, size_t openBrace, size_t contentsStart);
    void reportInvalidNestedAtRule(StyleParseArgs &a, size_t at, int hint);

    // Cursor helpers on the block's text.
    void skipSpaceAndComments(StyleParseArgs &a);
    // Inline: the parser asks at every statement, declaration and value.
    size_t skipSpace(const StyleParseArgs &a, size_t p) const
    {
        const wchar_t *t = a.styles->getString();
        while (p < a.limit && isCssWhiteSpace(t[p]))
            ++p;
        return p;
    }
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
    // The blocks nested past the limit that a block's scan for its '}' has stepped over, by the
    // place of their '{': where their '}' is, and whether a rule without its '{' stood in them.
    // Every enclosing block's scan steps over the same ones; each is read once.
    struct SkippedBlock {
        size_t close;
        bool lostBrace;
    };
    std::unordered_map<size_t, SkippedBlock> skippedBlocks;
    // Characters the looks ahead for a block's own '}' may still read: a few times the text, so
    // that a sheet full of odd indentation is still read in linear time.
    size_t lookAheadBudget = 0;
    bool lookAheadBudgetSet = false;
    // Whether the text holds more '}' than '{' outside strings and comments: only then can a '}'
    // be one too many, so a sheet whose braces balance never has one taken for extra.
    bool closersOutnumberOpeners = false;
    bool closerCountDone = false;
    QueryValueMemo queryValues;  // the quiet answers on the sheet's query values
};

// Steps over the rest of an at-rule from its '@' (its prelude up to a ';' at depth 0, or its
// block up to the matching '}'); reports engine error 356 when the text ends first. Iterative.
size_t skipAtRuleRest(const wchar_t *text, size_t start, size_t limit, StyleReporter &reporter);
// An unquoted url() may hold a '{' (url(x{y.png)) that opens no block. Where one starts at p:
// the end of its token (after the ')', or at a '}' or the limit); else p.
size_t unquotedUrlEnd(const wchar_t *text, size_t p, size_t limit);

// Where a statement's text from q ends: at a ';' outside parentheses, or at a '{' or '}' (a brace
// ends it even in an unclosed parenthesis, so that one missing ')' does not swallow the sheet).
// Strings, comments, escapes and unquoted url()s are units; nothing is reported.
size_t styleStatementEnd(const wchar_t *text, size_t q, size_t limit, StyleReporter &reporter);
