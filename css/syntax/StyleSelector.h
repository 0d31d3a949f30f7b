#pragma once
// The parsed form of a rule's selector list: a StyleSelector per complex selector, a
// StyleSelectorSimple per compound between its combinators (the last is the subject), and per
// compound its type selector and its class, ID, attribute, pseudo-class and pseudo-element parts.
// Combinators are not kept. A part is kept as its place in the rule's source, not as a copy: a
// sheet keeps a compound for every selector, and a copied token with its places cost a hundred
// bytes and more. A check reads a part as a text (a view of the source) or as a token made with
// the places of its characters, so that it reports at the characters as written. The
// selector-list parser (StyleSelectorParser.h) fills the records; the checks and the
// unused-selector report read them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StylePointerList.h"

class StyleRule;
class StyleSelector;

// A name token of a compound kept as its place in the rule's source.
struct StyleNameSpan {
    uint32_t offset;
    uint32_t length;
};

// A token of a compound kept as its place in the rule's source, with the scanner's marks of a
// quoted string (its contents are the span).
struct StyleTokenSpan {
    enum : uint8_t { quoted = 0x1, doubleQuoted = 0x2 };
    uint32_t offset = 0;
    uint32_t length = 0;
    uint8_t marks = 0;
};

// One attribute selector of a compound, [prefix|name op value], as places in the rule's source.
struct StyleAttributeSelector {
    // flags: the name was written with '|'; an operator and a value were read.
    enum : uint16_t { namespaceForm = 0x2, hasOperator = 0x4, hasValue = 0x8 };
    StyleTokenSpan name;      // after the '|' in the namespace form
    StyleTokenSpan prefix;    // before the '|'
    StyleTokenSpan op;        // as written
    StyleTokenSpan value;     // without its quotes
    uint32_t nameOffset = 0;  // where the name token starts in the rule's source
    uint16_t valueFlags = 0;  // the scanner's quoting word: 0x2 quoted, 0x4 double quotes
    uint16_t flags = 0;
};

// One compound selector. Its type selector (typeName()) is the name without a namespace prefix
// and without a trailing '&', "*" for the universal selector, empty without one. Its tokens are
// places in the rule's source: a token with places is made when a check reads it.
class StyleSelectorSimple {
public:
    enum : uint32_t {
        invalid = 0x1,         // a syntax error was reported inside the compound
        namespaceForm = 0x2,   // the type selector was written with '|'
        noTypeSelector = 0x4,  // empty and not in the namespace form
        nesting = 0x8,         // the compound holds '&' (the type selector token's last or a later part)
    };

    explicit StyleSelectorSimple(StyleSelector *owner);
    StyleSelectorSimple(const StyleSelectorSimple &) = delete;
    StyleSelectorSimple &operator=(const StyleSelectorSimple &) = delete;
    ~StyleSelectorSimple();

    void shrinkToFit();
    // The type selector token: splits off a namespace prefix at the first '|', drops a trailing
    // '&' (flag nesting) and decodes the escapes. A token of the rule's source (sourceptr) keeps
    // only its place unless it holds an escape or a quote; any other is copied.
    void setName(const CssString &token);
    // The type selector, an empty text without one, with the places of its characters.
    CssString typeName() const;
    // Its text alone, decoded.
    std::wstring_view typeText() const;
    size_t length() const { return typeText().size(); }
    bool isEmpty() const { return typeText().empty(); }
    bool isQuotedToken() const { return rareOrNone().name != nullptr && rareOrNone().name->isQuotedToken(); }
    bool hasUnescaped() const { return rareOrNone().name != nullptr && rareOrNone().name->hasUnescaped(); }
    LocStore stringLocation() const { return typeName().stringLocation(); }

    // A class token at that offset of the rule's source: only its place is kept.
    void addClassName(const CssString &token, size_t sourceOffset);
    // The same for a class token without escapes, by its place alone.
    void addPlainClassName(size_t sourceOffset, size_t length)
    {
        classes.push_back({static_cast<uint32_t>(sourceOffset), static_cast<uint32_t>(length)});
    }
    // Tokens of the rule's source by their places.
    void addIdName(StyleTokenSpan token) { rareMade().ids.push_back(token); }
    void addPseudoClass(StyleTokenSpan token) { rareMade().pseudoClasses.push_back(token); }
    void addPseudoElement(StyleTokenSpan token) { rareMade().pseudoElements.push_back(token); }
    // A new attribute selector for the name token of the rule's source; its index.
    size_t addAttributeSelector(StyleTokenSpan name);

