// The container, style() and supports conditions. They share the shape of a media condition (a
// negation, or operands joined by one kind of operator) and its <general-enclosed>.
#include <string>

#include "css/syntax/CssString.h"
#include "css/syntax/QueryGrammar.h"
#include "css/syntax/QueryMatcher.h"
#include "css/syntax/StyleTokenizer.h"

namespace {

// Recursive-descent matchers that walk one token list through the shared position pos. A matcher
// takes tokens as it recognises them and puts pos back when it gives up, so that the next
// alternative starts from the same token. The check functions at the end each build a QueryMatcher
// over the text, run one top rule and pass what matched to checkAsValue. Most messages wait for
// reporting(), so the same rules can also run silently as a trial. The nesting depth and the
// sticky depthExceeded flag are shared by all levels and stop further attempts once the limit is
// hit.
constexpr size_t kWhole = std::wstring_view::npos;

bool isCssWideKeyword(std::wstring_view word)
{
    for (const wchar_t *keyword : {L"inherit", L"initial", L"revert", L"revert-layer", L"unset"}) {
        if (equalsNoCase(word, keyword))
            return true;
    }
    return false;
}

// at-rule(): the text of the whole notation holds one at-keyword between its parentheses. A name
// the browser does not know only makes the test false.
bool isAtRuleTest(std::wstring_view notation)
{
    const size_t open = notation.find(L'(');
    // The size test guarantees a character after the opening parenthesis, so the length computed
    // below cannot wrap around. For "at-rule( @media )", open is 7 and the size 17, which leaves
    // the 8 characters " @media " to trim.
    if (open == std::wstring_view::npos || notation.size() < open + 2 || notation.back() != L')')
        return false;
    std::wstring_view inner = notation.substr(open + 1, notation.size() - open - 2);
    while (!inner.empty() && isCssWhiteSpace(inner.front()))
        inner.remove_prefix(1);
    while (!inner.empty() && isCssWhiteSpace(inner.back()))
        inner.remove_suffix(1);
    if (inner.size() < 2 || inner[0] != L'@')
        return false;
    size_t i = 1;
    // One leading hyphen is skipped, and a second one at index 2 may stand in for the name start.
    // So "@-webkit-x" and "@--x" pass, while "@-" fails because nothing follows the hyphen.
    if (inner[i] == L'-')
        ++i;
    if (i >= inner.size() || !(isStyleNameStart(inner[i]) || (i == 2 && inner[i] == L'-')))
        return false;
    for (++i; i < inner.size(); ++i) {
        if (!isStyleNameChar(inner[i]))
            return false;
    }
    return true;
}

}  // namespace

// Gives the name before the parenthesis with a vendor prefix cut off, so "-webkit-style(...)"
// compares equal to "style". Names that start with two hyphens stay whole, and so do those with no
// second hyphen or nothing after it. The result is a view into the token's text, not a copy.
std::wstring_view QueryMatcher::functionName(const QueryToken &t) const
{
    std::wstring_view name = textOf(t);
    const size_t open = name.find(L'(');
    if (open != std::wstring_view::npos)
        name = name.substr(0, open);
    // A vendor prefix: "-" letters "-".
    if (name.size() > 2 && name[0] == L'-' && name[1] != L'-') {
        const size_t dash = name.find(L'-', 1);
        if (dash != std::wstring_view::npos && dash + 1 < name.size())
            return name.substr(dash + 1);
    }
    return name;
}

// Each successful call must be paired with leaveLevel(). A refused call has already undone its own
// increment, so the caller must not leave the level again.
bool QueryMatcher::enterLevel(const QueryToken &open)
{
    // Once the limit has been hit every later call fails at once, which keeps the message to a
    // single report however many callers are still unwinding. That message does not wait for
    // reporting().
    if (depthExceeded)
        return false;
    if (++depth <= 64)
        return true;
    --depth;
    depthExceeded = true;
    raise(CheckMessage::cssValueTooComplex, &open);
    return false;
}

// Without a token there is no range to point at, so both ends are passed as npos.
void QueryMatcher::raiseWithId(CheckMessage message, int32_t id, const QueryToken *at, const CheckArgs &args,
                               CheckParts parts)
{
    if (at != nullptr)
        rep.reportWithId(message, id, args, parts, at->begin, at->end);
    else
        rep.reportWithId(message, id, args, parts, kWhole, kWhole);
}

