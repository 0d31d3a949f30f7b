#include "engine/StyleObjectLink.h"

#include <atomic>

namespace {
std::atomic<const StyleObjectCalls *> theCalls{nullptr};
}

void setStyleObjectCalls(const StyleObjectCalls &calls)
{
    // Installed once per process, before the first run.
    static StyleObjectCalls installed;
    installed = calls;
    theCalls.store(&installed);
}

const StyleObjectCalls *styleObjectCalls()
{
    return theCalls.load();
}
