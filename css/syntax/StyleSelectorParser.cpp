#include "css/syntax/StyleSelectorParser.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleScanner.h"

namespace {

constexpr size_t kUnexpectedTextShown = 48;

bool isModifierSpace(wchar_t c)
{
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

// The reader of one rule's selector list; every place is an offset into the rule's source.
class SelectorListReader {
public:
    SelectorListReader(StyleRule &rule, ParsedStyleSheet &sheet, StyleReporter &reporter)
        : rule(rule), sheet(sheet), reporter(reporter), src(*rule.source), s(src.getString())
    {}

    void run()
    {
        const size_t limit = std::min<size_t>(rule.selector.end, src.length());
        if (rule.selector.begin < limit &&
            std::wstring_view(s + rule.selector.begin, limit - rule.selector.begin).find(L'\\') !=
                std::wstring_view::npos) {
            // The scans below are quiet; what follows the selector counts for an escape at its end.
            StyleScanner escapes(src, rule.selector.begin, src.length(), reporter);
            escapes.reportBadEscapes(limit);
        }
        StyleScanner list(src, rule.selector.begin, limit, reporter);
        const bool anyText = skipComments(rule.selector.begin, limit, true) < limit;
        StyleSpan item;
        uint32_t info = 0;
        while (anyText && !reporter.messageLimitReached()) {
            if (!plainListItem(list, item, limit) && !list.scanToken(item, &info, scanListItem | scanQuiet))
                break;
            if (!parseComplexSelector(list, item, limit))
                break;
        }
        const size_t rest = skipComments(list.pos, limit, true);
        if (rest < limit) {
            StrStore text(std::wstring(s + rest, limit - rest).c_str());
            text.truncateWithEllipsis(kUnexpectedTextShown);
            report(CheckMessage::cssSelectorListUnexpectedText, {.text1 = text.getString()}, rest, rest + 1);
        }
    }

private:
    int32_t report(CheckMessage message, const CheckArgs &args, size_t begin, size_t end)
    {
        return reporter.report(message, args, {}, begin, end);
    }

    // Past comments, and white space too when asked.
    size_t skipComments(size_t p, size_t limit, bool space) const
    {
        for (;;) {
            while (space && p < limit && isCssWhiteSpace(s[p]))
                ++p;
            if (p + 1 < limit && s[p] == L'/' && s[p + 1] == L'*') {
                // Only up to the limit: an unended comment must not cost a scan of the whole sheet.
                size_t q = p + 2;
                while (q + 1 < limit && !(s[q] == L'*' && s[q + 1] == L'/'))
                    ++q;
                p = q + 1 < limit ? q + 2 : limit;
                continue;
            }
            return p;
        }
    }

    // Where a scanned token starts and ends in the source (its scan start lies before white space).
    size_t beginOf(const CssString &token) const { return static_cast<size_t>(token.sourceptr - s); }
    size_t endOf(const CssString &token) const { return beginOf(token) + token.length(); }

    // Most tokens of a selector are only places: the scanner's spans, copied into a token only
    // where a record keeps the text.
    bool parseComplexSelector(StyleScanner &list, const StyleSpan &item, size_t limit)
    {
        const bool hadSelector = !item.empty();
        if (hadSelector) {
            const size_t begin = item.begin;
            const size_t end = item.end;
            StyleSelector &selector = *sheet.addSelector(rule, begin, end - begin);
            StyleScanner scan(src, begin, end, reporter);
            int compounds = 0;
            StyleSpan combinator;
            // The last combinator's place, while no compound has followed it.
            size_t openAt = std::wstring_view::npos;
            size_t openEnd = 0;
            for (;;) {
                const bool read = parseCompoundSelector(selector, scan, end);
                if (read) {
                    ++compounds;
                    openAt = std::wstring_view::npos;
                }
                const size_t before = scan.pos;
                if (!scan.readCombinator(combinator)) {
                    // "a >" combines with nothing: browsers drop the rule.
                    if (openAt != std::wstring_view::npos && !rule.acceptsOneCompoundOnly())
                        report(CheckMessage::cssMisplacedCombinator, {}, openAt, openEnd);
                    break;
                }
                const size_t length = combinator.end - combinator.begin;
                const bool symbol = length > 0 && std::wcschr(L">+~|", s[combinator.begin]) != nullptr;
                const size_t at = symbol ? scan.pos - length : before;
                openAt = at;
                openEnd = scan.pos;
                if (rule.acceptsOneCompoundOnly()) {
                    report(CheckMessage::cssCombinatorInCompound, {}, at, scan.pos);
                } else if (!read) {
                    const bool leading =
                        compounds == 0 && ((rule.parentRule() != nullptr && !rule.isSelectorArgument()) ||
                                           rule.acceptsRelativeSelectors());
                    if (!leading)
                        report(CheckMessage::cssMisplacedCombinator, {}, at, scan.pos);
                }
                const bool column = length == 2 && s[combinator.begin] == L'|' && s[combinator.begin + 1] == L'|';
                if (column && reporter.bumpCounter(L"css_level4_columncombinatorused_msgcount") <= 3) {
                    const std::wstring note = reporter.supportNote(L"column combinator");
                    report(CheckMessage::cssColumnCombinator, {.text1 = note.c_str()}, at, scan.pos);
                }
            }
            const size_t rest = skipComments(scan.pos, end, true);
            if (rest < end)
                report(CheckMessage::cssTextAfterSelector, {}, rest, rest + 1);
        }

        const size_t saved = list.pos;
        StyleSpan comma;
        uint32_t info = 0;
        // Most items end at their ','.
        bool isComma = saved < limit && s[saved] == L',';
        if (isComma)
            list.pos = saved + 1;
        else
            isComma = list.scanToken(comma, &info, scanQuiet) && comma.end - comma.begin == 1 &&
                      s[comma.begin] == L',' && (info & scanInfoString) == 0;
        if (!isComma) {
            list.pos = saved;
            return false;
        }
        const size_t at = list.pos - 1;
        if (!hadSelector)
            report(CheckMessage::cssSelectorBeforeComma, {}, at, at + 1);
        if (rule.acceptsOneCompoundOnly()) {
            if ((rule.marks & StyleRule::markOneSelectorReported) == 0) {
                report(CheckMessage::cssOneSelectorOnly, {}, at, at + 1);
                rule.marks |= StyleRule::markOneSelectorReported;
            }
        } else if (skipComments(list.pos, limit, true) >= limit) {
            report(CheckMessage::cssSelectorAfterComma, {}, at, at + 1);
        }
        return true;
    }

    bool parseCompoundSelector(StyleSelector &selector, StyleScanner &scan, size_t end)
    {
        StyleSpan compound;
        uint32_t info = 0;
        if (!plainCompound(scan, compound, end) &&
            (!scan.scanToken(compound, &info, scanCompound | scanQuiet) || compound.empty()))
            return false;
        StyleSelectorSimple &part = *sheet.addCompound(selector);
        part.sourceOffset = compound.begin;
        part.compoundLength = compound.end - compound.begin;
        parseCompoundParts(part, compound.begin, compound.end);
        return true;
    }

    void checkNamespacePrefix(const StrStoreEx *prefix, size_t at)
    {
        if (prefix == nullptr || prefix->length() == 0)
            return;
        const std::wstring_view text(prefix->getString(), prefix->length());
        if (!sheet.isNamespacePrefixKnown(text))
            report(CheckMessage::cssUndeclaredNamespacePrefix, {.text1 = prefix->getString()}, at, at + text.size());
    }

    void parseCompoundParts(StyleSelectorSimple &part, size_t begin, size_t end)
    {
        StyleScanner scan(src, begin, end, reporter);
        StyleSpan span;
        uint32_t info = 0;
        // Most compounds start with a class, an ID, a pseudo-class or an attribute: no type
        // selector, which is the empty token the type selector scan gives them.
        if (const wchar_t c = s[begin];
            (c == L'.' && startsName(begin + 1, end)) || c == L'#' || c == L':' || c == L'[')
            span = StyleSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(begin)};
        else if (!scan.scanToken(span, &info, scanTypeSelector | scanQuiet))
            return;
        const size_t nameAt = span.begin;
        if (span.empty()) {
            static const CssString none;
            part.setName(none);
        } else {
            CssString typeName;
            scan.makeCssString(typeName, span, info);
            part.setName(typeName);
        }
        if (part.hasNamespace()) {
            reporter.addNamespaceNote(nameAt, 2);
            checkNamespacePrefix(part.namespacePrefix(), nameAt);
        }
        for (;;) {
            const size_t p = skipComments(scan.pos, end, false);
            scan.pos = p;
            if (p >= end)
                break;
            const wchar_t c = s[p];
            if (c == L'[') {
                parseAttributeSelector(part, scan, end);
            } else if (c == L'&' && !part.hasPseudoElements()) {
                // The nesting selector may follow any simple selector of the compound ("div&",
                // ".a&", "[b]&", ":hover&"); after a pseudo-element it is the error it was.
                part.markNesting();
                scan.pos = p + 1;
            } else if (c == L'.' && startsName(p + 1, end)) {
                scan.pos = p + 1;
                if (plainClassName(scan, span, info, end) ||
                    (scan.scanToken(span, &info, scanClassName | scanQuiet) && endAtNesting(scan, span))) {
                    addClassName(part, scan, span, info);
                } else {
                    part.markInvalid();
                    reporter.engineError(425, L"", p, p + 1);
                }
            } else if (c == L'#') {
                scan.pos = p + 1;
                if (scan.scanToken(span, &info, scanIdName | scanQuiet) && endAtNesting(scan, span)) {
                    part.addIdName(keptToken(span, info));
                } else {
                    part.markInvalid();
                    reporter.engineError(426, L"", p, p + 1);
                }
            } else if (c == L':') {
                const bool element = p + 1 < end && s[p + 1] == L':';
                scan.pos = p + (element ? 2 : 1);
                if (scan.scanToken(span, &info, scanPseudo | scanQuiet) &&
                    (element ? !span.empty() : endAtNesting(scan, span))) {
                    const StyleTokenSpan name = keptToken(span, info);
                    if (element)
                        part.addPseudoElement(name);
                    else
                        part.addPseudoClass(name);
                } else {
                    part.markInvalid();
                    if (element)
                        reporter.engineError(505, L"", p, p + 2);
                    else
                        reporter.engineError(423, L"", p, p + 1);
                }
            } else {
                break;
            }
        }
        if (scan.pos < end) {
            part.markInvalid();
            report(CheckMessage::cssCompoundUnexpectedText, {}, scan.pos, scan.pos + 1);
        }
    }

    // Most selectors hold no parenthesis, string, escape or comment: the list item scan would
    // step over every character up to the ',' or the end, and the item is the same without it.
    bool plainListItem(StyleScanner &list, StyleSpan &item, size_t limit) const
    {
        const size_t from = list.pos;
        if (from >= limit || isCssWhiteSpace(s[from]) || s[from] == L'/' || s[from] == L'*')
            return false;
        const size_t to = findStyleChar<L',', L'(', L')', L'"', L'\'', L'\\', L'/'>(s, from, limit);
        // A NUL ends the scan's item as well.
        if (to == from || (to < limit && s[to] != L',') || std::wmemchr(s + from, 0, to - from) != nullptr)
            return false;
        size_t last = to;
        while (last > from && isCssWhiteSpace(s[last - 1]))
            --last;
        item = StyleSpan{static_cast<uint32_t>(from), static_cast<uint32_t>(last)};
        list.pos = to;
        return true;
    }

    // A compound of ASCII name characters, '.', '#' and ':' that white space, the end or a
    // combinator ends, read as the compound scan reads it.
    bool plainCompound(StyleScanner &scan, StyleSpan &compound, size_t end) const
    {
        const size_t from = scan.pos;
        size_t to = skipAsciiNameChars(s, from, end);
        while (to < end && (s[to] == L'.' || s[to] == L'#' || s[to] == L':'))
            to = skipAsciiNameChars(s, to + 1, end);
        if (to == from)
            return false;
        if (to < end) {
            const wchar_t c = s[to];
            if (!isCssWhiteSpace(c) && c != L',' && c != L'>' && c != L'+' && c != L'{' &&
                !(c == L'~' && (to + 1 >= end || s[to + 1] != L'=')))
                return false;
        }
        compound = StyleSpan{static_cast<uint32_t>(from), static_cast<uint32_t>(to)};
        scan.pos = to;
        return true;
    }

    // A class name of ASCII name characters that the compound ends or that '.', '#', '[' or ':'
    // ends, read as the class name scan reads it, sixteen characters at a time.
    bool plainClassName(StyleScanner &scan, StyleSpan &span, uint32_t &info, size_t end) const
    {
        const size_t from = scan.pos;
        const size_t to = skipAsciiNameChars(s, from, end);
        if (to == from || (to < end && s[to] != L'.' && s[to] != L'#' && s[to] != L'[' && s[to] != L':'))
            return false;
        span = StyleSpan{static_cast<uint32_t>(from), static_cast<uint32_t>(to)};
        info = 0;
        scan.pos = to;
        return true;
    }

    // A name scan takes a '&' into the name; the nesting selector ends it there instead (an
    // escaped "\\&" stays a name character, and so does one in a pseudo-class's arguments).
    // False when nothing of the name is left.
    bool endAtNesting(StyleScanner &scan, StyleSpan &span) const
    {
        if (std::wmemchr(s + span.begin, L'&', span.end - span.begin) == nullptr)
            return !span.empty();
        size_t depth = 0;
        for (size_t p = span.begin; p < span.end; ++p) {
            const wchar_t c = s[p];
            if (c == L'\\') {
                ++p;
            } else if (c == L'(') {
                ++depth;
            } else if (c == L')') {
                depth -= depth > 0 ? 1 : 0;
            } else if (c == L'&' && depth == 0) {
                span.end = static_cast<uint32_t>(p);
                scan.pos = p;
                break;
            }
        }
        return !span.empty();
    }

    // A class keeps only its place, and a decoded copy when it has escapes.
    void addClassName(StyleSelectorSimple &part, const StyleScanner &scan, const StyleSpan &span, uint32_t info)
    {
        if (std::wmemchr(s + span.begin, L'\\', span.end - span.begin) == nullptr) {
            part.addPlainClassName(span.begin, span.end - span.begin);
            return;
        }
        CssString token;
        scan.makeCssString(token, span, info);
        part.addClassName(token, span.begin);
    }

    // A token a record keeps: its place, and whether the scan read it as a quoted string.
    static StyleTokenSpan keptToken(const StyleSpan &span, uint32_t info)
    {
        uint8_t marks = 0;
        if ((info & scanInfoString) != 0)
            marks = StyleTokenSpan::quoted | ((info & scanInfoDoubleQuoted) != 0 ? StyleTokenSpan::doubleQuoted : 0);
        return StyleTokenSpan{span.begin, span.end - span.begin, marks};
    }
    // The same for a token the scan made.
    StyleTokenSpan keptToken(const CssString &token, uint32_t info) const
    {
        const size_t begin = beginOf(token);
        return keptToken(StyleSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(begin + token.length())}, info);
    }

