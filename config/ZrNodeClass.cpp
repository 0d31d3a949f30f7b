/*
 * Keeps a document tree whose nodes are elements, texts or blocks of text lines, packed into a few
 * shared words, with memory taken from the heap or from a pool. A node's children sit in one word
 * that changes form as they grow: a single child in place, a pair of pooled slots, then a list
 * with a head. Errors and an attached pool hang off that list, so a node without children may
 * still own one. Payloads also start small, as a shared name or a text held in the node, and get a
 * full record or string only when a caller needs it. The state bits say which form is in use, so
 * each change of form must update pointer and bits together. Destroying, copying and walking a
 * subtree use loops and parent links instead of recursion.
 */
#include "config/ZrNodeClass.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "config/ZrNodePayload.h"
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/NarrowChars.h"
#include "text/CharacterReferences.h"
#include "text/FileStore.h"

ZrNodeClass::ZrNodeClass()
{
    // The words that share bytes (see the header) are read whole from these places.
    static_assert(std::is_standard_layout_v<ZrNodeClass> && sizeof(void *) == 8);
    // The fields below a pointer are its word's low bytes.
    static_assert(std::endian::native == std::endian::little);
    // The word that holds the children has the kind in byte 0, the state in byte 1 and a 48-bit
    // address above them. addChild() builds this word by shifting, so moving any of these fields
    // breaks it.
    static_assert(offsetof(ZrNodeClass, kind) == kChildWordAt && offsetof(ZrNodeClass, state) == kChildWordAt + 1 &&
                  offsetof(ZrNodeClass, childBytes) == kChildWordAt + 2);
    static_assert(offsetof(ZrNodeClass, flags) == kParentWordAt &&
                  offsetof(ZrNodeClass, parentBytes) == kParentWordAt + 2);
    static_assert(offsetof(ZrNodeClass, secondLow) == kIndexWordAt &&
                  offsetof(ZrNodeClass, indexBytes) == kIndexWordAt + 1);
    // Other nodes store this node's address in 48 bits, so an address that does not fit is refused
    // before anyone can link to it.
    if (!ZrNodeArena::fitsPointerWord(this, sizeof(ZrNodeClass)))
        throw EOutOfMemoryError(L"ZrNodeClass");
}

// The body must not take links or records: newNode() sets stateInArena only after this constructor
// returns, and until then newLinks() would choose the heap.
ZrNodeClass::ZrNodeClass(InPool) {}

ZrNodeClass::ZrNodeClass(const ZrNodeClass &source)
{
    if (!ZrNodeArena::fitsPointerWord(this, sizeof(ZrNodeClass)))
        throw EOutOfMemoryError(L"ZrNodeClass");
    copyFrom(source);
}

ZrNodeClass::~ZrNodeClass()
{
    // The order matters. Children go first, while the links to them exist. freePayload() has to
    // ask which pool the payload came from, and a node outside a pool names its pool in the rare
    // part that freeLinks() deletes, so the links go last.
    deleteChildren();
    setErrorStore(nullptr);
    freePayload();
    freeLinks();
}

static_assert(sizeof(ZrNodeClass) <= ZrNodeArena::kMaxFindableBytes, "a pooled node finds its pool");

// Meant for nodes that are not pooled themselves but add from a pool. A pooled node's list has no
// word before its head, so heapRare() must not be used on it.
ZrNodeArena *ZrNodeClass::arenaOutside() const
{
    // A node outside a pool keeps the rare part of its list before the head.
    const Links *list = listOrNull();
    if (!list || !list->hasRare)
        return nullptr;
    return const_cast<Links *>(list)->heapRare()->pool;
}

ZrNodeClass::Links::Rare *ZrNodeClass::linksRare() const
{
    // The rare part has two homes: for a pooled node it is a side record of the owning pool,
    // looked up by the node's address; for others it is the word before the list head. hasRare in
    // the head spares the lookup for lists without one.
    Links *list = listOrNull();
    if (!list || !list->hasRare)
        return nullptr;
    if (state & stateInArena)
        return static_cast<Links::Rare *>(ZrNodeArena::ownerOf(this)->findSideRecord(this));
    return list->heapRare();
}

ZrNodeClass::Links::Rare &ZrNodeClass::linksRareForAdding()
{
    // The list must exist first, since its head carries hasRare. The new record stays with the
    // unique_ptr until it is stored and marked, so a throw while storing it leaks nothing and
    // leaves hasRare unset.
    Links &list = linksForAdding();
    if (Links::Rare *rare = linksRare())
        return *rare;
    auto made = std::make_unique<Links::Rare>();
    if (state & stateInArena)
        ZrNodeArena::ownerOf(this)->setSideRecord(this, made.get());
    else
        list.heapRare() = made.get();
    list.hasRare = true;
    return *made.release();
}

void ZrNodeClass::dropEmptyLinksRare()
{
    // Deletes the record only when it holds neither errors nor a pool. The list stays even if it
    // has no children left; callers follow with freeChildList() to give that back.
    Links::Rare *rare = linksRare();
    if (!rare || rare->errors || rare->pool)
        return;
    if (state & stateInArena)
        ZrNodeArena::ownerOf(this)->takeSideRecord(this);
    else
        childList()->heapRare() = nullptr;
    childList()->hasRare = false;
    delete rare;
}

ZrNodeClass::Links *ZrNodeClass::newLinks(uint32_t capacity) const
{
    static_assert(sizeof(Links) == Links::kHeadWords * sizeof(void *) && alignof(Links) <= alignof(void *));
    // With a head of one word, a list of two slots takes three words from a pool, or four from the
    // heap, where one more word in front holds the rare part. The slots are not filled in; count
    // tells how many are valid.
    const size_t words = Links::kHeadWords + size_t{capacity};
    // A pooled node's list is the pool's; others (also a node that only adds from a pool) keep
    // theirs on the heap, since the pool may be released under them.
    void *memory;
    if (state & stateInArena) {
        memory = ZrNodeArena::ownerOf(this)->takeSlots<void>(words);
    } else {
        auto **block = static_cast<void **>(::operator new((words + 1) * sizeof(void *)));
        // The list's address also has to fit the 48 bits of the child word. No one owns the block
        // yet, so it is freed before the throw.
        if (!ZrNodeArena::fitsPointerWord(block, (words + 1) * sizeof(void *))) {
            ::operator delete(block);
            throw EOutOfMemoryError(L"ZrNodeClass::newLinks()");
        }
        block[0] = nullptr;  // the rare part
        memory = block + 1;
    }
    auto *made = new (memory) Links();
    made->capacity = capacity;
    return made;
}

