// The catalogue of the validator built-ins: every name with arguments by which rule programs
// read or steer the engine, with its token kind, answer form, program-type gate and wrapper
// code, in one table. A row without a handler is catalogued but not available yet: after its
// gate it stops the program with "built-in not available yet". The engine's value names and
// predicates are the engine keywords' family (engine/ValEngineKeywords.cpp).
#include "checks/builtins/ValidatorBuiltins.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/lang/TokenKinds.h"

namespace {

// Built-ins with arguments (and the parent-element names, which the tree queries answer).
const BuiltinEntry kValidatorBuiltins[] = {
    {L"CurrentParentTagName", tkCurrentParentTagName, BuiltinForm::text, 0, 0, process_CurrentParentTagName, 0},
    {L"CurrentParentTagNameLine", tkCurrentParentTagNameLine, BuiltinForm::integer, 0, 0, process_CurrentParentTagNameLine, 0},
    {L"CurrentParentTagNameLineEx", tkCurrentParentTagNameLineEx, BuiltinForm::writes, 0, 0, process_CurrentParentTagNameLineEx, 0},
    {L"CurrentParentTagRequiresExplicitEndTag", tkCurrentParentTagRequiresExplicitEndTag, BuiltinForm::truth, 0, 0, process_CurrentParentTagRequiresExplicitEndTag, 0},
    {L"Message", tkMessage, BuiltinForm::integer, 0, 0, process_Message, 2011041252},
    {L"MessageEx", tkMessageEx, BuiltinForm::integer, 0, 0, process_MessageEx, 2011041253},
    {L"abortValidation", tkAbortValidation, BuiltinForm::none, 0, 0, process_abortValidation, 2012100800},
    {L"activateCategories", tkActivateCategories, BuiltinForm::none, 0, 0, process_activateCategories, 2011041305, 512},
    {L"activateCategory", tkActivateCategory, BuiltinForm::none, 0, 0, process_activateCategory, 2011041220, 512},
    {L"addLink", tkAddLink, BuiltinForm::none, 1313, 0, process_addLink, 2012022800},
    {L"checkAttributeValue", tkCheckAttributeValue, BuiltinForm::truth, 1057, 0, process_checkAttributeValue, 2016072105},
    {L"checkAttributes", tkCheckAttributes, BuiltinForm::none, 1073, 0, process_checkAttributes, 2011041223},
    {L"checkDocument", tkCheckDocument, BuiltinForm::none, 0, 0, process_checkDocument, 2023091500},
    {L"checkJSON", tkCheckJSON, BuiltinForm::none, 0, 0, process_checkJSON, 2016030900},
    {L"checkRange", tkCheckRange, BuiltinForm::integer, 3125, 0, process_checkRange, 2011041230},
    {L"checkRangeEx", tkCheckRangeEx, BuiltinForm::integer, 3125, 0, process_checkRangeEx, 2011041231},
    {L"checkStyle", tkCheckStyle, BuiltinForm::none, 0, 0, process_checkStyle, 2011041226},
    {L"checkTag", tkCheckTag, BuiltinForm::integer, 0, 0, process_checkTag, 2022022400},
    {L"checkTagAttributes", tkCheckTagAttributes, BuiltinForm::integer, 0, 0, process_checkTagAttributes, 2011041227},
    {L"checkTagContents", tkCheckTagContents, BuiltinForm::integer, 0, 0, process_checkTagContents, 2011041228},
    {L"checkTagLocation", tkCheckTagLocation, BuiltinForm::integer, 1057, 0, process_checkTagLocation, 2013071700},
    {L"checkTagUsed", tkCheckTagUsed, BuiltinForm::integer, 3125, 0, process_checkTagUsed, 2011041232},
    {L"clearMessages", tkClearMessages, BuiltinForm::none, 0, 0, process_clearMessages, 2011041291},
    {L"endCurrentElement", tkEndCurrentElement, BuiltinForm::none, 1073, 0, process_endCurrentElement, 0},
    {L"getAttIndex", tkGetAttIndex, BuiltinForm::integer, 1329, 0, process_getAttIndex, 2011041241},
    {L"getAttIndexForStartTag", tkGetAttIndexForStartTag, BuiltinForm::integer, 0, 0, process_getAttIndexForStartTag, 2011041241},
    {L"getAttLocation", tkGetAttLocation, BuiltinForm::location, 0, 0, process_getAttLocation, 2011041242},
    {L"getAttLocationForStartTag", tkGetAttLocationForStartTag, BuiltinForm::location, 0, 0, process_getAttLocationForStartTag, 2011041242},
    {L"getAttName", tkGetAttName, BuiltinForm::text, 0, 0, process_getAttName, 2011041307},
    {L"getAttValue", tkGetAttValue, BuiltinForm::writes, 0, 0, process_getAttValue, 2011041308},
    {L"getAttValueEx", tkGetAttValueEx, BuiltinForm::text, 0, 0, process_getAttValueEx, 2011041244},
    {L"getAttValueEx", tkGetAttValueExFused, BuiltinForm::text, 0, 0, process_getAttValueEx, 2011041244},
    {L"getAttValueForStartTag", tkGetAttValueForStartTag, BuiltinForm::writes, 0, 0, process_getAttValueForStartTag, 2012030903},
    {L"getAttValueLocation", tkGetAttValueLocation, BuiltinForm::location, 0, 0, process_getAttValueLocation, 2011041242},
    {L"getAttValueLocationForStartTag", tkGetAttValueLocationForStartTag, BuiltinForm::location, 0, 0, process_getAttValueLocationForStartTag, 2011041242},
    {L"getCurrentNodePath", tkGetCurrentNodePath, BuiltinForm::writes, 0, 0, process_getCurrentNodePath, 2012110800},
    {L"getHTTPHeaderValue", tkGetHTTPHeaderValue, BuiltinForm::writes, 0, 0, process_getHTTPHeaderValue, 2013082804},
    {L"getLocation", tkGetLocation, BuiltinForm::location, 0, 0, process_getLocation, 2011041243},
    {L"getMessageCategory", tkGetMessageCategory, BuiltinForm::text, 0, 0, process_getMessageCategory, 2011052402},
    {L"getNumAncestorElements", tkGetNumAncestorElements, BuiltinForm::integer, 0, 0, process_getNumAncestorElements, 2018052900},
    {L"getNumAttributes", tkGetNumAttributes, BuiltinForm::integer, 1329, 0, process_getNumAttributes, 2011041309},
    {L"getNumChildElements", tkGetNumChildElements, BuiltinForm::integer, 16, 0, process_getNumChildElements, 2014073105},
    {L"getTagName", tkGetTagName, BuiltinForm::text, 1329, 0, process_getTagName, 2011041310},
    {L"hasAtt", tkHasAtt, BuiltinForm::integer, 1313, 0, process_hasAtt, 2011041256},
    {L"hasAttForStartTag", tkHasAttForStartTag, BuiltinForm::truth, 0, 0, process_hasAttForStartTag, 2017041201},
    {L"hasAttWithStringValue", tkHasAttWithStringValue, BuiltinForm::truth, 1057, 0, process_hasAttWithStringValue, 2011041257},
    {L"hasCSSProperty", tkHasCSSProperty, BuiltinForm::truth, 1057, 0, process_hasCSSProperty, 2013030805},
    {L"hasChildElement", tkHasChildElement, BuiltinForm::integer, 16, 0, process_hasChildElement, 2012031302},
    {L"hasDescendantElement", tkHasDescendantElement, BuiltinForm::truth, 16, 0, process_hasDescendantElement, 2013082300},
    {L"hasEqual", tkHasEqual, BuiltinForm::truth, 1329, 0, process_hasEqual, 2011041258},
    {L"hasHTTPHeader", tkHasHTTPHeader, BuiltinForm::truth, 0, 0, process_hasHTTPHeader, 2016012800},
    {L"hasSiblingElement", tkHasSiblingElement, BuiltinForm::integer, 1057, 0, process_hasSiblingElement, 2012110601},
    {L"isAttValueEmpty", tkIsAttValueEmpty, BuiltinForm::truth, 1329, 0, process_isAttValueEmpty, 2011090201},
    {L"isCatActive", tkIsCatActive, BuiltinForm::truth, 0, 0, process_isCatActive, 2011041260, 512},
    {L"isChildOf", tkIsChildOf, BuiltinForm::integer, 1073, 0, process_isChildOf, 2011080100},
    {L"isCurrentParentTagAMPElement", tkIsCurrentParentTagAMPElement, BuiltinForm::truth, 0, 0, process_isCurrentParentTagAMPElement, 0},
    {L"isCurrentParentTagImplied", tkIsCurrentParentTagImplied, BuiltinForm::truth, 0, 0, process_isCurrentParentTagImplied, 0},
    {L"isCurrentParentTagNotAMPElement", tkIsCurrentParentTagNotAMPElement, BuiltinForm::truth, 0, 0, process_isCurrentParentTagAMPElement, 0},
    {L"isDescendantOf", tkIsDescendantOf, BuiltinForm::integer, 7221, 0, process_isDescendantOf, 2011041249},
    {L"isFlagSet", tkIsFlagSet, BuiltinForm::truth, 0, 0, process_isFlagSet, 2011041262},
    {L"isInRangeEx", tkIsInRangeEx, BuiltinForm::text, 7221, 0, process_isInRangeEx, 2011041263},
    {L"isNChildTag", tkIsNChildTag, BuiltinForm::integer, 1057, 0, process_isNChildTag, 2011041264},
    {L"popActiveCategories", tkPopActiveCategories, BuiltinForm::none, 0, 0, process_popActiveCategories, 0},
    {L"pushActiveCategories", tkPushActiveCategories, BuiltinForm::none, 0, 0, process_pushActiveCategories, 0},
    {L"requireAllAttributes", tkRequireAllAttributes, BuiltinForm::integer, 1073, 0, process_requireAllAttributes, 2011041282},
    {L"requireMutuallyExclusiveAttributes", tkRequireMutuallyExclusiveAttributes, BuiltinForm::integer, 1073, 0, process_requireMutuallyExclusiveAttributes, 2011041281},
    {L"requireOneAttribute", tkRequireOneAttribute, BuiltinForm::integer, 1073, 0, process_requireOneAttribute, 2011041280},
    {L"runLinkCheckProgramForTags", tkRunLinkCheckProgramForTags, BuiltinForm::none, 256, 0, process_runLinkCheckProgramForTags, 2011041268},
    {L"runProgram", tkRunProgram, BuiltinForm::integer, 0, 0, process_runProgram, 0},
    {L"setClosed", tkSetClosed, BuiltinForm::none, 3125, 0, process_setClosed, 2011041291},
    {L"setFlagEx", tkSetFlagEx, BuiltinForm::integer, 0, 0, process_setFlagEx, 2011041277},
    {L"setTagProperty", tkSetTagProperty, BuiltinForm::none, 17, 0, process_setTagProperty, 2012090500},
    {L"setValidated", tkSetValidated, BuiltinForm::none, 1073, 0, process_setValidated, 2011041288},
    {L"setValueInt", tkSetValueInt, BuiltinForm::integer, 0, 0, process_setValueInt, 2011041287},
    {L"setValueString", tkSetValueString, BuiltinForm::none, 0, 0, process_setValueString, 2011041286},
    {L"setValueStringEx", tkSetValueStringEx, BuiltinForm::none, 0, 0, process_setValueStringEx, 2011041312},
    {L"spellCheckOp", tkSpellCheckOp, BuiltinForm::none, 1057, 0, process_spellCheckOp, 2013092000},
};

}  // namespace

// The answer form in a row has to agree with the way its handler answers. The tree queries show
// the pairs: integer and truth handlers return the number, text ones such as process_isInRangeEx()
// fill call.text(), location ones fill call.location(), and writes ones such as
// process_getCurrentNodePath() fill call.result, the last three returning 0. With the wrong form a
// handler's answer would be looked for in the wrong place.
void registerValidatorCatalogue()
{
    // Neither the handler, the wrapper code nor the name identifies a row by itself: getAttValueEx
    // stands twice under two token kinds, isCurrentParentTagNotAMPElement shares its handler with
    // isCurrentParentTagAMPElement, and clearMessages and setClosed carry the same code. The token
    // kind differs from row to row. The table is a constant at namespace scope, so it outlives
    // this call. A changed gate for isNChildTag must also be changed in process_isNChildTag(),
    // which tests 1057 itself.
    registerBuiltinFamily({L"validator", kValidatorBuiltins});
}