    // A name start or an escape that decodes to a name character, within the compound.
    bool startsName(size_t p, size_t end) const
    {
        if (p >= end)
            return false;
        // Most names start with a letter: no escape or sign to look past.
        if (const wchar_t c = s[p]; (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c > 0xA0)
            return true;
        wchar_t window[16] = {};
        const size_t n = std::min<size_t>(end - p, 15);
        std::wmemcpy(window, s + p, n);
        return isCssIdentStartOrEscape(window);
    }

    void parseAttributeSelector(StyleSelectorSimple &part, StyleScanner &scan, size_t end)
    {
        const size_t open = scan.pos;
        scan.pos = open + 1;
        CssString name;
        uint32_t info = 0;
        if (!scan.getCssString(name, &info, scanAttributeName | scanQuiet)) {
            part.markInvalid();
            reporter.engineError(424, L"", open, open + 1);
            return;
        }
        if (name.isEmpty()) {
            part.markInvalid();
            reporter.engineError(424, L"", open, open + 1);
        }
        const size_t index = part.addAttributeSelector(keptToken(name, info));
        const size_t nameAt = beginOf(name);
        part.setAttributeNameOffset(index, nameAt);
        if (part.attributeHasNamespace(index)) {
            const StrStoreEx prefix = part.attributeNamespace(index);
            checkNamespacePrefix(&prefix, nameAt);
        }
        const std::wstring nameText(name.getString(), name.length());
        bool quoted = false;
        CssString op;
        if (scan.getCssString(op, &info, scanAttributeOperator | scanQuiet)) {
            part.setAttributeOperator(index, keptToken(op, info));
            CssString value;
            if (scan.getCssString(value, &info, scanAttributeValue | scanQuiet)) {
                uint32_t quoting = 0;
                if ((info & scanInfoString) != 0)
                    quoting = 0x2 | ((info & scanInfoDoubleQuoted) != 0 ? 0x4u : 0u);
                if (value.isEmpty() && quoting == 0) {
                    part.markInvalid();
                    reporter.engineError(417, nameText, nameAt, nameAt + name.length());
                }
                part.setAttributeValue(index, keptToken(value, info));
                part.setAttributeValueFlags(index, quoting);
                quoted = quoting != 0;
            } else {
                part.markInvalid();
                reporter.engineError(417, nameText, beginOf(op), endOf(op));
            }
        }
        size_t p = parseAttributeModifier(scan.pos, end);
        if (p < end && s[p] == L']') {
            scan.pos = p + 1;
            for (;;) {
                const size_t q = skipComments(scan.pos, end, false);
                if (q >= end || s[q] != L']')
                    break;
                reporter.engineError(462, L"end bracket", q, q + 1);
                scan.pos = q + 1;
            }
            return;
        }
        part.markInvalid();
        const bool quoteHint = !quoted && p > 0 && isCssWhiteSpace(s[p - 1]);
        reporter.engineErrorWith(418, L"", quoteHint ? 1 : 0, open, p > open ? p : open + 1);
    }

    // Past white space and an 'i' or 's' modifier (with its note); the position reached.
    size_t parseAttributeModifier(size_t p, size_t end)
    {
        while (p < end && isModifierSpace(s[p]))
            ++p;
        if (p >= end || s[p] == L']')
            return p;
        const wchar_t c = s[p];
        if (c == L'i' || c == L'I') {
            if (reporter.compatibilityNotes() && reporter.bumpCounter(L"css_att_selector_i_modifier_msgcount") <= 3)
                report(CheckMessage::cssAttributeModifierI, {}, p, p + 1);
        } else if (c == L's' || c == L'S') {
            if (reporter.bumpCounter(L"css_att_selector_s_modifier_msgcount") <= 3) {
                const std::wstring note = reporter.supportNote(L"case-sensitive mod");
                report(CheckMessage::cssAttributeModifierS, {.text1 = note.c_str()}, p, p + 1);
            }
        } else {
            return p;
        }
        ++p;
        while (p < end && isModifierSpace(s[p]))
            ++p;
        return p;
    }

    StyleRule &rule;
    ParsedStyleSheet &sheet;
    StyleReporter &reporter;
    const StrStoreEx &src;
    const wchar_t *s;
};

}  // namespace

StyleSelectorParser::StyleSelectorParser(ParsedStyleSheet &sheet, StyleReporter &reporter)
    : sheet(sheet), reporter(reporter)
{}

void StyleSelectorParser::parseSelectorList(StyleRule &rule)
{
    if (rule.source == nullptr || rule.selector.empty())
        return;
    try {
        SelectorListReader(rule, sheet, reporter).run();
    } catch (const Exception &e) {
        StrStore text(L"20110411112: ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}
