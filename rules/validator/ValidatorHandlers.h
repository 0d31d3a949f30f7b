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
