/*
 * Turns the built-in rows into records that can be looked up by name, and lets further records be
 * added by hand. The constructor appends the property table and loadFunctions later appends the
 * function table, so that a record's position in records_ is the one the static name index gives.
 * find loads the functions if the question needs them and passes on to findLoaded, which uses that
 * index until add has been called and scans from then on. A record reads its grammars from its row
 * until addGrammar moves them into a list of its own.
 */
#include "css/db/StylePropertyStore.h"

#include <algorithm>
#include <cwchar>

namespace {

wchar_t foldAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The test for the end of b keeps a longer a from reading past it, and the last line refuses a
// longer b: "top" against "top-x" leaves the loop at i = 3, where b still has a character.
bool equalsAsciiNoCase(std::wstring_view a, const wchar_t *b)
{
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == 0 || foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    return b[i] == 0;
}

// The table's longest name is well below this; a longer one names no record.
constexpr size_t kLongestName = 64;

}  // namespace

void StyleRecordText::setCopy(const wchar_t *text)
{
    if (text == nullptr) {
        owned_.reset();
        text_ = nullptr;
        return;
    }
    const size_t length = std::wcslen(text);
    // The copy is finished before the old one is released, so text may point into this object's
    // own present text. The extra element holds the terminator.
    auto copy = std::make_unique<wchar_t[]>(length + 1);
    std::wmemcpy(copy.get(), text, length + 1);
    owned_ = std::move(copy);
    text_ = owned_.get();
}

StylePropertyClass::StylePropertyClass(const wchar_t *name)
{
    // Null becomes "", so the name of a record made this way can be compared without a null test.
    name_.setCopy(name != nullptr ? name : L"");
}

// The record keeps the row's address and its text pointers, so the row must outlive it.
StylePropertyClass::StylePropertyClass(const StylePropertyRowData &row)
    : name_(row.name()), flags_(row.flags), kind_(row.kind), row_(&row), first_(row.firstText()),
      second_(row.secondText()), syntax_(row.syntax())
{}

bool StylePropertyClass::isProprietary() const
{
    return syntax_.get() != nullptr || (flags_ & StylePropertyFlag::proprietary) != 0;
}

bool StylePropertyClass::isPlainProperty() const
{
    return (flags_ & (StylePropertyFlag::function | StylePropertyFlag::pseudoElementFunction |
                      StylePropertyFlag::pseudoClassFunction)) == 0;
}

// The match is one-way: `kind` is the block asked about, `kind_` the record's own. A styleRule
// record matches a look-up for media, container or supports, but a media record does not match a
// look-up for styleRule.
bool StylePropertyClass::matchesKind(uint8_t kind) const
{
    namespace K = StyleRecordKind;
    if (kind == kind_)
        return true;
    if ((kind == K::media || kind == K::container) && kind_ == K::styleRule)
        return true;
    if (kind == K::any)
        return true;
    if (kind == K::supports && kind_ == K::styleRule)
        return true;
    return kind == K::anyDescriptor && isDescriptorKind();
}

bool StylePropertyClass::isDescriptorKind() const
{
    return kind_ != StyleRecordKind::styleRule && kind_ != StyleRecordKind::unassigned;
}

size_t StylePropertyClass::getGrammarCount() const
{
    // Offset 0 means no grammar, and counting stops at the first gap: offsets {7, 0} give 1, {7,
    // 9} give 2 and {0, 0} give 0.
    if (row_ != nullptr)
        return row_->grammarAt[0] == 0 ? 0 : row_->grammarAt[1] == 0 ? 1 : 2;
    return grammars_.size();
}

const wchar_t *StylePropertyClass::getGrammar(size_t i) const
{
    if (row_ != nullptr)
        return i < 2 ? row_->grammar(i) : nullptr;
    return i < grammars_.size() ? grammars_[i].text.get() : nullptr;
}

const wchar_t *StylePropertyClass::getStandardName(size_t i) const
{
    // A title is given only together with its grammar, so a row's title without a grammar stays
    // hidden.
    if (row_ != nullptr)
        return i < 2 && row_->grammarAt[i] != 0 ? row_->standard(i) : nullptr;
    return i < grammars_.size() ? grammars_[i].standard : nullptr;
}

bool StylePropertyClass::hasFirstText() const
{
    return first_.get() != nullptr && first_.get()[0] != 0;
}

bool StylePropertyClass::hasSecondText() const
{
    return second_.get() != nullptr && second_.get()[0] != 0;
}

