/*
 * Runs a document found inside another one as a child job, through the same handle calls an
 * outside caller uses, and moves its messages into the parent's store. A record points to the
 * engine that found it, that engine's context gives the job, and a child job points back to its
 * own record. These links form the chain that nestingLevel counts and addJobCount climbs, so they
 * must stand while the child runs. Failures on the way are kept as numbers in the record.
 */
#include "api/NestedDocument.h"

#include "api/ConfigClass.h"
#include "api/EngineLink.h"
#include "api/HandleTable.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "api/RunJob.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"

void NestedDocument::setText(const StrStoreEx &source)
{
    // Fitted: a copy that kept the source's room held four times the characters of a short
    // srcdoc.
    StrStoreEx fitted(&source, 1u);
    text.swap(fitted);
}

void NestedDocument::takeText(StrStoreEx &source)
{
    text = std::move(source);
    source.clear(true);
}

// Only the record directly before is compared: titles A, A, B share one block for the first two,
// while A, B, A make three.
void NestedDocument::setTitle(const StrStore &title, const NestedDocument *previous)
{
    if (previous != nullptr && previous->description && previous->description->equals(&title))
        description = previous->description;
    else
        description = std::make_shared<const StrStore>(title);
}

// Deeper jobs are counted on their outermost record by addJobCount, so a plain sum over the
// top-level list takes in each of them once. Null entries are skipped.
int64_t countNestedJobs(const PointerArrayManagerT<NestedDocument> *records)
{
    if (records == nullptr)
        return 0;
    int64_t total = 0;
    for (uint64_t i = 0; i < records->getCount(); i++)
        if (const NestedDocument *record = records->get(i))
            total += record->nestedJobs;
    return total;
}

namespace {

// The job the engine that found a record runs for; null without an engine.
JobClass *jobOfEngine(ValEngine *engine)
{
    if (engine == nullptr || engineCalls().context == nullptr)
        return nullptr;
    const RunContext *context = engineCalls().context(engine);
    return context != nullptr ? context->job : nullptr;
}

ResultClass *resultOfEngine(ValEngine *engine)
{
    if (engine == nullptr || engineCalls().context == nullptr)
        return nullptr;
    const RunContext *context = engineCalls().context(engine);
    return context != nullptr ? context->result : nullptr;
}

// Nested runs record failures by number only.
void addErrorCode(NestedDocument &record, uint32_t code)
{
    ErrorStore::ensureHolder(&record.errors);
    // The first failure becomes the store's own code; later ones are added behind it, so the first
    // is not overwritten.
    if (!record.errors->isSet())
        record.errors->setCode(code);
    else
        record.errors->addError(code, textRow(TextRow::coreNoErrorText));
}

constexpr uint32_t kInheritedJobFlags = 0x40806802;

}  // namespace

// Climbs from this record to the one whose finding job has no record of its own. If the page holds
// A and A holds B, B's engine runs A's child job, which leads to A; A's engine runs the page's
// job, which has no record, so the count goes up on A.
void NestedDocument::addJobCount()
{
    // A chain of parents is at most as long as the nesting allows; the bound keeps a damaged
    // chain from looping.
    NestedDocument *record = this;
    for (int level = 0; level <= kMaximumNestingLevel + 1; level++) {
        const JobClass *job = jobOfEngine(record->engine);
        if (job == nullptr || job->nestedDocument == nullptr || job->nestedDocument == record)
            break;
        record = job->nestedDocument;
    }
    record->nestedJobs++;
}

int nestingLevel(const JobClass *job)
{
    int level = 0;
    // The bound ends a damaged chain at 18, still above kMaximumNestingLevel, so such a job counts
    // as too deep.
    while (job != nullptr && job->nestedDocument != nullptr && level <= kMaximumNestingLevel + 1) {
        level++;
        job = jobOfEngine(job->nestedDocument->engine);
    }
    return level;
}

