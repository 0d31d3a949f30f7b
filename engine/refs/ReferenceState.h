#pragma once
// What the reference checks at the end of a document need from the scan: the attributes that
// name IDs or image maps, the document's IDs when the tag rules record them, and the CSS names
// the inline styles declared beside those the attributes used.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "rules/lang/VarStore.h"

// An attribute that names IDs or an image map, where it stands.
struct ReferenceAttribute {
    StrStore name;
    StrStore value;
    LocStore location;
    StrStore element;  // the carrying element's name, when known
};

struct ReferenceState {
    using AttributeReference = ReferenceAttribute;
    std::vector<AttributeReference> idReferences;      // ID-referring attributes (aria-*, for, href ...)
    std::vector<AttributeReference> usemapReferences;  // usemap attributes
    // Where each recorded ID-referring attribute stands ("line:column:name"), so that an
    // attribute recorded twice counts once without a search of the list.
    std::unordered_set<std::wstring> idReferencePlaces;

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
