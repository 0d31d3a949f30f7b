#pragma once
// The numbers the interpreter and its built-ins share: the program types and the message kinds.
// InterpreterW inherits them, so they read as InterpreterW::programText, InterpreterW::msgError.
// The error ids of the interpreter's own steps are rows of data/messages (MessageId).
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
