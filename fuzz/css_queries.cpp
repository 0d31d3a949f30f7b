// Any bytes as a condition of the query grammars, in process and without an engine: the first
// byte picks the grammar (a media query list as a prelude or an attribute, a container, supports
// or style() condition, a source size list) and the reporter's options; the rest is the text.
// Invariants: the same text checked twice gives the same messages and answer, and every message
// stands inside the text (or names the whole of it).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/CheckMessage.h"
#include "css/syntax/QueryGrammar.h"
#include "css/values/StyleQueryValues.h"
#include "fuzz/DefaultArguments.h"

namespace {

struct Seen {
    int message;
    size_t begin, end;
    bool operator==(const Seen &) const = default;
};

class RecordingReporter : public StyleReporter {
public:
    RecordingReporter(size_t length, uint8_t pick) : length(length), pick(pick) {}
    int32_t report(CheckMessage message, int32_t, const CheckArgs &, CheckParts, const StylePlace &at) override
    {
        place(at.begin, at.end);
        seen.push_back({static_cast<int>(message), at.begin, at.end});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &, const StylePlace &at) override
    {
        place(at.begin, at.end);
        seen.push_back({-number, at.begin, at.end});
    }
    int64_t bumpCounter(const wchar_t *, int64_t) override { return ++count; }
    bool holds(StyleRunQuestion question) const override
    {
        switch (question) {
        case StyleRunQuestion::referenceLinks: return (pick & 0x8) != 0;
        case StyleRunQuestion::standardsCompliant: return (pick & 0x10) != 0;
        case StyleRunQuestion::compatibilityNotes: return (pick & 0x20) != 0;
        case StyleRunQuestion::accessibilityChecking: return (pick & 0x40) != 0;
        default: return false;
        }
    }
    void checkQueryFunction(size_t begin, size_t end, bool, bool) override { place(begin, end); }
    void queueConditionDeclaration(size_t nameBegin, size_t, size_t, size_t valueEnd) override
    {
        place(nameBegin, valueEnd);
    }

    std::vector<Seen> seen;

private:
    void place(size_t begin, size_t end) const
    {
        if (begin == std::wstring_view::npos && end == std::wstring_view::npos)
            return;
        if (begin > end || end > length + 1)
            std::abort();
    }
    size_t length;
    uint8_t pick;
    int64_t count = 0;
};

bool run(std::wstring_view text, uint8_t pick, StyleReporter &reporter)
{
    switch (pick % 7) {
    case 0: return checkMediaQueryList(text, 1, reporter);
    case 1: return checkMediaQueryList(text, 0, reporter);
    case 2: return checkContainerCondition(text, reporter);
    case 3: return checkSupportsCondition(text, reporter);
    case 4: return checkStyleConditionText(text, reporter, (pick & 0x80) != 0);
    case 5: return checkSupportsArgumentText(text, reporter);
    default: {
        SourceSizeContext context;
        context.element = (pick & 0x80) != 0 ? SourceSizeContext::img : SourceSizeContext::source;
        context.lazyLoading = (pick & 0x40) != 0;
        context.heights = (pick & 0x20) != 0;
        return checkSourceSizeList(text, context, reporter);
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Feature values and sizes are judged by the value recognisers, as in a run.
    static const bool installed = (installQueryValueRecogniser(), true);
    (void)installed;
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    // One character per byte: the grammars read ASCII; other characters are identifier characters.
    const std::wstring text(data + 1, data + size);
    RecordingReporter first(text.size(), pick), second(text.size(), pick);
    const bool a = run(text, pick, first);
    const bool b = run(text, pick, second);
    if (a != b || !(first.seen == second.seen))
        std::abort();
    return 0;
}
