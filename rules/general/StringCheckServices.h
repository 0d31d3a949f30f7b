#pragma once
// What the numbered string checks ask of the layers above them: the run's options, the
// engine's document and run state, its role marks and its configuration's element names. The
// engine installs the answers at start-up (installEngineLayers); until then, and for a question
// whose answer is not installed, the checks answer as a run without an engine would.
#include <cstdint>

class InterpreterW;
class StrStore;
class StrStoreBase;
class ValEngine;

struct StringCheckServices {
    // The option word of the value identifier has a bit of the mask: the run's copy of the
    // configuration with an engine attached, else the interpreter's configuration.
    bool (*isOptionSet)(InterpreterW &interpreter, int32_t id, uint32_t mask) = nullptr;
    bool (*isRunFlag1)(ValEngine &engine) = nullptr;
    bool (*isHtml5OrNoDocType)(ValEngine &engine) = nullptr;
    bool (*isFeatureNote5)(ValEngine &engine) = nullptr;
    // Which role vocabulary the document uses: the role generations below.
    void (*markAriaUse)(ValEngine &engine, int generation) = nullptr;
    // Check 5 found hyphens: the engine's two comment locations are reset and, when its
    // current tag text equals the text ignoring case, set to the comment's start and the run
    // of hyphens (offsets into the text, the last one included).
    void (*placeCommentHyphens)(ValEngine &engine, const StrStoreBase &text, int64_t open, int64_t first,
                                int64_t last) = nullptr;
    // The first tag of the text whose name the configuration knows (flag 2: any name); the
    // name goes to name when given.
    bool (*findTagInText)(ValEngine &engine, const wchar_t *text, StrStore *name, int flags) = nullptr;
    // The text resolved against the URL of the job's document, written without its fragment;
    // false when either is not a valid URL.
    bool (*resolveAgainstDocument)(ValEngine &engine, const StrStoreBase &text, StrStore &out) = nullptr;
    // The current tag for the autofill control groups: false without one; else its name and,
    // when it has a type attribute with a value, that attribute's name as written and value.
    bool (*currentControl)(ValEngine &engine, StrStore &element, StrStore &typeName, StrStore &typeValue,
                           bool &hasType) = nullptr;
};

enum : int { ariaGeneration10 = 0, ariaGeneration11 = 1, ariaGeneration12 = 2, ariaGenerationDpub = 3 };

// Installed once at start-up, before the first run; read without locks afterwards.
void setStringCheckServices(const StringCheckServices &services);
const StringCheckServices &stringCheckServices();
