#pragma once
// The structured-data (JSON-LD) checks on a document read as a rule value.
#include <cstdint>

class InterpreterW;
class VarStore;

void checkJsonLdData(InterpreterW &interpreter, VarStore &data, uint32_t flags);
