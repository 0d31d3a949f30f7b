// Any bytes through the JSON checker: as a JSON, JSON Lines or NDJSON document run as a job, and
// as one text (the check of JSON inside HTML and of JSON-valued headers), loud and silent. The
// first byte picks the mode and the options. Invariants: the loud and the silent text check
// agree on whether the text has an error, and the document run gives the same messages twice.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StructureStore.h"
#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/ServerCode.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonChecker.h"
#include "engine/links/Links.h"
#include "fuzz/EngineJobs.h"
#include "rules/interp/InterpreterW.h"
#include "text/FileStore.h"

namespace {

int64_t configHandle = -1;

void setUpConfiguration()
{
    ZEQInitializeEngine();
    configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    config->prepareStores(1);
    for (const wchar_t *name : {L"html", L"head", L"body", L"p"})
        config->getCfgStore()->addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
}

void setOptions(uint8_t pick)
{
    ZEQSetFlag(configHandle, OutputFlag::moreInfo, pick & 0x4);  // reference sentences
    ZEQSetFlag(configHandle, SearchEngineFlag::searchEngineChecking, pick & 0x8);
    ZEQSetInteger(configHandle, kIntMaximumErrors, (pick & 0x10) ? 5 : 1000);
    ZEQSetInteger(configHandle, kIntMaximumWarnings, 1000);
}

// UTF-8 only: the load refuses anything else, so the checker never sees it.
bool decode(const std::string &bytes, FileStore &document)
{
    std::string buffer = bytes;
    buffer.append(2, '\0');
    document.reset(0);
    if (document.decodeBytes(buffer.data(), static_cast<int64_t>(buffer.size()), EncodingSpec(65001), 0) !=
        FileStore::kLoadOk)
        return false;
    document.splitTextIntoLines();
    return true;
}

std::string runDocument(const std::string &bytes, const wchar_t *name)
{
    const int64_t job = ZEQGetNewHandle(kNewJob);
    auto *jobRecord = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
    askForTextReport(*jobRecord);
    jobRecord->settings.jobType = 6;
    jobRecord->settings.inputKind = 2;
    jobRecord->settings.setSourceFileName(name);
    std::string out;
    if (decode(bytes, jobRecord->document)) {
        const int64_t resultHandle = ZEQRunJob(nullptr, configHandle, job, 0);
        auto *result = static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
        requireReport(result);
        std::string line;
        for (uint64_t i = 0; result->messages && i < result->messages->count(); i++) {
            const MessageClass *m = result->messages->at(i);
            m->getText().getStdStringA(line);
            out += std::to_string(m->getMsgId()) + " " + std::to_string(m->getLineNum()) + ":" +
                   std::to_string(m->getCharNum()) + " " + line + "\n";
        }
        ZEQFreeHandle(resultHandle, 0);
    }
    ZEQFreeHandle(job, 0);
    return out;
}

// An engine between runs, as a host's header or attribute check sees it.
struct TextEngine {
    TextEngine()
    {
        result.messages = std::make_unique<MsgStore>(&engine);
        result.structure = std::make_unique<StructureStore>(&engine, &result.error);
        result.structure->reset(&result.error);
        engine.run().context.result = &result;
        engine.run().context.job = &job;
        engine.run().configHandle = configHandle;
        engine.run().config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
        attachEngine(*engine.getInterpreter(), &engine);
        engine.run().documentKind = ValEngine::kindHtml;
        ensureLinksTable(engine);
    }
    ~TextEngine()
    {
        attachEngine(*engine.getInterpreter(), nullptr);
        // The engine frees the configuration handle it holds; this one is the target's own.
        engine.run().configHandle = -1;
        engine.run().config = nullptr;
        engine.run().context = RunContext();
    }
    ValEngine engine;
    ResultClass result;
    JobClass job;
};

[[noreturn]] void broken(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startEngineTarget(argc, argv, false);
    setUpConfiguration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    setOptions(data[0]);
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    static const wchar_t *const names[] = {L"fuzz.json", L"fuzz.jsonl", L"fuzz.ndjson", L"fuzz.json"};
    const wchar_t *name = names[data[0] & 0x3];
    const std::string first = runDocument(bytes, name);
    if (runDocument(bytes, name) != first)
        broken("the same document gave other messages", first);

    FileStore decoded;
    if (!decode(bytes, decoded))
        return 0;
    StrStoreEx text;
    decoded.getTextWithLocations(text, 0);
    TextEngine loud;
    const bool loudClean = checkJsonText(loud.engine, text, (data[0] & 0x20) ? 1 : 0);
    TextEngine quiet;
    JsonChecker checker(&quiet.engine, JsonChecker::modeJson);
    checker.setText(&text);
    checker.setSilent();
    checker.check();
    if (quiet.result.messages->count() != 0)
        broken("the silent check added messages", std::to_string(quiet.result.messages->count()));
    // A loud check may be cut short by the message limit, never the other way round.
    if (checker.noErrors() && !loudClean)
        broken("the silent check found no error where the loud one did", first);
    if (!checker.noErrors() && loudClean && canContinue(loud.engine))
        broken("the loud check found no error where the silent one did", first);
    return 0;
}
