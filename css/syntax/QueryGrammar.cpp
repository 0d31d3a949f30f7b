// The media query grammar (media query lists, conditions, features, ranges, general-enclosed
// and media types) and the source size list of "sizes", "imagesizes" and "heights".
#include "css/syntax/QueryGrammar.h"

#include "core/StrStore.h"
#include "css/syntax/QueryMatcher.h"

namespace {

// Passed as both begin and end when a message concerns the whole value and not a stretch of it.
constexpr size_t kWhole = std::wstring_view::npos;

bool isMediaTypeIn(std::wstring_view type, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *entry : list) {
        if (equalsNoCase(type, entry))
            return true;
    }
    return false;
}

// These are the eight deprecated types plus all, print and screen. As matchMediaType tests for
// deprecation first, this answer only matters there for those three and for unknown names.
bool isValidMediaType(std::wstring_view type)
{
    return isMediaTypeIn(type, {L"all", L"aural", L"braille", L"embossed", L"handheld", L"print", L"projection",
                                L"screen", L"speech", L"tty", L"tv"});
}

// Differs from isRetiredMediaType by speech alone, so speech still gets the deprecation message
// when the retired types are passed over. A type added to one list may belong in the other.
bool isDeprecatedMediaType(std::wstring_view type)
{
    return isMediaTypeIn(type,
                         {L"tty", L"tv", L"projection", L"handheld", L"braille", L"embossed", L"aural", L"speech"});
}

// The media types authors must not use any more: all those of CSS 2 but speech.
bool isRetiredMediaType(std::wstring_view type)
{
    return isMediaTypeIn(type, {L"tty", L"tv", L"projection", L"handheld", L"braille", L"embossed", L"aural"});
}

// One token that the recognisers take whole as a value of that kind; else the cursor stays.
bool matchWholeToken(QueryMatcher &matcher, QueryValueKind kind, bool report)
{
    const size_t saved = matcher.position();
    const QueryToken *t = matcher.take();
    // The null test comes first because recognise indexes the token vector unchecked. Comparing
    // with the token's end refuses a value that covers only the front of the token.
    if (t != nullptr && matcher.recognise(kind, saved, saved, report) == t->end)
        return true;
    matcher.restore(saved);
    return false;
}

}  // namespace

std::wstring lowerAscii(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out)
        c = asciiToLower(c);
    return out;
}

// A null token is no keyword, so callers can pass peek() at the end of the text without a test of
// their own.
bool QueryMatcher::isKeyword(const QueryToken *t, const wchar_t *word) const
{
    return t != nullptr && t->kind == QueryTokenKind::ident && equalsNoCase(textOf(*t), word);
}

// Keeps the query keywords from being read as a media type, feature name or feature value: in
// "(and)" the word is refused as a feature name. The comparison ignores case.
bool QueryMatcher::isPlainIdentifier(const QueryToken *t) const
{
    if (t == nullptr || t->kind != QueryTokenKind::ident)
        return false;
    for (const wchar_t *keyword : {L"and", L"not", L"only", L"or", L"layer"}) {
        if (equalsNoCase(textOf(*t), keyword))
            return false;
    }
    return true;
}

// Sends the message whatever reporting() says, so a matcher that may run quietly must ask
// reporting() before it calls this.
void QueryMatcher::raise(CheckMessage message, const QueryToken *at, const CheckArgs &args, CheckParts parts)
{
    if (at != nullptr)
        rep.report(message, args, parts, at->begin, at->end);
    else
        rep.report(message, args, parts, kWhole, kWhole);
}

void QueryMatcher::raiseSpan(CheckMessage message, size_t begin, size_t end, const CheckArgs &args, CheckParts parts)
{
    rep.report(message, args, parts, begin, end);
}

