#pragma once
// What a numbered check program needs of the run: the tag the engine is at, its name and its
// attributes by name or index, the places to report at, and the report call
// (report(interpreter, CheckMessage::..., &place, {args}, {parts}) of engine/CheckReport.h).
#include <cstdint>
#include <string>

#include "core/AsciiNameLists.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "engine/CheckReport.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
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
    while (name.isNotEmpty() && name.getString()[0] == L'/')
        name.chopLeft(1);
    return name;
}

// A name's place of 64 for a quick test that it may be among other names: names equal with ASCII
// letter case ignored have one place (their length and first letter make it), others seldom do.
constexpr unsigned nameBit(const wchar_t *name, size_t length)
{
    return static_cast<unsigned>((length * 7 + static_cast<size_t>(name[0] | 0x20)) & 63);
}

// The places of a null-ended list of names, a bit each, for CurrentTag::attributeNameBits.
constexpr uint64_t nameBits(const wchar_t *const *names)
{
    uint64_t bits = 0;
    for (; *names != nullptr; ++names)
        bits |= uint64_t{1} << nameBit(*names, std::char_traits<wchar_t>::length(*names));
    return bits;
}

// The tag the engine is at. Entry 0 is its name, entries 1 to attributeCount() its attributes.
struct CurrentTag {
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;

    explicit CurrentTag(ValEngine *owner) : engine(owner), tag(owner != nullptr ? owner->getCurrentTag() : nullptr) {}
    explicit CurrentTag(InterpreterW &interpreter) : CurrentTag(interpreter.getEngine()) {}

    // A tag with at least its name read; every call below but nameEntry() and attribute() needs it.
    bool ok() const { return tag != nullptr && tag->tagDis.count > 0; }
    // The name as the configuration knows it, and as written.
    const wchar_t *name() const { return tag->tagDis.getEntry(0)->name().getString(); }
    const wchar_t *writtenName() const { return tag->tagDis.getEntry(0)->writtenName().getString(); }
    // Entry 0, the name, or null when there is no tag.
    const TagDisAtt *nameEntry() const { return ok() ? tag->tagDis.getEntry(0) : nullptr; }
    uint64_t attributeCount() const { return tag->tagDis.count - 1; }
    // The attribute's index, 0 when the tag has none of that name (letter case ignored).
    int64_t find(const wchar_t *attribute) const { return tag->tagDis.findAttNoCase(attribute); }
    TagDisAtt *at(int64_t index) const
    {
        return index > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(index)) : nullptr;
    }
    // The attribute of that name, or null (also when there is no tag).
    TagDisAtt *attribute(const wchar_t *name) const { return tag != nullptr ? attributeOf(*tag, name) : nullptr; }
    // The nameBit places of the tag's attributes, a bit each: a name of a list can only be among
    // them where its place is (see nameBits).
    uint64_t attributeNameBits() const
    {
        uint64_t bits = 0;
        for (uint64_t i = 1; i < tag->tagDis.count; i++)
            if (const TagDisAtt *entry = tag->tagDis.getEntry(i))
                bits |= uint64_t{1} << nameBit(entry->name().getString(), entry->name().length());
        return bits;
    }
    // The index of the first attribute the null-ended list names (ASCII letter case ignored); 0 when none.
    uint64_t firstOf(const wchar_t *const *names) const
    {
        for (uint64_t i = 1; i < tag->tagDis.count; i++) {
            const TagDisAtt *entry = tag->tagDis.getEntry(i);
            if (entry != nullptr && isInListAsciiNoCase(names, entry->name().getString()))
                return i;
        }
        return 0;
    }

    // Where the entry's name is written (0: the tag's name), and where an attribute's value is.
    LocStore namePlace(int64_t index = 0) const
    {
        LocStore place;
        if (const TagDisAtt *entry = index == 0 ? nameEntry() : at(index))
            entry->fillNameLocation(place);
        return place;
    }
    LocStore valuePlace(int64_t index) const
    {
        LocStore place;
        if (TagDisAtt *entry = at(index))
            entry->fillValueLocation(place);
        return place;
    }
    // Where the engine reports the tag's name.
    LocStore tagNamePlace() const { return tagNameLocation(*engine); }
};

}  // namespace checks
