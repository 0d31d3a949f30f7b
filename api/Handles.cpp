/*
 * Creates, finds, locks and frees the objects behind handles. Creation starts the engine, makes
 * the object, stores it in a slot under the table's lock and then sets up a configuration; if that
 * set-up fails, the handle is freed again. Freeing and unlocking work as a pair through lockCount
 * and pendingFree. The mutex is recursive because an unlock in ZEQHandle can call ZEQFreeHandle
 * while it already holds the lock.
 */
#include "api/Handles.h"

#include <mutex>
#include <new>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/EngineState.h"
#include "api/HandleTable.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/ValidatorBaseClass.h"
#include "core/Exception.h"
#include "core/TextRows.h"

namespace {

// The table's lock, or none before start-up (there is nothing to guard then).
std::unique_lock<std::recursive_mutex> lockHandleTable()
{
    EngineState *state = EngineState::instance();
    return state ? std::unique_lock<std::recursive_mutex>(state->handleTableMutex)
                 : std::unique_lock<std::recursive_mutex>();
}

ValidatorBaseClass *makeHandleObject(uint32_t flags)
{
    // Flags 0x3 therefore make a configuration, not a job. Flags without a kind, such as 0x8
    // alone, give null, which storeNewHandle answers with -2.
    if (flags & kNewConfiguration)
        return new ConfigClass;
    if (flags & kNewJob)
        return new JobClass;
    if (flags & kNewResult)
        return new ResultClass;
    return nullptr;
}

// A shared configuration becomes the engine's current one when there is none yet; a private
// one never does and is never saved back. Answers the handle or a negative code.
int64_t setUpConfiguration(EngineState &state, ConfigClass &config, uint32_t flags)
{
    int64_t handle = config.handle;
    if (flags & kNewPrivate)
        config.setUpdated();
    else if (state.currentConfigIndex() == -1)
        state.setCurrentConfiguration(handle, &config);
    // The load flag counts only together with this one: 0x11 returns here, while 0x19 reads the
    // settings and then loads the file.
    if ((flags & kNewReadStoredSettings) == 0)
        return handle;
    // Looks the handle up in the table, so the object must already be stored when set-up runs.
    if (ZEQReadFromRegistry(handle) != handle)
        return ZEQReportError(-4, L"ZEQGetNewHandle", L"ZEQReadFromRegistry() failed");
    if ((flags & kNewLoadConfiguration) && ZEQHTMLConfiguration(nullptr, handle, 1) < 0)
        return ZEQReportError(-5, L"ZEQGetNewHandle",
                              textRow(TextRow::handlesZeqhtmlconfigurationFailedLoadingConfigurationFile));
    return handle;
}

int64_t freeOne(HandleTable &table, int64_t handle)
{
    ValidatorBaseClass *object = table.get(handle);
    if (object == nullptr)
        return handle;
    // Tested before the slot is emptied: a locked object has to stay reachable by its handle, or
    // the later unlock could not find it and its pendingFree mark.
    if (object->lockCount.load() > 0) {
        object->pendingFree = 1;
        return handle;
    }
    // The slot is emptied before the delete, so the table does not keep a pointer to a deleted
    // object.
    if (table.take(handle) != object)
        return ZEQError(-3, L"ZEQFreeHandle", kReasonSetPointerFailed);
    delete object;
    return handle;
}

}  // namespace

ValidatorBaseClass *getHandle(int64_t index)
{
    HandleTable *table = HandleTable::instance();
    return table ? table->get(index) : nullptr;
}

ValidatorBaseClass *getHandleOfType(int64_t index, int kind)
{
    ValidatorBaseClass *object = getHandle(index);
    return object && object->kind == kind ? object : nullptr;
}