// Only the first query decides the result. In "screen, ,print" the second query fails at the
// second comma, the cursor returns to the first one, and the list still matches with ", ,print"
// left over.
bool QueryMatcher::matchMediaQueryList()
{
    const size_t saved = pos;
    if (!matchMediaQuery()) {
        pos = saved;
        return false;
    }
    while (isDelim(peek(), L',')) {
        const size_t beforeComma = pos++;
        if (!matchMediaQuery()) {
            // The comma and what follows are left for the leftover report.
            pos = beforeComma;
            break;
        }
    }
    return true;
}

// The first token picks the branch: a parenthesis or function, also after "not", starts a
// condition; otherwise an optional "not" or "only" and a media type follow, then perhaps "and"
// with a condition. Some errors are reported and still count as a match, so that the caller adds
// no general list error.
bool QueryMatcher::matchMediaQuery()
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return false;
    // A function notation is <general-enclosed>, so a condition too: size(x) is a query that
    // matches nothing, no error.
    auto opensCondition = [this](const QueryToken *t) {
        return isDelim(t, L'(') || (t != nullptr && t->kind == QueryTokenKind::function);
    };
    // The first token is already taken, so peek() is the one after "not". This separates "not
    // (color)", a negated condition, from "not print", a negated type; "only (" does not qualify.
    if (opensCondition(first) || (isKeyword(first, L"not") && opensCondition(peek()))) {
        pos = saved;
        if (matchMediaCondition(false))
            return true;
        pos = saved;
        return false;
    }
    // The keyword stays consumed, so matchMediaType starts after it. In the other branch the
    // cursor goes back, as the first token may itself be the type.
    if (isKeyword(first, L"not") || isKeyword(first, L"only")) {
        if (reporting() && rep.compatibilityNotes()) {
            const bool isNot = isKeyword(first, L"not");
            if (rep.bumpCounter(isNot ? L"css3mediaquerynotused_msgcount" : L"css3mediaqueryonlyused_msgcount") <= 1)
                raise(isNot ? CheckMessage::mediaNotKeywordNote : CheckMessage::mediaOnlyKeywordNote, first);
        }
        if (peek() == nullptr) {
            if (!reporting()) {
                pos = saved;
                return false;
            }
            // The temporary string lives until the end of the full expression, so the pointer
            // taken from it holds for the whole call. Storing that pointer in a variable first
            // would leave it dangling.
            raise(CheckMessage::mediaTypeMissing, first, {.text1 = std::wstring(textOf(*first)).c_str()});
            return true;
        }
    } else {
        pos = saved;
    }
    if (!matchMediaType()) {
        pos = saved;
        return false;
    }
    const QueryToken *next = peek();
    // Anything but "and" ends the query here without failing it. For "screen or (color)" the
    // cursor stays on "or", and checkMediaQueryList has the rest reported as leftover text.
    if (!isKeyword(next, L"and"))
        return true;
    take();
    // After a media type the condition may not use "or" at its top level, hence the true. Nested
    // parentheses are read with false again and may use it.
    if (matchMediaCondition(true))
        return true;
    if (!reporting()) {
        pos = saved;
        return false;
    }
    raise(CheckMessage::mediaConditionWithoutOrMissing, next, {.text1 = std::wstring(textOf(*next)).c_str()});
    return true;
}

