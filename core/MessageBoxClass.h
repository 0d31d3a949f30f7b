#pragma once
// Parameters of one console message box, made on the caller's stack.
#include <cstdint>
#include <memory>

#include "core/StrStore.h"

class MessageBoxClass {
public:
    enum Kind : int32_t { kindPlain = 0, kindInformation = 1, kindWarning = 2, kindError = 3 };

    MessageBoxClass();
    explicit MessageBoxClass(void *ownerHandle);
    ~MessageBoxClass();
    MessageBoxClass(const MessageBoxClass &) = delete;
    MessageBoxClass &operator=(const MessageBoxClass &) = delete;

    void setOwner(void *ownerHandle);
    // Flag 1 adds 0x40 and flag 2 adds 1 to the box flags; flag 4 makes it information,
    // otherwise flag 8 a warning.
    void setDetails(const wchar_t *text, int flags);
    void setInfoDetails(const wchar_t *text, int flags) { setDetails(text, flags | 4); }
    void setWarningDetails(const wchar_t *text, int flags) { setDetails(text, flags | 8); }
    // For n == 1 warns that unsaved changes will be lost.
    void addUnsavedNote(int n);

    bool hasDetails() const { return detailText && detailText->isNotEmpty(); }

    std::unique_ptr<StrStore> detailText;
    int32_t kind = kindPlain;
    int32_t boxFlags = 1;
    void *owner = nullptr;
    uint8_t ownerSet = 0;
};
