#pragma once
// The outline of the document one run checks: a tree of element nodes (with text-like nodes
// beneath them) built from the start, end and text items the engine hands over, counts of the
// items by kind and per tag name, the property names the style checker meets and the custom
// element names used. The report prints the tree as the structure text behind --tree.
//
// Documents may nest without limit, so no walk here recurses per level, and the printed
// indentation stops growing at kMaxPrintedLevel so that a hostile depth cannot make the text
// grow with the square of the document.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/StructureItem.h"
#include "config/ZrNodeClass.h"
#include "core/IntStore.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/PositionIndex.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"

class ErrorStore;
class FileStore;
class ValEngine;

// Counts of one tag name.
struct StructureNameEntry {
    explicit StructureNameEntry(const StrStoreBase &tagName) : name(tagName.getString()) {}
    StrStoreInline name;
    int64_t endTagsInSource = 0;
    int64_t startTagsInSource = 0;  // implied start tags not counted
    int64_t startTagsAll = 0;
    int64_t uses = 0;  // every start tag of the name, counted by countNameUse
};

struct CustomElementEntry {
    explicit CustomElementEntry(const StrStore &elementName) : name(elementName) {}
    StrStore name;
    int64_t uses = 1;
};

class StructureStore {
public:
    // Bits of the print mode.
    enum : uint32_t {
        printCompact = 0x2,
        printNoLeadingLine = 0x4,
        printLineNumbers = 0x8,
        printImpliedMarks = 0x10,
        printPartial = 0x20,
        printAppend = 0x40,
    };
    // Node flags and second-flag-word bits the store sets or reads.
    enum : uint32_t {
        reportedUnclosed = 0x20,  // second flag word
        notReported = 0x80,       // second flag word
    };
    enum : uint32_t { stateClosedAtOnce = 0x1 };

    static constexpr const wchar_t *kRootName = L"QOR_StructureStore_Root_Node";
    static constexpr int32_t kMaxPrintedLevel = 100;
    static constexpr uint32_t kResetCounterError = 9805305;

    StructureStore(ValEngine *runEngine, ErrorStore *errorRecord);
    ~StructureStore();
    StructureStore(const StructureStore &) = delete;
    StructureStore &operator=(const StructureStore &) = delete;

    bool reset(ErrorStore *errorRecord);
    ZrNodeClass *addItem(StructureItem *item);
    // Closes the current element as an enclosing element's end tag closes what is still open
    // inside it: no end tag is counted and the element is not marked as ended, so that it is
    // still found left open. Answers the closed element, or null at the root.
    ZrNodeClass *closeCurrentInside();

    void incrementTypeCounter(unsigned kind);
    int getTypeCounter(size_t kind) const;

    // ---- Tag names ----
    // In case-insensitive order of the names.
    uint64_t getNameCount() const { return names.getCount(); }
    const StructureNameEntry *getNameEntry(uint64_t index) const
    {
        sortNames();
        return names.get(index);
    }
    int64_t findNameEntry(const StrStoreBase &name) const;
    // Counts one use of a name already in the list (unless lookOnly); whether it is there.
    bool countNameUse(const StrStoreBase &name, bool lookOnly);

    // ---- Property names ----
    void addNameEntry(const StrStoreEx *name, unsigned char contextCode);
    void addNameEntry(std::wstring_view name, unsigned char contextCode);
    long findName(const wchar_t *name, unsigned char contextCode, bool other) const;
    uint64_t getPropertyNameCount() const { return propertyNames.size(); }

    // ---- Custom elements ----
    void addCustomElement(const StrStoreEx *name);
    long findCustomElement(const StrStore &name) const;
    CustomElementEntry *getCustomElement(size_t index) const;
    CustomElementEntry *findCustomElementEntry(const StrStore &name) const;
    void getCustomElementLocation(LocStore &target) const;

    // ---- Queries on the tree ----
    ZrNodeClass *findUnclosedElement(ZrNodeClass *start, bool skipReported, bool openOnly) const;
    ZrNodeClass *findNode(const StrStore &name) const;
    ZrNodeClass *findNodeNotImplied(const StrStore &name) const;
    bool isInMathOrSvg() const;
    bool isInMath() const;
    bool isInSvg() const;
    int nodeText(StrStoreEx &out, ZrNodeClass *node, int flags, int *count) const;

    // ---- The structure text ----
    void printStructure(FileStore &output, unsigned mode);
    long itemLine(size_t lineIndex) const;
    long itemChar(size_t lineIndex) const;

