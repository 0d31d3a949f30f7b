// The JSON family of documents: JSON, JSON Lines and NDJSON through the JSON checker, and the
// JSON-LD pass over a clean JSON document that names the structured-data vocabulary.
#include "api/JobClass.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonChecker.h"
#include "engine/json/TextDocuments.h"

void checkJsonDocument(ValEngine &engine, int32_t kind)
{
    const uint32_t mode = kind == ValEngine::kindJsonLines ? JsonChecker::modeJsonLines
                          : kind == ValEngine::kindNdjson  ? JsonChecker::modeNdjson
                                                           : JsonChecker::modeJson;
    const FileStore &document = engine.run().context.job->document;
    JsonChecker checker(&engine, mode);
    checker.setJobDocument(&document);
    checker.check();
    if (kind == ValEngine::kindJson && checker.noErrors() && checker.hasJsonLdContext() && engine.getInterpreter())
        checkJsonLdDocument(*engine.getInterpreter(), document);
}
