#include "vocab/MediaTypes.h"

#include "core/StrStore.h"

void classifyMediaType(MediaTypeClass &result, const StrStore &)
{
    result.replacement = nullptr;
    result.problemFlags = 0;
    result.messageId = -1;
}

void explainMediaType(const MediaTypeClass &, StrStore &out, const StrStore &)
{
    out.clear();
}

bool checkExtensionMediaType(MediaTypeExtensionCheck &)
{
    return true;
}
