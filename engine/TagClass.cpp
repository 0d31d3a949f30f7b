#include "engine/TagClass.h"

#include <mutex>
#include <vector>

namespace {

// Enough for the engines of a few threads and their nested documents.
constexpr size_t kKeptRecords = 16;
// A record whose buffers grew past this many characters is freed instead of kept.
constexpr size_t kKeptCapacity = 16384;

struct TagRecordPool {
    TagRecordPool() { records.reserve(kKeptRecords); }
    std::mutex mutex;
    std::vector<std::unique_ptr<TagClass>> records;
};

// Never destroyed: an engine ended during the program's exit still finds it.
TagRecordPool &tagRecordPool()
{
    static auto *pool = new TagRecordPool;
    return *pool;
}

}  // namespace

std::unique_ptr<TagClass> takeTagRecord()
{
    {
        TagRecordPool &pool = tagRecordPool();
        std::lock_guard<std::mutex> hold(pool.mutex);
        if (!pool.records.empty()) {
            std::unique_ptr<TagClass> record = std::move(pool.records.back());
            pool.records.pop_back();
            return record;
        }
    }
    return std::make_unique<TagClass>();
}

void keepTagRecord(std::unique_ptr<TagClass> record) noexcept
{
    if (record == nullptr || record->text.capacity() > kKeptCapacity || record->tagDis.item.capacity() > kKeptCapacity)
        return;
    try {
        record->renew();
    } catch (...) {
        return;
    }
    TagRecordPool &pool = tagRecordPool();
    std::lock_guard<std::mutex> hold(pool.mutex);
    // Reserved: the push never allocates.
    if (pool.records.size() < kKeptRecords)
        pool.records.push_back(std::move(record));
}

TagClass::TagClass() = default;

TagClass::~TagClass() = default;

void TagClass::resetToken()
{
    text.clear(true);
    kind = kindMarkup;
    marks = 0;
}

void TagClass::reset()
{
    text.clear(true);
    marks = 0;
    tagFinished = 0;
    tagReplaced = 0;
    ignoreAgreement = 0;
    fourthFlag = 0;
    sixthFlag = 0;
    endTagRequirement = endTagRequirementUnknown;
    clearPlacementState();
}

// renew() sets every field of a record and of its dissected tag as a new record has it, and
// the renewed-record test reads each: a field added to either must join both, then the size here.
static_assert(sizeof(void *) != 8 || (sizeof(TagClass) == 584 && sizeof(TagDis) == 224));

void TagClass::renew()
{
    reset();
    resetToken();
    candidates.clear();
    secondary.clear();
    accepted.clear();
    for (IntStore &list : ruleLists)
        list.clear();
    matchingNode = nullptr;
    startTagNode = nullptr;
    textPos = nullptr;
    kindAtDispatch = 0;
    tagDis.renew();
}

bool TagClass::setDefinitionAt(uint64_t index, TagStore *definition)
{
    if (index >= candidates.getCount())
        return false;
    return candidates.setAt(definition, index, false, 1);
}

void TagClass::replaceDefinition(const TagStore *oldDefinition, TagStore *newDefinition)
{
    int64_t at = findDefinition(oldDefinition);
    if (at >= 0)
        setDefinitionAt(static_cast<uint64_t>(at), newDefinition);
}

LocStore TagClass::messageLocation() const
{
    LocStore place;
    if (text.endsWithChar(L'/')) {
        text.getLocation(place, static_cast<int64_t>(text.length()) - 1, 0);
        place.setLength(1);
        return place;
    }
    const TagDisAtt *name = tagDis.getEntry(0);
    if (name != nullptr && name->name().hasLocData())
        name->name().getStringLocation(place);
    return place;
}
