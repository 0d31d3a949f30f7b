#include "css/syntax/QueryValues.h"

#include <atomic>

namespace {

// Every engine installs the same function, so that concurrent runs store one value.
std::atomic<QueryValueRecogniser> installed{nullptr};

}  // namespace

void setQueryValueRecogniser(QueryValueRecogniser recogniser)
{
    installed.store(recogniser);
}

size_t recogniseQueryValueQuietly(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end)
{
    const QueryValueRecogniser recogniser = installed.load();
    if (recogniser == nullptr || begin >= end || end > text.size())
        return std::wstring_view::npos;
    const size_t taken = recogniser(kind, text.substr(begin, end - begin));
    return taken == std::wstring_view::npos ? taken : begin + taken;
}
