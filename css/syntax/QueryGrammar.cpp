// The media query grammar (media query lists, conditions, features, ranges, general-enclosed
// and media types) and the source size list of "sizes", "imagesizes" and "heights".
#include "css/syntax/QueryGrammar.h"

#include "core/StrStore.h"
#include "css/syntax/QueryMatcher.h"

namespace {

constexpr size_t kWhole = std::wstring_view::npos;
constexpr int32_t kParsing = 59, kGeneral = 16, kDeprecated = 15;
// Conditions nest through parentheses; hostile nesting fails instead of overflowing the stack.
constexpr int kNestingLimit = 64;

const wchar_t *const kMediaInParens =
    L"<media-in-parens> = \"( <media-condition> ) | ( <media-feature> ) | <general-enclosed>\"";
const wchar_t *const kMediaReference = L"https://developer.mozilla.org/en-US/docs/Web/CSS/@media";
const wchar_t *const kSourceSizeReference =
    L"https://html.spec.whatwg.org/multipage/images.html#valid-source-size-list";
const wchar_t *const kSizesReference = L"https://developer.mozilla.org/en-US/docs/Web/API/HTMLImageElement/sizes";

bool isMediaTypeIn(std::wstring_view type, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *entry : list) {
        if (equalsNoCase(type, entry))
            return true;
    }
    return false;
}

bool isValidMediaType(std::wstring_view type)
{
    return isMediaTypeIn(type, {L"all", L"aural", L"braille", L"embossed", L"handheld", L"print", L"projection",
                                L"screen", L"speech", L"tty", L"tv"});
}

bool isDeprecatedMediaType(std::wstring_view type)
{
    return isMediaTypeIn(type,
                         {L"tty", L"tv", L"projection", L"handheld", L"braille", L"embossed", L"aural", L"speech"});
}

std::wstring lowerAscii(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + 32);
    }
    return out;
}

std::wstring shownTimesNote(int64_t limit)
{
    StrStore note;
    note.appendShownTimesNote(limit);
    return note.getString();
}

void appendWord(std::wstring &text, const wchar_t *word)
{
    if (!text.empty() && text.back() != L' ')
        text += L' ';
    text += word;
}

struct NestingGuard {
    explicit NestingGuard(int &depth) : depth(depth) { ++depth; }
    ~NestingGuard() { --depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const { return depth > kNestingLimit; }
    int &depth;
};

}  // namespace

bool QueryMatcher::isKeyword(const QueryToken *t, const wchar_t *word) const
{
    return t != nullptr && t->kind == QueryTokenKind::ident && equalsNoCase(textOf(*t), word);
}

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

void QueryMatcher::raise(QueryReporter::Kind kind, uint32_t flags, int32_t id, int32_t category,
                         const std::wstring &text, const QueryToken *at)
{
    if (at != nullptr)
        rep.report(kind, flags, id, category, text, at->begin, at->end);
    else
        rep.report(kind, flags, id, category, text, kWhole, kWhole);
}

void QueryMatcher::raiseSpan(QueryReporter::Kind kind, uint32_t flags, int32_t id, int32_t category,
                             const std::wstring &text, size_t begin, size_t end)
{
    rep.report(kind, flags, id, category, text, begin, end);
}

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

