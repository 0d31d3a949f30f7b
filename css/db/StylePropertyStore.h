#pragma once
// The database of CSS properties, descriptors and functions: one record per row of the tables in
// StylePropertyRows.h. The configuration database holds one; the engine interface answers from
// a shared one (StylePropertyAnswers.h).
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "core/StrStore.h"
#include "css/db/StylePropertyRows.h"

// The filter bits of a look-up.
namespace StyleLookupFilter {
enum : uint32_t {
    none = 0,
    propertiesOnly = 0x1,  // property and descriptor records
    functionsOnly = 0x2,
};
}

// A record's text: the built-in row's static text, or a copy the record owns.
class StyleRecordText {
public:
    StyleRecordText() = default;
    explicit StyleRecordText(const wchar_t *staticText) : text_(staticText) {}
    void setCopy(const wchar_t *text);  // null clears
    const wchar_t *get() const { return text_; }

private:
    const wchar_t *text_ = nullptr;
    std::unique_ptr<wchar_t[]> owned_;
};

class StylePropertyClass {
public:
    // A new record: name copied, no flags, kind 1, nothing else.
    explicit StylePropertyClass(const wchar_t *name);
    // The record of a built-in row; it refers to the row's texts without copying them.
    explicit StylePropertyClass(const StylePropertyRowData &row);
    StylePropertyClass(StylePropertyClass &&) = default;
    StylePropertyClass &operator=(StylePropertyClass &&) = default;

    const wchar_t *getName() const { return name_.get(); }
    uint32_t getFlags() const { return flags_; }
    uint8_t getKind() const { return kind_; }

    bool isShorthand() const { return (flags_ & StylePropertyFlag::shorthand) != 0; }
    bool isExperimental() const { return (flags_ & StylePropertyFlag::experimental) != 0; }
    bool isObsolete() const { return (flags_ & StylePropertyFlag::obsolete) != 0; }
    bool isAvoid() const { return (flags_ & StylePropertyFlag::avoid) != 0; }
    bool isDescribed() const { return (flags_ & StylePropertyFlag::described) != 0; }
    bool isFunction() const { return (flags_ & StylePropertyFlag::function) != 0; }
    bool isPseudoElementFunction() const { return (flags_ & StylePropertyFlag::pseudoElementFunction) != 0; }
    bool isPseudoClassFunction() const { return (flags_ & StylePropertyFlag::pseudoClassFunction) != 0; }
    // A proprietary flag or a proprietary value syntax.
    bool isProprietary() const;
    // Neither a function nor a functional pseudo-class or pseudo-element.
    bool isPlainProperty() const;

    // Whether a name used in a block of context id `kind` may be this record.
    bool matchesKind(uint8_t kind) const;
    // A descriptor's kind: neither a style rule's nor the unassigned one.
    bool isDescriptorKind() const;

    size_t getGrammarCount() const;
    // The i-th grammar's text or its standard title; null beyond the list.
    const wchar_t *getGrammar(size_t i) const;
    const wchar_t *getStandardName(size_t i) const;
    // Present and not empty.
    bool hasFirstText() const;
    bool hasSecondText() const;
    const wchar_t *getFirstText() const { return first_.get(); }
    const wchar_t *getSecondText() const { return second_.get(); }
    const wchar_t *getProprietarySyntax() const { return syntax_.get(); }
    // The first grammar, else the proprietary syntax, else empty; `out` is cleared first.
    void getAllowedValuesText(StrStore &out) const;
    // The first grammar, else the proprietary syntax, else "": static text, never copied.
    const wchar_t *getAllowedValues() const;
    // The allowed values followed by "[EXPERIMENTAL]", "[AVOID]" and "[OBSOLETE]" as they apply;
    // made on the first call and kept for the record's life.
    const wchar_t *getLabel();
    const wchar_t *getLabelIfMade() const { return label_ ? label_->getString() : nullptr; }

