#pragma once
// The record of one link as a checker sees it: the link text in a normalised form, a short
// status, a status code, an explanation and the media type found in it. The checks work on
// the text alone: nothing is fetched or opened.
#include <cstdint>
#include <memory>

#include "core/StrStore.h"

class LinkClass {
public:
    // Status codes.
    enum : int32_t {
        statusNotChecked = 1,
        statusFailed = 23,
        statusPassed = 24,
        statusBadMediaType = 25,
    };
    // Status classes.
    enum : int32_t { classNotChecked = 1, classPassed = 2, classFailed = 3 };
    // Options of checkDataUri.
    enum : uint32_t { dataUriShortMessages = 0x1, dataUriCheckCharacters = 0x2 };
    // Part ids of getString.
    enum : int32_t { partDetails = 4, partMediaType = 8 };

    LinkClass();
    // Character references are decoded unless keepReferences.
    LinkClass(const wchar_t *text, bool keepReferences);
    LinkClass(const LinkClass &) = delete;
    LinkClass &operator=(const LinkClass &) = delete;
    ~LinkClass();

    // Back to "[not checked]"; without flag 1 also drops details and the media type.
    void reset(uint32_t flags);
    // Sets the text once (throws when it is already set). Flag 1 keeps character references.
    void SetString_NoCS(const wchar_t *text, uint32_t flags);

    // Checks a data: URI (null: the link's own text).
    void checkDataUri(const wchar_t *uri, uint32_t flags);
    // Checks the media type against the vocabulary and the link's file extension. On a finding
    // severity becomes 1 (warning) or 2 (error) and statusText the status, when there is one.
    void checkMediaType(int32_t &severity, StrStore &statusText);

    int32_t getStatusClass() const;
    bool isFailed() const { return getStatusClass() == classFailed; }
    int32_t getStatusCode() const { return statusCode; }
    const StrStore *getStatusText() const { return statusText; }
    // Id 4 the details, id 8 the media type before its first ';'; empty for a missing part.
    void getString(StrStore &out, int32_t id) const;

    void setStatus(int32_t code, const wchar_t *text);  // a null text keeps the status text
    void setStatus(int32_t code, const StrStore &text);
    void setDetails(const wchar_t *text);  // an empty text drops the details
    void setDetails(const StrStore &text);
    void setMediaType(const StrStore &text);

    const StrStore *getText() const { return &text; }
    const StrStore *getTextAsGiven() const { return &textAsGiven; }
    const StrStore *getMediaType() const { return mediaType; }
    const StrStore *getDetails() const { return details.get(); }
    bool hasMediaType() const { return mediaType != nullptr && mediaType->isNotEmpty(); }
    const wchar_t *getMediaTypeText() const;

private:
    void finding(int32_t code, const wchar_t *status, const StrStore &explanation);

    StrStore text;
    const StrStore *mediaType = nullptr;  // interned in the link media-type pool
    std::unique_ptr<StrStore> details;
    const StrStore *statusText = nullptr;  // interned in the link status pool
    int32_t statusCode = statusNotChecked;
    StrStore textAsGiven;
};

// out = the media type of a data: URI, empty when it has none.
void getDataUriMediaType(StrStore &out, const StrStore &uri);