// Reads either "not" with one operand or operands joined by one kind of operator. A negation ends
// after its operand: in "not (a) and (b)" the "and" is left for the caller.
bool QueryMatcher::matchMediaCondition(bool withoutOr)
{
    if (depthExceeded)
        return false;
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return false;
    if (isKeyword(first, L"not")) {
        if (matchMediaInParens())
            return true;
        pos = saved;
        return false;
    }
    pos = saved;
    if (!matchMediaInParens()) {
        pos = saved;
        return false;
    }
    const QueryToken *op = peek();
    if (!isKeyword(op, L"and") && !isKeyword(op, L"or"))
        return true;
    // The first operator fixes the kind for the whole list, except that withoutOr always demands
    // "and".
    const bool expectAnd = withoutOr || isKeyword(op, L"and");
    // Index of the operator token itself, taken before the cursor moves past it. If no operand
    // follows, the condition is cut back to this point and the operator becomes leftover text.
    size_t lastOperator = pos;
    take();
    // A mismatched operator: reported (or, quietly, the condition ends before it).
    auto mismatched = [&](const QueryToken *token) {
        // The result tells the caller whether to go on: true after a report, so the operand behind
        // the wrong operator is still read and checked; false when quiet, so the condition ends in
        // front of it.
        if (!reporting())
            return false;
        const bool isOr = isKeyword(token, L"or");
        raise(CheckMessage::mediaOperatorMismatch, token, {},
              {isOr ? L"or" : L"and", withoutOr && isOr ? L"links-without-or" : L"links-both"});
        return true;
    };
    if (withoutOr && isKeyword(op, L"or") && !mismatched(op)) {
        pos = lastOperator;
        return true;
    }
    // Each round reads one operand and then looks at the operator after it. In "(a) and (b) or
    // (c)" the "or" is reported as a mismatch and "(c)" is still read, with "and" remaining the
    // expected operator.
    for (;;) {
        if (!matchMediaInParens()) {
            if (reporting() && !depthExceeded) {
                const QueryToken &opToken = tokens[lastOperator];
                raise(CheckMessage::mediaInParensMissing, &opToken, {.text1 = std::wstring(textOf(opToken)).c_str()});
            }
            // Still a match, as at least one operand was read; the dangling operator is not
            // consumed.
            pos = lastOperator;
            return true;
        }
        const QueryToken *next = peek();
        if (next == nullptr)
            return true;
        const bool isAnd = isKeyword(next, L"and"), isOr = isKeyword(next, L"or");
        if ((isAnd && expectAnd) || (isOr && !expectAnd)) {
            lastOperator = pos;
            take();
            continue;
        }
        if (isAnd || isOr) {
            if (!mismatched(next))
                return true;
            lastOperator = pos;
            take();
            continue;
        }
        return true;
    }
}

// Tries a nested condition, then a feature, and last the general-enclosed form. The last one also
// consumes a parenthesis whose feature has just been reported as faulty: "(width:)" yields its
// message and then passes as general-enclosed, so the surrounding query goes on.
bool QueryMatcher::matchMediaInParens()
{
    if (depthExceeded)
        return false;
    const size_t saved = pos;
    const QueryToken *open = take();
    if (isDelim(open, L'(')) {
        if (!enterLevel(*open)) {
            pos = saved;
            return false;
        }
        const size_t inner = pos;
        // The closing parenthesis is part of the test because a condition can match just the front
        // of a feature. In "(calc(1px) < width)" the function alone passes as a condition, but "<"
        // follows, so the content is read again as a feature.
        bool matched = matchMediaCondition(false) && isDelim(peek(), L')');
        if (!matched && !depthExceeded) {
            pos = inner;
            matched = matchMediaFeature() && isDelim(peek(), L')');
        }
        // Runs whether or not the content matched, to pair with the successful enterLevel above.
        leaveLevel();
        if (matched) {
            take();
            return true;
        }
        // Without this exit a condition past the depth limit could still be accepted by
        // matchGeneralEnclosed, which counts no levels.
        if (depthExceeded) {
            pos = saved;
            return false;
        }
    }
    pos = saved;
    return matchGeneralEnclosed();
}

bool QueryMatcher::skipBalanced()
{
    // A stack of the closing brackets still expected, innermost last. An unmatched closer ends the
    // run and is not taken, while a wrong one fails: in "a [b) c]" the ")" meets an expected "]".
    std::vector<wchar_t> open;
    while (const QueryToken *t = peek()) {
        if (t->kind == QueryTokenKind::delim) {
            const wchar_t c = source[t->begin];
            // A semicolon ends a query list in a style sheet: it never stands inside one.
            if (c == L';')
                return false;
            if (c == L'(' || c == L'[' || c == L'{') {
                open.push_back(c == L'(' ? L')' : c == L'[' ? L']' : L'}');
            } else if (c == L')' || c == L']' || c == L'}') {
                if (open.empty())
                    return true;
                if (open.back() != c)
                    return false;
                open.pop_back();
            }
        }
        take();
    }
    return open.empty();
}

