#pragma once
// Payload records of markup nodes; private to the node's own sources.
#include <cstdint>
#include <vector>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"

struct ZrNodeClass::TextRecord {
    static constexpr uint32_t stateFinal = 1;  // the raw text needs no decoding
    static constexpr uint32_t stateBaseInline = 2;  // the pooled base place is in baseLine...
    static constexpr uint32_t stateExtraPooled = 4;  // extra lives in the node's pool

    // A recorded place of the pooled form.
    struct Place {
        uint64_t index;
        LocStore place;
    };

    // What few texts need: their located-string forms once asked for, a place table, a
    // cursor, user flags or a base place with a length. A large document has hundreds of
    // thousands of texts and almost none of them need any of it.
    struct Extra {
        StrStoreEx *raw = nullptr;  // owned; for a pooled text built on the first request
        StrStore *decoded = nullptr;  // owned
        const Place *places = nullptr;  // pooled, ascending indexes
        uint32_t placeCount = 0;
        uint32_t pos = 0;  // the cursor and user flags the text came with
        uint32_t userFlags = 0;
        int32_t baseLength = -1;
    };

    TextRecord() = default;
    TextRecord(const TextRecord &) = delete;
    TextRecord &operator=(const TextRecord &) = delete;
    ~TextRecord()
    {
        if (!extra)
            return;
        delete extra->raw;
        delete extra->decoded;
        if (!(state & stateExtraPooled))
            delete extra;
    }

    // An outline text is kept in the pool as its characters and recorded places, and made a
    // located string only when someone asks for one: most are never read. The base place of
    // a text on one line, the usual case, needs no place table.
    bool isPooled() const { return chars != nullptr; }
    StrStoreEx *raw() const { return extra ? extra->raw : nullptr; }
    StrStore *decoded() const { return extra ? extra->decoded : nullptr; }
    // The extra part, made on first use: in the pool when the node has one.
    Extra &more(ZrNodeArena *pool)
    {
        if (!extra) {
            if (pool) {
                extra = pool->create<Extra>();
                state |= stateExtraPooled;
            } else {
                extra = new Extra();
            }
        }
        return *extra;
    }

    const wchar_t *chars = nullptr;  // pooled characters, NUL-ended
    Extra *extra = nullptr;
    uint32_t length = 0;
    int32_t baseLine = -1;
    int32_t baseColumn = -1;
    uint32_t state = 0;
};

struct ZrNodeClass::NamespaceRecord {
    NodeAttributeClass *attribute = nullptr;  // not owned
    StrStoreInline prefix;
    StrStoreInline uri;
};

struct ZrNodeClass::ElementRecord {
    ElementRecord() = default;
    ElementRecord(const ElementRecord &) = delete;
    ElementRecord &operator=(const ElementRecord &) = delete;
    ~ElementRecord()
    {
        if (pooledName && attributes) {
            if (NodeAttributeClass *entry = attributes->takeAt(0)) {
                ZrNodeArena::releaseString(entry->name);
                entry->~NodeAttributeClass();
            }
        }
        if (pooled && attributes)
            attributes->~PointerArrayManagerT<NodeAttributeClass>();
        else
            delete attributes;
        delete namespaces;
    }

    PointerArrayManagerT<NodeAttributeClass> *attributes = nullptr;
    PointerArrayManagerT<NamespaceRecord> *namespaces = nullptr;
    // The name of attribute entry 0; of a bare-named element, the pool's shared name.
    const StrStore *tagName = nullptr;
    // Kept in the record: the outline has one per element and a heap block each would cost
    // more than the values.
    LocStore endTag;
    // A bare-named pooled element has no attribute list: its name is shared and its place is
    // here. The list and entry 0 are made when first needed.
    LocStore nameLocation;
    bool hasEndTag = false;
    uint8_t int16Count = 0;  // the outline's per-element options; none until created
    bool pooled = false;     // the attribute list lives in the node's pool
    bool pooledName = false;  // so do the tag-name entry and its characters
    bool bareName = false;
    int16_t int16Options[ZrNodeClass::kMaxInt16Options] = {};
};

// Document-order steps inside a subtree, without recursion: the node after this one (entering
// its children when enter is set), never leaving root's subtree; null at the end.
ZrNodeClass *nextNodeInSubtree(const ZrNodeClass *node, const ZrNodeClass *root, bool enter);
