/*
 * Turns style text into rule and declaration records in the sheet and reports syntax faults as it
 * meets them. Control goes round in a ring: parse prepares a range and opens its brace,
 * parseStatements picks declarations or rules, parseStyleRule finds a selector and its block, and
 * the block's contents go back through parse as a range of their own. A nested rule found among
 * declarations goes back to parseStatements in the same way. Places are offsets into one source
 * text, and the cursor in StyleParseArgs hands the position from reader to reader. The parser also
 * keeps state across these calls, such as the blocks already stepped over, the quotes already
 * reported and the brace count of the text, so that scans of enclosing blocks stay cheap and
 * report once.
 */
#include "css/syntax/StyleSheetParser.h"

#include <array>
#include <cwchar>
#include <string>
#include <string_view>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "css/syntax/StyleBracketCount.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleScanner.h"
#include "css/syntax/StyleSelectorParser.h"
#include "css/syntax/StyleTextReaders.h"
#include "vocab/VendorPrefixes.h"

namespace {

// Longer than every known property name (and every vendor form of one).
constexpr size_t kLongestPropertyName = 64;

using Ctx = StyleDeclContext;

// Compared with the count bumpCounter gives back, so the sixth empty block with the same message
// id is silent. Blocks with different ids are counted apart, because the id is part of the
// counter's name.
constexpr int kEmptyBlockLimit = 5;
// Applies to the AMP counter and the keyframe counter. The general "!important" warning does not
// use it: that one is given at the first count alone.
constexpr int kImportantLimit = 5;
// Counted at every "!important": built once rather than as a string per declaration.
const std::wstring kImportantAmpCounter = L"cssimportantused_amp_msgcount";
const std::wstring kImportantCounter = L"cssimportantused_msgcount";
const std::wstring kImportantKeyframeCounter = L"css_important_used_keyframe_msgcount";
constexpr int kEscapedNameLimit = 3;
constexpr int kResultCounterHackedNames = 10;
constexpr int kResultCounterHackedValues = 16;

// Steps over a quoted string or a comment at q without a word (the scans that look ahead
// report nothing); false when neither starts there. An unreadable quote moves one character.
bool skipQuietStringOrCommentAt(StyleText text, size_t &q, StyleReporter &reporter)
{
    // The caller must have q below text.limit, since the character is read before any range test.
    const wchar_t ch = text.text[q];
    if (ch == L'"' || ch == L'\'') {
        const size_t before = q;
        // A failed read may have moved q, so it is set back to one past the quote. The same step
        // covers a reader that stayed in place: q grows whenever the answer is true, which is what
        // lets the calling loops end.
        if (!readStyleQuoted(text, q, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || q == before)
            q = before + 1;
        return true;
    }
    if (ch == L'/' && q + 1 < text.limit && text.text[q + 1] == L'*') {
        const size_t before = q;
        skipStyleComment(text, q, nullptr, nullptr, commentQuiet, reporter);
        if (q == before)
            ++q;
        return true;
    }
    // With false q is where it was; the caller has to step over the character itself, a plain '/'
    // for instance.
    return false;
}

// The scans call this at every character: the test that nothing starts here is inline.
inline bool skipQuietStringOrComment(StyleText text, size_t &q, StyleReporter &reporter)
{
    const wchar_t ch = text.text[q];
    return (ch == L'"' || ch == L'\'' || ch == L'/') && skipQuietStringOrCommentAt(text, q, reporter);
}

// The switches, the range test and the empty-block table below are keyed by these numbers.
// Renumbering StyleDeclContext silently changes what they match.
int ctxId(Ctx c)
{
    return static_cast<int>(c);
}

// Relies on the margin boxes being numbered without a gap: 30 to 45 are the sixteen corner and
// edge rows of kEmptyBlockRows.
bool isMarginContext(int c)
{
    return c >= 30 && c <= 45;
}

// Blocks of declarations only.
bool isDescriptorContext(int c)
{
    // parse gives these contexts parseDeclarationsOnly and a brace of their own, so a number added
    // here is read by parseDeclarationList and no longer by the rule reader.
    switch (c) {
    case 5:
    case 7:
    case 9:
    case 19:
    case 20:
    case 21:
    case 47:
    case 48:
    case 50:
    case 54:
    case 55: return true;
    default: return isFontFeatureValuesBlockContext(c) || isMarginContext(c);
    }
}

// By the rows of kEmptyBlockRows these are container, layer, media, scope and supports. Their
// statements are read in a loop, and isScopeBody looks through them to the block outside.
bool isConditionalGroupContext(int c)
{
    return c == 6 || c == 24 || c == 25 || c == 49 || c == 53;
}

// Blocks whose statement loop ends at their own '}'.
bool closesOnBrace(int c)
{
    // In these contexts a '}' is first weighed by its indentation and may be passed over as one
    // too many. In the others, apart from context 1, readRulePrelude stops at a '}' at once.
    switch (c) {
    case 25:
    case 23:
    case 55:
    case 9:
    case 6:
    case 49:
    case 53:
    case 24:
    case 8:
    case 52: return true;
    default: return false;
    }
}

// Such a @media holds declarations instead of rules. The direct parent alone is looked at, so
// parse and makeDeclaration agree on the case only as long as the parent pointer is handed down
// unchanged.
bool isMediaInFunction(const StyleParseArgs &a)
{
    return a.context == Ctx::media && a.parent != nullptr && a.parent->context == Ctx::function;
}

// Characters that end or mark a property name.
constexpr std::array<bool, 128> kDeclarationClassChars = [] {
    // Letters, digits, '-', '_', white space and the other characters not listed stay false;
    // parseDeclaration runs over those without a look at its switch.
    std::array<bool, 128> table{};
    for (const char c : std::string_view("\"#$'()*+,./:;<=>[\\]^{|}~"))
        table[static_cast<unsigned char>(c)] = true;
    // The string_view ends before the literal's terminator, so the NUL has to be entered by hand.
    table[0] = true;
    return table;
}();

// The characters a nested rule's selector may start with and a declaration may not.
bool isSelectorStart(wchar_t c)
{
    return c == L'&' || c == L'.' || c == L'#' || c == L':' || c == L'>';
}

bool isDeclarationClassChar(wchar_t c)
{
    // wchar_t is signed on some platforms, so the lower bound guards the table index as much as
    // the upper one. Characters from 128 on count as plain name text.
    return c >= 0 && c < 128 && kDeclarationClassChars[static_cast<size_t>(c)];
}

bool beginsWithAsciiNoCase(std::wstring_view text, const wchar_t *word)
{
    // A plain prefix test: "@mediafoo" begins with "@media" too. Callers that need a whole word
    // look at the next character themselves. The size is compared first so that the comparison
    // stays inside the view.
    const size_t n = std::wcslen(word);
    return text.size() >= n && equalsNNoCase(text.data(), word, n);
}

// The empty-block warnings of the at-rule blocks, by context.
struct EmptyBlockRow {
    // The number ctxId gives. Contexts may be left out of the table; they get the general row from
    // emptyBlockRow.
    int context;
    int32_t id;  // also in the name of the block's counter
    CheckMessage message;
};

const EmptyBlockRow kEmptyBlockRows[] = {
    {0, MessageId::cssEmptyBlockNoContext, CheckMessage::cssEmptyBlockNoContext},
    {1, MessageId::cssEmptyBlockStyleRule, CheckMessage::cssEmptyBlockStyleRule},
    {6, MessageId::cssEmptyBlockContainer, CheckMessage::cssEmptyBlockContainer},
    {7, MessageId::cssEmptyBlockCounterStyle, CheckMessage::cssEmptyBlockCounterStyle},
    {8, MessageId::cssEmptyBlockDocument, CheckMessage::cssEmptyBlockDocument},
    {9, MessageId::cssEmptyBlockFontFeatureValues, CheckMessage::cssEmptyBlockFontFeatureValues},
    {11, MessageId::cssEmptyBlockAnnotation, CheckMessage::cssEmptyBlockAnnotation},
    {12, MessageId::cssEmptyBlockCharacterVariant, CheckMessage::cssEmptyBlockCharacterVariant},
    {14, MessageId::cssEmptyBlockOrnaments, CheckMessage::cssEmptyBlockOrnaments},
    {15, MessageId::cssEmptyBlockStyleset, CheckMessage::cssEmptyBlockStyleset},
    {16, MessageId::cssEmptyBlockStylistic, CheckMessage::cssEmptyBlockStylistic},
    {17, MessageId::cssEmptyBlockSwash, CheckMessage::cssEmptyBlockSwash},
    {19, MessageId::cssEmptyBlockFontFace, CheckMessage::cssEmptyBlockFontFace},
    {20, MessageId::cssEmptyBlockFontPaletteValues, CheckMessage::cssEmptyBlockFontPaletteValues},
    {21, MessageId::cssEmptyBlockFunction, CheckMessage::cssEmptyBlockFunction},
    {23, MessageId::cssEmptyBlockKeyframes, CheckMessage::cssEmptyBlockKeyframes},
    {24, MessageId::cssEmptyBlockLayer, CheckMessage::cssEmptyBlockLayer},
    {25, MessageId::cssEmptyBlockMedia, CheckMessage::cssEmptyBlockMedia},
    {28, MessageId::cssEmptyBlockPage, CheckMessage::cssEmptyBlockPage},
    {30, MessageId::cssEmptyBlockTopLeftCorner, CheckMessage::cssEmptyBlockTopLeftCorner},
    {31, MessageId::cssEmptyBlockTopLeft, CheckMessage::cssEmptyBlockTopLeft},
    {32, MessageId::cssEmptyBlockTopCenter, CheckMessage::cssEmptyBlockTopCenter},
    {33, MessageId::cssEmptyBlockTopRight, CheckMessage::cssEmptyBlockTopRight},
    {34, MessageId::cssEmptyBlockTopRightCorner, CheckMessage::cssEmptyBlockTopRightCorner},
    {35, MessageId::cssEmptyBlockRightTop, CheckMessage::cssEmptyBlockRightTop},
    {36, MessageId::cssEmptyBlockRightMiddle, CheckMessage::cssEmptyBlockRightMiddle},
    {37, MessageId::cssEmptyBlockRightBottom, CheckMessage::cssEmptyBlockRightBottom},
    {38, MessageId::cssEmptyBlockBottomRightCorner, CheckMessage::cssEmptyBlockBottomRightCorner},
    {39, MessageId::cssEmptyBlockBottomRight, CheckMessage::cssEmptyBlockBottomRight},
    {40, MessageId::cssEmptyBlockBottomCenter, CheckMessage::cssEmptyBlockBottomCenter},
    {41, MessageId::cssEmptyBlockBottomLeft, CheckMessage::cssEmptyBlockBottomLeft},
    {42, MessageId::cssEmptyBlockBottomLeftCorner, CheckMessage::cssEmptyBlockBottomLeftCorner},
    {43, MessageId::cssEmptyBlockLeftBottom, CheckMessage::cssEmptyBlockLeftBottom},
    {44, MessageId::cssEmptyBlockLeftMiddle, CheckMessage::cssEmptyBlockLeftMiddle},
    {45, MessageId::cssEmptyBlockLeftTop, CheckMessage::cssEmptyBlockLeftTop},
    {48, MessageId::cssEmptyBlockProperty, CheckMessage::cssEmptyBlockProperty},
    {49, MessageId::cssEmptyBlockScope, CheckMessage::cssEmptyBlockScope},
    {50, MessageId::cssEmptyBlockScrollTimeline, CheckMessage::cssEmptyBlockScrollTimeline},
    {51, MessageId::cssEmptyBlockStartingStyleNested, CheckMessage::cssEmptyBlockStartingStyleNested},
    {52, MessageId::cssEmptyBlockStartingStyle, CheckMessage::cssEmptyBlockStartingStyle},
    {53, MessageId::cssEmptyBlockSupports, CheckMessage::cssEmptyBlockSupports},
    {54, MessageId::cssEmptyBlockViewTransition, CheckMessage::cssEmptyBlockViewTransition},
    {55, MessageId::cssEmptyBlockViewport, CheckMessage::cssEmptyBlockViewport},
};

// Contexts without a row, 5 and 47 for example, share the id of the fallback row. They therefore
// share one counter in reportEmptyBlock, and its limit is spent by them together.
EmptyBlockRow emptyBlockRow(int context)
{
    for (const EmptyBlockRow &row : kEmptyBlockRows) {
        if (row.context == context)
            return row;
    }
    return EmptyBlockRow{context, MessageId::cssEmptyBlockOther, CheckMessage::cssEmptyBlockOther};
}

// The closing nullptr is the only end mark beginsWithOneOf has. Entries are tried as prefixes and
// the answer is a plain yes or no, so "@top-left" before or after "@top-left-corner" makes no
// difference.
const wchar_t *const kMarginAtRules[] = {
    L"@top-left-corner", L"@top-left",           L"@top-center",   L"@top-right-corner",    L"@top-right",
    L"@right-top",       L"@right-middle",       L"@right-bottom", L"@bottom-right-corner", L"@bottom-right",
    L"@bottom-center",   L"@bottom-left-corner", L"@bottom-left",  L"@left-bottom",         L"@left-middle",
    L"@left-top",        L"@footnote",           nullptr};
const wchar_t *const kConditionalGroupRules[] = {L"@media", L"@supports", L"@container", L"@layer", L"@scope", nullptr};
// closeBlock reads these from their second character on, to recognise a block name written without
// its '@'. An entry must therefore start with exactly that one character.
const wchar_t *const kFeatureValueBlocks[] = {
    L"@annotation", L"@character-variant", L"@historical-forms", L"@ornaments", L"@styleset", L"@stylistic", L"@swash",
    nullptr};

bool beginsWithOneOf(std::wstring_view text, const wchar_t *const *list)
{
    for (; *list != nullptr; ++list) {
        if (beginsWithAsciiNoCase(text, *list))
            return true;
    }
    return false;
}

// Kept out of line so that escapeEnd stays small where it is inlined. skipCssEscape knows no limit
// and may step past it, hence the cut at the end. A backslash that starts no valid escape gives p
// back.
[[gnu::noinline]] size_t validEscapeEnd(const wchar_t *t, size_t p, size_t limit)
{
    if (!isValidCssEscape(t + p))
        return p;
    const wchar_t *q = t + p;
    skipCssEscape(q);
    return std::min(static_cast<size_t>(q - t), limit);
}

// Where a valid escape starts at p: the place after it; else p. The scans ask at every
// character, and backslashes are rare: the test for one is inline.
inline size_t escapeEnd(const wchar_t *t, size_t p, size_t limit)
{
    // Getting p back also means "a backslash, but no valid escape", so a caller that loops must
    // still move on by itself.
    return t[p] != L'\\' ? p : validEscapeEnd(t, p, limit);
}

// Where an escape starts at p, or an unquoted url() whose '(' is at p: the place after it; else p.
// Bracket scans step over both, since what they hold opens and closes nothing. The scans pass
// plain characters in blocks and stop at '(': the url() counts only when its "url" lay in the
// block passed from from on, where a scan of every character would have met it.
inline size_t escapeOrUrlEndAt(const wchar_t *t, size_t from, size_t p, size_t limit)
{
    // In "url(a)" the scan stops at the '(' at 3 with from at 0. The 'l' before it fits,
    // unquotedUrlEnd is asked about offset 0 and answers 6, the place after the ')'.
    if (t[p] == L'(') {
        // Most notations are no url(): its 'l' is looked at first.
        if (p < from + 3 || (t[p - 1] | 0x20) != L'l')
            return p;
        // unquotedUrlEnd gives its own start back when no unquoted url() begins there, so p - 3
        // has to be turned into this function's "nothing here", which is p.
        const size_t after = unquotedUrlEnd(t, p - 3, limit);
        return after != p - 3 ? after : p;
    }
    return escapeEnd(t, p, limit);
}

// Where the run whose opener stands before q ends: one past its closer, else npos. Strings,
// comments, escapes and unquoted url()s are units.
template <wchar_t Opener, wchar_t Closer>
size_t bracketRunEnd(StyleText text, size_t q, StyleReporter &reporter)
{
    const wchar_t *t = text.text;
    // The opener lies before q and is already counted by the state this starts in, so the first
    // closer without an opener of its own is the one looked for.
    StyleBracketCount run(Opener, Closer);
    while (q < text.limit) {
        const size_t from = q;
        // '(' is among the stops even for a run of braces or square brackets, because an unquoted
        // url() may hold their closers. What lies between from and the stop is what
        // escapeOrUrlEndAt may look back into.
        q = findStyleChar<Opener, Closer, L'(', L'"', L'\'', L'/', L'\\'>(t, q, text.limit);
        if (q >= text.limit)
            break;
        const wchar_t ch = t[q];
        if (skipQuietStringOrComment(text, q, reporter))
            continue;
        if (const size_t after = escapeOrUrlEndAt(t, from, q, text.limit); after != q) {
            q = after;
        } else {
            // q moves before the test, so the value returned is the place after the closer. ch was
            // read earlier and still names the character.
            ++q;
            if (run.closes(ch))
                return q;
        }
    }
    // The text ended inside the run. balancedRunEnd remembers this for the kind of bracket.
    return std::wstring_view::npos;
}

// Counts the braces of a whole text outside strings, comments and escapes. It reads every
// character of a sheet once, so the others are passed in blocks.
bool countsMoreClosersThanOpeners(const wchar_t *t, size_t length, StyleReporter &reporter)
{
    const StyleText text{t, length};
    // Signed, because closers may come first. Just the total counts, not the order: "}{" ends at 0
    // and answers false, while "}a{b}" goes to -1, 0 and -1 and answers true.
    int64_t balance = 0;
    size_t q = 0;
    while ((q = findStyleChar<L'{', L'}', L'"', L'\'', L'/', L'\\'>(t, q, length)) < length) {
        switch (t[q]) {
        case L'{':
            ++balance;
            ++q;
            break;
        case L'}':
            --balance;
            ++q;
            break;
        case L'"':
        case L'\'':
        case L'/':
            // A '/' that starts no comment is no unit and is passed as one character.
            if (!skipQuietStringOrCommentAt(text, q, reporter))
                ++q;
            break;
        case L'\\':
            if (const size_t after = escapeEnd(t, q, length); after != q)
                q = after;
            else
                ++q;
            break;
        default: ++q;
        }
    }
    return balance < 0;
}

// Whether a '{' that starts a rule follows p before a ';', a '}' or a '/' that starts no comment:
// 1 it does, 0 it does not. A brace inside a quoted string, a comment or a parenthesis
// (url(x{y.png)) starts no rule. Without Counted the parentheses are not counted, and a '{'
// answers -1: only the count can tell whether it stands in one.
template <bool Counted>
int nestedRuleStartAt(const wchar_t *t, size_t p, size_t limit, StyleReporter &reporter)
{
    // Unsigned, so a ')' without its '(' must not take it below zero; a later '{' would otherwise
    // seem to stand inside a parenthesis.
    size_t parens = 0;
    for (;;) {
        if constexpr (Counted)
            p = findStyleChar<L'{', L'}', L';', L'/', L'(', L')', L'"', L'\'', L'\\'>(t, p, limit);
        else
            p = findStyleChar<L'{', L'}', L';', L'/', L'"', L'\'', L'\\'>(t, p, limit);
        if (p >= limit)
            return 0;
        const wchar_t ch = t[p];
        if (ch == L'{') {
            // In the uncounted form the parentheses were run over unseen. The answer -1 asks
            // isNestedRuleStart for the counted form, which starts again at the same place.
            if (!Counted)
                return -1;
            if (parens == 0)
                return 1;
        }
        if (ch == L'/' && p + 1 < limit && t[p + 1] == L'*') {
            const StyleText text{t, limit};
            skipStyleComment(text, p, nullptr, nullptr, commentQuiet, reporter);
            continue;
        }
        // A ';' or '}' ends the statement before any block, and a plain '/' belongs to a value
        // such as "12px/1.5". Each means that the colon before it was a declaration's.
        if (ch == L'}' || ch == L';' || ch == L'/')
            return 0;
        if (ch == L'(') {
            ++parens;
        } else if (ch == L')') {
            if (parens > 0)
                --parens;
        } else if (ch == L'"' || ch == L'\'') {
            // The string ends at its quote, at a line break or at the end, as the scanner reads it.
            ++p;
            while (p < limit && t[p] != ch && t[p] != L'\n' && t[p] != L'\r' && t[p] != L'\f') {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the string and an escaped line break does not spoil it.
                if (t[p] == L'\\' && p + 1 < limit)
                    ++p;
                ++p;
            }
            // A string without its closing quote answers 0: the text is then read as a
            // declaration, not as the selector of a nested rule.
            if (p >= limit || t[p] != ch)
                return 0;
        }
        if (ch == L'\\' && isValidCssEscape(t + p)) {
            const wchar_t *q = t + p;
            skipCssEscape(q);
            p = static_cast<size_t>(q - t);
            continue;
        }
        ++p;
    }
}

}  // namespace

// Gives the place of the character that ends the statement, not the one after it: a brace, or a
// ';' outside parentheses, or limit when there is none. In "color:url(a;b);" the scan stops at the
// '(' at 9, jumps over the url() to 14 and returns 14; the ';' at 11 is not seen as an end.
size_t styleStatementEnd(const wchar_t *t, size_t q, size_t limit, StyleReporter &reporter)
{
    const StyleText text{t, limit};
    uint64_t depth = 0;
    while (q < limit) {
        const size_t from = q;
        q = findStyleChar<L'(', L')', L'{', L'}', L';', L'"', L'\'', L'/', L'\\'>(t, q, limit);
        if (q >= limit)
            break;
        const wchar_t c = t[q];
        if (skipQuietStringOrComment(text, q, reporter))
            continue;
        if (const size_t after = escapeOrUrlEndAt(t, from, q, limit); after != q) {
            q = after;
            continue;
        }
        if (c == L'(') {
            ++depth;
        } else if (c == L')') {
            // A ')' too many is ignored, so it cannot make the next ';' look nested.
            if (depth > 0)
                --depth;
        } else if (c == L'{' || c == L'}' || (c == L';' && depth == 0)) {
            // Braces end the statement at every depth. An unclosed '(' thus hides later semicolons
            // but cannot run past the end of the block.
            return q;
        }
        ++q;
    }
    return limit;
}

// Answers p when no unquoted url() starts there. Otherwise it is the place after the ')', or, when
// that is missing, the place of the next '}' or limit. Callers tell the last two apart by looking
// at the character before the answer.
size_t unquotedUrlEnd(const wchar_t *t, size_t p, size_t limit)
{
    static constexpr wchar_t kUrl[] = L"url(";
    // The subtraction needs p at or below limit, being unsigned. A name character before p makes
    // the word longer than "url", as in "myurl(".
    if (limit - p < 4 || (p > 0 && isCssNameChar(t[p - 1])))
        return p;
    for (size_t i = 0; i < 4; ++i) {
        // Setting the 0x20 bit folds capital letters to small ones; '(' already has that bit and
        // stays as it is.
        if ((t[p + i] | 0x20) != kUrl[i] && t[p + i] != kUrl[i])
            return p;
    }
    size_t q = p + 4;
    while (q < limit && isCssWhiteSpace(t[q]))
        ++q;
    // A quoted url() is an ordinary notation: the callers go on into it and step over its string
    // as a string.
    if (q < limit && (t[q] == L'"' || t[q] == L'\''))
        return p;
    // The stop at '}' keeps an unclosed url( from taking the end of its block and the rules after
    // it.
    while (q < limit && t[q] != L')' && t[q] != L'}')
        ++q;
    return q < limit && t[q] == L')' ? q + 1 : q;
}

StyleSheetParser::StyleSheetParser(ParsedStyleSheet &sheet, StyleAtRuleCounts &counts, StyleReporter &reporter)
    : sheet(sheet), counts(counts), reporter(reporter), nesting(reporter)
{}

// Joins the prefix, the text of the caught exception and the support sentence into one message.
// The callers are catch blocks, so a fault in one range ends as a report and the reading of the
// enclosing range can go on.
void StyleSheetParser::internalError(int32_t id, const wchar_t *prefix, const Exception &caught)
{
    StrStore text(prefix);
    text.appendException(caught);
    text.append(textRow(TextRow::cssParserSupportSentence));
    reporter.internalError(id, text.getString());
}

// ---- A. The entry ----

void StyleSheetParser::parse(StyleParseArgs &a)
{
    try {
        // Thrown inside the try, so a missing text ends in internalError like other faults and
        // does not reach the caller of parse.
        if (a.styles == nullptr)
            throw Exception(L"StyleChecker::parseStyles(): a.styles is nullptr");
        // The readers index the text up to a.limit without asking for its length again; this is
        // where that becomes a valid bound.
        if (a.limit > a.styles->length())
            a.limit = a.styles->length();
        const int c = ctxId(a.context);
        bool page = false;
        // The inner ranges of parseStyleRule and readScopeDeclarations come with this flag set and
        // without their braces, but with the context of the block around them. Skipping this part
        // keeps parse from looking for a '{' that has been read already.
        if ((a.flags & parseDeclarationsOnly) == 0) {
            // Only a <style> block starts a new sheet: a nested rule keeps the counts, so that a
            // misplaced @import after one is still found.
            if ((a.flags & parseStyleElement) != 0 && (a.flags & parseNestedRule) == 0) {
                for (int k = StyleAtRuleCounts::sheetAtRules; k <= StyleAtRuleCounts::sheetImports; ++k)
                    counts[k] = 0;
                counts[StyleAtRuleCounts::declarationsAtSheetStart] = static_cast<int32_t>(sheet.declarationCount());
            }
            // The block's own braces are still ahead of the cursor here: braced makes openBlock
            // and closeBlock read them, and the flag sends what lies between to
            // parseDeclarationList.
            if (isDescriptorContext(c)) {
                a.flags |= parseDeclarationsOnly;
                a.braced = true;
            } else if (c == 8 || c == 23) {
                a.braced = true;
            } else if (isConditionalGroupContext(c)) {
                // A conditional group normally holds rules. Inside @function it holds
                // declarations, and as part of a nested rule it gets no brace handling here.
                if (isMediaInFunction(a))
                    a.flags |= parseDeclarationsOnly;
                if ((a.flags & parseNestedRule) == 0)
                    a.braced = true;
            } else if (c == 28) {
                // A @page is not marked as braced, since a page selector may come before its '{'.
                // parseStyleRule reads both, and a.blocks tells afterwards whether there was a
                // block.
                page = true;
            }
        }
        if (reporter.messageLimitReached())
            return;
        // cursor moves from here on while start stays: isExtraBlockClose takes the line of start
        // for the block's opening line, and blockstart is where the test for an empty block
        // begins.
        a.cursor = a.blockstart = a.start;
        a.more = true;
        if (a.braced)
            openBlock(a);
        // openBlock clears more when the block holds nothing. The cursor is then still at the '}',
        // which closeBlock takes below.
        if (a.more) {
            a.blocks = 0;
            parseStatements(a);
            // blocks counts the declaration blocks met while reading the statements. Zero after a
            // @page means its text ended before a '{'.
            if (page && a.blocks == 0) {
                const std::wstring name = a.atname != nullptr ? std::wstring(a.atname) : std::wstring();
                reporter.report(CheckMessage::cssPageBlockMissing, {.text1 = name.c_str()},
                                {name.empty() ? L"plain" : L"named"}, a.cursor, a.cursor + 1);
            }
        }
        if (a.braced)
            closeBlock(a);
    } catch (const Exception &e) {
        internalError(MessageId::styleSheetParseFault, L"20110411111: ", e);
    }
}

// ---- B. Statements ----

bool StyleParseArgs::holdsDeclarations() const
{
    // Goes by the context number alone: the flags of this range, parseDeclarationsOnly among them,
    // are not asked.
    const int c = ctxId(context);
    return c == 1 || c == 23 || isDescriptorContext(c);
}

LocStore StyleParseArgs::location() const
{
    LocStore where;
    // Without location data, or with a start past the text, the caller gets the location as
    // constructed.
    if (styles == nullptr || !styles->hasLocData() || start >= styles->length())
        return where;
    styles->getLocation(where, static_cast<int64_t>(start), 0);
    // The length takes in the character at limit as well: a start of 10 and a limit of 15 give 6.
    if (where.isValid())
        where.setLength(static_cast<int64_t>(limit - start) + 1);
    return where;
}

void StyleSheetParser::parseStatements(StyleParseArgs &a)
{
    try {
        // Copied now, because parseStyleRule clears the flag in a.flags while it works.
        const bool nested = (a.flags & parseNestedRule) != 0;
        const int c = ctxId(a.context);
        // For a nested rule the flag wins over both others, since the text at the cursor is a
        // selector and a block even where the enclosing range holds declarations.
        if ((a.flags & (parseDeclarationsOnly | parseStyleAttribute)) != 0 && !nested) {
            parseDeclarationList(a);
            return;
        }
        bool atRulesExpected = true;
        // In these contexts parseStyleRule skips the prelude: no selector is looked for, at-rules
        // are not dispatched, and reading starts with the block.
        if (!nested && (c == 19 || c == 55 || isMarginContext(c) || c == 9 || isFontFeatureValuesBlockContext(c) ||
                        c == 50 || c == 20 || c == 51 || isMediaInFunction(a)))
            atRulesExpected = false;
        a.statements = 0;
        // A nested rule is read once and not in a loop, because what follows it belongs to the
        // enclosing block, where parseDeclaration takes over again.
        const bool loop = !nested && (c == 1 || c == 23 || c == 8 || c == 52 || isConditionalGroupContext(c));
        if (!loop) {
            parseStyleRule(a, atRulesExpected);
            return;
        }
        for (;;) {
            const size_t before = a.cursor;
            // The answer true means that the list is over: the text or the block has ended, or the
            // message limit is reached.
            if (parseStyleRule(a, atRulesExpected) || a.cursor >= a.limit)
                return;
            // Every statement consumes text; a reader that did not is stepped past, never looped on.
            if (a.cursor == before)
                ++a.cursor;
        }
    } catch (const Exception &e) {
        // Caught here and not in parse, so parse still gets to closeBlock after a fault among the
        // statements.
        internalError(MessageId::styleStatementsParseFault, L"2019080500: ", e);
    }
}

// ---- C. One rule ----

bool StyleSheetParser::parseStyleRule(StyleParseArgs &a, bool atRulesExpected)
{
    // True ends the loop in parseStatements, so nothing more is read once no message could be
    // given.
    if (reporter.messageLimitReached())
        return true;
    ++a.statements;
    StyleSpan selector{static_cast<uint32_t>(a.cursor), static_cast<uint32_t>(a.cursor)};
    if (atRulesExpected) {
        // parseDeclaration puts the saved flags back after the nested rule. Until then a.nesting
        // is what shows that the rule stands in a block, and readRulePrelude uses it to leave that
        // block's '}' alone.
        a.flags &= ~parseNestedRule;
        // True means there was no rule to read: the end of the text, or a '}' left for the block
        // around.
        if (readRulePrelude(a, selector))
            return true;
    }
    StyleSpan block;
    size_t openBrace = std::wstring_view::npos;
    // The cursor is past the whole block when this returns. What happens to the contents below
    // cannot change where the next statement starts.
    const bool noBlock = parseDeclarationBlock(a, selector, block, openBrace);
    // A @page may go without a selector, and where no prelude was read an empty selector is
    // expected. An empty block without a selector is left to the empty-block warning.
    if (atRulesExpected && selector.empty() && !block.empty() && a.context != Ctx::page) {
        reporter.report(CheckMessage::cssSelectorMissing, {}, {}, block.begin, block.end);
    }
    // The record is made before the contents are read, since the declarations in them are attached
    // to it, and it is made even without a block, so the selector is still parsed.
    StyleRule *rule = addStyleRule(&a, *a.styles, selector, 0);
    if (!noBlock) {
        ++a.blocks;
        // The range is the text between the braces, with the new rule as owner of its
        // declarations. Its parent is a's parent, not a: the contents count as standing at a's
        // level, which isMediaInFunction and isScopeBody depend on.
        StyleParseArgs inner(*a.styles, block.begin, block.end, rule, a.context, parseDeclarationsOnly);
        inner.atname = a.atname;
        inner.inherited = a.inherited;
        inner.nesting = a.nesting;
        inner.parent = a.parent;
        const size_t at = openBrace != std::wstring_view::npos ? openBrace : block.begin;
        // The level counts as entered while this object lives and tests false when the nesting is
        // too deep. The contents are then left unparsed, which bounds the recursion through parse.
        StyleNesting::Level level(nesting, StyleReporter::Nesting::blocks, at, at + 1);
        if (level)
            parse(inner);
    }
    // White space after the last rule must not start another round, so it is passed before the end
    // is tested.
    skipSpaceAndComments(a);
    return a.cursor >= a.limit;
}

StyleRule *StyleSheetParser::addStyleRule(StyleParseArgs *a, const StrStoreEx &source, StyleSpan selector,
                                          uint32_t creationFlags)
{
    StyleRuleArgs args(a, source, selector, creationFlags);
    return addStyleRule(args);
}

StyleRule *StyleSheetParser::addStyleRule(StyleRuleArgs &args)
{
    StyleRule *rule = sheet.addRule();
    // The rule goes back both as the return value and in the arguments, for callers that pass a
    // StyleRuleArgs of their own.
    args.rule = rule;
    rule->source = args.source;
    rule->selector = args.selector;
    // A rule read from a sheet gets its context and its owner from the parse arguments, and the
    // owner lists it as a child. A rule made for a selector part has no parse arguments and takes
    // the part's rule as parent.
    if (StyleParseArgs *a = args.parseArgs; a != nullptr) {
        rule->rulecontext = a->context;
        rule->setOwnerRule(a->rule);
        if (a->rule != nullptr)
            a->rule->addChildRule(rule);
        if (a->isAmpRuntimeStyle() && reporter.ampDocument())
            rule->setAmpRuntimeRule();
    } else if (args.parentPart != nullptr) {
        rule->setParentRule(args.parentPart->getRule());
    }
    // The argument kinds decide what the selector list may hold: set before it is parsed.
    rule->applyOrigin(args.origin);
    // A style attribute has no selector text to read.
    if (rule->isStyleAttributeRule())
        return rule;
    // Reads the list at once, so the selector messages come before those of the rule's block. An
    // empty selector returns from there without records.
    StyleSelectorParser(sheet, reporter).parseSelectorList(*rule);
    return rule;
}

// ---- D. The selector text of a rule ----

// A @scope block, or a conditional group rule in one (as in a style rule's block): its
// declarations apply to the scoping root.
static bool isScopeBody(const StyleParseArgs &a)
{
    for (const StyleParseArgs *block = &a; block != nullptr; block = block->parent) {
        // Tested before the group test, since @scope is itself one of the groups. For a @media in
        // a @scope the walk goes from media to scope and answers true; with a style context in
        // between it ends with false.
        if (block->context == Ctx::scope)
            return true;
        if (!isConditionalGroupContext(ctxId(block->context)))
            return false;
    }
    return false;
}

// The length of a "<!--" or "-->" at a's cursor that the sheet's top level passes over as
// browsers do, or 0. A sheet of its own keeps its "<!--" a selector, named for what it is.
static size_t topLevelCommentMarkLength(const StyleParseArgs &a)
{
    // These conditions together mean the top level of a sheet: no owner rule, no nesting, no
    // enclosing at-rule block. Deeper down the same characters are ordinary selector text.
    if (a.rule != nullptr || a.nesting != 0 || a.parent != nullptr || ctxId(a.context) != 1 ||
        (a.flags & parseNestedRule) != 0)
        return 0;
    const wchar_t *t = a.styles->getString() + a.cursor;
    // Compared before the characters are, so that neither mark is read past the end of the range.
    const size_t left = a.limit - a.cursor;
    if (left >= 3 && t[0] == L'-' && t[1] == L'-' && t[2] == L'>')
        return 3;
    if ((a.flags & parseStyleElement) != 0 && left >= 4 && std::wmemcmp(t, L"<!--", 4) == 0)
        return 4;
    return 0;
}

// Passes over what may stand before a rule: at-rules, stray semicolons and braces, comment marks
// and misplaced declarations. The answer false means a selector was found, with the cursor at its
// '{' or at the limit; true means there is no further rule here, with the cursor at the end or,
// inside a block, at its '}'.
bool StyleSheetParser::readRulePrelude(StyleParseArgs &a, StyleSpan &selector)
{
    const wchar_t *t = a.styles->getString();
    const int c = ctxId(a.context);
    selector = StyleSpan{static_cast<uint32_t>(a.cursor), static_cast<uint32_t>(a.cursor)};
    const bool scopeBody = isScopeBody(a);
    for (;;) {
        skipSpaceAndComments(a);
        if (a.cursor >= a.limit)
            return true;
        const wchar_t ch = t[a.cursor];
        // In context 1 a '}' may be a stray one at the top level, which is handled further down.
        // Here it normally closes the block and is left for closeBlock, unless its indentation
        // shows that the block goes on.
        if (ch == L'}' && c != 1) {
            if (!closesOnBrace(c) || !isExtraBlockClose(a, a.cursor))
                return true;
            reporter.report(CheckMessage::cssExtraRightBrace, {}, {}, a.cursor, a.cursor + 1);
            ++a.cursor;
            continue;
        }
        if (ch == L'@' && !(a.context == Ctx::page && a.statements == 1)) {
            dispatchAtRule(a);
            continue;
        }
        if (ch == L';') {
            reporter.report(CheckMessage::cssExtraSemicolon, {}, {}, a.cursor, a.cursor + 1);
            ++a.cursor;
            continue;
        }
        // Has to come before the reading of declarations and selectors, which would take "-->" as
        // text of theirs. The first character is tested here to save the call for other text.
        if (const size_t length = ch == L'-' || ch == L'<' ? topLevelCommentMarkLength(a) : 0; length != 0) {
            a.cursor += length;
            continue;
        }
        // Reached in context 1 alone. With nesting the brace closes the rule around this one; at
        // the top level there is nothing to close, so it is reported and passed.
        if (ch == L'}') {
            if (a.nesting != 0)
                return true;
            reporter.report(CheckMessage::cssExtraRightBrace, {}, {}, a.cursor, a.cursor + 1);
            ++a.cursor;
            continue;
        }
        // The same text means two things: in a @scope block a bare declaration becomes part of a
        // rule, in the other groups it is reported and dropped. Either reader moves the cursor
        // only when it answers true.
        if (scopeBody && readScopeDeclarations(a))
            continue;
        if (!scopeBody && skipDeclarationAmongRules(a))
            continue;
        const size_t start = a.cursor;
        const StyleText text{t, a.limit};
        // The scan looks for the brace that ends the selector. Colons are stops as well, just to
        // notice a property name where a selector is expected.
        size_t p = start;
        while ((p = findStyleChar<L'{', L'}', L'"', L'\'', L'/', L'\\', L':'>(t, p, a.limit)) < a.limit &&
               t[p] != L'{' && t[p] != L'}') {
            // A brace or a colon in a string or a comment of the selector is none.
            if (t[p] == L'"' || t[p] == L'\'') {
                const size_t before = p;
                if (readStyleQuoted(text, p, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) && p > before)
                    continue;
                // A quote that cannot be read as a string is passed as one character, by the ++p
                // at the loop's end.
                p = before;
            } else if (t[p] == L'/' && p + 1 < a.limit && t[p + 1] == L'*') {
                skipStyleComment(text, p, nullptr, nullptr, commentQuiet, reporter);
                continue;
            }
            if (const size_t after = escapeEnd(t, p, a.limit); after != p) {
                p = after;
                continue;
            }
            // The first colon of "::" is passed over, since a pseudo-element is no sign of a
            // declaration.
            if (t[p] == L':' && !(p + 1 < a.limit && t[p + 1] == L':')) {
                // The name is the whole text since the start, so "color:red {" is noticed but ".a
                // color:red {" is not. The word after the colon is looked up too: an element that
                // shares its name with a property may carry a pseudo-class.
                const size_t nameEnd = trimEnd(a, start, p);
                const std::wstring_view name(t + start, nameEnd - start);
                size_t after = p + 1;
                size_t wordEnd = after;
                while (wordEnd < a.limit && (isCssNameChar(t[wordEnd])))
                    ++wordEnd;
                // Only a name as short as a property's is looked up: a long selector list with a
                // colon in every selector must not be copied once per colon.
                if (!name.empty() && name.size() <= kLongestPropertyName && reporter.isKnownPropertyName(name) &&
                    !reporter.isKnownPseudoClassName(std::wstring_view(t + after, wordEnd - after))) {
                    const std::wstring quoted(name);
                    reporter.report(CheckMessage::cssPropertyWhereSelector, {.text1 = quoted.c_str()}, {}, start,
                                    nameEnd);
                }
            }
            ++p;
        }
        // Text that ends without a brace counts as a selector as well; parseDeclarationBlock then
        // finds no '{' and reports the missing block.
        if (p >= a.limit || t[p] == L'{') {
            ++counts[StyleAtRuleCounts::styleRules];
            selector = StyleSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(trimEnd(a, start, p))};
            a.cursor = p;
            return false;
        }
        // A '}' after selector text.
        if (closesOnBrace(c)) {
            if (!onlySpaceAndComments(a, start, p)) {
                // A rule that lost its '{' ends at this '}', not the block around it.
                // So does a rule's rest after a '}' too many: by its indentation, this '}' was
                // the rule's.
                if (reportStrayText(a, start, trimEnd(a, start, p), p) || isExtraBlockClose(a, p)) {
                    a.cursor = p + 1;
                    continue;
                }
            } else if (a.blocks == 0 && onlySpaceAndComments(a, a.blockstart, p)) {
                reportEmptyBlock(a, a.blockstart, p, 0);
            }
            // The brace stays unread for closeBlock.
            a.cursor = p;
            return true;
        }
        // The text before a stray '}' has no block: report it and read on after the brace.
        a.cursor = p + 1;
        reportStrayText(a, start, start + 1, p);
    }
}

