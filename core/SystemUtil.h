#pragma once
// Small shared helpers: key-name tables, bounded copies, NUL tests, files on wide paths,
// bit counts, random numbers, pauses and console lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A table of these ends with an entry whose text is null or empty.
struct KeyName {
    const wchar_t *text;
    int32_t key;
};

// The text of the first entry with that key, or null.
const wchar_t *findKeyName(const KeyName *table, int32_t key);

// Copies src with its terminator when it fits in capacity characters; otherwise copies the first
// capacity - 1 characters, terminates and returns false. Capacity 0 writes nothing.
bool copyWideBounded(wchar_t *dst, const wchar_t *src, size_t capacity);

// True when one of the first count units is 0; false for a null pointer.
bool containsNul8(const uint8_t *units, size_t count);
bool containsNul16(const uint16_t *units, size_t count);
bool containsNul32(const uint32_t *units, size_t count);

// Opens a file whose path and mode are wide texts, passed to fopen as UTF-8. Null when the open
// fails, also for a path that is not valid Unicode (errno EILSEQ).
FILE *openFileW(const wchar_t *path, const wchar_t *mode);

// The error of openRegularFileW for something that is neither a regular file nor a folder (a
// FIFO, a device, a socket); no error number of the system has that value.
inline constexpr int kErrorNotRegularFile = 0x7FFF0001;

// Opens a file of settings or rules for reading, in binary. The open does not wait (that of a
// FIFO would wait for a writer) and only a regular file is kept: null otherwise, with errno the
// open's error, EISDIR for a folder, or kErrorNotRegularFile.
FILE *openRegularFileW(const wchar_t *path);

// The reason of an openRegularFileW failure in words: the system's text for its error ("No such
// file or directory"), or "not a regular file".
std::string openErrorText(int error);

// Whether something (a file, a folder, ...) has that name; false for a path that is not valid
// Unicode.
bool pathExistsW(const wchar_t *path);

inline constexpr int kDeleteAttempts = 5;
inline constexpr int kDeleteRetryPauseMs = 250;

// Removes the file, trying up to attempts times with a pause after each failure. False for a null
// or empty path, and when the file was not removed.
bool deleteFileWithRetry(const wchar_t *path, int attempts = kDeleteAttempts, int pauseMs = kDeleteRetryPauseMs);

// Renames or moves a file; false on any failure.
bool renameFile(const wchar_t *from, const wchar_t *to);

uint32_t countBits(uint64_t value);

// Seeds the C library's generator with the current time, once per process.
void seedRandomOnce();

// rand() modulo bound; 0 for a bound of 0 or less.
int32_t randomBelow(int32_t bound);

inline constexpr int64_t kStdoutHandle = -11;
inline constexpr int64_t kStderrHandle = -12;

// Writes the text as one line to the standard output (handle -11) or error (-12); other handles
// write nothing. Flags bit 0 puts the local date and time and ": " in front.
void printToConsole(const wchar_t *text, int64_t handle, int flags);

// Pauses the calling thread; 0 or less returns at once.
void sleepMs(int32_t milliseconds);