void ZrNodeClass::deleteLinks(Links *list) const
{
    // The pool is told the block's size from capacity, so capacity must still be the value the
    // list was made with. On the heap the block begins one word before the head. The rare part is
    // not freed here.
    if (state & stateInArena)
        ZrNodeArena::ownerOf(this)->giveBackSlots(reinterpret_cast<void **>(list),
                                                  Links::kHeadWords + size_t{list->capacity});
    else
        ::operator delete(reinterpret_cast<void **>(list) - 1);
}

void ZrNodeClass::moveLinks(Links *from, Links *to)
{
    // The new list needs room for all of the old one's children. Ownership of a heap rare part
    // moves with its word; a pooled one is found by the node's address and needs no move. The old
    // list is freed, so callers must not use their pointer to it again.
    to->count = from->count;
    to->hasRare = from->hasRare;
    if (!(state & stateInArena))
        to->heapRare() = from->heapRare();
    std::copy(from->slots(), from->slots() + from->count, to->slots());
    deleteLinks(from);
    setChildWord(to);
}

ZrNodeClass::Links &ZrNodeClass::linksForAdding(uint32_t capacity)
{
    // Turns whichever form the children have into a list. The capacity asked for counts only when
    // a pair is converted: an existing list comes back as it is, even when full, and a fresh one
    // has two slots. New memory is taken before the old form is given up, so a failure leaves the
    // children as they were.
    if (hasChildPair()) {
        ZrNodeClass **pair = childPair();
        Links *made = newLinks(std::max(capacity, uint32_t{2}));
        made->slots()[0] = pair[0];
        made->slots()[1] = pair[1];
        made->count = 2;
        ZrNodeArena::ownerOf(this)->giveBackSlots(pair, 2);
        setChildWord(made);
        return *made;
    }
    if (!(state & stateOneChild) && childList())
        return *childList();
    ZrNodeClass *only = (state & stateOneChild) ? soleChild() : nullptr;
    Links *made = newLinks(2);
    // The single child moves to slot 0, the index it already remembers, so its index needs no
    // update.
    if (only) {
        made->slots()[0] = only;
        made->count = 1;
    }
    setChildWord(made);
    state &= static_cast<uint8_t>(~stateOneChild);
    return *made;
}

void ZrNodeClass::dropChildPair()
{
    // Only pooled nodes get pairs, in addChild(), so the owning pool can be asked for here without
    // a test. Children still wanted must be read out before this call.
    ZrNodeArena::ownerOf(this)->giveBackSlots(childPair(), 2);
    setChildWord(nullptr);
}

void ZrNodeClass::keepFirstOfPair()
{
    // The first child is read before its slots go back to the pool. Its index is set again because
    // removeChild() may just have moved it from slot 1 to slot 0.
    ZrNodeClass *first = childPair()[0];
    dropChildPair();
    setChildWord(first);
    state |= stateOneChild;
    first->rememberIndex(0);
}

// The slots of an empty list: given back, so that none of them outlives a released pool.
void ZrNodeClass::freeLinks()
{
    if (state & stateOneChild) {
        setChildWord(nullptr);
        state &= static_cast<uint8_t>(~stateOneChild);
        return;
    }
    if (hasChildPair()) {
        dropChildPair();
        return;
    }
    if (!childList())
        return;
    // This must come before deleteLinks(), since the list head is what leads to the record. An
    // error store in the record is not deleted here: the destructor and freeChildList() arrive
    // with none left.
    if (Links::Rare *rare = linksRare()) {
        if (state & stateInArena)
            ZrNodeArena::ownerOf(this)->takeSideRecord(this);
        delete rare;
    }
    deleteLinks(childList());
    setChildWord(nullptr);
}

// A tree of any depth is destroyed without recursion and without allocating: this runs in
// destructors, also when memory has run out. The walk goes down through last children, telling
// each its parent on the way, and frees a node once it has no children left.
void ZrNodeClass::deleteChildren()
{
    ZrNodeClass *node = this;
    for (;;) {
        const uint64_t count = node->getChildCount();
        if (count > 0) {
            ZrNodeClass *child = node->childAt(static_cast<int64_t>(count - 1));
            // A null slot has nothing to free, so only the count goes down and the loop looks at
            // the slot before it.
            if (child == nullptr) {
                node->childList()->count -= 1;
                continue;
            }
            child->setParentLink(node);
            node = child;
            continue;
        }
        node->freeChildList();
        if (node == this)
            return;
        ZrNodeClass *up = node->getParent();
        // The node being freed is the last child, so its parent only has to shrink: a single child
        // leaves nothing, a pair keeps slot 0, and a list lowers its count. No later sibling needs
        // a new index.
        if (up->state & stateOneChild) {
            up->setChildWord(nullptr);
            up->state &= static_cast<uint8_t>(~stateOneChild);
        } else if (up->hasChildPair()) {
            up->keepFirstOfPair();
        } else {
            up->childList()->count -= 1;
        }
        // The node's destructor calls deleteChildren() again, but finds no children and returns at
        // once, which keeps the stack flat at any depth.
        disposeNode(node);
        node = up;
    }
}

// An emptied list keeps only what else it holds (errors, a pool).
void ZrNodeClass::freeChildList()
{
    // Only a list can be empty and still take memory; a single child and a pair always hold
    // children.
    if ((state & stateOneChild) || hasChildPair() || !childList() || childList()->count > 0)
        return;
    const Links::Rare *rare = linksRare();
    if (!rare || (!rare->errors && !rare->pool))
        freeLinks();
}

ZrNodeClass *ZrNodeClass::newNode() const
{
    // A child is made in the pool its parent belongs to or adds from, so a pool set at the root
    // with useArena() is passed down to the nodes made below it.
    ZrNodeArena *pool = arena();
    if (!pool)
        return new ZrNodeClass();
    ZrNodeClass *node = pool->create<ZrNodeClass>(InPool{});
    // From here on this bit decides where the node's links live and whether disposeNode() runs
    // only the destructor or a full delete.
    node->state |= stateInArena;
    return node;
}

// A pooled node is destroyed in place: its heap parts are freed, its memory stays the pool's.
void ZrNodeClass::disposeNode(ZrNodeClass *node)
{
    if (!node)
        return;
    if (node->state & stateInArena)
        node->~ZrNodeClass();
    else
        delete node;
}

