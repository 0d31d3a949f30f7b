// What the run calls of the engine areas that do not exist yet. Each answers as a checker
// that finds nothing would, so that a run goes through every step of its road; each area
// replaces its part here when it is built.
#include "engine/ValEngine.h"

void ValEngine::checkCacheManifest() { endOfDocumentSummary(9); }

void ValEngine::checkRobotsTxt() { endOfDocumentSummary(9); }


void ValEngine::checkJsonDocument(int32_t) {}
