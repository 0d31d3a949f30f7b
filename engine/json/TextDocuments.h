#pragma once
// JSON, robots.txt and cache-manifest documents (engine/json).
#include "engine/ValEngine.h"

// The JSON checker of the kind (JSON, JSON Lines or NDJSON) over the job's document.
void checkJsonDocument(ValEngine &engine, int32_t kind);
void checkRobotsTxt(ValEngine &engine);
void parseRobotsTxt(ValEngine &engine);
void checkCacheManifest(ValEngine &engine);