void ZrNodeClass::useArena(ZrNodeArena *pool)
{
    // Children and payload are dropped first, since they were made under the previous choice of
    // pool. The node only remembers the pool and does not own it. With null, the rare part goes if
    // it is empty, and the last call gives back a list that has nothing left to hold.
    reset(2);
    if (pool) {
        linksRareForAdding().pool = pool;
    } else if (Links::Rare *rare = linksRare()) {
        rare->pool = nullptr;
        dropEmptyLinksRare();
    }
    freeChildList();
}

void ZrNodeClass::freePayload()
{
    // A node whose record could not be made (out of memory) has its kind and no record.
    if (textInNode()) {
        // The side record is keyed by the address of the text field. Its own memory belongs to the
        // pool, but the raw and decoded strings are heap objects and need a delete.
        if (state & stateTextSideExtra) {
            auto *extra = static_cast<TextRecord::Extra *>(arena()->takeSideRecord(&text));
            if (extra) {
                delete extra->raw;
                delete extra->decoded;
            }
        }
    } else if (kind == kindText && text != nullptr) {
        // A pooled record is destroyed in place and its memory left to the pool; one made with new
        // is deleted. The element branch follows the same rule and skips bare elements, which have
        // no record of their own.
        if (arena())
            text->~TextRecord();
        else
            delete text;
    } else if (kind == kindElement && !hasNoRecord() && element != nullptr) {
        if (arena())
            element->~ElementRecord();
        else
            delete static_cast<ElementRecord::OnHeap *>(element);
    } else if (kind == kindTextLines) {
        delete lines;
    }
    // The kind is left for the caller to set. The options are cleared for texts too, since a held
    // text keeps its length in them. In state only the pool bit and the one-child bit survive, as
    // they describe the node's memory and children and not its payload.
    text = nullptr;
    setNamePlace(0);
    options[0] = options[1] = -1;
    state &= stateInArena | stateOneChild;
}

ZrNodeClass::ElementRecord &ZrNodeClass::ensureRecord() const
{
    // Most outline elements with an end tag or attributes have one: four words, the rare part apart.
    static_assert(sizeof(ElementRecord) <= 32);
    auto *self = const_cast<ZrNodeClass *>(this);
    // Gives a bare element a record on first need. The name and end tag are read through the bare
    // form, so both must be copied before the pointer is replaced and the two bits are cleared.
    // Bare elements are made only when there is a pool, so arena() is not null here.
    if (hasNoRecord()) {
        auto *made = arena()->create<ElementRecord>();
        made->tagName = getTagName();
        made->attributes.bareName = true;
        if (state & stateBareEndTag) {
            made->endTag = bareEnd->endTag;
            made->attributes.hasEndTag = true;
        }
        self->element = made;
        self->state &= static_cast<uint8_t>(~(stateBare | stateBareEndTag));
    }
    return *self->element;
}

const ZrNodeClass::AttributeList *ZrNodeClass::attributesOrNull() const
{
    const ElementRecord *own = record();
    return own && own->hasAttributeList() ? &own->attributes : nullptr;
}

void ZrNodeClass::reset(uint32_t resetFlags)
{
    // Zero counts as 2. Bit 2 or 4 empties the node, and 4 also forgets the parent and the index.
    // Other values do nothing: reset(1) returns here because 1 & 6 is 0.
    if (resetFlags == 0)
        resetFlags = 2;
    if (!(resetFlags & 6))
        return;
    // The payload is freed while kind still tells what it is.
    freePayload();
    kind = kindNone;
    flags = 0;
    deleteChildren();
    setErrorStore(nullptr);
    setSecondFlags(0);
    if (resetFlags & 4) {
        setParentLink(nullptr);
        storeIndex(kIndexUnknown);
    }
}

void ZrNodeClass::setType(uint32_t newKind)
{
    // The kind is set before the record is made, so a failed allocation leaves a kind with a null
    // pointer, which freePayload() accepts. For kindTextLines nothing is made here; the caller
    // supplies the lines.
    freePayload();
    kind = static_cast<uint8_t>(newKind);
    if (newKind == kindText)
        text = arena() ? arena()->create<TextRecord>() : new TextRecord();
    else if (newKind == kindElement)
        element = arena() ? arena()->create<ElementRecord>() : new ElementRecord::OnHeap();
}

void ZrNodeClass::ensureType(uint32_t newKind)
{
    // A node that already has this kind keeps its payload; otherwise the old payload is freed.
    if (kind != newKind)
        setType(newKind);
}

void ZrNodeClass::copyOwnFrom(const ZrNodeClass &source)
{
    // Copies errors, flags and payload, but neither children nor the parent link. The target
    // should be new or just reset, because attributes are appended to those it already has.
    source.unshareName();
    if (const ErrorStore *from = source.getErrors()) {
        // setErrorStore() may throw while making room for the store, so the copy is released only
        // once the node has it.
        auto copy = std::make_unique<ErrorStore>(*from);
        setErrorStore(copy.get());
        copy.release();
    }
    flags = source.flags;
    ensureType(source.kind);
    // unshareName gave an element source its record and attribute list.
    if (source.kind == kindElement && source.element->hasAttributeList()) {
        const auto &list = source.element->attributes;
        for (uint64_t i = 0; i < list.getCount(); ++i) {
            const NodeAttributeClass *record = list.get(i);
            if (!record)
                continue;
            ensureAttributeList();
            // Each attribute is copied into a heap object of its own, so the copy does not depend
            // on the source's pool.
            element->attributes.push(new NodeAttributeClass(*record));
        }
        // Entry 0 carries the element's name. tagName has to point into this node's own entry, as
        // the source's may be freed earlier.
        if (element->attributes.getCount() > 0)
            element->tagName = &element->attributes.getAt(0)->name;
        // Three state bits belong to the options. The first two values sit in the node and any
        // further ones in the element's rare part: with three options, the third is
        // moreOptions[0].
        state = static_cast<uint8_t>((state & ~(7 << stateOptionShift)) | (source.state & (7 << stateOptionShift)));
        options[0] = source.options[0];
        options[1] = source.options[1];
        if (source.optionCount() > 2)
            for (int i = 0; i < kMaxInt16Options - 2; ++i)
                element->rareParts().moreOptions[i] = source.element->rareOrNull()->moreOptions[i];
    } else if (source.kind == kindTextLines && source.lines) {
        lines = new FileStore();
        *lines = *source.lines;
    } else if (source.kind == kindText && source.rawText()) {
        // rawText() builds the string first if the source holds its text in the node. The copy
        // always gets a text record, never the held form.
        TextRecord::Extra &extra = text->more(arena());
        extra.raw = new StrStoreEx(*source.rawText());
        // A text the reader decoded in place must not be decoded a second time.
        if (source.isTextFinal())
            text->state |= TextRecord::stateFinal;
    }
    setSecondFlags(source.getSecondFlags());
}

