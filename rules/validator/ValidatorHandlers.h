/*
 * Declares the functions that carry out the validator's builtins, all with one signature: a
 * BuiltinCall by reference in, a 64-bit integer out. A handler reads its arguments through that
 * call object, and a result that is not an integer goes back through it too. The shared signature
 * lets handlers be used interchangeably, so a new one has to keep it.
 */
#pragma once
// The handlers of the validator catalogue (ValidatorCatalogue.cpp), one file per family.
#include <cstdint>

// A forward declaration is enough for reference parameters; a source that uses the members needs
// the full definition.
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

// TagQueries.cpp and TreeQueries.cpp
int64_t process_CurrentParentTagName(BuiltinCall &call);
int64_t process_CurrentParentTagNameLine(BuiltinCall &call);
int64_t process_CurrentParentTagNameLineEx(BuiltinCall &call);
int64_t process_CurrentParentTagRequiresExplicitEndTag(BuiltinCall &call);
int64_t process_endCurrentElement(BuiltinCall &call);
int64_t process_getAttIndex(BuiltinCall &call);
int64_t process_getAttIndexForStartTag(BuiltinCall &call);
int64_t process_getAttLocation(BuiltinCall &call);
int64_t process_getAttLocationForStartTag(BuiltinCall &call);
int64_t process_getAttName(BuiltinCall &call);
int64_t process_getAttValue(BuiltinCall &call);
int64_t process_getAttValueEx(BuiltinCall &call);
int64_t process_getAttValueForStartTag(BuiltinCall &call);
int64_t process_getAttValueLocation(BuiltinCall &call);
int64_t process_getAttValueLocationForStartTag(BuiltinCall &call);
int64_t process_getCurrentNodePath(BuiltinCall &call);
// The location is delivered in call.location(), which is reset first and stays so when there is no
// current tag; the returned integer is 0 either way. With what 2 and n 2, trailing blanks are
// skipped: "<p>" asks for position 2, its last character, and "<p> " for position 3, the first
// trailing blank.
int64_t process_getLocation(BuiltinCall &call);
int64_t process_getNumAncestorElements(BuiltinCall &call);
int64_t process_getNumAttributes(BuiltinCall &call);
int64_t process_getNumChildElements(BuiltinCall &call);
int64_t process_getTagName(BuiltinCall &call);
int64_t process_hasAtt(BuiltinCall &call);
int64_t process_hasAttForStartTag(BuiltinCall &call);
int64_t process_hasAttWithStringValue(BuiltinCall &call);
int64_t process_hasChildElement(BuiltinCall &call);
int64_t process_hasDescendantElement(BuiltinCall &call);
int64_t process_hasEqual(BuiltinCall &call);
int64_t process_hasSiblingElement(BuiltinCall &call);
int64_t process_isAttValueEmpty(BuiltinCall &call);
int64_t process_isChildOf(BuiltinCall &call);
int64_t process_isCurrentParentTagAMPElement(BuiltinCall &call);
int64_t process_isCurrentParentTagImplied(BuiltinCall &call);
int64_t process_isDescendantOf(BuiltinCall &call);
int64_t process_isInRangeEx(BuiltinCall &call);
int64_t process_isNChildTag(BuiltinCall &call);

// ProgramBuiltins.cpp
int64_t process_runProgram(BuiltinCall &call);
int64_t process_setValueInt(BuiltinCall &call);