bool QueryMatcher::matchGeneralEnclosed()
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first != nullptr && first->kind == QueryTokenKind::function) {
        // The name is compared without its vendor prefix, but the message shows it as written, up
        // to the parenthesis.
        if (container && reporting() && !equalsNoCase(functionName(*first), L"style")) {
            const std::wstring written(textOf(*first).substr(0, textOf(*first).find(L'(')));
            raise(CheckMessage::containerUnknownFunction, first, {.text1 = written.c_str()});
        }
        return true;
    }
    // The order of the operands matters, as each take() moves the cursor and a failed test stops
    // the chain. An identifier must follow the parenthesis, so "(foo bar)" passes but "(16/0)" and
    // "(not foo)" do not.
    if (isDelim(first, L'(') && isPlainIdentifier(take()) && skipBalanced() && isDelim(take(), L')'))
        return true;
    pos = saved;
    return false;
}

// Any plain identifier matches, even an unknown one; what is wrong with it goes out as a message
// and does not fail the query.
bool QueryMatcher::matchMediaType()
{
    const size_t saved = pos;
    const QueryToken *t = take();
    if (!isPlainIdentifier(t)) {
        pos = saved;
        return false;
    }
    if (!reporting())
        return true;
    const std::wstring type(textOf(*t));
    if (isDeprecatedMediaType(type)) {
        if (rep.retiredMediaTypesReported() && isRetiredMediaType(type))
            return true;
        // The lowered name makes "TV" and "tv" share one counter, so the limit of three holds per
        // type and not per spelling.
        if (rep.bumpCounter(L"cssdeprecatedmediatype_" + lowerAscii(type) + L"_msgcount") <= 3)
            raise(rep.standardsCompliant() ? CheckMessage::mediaTypeDeprecatedCompliant
                                           : CheckMessage::mediaTypeDeprecated,
                  t, {.text1 = type.c_str()});
    } else if (!isValidMediaType(type)) {
        raise(CheckMessage::mediaTypeUnknown, t, {.text1 = type.c_str()});
    }
    return true;
}

// Builds the operator from one or two tokens: "<" and then "=" give "<=". The out parameter first
// is set to the next token even when nothing matches, and on failure the cursor has not moved. A
// lone "=" needs allowEquals.
bool QueryMatcher::matchComparison(std::wstring &op, const QueryToken *&first, bool allowEquals)
{
    const QueryToken *t = peek();
    first = t;
    if (isDelim(t, L'<') || isDelim(t, L'>')) {
        op = std::wstring(1, source[t->begin]);
        take();
        if (isDelim(peek(), L'=')) {
            op += L'=';
            take();
        }
        return true;
    }
    if (allowEquals && isDelim(t, L'=')) {
        op = L"=";
        take();
        return true;
    }
    return false;
}

// Turns the token range, whose end index is exclusive, into text offsets. An empty range gives the
// end of the name twice, which checkMediaFeature reads as no value.
void QueryMatcher::checkFeature(const QueryToken &name, size_t valueFirst, size_t valueEnd, int form)
{
    const bool empty = valueEnd <= valueFirst;
    const size_t begin = empty ? name.end : tokens[valueFirst].begin;
    const size_t end = empty ? name.end : tokens[valueEnd - 1].end;
    checkMediaFeature(*this, name, begin, end, form);
}

