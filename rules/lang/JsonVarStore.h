#pragma once
// A rule value read from JSON text that also remembers where each of its values stands in the
// source, so that the structured-data checks can point at a property. It is a VarStore in
// every other respect; the elements of its arrays are located values too.
#include <cstdint>
#include <memory>

#include "core/LocStore.h"
#include "rules/lang/VarStore.h"

class FileStore;
class StrStoreEx;

// The reader's state: the next character, and the located source whose places are recorded
// (null: none).
struct JsonReader {
    const wchar_t *cursor = nullptr;
    const StrStoreEx *source = nullptr;
    int depth = 0;
};

class JsonVarStore : public VarStore {
public:
    JsonVarStore() { kindFlags = jsonValueFlag; }
    JsonVarStore(const JsonVarStore &other);
    JsonVarStore &operator=(const JsonVarStore &other);
    ~JsonVarStore();

    // With a located text every value read gets its place; a plain text or a C string gives
    // values without places.
    bool fromJsonStrStore(const StrStoreEx &text);
    bool fromJsonStrStore(const StrStoreBase &text);
    bool fromJsonWcs(const wchar_t *text);
    bool fromJsonFile(const FileStore &file);

    // An integer holding 0 or 1.
    bool isBool() const { return isInt() && (getIntRaw() == 0 || getIntRaw() == 1); }
    // The located element at an index below the count (null for an empty slot).
    JsonVarStore *elementAt(uint64_t index) const { return located(VarStore::elementAt(index)); }
    JsonVarStore *findElementByKeyText(const wchar_t *key, uint64_t length) const
    {
        return located(VarStore::findElementByKeyText(key, length));
    }
    // The place of the value's text: its first character, and as length the characters up to
    // its last one. Null when none was recorded. (The VarStore member of this name, which
    // makes a value a location, is hidden here.)
    const LocStore *getLocationPtr() const { return location.get(); }
    LocStore &ensureLocation();

    // The record follows the value: copies copy it, moves move it; a plain value gives none.
    void copyLocationFrom(const VarStore &other);
    void moveLocationFrom(VarStore &other);

private:
    static JsonVarStore *located(VarStore *value)
    {
        return value != nullptr && value->isJsonValue() ? static_cast<JsonVarStore *>(value) : nullptr;
    }

    std::unique_ptr<LocStore> location;
};
