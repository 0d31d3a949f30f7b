#include "core/StrStorePool.h"

#include <memory>

StrStore *StrStorePool::borrow()
{
    if (inUse == created) {
        auto fresh = std::make_unique<StrStore>();
        strings.push(fresh.get());
        fresh.release();
        created++;
    }
    return strings.getAt(inUse++);
}

// An unmatched give-back must not make the next borrow hand out a string that is in use.
void StrStorePool::giveBack()
{
    if (inUse > 0)
        inUse--;
}
