#pragma once
// Reusable temporary strings for the rule interpreter: handed out last in, first out, and kept
// until the pool goes. A borrowed string still holds its previous borrower's text.
#include <cstdint>

#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

class StrStorePool {
public:
    StrStorePool() = default;
    StrStorePool(const StrStorePool &) = delete;
    StrStorePool &operator=(const StrStorePool &) = delete;

    StrStore *borrow();
    void giveBack();

    uint64_t getInUse() const { return inUse; }
    uint64_t getCreated() const { return created; }

private:
    uint64_t inUse = 0;
    uint64_t created = 0;
    PointerArrayManagerT<StrStore> strings;
};

// Borrows a string for the length of a scope.
class StrStorePoolScope {
public:
    explicit StrStorePoolScope(StrStorePool &pool) : pool(pool), string(pool.borrow()) {}
    ~StrStorePoolScope() { pool.giveBack(); }
    StrStorePoolScope(const StrStorePoolScope &) = delete;
    StrStorePoolScope &operator=(const StrStorePoolScope &) = delete;

    StrStore &get() const { return *string; }
    StrStore *operator->() const { return string; }

private:
    StrStorePool &pool;
    StrStore *string;
};
