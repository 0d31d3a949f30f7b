/*
 * Builds and answers questions about the parsed form of a document's style text. Source texts are
 * stored first, and declarations, rules and selectors then point into them by offset, so a text
 * has to outlive whatever was parsed from it. The sheet makes records in block stores and owns
 * them, while rules and selectors link to each other by plain pointers. Located texts and places
 * are worked out on request from those offsets. Clearing the sheet ends every record and text
 * together, which leaves earlier pointers and views dangling.
 */
#include "css/syntax/ParsedStyleSheet.h"

#include <new>
#include <stdexcept>

#include "core/AsciiCase.h"
#include "core/WideText.h"

namespace {

CssString located(const StrStoreEx *source, StyleSpan span)
{
    // An empty span has to leave here early: both branches below take the position of the last
    // character, not one past it, so a span of [4, 9) is passed as 4 and 8.
    CssString out;
    if (source == nullptr || span.empty())
        return out;
    if (source->hasLocData()) {
        out.appendRange(*source, static_cast<int64_t>(span.begin), static_cast<int64_t>(span.end) - 1, 0);
    } else {
        StrStore plain(source->getString() + span.begin, source->getString() + span.end - 1, StrStore::flags_t{});
        out.StrStore::append(plain);
    }
    return out;
}

}  // namespace

// Unlike nameText(), which shows the raw source characters, this builds a new string on each call
// and decodes it.
CssString StyleDeclaration::propertyName() const
{
    CssString out = located(source, name);
    out.unescape();
    return out;
}

CssString StyleDeclaration::valueString() const
{
    return located(source, value);
}

// Without a value the place follows the name instead. The lookup goes to the last character, which
// surely exists in the text, and then moves one column on: a value at [10, 14) is looked up at 13.
// The result stays unset when there are no places or both spans end at 0.
LocStore StyleDeclaration::valueEndLocation() const
{
    LocStore where;
    if (source == nullptr || !source->hasLocData())
        return where;
    const uint32_t at = value.empty() ? name.end : value.end;
    if (at == 0)
        return where;
    source->getLocation(where, static_cast<int64_t>(at - 1), 0);
    if (where.isValid()) {
        where.advanceColumn(1);
        where.setLength(1);
    }
    return where;
}

// A rule with an empty selector list gives true, since no selector fails the test; a missing rule
// gives false.
bool StyleDeclaration::allSelectorsEndInElement(const wchar_t *const *names) const
{
    if (rule == nullptr)
        return false;
    for (const auto &selector : rule->selectors)
        if (!selector->endsInElementOf(names))
            return false;
    return true;
}

// Asks the selectors alone and ignores the rule's element name, so a rule without selectors gives
// false here even where findSelectorMatchingElement() would find its element.
bool StyleDeclaration::ruleMayMatchElement(std::wstring_view name) const
{
    if (rule == nullptr)
        return false;
    for (const auto &selector : rule->selectors)
        if (selector->subjectMatchesElement(name))
            return true;
    return false;
}

bool StyleDeclaration::ruleUsesPseudoClass(std::wstring_view name) const
{
    return rule != nullptr && rule->findSelectorWithPseudoClass(name) >= 0;
}

// The view points into the source text, so it must not be kept past the sheet's clear().
std::wstring_view StyleRule::selectorText() const
{
    if (source == nullptr || selector.empty())
        return {};
    return std::wstring_view(source->getString() + selector.begin, selector.end - selector.begin);
}

// Bits are added and never removed, and several origins may be combined. Most kinds get a flag of
// their own, but :where() is recorded in the marks word alone, which is why isSelectorArgument()
// tests both words. For example, originHost (0x10) sets 0x200000 in flags and 0x10 in marks.
void StyleRule::applyOrigin(uint32_t origin)
{
    if ((origin & originStyleAttribute) != 0)
        flags |= noSelectors;
    if ((origin & originIs) != 0) {
        flags |= isArgument;
        marks |= markForgivingList;
    }
    if ((origin & originSlotted) != 0)
        flags |= slottedArgument;
    if ((origin & originHostContext) != 0) {
        flags |= hostContextArgument;
        marks |= markShadowHost;
    }
    if ((origin & originHost) != 0) {
        flags |= hostArgument;
        marks |= markShadowHost;
    }
    if ((origin & originNot) != 0) {
        flags |= notArgument;
        marks |= markNotList;
    }
    if ((origin & originHas) != 0) {
        flags |= hasArgument;
        marks |= markRelativeSelectors;
    }
    if ((origin & originWhere) != 0) {
        marks |= markSelectorArgument;
        marks |= markForgivingList;
    }
}

// childRules() returns a reference, so rules that never made their links share this one empty list
// instead of allocating.
const StylePointerList<StyleRule> StyleRule::noChildRules{};

LocStore StyleRule::colorLocation() const
{
    LocStore where;
    const StyleDeclaration *declaration = colorDeclaration();
    if (declaration == nullptr)
        return where;
    const CssString name = declaration->propertyName();
    if (name.hasLocData())
        name.getLocation(where, 0, 0);
    if (where.isValid())
        where.setLength(name.length());
    return where;
}