void ZrNodeClass::copyFrom(const ZrNodeClass &source)
{
    if (&source == this)
        return;
    // Copying a node of our own subtree: resetting would delete the source first.
    for (const ZrNodeClass *up = source.getParent(); up; up = up->getParent()) {
        if (up == this) {
            // The temporary copy has no parent, so the second call does not come back to this
            // branch, and the source can be deleted with the old children.
            ZrNodeClass detached(source);
            copyFrom(detached);
            return;
        }
    }
    reset(4);
    // Pairs still to be copied wait here instead of on the call stack. A node's children are all
    // added, in order, before any of them is taken up, so siblings keep their order although the
    // last one is filled first. Null slots are left out.
    std::vector<std::pair<const ZrNodeClass *, ZrNodeClass *>> pending;
    pending.emplace_back(&source, this);
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        for (uint64_t i = 0; i < from->getChildCount(); ++i) {
            const ZrNodeClass *child = from->childAt(static_cast<int64_t>(i));
            if (!child)
                continue;
            // The copy comes from the target's pool, if it has one, and not from the source's.
            ZrNodeClass *copy = to->newNode();
            to->addChild(copy);
            pending.emplace_back(child, copy);
        }
        to->copyOwnFrom(*from);
    }
}

void ZrNodeClass::compact()
{
    for (ZrNodeClass *node = this; node; node = nextNodeInSubtree(node, this, true)) {
        Links *list = node->listOrNull();
        // Only lists of nodes without a pool are cut down, to no fewer than two slots: five
        // children in seven slots move to a list of five. fitChildList() does the same for pooled
        // nodes.
        if (list && !node->arena() && list->capacity > std::max(list->count, uint32_t{2}))
            node->moveLinks(list, node->newLinks(std::max(list->count, uint32_t{2})));
        if (ErrorStore *errors = node->getErrors())
            errors->compact();
        if (node->kind == kindText && node->text) {
            if (StrStoreEx *raw = node->textRaw())
                raw->shrinkToFit();
            if (StrStore *decoded = node->textDecoded())
                decoded->shrinkToFit();
        }
        if (node->kind == kindTextLines && node->lines)
            node->lines->shrinkToFit();
        if (node->record() && node->element->hasAttributeList()) {
            auto &list = node->element->attributes;
            // A heap list keeps a slot, as a made list always has one.
            const uint32_t fitted = std::max(list.slotCount(), uint32_t{1});
            // Pooled slots cannot go through realloc. If realloc fails, the old block is still
            // valid and stays in use with its old capacity.
            if (!node->element->attributes.pooled && list.capacity > fitted) {
                if (auto *slots = static_cast<NodeAttributeClass **>(
                        std::realloc(list.entries, fitted * sizeof(NodeAttributeClass *)))) {
                    list.entries = slots;
                    list.capacity = fitted;
                }
            }
            for (uint64_t i = 0; i < list.getCount(); ++i)
                if (NodeAttributeClass *record = list.get(i))
                    record->compact();
        }
    }
}

void ZrNodeClass::fitChildList()
{
    Links *list = listOrNull();
    if (!(state & stateInArena) || !list)
        return;
    // The larger block goes back to the pool for other nodes: four children in a list of seven
    // slots move to one of four. Single children and pairs have no spare room.
    const uint32_t fitted = std::max(list->count, uint32_t{2});
    if (list->capacity > fitted)
        moveLinks(list, newLinks(fitted));
}

// ---- Names and texts ----

void ZrNodeClass::setTagName(const wchar_t *name)
{
    ensureType(kindElement);
    auto *record = new NodeAttributeClass(name);
    // The name is an entry of the attribute list marked as having no value, and not a field apart.
    record->kind = NodeAttributeClass::kindNoValue;
    addAttribute(record);
}

void ZrNodeClass::setTagName(const StrStore &name)
{
    ensureType(kindElement);
    auto *record = new NodeAttributeClass(name);
    record->kind = NodeAttributeClass::kindNoValue;
    addAttribute(record);
}

void ZrNodeClass::setTagName(const StrStoreEx &name)
{
    // A name placed by its first character alone (nearly all) gives that place as it is.
    LocStore location;
    // Four cases follow, cheapest first: a new pooled element with only a shared name, a record
    // that shares its name, a pooled entry in a still empty list, and a heap entry through
    // addAttribute(). The place is needed by all of them.
    if (name.hasCharLocTable())
        name.getLocation(location, int64_t{0}, 0);
    else if (const LocStore *base = name.getCharLoc(0))
        location = *base;
    // An outline element's name is read only and is dropped with the pool: elements of one
    // name share it, and only the place is the element's own. A name that declares a namespace
    // takes the usual entry.
    const bool canShare = name.isNotEmpty() && ZrNodeNamePlace::fits(location) &&
                          !(name.length() >= 5 && name.getString()[0] == L'x' && name.equalsNNoCase(L"xmlns", 5));
    // A new pooled element needs no record until something beyond its name is set.
    if (kind == kindNone && canShare && arena()) {
        sharedName = arena()->sharedName(name.getString(), name.length());
        kind = kindElement;
        state |= stateBare;
        setNamePlace(ZrNodeNamePlace::pack(location));
        return;
    }
    ensureType(kindElement);
    // hasNoRecord() is asked first because a bare element has no record to read. The tests below
    // rely on this too, as they look at the record only when bare is false.
    const bool bare = hasNoRecord() || element->attributes.bareName;
    const bool noEntries = !bare && element->attributes.getCount() == 0;
    if (arena() && canShare && !bare && !element->hasAttributeList()) {
        element->tagName = arena()->sharedName(name.getString(), name.length());
        setNamePlace(ZrNodeNamePlace::pack(location));
        element->attributes.bareName = true;
        return;
    }
    if (arena() && name.isNotEmpty() && noEntries) {
        ensureAttributeList();
        NodeAttributeClass *record = newPooledAttribute(*arena(), name.getString(), name.length());
        record->kind = NodeAttributeClass::kindNoValue;
        record->setNameLocation(location);
        appendAttribute(record);
        return;
    }
    auto *record = new NodeAttributeClass(static_cast<const StrStore &>(name));
    record->kind = NodeAttributeClass::kindNoValue;
    record->setNameLocation(location);
    addAttribute(record);
}

