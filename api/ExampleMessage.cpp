/*
 * Copies a stored message's text into a configuration entry that has none yet. The installed walk
 * hands each store to findIn along with a Search on the caller's stack; the entry is written only
 * when the walk has left a message there.
 */
#include "api/ExampleMessage.h"

#include <atomic>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/ZrNodeClass.h"

namespace {

std::atomic<ResultStoreWalk> theWalk{nullptr};

struct Search {
    int32_t id;
    MessageClass *found = nullptr;
};

bool findIn(MsgStore *store, void *context)
{
    auto &search = *static_cast<Search *>(context);
    if (store)
        search.found = store->findById(search.id);
    // False ends the walk, so a later store cannot overwrite the first hit; a null store just lets
    // it go on.
    return search.found == nullptr;
}

}  // namespace

ResultStoreWalk setResultStoreWalk(ResultStoreWalk walk)
{
    return theWalk.exchange(walk);
}

void copyExampleMessage(ZrNodeClass *entry, int32_t id)
{
    if (!entry)
        return;
    const StrStore *existing = entry->getAttributeValue(L"examplemsg", 1);
    if (existing && existing->isNotEmpty())
        return;
    ResultStoreWalk walk = theWalk.load();
    if (!walk)
        return;
    Search search{id};
    walk(&findIn, &search);
    if (search.found)
        entry->setAttribute(L"examplemsg", search.found->getText(), 1);
}
