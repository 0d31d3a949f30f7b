#pragma once
// Base of every engine handle: its slot in the handle table and its kind.
#include <atomic>
#include <cstdint>

class ValidatorBaseClass {
public:
    enum Kind : int32_t { kindConfig = 0, kindJob = 1, kindResult = 2 };

    explicit ValidatorBaseClass(int32_t handleKind);
    virtual ~ValidatorBaseClass();
    ValidatorBaseClass(const ValidatorBaseClass &) = delete;
    ValidatorBaseClass &operator=(const ValidatorBaseClass &) = delete;

    int64_t getHandle() const { return handle; }
    void setHandle(int64_t index) { handle = index; }
    int32_t getKind() const { return kind; }
    // "config", "job", "result", "not set" for -1, anything else "error?? unknown type".
    static const wchar_t *kindName(int32_t kind);
    const wchar_t *getTypeName() const { return kindName(kind); }

    int64_t handle = -1;
    int32_t kind;
    std::atomic<int32_t> lockCount;
    uint8_t pendingFree = 0;
};