void ZrNodeClass::setTextContent(const wchar_t *content)
{
    setType(kindTextLines);
    lines = new FileStore();
    // Null content is treated as an empty text.
    StrStore all(content ? content : L"");
    // Lines stay open at the end unless the text ends with a line feed.
    lines->addLine(all, FileStore::addOpenUnlessLineFeed);
}

void ZrNodeClass::setText(const StrStoreEx *located, uint32_t textFlags)
{
    // Texts the pool can reproduce exactly are held in the node; the others get a record with a
    // heap copy. Null gives an empty text.
    if (arena() && located && canPoolText(*located)) {
        poolText(*located);
    } else {
        setType(kindText);
        TextRecord::Extra &extra = text->more(arena());  // first: it may throw
        extra.raw = located ? new StrStoreEx(*located) : new StrStoreEx();
    }
    if (textFlags & 0x20)
        flags |= flagPlaceholder;
    // Bit 2 counts only together with bit 1, and 0x10 only together with 8. With textFlags 3, a
    // text that starts with "!--#" is marked as a comment, as delimited and as a placeholder.
    if (textFlags & 1) {
        flags |= flagComment;
        if (textFlags & 2) {
            flags |= flagCommentDelimited;
            if (located && located->beginsWith(L"!--#"))
                flags |= flagPlaceholder;
        }
    }
    if (textFlags & 4)
        flags |= flagTextLike;
    if (textFlags & 8) {
        flags |= flagCdata;
        if (textFlags & 0x10)
            flags |= flagCdataDelimited;
    }
}

namespace {

// poolText() and heldChars() both size their stack buffers by this and both choose shared or own
// copies by it, so they must use the same limit.
constexpr uint64_t kSharedTextLength = 32;

bool fitsInt32(int64_t value)
{
    // The value -1 is let through because it stands for a length that was not given.
    return value >= -1 && value <= INT32_MAX;
}

// A base place kept inline must come back as it was.
bool fitsInline(const LocStore &place)
{
    return ZrNodeNamePlace::textBaseFits(place.getLine(), place.getColumn()) && fitsInt32(place.getLength()) &&
           place.getLength() != 0;
}

}  // namespace

// Texts that the pooled form gives back exactly: no attached texts, no NUL inside, the cursor
// within the text.
bool ZrNodeClass::canPoolText(const StrStoreEx &located)
{
    // The length must fit 32 bits because it is stored over the node's two options. A cursor equal
    // to n, just past the last character, is allowed.
    const uint64_t n = located.length();
    return n > 0 && n <= UINT32_MAX && !located.hasPieces() && located.getPos() >= 0 &&
           static_cast<uint64_t>(located.getPos()) <= n && std::wmemchr(located.getString(), 0, n) == nullptr;
}

// The characters and the places a copy would keep (those up to the end of the text), held in
// the node: a document has a text node between most of its tags.
void ZrNodeClass::poolText(const StrStoreEx &located)
{
    // A new node (the outline's texts) has nothing to free.
    if (kind != kindNone || (state & ~(stateInArena | stateOneChild)) != 0)
        freePayload();
    kind = kindText;
    // An empty held text until the pool has given its parts: a failure leaves a sound node.
    state |= stateTextInNode;
    textChars = L"";
    const uint64_t n = located.length();
    const LocStore *base = located.getCharLoc(0);
    const bool baseInline = base && fitsInline(*base);
    // The base place when it does not fit inline, then the recorded places up to the end.
    const CharPlaces &recorded = located.charLocEntries();
    // Places at index n itself are kept, as they mark the end of the text. With n = 5 and places
    // at 0, 3, 5 and 9, the bound 6 gives three entries and drops the one at 9.
    const uint64_t recordedCount = recorded.lowerBound(n + 1);
    const bool baseInTable = base != nullptr && !baseInline;
    const uint32_t count = static_cast<uint32_t>(recordedCount + (baseInTable ? 1 : 0));
    TextRecord::Place *places = nullptr;
    if (count) {
        places = arena()->allocateArray<TextRecord::Place>(count);
        uint32_t at = 0;
        if (baseInTable)
            new (&places[at++]) TextRecord::Place{0, *base};
        for (uint64_t k = 0; k < recordedCount; ++k)
            new (&places[at++]) TextRecord::Place{recorded[k].index, recorded[k].place};
    }
    const int32_t baseLength = baseInline ? static_cast<int32_t>(base->getLength()) : -1;
    // The extra record is made only when something differs from what buildPooledText() assumes
    // without one: no places, cursor 0, no user flags and a base length of -1. The two must stay
    // in step.
    if (count || located.getPos() != 0 || located.getUserFlags() != 0 || baseLength != -1) {
        TextRecord::Extra &extra = textMore();
        extra.places = places;
        extra.placeCount = count;
        extra.pos = static_cast<uint32_t>(located.getPos());
        extra.userFlags = located.getUserFlags();
        extra.baseLength = baseLength;
    }
    // Short texts repeat (indentation, labels, cells): they share one copy. Texts are mostly
    // below U+0100, kept a byte a character; the bytes start at an even address, so that bit 0
    // is free for the mark.
    const wchar_t *chars = located.getString();
    const unsigned char *bytes = nullptr;
    if (n <= kSharedTextLength) {
        unsigned char narrow[kSharedTextLength];
        if (narrowChars(chars, n, narrow) < 0x100)
            bytes = arena()->copySharedEndedBytes(narrow, n);
    } else if (fitsBytes(chars, n)) {
        // Allocating 16-bit units gives the even address. n / 2 + 1 of them always hold n bytes
        // and the ending zero: for n = 33 that is 17 units, or 34 bytes.
        auto *own = reinterpret_cast<unsigned char *>(arena()->allocateArray<uint16_t>(n / 2 + 1));
        narrowChars(chars, n, own);
        own[n] = 0;
        bytes = own;
    }
    // A marked pointer leads to bytes, not to wide characters, and must not be read directly;
    // heldChars() and buildPooledText() test for the mark first.
    if (bytes)
        textChars = reinterpret_cast<const wchar_t *>(reinterpret_cast<uintptr_t>(bytes) | 1);
    else
        textChars = arena()->copyChars(chars, n, n <= kSharedTextLength);
    setHeldTextLength(static_cast<uint32_t>(n));
    if (baseInline) {
        state |= stateTextBaseInline;
        setNamePlace(ZrNodeNamePlace::packTextBase(*base));
    }
}