    // Readers: safe for any index (an empty token out of range). A token is made from the rule's
    // source with its places (empty without a rule); the unescaped form is its decoded copy.
    size_t getClassCount() const { return classes.size(); }
    CssString className(size_t i) const;
    std::wstring_view classText(size_t i) const;
    CssString classNameUnescaped(size_t i) const;
    size_t getIdCount() const { return rareOrNone().ids.size(); }
    CssString idName(size_t i) const { return tokenAt(rareOrNone().ids, i); }
    std::wstring_view idText(size_t i) const { return textAt(rareOrNone().ids, i); }
    CssString idNameUnescaped(size_t i) const { return unescaped(idName(i)); }
    size_t getPseudoClassCount() const { return rareOrNone().pseudoClasses.size(); }
    CssString pseudoClass(size_t i) const { return tokenAt(rareOrNone().pseudoClasses, i); }
    std::wstring_view pseudoClassText(size_t i) const { return textAt(rareOrNone().pseudoClasses, i); }
    CssString pseudoClassUnescaped(size_t i) const { return unescaped(pseudoClass(i)); }
    bool hasPseudoClasses() const { return !rareOrNone().pseudoClasses.empty(); }
    size_t getPseudoElementCount() const { return rareOrNone().pseudoElements.size(); }
    CssString pseudoElement(size_t i) const { return tokenAt(rareOrNone().pseudoElements, i); }
    std::wstring_view pseudoElementText(size_t i) const { return textAt(rareOrNone().pseudoElements, i); }
    CssString pseudoElementUnescaped(size_t i) const { return unescaped(pseudoElement(i)); }
    bool hasPseudoElements() const { return !rareOrNone().pseudoElements.empty(); }
    // A pseudo-element token equal, ignoring ASCII case, to one of the names (ended by an empty
    // or null entry).
    bool hasPseudoElementNamed(const wchar_t *const *names) const;

    size_t getAttributeCount() const { return rareOrNone().attributes.size(); }
    CssString attributeName(size_t i) const;
    // The namespace prefix, the operator and the value: empty when the selector has none.
    StrStoreEx attributeNamespace(size_t i) const;
    StrStoreEx attributeOperator(size_t i) const;
    StrStoreEx attributeValue(size_t i) const;
    bool hasAttributeOperator(size_t i) const { return attributeFlag(i, StyleAttributeSelector::hasOperator); }
    bool hasAttributeValue(size_t i) const { return attributeFlag(i, StyleAttributeSelector::hasValue); }
    uint32_t getAttributeValueFlags(size_t i) const;
    bool attributeHasNamespace(size_t i) const;
    void setAttributeOperator(size_t i, StyleTokenSpan token);
    void setAttributeValue(size_t i, StyleTokenSpan token);
    void setAttributeValueFlags(size_t i, uint32_t value);
    void setAttributeNameOffset(size_t i, size_t offset)
    {
        if (i < getAttributeCount())
            rareOrNone().attributes.at(i).nameOffset = static_cast<uint32_t>(offset);
    }

    // The namespace prefix of the type selector; created empty on first use.
    StrStoreEx &getNamespacePrefix();
    const StrStoreEx *namespacePrefix() const { return rareOrNone().prefix.get(); }
    bool hasNamespacePrefix() const { return namespacePrefix() != nullptr && namespacePrefix()->length() > 0; }
    bool hasNamespace() const { return (flags & namespaceForm) != 0; }
    bool hasNoTypeSelector() const { return (flags & noTypeSelector) != 0; }
    bool isNestingSelector() const { return (flags & nesting) != 0; }
    void markNesting() { flags |= nesting; }
    void markInvalid() { flags |= invalid; }
    bool isInvalid() const { return (flags & invalid) != 0; }

