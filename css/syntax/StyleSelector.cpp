/*
 * Stores the parts of a selector as offsets into the rule's source text and cuts them out again on
 * demand. Readers go from a compound to its owner, rule and source, and end in textAt, which gives
 * an empty view when a link is missing or the span does not fit. Stored offsets therefore hold
 * only while the source keeps the text they were taken from. Parts that few compounds have sit in
 * a record made on the first write, and until then reads see one shared empty record. A whole
 * selector answers by asking its compounds in turn, or the last one alone.
 */
#include "css/syntax/StyleSelector.h"

#include "core/AsciiCase.h"
#include "css/syntax/ParsedStyleSheet.h"

namespace {

// The sizes are compared first, so one index is in range for both texts. Two empty texts count as
// equal.
bool sameNoCase(std::wstring_view text, std::wstring_view name)
{
    if (text.size() != name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (asciiToLower(text[i]) != asciiToLower(name[i]))
            return false;
    return true;
}

// [first, end) of the source into target, with the places of the characters.
void copyRange(const StrStoreEx &source, StrStoreEx &target, size_t first, size_t end)
{
    // Cleared before the range test, so that an empty range, such as the prefix of "|a", does not
    // leave old text behind.
    target.clear(true);
    target.clearLocData();
    if (first >= end)
        return;
    if (source.hasLocData()) {
        // Both branches pass the last character itself, not the place after it: [0, 3) goes in as
        // 0 and 2.
        target.appendRange(source, static_cast<int64_t>(first), static_cast<int64_t>(end) - 1, 0);
    } else {
        StrStore plain(source.getString() + first, source.getString() + end - 1, StrStore::flags_t{});
        target.StrStore::append(plain);
    }
}

}  // namespace

// ---- StyleSelectorSimple ----

StyleSelectorSimple::StyleSelectorSimple(StyleSelector *owner) : owner(owner) {}

StyleSelectorSimple::~StyleSelectorSimple() = default;

// Shared by all compounds without a rare part, so a write to it would show up in every one of
// them. The non-const rareOrNone() casts the const away; its caller must first prove, by an index
// check, that a real record exists.
const StyleSelectorSimple::Rare StyleSelectorSimple::noRare{};

// Writers come through here. A reference taken from rareOrNone() before the first call still
// points at the shared empty record and does not see the new one.
StyleSelectorSimple::Rare &StyleSelectorSimple::rareMade()
{
    if (!rare)
        rare = std::make_unique<Rare>();
    return *rare;
}

// Trims only the copied prefix and name; the lists of parts are left as they are.
void StyleSelectorSimple::shrinkToFit()
{
    if (!rare)
        return;
    if (rare->prefix)
        rare->prefix->shrinkToFit();
    if (rare->name)
        rare->name->shrinkToFit();
}

const StrStoreEx *StyleSelectorSimple::source() const
{
    const StyleRule *rule = getRule();
    return rule != nullptr ? rule->source : nullptr;
}

std::wstring_view StyleSelectorSimple::textAt(StyleTokenSpan span) const
{
    const StrStoreEx *text = source();
    // The offset is widened before the addition: in 32 bits, offset 4294967295 with length 2 would
    // wrap to 1 and pass the test.
    if (text == nullptr || size_t{span.offset} + span.length > text->length())
        return {};
    return {text->getString() + span.offset, span.length};
}

CssString StyleSelectorSimple::tokenAt(StyleTokenSpan span) const
{
    CssString made;
    fillToken(made, span);
    return made;
}

// Leaves the target untouched when the span gives no text, so callers hand in a fresh token.
void StyleSelectorSimple::fillToken(CssString &made, StyleTokenSpan span) const
{
    // Text that is not empty also proves that a source exists, which the dereference below relies
    // on.
    if (textAt(span).empty())
        return;
    const StrStoreEx &text = *source();
    // The end index here is one past the last character, unlike the one given to appendRange:
    // offset 5 and length 3 become 5 and 8.
    CssString::setFromIndexes(made, text, span.offset, static_cast<int64_t>(span.offset) + span.length);
    // Points into the source's own characters, which is how setName can later recognise a token as
    // a place. The pointer is good only while that text stays where it is.
    made.sourceptr = text.getString() + span.offset;
    if ((span.marks & StyleTokenSpan::quoted) != 0) {
        const bool twice = (span.marks & StyleTokenSpan::doubleQuoted) != 0;
        made.setUserFlags(made.getUserFlags() | cssMarkQuoted | (twice ? uint32_t{cssMarkDoubleQuoted} : 0u));
    }
}

// Takes the token by value, so decoding never changes the caller's copy.
CssString StyleSelectorSimple::unescaped(CssString token)
{
    if (token.hasChar(L'\\'))
        token.unescape();
    return token;
}

// Narrows the token to [first, end): "svg|a&" has its bar at 3, so first is 4, end drops from 6 to
// 5, the prefix is "svg" and the name "a". The name is then kept either as a place or as a decoded
// copy, never both. Earlier results are reset, including a nesting mark, so markNesting has to
// come after this call.
void StyleSelectorSimple::setName(const CssString &token)
{
    flags &= ~(namespaceForm | noTypeSelector | nesting);
    nameOffset = nameLength = 0;
    // An old copy must go, because typeText prefers a copy to the place and would keep answering
    // with the former name.
    if (rare) {
        rare->prefix.reset();
        rare->name.reset();
    }
    if (token.isEmpty()) {
        flags |= noTypeSelector;
        return;
    }
    const wchar_t *s = token.getString();
    size_t first = 0;
    size_t end = token.length();
    if (const wchar_t *bar = wcschr(s, L'|'); bar != nullptr) {
        flags |= namespaceForm;
        first = static_cast<size_t>(bar - s) + 1;
        copyRange(token, getNamespacePrefix(), 0, first - 1);
    }
    // The test against first keeps the cut inside the name. A lone "&" becomes an empty name with
    // nesting set but noTypeSelector clear, so matchesElement does not treat it as accepting every
    // element.
    if (end > first && s[end - 1] == L'&') {
        --end;
        flags |= nesting;
    }
    // A token of the source without escapes or quotes is its place.
    const StrStoreEx *text = source();
    const wchar_t *at = token.sourceptr;
    // A place may replace the token only if reading it back yields the same characters, hence the
    // comparison after the bounds. An offset cannot carry decoded text or the quoted flag, so
    // those tokens go on to the copy.
    if (text != nullptr && at != nullptr && at >= text->getString() &&
        at + token.length() <= text->getString() + text->length() &&
        std::wstring_view(at, token.length()) == std::wstring_view(s, token.length()) && !token.isQuotedToken() &&
        std::wmemchr(s, L'\\', token.length()) == nullptr) {
        // Steps over the prefix: "svg|a&" at source offset 10 is kept as offset 14, length 1.
        nameOffset = static_cast<uint32_t>(at - text->getString() + first);
        nameLength = static_cast<uint32_t>(end - first);
        return;
    }
    auto made = std::make_unique<CssString>(token);
    CssString &name = *made;
    if (first > 0) {
        CssString rest;
        CssString::setFromIndexes(rest, token, static_cast<int64_t>(first), -1);
        name.assignText(rest);
        // Moved along with the text, so that the pointer still names the first character after the
        // bar.
        name.sourceptr = token.sourceptr != nullptr ? token.sourceptr + first : nullptr;
    }
    // Cut before decoding, while the last character is still the '&' as written.
    if (end < token.length())
        name.removeLast(1);
    name.unescape();
    rareMade().name = std::move(made);
}

// The view points into the copy or into the source, so it must not be held across another setName
// or a change of the source.
std::wstring_view StyleSelectorSimple::typeText() const
{
    if (const CssString *name = rareOrNone().name.get())
        return {name->getString(), name->length()};
    return textAt(StyleTokenSpan{nameOffset, nameLength});
}

CssString StyleSelectorSimple::typeName() const
{
    CssString made;
    if (const CssString *name = rareOrNone().name.get()) {
        made = *name;
    } else {
        fillToken(made, StyleTokenSpan{nameOffset, nameLength});
        made.unescape();
    }
    return made;
}

// Only the token's length is used, so it must be the length as written: a\:b takes 4 characters in
// the source but 3 once decoded, and a decoded token would cut the class short.
void StyleSelectorSimple::addClassName(const CssString &token, size_t sourceOffset)
{
    classes.push_back({static_cast<uint32_t>(sourceOffset), static_cast<uint32_t>(token.length())});
}

std::wstring_view StyleSelectorSimple::classText(size_t i) const
{
    if (i >= classes.size())
        return {};
    return textAt(StyleTokenSpan{classes[i].offset, classes[i].length});
}

CssString StyleSelectorSimple::className(size_t i) const
{
    if (i >= classes.size())
        return CssString();
    return tokenAt(StyleTokenSpan{classes[i].offset, classes[i].length});
}

CssString StyleSelectorSimple::classNameUnescaped(size_t i) const
{
    return unescaped(className(i));
}

// The returned index is what the operator and value setters expect. For "xlink|href" at offset 20
// the bar is at 5: the prefix becomes offset 20, length 5, and the name offset 26, length 4, while
// nameOffset stays 20. The bar is looked for in the source, so without one nothing is split.
size_t StyleSelectorSimple::addAttributeSelector(StyleTokenSpan token)
{
    StyleAttributeSelector record;
    record.name = token;
    record.nameOffset = token.offset;
    const std::wstring_view text = textAt(token);
    if (const size_t bar = text.find(L'|'); bar != std::wstring_view::npos) {
        record.flags |= StyleAttributeSelector::namespaceForm;
        record.prefix = StyleTokenSpan{token.offset, static_cast<uint32_t>(bar), 0};
        record.name = StyleTokenSpan{static_cast<uint32_t>(token.offset + bar + 1),
                                     static_cast<uint32_t>(token.length - bar - 1), token.marks};
    }
    auto &attributes = rareMade().attributes;
    attributes.push_back(record);
    return attributes.size() - 1;
}

bool StyleSelectorSimple::hasPseudoElementNamed(const wchar_t *const *names) const
{
    if (names == nullptr)
        return false;
    const TokenList &elements = rareOrNone().pseudoElements;
    for (size_t i = 0; i < elements.size(); ++i)
        for (const wchar_t *const *n = names; *n != nullptr && **n != 0; ++n)
            if (sameNoCase(textAt(elements[i]), *n))
                return true;
    return false;
}

CssString StyleSelectorSimple::attributeName(size_t i) const
{
    return i < getAttributeCount() ? tokenAt(rareOrNone().attributes[i].name) : CssString();
}

StrStoreEx StyleSelectorSimple::attributeNamespace(size_t i) const
{
    if (!attributeFlag(i, StyleAttributeSelector::namespaceForm))
        return StrStoreEx();
    return tokenAt(rareOrNone().attributes[i].prefix);
}

StrStoreEx StyleSelectorSimple::attributeOperator(size_t i) const
{
    return hasAttributeOperator(i) ? tokenAt(rareOrNone().attributes[i].op) : StrStoreEx();
}

StrStoreEx StyleSelectorSimple::attributeValue(size_t i) const
{
    return hasAttributeValue(i) ? tokenAt(rareOrNone().attributes[i].value) : StrStoreEx();
}

uint32_t StyleSelectorSimple::getAttributeValueFlags(size_t i) const
{
    return i < getAttributeCount() ? rareOrNone().attributes[i].valueFlags : 0;
}

// The bar alone is not enough: [|href] has the flag but a prefix of length 0, and answers false
// just as [href] does.
bool StyleSelectorSimple::attributeHasNamespace(size_t i) const
{
    return attributeFlag(i, StyleAttributeSelector::namespaceForm) && rareOrNone().attributes[i].prefix.length > 0;
}

void StyleSelectorSimple::setAttributeOperator(size_t i, StyleTokenSpan token)
{
    // A valid index also proves that rare is set, since without it the count comes from the empty
    // record and is 0.
    if (i >= getAttributeCount())
        return;
    StyleAttributeSelector &record = rare->attributes.at(i);
    record.op = token;
    record.flags |= StyleAttributeSelector::hasOperator;
}

// An empty value sets the flag too, so hasAttributeValue tells it from a missing one although
// attributeValue is empty for both.
void StyleSelectorSimple::setAttributeValue(size_t i, StyleTokenSpan token)
{
    if (i >= getAttributeCount())
        return;
    StyleAttributeSelector &record = rare->attributes.at(i);
    record.value = token;
    record.flags |= StyleAttributeSelector::hasValue;
}

// Kept apart from the marks in the value's span. attributeValue takes its quoting from those
// marks, so this word does not alter the token it makes. Bits above the low 16 are dropped.
void StyleSelectorSimple::setAttributeValueFlags(size_t i, uint32_t value)
{
    if (i < getAttributeCount())
        rare->attributes.at(i).valueFlags = static_cast<uint16_t>(value);
}

// The call itself creates the record, so code that only wants to look should use
// namespacePrefix().
StrStoreEx &StyleSelectorSimple::getNamespacePrefix()
{
    std::unique_ptr<StrStoreEx> &prefix = rareMade().prefix;
    if (!prefix)
        prefix = std::make_unique<StrStoreEx>();
    return *prefix;
}

bool StyleSelectorSimple::isElement(std::wstring_view name) const
{
    return !isQuotedToken() && sameNoCase(typeText(), name);
}

// Both ".note" and "*" accept every name, whereas isElement compares "*" literally. Absence is
// read from the flag that setName sets for an empty token, so a compound that never had setName
// called does not count as lacking a type selector. A namespace prefix plays no part.
bool StyleSelectorSimple::matchesElement(std::wstring_view name) const
{
    if (hasNoTypeSelector())
        return true;
    if (isQuotedToken())
        return false;
    const std::wstring_view text = typeText();
    return text == L"*" || sameNoCase(text, name);
}

// Compares the source spelling, escapes and case included: a class written a\:b is found by that
// spelling and not by a:b.
bool StyleSelectorSimple::hasClassName(std::wstring_view name) const
{
    for (size_t i = 0; i < classes.size(); ++i)
        if (classText(i) == name)
            return true;
    return false;
}

bool StyleSelectorSimple::hasIdName(std::wstring_view name) const
{
    const TokenList &ids = rareOrNone().ids;
    for (size_t i = 0; i < ids.size(); ++i)
        if (textAt(ids[i]) == name)
            return true;
    return false;
}

bool StyleSelectorSimple::hasPseudoClass(std::wstring_view name) const
{
    const TokenList &pseudoClasses = rareOrNone().pseudoClasses;
    for (size_t i = 0; i < pseudoClasses.size(); ++i)
        if (sameNoCase(textAt(pseudoClasses[i]), name))
            return true;
    return false;
}

// The callback is tested first because calling an empty std::function throws. The token is made
// only once the type selector is known to be there.
bool StyleSelectorSimple::isSvgElement(const std::function<bool(const CssString &)> &svgOnlyElement) const
{
    return svgOnlyElement && !isEmpty() && svgOnlyElement(typeName());
}

std::wstring_view StyleSelectorSimple::compoundText() const
{
    return textAt(StyleTokenSpan{sourceOffset, compoundLength});
}

LocStore StyleSelectorSimple::compoundPlace() const
{
    // A text that is not empty proves that the rule and its source exist, so both can be
    // dereferenced below.
    if (compoundText().empty())
        return {};
    CssString made;
    CssString::setFromIndexes(made, *getRule()->source, static_cast<int64_t>(sourceOffset),
                              static_cast<int64_t>(sourceOffset + compoundLength));
    return made.stringLocation();
}

// Looked up through the owner on every call, so a change of the selector's rule reaches its
// compounds at once.
StyleRule *StyleSelectorSimple::getRule() const
{
    return owner != nullptr ? owner->rule : nullptr;
}

// The rule has two separate flag words, and the same bit means different things in each;
// secondWord selects marks instead of flags.
bool StyleSelectorSimple::ruleFlag(uint32_t bit, bool secondWord) const
{
    const StyleRule *rule = getRule();
    if (rule == nullptr)
        return false;
    return ((secondWord ? rule->marks : rule->flags) & bit) != 0;
}

// The bit lands on the rule, which its selectors share, so a later query says that the rule has
// the mark, not which compound set it. Bits are only added here.
void StyleSelectorSimple::setRuleFlag(uint32_t bit)
{
    if (StyleRule *rule = getRule(); rule != nullptr)
        rule->flags |= bit;
}

// ---- StyleSelector ----

StyleSelector::StyleSelector(StyleRule *rule, size_t sourceOffset, size_t length)
    : rule(rule), sourceOffset(static_cast<uint32_t>(sourceOffset)), textLength(static_cast<uint32_t>(length))
{}

StyleSelector::~StyleSelector() = default;

std::wstring_view StyleSelector::text() const
{
    if (rule == nullptr || rule->source == nullptr || size_t{sourceOffset} + textLength > rule->source->length())
        return {};
    return {rule->source->getString() + sourceOffset, textLength};
}

CssString StyleSelector::locatedText() const
{
    CssString made;
    if (!text().empty())
        CssString::setFromIndexes(made, *rule->source, static_cast<int64_t>(sourceOffset),
                                  static_cast<int64_t>(sourceOffset + textLength));
    return made;
}

LocStore StyleSelector::stringLocation() const
{
    return locatedText().stringLocation();
}

void StyleSelector::shrinkToFit()
{
    for (StyleSelectorSimple *part : parts)
        part->shrinkToFit();
}

// In "ul .note" the subject is ".note", which has no type selector, so every element name matches.
bool StyleSelector::subjectMatchesElement(std::wstring_view name) const
{
    const StyleSelectorSimple *s = subject();
    return s != nullptr && s->matchesElement(name);
}

bool StyleSelector::subjectIsElement(std::wstring_view name) const
{
    const StyleSelectorSimple *s = subject();
    return s != nullptr && s->isElement(name);
}

bool StyleSelector::subjectIsOneOf(const wchar_t *const *names) const
{
    const StyleSelectorSimple *s = subject();
    if (s == nullptr || names == nullptr)
        return false;
    // The pointer is tested before the character it points to, so either kind of end entry stops
    // the loop.
    for (const wchar_t *const *n = names; *n != nullptr && **n != 0; ++n)
        if (s->isElement(*n))
            return true;
    return false;
}

bool StyleSelector::subjectIsSvgElement(const std::function<bool(const CssString &)> &svgOnlyElement) const
{
    const StyleSelectorSimple *s = subject();
    return s != nullptr && s->isSvgElement(svgOnlyElement);
}

bool StyleSelector::hasClassName(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (part->hasClassName(name))
            return true;
    return false;
}

bool StyleSelector::hasIdName(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (part->hasIdName(name))
            return true;
    return false;
}

// Unlike subjectIsElement, this looks at every compound and does not ask about quotes. An empty
// name matches a compound without a type selector.
bool StyleSelector::hasTypeName(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (sameNoCase(part->typeText(), name))
            return true;
    return false;
}

bool StyleSelector::hasIdSelector() const
{
    for (const auto &part : parts)
        if (part->hasIdSelector())
            return true;
    return false;
}

bool StyleSelector::isInvalid() const
{
    for (const auto &part : parts)
        if (part->isInvalid())
            return true;
    return false;
}

bool StyleSelector::endsInElementOf(const wchar_t *const *names) const
{
    return parts.empty() || subjectIsOneOf(names);
}

bool StyleSelector::hasPseudoClass(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (part->hasPseudoClass(name))
            return true;
    return false;
}

// ---- Names ----

bool isIdentifierChars(std::wstring_view name, uint32_t options)
{
    if (name.empty())
        return false;
    // The escape test reads one character past the backslash: a NUL-ended copy keeps it inside.
    const std::wstring text(name);
    const wchar_t *p = text.c_str();
    bool first = true;
    while (*p != 0) {
        const wchar_t c = *p;
        // Nothing after the parenthesis is looked at: "nth-child(2n)" passes here with the option
        // and fails at the same character without it.
        if (c == L'(' && (options & identifierCharsParenthesisEnds) != 0)
            return true;
        // An escape may stand anywhere, even first: "\31" is accepted where a plain "1" is
        // refused. skipCssEscape moves p itself, so the loop goes on after the escape.
        if (c == L'\\') {
            if (!isValidCssEscape(p))
                return false;
            skipCssEscape(p);
            first = false;
            continue;
        }
        // Stricter than a CSS identifier: "a-1" passes, but "-a" and "1a" fail on their first
        // character, and letters outside ASCII fail anywhere.
        const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
        const bool other = (c >= L'0' && c <= L'9') || c == L'-';
        if (!letter && (first || !other))
            return false;
        first = false;
        ++p;
    }
    return true;
}
