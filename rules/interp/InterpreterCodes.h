#pragma once
// The numbers the interpreter and its built-ins share: the program types, the error numbers of
// the interpreter's own steps and the message kinds. InterpreterW inherits them, so they read
// as InterpreterW::programText, InterpreterW::msgError.
#include <cstdint>

struct InterpreterCodes {
    // Program types: the kind of program that runs, tested by the built-ins with masks.
    enum : uint32_t {
        programStartTag = 1,
        programEndOfValidation = 2,
        programText = 4,
        programStartOfValidation = 8,
        programEndTag = 16,
        programAttribute = 32,
        programDocType = 64,
        programXmlDeclaration = 128,
        programLinkCheck = 256,
        programConfigLoad = 512,
        programAttributeValue = 1024,
        programComment = 2048,
        programRawContentTag = 4096,
        programUserFunction = 8192,
        programForcedUserFunction = 16384,
    };

    // Error numbers of the interpreter's own steps.
    enum : uint32_t {
        undefinedFunctionError = 99121301,
        badTokenError = 2012051801,
        binaryOperatorError = 2012051804,
        fastReadUndefinedError = 2013101801,
        nonFunctionCallError = 2014052801,
        undefinedVariableError = 2012051705,
        compoundUndefinedError = 2012070400,
        badIndexTypeError = 2012052800,
        badIndexError = 2012052900,
        badKeyError = 2012053000,
        referenceRequiredError = 2012053002,
        referenceRequiredAnyError = 2016090906,
        unknownMemberError = 2012101000,
        doWithoutWhileError = 98081701,
        evalTokenizeError = 2014052101,
        evalExecuteError = 2014052102,
        programTypeError = 2013070200,
        programTypeRefusedError = 2013070201,
        noArrayError = 100122601,
        templateUnknownFunctionError = 98012901,
        templateTrailingTextError = 98013102,
        templateFileError = 2006102700,
        nestingError = 2026121401,
        notAvailableError = 2026121402,
        changedWhileInUseError = 2026121403,
        stepBudgetError = 2026121404,
        // A fault inside a step (a failed built-in, say), caught where the run leaves the
        // interpreter; its text is the fault's.
        internalFaultError = 2026121406,
        negativeRandomError = 2005081901,
        valueInArrayError = 101051001,
        badFlagSetError = 99090901,
    };

    // Message kinds.
    enum : int32_t {
        msgBoxInformation = 1,
        msgBoxError = 2,
        msgBoxWarning = 4,
        msgWarning = 8,
        msgError = 16,
        msgComment = 32,
        msgMessage = 64,
        msgBoxQuestion = 128,
        msgNone = 256,
    };
};