const wchar_t *ZrNodeClass::heldChars() const
{
    // Callers get wide characters whichever way the text is stored. A narrow text is widened on
    // the first call only, into pool memory that lives as long as the pool.
    if (!heldNarrow())
        return textChars != nullptr ? textChars : L"";
    const size_t n = heldTextLength();
    const wchar_t *chars;
    if (n <= kSharedTextLength) {
        // Its bytes may be shared: so is the wide copy.
        wchar_t wide[kSharedTextLength];
        widenChars(heldBytes(), n, wide);
        chars = arena()->copyChars(wide, n, true);
    } else {
        auto *own = arena()->allocateArray<wchar_t>(n + 1);
        widenChars(heldBytes(), n, own);
        own[n] = 0;
        chars = own;
    }
    // The wide copy replaces the marked pointer, so heldNarrow() is false from now on and later
    // calls return at once. The length in the options stays valid.
    const_cast<ZrNodeClass *>(this)->textChars = chars;
    return chars;
}

uint32_t ZrNodeClass::heldTextLength() const
{
    // A held text uses the two 16-bit options as one 32-bit length. memcpy moves the bytes without
    // reading the array through a pointer of another type.
    uint32_t length;
    static_assert(sizeof length == sizeof options);
    std::memcpy(&length, options, sizeof length);
    return length;
}

void ZrNodeClass::setHeldTextLength(uint32_t length)
{
    std::memcpy(options, &length, sizeof length);
}

ZrNodeClass::TextExtra *ZrNodeClass::textExtra() const
{
    if (kind != kindText)
        return nullptr;
    // For a held text the extra part is a side record keyed by the address of the text field, and
    // the state bit avoids a lookup when there is none. Otherwise the text record points to it.
    if (textInNode())
        return (state & stateTextSideExtra) ? static_cast<TextRecord::Extra *>(arena()->findSideRecord(&text))
                                            : nullptr;
    return text ? text->extra : nullptr;
}

ZrNodeClass::TextExtra &ZrNodeClass::textMore() const
{
    auto *self = const_cast<ZrNodeClass *>(this);
    // The node must be a text: without the held form, the record is used with no null test.
    if (!textInNode())
        return self->text->more(arena());
    if (TextRecord::Extra *found = textExtra())
        return *found;
    auto *made = arena()->create<TextRecord::Extra>();
    arena()->setSideRecord(&text, made);
    // Set last, so that the bit never promises a side record that could not be stored.
    self->state |= stateTextSideExtra;
    return *made;
}

StrStoreEx *ZrNodeClass::textRaw() const
{
    const TextRecord::Extra *extra = textExtra();
    return extra ? extra->raw : nullptr;
}

StrStore *ZrNodeClass::textDecoded() const
{
    const TextRecord::Extra *extra = textExtra();
    return extra ? extra->decoded : nullptr;
}

bool ZrNodeClass::isTextFinal() const
{
    // A final text needs no decoding, so getDecodedText() returns the raw string for it. The mark
    // is in the node's state for a held text and in the record otherwise.
    if (textInNode())
        return (state & stateTextFinal) != 0;
    return kind == kindText && text && (text->state & TextRecord::stateFinal) != 0;
}

void ZrNodeClass::markTextFinal() const
{
    auto *self = const_cast<ZrNodeClass *>(this);
    if (textInNode())
        self->state |= stateTextFinal;
    else if (kind == kindText && text)
        text->state |= TextRecord::stateFinal;
}

// out = the located string a held text stands for (out's own cursor, flags and attached
// texts are dropped): rawText caches it, the text walks build it where they need it.
void ZrNodeClass::buildPooledText(StrStoreEx &out) const
{
    // Read before anything is written to out, since it supplies the base length, the places, the
    // cursor and the user flags.
    const TextRecord::Extra *extra = textExtra();
    out.clear(true);
    if (heldNarrow()) {
        const size_t n = heldTextLength();
        out.clearAndReserve(n + 1, true);
        widenChars(heldBytes(), n, out.data());
        out.setWrittenLength(n);
    } else {
        out.setText(textChars, false);
    }
    if (state & stateTextBaseInline) {
        // The packed place has only line and column. The length comes from the extra record, or is
        // -1 when there is none, which is what poolText() leaves out.
        LocStore base = ZrNodeNamePlace::unpackTextBase(namePlace());
        base.setLength(extra ? extra->baseLength : -1);
        out.setBaseLoc(base);
    }
    if (extra) {
        for (uint32_t i = 0; i < extra->placeCount; ++i)
            out.setLocation(extra->places[i].place, static_cast<int64_t>(extra->places[i].index));
        out.setPos(extra->pos);
        out.setUserFlags(extra->userFlags);
    }
}

const StrStoreEx *ZrNodeClass::rawText() const
{
    if (kind != kindText)
        return nullptr;
    // A held text is turned into a string once and then kept in the extra record. The node owns
    // the string and frees it with the payload, so callers must not keep the pointer past a change
    // of the node.
    if (textInNode() && !textRaw()) {
        auto made = std::make_unique<StrStoreEx>();
        buildPooledText(*made);
        TextRecord::Extra &slot = textMore();  // first: it may throw
        slot.raw = made.release();
    }
    return textRaw();
}

const StrStoreEx *ZrNodeClass::getRawText() const
{
    return rawText();
}

const StrStore *ZrNodeClass::getDecodedText() const
{
    const StrStoreEx *raw = rawText();
    if (!raw)
        return nullptr;
    if (isTextFinal())
        return raw;
    if (StrStore *decoded = textDecoded())
        return decoded;
    // Without an ampersand there is nothing to decode: the text is marked final and the raw string
    // itself is returned, so no second copy is made and later calls skip this search.
    if (!raw->hasChar(L'&')) {
        markTextFinal();
        return raw;
    }
    StrStore *&decoded = textMore().decoded;  // made before the copy: it may throw
    decoded = new StrStore(raw->getString());
    decodeCharacterReferences(*decoded, 0);
    return decoded;
}

// ---- Children ----