// Tries the nested condition first and then a single feature from the same inner position. Zero
// leaves pos on the parenthesis, so the caller may try another rule; -1 tells it not to.
int QueryMatcher::matchParenthesised(bool (QueryMatcher::*condition)(), bool (QueryMatcher::*feature)(),
                                     CheckMessage missingParen)
{
    // 1 matched, 0 not a parenthesised operand, -1 failed for good.
    const size_t saved = pos;
    const QueryToken *open = take();
    if (!isDelim(open, L'(')) {
        pos = saved;
        return 0;
    }
    if (!enterLevel(*open)) {
        pos = saved;
        return -1;
    }
    const size_t inner = pos;
    bool matched = (this->*condition)();
    if (!matched && !depthExceeded) {
        pos = inner;
        matched = (this->*feature)();
    }
    // The level is left before any of the exits below, so depth stays balanced on failure too.
    leaveLevel();
    if (depthExceeded) {
        pos = saved;
        return -1;
    }
    if (!matched) {
        pos = saved;
        return 0;
    }
    const QueryToken *close = peek();
    if (isDelim(close, L')')) {
        take();
        return 1;
    }
    // The content matched but something other than the closing parenthesis follows, so the message
    // points at that token. When the text simply ends here, the match fails without a message.
    if (close != nullptr && reporting())
        raise(missingParen, close);
    pos = saved;
    return -1;
}

// Reads the operators and operands after a first operand that the caller has already matched.
// Finding no operator is not an error, hence no return value.
void QueryMatcher::matchOperatorList(bool (QueryMatcher::*operand)(), CheckMessage expectedAnd, CheckMessage expectedOr)
{
    // The first operator fixes the kind for the whole list. In "(a) and (b) or (c)" the list is an
    // "and" list, so "or" is the one reported.
    const bool andList = isKeyword(peek(), L"and");
    if (!andList && !isKeyword(peek(), L"or"))
        return;
    for (;;) {
        const size_t saved = pos;
        const QueryToken *op = take();
        const bool isAnd = isKeyword(op, L"and"), isOr = isKeyword(op, L"or");
        if (!isAnd && !isOr) {
            pos = saved;
            return;
        }
        if (isAnd != andList) {
            // A silent trial stops in front of the mixed operator and leaves it unread. When
            // reporting, the message is raised and matching goes on, so later operands are still
            // checked.
            if (!reporting()) {
                pos = saved;
                return;
            }
            // The view from textOf is not null-terminated, so the word is copied into a string
            // that outlives the call taking its pointer.
            const std::wstring word(textOf(*op));
            raise(andList ? expectedAnd : expectedOr, op, {.text1 = word.c_str()});
        }
        if (!(this->*operand)()) {
            // An operator without a valid operand is handed back, so the list ends after the last
            // complete operand.
            pos = saved;
            return;
        }
    }
}

bool QueryMatcher::matchContainerName()
{
    const QueryToken *t = peek();
    if (t == nullptr || t->kind != QueryTokenKind::ident)
        return false;
    const std::wstring_view name = textOf(*t);
    if (isCssWideKeyword(name))
        return false;
    // Refusing these words leaves the token unread, which lets "not (...)" go on to be matched as
    // a condition instead of a container called "not".
    for (const wchar_t *word : {L"default", L"none", L"and", L"not", L"or"}) {
        if (equalsNoCase(name, word))
            return false;
    }
    take();
    return true;
}

// Returns 1 when the negation is settled, 0 when it failed or there are no tokens, and -1 when the
// first token is not "not". Only -1 lets the caller go on with its other forms, from an unchanged
// pos.
int QueryMatcher::matchNegation(bool (QueryMatcher::*inParens)(), CheckMessage operandMissing)
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return 0;
    if (!isKeyword(first, L"not")) {
        pos = saved;
        return -1;
    }
    if (peek() == nullptr && reporting()) {
        raise(operandMissing, first, {.text1 = L"not"});
        // A "not" at the very end counts as matched once it has been reported, so the caller does
        // not add a general failure message on top.
        return 1;
    }
    if ((this->*inParens)())
        return 1;
    pos = saved;
    return 0;
}

