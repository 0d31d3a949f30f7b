/*
 * Manages the life of a run's result: it prepares the stores a run fills, keeps the base URL for
 * links, and takes the engine down at the end. A run start needs the engine attached first,
 * because the message store and the outline are both built on it. The XML buffer comes later, on
 * request, and a successful new run start drops it together with the CSV list. Job settings are
 * reached through the engine's run context, so without an engine there is no job to ask.
 */
#include "api/ResultClass.h"

#include <chrono>
#include <new>

#include "api/EngineLink.h"
#include "api/HandleTable.h"
#include "api/JobClass.h"
#include "api/PathMapping.h"
#include "api/RunContext.h"
#include "core/SystemUtil.h"
#include "rules/lang/VarStore.h"

ResultClass::ResultClass() : ValidatorBaseClass(kindResult) {}

ResultClass::~ResultClass()
{
    // The context is reached through the engine, so its link back to this result must be cleared
    // while the engine still exists.
    if (RunContext *context = engine != nullptr ? engineCalls().context(engine) : nullptr;
        context != nullptr && context->result == this)
        context->result = nullptr;
    // The pointer is kept aside because the member is cleared before the scan, which compares
    // against this copy; the engine is destroyed only after the scan, so no job or result found
    // there is left pointing at freed memory.
    ValEngine *owned = engine;
    engine = nullptr;
    deleteTempFiles();
    if (owned == nullptr)
        return;
    if (HandleTable *table = HandleTable::instance()) {
        for (int64_t i = 0; i < table->getCount(); i++) {
            ValidatorBaseClass *object = table->get(i);
            if (object == nullptr || object == this)
                continue;
            if (object->kind == kindJob && static_cast<JobClass *>(object)->engine == owned)
                static_cast<JobClass *>(object)->engine = nullptr;
            else if (object->kind == kindResult && static_cast<ResultClass *>(object)->engine == owned)
                static_cast<ResultClass *>(object)->engine = nullptr;
        }
    }
    engineCalls().destroy(owned);
}

JobClass *ResultClass::getEngineJob() const
{
    const RunContext *context = engine != nullptr ? engineCalls().context(engine) : nullptr;
    return context != nullptr ? context->job : nullptr;
}

int32_t ResultClass::initialize(int32_t initFlags)
{
    int32_t answer = 0;
    // This block drops any XML buffer before the next one looks for it, so a call with initRun
    // cannot answer 1.
    if (initFlags & initRun) {
        error.clear();
        if (engine == nullptr)
            return -2;
        messages = std::make_unique<MsgStore>(engine);
        const JobClass *job = getEngineJob();
        if (job != nullptr && (job->settings.formatFlags & 128))
            messages->flags |= MsgStore::flagMergeRepeats;
        messages->msgIdConfig = engineCalls().msgIdCfgSet(engine);
        initialize(initDeleteTempFiles);
        counters.clear();
        // Indexes run from 0 to 17; setting the last one right after the clear gives the store its
        // full size before anything is counted.
        counters.setAt(kCounterCount - 1, 0, 0);
        startTime =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        elapsedSeconds = 0;
        flags = 0;
        structure.reset();
        structure = std::make_unique<StructureStore>(engine, nullptr);
        if (!structure->reset(&error))
            return -3;
        csvBuffer.reset();
        xmlBuffer.reset();
    }
    if (initFlags & initXmlBuffer) {
        if (xmlBuffer) {
            answer = 1;
        } else {
            xmlBuffer.reset(new (std::nothrow) FileStore());
            if (!xmlBuffer)
                throw EOutOfMemoryError(L"ResultClass::initialize(): xmlbuffer is nullptr");
            // The buffer has to exist by now, since writeXmlReport returns at once without one.
            // Flags 6 (2 + 4) therefore create and fill it in one call.
            if (initFlags & initWriteXml)
                writeXmlReport();
        }
    }
    if (initFlags & initDeleteTempFiles)
        deleteTempFiles();
    return answer;
}

void ResultClass::finishRepeats()
{
    if (messages)
        messages->finishRepeats();
}

int64_t ResultClass::getContextWidth() const
{
    return messages ? static_cast<int64_t>(messages->contextWidth) : 6025;
}

void ResultClass::setContextWidth(int32_t width)
{
    if (messages)
        messages->contextWidth = static_cast<uint32_t>(width);
}

void ResultClass::setBaseUrl(const wchar_t *text)
{
    // Each call starts again from 102, which lacks bit 8; a Windows path turns it into 110.
    resolveFlags = kDefaultResolveFlags;
    resolveMask = 0;
    basePathMapped = 0;
    if (!baseUrl)
        baseUrl = std::make_unique<UrlClass>();
    baseUrl->parse(text != nullptr ? text : L"", nullptr);
    baseUrlText = std::make_unique<StrStore>(text != nullptr ? text : L"");
    if (baseUrlText->isNotEmpty())
        baseUrlText->setWithoutFragment(StrStore(*baseUrlText));
    StrStore mapped;
    StrStore target;
    int mapFlags = 0;
    if (mapPath(mapped, baseUrlText->getString(), target, &mapFlags, 0)) {
        basePathMapped = 1;
        *baseUrlText = mapped;
        mappedBase = std::make_unique<StrStore>(target);
    }
    if (mapFlags & pathMapWindowsPath)
        resolveFlags |= 8;
    if (mapFlags & pathMapToWeb)
        resolveMask |= 8;
}

void ResultClass::addToSet(const StrStoreBase &text)
{
    // A store of size 8 ends at index 7, so it is extended then too. The counter rises on every
    // call, also for text already in the set.
    if (counters.size() <= kAddToSetCounter)
        counters.setAt(kAddToSetCounter, 0, 0);
    counters[static_cast<uint64_t>(kAddToSetCounter)] += 1;
    if (!textSet) {
        textSet = std::make_unique<VarStore>();
        textSet->setType(VarStore::typeSetCase);
    }
    textSet->addToSet(text);
}

void ResultClass::compact()
{
    outputText.shrinkToFit();
    structureText.shrinkToFit();
    error.compact();
    counters.shrinkToFit();
    if (messages)
        messages->compact();
    if (structure)
        structure->compact();
    for (FileStore *buffer : {csvBuffer.get(), xmlBuffer.get()})
        if (buffer)
            buffer->shrinkToFit();
    for (StrStore *text : {baseUrlText.get(), mappedBase.get()})
        if (text)
            text->shrinkToFit();
    if (baseUrl)
        baseUrl->compact();
    linkUrl.compact();
    for (auto &name : tempFileNames)
        if (name)
            name->shrinkToFit();
    nsgmlsTempName.shrinkToFit();
    tidyTempName.shrinkToFit();
}

// Each name is forgotten once its file was handled, so a later call from initialize or the
// destructor does not try the same path again.
void ResultClass::deleteTempFiles()
{
    for (auto &name : tempFileNames) {
        if (name && name->isNotEmpty())
            deleteFileWithRetry(name->getString());
        name.reset();
    }
    for (StrStore *name : {&nsgmlsTempName, &tidyTempName}) {
        if (name->isNotEmpty()) {
            deleteFileWithRetry(name->getString());
            name->clear();
        }
    }
}
