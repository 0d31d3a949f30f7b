#include "css/syntax/StyleSelector.h"

#include "core/AsciiCase.h"
#include "css/syntax/ParsedStyleSheet.h"

namespace {

bool sameNoCase(const StrStore &text, std::wstring_view name)
{
    if (text.length() != name.size())
        return false;
    const wchar_t *s = text.getString();
    for (size_t i = 0; i < name.size(); ++i)
        if (asciiToLower(s[i]) != asciiToLower(name[i]))
            return false;
    return true;
}

bool sameExactly(const StrStore &text, std::wstring_view name)
{
    return std::wstring_view(text.getString(), text.length()) == name;
}

// [first, end) of the source into target, with the places of the characters.
void copyRange(const StrStoreEx &source, StrStoreEx &target, size_t first, size_t end)
{
    target.clear(true);
    target.clearLocData();
    if (first >= end)
        return;
    if (source.hasLocData()) {
        target.appendRange(source, static_cast<int64_t>(first), static_cast<int64_t>(end) - 1, 0);
    } else {
        StrStore plain(source.getString() + first, source.getString() + end - 1, StrStore::flags_t{});
        target.StrStore::append(plain);
    }
}

// The token's decoded copy when it has escapes; none otherwise.
std::unique_ptr<CssString> decodedCopy(const CssString &token)
{
    if (!token.hasChar(L'\\'))
        return nullptr;
    auto copy = std::make_unique<CssString>(token);
    copy->unescape();
    return copy;
}

}  // namespace

// ---- StyleAttributeSelector ----

void StyleAttributeSelector::setName(const CssString &token)
{
    if (!name)
        name = std::make_unique<CssString>();
    *name = token;
    const wchar_t *s = token.getString();
    const wchar_t *bar = wcschr(s, L'|');
    if (bar == nullptr) {
        prefix.reset();
        return;
    }
    flags |= namespaceForm;
    const size_t k = static_cast<size_t>(bar - s);
    if (!prefix)
        prefix = std::make_unique<StrStoreEx>();
    copyRange(token, *prefix, 0, k);
    CssString rest;
    CssString::setFromIndexes(rest, token, static_cast<int64_t>(k + 1), -1);
    name->assignText(rest);
    name->sourceptr = token.sourceptr != nullptr ? token.sourceptr + k + 1 : nullptr;
}

void StyleAttributeSelector::shrinkToFit()
{
    for (StrStoreEx *s : {static_cast<StrStoreEx *>(name.get()), prefix.get(), value.get(), op.get()})
        if (s != nullptr)
            s->shrinkToFit();
}

// ---- StyleSelectorSimple ----

StyleSelectorSimple::StyleSelectorSimple(StyleSelector *owner) : owner(owner) {}

StyleSelectorSimple::~StyleSelectorSimple() = default;

const StyleSelectorSimple::Rare StyleSelectorSimple::noRare{};
const CssString StyleSelectorSimple::noName{StrStoreEx(0, 0, 0)};

StyleSelectorSimple::Rare &StyleSelectorSimple::rareMade()
{
    if (!rare)
        rare = std::make_unique<Rare>();
    return *rare;
}

void StyleSelectorSimple::shrinkToFit()
{
    if (name)
        name->shrinkToFit();
    if (!rare)
        return;
    if (rare->prefix)
        rare->prefix->shrinkToFit();
    for (auto *list : {&rare->ids, &rare->pseudoElements, &rare->pseudoClasses})
        for (CssString *item : *list)
            item->shrinkToFit();
    if (const auto &decoded = rare->decoded)
        for (auto *list : {&decoded->classes, &decoded->ids, &decoded->pseudoClasses, &decoded->pseudoElements})
            list->shrink_to_fit();
    for (StyleAttributeSelector *item : rare->attributes)
        item->shrinkToFit();
}

void StyleSelectorSimple::setName(const CssString &token)
{
    flags &= ~(namespaceForm | noTypeSelector | nesting);
    if (token.isEmpty()) {
        flags |= noTypeSelector;
        if (rare)
            rare->prefix.reset();
        name.reset();
        return;
    }
    auto made = std::make_unique<CssString>(token);
    CssString &text = *made;
    const wchar_t *s = text.getString();
    if (const wchar_t *bar = wcschr(s, L'|'); bar != nullptr) {
        flags |= namespaceForm;
        const size_t k = static_cast<size_t>(bar - s);
        copyRange(token, getNamespacePrefix(), 0, k);
        CssString rest;
        CssString::setFromIndexes(rest, token, static_cast<int64_t>(k + 1), -1);
        text.assignText(rest);
        text.sourceptr = token.sourceptr != nullptr ? token.sourceptr + k + 1 : nullptr;
    } else if (rare) {
        rare->prefix.reset();
    }
    if (!text.isEmpty() && text.getString()[text.length() - 1] == L'&') {
        text.removeLast(1);
        flags |= nesting;
    }
    text.unescape();
    name = std::move(made);
}

