#pragma once
// The handlers of the validator catalogue (ValidatorCatalogue.cpp), one file per family.
#include <cstdint>

struct BuiltinCall;

// MessageBuiltins.cpp
int64_t process_Message(BuiltinCall &call);
int64_t process_MessageEx(BuiltinCall &call);
int64_t process_activateCategory(BuiltinCall &call);
int64_t process_activateCategories(BuiltinCall &call);
int64_t process_clearMessages(BuiltinCall &call);
int64_t process_getMessageCategory(BuiltinCall &call);
int64_t process_isCatActive(BuiltinCall &call);
int64_t process_popActiveCategories(BuiltinCall &call);
int64_t process_pushActiveCategories(BuiltinCall &call);

// LinkBuiltins.cpp
int64_t process_addLink(BuiltinCall &call);

// DocumentBuiltins.cpp
int64_t process_abortValidation(BuiltinCall &call);
int64_t process_checkDocument(BuiltinCall &call);
int64_t process_checkJSON(BuiltinCall &call);
int64_t process_checkStyle(BuiltinCall &call);
int64_t process_getHTTPHeaderValue(BuiltinCall &call);
int64_t process_hasHTTPHeader(BuiltinCall &call);
int64_t process_runLinkCheckProgramForTags(BuiltinCall &call);

// AttributeValueBuiltins.cpp
int64_t process_checkAttributeValue(BuiltinCall &call);
int64_t process_checkAttributes(BuiltinCall &call);
int64_t process_setValidated(BuiltinCall &call);

// FlagBuiltins.cpp
int64_t process_isFlagSet(BuiltinCall &call);
int64_t process_setClosed(BuiltinCall &call);
int64_t process_setFlagEx(BuiltinCall &call);
int64_t process_setTagProperty(BuiltinCall &call);
int64_t process_spellCheckOp(BuiltinCall &call);

// ValueStrings.cpp
int64_t process_setValueString(BuiltinCall &call);
int64_t process_setValueStringEx(BuiltinCall &call);

// DispatcherStandIns.cpp (until the dispatcher and the tag queries land)
int64_t process_getLocation(BuiltinCall &call);
int64_t process_runProgram(BuiltinCall &call);

// JobPrograms.cpp: the numbered texts and flag sets behind InterpreterW (NumberedValueLink.h).
void installNumberedValueCalls();
