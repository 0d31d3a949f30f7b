#pragma once
// How many bytes one load of a FileStore reads at most. A source that never ends (a device, a
// pipe, a file that keeps growing) fails at the limit instead of filling the memory: the load
// fails with MessageId::loadTooLargeError. Documents get the default; the files of settings and
// rules the program reads set a smaller limit around their load.
#include <cstdint>

class FileStore;

inline constexpr int64_t kDocumentMaxBytes = int64_t{256} << 20;
inline constexpr int64_t kSettingsFileMaxBytes = int64_t{64} << 20;

// The limit of the loads on this thread while it lives; the one before comes back after.
class LoadLimit {
public:
    explicit LoadLimit(int64_t bytes);
    ~LoadLimit();
    LoadLimit(const LoadLimit &) = delete;
    LoadLimit &operator=(const LoadLimit &) = delete;

    // The limit now in force.
    static int64_t current();

private:
    int64_t previous;
};

// Whether the last load of the document failed for a source larger than the limit.
bool failedAsTooLarge(const FileStore &document);
// Whether the last load of the document failed for binary content.
bool failedAsBinary(const FileStore &document);
