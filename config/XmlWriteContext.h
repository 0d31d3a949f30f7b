#pragma once
// State of one markup write: where the lines go, the indentation level and the writing flags.
#include <cstdint>

#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class FileStore;

class XmlWriteContext {
public:
    enum : uint32_t {
        writeUtf8Declaration = 0x01,  // "<?xml ... UTF-8 ...?>" first (then cleared)
        writeDeclarationText = 0x02,  // the context's declaration text first (then cleared)
        writeOutline = 0x04,          // outline: no texts, no attributes, bars for indentation
        writeSourceLines = 0x08,      // outline: " (line)" after tags with a known source line
        writeCompact = 0x10,          // an end tag that would start a line follows after a space
        writeMarkImplied = 0x20,      // outline: " (i)" for implied start and end tags
    };

    XmlWriteContext(FileStore *output, int32_t level, uint32_t flags);
    ~XmlWriteContext();
    XmlWriteContext(const XmlWriteContext &) = delete;
    XmlWriteContext &operator=(const XmlWriteContext &) = delete;

    void setDeclaration(const wchar_t *text);
    bool isOutline() const { return (flags & writeOutline) != 0; }
    // Records the place for the line now being written unless that line has one already.
    void mapLine(const LocStore &location);

    FileStore *output;
    int32_t level;
    uint32_t flags;
    StrStoreInline prefix;
    StrStore *declaration = nullptr;                    // owned
    PointerArrayManagerT<LocStore> *lineMap = nullptr;  // not owned
};

// 1: "<?xml version=\"1.0\"?>"; 2: the same with encoding="UTF-8"; otherwise null.
const wchar_t *getXmlDeclaration(int kind);