const wchar_t *StylePropertyClass::getAllowedValues() const
{
    // Only null falls through to the syntax. A grammar added as "" still wins, and the allowed
    // values are then empty.
    if (const wchar_t *grammar = getGrammar(0); grammar != nullptr)
        return grammar;
    return syntax_.get() != nullptr ? syntax_.get() : L"";
}

void StylePropertyClass::getAllowedValuesText(StrStore &out) const
{
    out.clear();
    out.append(getAllowedValues());
}

const wchar_t *StylePropertyClass::getLabel()
{
    // The label is made once and not refreshed, so grammars, syntax and flags must be final before
    // the first call. With the grammar "auto" and the experimental and obsolete flags, "auto" is
    // followed by those two marks in that order.
    if (!label_) {
        auto label = std::make_unique<StrStore>();
        label->clearAndReserve(128);
        getAllowedValuesText(*label);
        if (isExperimental())
            label->appendWord(L"[EXPERIMENTAL]");
        if (isAvoid())
            label->appendWord(L"[AVOID]");
        if (isObsolete())
            label->appendWord(L"[OBSOLETE]");
        label_ = std::move(label);
    }
    return label_->getString();
}

void StylePropertyClass::addGrammar(const wchar_t *text, const wchar_t *standardName)
{
    if (row_ != nullptr) {
        // The first grammar added by hand: the row's own ones move into the list first.
        for (size_t i = 0; i < 2 && row_->grammarAt[i] != 0; ++i)
            grammars_.push_back(Grammar{StyleRecordText(row_->grammar(i)), row_->standard(i)});
        // Clearing row_ switches the grammar getters to the list, so it must come after the loop
        // that reads the row. A row with one grammar has two after this call, its own still at
        // position 0.
        row_ = nullptr;
    }
    Grammar grammar;
    grammar.text.setCopy(text != nullptr ? text : L"");
    grammar.standard = standardName;
    grammars_.push_back(std::move(grammar));
}

void StylePropertyClass::addText(const wchar_t *text)
{
    // Null is stored as "", which fills the first slot: after addText(nullptr), the next call sets
    // the second text.
    if (first_.get() == nullptr) {
        first_.setCopy(text != nullptr ? text : L"");
        flags_ &= ~StylePropertyFlag::described;
    } else {
        second_.setCopy(text != nullptr ? text : L"");
    }
}

void StylePropertyClass::setDescription(const wchar_t *text)
{
    // addText clears the described flag when it fills the first text, so the flag must be set
    // afterwards.
    addText(text);
    setDescribed();
}

void StylePropertyClass::setProprietarySyntax(const wchar_t *text)
{
    // Unlike addText, null here removes the syntax, and isProprietary then rests on the flag
    // alone.
    syntax_.setCopy(text);
}

StylePropertyStore::StylePropertyStore()
{
    // Table order matters: the name index refers to these records by position.
    for (const StylePropertyRowData &row : stylePropertyTableRows())
        records_.emplace_back(row);
}

StylePropertyStore::~StylePropertyStore() = default;

bool StylePropertyStore::keeps(const StylePropertyClass &record, uint8_t kind, uint32_t filter, bool functionArgs) const
{
    // functionArgs acts like the functionsOnly bit. Combined with propertiesOnly it leaves
    // nothing, since a record would have to be a function and not be one.
    const bool functionsOnly = (filter & StyleLookupFilter::functionsOnly) != 0 || functionArgs;
    if (functionsOnly && !record.isFunction())
        return false;
    if ((filter & StyleLookupFilter::propertiesOnly) != 0 && record.isFunction())
        return false;
    return record.matchesKind(kind);
}

const StylePropertyClass *StylePropertyStore::find(std::wstring_view name, uint8_t kind, uint32_t filter,
                                                   bool functionArgs)
{
    if (((filter & StyleLookupFilter::functionsOnly) != 0 || functionArgs) && !functionsLoaded())
        loadFunctions();
    return findLoaded(name, kind, filter, functionArgs);
}