bool QueryMatcher::matchMediaQuery()
{
    const size_t saved = pos;
    const QueryToken *first = take();
    if (first == nullptr)
        return false;
    if (isDelim(first, L'(') || (isKeyword(first, L"not") && isDelim(peek(), L'('))) {
        pos = saved;
        if (matchMediaCondition(false))
            return true;
        pos = saved;
        return false;
    }
    if (isKeyword(first, L"not") || isKeyword(first, L"only")) {
        if (peek() == nullptr) {
            if (!reporting()) {
                pos = saved;
                return false;
            }
            raise(QueryReporter::error, 3, 2019022501, kParsing,
                  L"Missing <media-type> after \"" + std::wstring(textOf(*first)) + L"\".", first);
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
    if (!isKeyword(next, L"and"))
        return true;
    take();
    if (matchMediaCondition(true))
        return true;
    if (!reporting()) {
        pos = saved;
        return false;
    }
    raise(QueryReporter::error, 3, 2019022502, kParsing,
          L"Missing or invalid <media-condition-without-or> after \"" + std::wstring(textOf(*next)) + L"\".", next);
    return true;
}

bool QueryMatcher::matchMediaCondition(bool withoutOr)
{
    NestingGuard guard(depth);
    if (guard.tooDeep())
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
    const bool expectAnd = withoutOr || isKeyword(op, L"and");
    size_t lastOperator = pos;
    take();
    // A mismatched operator: reported (or, quietly, the condition ends before it).
    auto mismatched = [&](const QueryToken *token) {
        if (!reporting())
            return false;
        const bool isOr = isKeyword(token, L"or");
        std::wstring text = isOr ? L"Expected \"and\" instead of \"or\" here." : L"Expected \"or\" instead of \"and\" here.";
        if (rep.referenceLinks()) {
            appendWord(text, withoutOr && isOr
                                 ? L"The \"or\" operator is not valid here (in <media-condition-without-or>)."
                                 : L"Note: When using both \"and\" and \"or\" operators, parentheses must be used to "
                                   L"define the order in which they apply (otherwise the condition is invalid and the "
                                   L"whole rule is ignored).");
        }
        raise(QueryReporter::error, 3, 2019022504, kParsing, text, token);
        return true;
    };
    if (withoutOr && isKeyword(op, L"or") && !mismatched(op)) {
        pos = lastOperator;
        return true;
    }
    for (;;) {
        if (!matchMediaInParens()) {
            if (reporting()) {
                const QueryToken &opToken = tokens[lastOperator];
                raise(QueryReporter::error, 3, 2019022503, kParsing,
                      L"Missing valid <media-in-parens> after \"" + std::wstring(textOf(opToken)) + L"\", where " +
                          kMediaInParens + L".",
                      &opToken);
            }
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

bool QueryMatcher::matchMediaInParens()
{
    NestingGuard guard(depth);
    if (guard.tooDeep())
        return false;
    const size_t saved = pos;
    if (isDelim(take(), L'(')) {
        const size_t inner = pos;
        if (matchMediaCondition(false) && isDelim(peek(), L')')) {
            take();
            return true;
        }
        pos = inner;
        if (matchMediaFeature() && isDelim(peek(), L')')) {
            take();
            return true;
        }
    }
    pos = saved;
    return matchGeneralEnclosed();
}

bool QueryMatcher::skipBalanced()
{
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
    if (first != nullptr && first->kind == QueryTokenKind::function)
        return true;
    if (isDelim(first, L'(') && isPlainIdentifier(take()) && skipBalanced() && isDelim(take(), L')'))
        return true;
    pos = saved;
    return false;
}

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
        if (rep.bumpCounter(L"cssdeprecatedmediatype_" + lowerAscii(type) + L"_msgcount") <= 3) {
            std::wstring text = L"The \"" + type + L"\" media type has been deprecated in Media Queries 4 and should not be used.";
            if (rep.referenceLinks())
                appendWord(text, L"The deprecated media types have proven insufficient. Instead, use appropriate media "
                                 L"features that better represent the aspect of the device that is being styled against.");
            text += shownTimesNote(3);
            raise(QueryReporter::warning, 259, rep.runFlag1() ? 2022102901 : 2018060700, kDeprecated, text, t);
        }
    } else if (!isValidMediaType(type)) {
        std::wstring text = L"Bad or unknown media type \"" + type +
                            L"\". Some valid (and not deprecated) media types are: \"all\", \"print\", and \"screen\".";
        if (rep.referenceLinks()) {
            appendWord(text, L"Some recognized media types that are deprecated (and should not be used anymore) are: "
                             L"\"aural\", \"braille\", \"embossed\", \"handheld\", \"projection\", \"speech\", \"tty\", "
                             L"\"tv\".");
            appendWord(text, L"Note: Unknown media types evaluate to false. Effectively, they are treated identically "
                             L"to known media types that do not match the media type of the device.");
        }
        raise(QueryReporter::error, 3, 2019022601, kGeneral, text, t);
    }
    return true;
}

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

void QueryMatcher::checkFeature(const QueryToken &name, size_t valueFirst, size_t valueEnd, int form)
{
    std::vector<QueryToken> value(tokens.begin() + static_cast<std::ptrdiff_t>(valueFirst),
                                  tokens.begin() + static_cast<std::ptrdiff_t>(valueEnd));
    const size_t begin = value.empty() ? name.end : value.front().begin;
    const size_t end = value.empty() ? name.end : value.back().end;
    checkMediaFeature(*this, name, begin, end, value, form);
}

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
            while (reporting() && isDelim(peek(), L':')) {
                raise(QueryReporter::error, 3, rep.switchedId(2019070619), kParsing,
                      L"Found an extra or misplaced ':' character.", take());
            }
            const size_t valueFirst = pos;
            if (matchMediaFeatureValue()) {
                if (reporting())
                    checkFeature(*first, valueFirst, pos, 0);
                return true;
            }
            if (reporting()) {
                const QueryToken *at = peek() != nullptr ? peek() : next;
                raise(QueryReporter::error, 3, 2010020207, kParsing,
                      L"Expected a valid value after the colon for \"" + name + L"\".", at);
            }
            pos = saved;
            return false;
        }
        std::wstring op;
        const QueryToken *opToken = nullptr;
        if (matchComparison(op, opToken, true)) {
            const size_t valueFirst = pos;
            if (matchMediaFeatureValue()) {
                if (reporting())
                    checkFeature(*first, valueFirst, pos, op[0] == L'=' ? 2 : 6);
                return true;
            }
            if (reporting()) {
                const QueryToken *at = op.size() == 1 && peek() != nullptr ? peek() : opToken;
                const size_t end = op.size() == 2 ? tokens[valueFirst - 1].end : at->end;
                raiseSpan(QueryReporter::error, 3, 2019022602, kParsing,
                          L"Expected a valid value after '" + op + L"' for \"" + name + L"\".",
                          op.size() == 2 ? opToken->begin : at->begin, end);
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
        raise(QueryReporter::error, 3, 2017071000, kParsing, L"Missing media feature before here.", first);
        pos = saved;
        return true;
    }
    pos = saved;
    return matchMediaFeatureRange();
}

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
        raise(QueryReporter::error, 3, 2019022800, kParsing,
              L"Expected a valid media feature name after '" + op + L"'.", opToken);
        return true;
    }
    take();
    if (reporting())
        checkFeature(*name, valueFirst, valueEnd, 10);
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
        if (op2[0] != op[0]) {
            if (reporting())
                raise(QueryReporter::error, 3, 2019022802, kParsing,
                      L"Expected a '" + std::wstring(1, op[0]) + L"' character here for a valid range comparison.",
                      op2Token);
            else
                pos = beforeSecond;
        }
        return true;
    }
    if (reporting())
        raise(QueryReporter::error, 3, 2019022801, kParsing,
              L"Expected a valid value after '" + op2 + L"' for \"" + std::wstring(textOf(*name)) + L"\".", op2Token);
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
    // A <ratio>: a positive number, optionally "/" and a second one.
    if (t->kind == QueryTokenKind::number && t->value > 0) {
        if (isDelim(peek(), L'/')) {
            const size_t beforeSlash = pos;
            take();
            const QueryToken *second = take();
            if (second != nullptr && second->kind == QueryTokenKind::number && second->value > 0)
                return true;
            pos = beforeSlash;
        }
        return true;
    }
    if (isPlainIdentifier(t) || t->kind == QueryTokenKind::number)
        return true;
    if (t->kind == QueryTokenKind::dimension) {
        const std::wstring_view unit = t->unit(source);
        if (isLengthUnit(unit) || isAngleUnit(unit) || isTimeUnit(unit) || isFrequencyUnit(unit) ||
            isResolutionUnit(unit))
            return true;
    }
    if (isMathFunction(source, *t))
        return true;
    pos = saved;
    return false;
}

