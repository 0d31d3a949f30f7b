#pragma once
// The parsed form of all style text of one document: every rule and every declaration in the
// order the parser met them, over the source texts they were read from. A rule and a
// declaration keep spans of their source text, not copies of it, so that a large sheet costs
// little more than its text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StylePointerList.h"
#include "css/syntax/StyleSelector.h"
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
    // The name becomes that span of the source (set first), with its mark.
    void setNameSpan(StyleSpan span)
    {
        name = span;
        nameMark = markOf(nameText());
    }
    // One of 64 marks of a name, from its length and its first and last letters (ASCII case
    // folded): names of different marks differ. A check of a block's names compares marks
    // first, so that it reads few name texts, which by then have left the caches.
    static constexpr uint8_t markOf(std::wstring_view text)
    {
        if (text.empty())
            return 0;
        const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c + 32 : c; };
        const size_t mix =
            text.size() * 5 + static_cast<size_t>(lower(text.front())) + static_cast<size_t>(lower(text.back())) * 3;
        return static_cast<uint8_t>(mix & 63);
    }
    // Questions about the selectors of the declaration's rule. names: a list ended by an empty
    // or null entry. False without a rule.
    bool allSelectorsEndInElement(const wchar_t *const *names) const;
    bool ruleUsesPseudoClass(std::wstring_view name) const;
    // A selector of the rule may select the element: its subject names it, is "*" or names none.
    bool ruleMayMatchElement(std::wstring_view name) const;

    const StrStoreEx *source = nullptr;  // owned by the sheet
    StyleSpan name;
    StyleSpan value;
    StyleRule *rule = nullptr;
    uint32_t flags = 0;
    StyleDeclContext context = StyleDeclContext::none;
    StyleDeclContext secondContext = StyleDeclContext::none;
    uint8_t atRulePrefixKind = 0;  // the vendor-prefix kind of the enclosing at-rule's name
    uint8_t nameMark = 0;          // markOf(nameText()), kept by setNameSpan

private:
    // Inline: the value checks read the name and value texts many times per declaration.
    std::wstring_view view(StyleSpan span) const
    {
        if (source == nullptr || span.empty())
            return {};
        return std::wstring_view(source->getString() + span.begin, span.end - span.begin);
    }
};

// A rule: its selector text, the declarations of its block and the rules nested in it.
class StyleRule {
public:
    // Creation flag: a rule without selectors to check (a style attribute's).
    static constexpr uint32_t createdWithoutSelectors = 0x1;
    // Rule flags.
    enum : uint32_t { selectorsChecked = 0x1, noSelectors = 0x20 };
    // Kinds of rules made for a selector argument (flags), and the marks word's bits the selector
    // parser reads and sets.
    enum : uint32_t {
        compoundOnlyKinds = 0x40000 | 0x100000 | 0x200000,
        selectorArgumentKinds = 0x20000 | 0x40000 | 0x100000 | 0x200000 | 0x1000000 | 0x2000000 | 0x20000000,
        markSelectorArgument = 0x2,
        markRelativeSelectors = 0x8,
        markOneSelectorReported = 0x80,
    };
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
    // Marks of the generated-content pseudo-elements (the content grammar reads all four).
    enum : uint32_t {
        markAfter = 0x2000,
        markBefore = 0x4000,
        markFootnoteCall = 0x8000,
        markFootnoteMarker = 0x10000,
        markBackdrop = 0x10000000,
        generatedContent = markAfter | markBefore | markFootnoteCall | markFootnoteMarker,
    };
    // Rule flags of a rule made for a selector argument, and by the selector() and selector-list
    // argument grammars.
    enum : uint32_t {
        isArgument = 0x20000,  // :is() or :matches()
        slottedArgument = 0x40000,
        hostContextArgument = 0x100000,
        hostArgument = 0x200000,
        supportsSelector = 0x800000,
        notArgument = 0x1000000,
        hasArgument = 0x2000000,
        nthOfList = 0x20000000,
    };
    // Marks word (the second flag word).
    enum : uint32_t {
        markAmpRuntime = 0x1,           // a rule of an AMP document's runtime style block
        markShadowHost = 0x10,          // :host() or :host-context() argument
        markForgivingList = 0x20,       // :is(), :matches(), :where(), or an @scope boundary list
        markNotList = 0x40,             // :not() argument, or the "of" list of :nth-child()
        markPropertySyntaxAny = 0x100,  // @property's syntax descriptor holds "*"
        markForegroundNotOpaque = 0x200,
        markBackgroundNotOpaque = 0x400,
    };
    // Why a rule was made (StyleRuleArgs::origin); 0 for a rule of a block, a selector()
    // condition, ::cue() and the "of" list.
    enum : uint32_t {
        originStyleAttribute = 0x1,
        originIs = 0x2,
        originSlotted = 0x4,
        originHostContext = 0x8,
        originHost = 0x10,
        originPageMargin = 0x20,  // no flag
        originNot = 0x40,
        originHas = 0x80,
        originWhere = 0x100,
    };
    // Sets the flags and marks that the origin bits stand for.
    void applyOrigin(uint32_t origin);

