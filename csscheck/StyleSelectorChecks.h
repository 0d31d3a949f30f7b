#pragma once
// The rules of the simple-selector checks that stand apart from the parsed selector: the type
// selector names accepted without the configuration, the report an invalid type selector gets,
// the attribute selector operators, the pseudo-element pairs a compound may hold, the name
// characters recommended for classes and IDs, the per-name counts of unknown attribute
// selectors and the names an HTML page's inline CSS declares for the unused-selector report.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/CheckMessageNames.h"

class LocStore;
class StrStoreBase;
struct ReferenceState;

namespace selectorchecks {

// One of the 29 obsolete element names, compared ignoring ASCII case.
bool isObsoleteElementName(std::wstring_view name);

// A type selector name that passes without a look-up: empty, "*", "&", or holding a ':'.
bool isTypeSelectorAcceptedAsWritten(std::wstring_view name);

// A CSS identifier as a type selector: not empty, not quoted, not starting with a digit or with
// '-' and a digit, and only name characters or valid escapes.
bool isTypeSelectorIdentifier(std::wstring_view name);

// The report of a type selector name that is no identifier: the row, and the row's part to add
// (nullptr for none).
struct InvalidTypeSelector {
    CheckMessage message;
    const wchar_t *part = nullptr;
};
using ElementNameTest = std::function<bool(std::wstring_view)>;
InvalidTypeSelector classifyInvalidTypeSelector(std::wstring_view name, bool onFirstLine,
                                                const ElementNameTest &isKnownElement);

// A name that looks like the <style> element's start tag, ignoring ASCII case.
bool beginsWithStyleTag(std::wstring_view name);

// "=", "~=", "|=", "^=", "$=" or "*=".
bool isAttributeSelectorOperator(std::wstring_view op);

// A compound whose text holds one of the pseudo-element chains that may have two members.
bool allowsTwoPseudoElements(std::wstring_view compoundText);

// The characters recommended for class and ID names: A-Z, a-z, '_' or an escape first, then
// also digits and '-'.
bool hasRecommendedNameCharacters(std::wstring_view name);

// A single selector that reads "font-face", ignoring ASCII case.
bool isFontFaceWithoutAt(std::wstring_view selectorText);

// How often each name was counted: one entry per distinct name, so that many distinct names
// stay linear.
class NameCounts {
public:
    // The count of the name after adding one.
    int64_t add(std::wstring_view name);
    size_t size() const { return counts.size(); }

private:
    std::unordered_map<std::wstring, int64_t> counts;
};

// What kind of name a selector declares for the unused-selector report.
enum class DeclaredName { typeSelector, className, id };

// Adds a declared name to the page's sets (made case-sensitive by the check pass beforehand) and
// keeps where it was first written. Class and ID names have their escapes decoded; a type name loses
// a leading '&'. Sets that were not made are left alone.
void addDeclaredName(ReferenceState &references, DeclaredName kind, const StrStoreBase &text, const LocStore &where);

}  // namespace selectorchecks

class CssString;
class StrStoreEx;
class StyleChecker;
class StyleRule;
class StyleSelector;
class StyleSelectorSimple;

namespace selectorchecks {

// The selector checks of the check pass: a rule's selector list as a whole, and per compound its
// type, attribute, class and ID selectors, each given the located texts of its parts; findings go
// to the checker's engine. One per check pass: it keeps the counts of unknown attribute names.
class SelectorNameChecks {
public:
    explicit SelectorNameChecks(StyleChecker &checker) : checker(checker) {}

    // Every selector of the rule, then the notes on the list as a whole; marks the rule checked.
    void checkStyleRuleSelectors(StyleRule &rule);
    // One compound (collect: its names go to the unused-selector report).
    void checkStyleSelectorSimple(StyleSelectorSimple &part, bool collect);

    // collect: the name goes to the unused-selector report's names.
    void checkTypeSelector(const StrStoreEx &name, bool collect);
    // op: the operator as written, or null; reportUnknown: an unknown name gets its warning.
    void checkAttributeSelector(const StrStoreEx &name, const StrStoreEx *op, bool reportUnknown);
    // The class (or ID) tokens of one compound, without their '.' ('#').
    void checkNameSelectors(const std::vector<const StrStoreEx *> &tokens, DeclaredName kind, bool collect);

private:
    // The class or ID names of one compound: textAt(i) gives a name's text, tokenAt(i) the name
    // with its places, asked only for a report or the unused-selector names.
    template <class TextAt, class TokenAt>
    void checkNames(size_t count, const TextAt &textAt, const TokenAt &tokenAt, DeclaredName kind, bool collect);
    void checkStyleSelector(StyleSelector &selector, StyleRule &rule);
    void checkFontFaceSelectorHint(const StyleSelector &selector, const StyleRule &rule);
    void checkTypeSelectorOf(StyleSelectorSimple &part, bool collect);
    void checkEscapedTypeSelector(const CssString &name);
    void checkPseudoElementCount(StyleSelectorSimple &part);

    // Whether the configuration defines elements to judge names by (asked once).
    bool hasDefinitions();
    // Whether the configuration knows the element name (ignoring case).
    bool isElementName(std::wstring_view name);

    struct ViewHash {
        using is_transparent = void;
        size_t operator()(std::wstring_view text) const noexcept { return std::hash<std::wstring_view>{}(text); }
    };

    StyleChecker &checker;
    NameCounts unknownAttributes;
    // The configuration's answers by name: known elements, attributes always allowed.
    std::unordered_map<std::wstring, bool, ViewHash, std::equal_to<>> elementNames;
    std::unordered_map<std::wstring, bool, ViewHash, std::equal_to<>> allowedAttributes;
    int definitions = -1;  // -1 not asked yet
};

}  // namespace selectorchecks
