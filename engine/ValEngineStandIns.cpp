// What the run calls of the engine areas that do not exist yet. Each answers as a checker
// that finds nothing would, so that a run goes through every step of its road; each area
// replaces its part here when it is built.
#include "engine/ValEngine.h"

int ValEngine::go_LinkOrSpellCheckHTML(int) { return 0; }

void ValEngine::collectTextLinkList() { endOfDocumentSummary(9); }

void ValEngine::collectLinksInText(int) { endOfDocumentSummary(9); }

// The nested documents are kept (addNestedDocument) and validated with their own issue.
void ValEngine::validateNestedDocuments() {}
