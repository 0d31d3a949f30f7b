#pragma once
// Adding the current tag's links to the document's link list, and the warning about insecure
// content on a page requested with HTTPS; the check programs call these too.
#include <cstdint>

class InterpreterW;
class StrStore;
class StrStoreEx;
class VarStore;

// addLink's flag bits.
namespace AddLinkFlags {
inline constexpr uint32_t byName = 1;
inline constexpr uint32_t contextGiven = 2;
inline constexpr uint32_t currentAttribute = 4;
inline constexpr uint32_t byIndex = 8;
inline constexpr uint32_t value = 16;
inline constexpr uint32_t passOn32 = 32;
inline constexpr uint32_t kindFromElement = 64;
inline constexpr uint32_t checkInsecure = 1024;
inline constexpr uint32_t storedKindMask = 0x7fac0;
}  // namespace AddLinkFlags

// A fresh link record from the parts given (null or empty for absent ones; index 0 none) added
// through the core of addLink.
void addLinkFromParts(InterpreterW &interpreter, uint32_t flags, const StrStore *context, const StrStore *name,
                      int64_t index, const VarStore *value, const VarStore *mediaType);

// The kind bits of the current tag for the link held by its attribute at the index; a declared
// media type found on the way is stored in mediaType (made a string).
uint32_t getLinkAttributesOfElement(InterpreterW &interpreter, int64_t index, VarStore &mediaType);

// Warns (ten times per document) when the page was requested with HTTPS and the address is an
// http: or ftp: one. The address carries its places; the attribute index names the attribute.
void checkInsecureContentLink(InterpreterW &interpreter, const StrStoreEx &address, int64_t index);
// The same for the value of the current tag's attribute at the index, located there.
void checkInsecureLinkAtAttribute(InterpreterW &interpreter, const StrStore &address, int64_t index);