    // Flag tests.
    bool areSelectorsChecked() const { return (flags & selectorsChecked) != 0; }
    bool isStyleAttributeRule() const { return (flags & noSelectors) != 0; }
    bool hasFirstLetter() const { return (flags & markFirstLetter) != 0; }
    bool hasFirstLine() const { return (flags & markFirstLine) != 0; }
    bool hasVisited() const { return (flags & markVisited) != 0; }
    bool hasSelection() const { return (flags & markSelection) != 0; }
    bool hasCue() const { return (flags & markCue) != 0; }
    bool hasCueArgument() const { return (flags & markCueArgument) != 0; }
    bool hasMarker() const { return (flags & markMarker) != 0; }
    bool hasHighlight() const { return (flags & markHighlight) != 0; }
    bool hasBackdrop() const { return (flags & markBackdrop) != 0; }
    bool hasAfter() const { return (flags & markAfter) != 0; }
    bool hasBefore() const { return (flags & markBefore) != 0; }
    bool hasFootnoteCall() const { return (flags & markFootnoteCall) != 0; }
    bool hasFootnoteMarker() const { return (flags & markFootnoteMarker) != 0; }
    bool hasGeneratedContent() const { return (flags & generatedContent) != 0; }
    bool isShadowTreeArgument() const { return (flags & compoundOnlyKinds) != 0; }
    bool isIsOrWhereArgument() const { return (flags & isArgument) != 0 || (marks & markSelectorArgument) != 0; }
    bool isNotArgument() const { return (flags & notArgument) != 0; }
    bool isHasArgument() const { return (flags & hasArgument) != 0; }
    bool isSupportsSelector() const { return (flags & supportsSelector) != 0; }
    bool isNthOfList() const { return (flags & nthOfList) != 0; }
    bool isAmpRuntimeRule() const { return (marks & markAmpRuntime) != 0; }
    bool isShadowHostArgument() const { return (marks & markShadowHost) != 0; }
    bool isForgivingList() const { return (marks & markForgivingList) != 0; }
    bool isNotList() const { return (marks & markNotList) != 0; }
    bool isComplexChecked() const { return (marks & markOneSelectorReported) != 0; }
    bool hasPropertySyntaxAny() const { return (marks & markPropertySyntaxAny) != 0; }
    // Flag setters.
    void setSelectorsChecked() { flags |= selectorsChecked; }
    void setSupportsSelector() { flags |= supportsSelector; }
    void setNthOfList() { flags |= nthOfList; }
    void setAmpRuntimeRule() { marks |= markAmpRuntime; }
    void setForgivingList() { marks |= markForgivingList; }
    void setNotList() { marks |= markNotList; }
    void setComplexChecked() { marks |= markOneSelectorReported; }
    void setPropertySyntaxAny() { marks |= markPropertySyntaxAny; }