bool QueryMatcher::matchContainerCondition()
{
    const int negation = matchNegation(&QueryMatcher::matchQueryInParens, CheckMessage::containerInParensMissing);
    // A negation covers exactly one operand and no operator list follows it: after "not (a) and
    // (b)" the tokens from "and" on remain unread.
    if (negation >= 0)
        return negation > 0;
    const size_t saved = pos;
    if (!matchQueryInParens()) {
        pos = saved;
        return false;
    }
    matchOperatorList(&QueryMatcher::matchQueryInParens, CheckMessage::containerExpectedAnd,
                      CheckMessage::containerExpectedOr);
    return true;
}

bool QueryMatcher::matchQueryInParens()
{
    const size_t saved = pos;
    const int parenthesised = matchParenthesised(
        &QueryMatcher::matchContainerCondition, &QueryMatcher::matchMediaFeature, CheckMessage::containerParenExpected);
    if (parenthesised != 0)
        return parenthesised > 0;
    const QueryToken *t = take();
    if (t == nullptr)
        return false;
    if (t->kind == QueryTokenKind::function) {
        const std::wstring_view name = functionName(*t);
        if (equalsNoCase(name, L"style") || equalsNoCase(name, L"anchored") || equalsNoCase(name, L"scroll-state")) {
            if (reporting())
                rep.checkQueryFunction(t->begin, t->end, false, false);
            return true;
        }
    }
    // An unrecognised function is put back, because the general form has to start from its first
    // token.
    pos = saved;
    return matchGeneralEnclosed();
}

bool QueryMatcher::matchStyleCondition()
{
    const int negation = matchNegation(&QueryMatcher::matchStyleInParens, CheckMessage::styleInParensMissing);
    if (negation >= 0)
        return negation > 0;
    const size_t saved = pos;
    if (matchStyleInParens()) {
        matchOperatorList(&QueryMatcher::matchStyleInParens, CheckMessage::styleExpectedAnd,
                          CheckMessage::styleExpectedOr);
        return true;
    }
    pos = saved;
    // A feature may stand here without parentheses of its own, since the style() notation already
    // encloses it, as in style(--x: 1).
    if (!depthExceeded && matchStyleFeature())
        return true;
    pos = saved;
    return false;
}

bool QueryMatcher::matchStyleInParens()
{
    const int parenthesised = matchParenthesised(&QueryMatcher::matchStyleCondition, &QueryMatcher::matchStyleFeature,
                                                 CheckMessage::styleParenExpected);
    if (parenthesised != 0)
        return parenthesised > 0;
    return matchGeneralEnclosed();
}

bool QueryMatcher::matchStyleFeature()
{
    const size_t saved = pos;
    size_t valueFirst = 0, valueEnd = 0;
    if (matchDeclaration(false, valueFirst, valueEnd)) {
        if (reporting()) {
            const QueryToken &name = tokens[saved];
            // A matched declaration has at least one value token, so valueEnd - 1 is a valid
            // index, and tokens[saved] is its name.
            rep.queueConditionDeclaration(name.begin, name.end, tokens[valueFirst].begin, tokens[valueEnd - 1].end);
        }
        return true;
    }
    pos = saved;
    const QueryToken *t = take();
    if (t == nullptr)
        return false;
    if (t->kind == QueryTokenKind::function && equalsNoCase(functionName(*t), L"ident")) {
        if (reporting())
            rep.checkQueryFunction(t->begin, t->end, false, false);
        return true;
    }
    // A name alone asks whether the property has other than its initial value; a custom property too.
    if (t->kind == QueryTokenKind::ident &&
        (rep.isKnownPropertyName(textOf(*t)) || (textOf(*t).size() > 2 && textOf(*t).starts_with(L"--"))))
        return true;
    pos = saved;
    return false;
}

