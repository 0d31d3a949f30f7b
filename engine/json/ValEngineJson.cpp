// The JSON family of documents: JSON, JSON Lines and NDJSON through the JSON checker, and the
// JSON-LD pass over a clean JSON document that names the structured-data vocabulary.
#include "api/JobClass.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonChecker.h"

void ValEngine::checkJsonDocument(int32_t kind)
{
    const uint32_t mode = kind == kindJsonLines ? JsonChecker::modeJsonLines
                          : kind == kindNdjson  ? JsonChecker::modeNdjson
                                                : JsonChecker::modeJson;
    const FileStore &document = run().context.job->document;
    JsonChecker checker(this, mode);
    checker.setDocument(&document);
    checker.check();
    if (kind == kindJson && checker.noErrors() && checker.hasJsonLdContext() && interpreter)
        checkJsonLdDocument(*interpreter, document);
}