void StyleSelectorSimple::addToken(TokenList &tokens, DecodedList DecodedTokens::*list, CssString *token)
{
    tokens.push_back(std::unique_ptr<CssString>(token));
    addDecoded(tokens.size(), list, *token);
}

void StyleSelectorSimple::addDecoded(size_t count, DecodedList DecodedTokens::*list, const CssString &token)
{
    std::unique_ptr<CssString> copy = decodedCopy(token);
    if (copy == nullptr && (!rare || rare->decoded == nullptr))
        return;
    std::unique_ptr<DecodedTokens> &decoded = rareMade().decoded;
    if (decoded == nullptr)
        decoded = std::make_unique<DecodedTokens>();
    DecodedList &copies = (*decoded).*list;
    copies.resize(count - 1);
    copies.push_back(std::move(copy));
}

void StyleSelectorSimple::addClassName(const CssString &token, size_t sourceOffset)
{
    classes.push_back({static_cast<uint32_t>(sourceOffset), static_cast<uint32_t>(token.length())});
    addDecoded(classes.size(), &DecodedTokens::classes, token);
}

std::wstring_view StyleSelectorSimple::classText(size_t i) const
{
    const StyleRule *rule = getRule();
    if (i >= classes.size() || rule == nullptr || rule->source == nullptr)
        return {};
    const StyleNameSpan span = classes[i];
    if (static_cast<size_t>(span.offset) + span.length > rule->source->length())
        return {};
    return {rule->source->getString() + span.offset, span.length};
}

CssString StyleSelectorSimple::className(size_t i) const
{
    CssString made;
    if (classText(i).empty())
        return made;
    const StrStoreEx &source = *getRule()->source;
    const StyleNameSpan span = classes[i];
    CssString::setFromIndexes(made, source, span.offset, static_cast<int64_t>(span.offset) + span.length);
    made.sourceptr = source.getString() + span.offset;
    return made;
}

void StyleSelectorSimple::addIdName(CssString *token)
{
    addToken(rareMade().ids, &DecodedTokens::ids, token);
}

void StyleSelectorSimple::addPseudoClass(CssString *token)
{
    addToken(rareMade().pseudoClasses, &DecodedTokens::pseudoClasses, token);
}

void StyleSelectorSimple::addPseudoElement(CssString *token)
{
    addToken(rareMade().pseudoElements, &DecodedTokens::pseudoElements, token);
}

size_t StyleSelectorSimple::addAttributeSelector(const CssString &name)
{
    auto record = std::make_unique<StyleAttributeSelector>();
    record->setName(name);
    auto &attributes = rareMade().attributes;
    attributes.push_back(std::move(record));
    return attributes.size() - 1;
}

const CssString *StyleSelectorSimple::unescapedAt(const TokenList &tokens, const DecodedTokens *decoded,
                                                  DecodedList DecodedTokens::*list, size_t i)
{
    if (i >= tokens.size())
        return nullptr;
    if (decoded != nullptr && i < (decoded->*list).size() && (decoded->*list)[i] != nullptr)
        return (decoded->*list)[i].get();
    return tokens[i];
}

CssString StyleSelectorSimple::classNameUnescaped(size_t i) const
{
    const DecodedTokens *decoded = rareOrNone().decoded.get();
    if (i < classes.size() && decoded != nullptr && i < decoded->classes.size() && decoded->classes[i] != nullptr)
        return *decoded->classes[i];
    return className(i);
}

const CssString *StyleSelectorSimple::getIdNameUnescaped(size_t i) const
{
    return unescapedAt(rareOrNone().ids, rareOrNone().decoded.get(), &DecodedTokens::ids, i);
}

const CssString *StyleSelectorSimple::getPseudoClassUnescaped(size_t i) const
{
    return unescapedAt(rareOrNone().pseudoClasses, rareOrNone().decoded.get(), &DecodedTokens::pseudoClasses, i);
}

const CssString *StyleSelectorSimple::getPseudoElementUnescaped(size_t i) const
{
    return unescapedAt(rareOrNone().pseudoElements, rareOrNone().decoded.get(), &DecodedTokens::pseudoElements, i);
}

bool StyleSelectorSimple::hasPseudoElementNamed(const wchar_t *const *names) const
{
    if (names == nullptr)
        return false;
    for (const auto &token : rareOrNone().pseudoElements)
        for (const wchar_t *const *n = names; *n != nullptr && **n != 0; ++n)
            if (sameNoCase(*token, *n))
                return true;
    return false;
}

const CssString *StyleSelectorSimple::getAttributeName(size_t i) const
{
    const StyleAttributeSelector *a = getAttribute(i);
    return a != nullptr ? a->name.get() : nullptr;
}

const StrStoreEx *StyleSelectorSimple::getAttributeNamespace(size_t i) const
{
    const StyleAttributeSelector *a = getAttribute(i);
    return a != nullptr ? a->prefix.get() : nullptr;
}

