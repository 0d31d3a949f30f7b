#pragma once
// The tag the engine is at, as the check programs read it: its name and its attributes by name.
#include <cstdint>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace checks {

// The tag's attribute of that name (letter case ignored), or null.
inline TagDisAtt *attributeOf(TagClass &tag, const wchar_t *name)
{
    const int64_t index = tag.tagDis.findAttNoCase(name);
    return index > 0 ? tag.tagDis.getEntry(static_cast<uint64_t>(index)) : nullptr;
}

// The element name of a tag name as written, without the '/' of an end tag.
inline StrStore withoutEndTagSlash(const StrStore &tagName)
{
    StrStore name(tagName.getString());
    while (name.isNotEmpty() && name.getString()[0] == L'/') name.chopLeft(1);
    return name;
}

struct CurrentTag {
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;

    explicit CurrentTag(ValEngine *owner) : engine(owner), tag(owner != nullptr ? owner->getCurrentTag() : nullptr) {}
    explicit CurrentTag(InterpreterW &interpreter) : CurrentTag(interpreter.getEngine()) {}

    // A tag with at least its name read; name(), find() and at() need it.
    bool ok() const { return tag != nullptr && tag->tagDis.count > 0; }
    const wchar_t *name() const { return tag->tagDis.getEntry(0)->name().getString(); }
    // Entry 0, the name, or null when there is no tag.
    const TagDisAtt *nameEntry() const { return ok() ? tag->tagDis.getEntry(0) : nullptr; }
    // The attribute's index, 0 when the tag has none of that name.
    int64_t find(const wchar_t *attribute) const { return tag->tagDis.findAttNoCase(attribute); }
    TagDisAtt *at(int64_t index) const
    {
        return index > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(index)) : nullptr;
    }
    // The attribute of that name, or null (also when there is no tag).
    TagDisAtt *attribute(const wchar_t *name) const { return tag != nullptr ? attributeOf(*tag, name) : nullptr; }
    LocStore valuePlace(int64_t index) const
    {
        LocStore place;
        if (TagDisAtt *entry = at(index)) entry->fillValueLocation(place);
        return place;
    }
};

}  // namespace checks
