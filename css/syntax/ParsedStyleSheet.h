#pragma once
// The parsed form of all style text of one document: every rule and every declaration in the
// order the parser met them, over the source texts they were read from. A rule and a
// declaration keep spans of their source text, not copies of it, so that a large sheet costs
// little more than its text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "vocab/StyleContexts.h"


// Flags of a declaration that the parser sets.
enum : uint32_t {
    declImportant = 0x4,
    declNameHack = 0x800,     // the name was written with '*', '_' or '#' in front
    declValueHack = 0x40000,  // "!important!", or a "\9" or "\0" at the end of the value
};

class StyleRule;

// A span of a source text: [begin, end).
struct StyleSpan {
    uint32_t begin = 0;
    uint32_t end = 0;
    bool empty() const { return end <= begin; }
};

// One declaration as the parser read it.
class StyleDeclaration {
public:
    StyleDeclaration() = default;
    StyleDeclaration(const StyleDeclaration &) = delete;
    StyleDeclaration &operator=(const StyleDeclaration &) = delete;
    virtual ~StyleDeclaration() = default;

    // The property name and the value as written (the name without a hack prefix, the value
    // without a hack suffix).
    std::wstring_view nameText() const { return view(name); }
    std::wstring_view valueText() const { return view(value); }
    // The same as located texts; the name with its escapes decoded.
    CssString propertyName() const;
    CssString valueString() const;
    // The place just after the value's last character.
    LocStore valueEndLocation() const;

    const StrStoreEx *source = nullptr;  // owned by the sheet
    StyleSpan name;
    StyleSpan value;
    StyleRule *rule = nullptr;
    uint32_t flags = 0;
    StyleDeclContext context = StyleDeclContext::none;
    StyleDeclContext secondContext = StyleDeclContext::none;
    uint8_t atRulePrefixKind = 0;  // the vendor-prefix kind of the enclosing at-rule's name

private:
    std::wstring_view view(StyleSpan span) const;
};

// A rule: its selector text, the declarations of its block and the rules nested in it.
class StyleRule {
public:
    // Creation flag: a rule without selectors to check (a style attribute's).
    static constexpr uint32_t createdWithoutSelectors = 0x1;
    // Rule flags.
    enum : uint32_t { selectorsChecked = 0x1, noSelectors = 0x20 };
    // Marks the selector checks set for a pseudo-element (or :visited) in one of the rule's
    // selectors: the declarations of the block are then limited to the properties it allows.
    enum : uint32_t {
        markFirstLetter = 0x200,
        markFirstLine = 0x400,
        markVisited = 0x800,
        markSelection = 0x1000,
        markCue = 0x80000,  // without an argument
        markMarker = 0x400000,
        markHighlight = 0x4000000,
        markCueArgument = 0x8000000,
        pseudoElementLimits = 0xc481e00,
    };
    bool hasPseudoElementLimits() const { return (flags & pseudoElementLimits) != 0; }

    StyleRule() = default;
    StyleRule(const StyleRule &) = delete;
    StyleRule &operator=(const StyleRule &) = delete;

    std::wstring_view selectorText() const;
    void addChildRule(StyleRule *child);
    // Index of the first declaration of that property name (as written, ignoring ASCII case);
    // -1 when none. noHack skips names written with a hack prefix.
    int64_t findDeclaration(std::wstring_view propertyName, bool noHack = false) const;
    void setElementName(const StrStoreEx &name);
    const StrStoreEx *getElementName() const { return elementname.get(); }

    const StrStoreEx *source = nullptr;
    StyleSpan selector;
    std::vector<StyleDeclaration *> declarations;
    StyleDeclaration *firstdeclaration = nullptr;
    StyleRule *ownerrule = nullptr;
    StyleRule *parentrule = nullptr;
    std::vector<StyleRule *> childrules;
    std::unique_ptr<StrStoreEx> elementname;
    uint32_t flags = 0;
    uint32_t marks = 0;
    // The foreground and background colours of the block for the contrast check (-1 until
    // met), and the declaration that gave the last of them: the check is placed at its name.
    int32_t contrastcolors[2] = {-1, -1};
    const StyleDeclaration *colordeclaration = nullptr;
    StyleDeclContext rulecontext = StyleDeclContext::styleRule;
};

// The rules and declarations of one document, with the texts they were read from.
class ParsedStyleSheet {
public:
    ParsedStyleSheet() = default;
    ParsedStyleSheet(const ParsedStyleSheet &) = delete;
    ParsedStyleSheet &operator=(const ParsedStyleSheet &) = delete;

    // Keeps a source text for the spans of what is parsed from it.
    const StrStoreEx &addSource(StrStoreEx text);
    StyleDeclaration *addDeclaration();
    StyleRule *addRule();
    void clear();

    size_t declarationCount() const { return declarations.size(); }
    size_t ruleCount() const { return rules.size(); }
    StyleDeclaration *declarationAt(size_t index) const { return declarations[index].get(); }
    StyleRule *ruleAt(size_t index) const { return rules[index].get(); }

    // Makes the declaration records (the value engine's record derives from StyleDeclaration);
    // plain records without one.
    std::function<std::unique_ptr<StyleDeclaration>()> makeDeclaration;

private:
    std::vector<std::unique_ptr<StrStoreEx>> sources;
    std::vector<std::unique_ptr<StyleDeclaration>> declarations;
    std::vector<std::unique_ptr<StyleRule>> rules;
};
