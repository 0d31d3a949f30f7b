/*
 * Passes questions about query values to a recogniser that another layer installs as one shared
 * atomic pointer, and can remember the answers for a sheet. Both ways of asking take a range of a
 * larger text, hand over only that range and turn the answer back into an offset in the larger
 * text. Until a pointer is stored, the answer is npos.
 */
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

size_t QueryValueMemo::recognise(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end)
{
    if (begin >= end || end > text.size())
        return std::wstring_view::npos;
    const std::wstring_view value = text.substr(begin, end - begin);
    size_t taken = std::wstring_view::npos;
    bool known = false;
    for (const Answer &answer : answers) {
        if (answer.kind == kind && answer.value == value) {
            taken = answer.taken;
            known = true;
            break;
        }
    }
    if (!known) {
        // Kept relative to the value, so it holds wherever that text recurs: 4 for "16/9" becomes
        // 24 when begin is 20. An npos is kept too.
        taken = recogniseQueryValueQuietly(kind, value, 0, value.size());
        // A sheet of many different values is searched no longer than this.
        constexpr size_t kKept = 64;
        if (answers.size() < kKept)
            answers.push_back({kind, std::wstring(value), taken});
    }
    return taken == std::wstring_view::npos ? taken : begin + taken;
}