bool QueryMatcher::checkAsValue()
{
    if (pos >= tokens.size())
        return true;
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

bool QueryMatcher::matchSourceSizeList(const SourceSizeContext &context)
{
    const QueryToken *first = peek();
    if (isKeyword(first, L"auto")) {
        take();
        if (tokens.size() > 2) {
            if (!acceptComma())
                return false;
            if (source.size() < 5 || !equalsNoCase(source.substr(0, 5), L"auto,"))
                raiseSpan(QueryReporter::error, 1, 2025013000, 0,
                          L"Value must start with exactly \"auto,\" (ASCII case-insensitive). Remove any extra whitespace.",
                          first->begin, first->begin + 5 <= source.size() ? first->begin + 5 : first->end);
        }
        if (context.element == SourceSizeContext::img) {
            if (!context.lazyLoading)
                raise(QueryReporter::error, 1, 2025013002, 0, L"Use of \"auto\" allowed here only if loading=\"lazy\".",
                      first);
        } else if (context.element != SourceSizeContext::source) {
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
    if (matchMediaCondition(false) && matchSourceSizeValue())
        return true;
    pos = saved;
    if (reportMisplacedAuto(nullptr))
        return true;
    pos = saved;
    return false;
}

bool QueryMatcher::matchSourceSizeValue()
{
    const size_t saved = pos;
    const QueryToken *t = take();
    if (t == nullptr)
        return false;
    if (isQueryLength(source, *t, true) ||
        (heightsValue && t->kind == QueryTokenKind::percentage && !(t->value < 0)))
        return true;
    pos = saved;
    if (reportMisplacedAuto(nullptr))
        return true;
    pos = saved;
    return false;
}

bool QueryMatcher::reportMisplacedAuto(const QueryToken *token)
{
    if (token == nullptr) {
        if (!isKeyword(peek(), L"auto"))
            return false;
        token = take();
    }
    std::wstring text = L"Use of \"auto\" not valid here.";
    rep.appendMoreInfo(text, kSourceSizeReference);
    raise(QueryReporter::error, 1, 2025013003, 0, text, token);
    return true;
}

bool QueryMatcher::reportMissingFallbackSize()
{
    if (!reporting())
        return false;
    std::wstring text = L"This value appears to be missing a fallback <source-size-value> which is required by the "
                        L"latest HTML5 specification (although this requirement is in question and it may be optional).";
    rep.appendMoreInfo(text, kSizesReference);
    raise(QueryReporter::warning, 3, 2023013100, kGeneral, text, nullptr);
    return true;
}

bool checkMediaQueryList(std::wstring_view text, int mode, QueryReporter &reporter)
{
    QueryMatcher matcher(text, reporter);
    // An empty list is a valid list that matches every device.
    if (matcher.tokenCount() == 0)
        return true;
    if (matcher.matchMediaQueryList()) {
        matcher.checkAsValue();
        return true;
    }
    std::wstring message = L"Invalid <media-query-list>. Expected a valid comma-separated list of <media-query>'s.";
    if (mode == 1)
        reporter.appendMoreInfo(message, kMediaReference);
    reporter.report(QueryReporter::error, 3, reporter.switchedId(2019070604), kParsing, message, kWhole, kWhole);
    return false;
}

bool checkSourceSizeList(std::wstring_view text, const SourceSizeContext &context, QueryReporter &reporter)
{
    QueryMatcher matcher(text, reporter, context.heights);
    if (!matcher.matchSourceSizeList(context))
        return false;
    return matcher.checkAsValue();
}
