#include "engine/StyleLink.h"

#include <atomic>

namespace {
std::atomic<const StyleCheckerCalls *> theCalls{nullptr};
}

void setStyleCheckerCalls(const StyleCheckerCalls &calls)
{
    // Installed once per process, before the first run.
    static StyleCheckerCalls installed;
    installed = calls;
    theCalls.store(&installed);
}

const StyleCheckerCalls *styleCheckerCalls()
{
    return theCalls.load();
}
