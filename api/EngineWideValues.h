#pragma once
// Values of the engine as a whole (its version, texts a host hands over, names of job and
// message types, path mapping and text and CSS-database services) and the small interface
// functions that read no handle's values. None throws; failures print "Error in ...(): ...".
#include <cstdint>

int32_t ZEQGetInteger3(int32_t id, int32_t *out);
int32_t ZEQSetInteger3(int32_t id, int64_t value);
int64_t ZEQGetInteger3Value(int32_t id);

const wchar_t *ZEQGetString3W(int32_t id);
int32_t ZEQSetString3W(int32_t id, const wchar_t *text);
int32_t ZEQSetString3(int32_t id, const char *utf8);
const wchar_t *ZEQGetString5W(int32_t id, const wchar_t *text);
const wchar_t *ZEQGetString6W(int32_t id, int32_t number);
int32_t ZEQSetString7W(int32_t id);
int32_t ZEQSetString7(int32_t id, const char *text1, const char *text2);

// The empty text for 31001; for another id null, with -6 in code when one is given.
const wchar_t *ZEQGetStringById(int32_t id, int64_t *code = nullptr);
int32_t ZEQUnsupported(int32_t id);
int32_t ZEQUnsupported2(int32_t id, const wchar_t *text, int64_t number);
int32_t ZEQUnsupported2A(int32_t id, const char *utf8, int64_t number);
int32_t ZEQIdle();

// Operation bit 1 copies the option groups of the source configuration into the target.
int32_t ZEQHandleOperation(int64_t source, int64_t target, int32_t operation);
// Writes no options on this platform; answers the handle of a configuration.
int64_t ZEQWriteToRegistry(void *owner, int64_t handle, int32_t flags);

// One value of the rule array "_BatchWizard" of a result's run.
struct ZEQBatchRecord {
    int32_t kind = 0;  // 0 none, 1 no such value, 2 text, 3 integer, 4 floating number
    const wchar_t *text = nullptr;
    int64_t length = 0;
    int32_t integer = 0;
    float number = 0;
};
int32_t ZEQBatchResult(int64_t result, const wchar_t *key, ZEQBatchRecord *record);

class StrStore;
// The path-mapping look-up (PathMapping.h) over the "pathmapcfg" entries of the current
// configuration's link-checker tree.
bool lookUpConfiguredPathMapping(const wchar_t *text, bool preferWebTarget, StrStore &target, StrStore &prefix);

// The engine's version texts and numbers.
inline constexpr int32_t kEngineVersionNumber = 260020;
inline constexpr const wchar_t *kEngineVersionText = L"26.0020";
inline constexpr const wchar_t *kEngineShortVersionText = L"2026";
