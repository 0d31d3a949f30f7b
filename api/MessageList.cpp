#include "api/MessageList.h"

#include <algorithm>

#include "api/MessageClass.h"

MessageList::~MessageList()
{
    clear();
}

bool MessageList::Chunk::fits(uint32_t handle) const
{
    if (runs)
        return runCount == 0 || (runs == 1 && runCount == 1) || handleAt(runCount) == handle;
    if (wide)
        return false;
    if (cells.empty())
        return true;
    const int64_t step = int64_t{handle} - int64_t{base};
    return step >= INT16_MIN && step <= INT16_MAX;
}

bool MessageList::Chunk::takeRuns(const Chunk &from, size_t first, size_t last)
{
    const size_t n = last - first;
    if (n < 2) {
        firsts[0] = n ? from.handleAt(first) : 0;
        step = 0;
    } else {
        size_t found = 0;
        uint32_t foundStep = 0;
        for (size_t r = 1; r <= kMostRuns && found == 0; r++) {
            // Fewer than two of each run would be runs by chance: the next insert would undo them.
            if (r > 1 && n < 2 * r)
                break;
            const uint32_t s = from.handleAt(first + r) - from.handleAt(first);
            // The last handle first: most chunks that are not runs fail there, with no walk.
            const size_t end = n - 1;
            if (from.handleAt(last - 1) != from.handleAt(first + end % r) + s * static_cast<uint32_t>(end / r))
                continue;
            size_t i = first + r;
            while (i < last && from.handleAt(i) - from.handleAt(i - r) == s)
                i++;
            if (i == last) {
                found = r;
                foundStep = s;
            }
        }
        if (found == 0)
            return false;
        uint32_t heads[kMostRuns] = {};
        for (size_t r = 0; r < found; r++)
            heads[r] = from.handleAt(first + r);
        std::copy(heads, heads + kMostRuns, firsts);
        step = foundStep;
        runs = static_cast<uint8_t>(found);
    }
    if (n < 2)
        runs = 1;
    runCount = static_cast<uint32_t>(n);
    wide = false;
    std::vector<uint16_t>().swap(cells);
    return true;
}

bool MessageList::Chunk::settleIntoRuns()
{
    return runs || takeRuns(*this, 0, size());
}

void MessageList::Chunk::toCells()
{
    const size_t n = runCount;
    bool narrow = true;
    const uint32_t from = n ? handleAt(0) : 0;
    for (size_t i = 0; i < n && narrow; i++) {
        const int64_t offset = int64_t{handleAt(i)} - int64_t{from};
        narrow = offset >= INT16_MIN && offset <= INT16_MAX;
    }
    std::vector<uint16_t> made;
    made.reserve(narrow ? n + 1 : 2 * (n + 1));
    for (size_t i = 0; i < n; i++) {
        const uint32_t handle = handleAt(i);
        if (narrow)
            made.push_back(static_cast<uint16_t>(handle - from));
        else {
            made.push_back(static_cast<uint16_t>(handle));
            made.push_back(static_cast<uint16_t>(handle >> 16));
        }
    }
    cells.swap(made);
    base = from;
    wide = !narrow;
    runs = 0;
    runCount = 0;
}

void MessageList::Chunk::widen()
{
    std::vector<uint16_t> whole;
    whole.reserve(std::max(cells.capacity(), cells.size() + 1) * 2);
    for (size_t i = 0; i < cells.size(); i++) {
        const uint32_t handle = handleAt(i);
        whole.push_back(static_cast<uint16_t>(handle));
        whole.push_back(static_cast<uint16_t>(handle >> 16));
    }
    cells.swap(whole);
    wide = true;
}

void MessageList::Chunk::insert(size_t i, uint32_t handle)
{
    if (runs) {
        if (i == runCount && fits(handle)) {
            if (runCount == 0)
                firsts[0] = handle;
            else if (runCount == 1)
                step = handle - firsts[0];
            runCount++;
            return;
        }
        toCells();
    }
    if (!wide && cells.empty())
        base = handle;
    if (!wide && !fits(handle))
        widen();
    if (!wide) {
        cells.insert(cells.begin() + static_cast<ptrdiff_t>(i), static_cast<uint16_t>(handle - base));
        return;
    }
    const uint16_t pair[2] = {static_cast<uint16_t>(handle), static_cast<uint16_t>(handle >> 16)};
    cells.insert(cells.begin() + static_cast<ptrdiff_t>(2 * i), pair, pair + 2);
}

std::unique_ptr<MessageList::Chunk> MessageList::copyOf(const Chunk &from, size_t first, size_t last, size_t room)
{
    auto copy = std::make_unique<Chunk>();
    if (copy->takeRuns(from, first, last))
        return copy;
    bool narrow = true;
    const uint32_t base = first < last ? from.handleAt(first) : 0;
    for (size_t i = first; i < last && narrow; i++) {
        const int64_t step = int64_t{from.handleAt(i)} - int64_t{base};
        narrow = step >= INT16_MIN && step <= INT16_MAX;
    }
    copy->runs = 0;
    copy->wide = !narrow;
    copy->cells.reserve(narrow ? room : 2 * room);
    for (size_t i = first; i < last; i++)
        copy->insert(i - first, from.handleAt(i));
    return copy;
}