// A name, a colon and a statement that ends without a block: a declaration, as a browser reads
// it where rules and declarations may both stand.
bool StyleSheetParser::startsBareDeclaration(const StyleParseArgs &a, size_t p) const
{
    const wchar_t *t = a.styles->getString();
    // Escapes and characters outside ASCII end the name here, so a property written with them is
    // not taken for a bare declaration.
    const size_t nameEnd = skipAsciiNameChars(t, p, a.limit);
    if (nameEnd == p || (t[p] >= L'0' && t[p] <= L'9'))
        return false;
    const size_t colon = skipSpace(a, nameEnd);
    if (colon >= a.limit || t[colon] != L':')
        return false;
    const size_t end = statementEnd(a, colon + 1);
    // "color:red;" ends at its ';' and counts. "a:hover{" ends at the brace and is a rule. A
    // declaration cut off by the end of the text counts as well.
    return end >= a.limit || t[end] != L'{';
}

// A top-level conditional group or @starting-style block holds only rules: a browser reads a
// declaration there as one and drops it, and the rule after it stands. It is not a selector.
bool StyleSheetParser::skipDeclarationAmongRules(StyleParseArgs &a)
{
    const int c = ctxId(a.context);
    if (!(isConditionalGroupContext(c) || c == 52) || !startsBareDeclaration(a, a.cursor))
        return false;
    const size_t start = a.cursor;
    // The scan starts at the name this time and meets the same end, since a plain name and its
    // colon hold none of the stopping characters.
    const size_t end = std::min(statementEnd(a, start), a.limit);
    const std::wstring name = a.atname != nullptr ? std::wstring(a.atname) : std::wstring();
    reporter.report(CheckMessage::cssDeclarationAmongRules, {.text1 = name.c_str()},
                    {name.empty() ? L"plain" : L"named"}, start, trimEnd(a, start, end));
    // A ';' belongs to the dropped declaration, while a '}' is left for the block it closes.
    a.cursor = end < a.limit && a.styles->getString()[end] == L';' ? end + 1 : end;
    return true;
}