// Handles the forms that start with the feature name and hands the rest to matchMediaFeatureRange.
// The closing parenthesis is never taken here: matchMediaInParens looks for it to decide whether
// the content was a feature.
bool QueryMatcher::matchMediaFeature()
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return false;
    if (isPlainIdentifier(first) && peek() != nullptr) {
        const std::wstring name(textOf(*first));
        const QueryToken *next = peek();
        if (isDelim(next, L')')) {
            if (reporting())
                checkFeature(*first, pos, pos, 1);
            return true;
        }
        if (isDelim(next, L':')) {
            take();
            // Extra colons are skipped only when reporting, so "(width::5px)" gets one message and
            // its value is still checked.
            while (reporting() && isDelim(peek(), L':')) {
                raise(CheckMessage::mediaExtraColon, take());
            }
            const size_t valueFirst = pos;
            if (matchMediaFeatureValue()) {
                // Only a feature that its parenthesis closes: "(aspect-ratio: 16/0)" is no
                // feature whose value is 16.
                if (reporting() && isDelim(peek(), L')'))
                    checkFeature(*first, valueFirst, pos, 0);
                return true;
            }
            if (reporting()) {
                const QueryToken *at = peek() != nullptr ? peek() : next;
                raise(CheckMessage::mediaValueAfterColonMissing, at, {.text1 = name.c_str()});
            }
            pos = saved;
            return false;
        }
        std::wstring op;
        const QueryToken *opToken = nullptr;
        if (matchComparison(op, opToken, true)) {
            const size_t valueFirst = pos;
            if (matchMediaFeatureValue()) {
                // The first character suffices to choose the form: 2 for "=", 6 for "<", ">", "<="
                // and ">=".
                if (reporting() && isDelim(peek(), L')'))
                    checkFeature(*first, valueFirst, pos, op[0] == L'=' ? 2 : 6);
                return true;
            }
            if (reporting()) {
                // After a one-character operator the message points at the token that stands where
                // the value should be, or at the operator if the text ends. A two-character
                // operator is marked itself, and valueFirst - 1 is then its "=" token.
                const QueryToken *at = op.size() == 1 && peek() != nullptr ? peek() : opToken;
                const size_t end = op.size() == 2 ? tokens[valueFirst - 1].end : at->end;
                raiseSpan(CheckMessage::mediaValueAfterOperatorMissing, op.size() == 2 ? opToken->begin : at->begin,
                          end, {.text1 = op.c_str(), .text2 = name.c_str()});
            }
        }
        pos = saved;
        return false;
    }
    if (isDelim(first, L')')) {
        if (!reporting()) {
            pos = saved;
            return false;
        }
        raise(CheckMessage::mediaFeatureMissing, first);
        // The parenthesis goes back so that matchMediaInParens finds it and closes the empty "()"
        // as matched, after the one message.
        pos = saved;
        return true;
    }
    pos = saved;
    return matchMediaFeatureRange();
}

// For "(400px <= width <= 700px)" the value 400px is checked with form 10 and 700px with form 16.
// The second comparison is optional; when it is incomplete or runs the other way, a quiet pass
// ends the feature in front of it, and a reporting pass raises a message and matches.
bool QueryMatcher::matchMediaFeatureRange()
{
    const size_t saved = pos;
    const size_t valueFirst = pos;
    if (!matchMediaFeatureValue()) {
        pos = saved;
        return false;
    }
    const size_t valueEnd = pos;
    std::wstring op;
    const QueryToken *opToken = nullptr;
    if (!matchComparison(op, opToken, true)) {
        pos = saved;
        return false;
    }
    const QueryToken *name = peek();
    if (!isPlainIdentifier(name)) {
        if (!reporting()) {
            pos = saved;
            return false;
        }
        raise(CheckMessage::mediaRangeFeatureNameMissing, opToken, {.text1 = op.c_str()});
        return true;
    }
    take();
    if (reporting())
        checkFeature(*name, valueFirst, valueEnd, 10);
    // Only "<" and ">" forms may continue into a double range; after "=" the feature is complete.
    if (op[0] != L'<' && op[0] != L'>')
        return true;
    const size_t beforeSecond = pos;
    std::wstring op2;
    const QueryToken *op2Token = nullptr;
    if (!matchComparison(op2, op2Token, false))
        return true;
    const size_t secondFirst = pos;
    if (matchMediaFeatureValue()) {
        if (reporting())
            checkFeature(*name, secondFirst, pos, 16);
        // Only the direction has to agree, so "<" may be paired with "<=" but not with ">".
        if (op2[0] != op[0]) {
            if (reporting())
                raise(CheckMessage::mediaRangeOperatorMismatch, op2Token, {.text1 = std::wstring(1, op[0]).c_str()});
            else
                pos = beforeSecond;
        }
        return true;
    }
    if (reporting())
        raise(CheckMessage::mediaRangeSecondValueMissing, op2Token,
              {.text1 = op2.c_str(), .text2 = std::wstring(textOf(*name)).c_str()});
    else
        pos = beforeSecond;
    return true;
}