LocStore StyleRule::location() const
{
    LocStore where;
    if (source == nullptr || selector.empty() || !source->hasLocData())
        return where;
    source->getLocation(where, static_cast<int64_t>(selector.begin), 0);
    if (where.isValid())
        where.setLength(selector.end - selector.begin);
    return where;
}

// Links both directions but takes no ownership: the sheet keeps the child. The owner rule is a
// separate link and is not set here.
void StyleRule::addChildRule(StyleRule *child)
{
    if (child == nullptr)
        return;
    child->setParentRule(this);
    linksMade().childrules.push_back(child);
}

// Compares names as written, so a name spelled with escapes is not found under its decoded form.
// With duplicates the earliest index wins.
int64_t StyleRule::findDeclaration(std::wstring_view propertyName, bool noHack) const
{
    if (propertyName.empty())
        return -1;
    for (size_t k = 0; k < declarations.size(); ++k) {
        const StyleDeclaration *d = declarations[k];
        if (noHack && (d->flags & declNameHack) != 0)
            continue;
        if (equalsAsciiNoCase(d->nameText(), propertyName))
            return static_cast<int64_t>(k);
    }
    return -1;
}

void StyleRule::setElementName(const StrStoreEx &nameText)
{
    std::unique_ptr<StrStoreEx> &elementname = linksMade().elementname;
    if (elementname)
        *elementname = nameText;
    else
        elementname = std::make_unique<StrStoreEx>(nameText);
}

// The list holds pointers to the texts, so the returned reference stays valid when the list grows.
const StrStoreEx &ParsedStyleSheet::addSource(StrStoreEx text)
{
    sources.push_back(std::make_unique<StrStoreEx>(std::move(text)));
    return *sources.back();
}

// A new block is made when the count reaches the end of the last one: with one block, record 64
// opens block 1 at offset 0. The bytes are left uninitialised. Until commit() is called the same
// slot is handed out again, so a constructor that throws leaves no record counted.
void *StyleRecordBlocks::room(size_t size)
{
    if (count > 0 && size != recordSize)
        throw std::logic_error("StyleRecordBlocks: records of another size");
    recordSize = size;
    if (count == blocks.size() * perBlock)
        blocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[perBlock * recordSize]));
    return at(count);
}

// Runs no destructors. Resetting the size lets the store take records of another size afterwards.
void StyleRecordBlocks::release()
{
    blocks.clear();
    count = 0;
    recordSize = 0;
}

StyleDeclaration *ParsedStyleSheet::addDeclaration()
{
    // A maker's record must have its StyleDeclaration part at the very start of the room, because
    // declarationAt() casts the slot's address directly.
    void *room = declarations.room(makeDeclaration.makeAt != nullptr ? makeDeclaration.size : sizeof(StyleDeclaration));
    StyleDeclaration *made =
        makeDeclaration.makeAt != nullptr ? makeDeclaration.makeAt(room) : new (room) StyleDeclaration();
    // Counted only after construction, so that clear() never destroys a slot that holds no object.
    declarations.commit();
    return made;
}

StyleRule *ParsedStyleSheet::addRule()
{
    StyleRule *made = new (rules.room(sizeof(StyleRule))) StyleRule();
    rules.commit();
    return made;
}

StyleSelector *ParsedStyleSheet::addSelector(StyleRule &rule, size_t sourceOffset, size_t length)
{
    auto *made = new (selectors.room(sizeof(StyleSelector))) StyleSelector(&rule, sourceOffset, length);
    selectors.commit();
    // The selector is already counted in the store, so the sheet destroys it even if this append
    // throws.
    rule.selectors.push_back(made);
    return made;
}

StyleSelectorSimple *ParsedStyleSheet::addCompound(StyleSelector &selector)
{
    auto *made = new (compounds.room(sizeof(StyleSelectorSimple))) StyleSelectorSimple(&selector);
    compounds.commit();
    selector.addPart(made);
    return made;
}

StrStoreEx &ParsedStyleSheet::addLentSource(const wchar_t *chars, uint64_t length)
{
    // Reserving first means the append at the end cannot throw. Otherwise a source could hold lent
    // characters without being listed, and clear() would not give them back.
    lentSources.reserve(lentSources.size() + 1);
    sources.push_back(std::make_unique<StrStoreEx>(0, 0, 0));
    StrStoreEx &made = *sources.back();
    made.useLentChars(chars, length);
    lentSources.push_back(&made);
    return made;
}

// Destroys the records of each store before freeing its room, since the store itself knows nothing
// of their types. A second call finds everything empty, so the destructor may follow an explicit
// call. The declaration maker is kept.
void ParsedStyleSheet::clear()
{
    // The destructor is virtual, so a larger record made by the maker is destroyed in full.
    for (size_t i = 0; i < declarations.size(); ++i)
        declarationAt(i)->~StyleDeclaration();
    declarations.release();
    for (size_t i = 0; i < rules.size(); ++i)
        ruleAt(i)->~StyleRule();
    rules.release();
    for (size_t i = 0; i < selectors.size(); ++i)
        static_cast<StyleSelector *>(selectors.at(i))->~StyleSelector();
    selectors.release();
    for (size_t i = 0; i < compounds.size(); ++i)
        static_cast<StyleSelectorSimple *>(compounds.at(i))->~StyleSelectorSimple();
    compounds.release();
    // This must precede the clearing of the sources, which destroys the strings that hold the lent
    // characters.
    for (StrStoreEx *lent : lentSources)
        lent->giveBackLentChars();
    lentSources.clear();
    sources.clear();
    namespacePrefixes.clear();
    counterStyleNames.clear();
    foldedCounterStyleNames.clear();
}