void ZrNodeClass::addChild(ZrNodeClass *child)
{
    // The node takes ownership of the child and destroys it with its other children.
    if (!child)
        return;
    // Most outline elements have one child, kept in place; lists start at two slots and double.
    const uint64_t word = wordAt(kChildWordAt);
    // The upper 48 bits are zero only when there is neither a child nor a list. A list kept just
    // for errors or a pool fails this test, and its first child goes into that list instead.
    if (!(state & stateOneChild) && (word >> 16) == 0) {
        // The child and the state bit in one store.
        const uint64_t made = reinterpret_cast<uintptr_t>(child) << 16 | word | uint64_t{stateOneChild} << 8;
        // state is the word's second byte, hence the shift of the bit by 8. kind and the other
        // state bits come along unchanged from the word read above.
        std::memcpy(reinterpret_cast<unsigned char *>(this) + kChildWordAt, &made, sizeof made);
        child->rememberIndex(0);
        child->setParentLink(this);
        return;
    }
    if (state & stateInArena) {
        if (state & stateOneChild) {
            // The second child: a pair of slots, no list head yet.
            ZrNodeClass **pair = ZrNodeArena::ownerOf(this)->takeSlots<ZrNodeClass>(2);
            // The slots are already taken at this point, so running out of memory leaves the
            // single child in place.
            pair[0] = soleChild();
            pair[1] = child;
            state &= static_cast<uint8_t>(~stateOneChild);
            setChildPair(pair);
            child->rememberIndex(1);
            child->setParentLink(this);
            return;
        }
        if (hasChildPair()) {
            // From the pair to the block the list's first would have doubled to.
            Links *list = &linksForAdding(
                static_cast<uint32_t>(std::bit_ceil(2 * (Links::kHeadWords + size_t{2})) - Links::kHeadWords));
            // The new list has 7 slots: head and two slots are 3 words, doubled to 6 and rounded
            // up to 8, less one for the head. So there is room for this third child without a
            // check.
            list->slots()[list->count] = child;
            child->rememberIndex(list->count++);
            child->setParentLink(this);
            return;
        }
    }
    Links *list = &linksForAdding();
    if (list->count == list->capacity) {
        // The capacity is 31 bits: a list past that could not be held in memory anyway.
        if (list->capacity >= uint32_t{1} << 30)
            throw EOutOfMemoryError(L"ZrNodeClass::addChild()");
        // The block doubles, head and slots together, to a power of two (from the first list's
        // three words, or from the size compact() left).
        const size_t words = std::bit_ceil(2 * (Links::kHeadWords + size_t{list->capacity}));
        // Capacities go 2, 7, 15, 31, and a list that compact() cut to 5 grows to 15, since 2 * 6
        // = 12 rounds up to 16 words. newLinks() may throw, but the old list is still whole then.
        // moveLinks() frees it, so list must be set to the new one.
        Links *grown = newLinks(static_cast<uint32_t>(words - Links::kHeadWords));
        moveLinks(list, grown);
        list = grown;
    }
    list->slots()[list->count] = child;
    child->rememberIndex(list->count++);
    child->setParentLink(this);
}

template <typename Name>
ZrNodeClass *ZrNodeClass::addNamedChild(const Name &name)
{
    ZrNodeClass *child = newNode();
    // The child gets its name before it is linked, so a failure leaves the tree as it was and only
    // the new node has to be disposed of. A null name gives a child with no kind yet.
    try {
        if constexpr (std::is_pointer_v<Name>) {
            if (name)
                child->setTagName(name);
        } else {
            child->setTagName(name);
        }
    } catch (...) {
        disposeNode(child);
        throw;
    }
    addChild(child);
    return child;
}

ZrNodeClass *ZrNodeClass::addChildElement(const wchar_t *name, uint32_t addFlags)
{
    // Bit 1 asks for an existing child element of this name before making one. A null name cannot
    // be looked up and always adds a new child.
    if ((addFlags & 1) && name) {
        if (ZrNodeClass *existing = findChildElement(name, true))
            return existing;
    }
    return addNamedChild(name);
}

ZrNodeClass *ZrNodeClass::addChildElement(const StrStoreEx &name, uint32_t addFlags)
{
    if (addFlags & 1) {
        if (ZrNodeClass *existing = findChildElement(name.getString(), true))
            return existing;
    }
    return addNamedChild(name);
}

ZrNodeClass *ZrNodeClass::addChildText(const StrStoreEx *located, uint32_t textFlags)
{
    ZrNodeClass *child = newNode();
    // As with named children, the text is linked only once it is complete.
    try {
        child->setText(located, textFlags);
    } catch (...) {
        disposeNode(child);
        throw;
    }
    addChild(child);
    return child;
}

void ZrNodeClass::removeChild(ZrNodeClass *child)
{
    // Removing also destroys the child. A null pointer or a node that is not among the children
    // changes nothing.
    int64_t at = child ? getIndexInParent(child) : -1;
    if (at < 0)
        return;
    if (state & stateOneChild) {
        setChildWord(nullptr);
        state &= static_cast<uint8_t>(~stateOneChild);
    } else if (hasChildPair()) {
        // When the first goes, the second moves down to slot 0; when the second goes, slot 0
        // already has the one to keep. Either way the pair becomes a single child.
        if (at == 0)
            childPair()[0] = childPair()[1];
        keepFirstOfPair();
    } else {
        Links &list = *childList();
        ZrNodeClass **slots = list.slots();
        // Later children move down and learn their new index: removing b from a, b, c, d puts c at
        // 1 and d at 2. The list stays a list, even with one child or none left.
        for (uint64_t i = static_cast<uint64_t>(at); i + 1 < list.count; ++i) {
            slots[i] = slots[i + 1];
            if (ZrNodeClass *later = slots[i])
                later->rememberIndex(i);
        }
        list.count -= 1;
    }
    disposeNode(child);
}

void ZrNodeClass::detach(uint32_t detachFlags)
{
    ZrNodeClass *up = getParent();
    if (!up)
        return;
    // With bit 1 set, a node with more than one attribute stays in the tree.
    if ((detachFlags & 1) && getAttributeCount() > 1)
        return;
    // The parent destroys this node, so neither this function nor its caller may touch it
    // afterwards.
    up->removeChild(this);
}

