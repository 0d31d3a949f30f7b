#pragma once
// One link handed to ValEngine::addLink: the URL text, where it came from, its kind and, when
// the caller knows them, its place and the media type it should have. The URL text, the status
// text, the rule value and the attribute stay the caller's.
#include <cstdint>
#include <memory>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"

class TagDisAtt;
class VarStore;

class AddLinkArgsClass {
public:
    // Kind flags: the value stored in the links table is the kind masked with storedKindMask.
    enum : uint32_t {
        kindStatusUpdate = 0x1,     // a status for an existing link
        kindAnchorName = 0x2,       // the URL is an anchor name, looked up as "#" + name
        kindListedResource = 0x20,  // robots.txt sitemaps, manifest entries
        kindImageMap = 0x100,
        kindDataDocument = 0x40000,  // a resource whose data: content may be a document
        storedKindMask = 0x3fbe1,
    };
    // Presence flags.
    enum : uint32_t { sameDocument = 0x1, expectedMediaTypeSet = 0x2, locationSet = 0x4 };

    AddLinkArgsClass(const StrStore *url, uint32_t kind) : urlText(url), kindFlags(kind) {}
    AddLinkArgsClass(const AddLinkArgsClass &) = delete;
    AddLinkArgsClass &operator=(const AddLinkArgsClass &) = delete;
    ~AddLinkArgsClass();

    bool hasLinkText() const { return urlText != nullptr && urlText->isNotEmpty(); }
    // The record's own place, made on first use.
    LocStore &getLocation();
    const LocStore *locationIfPresent() const { return (presence & locationSet) != 0 ? location.get() : nullptr; }
    bool hasValidLocation() const
    {
        return (presence & locationSet) != 0 && location != nullptr && location->getLine() > 0;
    }
    void setExpectedMediaType(const wchar_t *text);
    uint32_t setSameDocument() { return presence |= sameDocument; }
    void setKind0x80() { kindFlags |= 0x80; }
    void setKind0x200() { kindFlags |= 0x200; }
    void setKind0x8000() { kindFlags |= 0x8000; }
    void setDataDocumentKind() { kindFlags |= kindDataDocument; }

    std::unique_ptr<StrStoreEx> locatedText;  // owned; the CSS readers give it
    const StrStore *urlText = nullptr;
    const wchar_t *statusText = nullptr;
    const VarStore *value = nullptr;  // a string or an array of strings (addLinkValue)
    TagDisAtt *attribute = nullptr;   // the attribute of the current tag holding the link
    StrStoreInline typeText;          // where it was found, such as "LINK LIST"
    uint32_t kindFlags = 0;
    uint32_t presence = 0;
    std::unique_ptr<VarStore> expectedMediaType;

private:
    std::unique_ptr<LocStore> location;
};
