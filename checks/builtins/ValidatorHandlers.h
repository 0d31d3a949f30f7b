/*
 * Declares the functions that carry out the builtins of the rule language, and the installer of
 * the numbered value calls. The handlers share one signature, so the catalogue can refer to them
 * through one pointer type. The argument lists do not show here: a handler takes its arguments
 * from the BuiltinCall itself, in the order the rule program wrote them. setValueString and
 * setValueStringEx, for example, open the call, read a number and what follows it, act on the
 * values and return 0, also when an argument cannot be read.
 */
#pragma once
// The handlers of the validator catalogue (ValidatorCatalogue.cpp), one file per family.
#include <cstdint>

class InterpreterW;
class ProgramTokenClass;
class ZrProgramStore;
// A forward declaration is enough, since the handlers take the call by reference. A source file
// that opens the call or reads its arguments needs the full type and must include its definition;
// files that only name the handlers do not depend on the struct's layout.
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
// Differs from setValueString in when it acts. This one waits for its type, two numbers, text and
// closing parenthesis, so a call that fails part way changes nothing. setValueString applies each
// text as it comes, so the texts before a failure stay applied.
int64_t process_setValueStringEx(BuiltinCall &call);

// JobPrograms.cpp: the numbered texts and flag sets behind InterpreterW (NumberedValueLink.h).
void installNumberedValueCalls();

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
int64_t process_hasCSSProperty(BuiltinCall &call);
int64_t process_hasSiblingElement(BuiltinCall &call);
int64_t process_isAttValueEmpty(BuiltinCall &call);
int64_t process_isChildOf(BuiltinCall &call);
int64_t process_isCurrentParentTagAMPElement(BuiltinCall &call);
int64_t process_isCurrentParentTagImplied(BuiltinCall &call);
int64_t process_isDescendantOf(BuiltinCall &call);
int64_t process_isInRangeEx(BuiltinCall &call);
int64_t process_isNChildTag(BuiltinCall &call);

// ContentBuiltins.cpp
int64_t process_checkRange(BuiltinCall &call);
int64_t process_checkRangeEx(BuiltinCall &call);
int64_t process_checkTag(BuiltinCall &call);
int64_t process_checkTagAttributes(BuiltinCall &call);
int64_t process_checkTagContents(BuiltinCall &call);
int64_t process_checkTagLocation(BuiltinCall &call);
int64_t process_checkTagUsed(BuiltinCall &call);
int64_t process_requireAllAttributes(BuiltinCall &call);
int64_t process_requireMutuallyExclusiveAttributes(BuiltinCall &call);
int64_t process_requireOneAttribute(BuiltinCall &call);

// ProgramBuiltins.cpp
int64_t process_runProgram(BuiltinCall &call);
// runProgram's literal runner is runLiteralPrograms of rules/interp/ProgramDispatch.h.
int64_t process_setValueInt(BuiltinCall &call);
