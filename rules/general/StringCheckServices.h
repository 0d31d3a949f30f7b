#pragma once
// What the numbered string checks ask of the layers above them: the run's options, the
// engine's document and run state, its role marks and its configuration's element names. The
// engine installs the answers at start-up (installEngineLayers); until then, and for a question
// whose answer is not installed, the checks answer as a run without an engine would.
#include <cstdint>

#include "core/CheckMessage.h"
#include "core/OptionWords.h"

class InterpreterW;
class LocStore;
class StrStore;
class StrStoreBase;
class StringArrayStore;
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
    bool (*isAccessibilityChecking)(ValEngine &engine) = nullptr;
    bool (*isClfChecking)(ValEngine &engine) = nullptr;
    // The document is an AMP document (document-type flag 0x1000000).
    bool (*isAmpDocument)(ValEngine &engine) = nullptr;
    // The interpreter every engine owns (the one that keeps a document's seen typefaces).
    InterpreterW *(*engineInterpreter)(ValEngine &engine) = nullptr;
    // The configuration's typeface lists: typefacesWebSafe or typefacesAccepted; null
    // without a configuration.
    const StringArrayStore *(*typefaceList)(InterpreterW &interpreter, int which) = nullptr;
    // The text as a value of the CSS property (answer 1 or 0).
    // Whether the current tag's style attribute declares the property named by the text.
    bool (*styleAttributeHasProperty)(ValEngine &engine, const StrStoreBase &name) = nullptr;
    int64_t (*checkStyleValueText)(ValEngine &engine, const wchar_t *property, const StrStoreBase &text) = nullptr;
    // The text as a CSS colour: form colourFunction is the rgb() function check, form
    // colourAny the style checker's colour recogniser.
    bool (*isStyleColor)(ValEngine &engine, const StrStoreBase &text, int form) = nullptr;
    // The place of the value of the current tag's attribute at the index (1 and up); false
    // when there is no such attribute.
    bool (*attributeValueLocation)(ValEngine &engine, int64_t index, LocStore &out) = nullptr;
    // Queues the value of the current tag's attribute at the index, from its first "<svg" on
    // (ignoring case), as a nested document of the run; false when there is no such text.
    bool (*queueNestedSvg)(ValEngine &engine, int64_t index) = nullptr;
};

// The check messages' funnel and texts (engine/CheckReport.h), which the validator built-ins
// install (registerValidatorBuiltins). Until then a message reaches no store and a text is empty.
struct CheckMessageCalls {
    int32_t (*report)(InterpreterW &interpreter, CheckMessage message, const LocStore *place, const CheckArgs &args,
                      CheckParts parts) = nullptr;
    StrStore (*compose)(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links) = nullptr;
};
void setCheckMessageCalls(const CheckMessageCalls &calls);
// The funnel's answer (bit 0x1: not kept); 0 while nothing is installed.
int32_t reportCheckMessage(InterpreterW &interpreter, CheckMessage message, const LocStore *place,
                           const CheckArgs &args = {}, CheckParts parts = {});
// The row's texts alone, as while reference links are off.
StrStore checkMessageText(CheckMessage message, const CheckArgs &args, CheckParts parts = {});

enum : int { typefacesWebSafe = 10, typefacesAccepted = 11 };
enum : int { colourFunction = 4, colourAny = 0x20 };

enum : int { ariaGeneration10 = 0, ariaGeneration11 = 1, ariaGeneration12 = 2, ariaGenerationDpub = 3 };

// Installed once at start-up, before the first run; read without locks afterwards.
void setStringCheckServices(const StringCheckServices &services);
const StringCheckServices &stringCheckServices();

// An option of the run (isOptionSet above), named by its bits; false while nothing is installed.
template <OptionBits Bits>
bool isStringCheckOptionSet(InterpreterW &interpreter, Bits bits)
{
    const StringCheckServices &services = stringCheckServices();
    return services.isOptionSet != nullptr && services.isOptionSet(interpreter, optionWord(bits), optionMask(bits));
}