// Declarations directly in a @scope block apply to the scoping root, as if in a rule of their own
// with the selector :where(:scope). A run of them is read as such a rule.
bool StyleSheetParser::readScopeDeclarations(StyleParseArgs &a)
{
    const wchar_t *t = a.styles->getString();
    const auto startsDeclaration = [&](size_t q) { return startsBareDeclaration(a, q); };
    const size_t start = a.cursor;
    if (!startsDeclaration(start))
        return false;
    size_t end = start;
    // In "a:b; c:d; p{}" the loop takes two declarations and stops at "p", which has no colon. end
    // then lies after the second ';', and the rule is left for the caller.
    for (size_t q = start; q < a.limit && startsDeclaration(q);) {
        end = statementEnd(a, q);
        // startsBareDeclaration has ruled out a '{' at the end, so what is not a ';' here is a '}'
        // or the end of the text, and the run is over.
        if (end >= a.limit || t[end] != L';')
            break;
        a.cursor = ++end;
        skipSpaceAndComments(a);
        q = a.cursor;
    }
    // The empty span at the start gives the rule no selector text, so the selector parser makes
    // nothing for it, while the declarations still get an owner.
    StyleRule *rule =
        addStyleRule(&a, *a.styles, StyleSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(start)}, 0);
    ++a.blocks;
    StyleParseArgs inner(*a.styles, start, end, rule, a.context, parseDeclarationsOnly);
    inner.atname = a.atname;
    inner.inherited = a.inherited;
    inner.nesting = a.nesting;
    inner.parent = a.parent;
    parse(inner);
    // The cursor ran ahead over white space and comments to look for a further declaration. It
    // goes back to the end of the run, and readRulePrelude passes over them again.
    a.cursor = end;
    return true;
}