    // The block the rule stands in.
    StyleDeclContext getContext() const { return rulecontext; }
    bool isContext(StyleDeclContext context) const { return rulecontext == context; }
    bool isInAtRule() const
    {
        return rulecontext != StyleDeclContext::none && rulecontext != StyleDeclContext::styleRule;
    }
    bool isFontFaceRule() const { return rulecontext == StyleDeclContext::fontFace; }
    void setContext(StyleDeclContext context) { rulecontext = context; }

    size_t selectorCount() const { return selectors.size(); }
    // The i-th selector; none outside 0..count-1.
    StyleSelector *selectorAt(size_t i) const { return i < selectors.size() ? selectors[i] : nullptr; }
    size_t declarationCount() const { return declarations.size(); }

    // The block's colours for the contrast check: packed RGB, -1 while unset; a colour with an
    // alpha below 1 is kept, marked as not opaque.
    int32_t getForegroundColor() const { return rare ? rare->contrastcolors[0] : -1; }
    int32_t getBackgroundColor() const { return rare ? rare->contrastcolors[1] : -1; }
    void setForegroundColor(int32_t value, bool opaque = true)
    {
        rareMade().contrastcolors[0] = value;
        setMark(markForegroundNotOpaque, !opaque);
    }
    void setBackgroundColor(int32_t value, bool opaque = true)
    {
        rareMade().contrastcolors[1] = value;
        setMark(markBackgroundNotOpaque, !opaque);
    }
    bool hasBothColors() const { return getForegroundColor() != -1 && getBackgroundColor() != -1; }
    // Both colours are opaque: what is behind neither changes the pair.
    bool bothColorsOpaque() const { return (marks & (markForegroundNotOpaque | markBackgroundNotOpaque)) == 0; }
    // The declaration that gave the last of the colours; none until one did.
    const StyleDeclaration *colorDeclaration() const { return rare ? rare->colordeclaration : nullptr; }
    void setColorDeclaration(const StyleDeclaration *declaration) { rareMade().colordeclaration = declaration; }
    // Where the colours are reported: the name of the declaration that gave the last of them;
    // unknown without one.
    LocStore colorLocation() const;
    // The selector text's place; unknown without a selector or places.
    LocStore location() const;

    StyleRule() = default;
    StyleRule(const StyleRule &) = delete;
    StyleRule &operator=(const StyleRule &) = delete;

    std::wstring_view selectorText() const;
    void addChildRule(StyleRule *child);
    // Index of the first declaration of that property name (as written, ignoring ASCII case);
    // -1 when none. noHack skips names written with a hack prefix.
    int64_t findDeclaration(std::wstring_view propertyName, bool noHack = false) const;
    void setElementName(const StrStoreEx &name);
    const StrStoreEx *getElementName() const { return links() ? links()->elementname.get() : nullptr; }
    // The rule whose block holds this one; none at the top or for a selector argument.
    StyleRule *ownerRule() const { return links() ? links()->ownerrule : nullptr; }
    void setOwnerRule(StyleRule *rule)
    {
        if (rule != nullptr || links())
            linksMade().ownerrule = rule;
    }
    // The rules nested in the block, in order.
    const StylePointerList<StyleRule> &childRules() const { return links() ? links()->childrules : noChildRules; }
    const StyleDeclaration *firstDeclaration() const { return declarations.empty() ? nullptr : declarations[0]; }

    // The selector list's form: one compound only (a compound-selector argument); made for a
    // selector argument; relative selectors allowed (a :has() argument, an @scope rule).
    bool acceptsOneCompoundOnly() const { return (flags & compoundOnlyKinds) != 0; }
    bool isSelectorArgument() const
    {
        return (flags & selectorArgumentKinds) != 0 || (marks & markSelectorArgument) != 0;
    }
    bool acceptsRelativeSelectors() const
    {
        return (marks & markRelativeSelectors) != 0 || rulecontext == StyleDeclContext::scope;
    }