ZrNodeClass *ZrNodeClass::getChild(int64_t index) const
{
    if (state & stateOneChild)
        return index == 0 ? soleChild() : nullptr;
    // One word serves both remaining forms. The pair tag must be tested before the address is read
    // as a list head, since a pair has no head.
    const uintptr_t at = childWordPointer();
    // A negative index turns past any count.
    if (at & kPairTag)
        return static_cast<uint64_t>(index) < 2 ? slotsAt(at)[index] : nullptr;
    const Links *list = reinterpret_cast<const Links *>(at);
    if (!list || static_cast<uint64_t>(index) >= list->count)
        return nullptr;
    return const_cast<Links *>(list)->slots()[index];
}

ZrNodeClass *ZrNodeClass::firstChild() const
{
    if (state & stateOneChild)
        return soleChild();
    if (hasChildPair())
        return childPair()[0];
    const Links *list = childList();
    // A list can be there without children, kept for its errors or its pool, so the count is
    // tested as well as the pointer.
    return list && list->count ? const_cast<Links *>(list)->slots()[0] : nullptr;
}

ZrNodeClass *ZrNodeClass::lastChild() const
{
    if (state & stateOneChild)
        return soleChild();
    if (hasChildPair())
        return childPair()[1];
    const Links *list = childList();
    return list && list->count ? const_cast<Links *>(list)->slots()[list->count - 1] : nullptr;
}

bool ZrNodeClass::isEmptyElement() const
{
    // An element without children still does not count as empty if its end tag was seen or
    // implied.
    return !hasChildren() && !(flags & (flagImpliedEnd | flagEndTagSeen));
}

int64_t ZrNodeClass::indexAmong(ZrNodeClass *const *slots, uint64_t count, const ZrNodeClass *child)
{
    // The index is kept modulo 2^24: a list longer than that is tried at each candidate.
    const uint32_t stored = child->storedIndex();
    // The remembered index is only a hint and is checked against the slot, so a stale one does no
    // harm. A child at 2^24 + 5 remembers 5: slot 5 is tried first, then slot 2^24 + 5.
    if (stored != kIndexUnknown)
        for (uint64_t at = stored; at < count; at += uint64_t{kIndexUnknown} + 1)
            if (slots[at] == child)
                return static_cast<int64_t>(at);
    for (uint64_t i = 0; i < count; ++i) {
        if (slots[i] == child) {
            // A hint that was missing or wrong is put right here, so the next search for this
            // child is short.
            const_cast<ZrNodeClass *>(child)->rememberIndex(i);
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

int64_t ZrNodeClass::getIndexInParent(const ZrNodeClass *child) const
{
    if (!child)
        return -1;
    // A single child has no slots to search, so it is compared directly.
    if (state & stateOneChild)
        return soleChild() == child ? 0 : -1;
    const uintptr_t word = childWordPointer();
    return word ? indexAmong(slotsAt(word), countAt(word), child) : -1;
}

bool ZrNodeClass::childAfter(const ZrNodeClass *child, ZrNodeClass *&next) const
{
    // A single child has no sibling after it. On false, next is left unset, so callers must read
    // it only after true.
    if ((state & stateOneChild) || !child)
        return false;
    const uintptr_t word = childWordPointer();
    if (!word)
        return false;
    ZrNodeClass *const *slots = slotsAt(word);
    const uint64_t count = countAt(word);
    const int64_t at = indexAmong(slots, count, child);
    if (at < 0 || static_cast<uint64_t>(at + 1) >= count)
        return false;
    next = slots[at + 1];
    return true;
}

ZrNodeClass *nextNodeInSubtree(const ZrNodeClass *node, const ZrNodeClass *root, bool enter)
{
    // Visits a parent before its children. For a root with A and B, where A has a1, the order is
    // root, A, a1, B, then null. With enter false at A, a1 is skipped and B comes next.
    if (enter && node->hasChildren())
        return node->firstChild();
    // Climbs until an ancestor has a later sibling and stops at root, so the walk never leaves the
    // subtree. It relies on correct parent links.
    while (node && node != root) {
        const ZrNodeClass *up = node->getParent();
        if (!up)
            return nullptr;
        ZrNodeClass *next;
        if (up->childAfter(node, next))
            return next;
        node = up;
    }
    return nullptr;
}

// ---- Errors ----

ErrorStore *ZrNodeClass::getErrors() const
{
    const Links::Rare *rare = linksRare();
    return rare ? rare->errors : nullptr;
}

void ZrNodeClass::setErrorStore(ErrorStore *store)
{
    // Errors live in a list's rare part, so a node without a list has none to remove, and no list
    // is made just to find that out.
    if (!store && ((state & stateOneChild) || hasChildPair() || !childList()))
        return;
    if (store) {
        // The node takes ownership of the store and deletes the one before it, so the same store
        // must not be passed in again. Room is made first: if that throws, the old errors are
        // untouched and the caller still owns the new store. A single child or a pair becomes a
        // list here.
        Links::Rare &rare = linksRareForAdding();
        delete rare.errors;
        rare.errors = store;
        return;
    }
    if (Links::Rare *rare = linksRare()) {
        delete rare->errors;
        rare->errors = nullptr;
        dropEmptyLinksRare();
    }
    // A list that was there only for the errors is given back.
    freeChildList();
}

ErrorStore &ZrNodeClass::errorsForAdding()
{
    if (ErrorStore *errors = getErrors())
        return *errors;
    // The store is released to the node only after setErrorStore() has succeeded, so a throw there
    // frees it.
    auto made = std::make_unique<ErrorStore>();
    setErrorStore(made.get());
    return *made.release();
}

void ZrNodeClass::addError(uint32_t code, const wchar_t *message)
{
    errorsForAdding().addError(code, message);
}

void ZrNodeClass::addError(uint32_t code, const StrStore &message)
{
    addError(code, message.getString());
}

void ZrNodeClass::mergeErrors(const ErrorStore *other)
{
    // Returning early keeps nodes without errors from getting a store, and a list to hold it.
    if (!other || !other->isSet())
        return;
    errorsForAdding().addErrorsFrom(*other);
}

bool ZrNodeClass::hasErrors() const
{
    const ErrorStore *errors = getErrors();
    // A store may exist with nothing set in it, so its presence alone is not enough.
    return errors && errors->isSet();
}

StrStore ZrNodeClass::getErrorText() const
{
    StrStore out;
    if (const ErrorStore *errors = getErrors())
        errors->getText(out);
    return out;
}

ZrNodeClass *findElementByName(const ZrNodeClass *node, const wchar_t *name)
{
    if (!node || !name)
        return nullptr;
    return node->findDescendant(StrStore(name));
}