void ParsedStyleSheet::addNamespacePrefix(std::wstring_view prefix)
{
    namespacePrefixes.emplace_back(prefix);
}

namespace {
std::wstring foldedName(std::wstring_view name)
{
    std::wstring folded(name);
    for (wchar_t &c : folded)
        c = asciiToLower(c);
    return folded;
}
}  // namespace

// The list keeps the spelling and any duplicates, while the set holds one folded form: "Fancy" and
// "FANCY" make two list entries and one set entry.
void ParsedStyleSheet::addCounterStyleName(std::wstring_view name)
{
    counterStyleNames.emplace_back(name);
    foldedCounterStyleNames.insert(foldedName(name));
}

bool ParsedStyleSheet::hasCounterStyleName(std::wstring_view name) const
{
    // The emptiness test spares a sheet without such names the folded copy of the string on each
    // question.
    return !foldedCounterStyleNames.empty() && foldedCounterStyleNames.contains(foldedName(name));
}

bool ParsedStyleSheet::isNamespacePrefixKnown(std::wstring_view prefix) const
{
    if (prefix == L"*")
        return true;
    for (const std::wstring &known : namespacePrefixes)
        if (known == prefix)
            return true;
    return false;
}

// ---- The rule's selector queries ----

bool StyleRule::allSubjectsIn(const wchar_t *const *names) const
{
    for (const auto &selector : selectors)
        if (!selector->subjectIsOneOf(names))
            return false;
    return true;
}

// Stops at the first selector that fails; like allSubjectsIn(), it gives true for an empty list.
bool StyleRule::allSubjectsSvg(const std::function<bool(const CssString &)> &svgOnlyElement) const
{
    for (const auto &selector : selectors)
        if (!selector->subjectIsSvgElement(svgOnlyElement))
            return false;
    return true;
}

namespace {

// The rule's element name (set by its creator for a rule of one element) is the name.
bool namesElement(const StrStore *elementname, std::wstring_view name)
{
    return elementname != nullptr &&
           equalsAsciiNoCase(std::wstring_view(elementname->getString(), static_cast<size_t>(elementname->length())),
                             name);
}

}  // namespace

// The 1 for an element name means a match and is not a position: such a rule may have no selector
// at that index. Callers can rely on the sign, but should use the value as an index only when the
// rule has no element name.
int64_t StyleRule::findSelectorMatchingElement(std::wstring_view name) const
{
    if (namesElement(getElementName(), name))
        return 1;
    for (size_t i = 0; i < selectors.size(); ++i)
        if (selectors[i]->subjectMatchesElement(name))
            return static_cast<int64_t>(i);
    return -1;
}

int64_t StyleRule::findSelectorForElement(std::wstring_view name) const
{
    if (namesElement(getElementName(), name))
        return 1;
    for (size_t i = 0; i < selectors.size(); ++i)
        if (selectors[i]->subjectIsElement(name))
            return static_cast<int64_t>(i);
    return -1;
}

bool StyleRule::hasClassName(std::wstring_view name) const
{
    for (const auto &selector : selectors)
        if (selector->hasClassName(name))
            return true;
    return false;
}

bool StyleRule::hasIdName(std::wstring_view name) const
{
    for (const auto &selector : selectors)
        if (selector->hasIdName(name))
            return true;
    return false;
}

bool StyleRule::hasTypeName(std::wstring_view name) const
{
    for (const auto &selector : selectors)
        if (selector->hasTypeName(name))
            return true;
    return false;
}

int64_t StyleRule::findSelectorWithPseudoClass(std::wstring_view name) const
{
    for (size_t i = 0; i < selectors.size(); ++i)
        if (selectors[i]->hasPseudoClass(name))
            return static_cast<int64_t>(i);
    return -1;
}

size_t StyleRule::countInvalidSelectors() const
{
    size_t count = 0;
    for (const auto &selector : selectors)
        count += selector->isInvalid() ? 1 : 0;
    return count;
}

bool StyleRule::hasIdSelector() const
{
    for (const auto &selector : selectors)
        if (selector->hasIdSelector())
            return true;
    return false;
}

// The rule itself is not examined, only those above it. For .c nested in "#a, .b" the answer is
// true; nested in "#a" alone it is false, because that list has one selector. The distinction
// matters in CSS nesting, where a parent list lends its highest specificity to the nested rule
// whichever selector matched.
bool StyleRule::hasListAncestorWithId() const
{
    for (const StyleRule *up = parentRule(); up != nullptr; up = up->parentRule())
        if (up->selectors.size() >= 2 && up->hasIdSelector())
            return true;
    return false;
}