    // Queries over the selectors in order.
    // Every selector's subject is one of the names (ended by an empty or null entry); true
    // without selectors.
    bool allSubjectsIn(const wchar_t *const *names) const;
    bool allSubjectsSvg(const std::function<bool(const CssString &)> &svgOnlyElement) const;
    // 1 when the element name is the rule's element (a style attribute's); else the index of the
    // first selector whose subject can match it (the name, "*" or no type selector); -1.
    int64_t findSelectorMatchingElement(std::wstring_view name) const;
    // As above, but the subject's type selector must be the name.
    int64_t findSelectorForElement(std::wstring_view name) const;
    bool hasClassName(std::wstring_view name) const;
    bool hasIdName(std::wstring_view name) const;
    bool hasTypeName(std::wstring_view name) const;
    int64_t findSelectorWithPseudoClass(std::wstring_view name) const;
    size_t countInvalidSelectors() const;
    bool hasIdSelector() const;
    // Up the parent rules: the first with two or more selectors, one holding an ID selector.
    bool hasListAncestorWithId() const;

    // The rule a nested block or a selector argument belongs to; none at the top.
    StyleRule *parentRule() const { return links() ? links()->parentrule : nullptr; }
    void setParentRule(StyleRule *rule)
    {
        if (rule != nullptr || links())
            linksMade().parentrule = rule;
    }

    // A sheet keeps a rule for every block: the fields are packed, each list followed by a 32-bit
    // field in its spare bytes.
    const StrStoreEx *source = nullptr;
    StyleSpan selector;
    [[no_unique_address]] StylePointerList<StyleDeclaration> declarations;
    uint32_t flags = 0;
    // The sheet owns the selectors (ParsedStyleSheet::addSelector).
    [[no_unique_address]] StylePointerList<StyleSelector> selectors;
    // Every mark fits 16 bits: with the context byte it fills the list's spare bytes.
    uint16_t marks = 0;
    StyleDeclContext rulecontext = StyleDeclContext::styleRule;

private:
    // What few rules hold, behind one pointer made on first use: a sheet keeps a rule for every
    // block, and most have no parent, no nested rules, no colour pair and no element name. The
    // foreground and background colours of the block for the contrast check (-1 until met), and
    // the declaration that gave the last of them: the check is placed at its name. Many blocks
    // of a sheet set a colour and nothing else rare, so the links to other rules and the element
    // name sit behind a second pointer and such a block's part stays in a small heap block.
    struct Links {
        std::unique_ptr<StrStoreEx> elementname;
        StylePointerList<StyleRule> childrules;
        StyleRule *ownerrule = nullptr;
        StyleRule *parentrule = nullptr;
    };
    struct Rare {
        int32_t contrastcolors[2] = {-1, -1};
        const StyleDeclaration *colordeclaration = nullptr;
        std::unique_ptr<Links> links;
    };
    static_assert(sizeof(Rare) <= 24, "a colour pair's part stays within 24 bytes");
    Rare &rareMade()
    {
        if (!rare)
            rare = std::make_unique<Rare>();
        return *rare;
    }
    const Links *links() const { return rare ? rare->links.get() : nullptr; }
    Links &linksMade()
    {
        std::unique_ptr<Links> &made = rareMade().links;
        if (!made)
            made = std::make_unique<Links>();
        return *made;
    }
    void setMark(uint16_t mark, bool on) { marks = static_cast<uint16_t>(on ? marks | mark : marks & ~mark); }
    static const StylePointerList<StyleRule> noChildRules;
    std::unique_ptr<Rare> rare;
};
static_assert(sizeof(StyleRule) <= 56, "a rule record stays within 56 bytes");

// Records of one size in blocks of 64: no heap block and no index entry per record, and a
// record stays where it was made until the store is released. The owner constructs and
// destroys the records; the store only holds their room.
class StyleRecordBlocks {
public:
    StyleRecordBlocks() = default;
    StyleRecordBlocks(const StyleRecordBlocks &) = delete;
    StyleRecordBlocks &operator=(const StyleRecordBlocks &) = delete;