    // The type selector is the name (ASCII case folded, not quoted), "*", or absent.
    bool matchesElement(std::wstring_view name) const;
    // The type selector equals the name ignoring ASCII case and is not quoted.
    bool isElement(std::wstring_view name) const;
    // A class token equal to the name exactly.
    bool hasClassName(std::wstring_view name) const;
    // An ID token equal to the name exactly.
    bool hasIdName(std::wstring_view name) const;
    bool hasIdSelector() const { return !rareOrNone().ids.empty(); }
    // A pseudo-class token equal to the name ignoring ASCII case.
    bool hasPseudoClass(std::wstring_view name) const;
    // The configuration answers whether a type selector names an SVG element that is not also an
    // HTML one (the parser layer does not know the elements).
    bool isSvgElement(const std::function<bool(const CssString &)> &svgOnlyElement) const;

    StyleSelector *getOwner() const { return owner; }
    // The owning rule of the owning selector; none when either is missing.
    StyleRule *getRule() const;

    // The rule's flag words, through owner and rule; with neither a query answers false and a
    // setter does nothing.
    bool isInRuleFlag0x40000() const { return ruleFlag(0x40000, false); }
    bool isInSupportsSelector() const { return ruleFlag(0x800000, false); }
    bool isInRuleFlag2Bit1() const { return ruleFlag(0x1, true); }
    bool ruleHasAfter() const { return ruleFlag(0x2000, false); }
    bool ruleHasBefore() const { return ruleFlag(0x4000, false); }
    void markRuleFirstLetter() { setRuleFlag(0x200); }
    void markRuleFirstLine() { setRuleFlag(0x400); }
    void markRuleVisited() { setRuleFlag(0x800); }
    void markRuleSelection() { setRuleFlag(0x1000); }
    void markRuleAfter() { setRuleFlag(0x2000); }
    void markRuleBefore() { setRuleFlag(0x4000); }
    void markRuleFootnoteCall() { setRuleFlag(0x8000); }
    void markRuleFootnoteMarker() { setRuleFlag(0x10000); }
    void markRuleCue() { setRuleFlag(0x80000); }
    void markRuleMarker() { setRuleFlag(0x400000); }
    void markRuleHighlight() { setRuleFlag(0x4000000); }
    void markRuleCueFunction() { setRuleFlag(0x8000000); }
    void markRuleBackdrop() { setRuleFlag(0x10000000); }

    // The compound's text in the rule's source (none without an owning rule), and the place of
    // its first character.
    std::wstring_view compoundText() const;
    // Made on demand: only messages read it.
    LocStore compoundPlace() const;
    // Pseudo-elements the pseudo checks accepted; the compound check reads it.
    uint32_t acceptedPseudoElements() const { return rareOrNone().acceptedPseudoElements; }
    void countPseudoElement() { ++rareMade().acceptedPseudoElements; }

private:
    using TokenList = StyleInlineList<StyleTokenSpan>;
    // The rule's source, none without an owning rule.
    const StrStoreEx *source() const;
    // The token at the span with its places and quoting marks, as the scanner made it; empty
    // when the span is not within the source.
    CssString tokenAt(StyleTokenSpan span) const;
    void fillToken(CssString &made, StyleTokenSpan span) const;
    CssString tokenAt(const TokenList &tokens, size_t i) const
    {
        return i < tokens.size() ? tokenAt(tokens[i]) : CssString();
    }
    std::wstring_view textAt(StyleTokenSpan span) const;
    std::wstring_view textAt(const TokenList &tokens, size_t i) const
    {
        return i < tokens.size() ? textAt(tokens[i]) : std::wstring_view();
    }
    static CssString unescaped(CssString token);
    bool attributeFlag(size_t i, uint16_t bit) const
    {
        return i < getAttributeCount() && (rareOrNone().attributes[i].flags & bit) != 0;
    }
    bool ruleFlag(uint32_t bit, bool secondWord) const;
    void setRuleFlag(uint32_t bit);