// Matches a name, a colon and a non-empty value. The value is the half-open token range from
// valueFirst to valueEnd; both may have been written even when the result is false.
bool QueryMatcher::matchDeclaration(bool semicolonEnds, size_t &valueFirst, size_t &valueEnd)
{
    const size_t saved = pos;
    const QueryToken *name = take();
    if (name == nullptr || name->kind != QueryTokenKind::ident || !isDelim(take(), L':')) {
        pos = saved;
        return false;
    }
    valueFirst = pos;
    // Stack of the closing brackets still expected. In "[x] )" the first bracket pushes "]", which
    // is popped again, and the ")" then meets an empty stack: it belongs to the caller and ends
    // the value unread. In "(x]" the "]" does not match the expected ")" and the declaration
    // fails.
    std::vector<wchar_t> open;
    bool semicolon = false;
    while (const QueryToken *t = peek()) {
        if (t->kind == QueryTokenKind::delim) {
            const wchar_t c = source[t->begin];
            if (c == L'(' || c == L'[' || c == L'{') {
                open.push_back(c == L'(' ? L')' : c == L'[' ? L']' : L'}');
            } else if (c == L')' || c == L']' || c == L'}') {
                if (open.empty())
                    break;
                if (open.back() != c) {
                    pos = saved;
                    return false;
                }
                open.pop_back();
            } else if (c == L';' && semicolonEnds && open.empty()) {
                semicolon = true;
                break;
            }
        }
        take();
    }
    // The end is recorded before the semicolon is taken, so for "color: red;" the value is "red"
    // alone while pos moves past the semicolon.
    valueEnd = pos;
    if (valueEnd == valueFirst || !open.empty()) {
        pos = saved;
        return false;
    }
    if (semicolon)
        take();
    return true;
}

bool QueryMatcher::matchSupportsCondition()
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return false;
    if (isKeyword(first, L"not")) {
        if (matchSupportsInParens()) {
            if (reporting() && rep.compatibilityNotes() &&
                rep.bumpCounter(L"supports_condition_not_badpractice_used_msgcount") <= 1) {
                const std::wstring link = rep.supportNote(L"css feature queries");
                raise(CheckMessage::supportsNotBadPractice, first, {.text1 = link.c_str()});
            }
            return true;
        }
        if (reporting() && !depthExceeded)
            raise(CheckMessage::supportsNotOperandMissing, first, {.text1 = L"not"});
        pos = saved;
        return false;
    }
    pos = saved;
    if (!matchSupportsInParens()) {
        pos = saved;
        return false;
    }
    const QueryToken *op = peek();
    if (!isKeyword(op, L"and") && !isKeyword(op, L"or"))
        return true;
    const bool expectAnd = isKeyword(op, L"and");
    const QueryToken *lastOperator = take();
    for (;;) {
        if (!matchSupportsInParens()) {
            if (reporting() && !depthExceeded) {
                const std::wstring word(textOf(*lastOperator));
                raise(CheckMessage::supportsOperandMissing, lastOperator, {.text1 = word.c_str()});
            }
            // The operands read so far form a valid condition, so the missing one is reported but
            // does not fail the match.
            return true;
        }
        const QueryToken *next = peek();
        const bool isAnd = isKeyword(next, L"and"), isOr = isKeyword(next, L"or");
        if (!isAnd && !isOr)
            return true;
        if (isAnd != expectAnd) {
            if (!reporting())
                return true;
            // The expected kind stays that of the first operator, so in "(a) and (b) or (c) and
            // (d)" only "or" is reported.
            raise(CheckMessage::supportsOperatorMismatch, next, {}, {isOr ? L"or" : L"and", L"links-both"});
        }
        lastOperator = take();
    }
}

// An opening parenthesis may start a nested condition or a declaration. The condition is tried
// first; for "(display: grid)" it fails, and the feature rule then reads again from the
// parenthesis.
bool QueryMatcher::matchSupportsInParens()
{
    if (depthExceeded)
        return false;
    const size_t saved = pos;
    const QueryToken *open = take();
    if (open == nullptr)
        return false;
    if (isDelim(open, L'(')) {
        if (!enterLevel(*open)) {
            pos = saved;
            return false;
        }
        const bool matched = matchSupportsCondition();
        leaveLevel();
        if (matched) {
            const QueryToken *close = peek();
            if (isDelim(close, L')')) {
                take();
                return true;
            }
            if (close != nullptr && reporting())
                raise(CheckMessage::supportsParenExpected, close);
        }
        // Past the nesting limit the alternatives below are skipped, so the whole stack unwinds
        // instead of reading the same tokens again at each level.
        if (depthExceeded) {
            pos = saved;
            return false;
        }
    }
    pos = saved;
    if (matchSupportsFeature())
        return true;
    pos = saved;
    return matchGeneralEnclosed();
}

bool QueryMatcher::matchSupportsFeature()
{
    return matchSupportsFunction() || matchSupportsDeclaration();
}