    size_t size() const { return count; }
    void *at(size_t index) const { return blocks[index / perBlock].get() + (index % perBlock) * recordSize; }
    // Room for the next record; it counts once commit() says it was constructed. Every record
    // of the store has the same size until release().
    void *room(size_t size);
    void commit() { ++count; }
    // Frees the room of every record (destroyed by then).
    void release();

private:
    static constexpr size_t perBlock = 64;
    std::vector<std::unique_ptr<std::byte[]>> blocks;
    size_t count = 0;
    size_t recordSize = 0;
};

// How a sheet makes its declaration records: the value engine's record derives from
// StyleDeclaration and is made in place, in room of its size. finish reads what the parser
// set (the value engine numbers the property), while the text is still in the caches.
struct StyleDeclarationMaker {
    size_t size = sizeof(StyleDeclaration);
    StyleDeclaration *(*makeAt)(void *room) = nullptr;
    void (*finish)(StyleDeclaration &declaration) = nullptr;
};

// The rules and declarations of one document, with the texts they were read from.
class ParsedStyleSheet {
public:
    ParsedStyleSheet() = default;
    ParsedStyleSheet(const ParsedStyleSheet &) = delete;
    ParsedStyleSheet &operator=(const ParsedStyleSheet &) = delete;
    ~ParsedStyleSheet() { clear(); }

    // Keeps a source text for the spans of what is parsed from it.
    const StrStoreEx &addSource(StrStoreEx text);
    // A source text whose characters its owner keeps (NUL-ended, unchanged) until the sheet is
    // cleared; the caller gives it its places.
    StrStoreEx &addLentSource(const wchar_t *chars, uint64_t length);
    StyleDeclaration *addDeclaration();
    StyleRule *addRule();
    // A selector of the rule, [sourceOffset, sourceOffset + length) of its source, appended to
    // its selectors; and a compound appended to the selector's. The sheet keeps both until it is
    // cleared.
    StyleSelector *addSelector(StyleRule &rule, size_t sourceOffset, size_t length);
    StyleSelectorSimple *addCompound(StyleSelector &selector);
    void clear();

    // The namespace prefixes @namespace declared, in order.
    void addNamespacePrefix(std::wstring_view prefix);
    // "*" or a declared prefix (case-sensitive).
    bool isNamespacePrefixKnown(std::wstring_view prefix) const;
    // The names @counter-style declared, in order.
    void addCounterStyleName(std::wstring_view name);
    const std::vector<std::wstring> &getCounterStyleNames() const { return counterStyleNames; }
    // A name @counter-style declared, ASCII case ignored; a set beside the list keeps the
    // question cheap however many rules and declarations a sheet holds.
    bool hasCounterStyleName(std::wstring_view name) const;

    size_t declarationCount() const { return declarations.size(); }
    size_t ruleCount() const { return rules.size(); }
    StyleDeclaration *declarationAt(size_t index) const
    {
        return static_cast<StyleDeclaration *>(declarations.at(index));
    }
    StyleRule *ruleAt(size_t index) const { return static_cast<StyleRule *>(rules.at(index)); }

    // Makes the declaration records; plain records without a maker. Set before the first
    // declaration of the sheet.
    StyleDeclarationMaker makeDeclaration;

private:
    std::vector<std::unique_ptr<StrStoreEx>> sources;
    // Those of the sources whose characters are lent: given back, not freed.
    std::vector<StrStoreEx *> lentSources;
    StyleRecordBlocks declarations;
    StyleRecordBlocks rules;
    StyleRecordBlocks selectors;
    StyleRecordBlocks compounds;
    std::vector<std::wstring> namespacePrefixes;
    std::vector<std::wstring> counterStyleNames;
    std::unordered_set<std::wstring> foldedCounterStyleNames;
};
