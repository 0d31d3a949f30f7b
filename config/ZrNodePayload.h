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

    TextRecord() = default;
    TextRecord(const TextRecord &) = delete;
    TextRecord &operator=(const TextRecord &) = delete;
    ~TextRecord()
    {
        delete raw;
        delete decoded;
    }

    StrStoreEx *raw = nullptr;
    StrStore *decoded = nullptr;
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
        delete attributes;
        delete endTag;
        delete namespaces;
    }

    PointerArrayManagerT<NodeAttributeClass> *attributes = nullptr;
    LocStore *endTag = nullptr;
    PointerArrayManagerT<NamespaceRecord> *namespaces = nullptr;
    StrStore *tagName = nullptr;  // the name of attribute entry 0
    std::vector<int16_t> int16Options;  // the outline's per-element options; none until created
};

// Document-order steps inside a subtree, without recursion: the node after this one (entering
// its children when enter is set), never leaving root's subtree; null at the end.
ZrNodeClass *nextNodeInSubtree(const ZrNodeClass *node, const ZrNodeClass *root, bool enter);
