#pragma once
// One check of a document's raw bytes before they are converted: NUL bytes when the character
// set is unknown, strict UTF-8 for code page 65001. Failures leave one user-facing explanation.
#include <cstdint>

class ErrorStore;

class DocumentByteCheck {
public:
    static constexpr uint32_t resultNulByte = 1;

    DocumentByteCheck(const void *data, uint64_t size, int32_t codePage);
    DocumentByteCheck(const DocumentByteCheck &) = delete;
    DocumentByteCheck &operator=(const DocumentByteCheck &) = delete;
    ~DocumentByteCheck();

    // True when the bytes pass; other code pages than 0 and 65001 always pass.
    bool check();
    // check(), and on failure the errors hold the text shown to the user.
    bool checkAndExplain();
    ErrorStore *getErrors();
    uint32_t getResults() const { return results; }

private:
    void freeErrors();

    const unsigned char *data;
    uint64_t size;
    ErrorStore *errors = nullptr;
    int32_t codePage;
    uint32_t results = 0;
};