    // A list of values that may be written in place.
    template <typename T>
    class EditableList : public StyleInlineList<T> {
    public:
        T &at(size_t i) { return const_cast<T &>((*this)[i]); }
    };
    // What few compounds hold, behind one pointer made on first use: a sheet keeps a compound for
    // every selector, and most hold a type selector or classes only.
    struct Rare {
        std::unique_ptr<StrStoreEx> prefix;
        // The type selector when it is not kept as a place: decoded, or not from the source.
        std::unique_ptr<CssString> name;
        TokenList ids;
        TokenList pseudoElements;
        TokenList pseudoClasses;
        EditableList<StyleAttributeSelector> attributes;
        uint32_t acceptedPseudoElements = 0;
    };
    // The rare part, or an empty one that is never written.
    const Rare &rareOrNone() const { return rare ? *rare : noRare; }
    Rare &rareOrNone() { return rare ? *rare : const_cast<Rare &>(noRare); }
    Rare &rareMade();
    static const Rare noRare;

    // A sheet keeps a compound for every selector: the fields are packed, the list followed by a
    // 32-bit field in its spare bytes.
    std::unique_ptr<Rare> rare;
    StyleSelector *owner;
    // Most compounds of a sheet are a class: its token is made from the source when read.
    [[no_unique_address]] StyleInlineList<StyleNameSpan> classes;

public:
    // Where the compound text starts in the rule's source, and its length.
    uint32_t sourceOffset = 0;
    uint32_t compoundLength = 0;
    uint32_t flags = 0;

private:
    // The type selector's place in the rule's source, when it is kept as one.
    uint32_t nameOffset = 0;
    uint32_t nameLength = 0;
};
static_assert(sizeof(StyleSelectorSimple) <= 48, "a compound record stays within 48 bytes");

// One complex selector: its place in the rule's source (trimmed, as cut from the selector list)
// and its compounds in source order. The text is not copied: a sheet keeps a selector for every
// rule, and the few checks that read the text make it on demand.
class StyleSelector {
public:
    StyleSelector(StyleRule *rule, size_t sourceOffset, size_t length);
    StyleSelector(const StyleSelector &) = delete;
    StyleSelector &operator=(const StyleSelector &) = delete;
    ~StyleSelector();

    // The selector's text in the rule's source; empty without a rule or a source.
    std::wstring_view text() const;
    // The same text with the places of its characters.
    CssString locatedText() const;
    // The place of its first character with the text's length; unknown without places.
    LocStore stringLocation() const;

    void shrinkToFit();
    // Appends a compound, made where the sheet keeps its records (ParsedStyleSheet::addCompound).
    void addPart(StyleSelectorSimple *part) { parts.push_back(part); }
    size_t partCount() const { return parts.size(); }
    StyleSelectorSimple *partAt(size_t i) const { return i < parts.size() ? parts[i] : nullptr; }
    StyleSelectorSimple *subject() const { return parts.empty() ? nullptr : parts.back(); }

    // The subject (last compound); false without parts.
    bool subjectMatchesElement(std::wstring_view name) const;
    bool subjectIsElement(std::wstring_view name) const;
    // names: a list ended by an empty or null entry.
    bool subjectIsOneOf(const wchar_t *const *names) const;
    // As subjectIsOneOf, but a selector without compounds counts as ending in one of them.
    bool endsInElementOf(const wchar_t *const *names) const;
    bool subjectIsSvgElement(const std::function<bool(const CssString &)> &svgOnlyElement) const;

    // Over all compounds in order.
    bool hasClassName(std::wstring_view name) const;
    bool hasIdName(std::wstring_view name) const;
    // A compound whose type selector equals the name ignoring ASCII case.
    bool hasTypeName(std::wstring_view name) const;
    bool hasIdSelector() const;
    bool isInvalid() const;
    bool hasPseudoClass(std::wstring_view name) const;

    StyleRule *rule = nullptr;
    // Where the selector's text starts in the rule's source, and its length.
    uint32_t sourceOffset = 0;
    uint32_t textLength = 0;

private:
    // The sheet owns the compounds.
    StylePointerList<StyleSelectorSimple> parts;
};

// A name of letters, digits, '-' and '_' (or valid escapes) that begins with a letter, '_' or an
// escape; false when empty. With identifierCharsParenthesisEnds a '(' reached ends the test with
// true.
enum : uint32_t { identifierCharsParenthesisEnds = 0x8 };
bool isIdentifierChars(std::wstring_view name, uint32_t options = 0);
inline bool hasRecommendedCharacters(std::wstring_view name, uint32_t options = 0)
{
    return isIdentifierChars(name, options);
}
