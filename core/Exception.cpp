#include "core/Exception.h"

#include "core/OutOfMemory.h"

Exception::Exception(const wchar_t *text) : text(text ? text : L"") {}

Exception::~Exception() = default;

// Counted before the text is copied: giving the reserve back first leaves room for the copy.
EOutOfMemoryError::EOutOfMemoryError(const wchar_t *text) : Exception((noteOutOfMemory(), text)) {}

EOutOfMemoryError::~EOutOfMemoryError() = default;

void rethrowWithCode(uint64_t code, const Exception &caught)
{
    std::wstring text = std::to_wstring(code);
    text += L": *** ";
    text += caught.getName();
    text += L" ***: ";
    text += caught.getText();
    throw Exception(text.c_str());
}