// Uses the record up: the text moves into the child job and the title is dropped at the end, so a
// record is meant for one run. Only when no job handle can be had does it return early, with text
// and title still in place.
void validateNestedDocument(NestedDocument &record)
{
    const int64_t jobHandle = ZEQGetNewHandle(kNewJob);
    if (jobHandle < 0) {
        addErrorCode(record, MessageId::validateNestedDocumentId);
        return;
    }
    JobClass *parentJob = jobOfEngine(record.engine);
    ResultClass *parentResult = resultOfEngine(record.engine);
    JobClass *child = static_cast<JobClass *>(getHandleOfType(jobHandle, ValidatorBaseClass::kindJob));
    LocStore start;
    bool failed = child == nullptr;
    if (child != nullptr) {
        // Set before the run, because documents found by the child reach their ancestors through
        // this link.
        child->nestedDocument = &record;
        if (record.text.isNotEmpty()) {
            // The start must be read before the text leaves the record; the merging of locations
            // after the run needs it too.
            record.text.getLocation(start, 0, 0);
            const int64_t lines = start.getLine() > 1 ? start.getLine() - 1 : 0;
            const int64_t spaces = start.getColumn() > 1 ? start.getColumn() - 1 : 0;
            if (lines > 0 || spaces > 0 || !child->document.isEmpty())
                child->document.setEmptyLines(lines, spaces);
            child->document.addLineEx(record.text);
            // The child's lines hold the text now; in a chain every level would keep a copy,
            // and the room the lines grew by.
            StrStoreEx released(0, 0, 0);
            released.swap(record.text);
            child->document.shrinkToFit();
        }
        // A failed setting is recorded and the run skipped, but control still goes on to the
        // release of the handle below.
        if (ZEQSetInteger(jobHandle, kIntJobType, record.jobType) < 0) {
            addErrorCode(record, MessageId::validateNestedDocumentId2);
            failed = true;
        }
        int64_t mode = 0;
        if (parentJob != nullptr)
            ZEQGetInteger(parentJob->getHandle(), kIntModeIndex, &mode);
        if (ZEQSetInteger(jobHandle, kIntModeIndex, static_cast<int32_t>(mode)) < 0) {
            addErrorCode(record, MessageId::validateNestedDocumentId3);
            failed = true;
        }
        // Only the flags in the mask come from the parent, and they are added to the child's own:
        // inheriting can switch a flag on but not off.
        const uint32_t inherited = parentJob != nullptr ? parentJob->settings.jobFlags & kInheritedJobFlags : 0;
        ZEQSetInteger(jobHandle, kIntJobFlags, static_cast<int32_t>(child->settings.jobFlags | inherited));
    }
    int64_t resultHandle = -1;
    if (!failed) {
        // Counted before the run, so a job that fails to run is counted as well.
        record.addJobCount();
        const RunContext *parentContext = record.engine != nullptr ? engineCalls().context(record.engine) : nullptr;
        const int64_t configHandle = parentContext != nullptr && parentContext->configuration != nullptr
                                         ? parentContext->configuration->getHandle()
                                         : -1;
        resultHandle = ZEQRunJob(nullptr, configHandle, jobHandle, 0);
        if (resultHandle < 0) {
            addErrorCode(record, MessageId::validateNestedDocumentId4);
        } else {
            auto *childResult =
                static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
            if (childResult != nullptr && childResult->messages && parentResult != nullptr && parentResult->messages) {
                // The locations are adjusted while the messages are still in the child's store,
                // before they move to the parent's.
                childResult->messages->mergeNestedLocations(start);
                // Only the step into a top-level parent passes the note. Messages from deeper
                // levels climb one store at a time with a null note, and get it once on the last
                // step.
                const bool topLevelParent = parentJob == nullptr || parentJob->nestedDocument == nullptr;
                parentResult->messages->takeMessagesFrom(
                    *childResult->messages, topLevelParent ? textRow(TextRow::nestedDocumentMessageNote) : nullptr);
            }
        }
    }
    // The record belongs to the caller, so the job lets go of it before its handle is freed.
    if (child != nullptr)
        child->nestedDocument = nullptr;
    ZEQFreeHandle(jobHandle, 0);
    if (resultHandle >= 0)
        ZEQFreeHandle(resultHandle, 0);
    // Nothing reads the title once the document has run.
    record.description.reset();
}
