#pragma once
// A rule program: its source, its status record and the table of the user functions it
// defines. Until the rule language exists the program is kept as source; the function table
// is found by scanning for "function NAME" outside comments and string literals.
#include <cstdint>
#include <memory>

#include "core/ErrorStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class ZrProgramStore {
public:
    // Flag 1 without a status: the store makes and owns a status record of its own.
    ZrProgramStore(ErrorStore *status, int flags);
    ZrProgramStore(const ZrProgramStore &) = delete;
    ZrProgramStore &operator=(const ZrProgramStore &) = delete;
    ~ZrProgramStore();

    // Takes the program text; flag 1 also builds the user-function table. Problems go into
    // the status record, never thrown.
    void tokenize(const StrStoreEx &source, int flags);

    // A new store that shows this one's program without owning it; it must not outlive this.
    ZrProgramStore *attach() const;

    ErrorStore *getStatus() const { return status; }
    const StrStoreEx &getSource() const;
    // User functions in source order; the value is the offset of the name in the source
    // (the token index of the parameter list once the tokenizer exists).
    uint64_t getFunctionCount() const;
    const StrStore *getFunctionName(uint64_t index) const;
    bool hasFunction(const wchar_t *name) const;

private:
    void buildFunctionTable();

    ErrorStore *status = nullptr;
    bool ownsStatus = false;
    const ZrProgramStore *viewOf = nullptr;
    StrStoreEx source;
    PointerArrayManagerT<StrIntPair> functions;
};