    // Building.
    // `standardName` is not copied: it must outlive the record (the table's names are static).
    void addGrammar(const wchar_t *text, const wchar_t *standardName);
    // The first text when there is none yet (and the record is then not described), otherwise
    // the second text, replacing an earlier one.
    void addText(const wchar_t *text);
    // addText, then described.
    void setDescription(const wchar_t *text);
    void setProprietarySyntax(const wchar_t *text);
    void setKind(uint8_t kind) { kind_ = kind; }
    void setShorthand() { flags_ |= StylePropertyFlag::shorthand; }
    void setExperimental() { flags_ |= StylePropertyFlag::experimental; }
    void setObsolete() { flags_ |= StylePropertyFlag::obsolete; }
    void setProprietary() { flags_ |= StylePropertyFlag::proprietary; }
    void setDescribed() { flags_ |= StylePropertyFlag::described; }
    void setFunction() { flags_ |= StylePropertyFlag::function; }
    void setAvoid() { flags_ |= StylePropertyFlag::avoid; }
    void setPseudoElementFunction()
    {
        flags_ |= StylePropertyFlag::pseudoElementFunction | StylePropertyFlag::function;
    }
    void setPseudoClassFunction() { flags_ |= StylePropertyFlag::pseudoClassFunction | StylePropertyFlag::function; }

private:
    struct Grammar {
        StyleRecordText text;
        const wchar_t *standard = nullptr;
    };

    StyleRecordText name_;
    uint32_t flags_ = 0;
    uint8_t kind_ = StyleRecordKind::styleRule;
    const StylePropertyRowData *row_ = nullptr;  // the built-in row's grammars, until one is added
    std::vector<Grammar> grammars_;
    StyleRecordText first_, second_, syntax_;
    std::unique_ptr<StrStore> label_;
};

class StylePropertyStore {
public:
    // Holds the property and descriptor table; the function table follows on first need.
    StylePropertyStore();
    StylePropertyStore(const StylePropertyStore &) = delete;
    StylePropertyStore &operator=(const StylePropertyStore &) = delete;
    ~StylePropertyStore();

    // The first record in table order of that name (ASCII case ignored) whose kind admits
    // `kind` and that the filter keeps; null when none. A look-up for functions only (filter
    // bit functionsOnly, or `functionArgs`: the name is that of a function whose arguments are
    // checked) loads the function table first. The answer never depends on earlier look-ups.
    const StylePropertyClass *find(std::wstring_view name, uint8_t kind, uint32_t filter, bool functionArgs = false);
    // As find, without loading anything: function records count only once loaded.
    const StylePropertyClass *findLoaded(std::wstring_view name, uint8_t kind, uint32_t filter,
                                         bool functionArgs = false) const;
    // The same answer by reading every record in order; find's reference.
    const StylePropertyClass *findByScan(std::wstring_view name, uint8_t kind, uint32_t filter,
                                         bool functionArgs = false) const;

    // A function record of that name in any kind; loads the function table.
    bool isFunctionName(std::wstring_view name);
    // The label of the first record of that name that is no function, or null.
    const wchar_t *getLabel(std::wstring_view name);

    size_t getCount() const { return records_.size(); }
    const StylePropertyClass *getAt(size_t i) const { return i < records_.size() ? &records_[i] : nullptr; }
    StylePropertyClass *getAt(size_t i) { return i < records_.size() ? &records_[i] : nullptr; }

    // Appends the function table, once; later calls change nothing.
    void loadFunctions();
    bool functionsLoaded() const { return (loadedFlags_ & 0x1) != 0; }
    // Makes every record's label now, so that a store no one changes afterwards can be read
    // from several threads.
    void makeAllLabels();

    // Building records beyond the tables (each appends the record and returns it). A store
    // built on by hand finds by scanning.
    StylePropertyClass &add(const wchar_t *name);
    StylePropertyClass &addFunction(const wchar_t *name, const wchar_t *grammar);
    StylePropertyClass &addObsolete(const wchar_t *name, const wchar_t *grammar);
    StylePropertyClass &addProprietary(const wchar_t *name, const wchar_t *syntax);
    // Bit 0 of `options`: also avoid.
    StylePropertyClass &addProprietaryEx(const wchar_t *name, const wchar_t *syntax, uint32_t options);

private:
    bool keeps(const StylePropertyClass &record, uint8_t kind, uint32_t filter, bool functionArgs) const;

    // Stable addresses: records are only ever appended.
    std::deque<StylePropertyClass> records_;
    uint32_t loadedFlags_ = 0;  // bit 0: the function table is in
    bool builtByHand_ = false;
};

// The property name of a property id (StylePropertyNames.h), or null for an id of no single
// property (0, an id without a name, the "mso-" and "var-" families, an id past the last).
const wchar_t *getStylePropertyNameById(uint32_t id);
