#pragma once
// What the reference checks at the end of a document need from the scan: the attributes that
// name IDs or image maps, the document's IDs when the tag rules record them, and the CSS names
// the inline styles declared beside those the attributes used.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "rules/lang/VarStore.h"

// An attribute that names IDs or an image map, where it stands. The attribute's and the
// element's names are few and repeat on every such link: each is kept once per run, in names.
struct ReferenceAttribute {
    ReferenceAttribute(const StrStore &name, const StrStore &value, const LocStore &location, const StrStore &element)
        : value(value), location(location), nameText(&name), elementText(&element)
    {}
    const StrStore &name() const { return *nameText; }
    const StrStore &element() const { return *elementText; }  // the carrying element's name, when known

    StrStore value;
    LocStore location;

private:
    const StrStore *nameText;
    const StrStore *elementText;
};

// The names of a run's references, each kept once; a kept name stays where it is.
class ReferenceNames {
public:
    ReferenceNames() = default;
    // The records point at the kept names: a copy would leave them pointing at these.
    ReferenceNames(const ReferenceNames &) = delete;
    ReferenceNames &operator=(const ReferenceNames &) = delete;
    ReferenceNames(ReferenceNames &&) = default;
    ReferenceNames &operator=(ReferenceNames &&) = default;
    const StrStore &keep(const StrStoreBase &name);

private:
    std::deque<StrStore> texts;
    std::unordered_map<std::wstring_view, const StrStore *> index;
};

struct ReferenceState {
    using AttributeReference = ReferenceAttribute;
    // In blocks rather than one array: a page of links records one per link, and an array's
    // doubling would hold up to twice the records, three times while it moves them.
    std::deque<AttributeReference> idReferences;       // ID-referring attributes (aria-*, for, href ...)
    std::vector<AttributeReference> usemapReferences;  // usemap attributes
    ReferenceNames names;
    // Where the recorded attributes of addIdReferenceAttributeOnce stand: positions in
    // idReferences (+ 1; 0 an empty slot) by line, column and name, open-addressed and at most
    // half full, so that an attribute recorded twice counts once without a search of the list.
    std::vector<uint32_t> idReferencePlaces;
    size_t idReferencePlaceCount = 0;

    // The document's IDs, indexed from the rule programs' array when the references are
    // judged: as written, and by their lower-case form the first one written so.
    std::unordered_set<std::wstring> ids;
    std::unordered_map<std::wstring, std::wstring> idsByLowerCase;

    // Declared in the document's inline CSS (sets), and used in class and id attributes.
    VarStore declaredTypeSelectors;
    VarStore declaredClasses;
    VarStore declaredIds;
    VarStore usedClasses;
    VarStore usedIds;
    // Where each declared selector was first seen, by its text.
    std::unordered_map<std::wstring, LocStore> selectorLocations;
};