// ---- E. At-rules ----

void StyleSheetParser::dispatchAtRule(StyleParseArgs &a)
{
    const int c = ctxId(a.context);
    if (c == 19 || c == 23 || c == 55)
        reportInvalidNestedAtRule(a, a.cursor, 0);
    checkStyleAtRule(a, false);
}

// Gives the place after the at-rule: past a ';' outside braces, or past the '}' that brings the
// depth to zero. For "a{b;c}d" the ';' at 3 lies at depth 1 and is passed, and the '}' at 5 gives
// 6. When the text ends first, the error is put at start and the end is returned.
size_t skipAtRuleRest(const wchar_t *text, size_t start, size_t limit, StyleReporter &reporter)
{
    const StyleText t{text, limit};
    size_t p = start;
    uint64_t depth = 0;
    for (;;) {
        while (p < limit && text[p] != L';' && text[p] != L'/' && text[p] != L'{' && text[p] != L'}' &&
               text[p] != L'\'' && text[p] != L'"' && text[p] != L'(' && text[p] != 0)
            ++p;
        if (p >= limit || text[p] == 0) {
            reporter.engineError(356, L"", start, start + 1);
            return p;
        }
        switch (text[p]) {
        case L';':
            ++p;
            if (depth == 0)
                return p;
            break;
        case L'{':
            ++depth;
            ++p;
            break;
        case L'}':
            // A '}' met before any '{' also ends the rule and is taken along, since the depth is
            // zero after it.
            if (depth > 0)
                --depth;
            ++p;
            if (depth == 0)
                return p;
            break;
        case L'(': {
            // An unquoted url() may hold a ';' or a brace (@import url(a;b.css);).
            const size_t url = p >= 3 ? p - 3 : p;
            const size_t end = url < p ? unquotedUrlEnd(text, url, limit) : url;
            // An unclosed url( is passed by its '(' alone, so that a ';' further on can still end
            // the at-rule.
            p = end > url && text[end - 1] == L')' ? end : p + 1;
            break;
        }
        case L'/':
            if (p + 1 < limit && text[p + 1] == L'*') {
                // The loop takes comments that follow each other directly, as long as the reader
                // says it has read one.
                while (skipStyleComment(t, p, nullptr, nullptr, commentQuiet, reporter)) {
                }
            } else {
                ++p;
            }
            break;
        default: {
            const size_t before = p;
            if (!readStyleQuoted(t, p, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || p == before)
                p = before + 1;
            break;
        }
        }
    }
}

// ---- F. A rule's declaration block ----

bool StyleSheetParser::parseDeclarationBlock(StyleParseArgs &a, StyleSpan selector, StyleSpan &block, size_t &openBrace)
{
    // Finds where a rule's block ends without reading its declarations. The answer true means that
    // the text ended with no '{' at all; otherwise block holds what lies between the braces and
    // the cursor is past the '}', or at the limit when it is missing.
    const wchar_t *t = a.styles->getString();
    const StyleText text{t, a.limit};
    block = StyleSpan{};
    openBrace = std::wstring_view::npos;
    skipSpaceAndComments(a);
    if (a.cursor < a.limit && t[a.cursor] == L'{') {
        openBrace = a.cursor;
        ++a.cursor;
    }
    a.cursor = skipSpace(a, a.cursor);
    // Doubled opening braces are reported and dropped. openBrace keeps the first one, which later
    // messages point at.
    while (a.cursor < a.limit && t[a.cursor] == L'{') {
        reporter.engineError(462, L"left curly brace", a.cursor, a.cursor + 1);
        a.cursor = skipSpace(a, a.cursor + 1);
    }
    if (a.cursor >= a.limit) {
        if (!selector.empty()) {
            if (reporter.referenceLinks())
                reporter.report(CheckMessage::cssDeclarationBlockMissing, {}, {}, selector.begin, selector.end);
            else
                reporter.report(CheckMessage::cssDeclarationBlockMissing, {}, {L"plain"}, selector.begin, selector.end);
        }
        // With a '{' there is still a block, though an empty one, and the steps below report its
        // missing '}'.
        if (openBrace == std::wstring_view::npos)
            return true;
    }
    const size_t contentsStart = a.cursor;
    size_t p = contentsStart;
    StyleBracketCount braces(L'{', L'}');
    bool closed = false;
    size_t runStart = contentsStart;  // the text since the last brace, at any depth
    bool lostBrace = false;           // a nested rule that lost its '{' has been seen
    // The blocks this one holds that lie this many levels down are never parsed: past the
    // limit. Their '{' is where the scan steps over them as the first scan that met them did.
    const int depth = nesting.depth(StyleReporter::Nesting::blocks);
    // The scan of an outer rule and that of a rule within it reach the same absolute level with
    // different values here: one level further in, the value is one less. Both therefore meet the
    // same '{'. At the greatest depth it is 0, and the first '{' met is stepped over.
    const uint64_t skippedLevel =
        depth < StyleNesting::maxBlocks ? static_cast<uint64_t>(StyleNesting::maxBlocks - depth) : 0;
    size_t skippedOpen = std::wstring_view::npos;  // the '{' of the one being read the first time
    bool lostBefore = false;
    while (p < a.limit) {
        const size_t from = p;
        p = findStyleChar<L'{', L'}', L'"', L'\'', L'/', L'\\', L'('>(t, p, a.limit);
        if (p >= a.limit)
            break;
        const wchar_t ch = t[p];
        if (ch == L'{' || ch == L'}') {
            // The answer for the whole text is kept and costs nothing after the first time, so it
            // is asked first. In a text whose braces balance, the statements are not searched for
            // a lost '{'.
            lostBrace = lostBrace || (holdsCloserTooMany(a) && holdsRuleWithoutBrace(a, runStart, p));
            runStart = p + 1;
        }
        if (ch == L'"' || ch == L'\'') {
            size_t q = p;
            if (!readStyleQuoted(text, q, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || q == p) {
                // The block of each enclosing rule is scanned again: report the string once.
                if (unterminatedQuotes.insert(p).second) {
                    const wchar_t quote[2] = {ch, 0};
                    reporter.report(CheckMessage::cssUnterminatedString, {.text1 = quote}, {}, p + 1, p + 2);
                }
                q = p + 1;
            }
            p = q;
        } else if (ch == L'/' && p + 1 < a.limit && t[p + 1] == L'*') {
            while (skipStyleComment(text, p, nullptr, nullptr,
                                    commentQuiet | commentSkipSpaceAfter | commentMoveOnSpace, reporter)) {
            }
        } else if (const size_t after = escapeOrUrlEndAt(t, from, p, a.limit); after != p) {
            p = after;
        } else if (ch == L'{' && braces.level() == skippedLevel && skippedOpen == std::wstring_view::npos) {
            // The block was measured by the scan of an enclosing rule. Jumping to its '}' saves
            // walking the deep part once more for every rule around it. The brace count stays as
            // it is, since opener and closer are both passed.
            if (const auto known = skippedBlocks.find(p); known != skippedBlocks.end()) {
                lostBrace = lostBrace || known->second.lostBrace;
                p = known->second.close + 1;
                runStart = p;
                continue;
            }
            skippedOpen = p;
            // What was found so far is set aside, so that the entry stored for this block says
            // what the block itself holds. The two are joined again at its '}'.
            lostBefore = lostBrace;
            lostBrace = false;
            // Called for the count; the answer does not matter for an opener.
            braces.closes(ch);
            ++p;
        } else if (ch == L'}' && skippedOpen != std::wstring_view::npos && braces.level() == skippedLevel + 1) {
            // Stores the closing place together with the lost-brace mark, so that a later scan
            // that jumps over the block reaches the same decision about its own '}' as one that
            // had read it.
            skippedBlocks.emplace(skippedOpen, SkippedBlock{p, lostBrace});
            skippedOpen = std::wstring_view::npos;
            lostBrace = lostBefore || lostBrace;
            braces.closes(ch);
            ++p;
        } else if (braces.closes(ch)) {
            // The '}' that a nested rule without its '{' left over: by its indentation this one
            // is it, and the rule's own follows.
            if (!lostBrace || openBrace == std::wstring_view::npos || !isExtraClose(a, openBrace, p)) {
                closed = true;
                break;
            }
            lostBrace = false;
            ++p;
        } else {
            ++p;
        }
    }
    // An escape at the very end may carry p past the limit.
    const size_t contentsEnd = std::min(p, a.limit);
    if (closed) {
        a.cursor = contentsEnd + 1;
    } else {
        reportMissingRightBrace(a, openBrace, contentsStart);
        // Without a '}' the rest of the range belongs to the block, so the caller finds nothing
        // after it.
        a.cursor = a.limit;
    }
    block = StyleSpan{static_cast<uint32_t>(contentsStart), static_cast<uint32_t>(contentsEnd)};
    // For a @page the warning is the one of its context; for other rules it is the general one,
    // which names no at-rule.
    if (openBrace != std::wstring_view::npos && onlySpaceAndComments(a, contentsStart, contentsEnd))
        reportEmptyBlock(a, openBrace, closed ? contentsEnd + 1 : contentsEnd, a.context == Ctx::page ? 1 : 0);
    return false;
}

// ---- G, H. Declarations ----

void StyleSheetParser::parseDeclarationList(StyleParseArgs &a)
{
    bool ended = false;
    while (!ended && a.cursor < a.limit && !reporter.messageLimitReached()) {
        const size_t before = a.cursor;
        parseDeclaration(a, ended);
        // A call that neither ended the list nor moved the cursor would repeat for ever, so one
        // character is given up.
        if (!ended && a.cursor == before)
            ++a.cursor;
    }
}

// Reads what stands at the cursor in a block: an at-rule, a declaration or a nested rule. The
// characters of the name are examined until a colon, a '{' or an end decides which it is. ended
// tells parseDeclarationList that the range or the block is over, and a '}' is left unread.
void StyleSheetParser::parseDeclaration(StyleParseArgs &a, bool &ended)
{
    const wchar_t *t = a.styles->getString();
    skipSpaceAndComments(a);
    const size_t declStart = a.cursor;
    if (declStart < a.limit && t[declStart] == L'@') {
        // This call only reports an at-rule that is out of place; the next one reads it in either
        // case.
        checkNestedAtRule(a, declStart);
        checkStyleAtRule(a, true);
        if (a.cursor <= declStart)
            a.cursor = declStart + 1;
        return;
    }
    if (declStart >= a.limit || t[declStart] == L'}') {
        ended = true;
        return;
    }
    if (isSelectorStart(t[declStart])) {
        // A nested rule that lost its '{' (selector text, then a declaration) ends at its '}'.
        const size_t stop = statementEnd(a, declStart);
        // Selector text that runs up to a '{' is an ordinary nested rule and is read below. Other
        // ends leave the question whether a declaration follows the selector directly.
        if (stop >= a.limit || t[stop] != L'{') {
            if (const size_t open = missingLeftBraceAt(a, declStart, stop); open != std::wstring_view::npos) {
                reporter.report(CheckMessage::cssStrayText, {}, {L"rule"}, open, open + 1);
                uint64_t depth = 0;
                // Goes to the '}' that belongs to the broken rule. In ".a color:red; .b{x:y} }"
                // the block of .b takes the depth to 1 and back to 0, and the next '}' is the one
                // that ends the skipping.
                for (size_t q = stop; q < a.limit; q = statementEnd(a, q + 1)) {
                    if (t[q] == L'{') {
                        ++depth;
                    } else if (t[q] == L'}') {
                        if (depth == 0) {
                            a.cursor = q + 1;
                            return;
                        }
                        --depth;
                    }
                }
                a.cursor = a.limit;
                ended = true;
                return;
            }
        }
    }
    const StyleText text{t, a.limit};
    // Set once a character is met that does not belong in a plain name. After that a colon no
    // longer ends the name: "a.b:hover" is a selector, not a property.
    bool suspect = false;
    size_t lastColon = std::wstring_view::npos;
    size_t nameEnd = std::wstring_view::npos;
    size_t p = declStart;
    while (p < a.limit) {
        const wchar_t ch = t[p];
        if (!isDeclarationClassChar(ch)) {
            // Runs over name characters in blocks. The first one is passed in any case, since it
            // may be a space or another character the table leaves out.
            p = skipAsciiNameChars(t, p + 1, a.limit);
            continue;
        }
        switch (ch) {
        case L'"':
        case L'\'': {
            suspect = true;
            const size_t before = p;
            if (!readStyleQuoted(text, p, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || p == before)
                p = before + 1;
            continue;
        }
        case L'#':
        case L'*':
            // As the first character before a letter these may be a hack mark, as in "*zoom:1",
            // which makeDeclaration deals with. Elsewhere they point to a selector.
            if (!(p == declStart && p + 1 < a.limit && isAsciiLetter(t[p + 1])))
                suspect = true;
            ++p;
            continue;
        case L'\\': p = std::max(escapeEnd(t, p, a.limit), p + 1); continue;
        case L'/':
            if (p + 1 < a.limit && t[p + 1] == L'*') {
                if (nameEnd == std::wstring_view::npos)
                    nameEnd = p;
                while (
                    skipStyleComment(text, p, nullptr, nullptr, commentSkipSpaceAfter | commentMoveOnSpace, reporter)) {
                }
            } else {
                ++p;
            }
            continue;
        case L':': {
            // "--name:" always starts a declaration, even where a '{' follows: its value may hold blocks.
            const bool custom = !suspect && isCustomPropertyStart(a, declStart, p);
            // The text after the colon decides. In "a:hover{" a '{' comes first, so the colon is
            // kept in lastColon and the scan goes on to the brace. In "color:red;" the ';' comes
            // first and the value is read.
            if (!suspect && (custom || !isNestedRuleStart(a, p))) {
                if (nameEnd == std::wstring_view::npos)
                    nameEnd = p;
                size_t q = skipSpace(a, p + 1);
                while (q < a.limit && t[q] == L':') {
                    reporter.engineError(462, L"colon", q, q + 1);
                    q = skipSpace(a, q + 1);
                }
                a.cursor = q;
                skipSpaceAndComments(a);
                readValue(a, declStart, nameEnd, a.cursor, custom, ended);
                return;
            }
            lastColon = p;
            ++p;
            continue;
        }
        case L'{': {
            // A nested style rule (CSS nesting): read it as a rule from the declaration's start.
            const uint32_t savedFlags = a.flags;
            // The rule is read again from its first character, by the same code as a top-level
            // one. The raised nesting tells that code it is inside a block, and the flags are put
            // back because parseStatements changes them.
            ++a.nesting;
            a.cursor = declStart;
            a.flags = parseNestedRule | parseStyleElement;
            parseStatements(a);
            a.flags = savedFlags;
            --a.nesting;
            // If nothing was read, as when the message limit is reached, going on after the '{'
            // keeps the list moving.
            if (a.cursor <= declStart)
                a.cursor = p + 1;
            return;
        }
        case L';':
        case L'}':
        case L'<': break;
        default:
            suspect = true;
            ++p;
            continue;
        }
        // Reached for ';', '}' and '<' alone; the other cases continue the loop or return.
        break;
    }
    // No colon ends the name.
    const size_t stop = std::min(p, a.limit);
    // Nothing stands before the ';', so this is an empty declaration and no missing colon.
    if (stop < a.limit && t[stop] == L';' && stop == declStart) {
        a.cursor = stop;
        skipEmptyDeclarations(a);
        return;
    }
    reportMissingColon(a, declStart, stop);
    if (stop < a.limit && t[stop] == L';') {
        a.cursor = stop + 1;
    } else {
        // A '}' or '<' stays unread and ends the list, as does the end of the range.
        a.cursor = stop;
        ended = true;
    }
    // A colon was met but could not be trusted to end a name. The text up to the last such colon
    // is still recorded as a declaration, besides the message above.
    if (lastColon != std::wstring_view::npos) {
        const size_t valueStart = skipSpace(a, lastColon + 1);
        makeDeclaration(a, declStart, lastColon, valueStart, std::max(valueStart, trimEnd(a, valueStart, stop)), 0);
    }
}

bool StyleSheetParser::isCustomPropertyStart(const StyleParseArgs &a, size_t declStart, size_t colon) const
{
    const wchar_t *t = a.styles->getString();
    // The length is tested first, so both dashes lie before the colon.
    if (colon < declStart + 2 || t[declStart] != L'-' || t[declStart + 1] != L'-')
        return false;
    size_t p = declStart + 2;
    while (p < colon) {
        if (p = skipAsciiNameChars(t, p, colon); p == colon)
            break;
        if (t[p] == L'\\' && isValidCssEscape(t + p)) {
            const wchar_t *q = t + p;
            skipCssEscape(q);
            p = static_cast<size_t>(q - t);
        } else if (isCssNameChar(t[p])) {
            ++p;
        } else {
            break;
        }
    }
    if (p == colon)
        return true;
    const StyleText text{t, colon};
    for (;;) {
        const size_t before = p;
        skipStyleComment(text, p, nullptr, nullptr, commentQuiet | commentMoveOnSpace, reporter);
        if (p == before)
            break;
    }
    return p == colon;
}

size_t StyleSheetParser::balancedRunEnd(StyleParseArgs &a, size_t open)
{
    const wchar_t *t = a.styles->getString();
    const StyleText text{t, a.limit};
    const wchar_t opener = t[open];
    const uint8_t bit = opener == L'(' ? 0x1 : opener == L'[' ? 0x2 : 0x4;
    // Once an opener of this kind has run to the limit without its closer, later ones in this
    // range get the same answer unread. Otherwise a text of many unclosed brackets would be
    // scanned to its end for each of them.
    if ((a.unclosedRuns & bit) != 0)
        return std::wstring_view::npos;
    const size_t end = opener == L'('   ? bracketRunEnd<L'(', L')'>(text, open + 1, reporter)
                       : opener == L'[' ? bracketRunEnd<L'[', L']'>(text, open + 1, reporter)
                                        : bracketRunEnd<L'{', L'}'>(text, open + 1, reporter);
    if (end == std::wstring_view::npos)
        a.unclosedRuns |= bit;
    return end;
}

// Finds the end of the value at a ';', a '}' or the limit outside strings, comments and brackets,
// and then makes the record. custom adds '{' and '[' to the stops, so in "--x:{a;b};" the first
// ';' stays inside the value.
void StyleSheetParser::readValue(StyleParseArgs &a, size_t declStart, size_t nameEnd, size_t valueStart, bool custom,
                                 bool &ended)
{
    const wchar_t *t = a.styles->getString();
    const StyleText text{t, a.limit};
    uint32_t flags = 0;
    // Stays npos until the end is known. "!important" sets it early, and the places below must not
    // move it then, or the mark would become part of the value.
    size_t valueEnd = std::wstring_view::npos;
    size_t p = valueStart;
    for (;;) {
        p = custom ? findStyleChar<L';', L'!', L'/', L'"', L'\'', L'(', L'}', L'\\', L'{', L'['>(t, p, a.limit)
                   : findStyleChar<L';', L'!', L'/', L'"', L'\'', L'(', L'}', L'\\'>(t, p, a.limit);
        if (p >= a.limit) {
            if (valueEnd == std::wstring_view::npos)
                valueEnd = trimEnd(a, valueStart, a.limit);
            a.cursor = a.limit;
            ended = true;
            break;
        }
        const wchar_t ch = t[p];
        if (ch == L'!') {
            readImportant(a, flags, valueEnd, p);
        } else if (ch == L'"' || ch == L'\'') {
            const size_t before = p;
            if (!readStyleQuoted(text, p, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || p == before)
                p = before + 1;
        } else if (ch == L'(' || ch == L'{' || ch == L'[') {
            // A function notation runs to its matching ')', a block of a custom property's value to
            // its closer; an unquoted url() holds no comment and no string.
            const size_t url = ch == L'(' && p >= 3 && (t[p - 1] | 0x20) == L'l' ? p - 3 : p;
            size_t end = url < p ? unquotedUrlEnd(t, url, a.limit) : url;
            // Covers text that is no unquoted url() as well as one without its ')': in both cases
            // the matching closer is looked for instead.
            if (end == url || t[end - 1] != L')')
                end = balancedRunEnd(a, p);
            // An opener without its closer is passed as one character, so the next ';' still ends
            // the declaration.
            p = end != std::wstring_view::npos ? end : p + 1;
        } else if (ch == L'/') {
            if (p + 1 < a.limit && t[p + 1] == L'*') {
                while (
                    skipStyleComment(text, p, nullptr, nullptr, commentSkipSpaceAfter | commentMoveOnSpace, reporter)) {
                }
            } else {
                ++p;
            }
        } else if (ch == L'\\') {
            p = std::max(escapeEnd(t, p, a.limit), p + 1);
        } else if (ch == L';') {
            if (valueEnd == std::wstring_view::npos)
                valueEnd = trimEnd(a, valueStart, p);
            a.cursor = p + 1;
            skipSpaceAndComments(a);
            // Further semicolons are taken here, so that the next declaration starts at its name.
            skipEmptyDeclarations(a);
            if (a.cursor >= a.limit)
                ended = true;
            break;
        } else {  // '}'
            if (valueEnd == std::wstring_view::npos)
                valueEnd = trimEnd(a, valueStart, p);
            a.cursor = p;
            ended = true;
            break;
        }
    }
    // In "color: !important" the value starts at 7, but readImportant trims back over the space to
    // 6. The larger of the two gives an empty value instead of a negative length.
    makeDeclaration(a, declStart, nameEnd, valueStart, std::max(valueStart, valueEnd), flags);
}

// An empty declaration is valid CSS, so a run of semicolons where a declaration could start is
// only worth a warning, one per run.
void StyleSheetParser::skipEmptyDeclarations(StyleParseArgs &a)
{
    const wchar_t *t = a.styles->getString();
    if (a.cursor >= a.limit || t[a.cursor] != L';')
        return;
    const size_t first = a.cursor;
    // Follows the last semicolon met, not the cursor, so the one message covers the run without
    // the white space and comments after it.
    size_t last = first;
    while (a.cursor < a.limit && t[a.cursor] == L';') {
        last = a.cursor;
        ++a.cursor;
        skipSpaceAndComments(a);
    }
    reporter.report(CheckMessage::cssSemicolonsBeforeName, {}, {}, first, last + 1);
}

// ---- K. "!important" ----

void StyleSheetParser::readImportant(StyleParseArgs &a, uint32_t &flags, size_t &valueEnd, size_t &p)
{
    // Called with p at a '!'. When "important" follows, it sets the flag, fixes the end of the
    // value in front of the '!' and leaves p at the character that ends the declaration, for
    // readValue to handle.
    const wchar_t *t = a.styles->getString();
    const size_t bang = p;
    const size_t word = skipSpace(a, p + 1);
    if (!(word + 9 <= a.limit && equalsNNoCase(t + word, L"important", 9))) {
        // Another '!' stays part of the value and is merely stepped over.
        ++p;
        return;
    }
    flags |= declImportant;
    // Set once: if the word appears twice, the value still ends before the first.
    if (valueEnd == std::wstring_view::npos)
        valueEnd = trimEnd(a, a.start, bang);
    const size_t wordEnd = word + 9;
    // The counters are raised here even when no message follows, since the limit is tested against
    // the raised count.
    if (reporter.ampDocument() && (a.inherited & 0x1) == 0 &&
        reporter.bumpCounter(kImportantAmpCounter) <= kImportantLimit)
        reporter.report(CheckMessage::cssImportantInAmp, {}, {}, bang, wordEnd);
    if (a.context != Ctx::keyframes) {
        if (reporter.bumpCounter(kImportantCounter) == 1)
            reporter.report(CheckMessage::cssImportantBadPractice, {}, {}, bang, wordEnd);
    } else if (reporter.bumpCounter(kImportantKeyframeCounter) <= kImportantLimit) {
        reporter.report(CheckMessage::cssImportantInKeyframe, {}, {}, bang, wordEnd);
    }
    p = wordEnd;
    // A second '!' right after the word is counted as a value hack, and in standards mode it is
    // left to be reported as text after "!important".
    if (!reporter.standardsCompliant() && p < a.limit && t[p] == L'!') {
        ++p;
        flags |= declValueHack;
    }
    p = skipSpace(a, p);
    if (p >= a.limit || t[p] == L';' || t[p] == L'}')
        return;
    // The cursor is borrowed here because the comment skipper works on it. readValue sets it anew
    // when it meets the end.
    a.cursor = p;
    skipSpaceAndComments(a);
    p = a.cursor;
    size_t end = p;
    // Whatever stands before the ';' or '}' is reported and left out of the value, which ended
    // before the '!'.
    while (end < a.limit && t[end] != L';' && t[end] != L'}')
        ++end;
    const size_t extraEnd = trimEnd(a, p, end);
    if (extraEnd > p) {
        const std::wstring extra(t + p, extraEnd - p);
        reporter.report(CheckMessage::cssTextAfterImportant, {.text1 = extra.c_str()}, {}, p, extraEnd);
    }
    p = end;
}

// ---- I, J. The declaration record ----

void StyleSheetParser::makeDeclaration(StyleParseArgs &a, size_t nameStart, size_t nameEnd, size_t valueStart,
                                       size_t valueEnd, uint32_t flags)
{
    // Brings the spans into their final form, reports what that uncovers and adds the record to
    // the sheet and to its rule. The places are offsets into a.styles, and the record points at
    // that text instead of copying it.
    const wchar_t *t = a.styles->getString();
    nameEnd = trimEnd(a, nameStart, nameEnd);
    if (nameStart < nameEnd && t[nameStart] == L';') {
        size_t q = nameStart;
        while (q < nameEnd && t[q] == L';')
            ++q;
        const size_t semicolons = q - nameStart;
        q = skipSpace(a, q);
        // When nothing but semicolons makes up the name, it is kept as written, so the span does
        // not become empty.
        if (q < nameEnd) {
            reporter.report(CheckMessage::cssSemicolonsBeforeName, {}, {}, nameStart, nameStart + semicolons);
            nameStart = q;
        }
    }
    // The mark is taken off only if what follows is a known property: "*zoom" becomes "zoom" with
    // a flag, while "_foo" stays as it is if the reporter does not know "foo".
    if (!reporter.standardsCompliant() && nameEnd - nameStart > 1 &&
        (t[nameStart] == L'*' || t[nameStart] == L'_' || t[nameStart] == L'#') &&
        reporter.isKnownPropertyName(std::wstring_view(t + nameStart + 1, nameEnd - nameStart - 1))) {
        flags |= declNameHack;
        ++nameStart;
        reporter.addResultCounter(kResultCounterHackedNames);
    }
    if (!reporter.standardsCompliant() && valueEnd >= valueStart + 2 && t[valueEnd - 2] == L'\\' &&
        (t[valueEnd - 1] == L'9' || t[valueEnd - 1] == L'0')) {
        // "red\9" ends at 5; taking off two characters and trimming gives 3, so the value is
        // "red".
        valueEnd = trimEnd(a, valueStart, valueEnd - 2);
        flags |= declValueHack;
    }
    // The flag may come from readImportant or from the step above. Counting here adds one for the
    // declaration even if both apply.
    if ((flags & declValueHack) != 0)
        reporter.addResultCounter(kResultCounterHackedValues);
    // Comes after the "\9" has been cut off, so that the hack is not examined as an escape.
    if (std::wstring_view(t + valueStart, valueEnd - valueStart).find(L'\\') != std::wstring_view::npos) {
        // The value's tokens are read quietly later; what follows the value counts for an escape
        // at its end.
        StyleScanner escapes(*a.styles, valueStart, a.limit, reporter);
        escapes.reportBadEscapes(valueEnd);
    }
    StyleDeclaration *d = sheet.addDeclaration();
    d->source = a.styles;
    d->setNameSpan(StyleSpan{static_cast<uint32_t>(nameStart), static_cast<uint32_t>(nameEnd)});
    d->value = StyleSpan{static_cast<uint32_t>(valueStart), static_cast<uint32_t>(valueEnd)};
    d->flags = flags;
    d->context = a.context;
    if (isMediaInFunction(a))
        d->secondContext = Ctx::function;
    if (a.atname != nullptr)
        d->atRulePrefixKind = static_cast<uint8_t>(splitVendorPrefix(a.atname, nullptr));
    d->rule = a.rule;
    // A declaration without a rule is kept by the sheet alone.
    if (a.rule != nullptr) {
        a.rule->declarations.push_back(d);
    }
    // Optional hook. It runs after the spans, the flags, the contexts and the rule have been
    // filled in, so it may read them; a field added to the record has to be set before this.
    if (sheet.makeDeclaration.finish != nullptr)
        sheet.makeDeclaration.finish(*d);
    const std::wstring_view written = d->nameText();
    if (written.find(L'\\') != std::wstring_view::npos &&
        reporter.bumpCounter(L"csspropnamecontainsescapedchar_msgcount") <= kEscapedNameLimit) {
        const CssString decoded = d->propertyName();
        const std::wstring writtenText(written);
        reporter.report(CheckMessage::cssEscapedPropertyName,
                        {.text1 = decoded.getString(), .text2 = writtenText.c_str()}, {}, nameStart, nameEnd);
    }
}

// ---- L, M ----

bool StyleSheetParser::isNestedRuleStart(const StyleParseArgs &a, size_t p) const
{
    // Values hold many parentheses and seldom a '{': they are counted only when one is met.
    const wchar_t *t = a.styles->getString();
    // For "a:not(.b){" the quick form meets the '{' and answers -1. The counted form sees '(' and
    // ')' cancel out and answers 1. "color:red;" is settled by the quick form with 0.
    const int uncounted = nestedRuleStartAt<false>(t, p, a.limit, reporter);
    return uncounted >= 0 ? uncounted == 1 : nestedRuleStartAt<true>(t, p, a.limit, reporter) == 1;
}

void StyleSheetParser::checkNestedAtRule(StyleParseArgs &a, size_t at)
{
    // The at-rule is compared as a prefix of the rest of the range; nothing is consumed here.
    const std::wstring_view rest(a.styles->getString() + at, a.limit - at);
    const int c = ctxId(a.context);
    // Each early return names a place where the at-rule is allowed. What is left at the end is
    // reported.
    if (c == 28 && beginsWithOneOf(rest, kMarginAtRules))
        return;
    if (c == 9 && beginsWithOneOf(rest, kFeatureValueBlocks))
        return;
    if (c == 21 && beginsWithAsciiNoCase(rest, L"@media"))
        return;
    if (beginsWithAsciiNoCase(rest, L"@starting-style"))
        return;
    // CSS nesting: the conditional group rules may stand in a style rule's block, also where
    // that rule stands in a conditional group or a @starting-style block.
    if ((c == 1 || c == 52 || isConditionalGroupContext(c)) && a.rule != nullptr &&
        (a.rule->flags & StyleRule::noSelectors) == 0) {
        for (const wchar_t *const *k = kConditionalGroupRules; *k != nullptr; ++k) {
            const size_t n = std::wcslen(*k);
            // The character after the word is looked at, so that a longer name starting with
            // "@layer" or "@media" is not let through.
            if (beginsWithAsciiNoCase(rest, *k) && (rest.size() == n || !isCssNameChar(rest[n])))
                return;
        }
    }
    if (beginsWithAsciiNoCase(rest, L"@apply") && (rest.size() == 6 || isCssWhiteSpace(rest[6])))
        return;
    // 28 and 9 say which block the at-rule would belong in, and the message names it. 0 gives the
    // message without a hint.
    reportInvalidNestedAtRule(a, at,
                              beginsWithOneOf(rest, kMarginAtRules)        ? 28
                              : beginsWithOneOf(rest, kFeatureValueBlocks) ? 9
                                                                           : 0);
}

// ---- Braced blocks of at-rules ----

void StyleSheetParser::openBlock(StyleParseArgs &a)
{
    // Moves the cursor past the block's '{', reporting what stands in its place or doubles it.
    // With an empty block it clears a.more and leaves the '}' for closeBlock.
    const wchar_t *t = a.styles->getString();
    const std::wstring name = a.atname != nullptr ? std::wstring(a.atname) : std::wstring();
    const wchar_t *named = name.empty() ? L"plain" : L"named";
    // The place of the missing brace was found before this range was set up. The cursor is already
    // at the contents, so there is nothing to skip.
    if (a.lostBraceAt != std::wstring_view::npos) {
        reporter.report(CheckMessage::cssBlockStartExpected, {.text1 = name.c_str()}, {named, L"missing"},
                        a.lostBraceAt, a.lostBraceAt + 1);
        return;
    }
    skipSpaceAndComments(a);
    if (a.cursor >= a.limit) {
        const CheckArgs args{.text1 = name.c_str()};
        if (a.context == Ctx::container || a.context == Ctx::media)
            reporter.report(CheckMessage::cssBlockStartMissing, args,
                            {named, a.context == Ctx::container ? L"container" : L"media"}, a.cursor, a.cursor + 1);
        else
            reporter.report(CheckMessage::cssBlockStartMissing, args, {named}, a.cursor, a.cursor + 1);
        return;
    }
    if (t[a.cursor] == L'{') {
        const size_t open = a.cursor;
        ++a.cursor;
        skipSpaceAndComments(a);
        // A '}' right after the '{' normally means an empty block. If the indentation shows that
        // the block goes on, it is passed as one too many, and the rest is still read.
        if (a.cursor < a.limit && t[a.cursor] == L'}' && isExtraBlockClose(a, a.cursor)) {
            reporter.report(CheckMessage::cssExtraRightBrace, {}, {}, a.cursor, a.cursor + 1);
            ++a.cursor;
            skipSpaceAndComments(a);
        }
        if (a.cursor < a.limit && t[a.cursor] == L'}') {
            reportEmptyBlock(a, open, a.cursor + 1, 1);
            a.more = false;
            return;
        }
        while (a.cursor < a.limit && t[a.cursor] == L'{') {
            reporter.report(CheckMessage::cssExtraLeftBrace, {}, {}, a.cursor, a.cursor + 1);
            ++a.cursor;
            skipSpaceAndComments(a);
        }
        return;
    }
    const bool paren = t[a.cursor] == L')';
    reporter.report(CheckMessage::cssBlockStartExpected, {.text1 = name.c_str()},
                    {named, paren ? L"paren" : L"missing"}, a.cursor, paren ? a.cursor + 1 : a.cursor + 1);
    // Without a '{' the text is given up as far as the next brace. An opening one is taken as the
    // block's; a '}' is left, so closeBlock finds its end.
    while (a.cursor < a.limit && t[a.cursor] != L'{' && t[a.cursor] != L'}') {
        const size_t before = a.cursor;
        skipSpaceAndComments(a);
        if (a.cursor == before)
            ++a.cursor;
    }
    if (a.cursor < a.limit && t[a.cursor] == L'{')
        ++a.cursor;
}

void StyleSheetParser::closeBlock(StyleParseArgs &a)
{
    const wchar_t *t = a.styles->getString();
    skipSpaceAndComments(a);
    if (a.cursor < a.limit && t[a.cursor] == L'}') {
        ++a.cursor;
    } else {
        const std::wstring name = a.atname != nullptr ? std::wstring(a.atname) : std::wstring();
        // What stands where the '}' should be. In a @font-feature-values block, text that begins
        // like one of its inner blocks but lacks the '@' gets a message of its own.
        const std::wstring_view rest(t + a.cursor, a.limit - a.cursor);
        std::wstring feature;
        if (a.context == Ctx::fontFeatureValues) {
            for (const wchar_t *const *k = kFeatureValueBlocks; *k != nullptr; ++k) {
                if (beginsWithAsciiNoCase(rest, *k + 1)) {
                    feature = *k + 1;
                    break;
                }
            }
        }
        reporter.report(CheckMessage::cssBlockEndExpected, {.text1 = name.c_str(), .text2 = feature.c_str()},
                        {name.empty() ? L"plain" : L"named", feature.empty() ? L"missing" : L"feature"}, a.cursor,
                        a.cursor + 1);
    }
    // The braces of this range are dealt with, whether the '}' was there or not.
    a.braced = false;
}

// ---- N. Reporters ----

void StyleSheetParser::reportInvalidNestedAtRule(StyleParseArgs &a, size_t at, int hint)
{
    const wchar_t *t = a.styles->getString();
    size_t end = at + 1;
    // The marked span is the '@' and the name after it, without the rest of the at-rule.
    while (end < a.limit && isCssNameChar(t[end]))
        ++end;
    const wchar_t *name = hint == 28 ? L"page" : hint == 9 ? L"font-feature-values" : nullptr;
    if (name != nullptr)
        reporter.report(CheckMessage::cssNestedAtRuleInvalid, {.text1 = name}, {L"hint"}, at, end);
    else
        reporter.report(CheckMessage::cssNestedAtRuleInvalid, {}, {}, at, end);
}

// Reports in every case; the answer says whether the text was a rule that lost its '{'. In that
// case the '}' at stop belongs to that rule, and the caller goes on after it instead of ending the
// block.
bool StyleSheetParser::reportStrayText(StyleParseArgs &a, size_t at, size_t end, size_t stop)
{
    const wchar_t *t = a.styles->getString();
    if (at < a.limit && t[at] == L'}') {
        reporter.report(CheckMessage::cssStrayText, {}, {L"brace"}, at, at + 1);
        return false;
    }
    // Selector text before a declaration: the '{' is missing where the selector ends.
    if (const size_t open = missingLeftBraceAt(a, at, stop); open != std::wstring_view::npos) {
        reporter.report(CheckMessage::cssStrayText, {}, {L"rule"}, open, open + 1);
        return true;
    }
    // "--name:" looks like a custom property declaration written outside a block.
    size_t p = at;
    bool custom = false;
    if (p + 2 < a.limit && t[p] == L'-' && t[p + 1] == L'-') {
        p += 2;
        const size_t nameStart = p;
        while (p < a.limit && isCssNameChar(t[p]))
            ++p;
        p = skipSpace(a, p);
        // At least one name character must follow the dashes, so "--:" is treated as ordinary
        // stray text.
        custom = p > nameStart && p < a.limit && t[p] == L':';
    }
    reporter.report(CheckMessage::cssStrayText, {}, {custom ? L"custom" : L"rule"}, at, end);
    return false;
}

// Gives the indentation of the line that holds p, and whether p is the first character on it that
// is no space or tab. False means the line's start cannot be told, and isExtraClose then makes no
// guess.
bool StyleSheetParser::linePlace(const StyleParseArgs &a, size_t p, size_t &indent, bool &first) const
{
    const wchar_t *t = a.styles->getString();
    size_t lineStart = p;
    if (a.styles->hasLocData()) {
        // The lines of a document are read with one space between them: the column finds the start.
        LocStore where;
        a.styles->getLocation(where, static_cast<int64_t>(p), 0);
        if (!where.isValid() || !where.hasColumn() || static_cast<size_t>(where.getColumn() - 1) > p)
            return false;
        // Columns count from 1: column 5 at offset 20 puts the start of the line at 16.
        lineStart = p - static_cast<size_t>(where.getColumn() - 1);
    } else {
        while (lineStart > 0 && t[lineStart - 1] != L'\n' && t[lineStart - 1] != L'\r' && t[lineStart - 1] != L'\f')
            --lineStart;
    }
    size_t q = lineStart;
    // A tab counts as one, like a space, so indentations compare as the writer meant only where
    // lines are indented in the same way.
    while (q < p && (t[q] == L' ' || t[q] == L'\t'))
        ++q;
    indent = q - lineStart;
    first = q == p;
    return true;
}

bool StyleSheetParser::holdsCloserTooMany(const StyleParseArgs &a)
{
    // Counted at the first question, over the whole text and not just a's range, and kept from
    // then on, because the question comes back at brace after brace.
    if (!closerCountDone) {
        closersOutnumberOpeners = countsMoreClosersThanOpeners(a.styles->getString(), a.styles->length(), reporter);
        closerCountDone = true;
    }
    return closersOutnumberOpeners;
}

bool StyleSheetParser::isExtraBlockClose(const StyleParseArgs &a, size_t p)
{
    return isExtraClose(a, a.start, p);
}

// Judges by layout whether the '}' at p is one too many. With an opener on a line indented by 0, a
// '}' alone at 4 and a later '}' at 0, the one at 4 is extra. If the next line at 0 starts with
// something else, p really closes the block. The braces of the text must also be out of balance.
bool StyleSheetParser::isExtraClose(const StyleParseArgs &a, size_t open, size_t p)
{
    size_t openIndent = 0, indent = 0;
    bool first = false;
    if (!linePlace(a, open, openIndent, first) || !linePlace(a, p, indent, first) || !first || indent <= openIndent)
        return false;
    const wchar_t *t = a.styles->getString();
    if (!lookAheadBudgetSet) {
        // One allowance for all calls together, 8096 steps for a text of 1000 characters. When it
        // is used up the answer is false, so many suspicious braces cannot make the reading
        // quadratic.
        lookAheadBudget = 4 * a.styles->length() + 4096;
        lookAheadBudgetSet = true;
    }
    if (!holdsCloserTooMany(a))
        return false;
    const StyleText text{t, a.limit};
    uint64_t depth = 0;
    bool lineMayStart = false;
    size_t q = p + 1;
    while (q < a.limit) {
        if (lookAheadBudget == 0)
            return false;
        --lookAheadBudget;
        const wchar_t ch = t[q];
        if (isCssWhiteSpace(ch)) {
            lineMayStart = true;
            ++q;
            continue;
        }
        // linePlace may be costly, so it is asked only for a character that follows white space,
        // where a line can start.
        if (lineMayStart) {
            lineMayStart = false;
            // The first line that is not indented deeper than the opener's decides, and it must
            // start with a '}' outside the blocks opened since p.
            if (linePlace(a, q, indent, first) && first && indent <= openIndent)
                return depth == 0 && ch == L'}';
        }
        if (skipQuietStringOrComment(text, q, reporter))
            continue;
        if (const size_t after = escapeEnd(t, q, a.limit); after != q) {
            q = after;
        } else {
            if (ch == L'{') {
                ++depth;
            } else if (ch == L'}') {
                // A deeper line already holds a '}' for the block, so nothing shows that the one
                // at p is too many.
                if (depth == 0)
                    return false;
                --depth;
            }
            ++q;
        }
    }
    return false;
}

size_t StyleSheetParser::statementEnd(const StyleParseArgs &a, size_t p) const
{
    return styleStatementEnd(a.styles->getString(), p, a.limit, reporter);
}

bool StyleSheetParser::holdsRuleWithoutBrace(const StyleParseArgs &a, size_t begin, size_t end) const
{
    const wchar_t *t = a.styles->getString();
    size_t p = begin;
    while (p < end) {
        const size_t before = p;
        p = skipSpace(a, p);
        if (p < end && t[p] == L'/' && p + 1 < end && t[p + 1] == L'*') {
            const StyleText text{t, end};
            skipStyleComment(text, p, nullptr, nullptr, commentQuiet, reporter);
        }
        // Goes round until neither space nor a comment moves p, so that the test below sees the
        // first character of a statement.
        if (p != before)
            continue;
        const size_t stop = std::min(statementEnd(a, p), end);
        // Statements that start like a declaration are not examined, which keeps the cost low for
        // ordinary blocks.
        if (isSelectorStart(t[p]) && missingLeftBraceAt(a, p, stop) != std::wstring_view::npos)
            return true;
        p = stop + 1;
    }
    return false;
}

size_t StyleSheetParser::missingLeftBraceAt(const StyleParseArgs &a, size_t begin, size_t end) const
{
    const wchar_t *t = a.styles->getString();
    const StyleText text{t, end};
    // The first declaration's colon: the last one of the text's first statement outside
    // brackets, strings and comments (a pseudo-class's colon comes before it).
    size_t colon = std::wstring_view::npos;
    int depth = 0;
    size_t p = begin;
    while (p < end) {
        const wchar_t ch = t[p];
        if (ch == L'"' || ch == L'\'') {
            const size_t before = p;
            if (!readStyleQuoted(text, p, nullptr, nullptr, quotedMayBeAbsent | quotedQuiet, reporter) || p == before)
                p = before + 1;
            continue;
        }
        if (ch == L'/' && p + 1 < end && t[p + 1] == L'*') {
            skipStyleComment(text, p, nullptr, nullptr, commentQuiet, reporter);
            continue;
        }
        if (const size_t after = escapeEnd(t, p, end); after != p) {
            p = after;
            continue;
        }
        if (ch == L'(' || ch == L'[') {
            ++depth;
        } else if ((ch == L')' || ch == L']') && depth > 0) {
            --depth;
        } else if (depth == 0 && ch == L';') {
            break;
        } else if (depth == 0 && ch == L':' && (p + 1 >= end || t[p + 1] != L':') && (p == begin || t[p - 1] != L':')) {
            colon = p;
        }
        ++p;
    }
    if (colon == std::wstring_view::npos)
        return colon;
    const size_t nameEnd = trimEnd(a, begin, colon);
    size_t nameStart = nameEnd;
    while (nameStart > begin && isCssNameChar(t[nameStart - 1]))
        --nameStart;
    // The property name stands apart from the selector before it.
    if (nameStart == nameEnd || nameStart == begin || !(isCssWhiteSpace(t[nameStart - 1]) || t[nameStart - 1] == L'/'))
        return std::wstring_view::npos;
    const std::wstring_view name(t + nameStart, nameEnd - nameStart);
    // A name with a leading '-' is accepted without a lookup, which covers vendor forms and custom
    // properties. Others must be known, or "div a:hover" would pass for a selector and a
    // declaration.
    if (name[0] != L'-' && !(name.size() <= kLongestPropertyName && reporter.isKnownPropertyName(name)))
        return std::wstring_view::npos;
    const size_t selectorEnd = trimEnd(a, begin, nameStart);
    return selectorEnd > begin ? selectorEnd - 1 : std::wstring_view::npos;
}

void StyleSheetParser::reportMissingColon(StyleParseArgs &a, size_t declStart, size_t stop)
{
    // Picks one message by what the text looks like, from the special cases to the general one.
    // Each branch returns, so a declaration gets a single message and the order of the tests
    // matters.
    const wchar_t *t = a.styles->getString();
    const size_t end = trimEnd(a, declStart, stop);
    const std::wstring_view decl(t + declStart, stop - declStart);
    const std::wstring_view blockText(t + a.start, a.limit - a.start);
    if (a.context == Ctx::fontFeatureValues) {
        reporter.report(CheckMessage::cssFeatureValueBlockExpected, {}, {}, declStart, end);
        return;
    }
    // An '=' anywhere in the range rules out the "!important" message, even if it stands in
    // another declaration.
    const bool hasEquals = blockText.find(L'=') != std::wstring_view::npos;
    if (!hasEquals && beginsWithAsciiNoCase(decl, L"!important")) {
        reporter.report(CheckMessage::cssColonMissingImportant, {}, {}, declStart, end);
        return;
    }
    if (hasEquals) {
        const size_t equals = decl.find(L'=');
        if (equals != std::wstring_view::npos) {
            // In "color=red" the '=' is at 5 and the text before it is a known property, so the
            // '=' was written for the colon.
            size_t nameEnd = declStart + equals;
            nameEnd = trimEnd(a, declStart, nameEnd);
            if (nameEnd > declStart &&
                reporter.isKnownPropertyName(std::wstring_view(t + declStart, nameEnd - declStart))) {
                reporter.report(CheckMessage::cssColonMissingEquals, {}, {}, declStart, end);
                return;
            }
        }
    }
    const wchar_t stopChar = stop < a.limit ? t[stop] : 0;
    if (stopChar == L'.' || stopChar == L'#' || stopChar == L'[') {
        reporter.report(CheckMessage::cssColonMissing, {}, {L"links-selector"}, declStart, end);
        return;
    }
    if (stopChar == L'(' && reporter.isFunctionName(std::wstring_view(t + declStart, stop - declStart))) {
        reporter.report(CheckMessage::cssColonMissing, {}, {L"links-function"}, declStart, end);
        return;
    }
    // Reading stopped at a character: the message marks that one, not the whole declaration as the
    // branches for an incomplete end do.
    if (stop < a.limit) {
        reporter.report(CheckMessage::cssColonMissing, {}, {L"links-colon"}, stop, stop + 1);
        return;
    }
    if (a.rule != nullptr && (a.rule->flags & StyleRule::noSelectors) != 0) {
        reporter.report(CheckMessage::cssColonMissingInAttribute, {}, {}, declStart, end);
        return;
    }
    reporter.report(CheckMessage::cssColonMissing, {}, {L"links-incomplete"}, declStart, end);
}

void StyleSheetParser::reportEmptyBlock(StyleParseArgs &a, size_t begin, size_t end, int flag)
{
    // With flag 0 the general message is used and the at-rule's name is left out below. Other
    // values choose the message by context.
    const EmptyBlockRow row = flag == 0 ? EmptyBlockRow{0, MessageId::cssEmptyBlock, CheckMessage::cssEmptyBlock}
                                        : emptyBlockRow(ctxId(a.context));
    const CheckMessage message = row.message;
    const int32_t id = row.id;
    // The id in the name gives every message its own count, so many empty style rules do not
    // silence the warning for an empty at-rule.
    const std::wstring counter = L"cssdecblockempty_" + std::to_wstring(id) + L"_msgcount";
    if (reporter.bumpCounter(counter) > kEmptyBlockLimit)
        return;
    const std::wstring name = a.atname != nullptr && flag != 0 ? std::wstring(a.atname) : std::wstring();
    if (a.context == Ctx::keyframes && flag != 0)
        reporter.report(message, {.text1 = name.c_str()}, {name.empty() ? L"plain" : L"named", L"keyframes"}, begin,
                        end);
    else
        reporter.report(message, {.text1 = name.c_str()}, {name.empty() ? L"plain" : L"named"}, begin, end);
}

// Points at the '{' that has no partner. If that was missing too, the contents are marked, with at
// least one character so that the span is not empty.
void StyleSheetParser::reportMissingRightBrace(StyleParseArgs &a, size_t openBrace, size_t contentsStart)
{
    if (openBrace != std::wstring_view::npos)
        reporter.report(CheckMessage::cssRightBraceMissing, {}, {L"matching"}, openBrace, openBrace + 1);
    else
        reporter.report(CheckMessage::cssRightBraceMissing, {}, {L"rule"}, contentsStart,
                        std::max(contentsStart + 1, trimEnd(a, contentsStart, a.limit)));
}

// ---- Cursor helpers ----

void StyleSheetParser::skipSpaceAndComments(StyleParseArgs &a)
{
    const StyleText text{a.styles->getString(), a.limit};
    // Most places hold no comment: only a '/' after the white space can start one.
    a.cursor = skipSpace(a, a.cursor);
    if (a.cursor >= a.limit || text.text[a.cursor] != L'/')
        return;
    // The skipper may take white space along with a comment, so the loop ends when the cursor
    // stays put, not when a comment is missing. It does not run quietly, unlike the look-ahead
    // scans.
    for (;;) {
        const size_t before = a.cursor;
        skipStyleComment(text, a.cursor, nullptr, nullptr, commentSkipSpaceAfter | commentMoveOnSpace, reporter);
        if (a.cursor == before)
            return;
    }
}

bool StyleSheetParser::onlySpaceAndComments(const StyleParseArgs &a, size_t begin, size_t end) const
{
    // An empty range answers true, and so does a comment without its end, which takes the rest of
    // the range. The look for the comment's end stays within that range and reports nothing.
    const wchar_t *t = a.styles->getString();
    size_t p = begin;
    while (p < end) {
        if (isCssWhiteSpace(t[p])) {
            ++p;
        } else if (t[p] == L'/' && p + 1 < end && t[p + 1] == L'*') {
            p += 2;
            while (p < end && !(t[p] == L'*' && p + 1 < end && t[p + 1] == L'/'))
                ++p;
            p = p < end ? p + 2 : end;
        } else {
            return false;
        }
    }
    return true;
}

// Takes off white space but not comments. The result does not go below begin, and an end already
// at or before begin comes back unchanged, which is why callers that may pass such a pair guard it
// with max.
size_t StyleSheetParser::trimEnd(const StyleParseArgs &a, size_t begin, size_t end) const
{
    const wchar_t *t = a.styles->getString();
    while (end > begin && isCssWhiteSpace(t[end - 1]))
        --end;
    return end;
}
