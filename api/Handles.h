#pragma once
// Creating, looking up, locking and freeing the handles of the engine interface. Every function
// answers a handle or 0 and more on success and a negative code on failure, after writing an
// "Error in ...(): ..." line to the standard error; none throws to its caller.
#include <cstdint>

class ConfigClass;
class ValidatorBaseClass;

// Creation flags of ZEQGetNewHandle: the first kind of this order that is given wins.
enum NewHandleFlags : uint32_t {
    kNewConfiguration = 0x1,
    kNewJob = 0x2,
    kNewResult = 0x4,
    kNewReadStoredSettings = 0x8,  // configuration: read stored settings
    kNewLoadConfiguration = 0x10,  // with kNewReadStoredSettings: load the configuration file
    kNewPrivate = 0x20,            // configuration: never current, never saved back
};

// Flags of ZEQHandle; both may be given, the lock first.
enum HandleLockFlags : uint32_t { kHandleLock = 0x1, kHandleUnlock = 0x2 };

// The handle at the index when its kind is the one asked for (0 configuration, 1 job, 2 result);
// null otherwise, also for an index outside the table or before the engine started.
ValidatorBaseClass *getHandleOfType(int64_t index, int kind);
// The object at the index whatever its kind; null as above.
ValidatorBaseClass *getHandle(int64_t index);

// Makes a configuration, job or result and answers its handle: the lowest empty slot. Codes:
// -2 no kind given, -3 storing failed, -4 reading stored settings failed, -5 loading the
// configuration file failed.
int64_t ZEQGetNewHandle(uint32_t flags);
// ZEQGetNewHandle(kNewConfiguration) followed by copyFrom(source), in one step.
int64_t newConfigurationCopy(const ConfigClass &source);

// Frees the handle, or with option bit 1 every handle. A locked handle is only marked: the
// unlock that releases the last lock frees it. A handle that names nothing is no error and is
// answered unchanged. Answers the handle, 0 after freeing all, or a negative code.
int64_t ZEQFreeHandle(int64_t handle, uint32_t options);

// Locks and unlocks a handle (see HandleLockFlags). Answers the handle, or -1 after an unlock
// of a handle that was not locked (its count stays 0).
int64_t ZEQHandle(int64_t handle, uint32_t flags);

// Options are not stored outside the process on this platform: only checks that the handle is
// a configuration. Answers the handle or -1.
int64_t ZEQReadFromRegistry(int64_t handle);