const StrStoreEx *StyleSelectorSimple::getAttributeOperator(size_t i) const
{
    const StyleAttributeSelector *a = getAttribute(i);
    return a != nullptr ? a->op.get() : nullptr;
}

const StrStoreEx *StyleSelectorSimple::getAttributeValue(size_t i) const
{
    const StyleAttributeSelector *a = getAttribute(i);
    return a != nullptr ? a->value.get() : nullptr;
}

uint32_t StyleSelectorSimple::getAttributeValueFlags(size_t i) const
{
    const StyleAttributeSelector *a = getAttribute(i);
    return a != nullptr ? a->valueFlags : 0;
}

bool StyleSelectorSimple::attributeHasNamespace(size_t i) const
{
    const StrStoreEx *p = getAttributeNamespace(i);
    return p != nullptr && p->length() > 0;
}

void StyleSelectorSimple::setAttributeOperator(size_t i, const StrStoreEx &token)
{
    if (i >= getAttributeCount())
        return;
    auto &op = rare->attributes[i]->op;
    if (!op)
        op = std::make_unique<StrStoreEx>(token);
    else
        *op = token;
}

void StyleSelectorSimple::setAttributeValue(size_t i, const StrStoreEx &token)
{
    if (i >= getAttributeCount())
        return;
    auto &value = rare->attributes[i]->value;
    if (!value)
        value = std::make_unique<StrStoreEx>(token);
    else
        *value = token;
}

void StyleSelectorSimple::setAttributeValueFlags(size_t i, uint32_t value)
{
    if (i < getAttributeCount())
        rare->attributes[i]->valueFlags = value;
}

StrStoreEx &StyleSelectorSimple::getNamespacePrefix()
{
    std::unique_ptr<StrStoreEx> &prefix = rareMade().prefix;
    if (!prefix)
        prefix = std::make_unique<StrStoreEx>();
    return *prefix;
}

bool StyleSelectorSimple::isElement(std::wstring_view name) const
{
    return !isQuotedToken() && sameNoCase(typeName(), name);
}

bool StyleSelectorSimple::matchesElement(std::wstring_view name) const
{
    if (hasNoTypeSelector())
        return true;
    if (isQuotedToken())
        return false;
    return typeName().isOnlyChar(L'*') || sameNoCase(typeName(), name);
}

bool StyleSelectorSimple::hasClassName(std::wstring_view name) const
{
    for (size_t i = 0; i < classes.size(); ++i)
        if (classText(i) == name)
            return true;
    return false;
}

const CssString *StyleSelectorSimple::findIdName(std::wstring_view name) const
{
    for (const auto &token : rareOrNone().ids)
        if (sameExactly(*token, name))
            return token;
    return nullptr;
}

bool StyleSelectorSimple::hasPseudoClass(std::wstring_view name) const
{
    for (const auto &token : rareOrNone().pseudoClasses)
        if (sameNoCase(*token, name))
            return true;
    return false;
}

bool StyleSelectorSimple::isSvgElement(const std::function<bool(const CssString &)> &svgOnlyElement) const
{
    return svgOnlyElement && !isEmpty() && svgOnlyElement(typeName());
}

std::wstring_view StyleSelectorSimple::compoundText() const
{
    const StyleRule *rule = getRule();
    if (rule == nullptr || rule->source == nullptr || size_t{sourceOffset} + compoundLength > rule->source->length())
        return {};
    return {rule->source->getString() + sourceOffset, compoundLength};
}

LocStore StyleSelectorSimple::compoundPlace() const
{
    if (compoundText().empty())
        return {};
    CssString made;
    CssString::setFromIndexes(made, *getRule()->source, static_cast<int64_t>(sourceOffset),
                              static_cast<int64_t>(sourceOffset + compoundLength));
    return made.stringLocation();
}

StyleRule *StyleSelectorSimple::getRule() const
{
    return owner != nullptr ? owner->rule : nullptr;
}

bool StyleSelectorSimple::ruleFlag(uint32_t bit, bool secondWord) const
{
    const StyleRule *rule = getRule();
    if (rule == nullptr)
        return false;
    return ((secondWord ? rule->marks : rule->flags) & bit) != 0;
}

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

const CssString *StyleSelector::findIdName(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (const CssString *found = part->findIdName(name); found != nullptr)
            return found;
    return nullptr;
}

const CssString *StyleSelector::findTypeName(std::wstring_view name) const
{
    for (const auto &part : parts)
        if (sameNoCase(part->typeName(), name))
            return &part->typeName();
    return nullptr;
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
        if (c == L'(' && (options & identifierCharsParenthesisEnds) != 0)
            return true;
        if (c == L'\\') {
            if (!isValidCssEscape(p))
                return false;
            skipCssEscape(p);
            first = false;
            continue;
        }
        const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
        const bool other = (c >= L'0' && c <= L'9') || c == L'-';
        if (!letter && (first || !other))
            return false;
        first = false;
        ++p;
    }
    return true;
}