namespace {

// Running out of memory here is answered by the caller, storeMadeHandle.
int64_t storeNewHandle(ValidatorBaseClass *object, uint32_t flags)
{
    // Neither pointer is tested for null; storeMadeHandle has run ZEQEnsureEngine before this.
    EngineState *state = EngineState::instance();
    HandleTable *table = HandleTable::instance();
    if (object == nullptr)
        return ZEQError(-2, L"ZEQGetNewHandle", kReasonNoMemory);
    // Held from the search for a slot until set-up is done, so no other holder of this lock can
    // take the same slot or free the new object in between.
    std::unique_lock<std::recursive_mutex> hold(state->handleTableMutex);
    int64_t slot = table->findFree();
    // With slots 0 to 7 all taken the new index is 8, one past the end, and setAt enlarges the
    // table.
    if (slot < 0)
        slot = table->getCount();
    bool stored = false;
    try {
        stored = table->setAt(slot, object, true);
    } catch (const Exception &) {
    } catch (const std::bad_alloc &) {
    }
    // Both exceptions above end here with stored still false. The table did not take the object,
    // so it is deleted here.
    if (!stored) {
        delete object;
        return ZEQError(-3, L"ZEQGetNewHandle", kReasonSetPointerFailed);
    }
    object->handle = slot;
    int64_t result = slot;
    if (object->kind == ValidatorBaseClass::kindConfig)
        result = setUpConfiguration(*state, *static_cast<ConfigClass *>(object), flags);
    hold.unlock();
    // The object is in the table by now, so it is removed through its handle; the caller gets the
    // error code and not the slot.
    if (result < 0)
        ZEQFreeHandle(slot, 0);
    return result;
}

// The object is made once the engine is up; making it may run out of memory too.
template <typename Make>
int64_t storeMadeHandle(Make make, uint32_t flags)
{
    try {
        ZEQEnsureEngine();
        return storeNewHandle(make(), flags);
    } catch (const std::bad_alloc &) {
        return ZEQError(-2, L"ZEQGetNewHandle", kReasonNoMemory);
    }
}

}  // namespace

int64_t ZEQGetNewHandle(uint32_t flags)
{
    return storeMadeHandle([flags] { return makeHandleObject(flags); }, flags);
}

// Only kNewConfiguration is passed on, so the copy counts as shared: it becomes the current
// configuration when there is none, and no stored settings are read.
int64_t newConfigurationCopy(const ConfigClass &source)
{
    return storeMadeHandle([&source] { return new ConfigClass(source, ConfigClass::OptionGroupsOf::source); },
                           kNewConfiguration);
}

int64_t ZEQFreeHandle(int64_t handle, uint32_t options)
{
    HandleTable *table = HandleTable::instance();
    if (table == nullptr)
        return (options & 1) ? 0 : handle;
    std::unique_lock<std::recursive_mutex> hold = lockHandleTable();
    if ((options & 1) == 0)
        return freeOne(*table, handle);
    // Locked handles are only marked and keep their slots, so the table need not be empty after a
    // successful pass. The first negative answer stops it.
    for (int64_t i = 0; i < table->getCount(); i++) {
        if (table->get(i) != nullptr && freeOne(*table, i) < 0)
            return ZEQReportError(-4, L"ZEQFreeHandle", textRow(TextRow::handlesRecursiveCallZeqfreehandleFailed));
    }
    return 0;
}

int64_t ZEQHandle(int64_t handle, uint32_t flags)
{
    std::unique_lock<std::recursive_mutex> hold = lockHandleTable();
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return handle;
    int64_t result = handle;
    if (flags & kHandleLock)
        object->lockCount.fetch_add(1);
    if (flags & kHandleUnlock) {
        // fetch_sub answers the old count. Unlocking at 0 leaves -1, which is put back to 0 and
        // reported; with both flags given, the count goes from 0 to 1 and back without an error.
        if (object->lockCount.fetch_sub(1) - 1 < 0) {
            object->lockCount.exchange(0);
            result = ZEQReportError(-1, L"ZEQHandle", textRow(TextRow::handlesTriedUnlockHandleIsnT));
        }
        // The count is 0 here, so freeOne deletes the object instead of marking it again. The
        // object must not be touched after this call.
        if (object->pendingFree && object->lockCount.load() <= 0) {
            object->pendingFree = 0;
            ZEQFreeHandle(handle, 0);
        }
    }
    return result;
}

int64_t ZEQReadFromRegistry(int64_t handle)
{
    if (getHandleOfType(handle, ValidatorBaseClass::kindConfig) == nullptr)
        return ZEQError(-1, L"ZEQReadFromRegistry", kReasonBadHandle);
    return handle;
}