size_t MessageList::chunkOf(uint64_t index, uint64_t &start) const
{
    // Descends the tree: the chunks whose sizes sum to at most the index lie before it.
    const size_t n = chunks.size();
    size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    size_t before = 0;
    uint64_t sum = 0;
    for (; step > 0; step /= 2) {
        if (before + step <= n && sum + sizes[before + step] <= index) {
            before += step;
            sum += sizes[before];
        }
    }
    if (before >= n) {
        // Past the last message: the end of the last chunk.
        before = n - 1;
        sum -= chunks[before]->size();
    }
    start = sum;
    return before;
}

MessageClass *MessageList::at(uint64_t index) const
{
    // Messages come mostly in order: the sorted insert probes the last chunk most.
    const Chunk &last = *chunks.back();
    const uint64_t lastStart = count - last.size();
    if (index >= lastStart)
        return recordOf(last.handleAt(index - lastStart));
    uint64_t start = 0;
    const Chunk &chunk = *chunks[chunkOf(index, start)];
    return recordOf(chunk.handleAt(index - start));
}

MessageClass *MessageList::at(uint64_t index, Probe &probe) const
{
    const Chunk &last = *chunks.back();
    const uint64_t lastStart = count - last.size();
    if (index >= lastStart)
        return recordOf(last.handleAt(index - lastStart));
    if (index - probe.start < probe.size)
        return recordOf(chunks[probe.chunk]->handleAt(index - probe.start));
    probe.chunk = chunkOf(index, probe.start);
    const Chunk &chunk = *chunks[probe.chunk];
    probe.size = chunk.size();
    return recordOf(chunk.handleAt(index - probe.start));
}

void MessageList::rebuildSizes()
{
    const size_t n = chunks.size();
    if (sizes.capacity() < n + 1)
        sizes.reserve(2 * (n + 1));
    sizes.assign(n + 1, 0);
    for (size_t i = 1; i <= n; i++) {
        sizes[i] += chunks[i - 1]->size();
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            sizes[parent] += sizes[i];
    }
}

void MessageList::insertAt(MessageClass *message, uint64_t index)
{
    if (index > count)
        index = count;
    if (chunks.empty()) {
        chunks.push_back(std::make_unique<Chunk>());
        rebuildSizes();
    }
    const uint32_t handle = messageSlotHandle(message);
    Chunk &tail = *chunks.back();
    if (index == count && !tail.fits(handle) && tail.size() >= kChunkLeast) {
        // The last chunk takes no more: it keeps room for what it holds only.
        if (!tail.settleIntoRuns())
            tail.cells.shrink_to_fit();
        auto next = std::make_unique<Chunk>();
        next->insert(0, handle);
        chunks.push_back(std::move(next));
        count++;
        rebuildSizes();
        return;
    }
    uint64_t start = 0;
    const size_t k = chunkOf(index, start);
    // The inserts moved on: those of a later pass leave a chunk complete.
    if (k != lastChunk && lastChunk < chunks.size())
        chunks[lastChunk]->settleIntoRuns();
    lastChunk = k;
    Chunk &chunk = *chunks[k];
    chunk.insert(static_cast<size_t>(index - start), handle);
    count++;
    for (size_t i = k + 1; i < sizes.size(); i += i & (~i + 1))
        sizes[i]++;
    if (chunk.size() > kChunkLimit)
        splitChunk(k, index == count - 1);
    else if (!chunk.runs && chunk.size() % kRunsCheckEvery == 0)
        chunk.settleIntoRuns();
}

// A split happens once per few hundred inserts: the tree is built anew for it. Messages come
// mostly in document order, so an append leaves the full chunk whole and starts a new one:
// halves would leave every chunk half full for good. Halves keep room for what they hold only:
// a half that takes no more messages (behind inserts that move on, as those of a message a
// few places before the last do) held room for twice its messages.
void MessageList::splitChunk(size_t k, bool appended)
{
    Chunk &full = *chunks[k];
    const size_t n = full.size();
    const size_t half = appended ? n - 1 : n / 2;
    const size_t room = appended ? kChunkLimit + 1 : half;
    std::unique_ptr<Chunk> upper = copyOf(full, half, n, appended ? kChunkLimit + 1 : n - half);
    if (full.runs) {
        full.runCount = static_cast<uint32_t>(half);
    } else if (full.wide) {
        // Its half may be narrow again.
        chunks[k] = copyOf(full, 0, half, room);
    } else if (!full.takeRuns(full, 0, half)) {
        full.cells.resize(half);
        // The first chunk grew by doubling; a chunk needs room for one past its limit only.
        if (full.cells.capacity() > room) {
            std::vector<uint16_t> fitted;
            fitted.reserve(room);
            fitted.assign(full.cells.begin(), full.cells.end());
            full.cells.swap(fitted);
        }
    }
    chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(k + 1), std::move(upper));
    rebuildSizes();
}

void MessageList::clear()
{
    for (auto &chunk : chunks)
        for (size_t i = 0, n = chunk->size(); i < n; i++)
            delete recordOf(chunk->handleAt(i));
    chunks.clear();
    sizes.clear();
    count = 0;
    lastChunk = SIZE_MAX;
}

std::vector<MessageClass *> MessageList::releaseAll()
{
    std::vector<MessageClass *> out;
    out.reserve(count);
    for (auto &chunk : chunks)
        for (size_t i = 0, n = chunk->size(); i < n; i++)
            out.push_back(recordOf(chunk->handleAt(i)));
    chunks.clear();
    sizes.clear();
    count = 0;
    lastChunk = SIZE_MAX;
    return out;
}

void MessageList::shrinkToFit()
{
    for (auto &chunk : chunks)
        if (!chunk->settleIntoRuns())
            chunk->cells.shrink_to_fit();
    chunks.shrink_to_fit();
    sizes.shrink_to_fit();
}