const StylePropertyClass *StylePropertyStore::findLoaded(std::wstring_view name, uint8_t kind, uint32_t filter,
                                                         bool functionArgs) const
{
    // Records added by hand are not in the static index, so only a scan can see them.
    if (builtByHand_)
        return findByScan(name, kind, filter, functionArgs);
    if (name.empty() || name.size() > kLongestName)
        return nullptr;
    wchar_t lower[kLongestName + 1];
    for (size_t i = 0; i < name.size(); ++i) {
        // A null inside the name would end wcscmp early, and "top" followed by a null and more
        // text would pass for "top".
        if (name[i] == 0)
            return nullptr;
        lower[i] = foldAscii(name[i]);
    }
    lower[name.size()] = 0;
    const auto index = styleNameIndex();
    // The search must compare with wcscmp because the index is sorted in that order.
    const auto it = std::lower_bound(
        index.begin(), index.end(), lower,
        [](const StyleNameIndexEntry &entry, const wchar_t *wanted) { return std::wcscmp(entry.name(), wanted) < 0; });
    if (it == index.end() || std::wcscmp(it->name(), lower) != 0)
        return nullptr;
    // An entry with first 10 and count 2 covers elements 10 and 11 of the position list. If the
    // property table had 500 rows, function row 3 would have position 503, which lies past the end
    // of records_ until the functions are loaded.
    const auto positions = styleNameIndexRows().subspan(it->first, it->count);
    for (const uint16_t position : positions) {
        // Positions rise; the function rows are absent until loaded.
        if (position >= records_.size())
            break;
        const StylePropertyClass &record = records_[position];
        if (keeps(record, kind, filter, functionArgs))
            return &record;
    }
    return nullptr;
}

const StylePropertyClass *StylePropertyStore::findByScan(std::wstring_view name, uint8_t kind, uint32_t filter,
                                                         bool functionArgs) const
{
    for (const StylePropertyClass &record : records_)
        if (equalsAsciiNoCase(name, record.getName()) && keeps(record, kind, filter, functionArgs))
            return &record;
    return nullptr;
}

bool StylePropertyStore::isFunctionName(std::wstring_view name)
{
    return find(name, StyleRecordKind::any, StyleLookupFilter::functionsOnly) != nullptr;
}

const wchar_t *StylePropertyStore::getLabel(std::wstring_view name)
{
    // propertiesOnly passes over a function of the same name and keeps find from loading the
    // function table.
    const StylePropertyClass *record = find(name, StyleRecordKind::any, StyleLookupFilter::propertiesOnly);
    // The record is this store's own; only its label cache changes.
    return record != nullptr ? const_cast<StylePropertyClass *>(record)->getLabel() : nullptr;
}

void StylePropertyStore::loadFunctions()
{
    // Without this test a second call would append all function rows again.
    if (functionsLoaded())
        return;
    // Set first: a failure part-way keeps what was added and is not tried again.
    loadedFlags_ |= 0x1;
    for (const StylePropertyRowData &row : styleFunctionTableRows())
        records_.emplace_back(row);
}

void StylePropertyStore::makeAllLabels()
{
    // Only records already present get a label; call loadFunctions first if the functions need
    // theirs too.
    for (StylePropertyClass &record : records_)
        record.getLabel();
}

StylePropertyClass &StylePropertyStore::add(const wchar_t *name)
{
    // Nothing resets this flag, so one added record makes all later look-ups of this store scan.
    builtByHand_ = true;
    return records_.emplace_back(name);
}

StylePropertyClass &StylePropertyStore::addFunction(const wchar_t *name, const wchar_t *grammar)
{
    StylePropertyClass &record = add(name);
    // A null grammar leaves the function with no grammar at all, so its count is 0.
    if (grammar != nullptr)
        record.addGrammar(grammar, nullptr);
    record.setFunction();
    return record;
}

StylePropertyClass &StylePropertyStore::addObsolete(const wchar_t *name, const wchar_t *grammar)
{
    StylePropertyClass &record = add(name);
    // There is no null test here: addGrammar turns null into "", so the record then has one empty
    // grammar.
    record.addGrammar(grammar, nullptr);
    record.setObsolete();
    return record;
}

StylePropertyClass &StylePropertyStore::addProprietary(const wchar_t *name, const wchar_t *syntax)
{
    StylePropertyClass &record = add(name);
    // The flag is set even without a syntax, so isProprietary holds in both cases.
    record.setProprietary();
    if (syntax != nullptr)
        record.setProprietarySyntax(syntax);
    return record;
}

StylePropertyClass &StylePropertyStore::addProprietaryEx(const wchar_t *name, const wchar_t *syntax, uint32_t options)
{
    StylePropertyClass &record = addProprietary(name, syntax);
    if ((options & 0x1) != 0)
        record.setAvoid();
    return record;
}

const wchar_t *getStylePropertyNameById(uint32_t id)
{
    const auto names = stylePropertyNamesById();
    // The size test covers ids past the last; an id in range without a name gives the list's own
    // null.
    return id < names.size() ? names[id] : nullptr;
}