bool QueryMatcher::matchSupportsFunction()
{
    const size_t saved = pos;
    const QueryToken *t = take();
    if (t == nullptr || t->kind != QueryTokenKind::function) {
        pos = saved;
        return false;
    }
    const std::wstring_view name = functionName(*t);
    if (equalsNoCase(name, L"selector") || equalsNoCase(name, L"font-format") || equalsNoCase(name, L"font-tech")) {
        if (reporting())
            rep.checkQueryFunction(t->begin, t->end, true, false);
        return true;
    }
    if (equalsNoCase(name, L"at-rule") && isAtRuleTest(textOf(*t)))
        return true;
    // A silent trial rejects an unknown function, whereas a reporting run accepts it after the
    // message so that the rest of the condition is still checked.
    if (!reporting()) {
        pos = saved;
        return false;
    }
    // Taken from the token's own text rather than from functionName, so the message shows the name
    // with its vendor prefix.
    const std::wstring written(textOf(*t).substr(0, textOf(*t).find(L'(')));
    raise(CheckMessage::supportsUnknownFunction, t, {.text1 = written.c_str()});
    return true;
}

bool QueryMatcher::matchSupportsDeclaration()
{
    const size_t saved = pos;
    if (!isDelim(take(), L'(')) {
        pos = saved;
        return false;
    }
    size_t valueFirst = 0, valueEnd = 0;
    // With "(color: red; top: 0)" the declaration ends at the semicolon and "top" is found where
    // ")" must be, so the match fails.
    if (!matchDeclaration(true, valueFirst, valueEnd) || !isDelim(peek(), L')')) {
        pos = saved;
        return false;
    }
    // matchDeclaration has taken at least three tokens, so pos - 1 is valid; it is a semicolon
    // only if one stood directly before the parenthesis.
    const QueryToken &before = tokens[pos - 1];
    if (reporting() && before.isDelim(source, L';'))
        raise(CheckMessage::supportsStraySemicolon, &before);
    take();
    return true;
}

bool QueryMatcher::matchSupportsArgument()
{
    const size_t saved = pos;
    if (matchSupportsCondition())
        return true;
    // The second form is a bare declaration such as "display: grid", without parentheses around
    // it.
    pos = saved;
    size_t valueFirst = 0, valueEnd = 0;
    if (!depthExceeded && matchDeclaration(false, valueFirst, valueEnd))
        return true;
    pos = saved;
    return false;
}

bool checkContainerCondition(std::wstring_view text, StyleReporter &reporter)
{
    QueryMatcher matcher(text, reporter);
    matcher.container = true;
    // A name alone asks for the nearest container of that name, whatever its size.
    if (matcher.matchContainerName() && matcher.peek() == nullptr)
        return true;
    // Excessive nesting counts as accepted because enterLevel has already reported it; a second
    // message about an invalid condition would only repeat it.
    if (matcher.matchContainerCondition() || matcher.tooComplex()) {
        if (!matcher.tooComplex())
            matcher.checkAsValue();
        return true;
    }
    reporter.report(CheckMessage::containerConditionInvalid, {}, {L"links-container-rule"}, kWhole, kWhole);
    return false;
}

// A false result comes without a general message from this function, unlike the container check,
// so the caller has to act on it.
bool checkSupportsCondition(std::wstring_view text, StyleReporter &reporter)
{
    QueryMatcher matcher(text, reporter);
    if (matcher.matchSupportsCondition()) {
        matcher.checkAsValue();
        return true;
    }
    return matcher.tooComplex();
}

bool checkStyleConditionText(std::wstring_view text, StyleReporter &reporter, bool inContainer)
{
    QueryMatcher matcher(text, reporter);
    // Set before matching starts, so that the rules run with the caller's context.
    matcher.container = inContainer;
    if (!matcher.matchStyleCondition())
        return matcher.tooComplex();
    // Here the result of checkAsValue decides the outcome, while the container and supports checks
    // above ignore it.
    return matcher.tooComplex() || matcher.checkAsValue();
}

bool checkSupportsArgumentText(std::wstring_view text, StyleReporter &reporter)
{
    QueryMatcher matcher(text, reporter);
    if (!matcher.matchSupportsArgument())
        return matcher.tooComplex();
    return matcher.tooComplex() || matcher.checkAsValue();
}