bool QueryMatcher::matchMediaFeatureValue()
{
    const size_t saved = pos;
    const QueryToken *t = take();
    if (t == nullptr)
        return false;
    // A <ratio> first, quietly: it may take a "/" and a second number.
    if (t->kind == QueryTokenKind::number || t->kind == QueryTokenKind::function) {
        // The first token is taken already, so peek() is the possible "/" and peek(1) the second
        // number. Asking for both keeps saved + 2 a valid index for recognise.
        const size_t last = isDelim(peek(), L'/') && peek(1) != nullptr ? saved + 2 : saved;
        const size_t end = recognise(QueryValueKind::ratio, saved, last, false);
        if (end != std::wstring_view::npos) {
            pos = saved;
            // The recogniser answers with a text offset, which this turns back into a token index.
            // For the text "16/9" the end is 4 and the tokens begin at 0, 2 and 3, so all three
            // are passed; if only the 16 was recognised, the cursor stops at "/".
            while (pos <= last && tokens[pos].begin < end)
                ++pos;
            return true;
        }
    }
    if (isPlainIdentifier(t))
        return true;
    // matchWholeToken takes the token itself, so the cursor must stand in front of it again.
    pos = saved;
    return matchWholeToken(*this, QueryValueKind::featureValue, false);
}

// Both indexes must name existing tokens; neither is checked.
size_t QueryMatcher::recognise(QueryValueKind kind, size_t first, size_t last, bool report)
{
    return rep.recogniseValue(kind, source, tokens[first].begin, tokens[last].end, report);
}

bool QueryMatcher::checkAsValue()
{
    if (pos >= tokens.size())
        return true;
    // The test above ensures that a token is left, so tokens.back() exists. The reported stretch
    // runs to the end of the last token.
    const size_t begin = tokens[pos].begin, end = tokens.back().end;
    rep.engineError(390, std::wstring(source.substr(begin, end - begin)), begin, end);
    return false;
}

bool QueryMatcher::acceptComma()
{
    if (!isDelim(peek(), L','))
        return false;
    take();
    while (isDelim(peek(), L',')) {
        const QueryToken *extra = take();
        rep.engineError(462, L",", extra->begin, extra->end);
    }
    return true;
}

// Reads an optional leading "auto", then entries of a condition and a size, then a fallback size.
// In "(min-width: 600px) 50vw, 100vw" the loop tries "100vw" as an entry, fails for want of a
// condition and returns to the comma, which is then taken again in front of the fallback.
bool QueryMatcher::matchSourceSizeList(const SourceSizeContext &context)
{
    const QueryToken *first = peek();
    if (isKeyword(first, L"auto")) {
        take();
        if (tokens.size() > 2) {
            if (!acceptComma()) {
                raiseSpan(CheckMessage::cssValueCommaAround, first->end, first->end + 1);
                return false;
            }
            // Spelling is checked on the raw text: "AUTO,100px" passes, but "auto ,100px" gets the
            // message although its tokens are the same. The list is still read.
            if (source.size() < 5 || !equalsNoCase(source.substr(0, 5), L"auto,"))
                raiseSpan(CheckMessage::sizesAutoNotExact, first->begin,
                          first->begin + 5 <= source.size() ? first->begin + 5 : first->end);
        }
        if (context.element == SourceSizeContext::img) {
            if (!context.lazyLoading)
                raise(CheckMessage::sizesAutoWithoutLazyLoading, first);
        } else if (context.element != SourceSizeContext::source) {
            // Given a token, the helper only reports; "auto" was taken above, so the cursor does
            // not move.
            reportMisplacedAuto(first);
        }
        if (tokens.size() == 1)
            return true;
    }
    const size_t listStart = pos;
    bool listMatched = matchSourceSize();
    while (listMatched && isDelim(peek(), L',')) {
        const size_t beforeComma = pos++;
        if (!matchSourceSize()) {
            pos = beforeComma;
            break;
        }
    }
    // Without any conditional entry the list can only be a single size, such as "100vw".
    if (!listMatched) {
        pos = listStart;
        return matchSourceSizeValue();
    }
    const QueryToken *next = peek();
    if (next == nullptr)
        return reportMissingFallbackSize();
    if (!acceptComma())
        return false;
    if (peek() == nullptr)
        return false;
    // A fallback that fails leaves its tokens for the leftover report.
    matchSourceSizeValue();
    return true;
}