    void compact();
    void setError(unsigned code, const wchar_t *text);

    ZrNodeClass *getRoot() { return &root; }
    ZrNodeClass *getCurrentNode() const { return current; }
    ZrNodeClass *getLastNode() const { return last; }
    // Elements opened since the store was made: the outline only grows at its end, so a walk
    // that resumes where it stopped knows how many are left to meet.
    uint64_t getElementsOpened() const { return elementsOpened; }
    uint32_t getStateFlags() const { return stateFlags; }
    ValEngine *getEngine() const { return engine; }

private:
    void openNode(const StrStoreEx &name, bool implied, bool closedAtOnce, bool count);
    // key: the new node's name string, the pool's one string of that spelling (or null).
    void addName(const StrStoreBase &name, const StrStore *key, bool implied, bool count);
    void closeEndTag(StructureItem &item);
    // Records the name's key; whether it was not recorded yet.
    bool isNewPropertyName(std::wstring_view name, unsigned char contextCode);
    void reportMustBeEmpty();
    // Bit 0x1: math is the current node or an ancestor; 0x2: svg.
    unsigned foreignAncestors() const;
    const LocStore *lineLocation(size_t lineIndex) const;

    // The outline's nodes live in the pool (declared first, so it outlives the root): a large
    // document's tree is built and dropped without a heap block per node.
    ZrNodeArena arena;
    ZrNodeClass root;
    // The names are put in order only when read by position: while the document adds them
    // they are found through the index by their folded form.
    StructureNameEntry *findNameRecord(const StrStoreBase &name) const;
    void sortNames() const;
    mutable PointerArrayManagerT<StructureNameEntry> names;
    std::unordered_map<std::wstring, StructureNameEntry *> nameIndex;
    // The records found lately, by length, first and last character: a tag's end finds its
    // start's record here without folding and hashing the name again. Keys live in nameIndex's
    // nodes. Fewer slots or the first character alone let the common names (div, span, ul; td,
    // tr) evict each other.
    struct RecentName {
        const std::wstring *key = nullptr;
        StructureNameEntry *entry = nullptr;
    };
    static constexpr size_t kRecentNameSlots = 32;
    mutable RecentName recentNames[kRecentNameSlots];
    // The record of a pool name string, by its address: a start tag's node has the pool's one
    // string of its spelling, so that the name is neither folded nor compared again. Emptied
    // with the pool.
    struct PooledName {
        const StrStore *name = nullptr;
        StructureNameEntry *entry = nullptr;
    };
    static constexpr size_t kPooledNameSlots = 32;
    PooledName pooledNames[kPooledNameSlots];
    mutable bool namesSorted = true;
    ZrNodeClass *current = nullptr;
    ZrNodeClass *last = nullptr;
    ZrNodeClass *lastClosed = nullptr;  // the element the latest item closed, while it is the latest
    // The latest asked node's foreignAncestors() and its parent's: the outline only grows, so a
    // walk from a child or a sibling stops there instead of at the root of a deep page.
    mutable const ZrNodeClass *foreignAsked = nullptr;
    mutable unsigned foreignAskedBits = 0, foreignAboveBits = 0;
    ValEngine *engine;
    IntStore typeCounters;
    ErrorStore *error;
    PointerArrayManagerT<LocStore> *lineLocations = nullptr;
    // The CSS property names, each kept once as its key: the context code and the case-folded
    // text, a span of one buffer. Every declaration of a sheet looks its name up, and a sheet may
    // hold thousands of distinct names: they are found through an open-addressed table of their
    // positions, and neither a name met again nor a new one costs a heap block of its own.
    struct PropertyNameKey {
        size_t hash;
        uint32_t offset;  // in propertyNameText, the context code first
        uint32_t length;  // with the context code
    };
    std::wstring_view propertyKeyText(const PropertyNameKey &key) const
    {
        return {propertyNameText.data() + key.offset, key.length};
    }
    std::vector<wchar_t> propertyNameText;
    std::vector<PropertyNameKey> propertyNames;  // in the order met
    PositionIndex propertyNameIndex;             // of propertyNames
    std::vector<wchar_t> propertyNameKey;        // the key being looked up, kept for its buffer
    PointerArrayManagerT<CustomElementEntry> *customElements = nullptr;
    // Position of each custom element name in customElements: a document of many names is
    // counted without a scan of the list per element.
    std::unordered_map<std::wstring, uint64_t> customElementIndex;
    LocStore customElementLocation;
    uint32_t stateFlags = 0;
    uint64_t elementsOpened = 0;
};