bool QueryMatcher::matchSourceSize()
{
    const size_t saved = pos;
    // Both parts are needed; a condition without a size is given back whole by the rewind below.
    if (matchMediaCondition(false) && matchSourceSizeValue())
        return true;
    pos = saved;
    // A stray "auto" is reported and consumed as if it were an entry, so the entries after it are
    // still checked.
    if (reportMisplacedAuto(nullptr))
        return true;
    pos = saved;
    return false;
}

bool QueryMatcher::matchSourceSizeValue()
{
    const size_t saved = pos;
    // Percentages count as sizes only for the "heights" attribute.
    const QueryValueKind kind = heightsValue ? QueryValueKind::sourceSizeOrPercentage : QueryValueKind::sourceSize;
    if (matchWholeToken(*this, kind, reporting()))
        return true;
    if (reportMisplacedAuto(nullptr))
        return true;
    pos = saved;
    return false;
}

// With null it tests the token at the cursor and takes it if it is "auto". Otherwise the caller
// has already identified and taken the token, and the answer is true at once.
bool QueryMatcher::reportMisplacedAuto(const QueryToken *token)
{
    if (token == nullptr) {
        if (!isKeyword(peek(), L"auto"))
            return false;
        token = take();
    }
    raise(CheckMessage::sizesAutoMisplaced, token);
    return true;
}

// The result becomes that of the whole list: a reported missing fallback counts as a match, a
// quiet one fails. With the text at its end there is no token to point at, so the message is about
// the whole value.
bool QueryMatcher::reportMissingFallbackSize()
{
    if (!reporting())
        return false;
    raise(CheckMessage::sizesFallbackMissing, nullptr);
    return true;
}

bool checkMediaQueryList(std::wstring_view text, int mode, StyleReporter &reporter)
{
    QueryMatcher matcher(text, reporter);
    // An empty list is a valid list that matches every device.
    if (matcher.tokenCount() == 0)
        return true;
    const bool matched = matcher.matchMediaQueryList();
    // Too deep to check: reported once, the rest not judged.
    if (matcher.tooComplex())
        return true;
    if (matched) {
        matcher.checkAsValue();
        return true;
    }
    // The two calls differ only in the documentation link, which is added for the @media prelude.
    if (mode == 1)
        reporter.report(CheckMessage::mediaQueryListInvalid, {}, {L"links-media-rule"}, kWhole, kWhole);
    else
        reporter.report(CheckMessage::mediaQueryListInvalid, {}, {}, kWhole, kWhole);
    return false;
}

bool checkSourceSizeList(std::wstring_view text, const SourceSizeContext &context, StyleReporter &reporter)
{
    QueryMatcher matcher(text, reporter, context.heights);
    if (!matcher.matchSourceSizeList(context))
        return false;
    // Details reported while matching, such as a misplaced "auto", do not make the answer false by
    // themselves; leftover text does.
    return matcher.checkAsValue();
}
