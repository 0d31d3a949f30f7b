#pragma once
// Flag values of the engine interface: bits and whole words of a configuration (1000-1045), a
// job (2000-2003), a result (3000-3002) and the engine (26000-26002), addressed by value
// identifier. Failures answer a negative code after an "Error in ...(): ..." line.
#include <cstdint>

enum FlagValueId : int32_t {
    // Configuration.
    kFlagValidator = 1000,
    kFlagOutput = 1001,
    kFlagEntity = 1002,
    kFlagGeneral = 1003,
    kFlagLinkCheckingOrNetwork = 1004,
    kFlagOutputText = 1005,
    kFlagLog = 1006,
    kFlagProgramByNumber = 1007,
    kWordValidator = 1008,
    kWordOutput = 1009,
    kWordEntity = 1010,
    kWordGeneral = 1011,
    kWordNetwork = 1012,
    kWordOutputText = 1013,
    kWordLog = 1014,
    kWordProgram = 1015,
    kWordProgram2 = 1016,
    kWordProgram3 = 1017,
    kWordProgram4 = 1018,
    kWordProgram5 = 1019,
    kWordProgram6 = 1020,
    kFlagValidator2 = 1021,
    kFlagStyleChecker = 1022,
    kWordCssChecker = 1023,
    kWordCssChecker2 = 1024,
    kWordCssChecker3 = 1025,
    kWordCssChecker4 = 1026,
    kWordCssChecker5 = 1027,
    kWordCssChecker6 = 1028,
    kFlagTidy = 1029,
    kFlagNsgmls = 1030,
    kFlagPhp = 1031,
    kFlagJavaScript = 1032,
    kFlagLinkChecking = 1033,
    kFlagSearchEngine = 1034,
    kFlagValidator3 = 1035,
    kFlagFixed = 1036,
    kFlagJsLint = 1037,
    kFlagUfSecurity = 1038,
    kWordUfSecurity = 1039,
    kFlagMobile = 1040,
    kFlagLinkChecking2 = 1041,
    kFlagJsHint = 1042,
    kFlagJsonChecker = 1043,
    kWordJsonChecker = 1044,
    kFlagSecurity = 1045,
    // Job.
    kFlagJob = 2000,
    kFlagJobIsTool = 2001,
    kFlagJobFormat = 2002,
    kFlagJobDocument = 2003,
    // Result.
    kFlagResult = 3000,
    kFlagResultProblems = 3001,
    kWordResult = 3002,
    // Engine-wide.
    kFlagEngine = 26000,
    kFlagEngineZero = 26001,
    kFlagEngine2 = 26002,
    kFlagEngineReserved = 39000,
};

// 1 or 0 for a bit identifier (mask AND word not 0), the word for a word identifier.
int32_t ZEQGetFlag(int64_t handle, int32_t id, uint32_t mask);
// A bit identifier sets the mask's bits when on is not 0 and clears them otherwise; a word
// identifier stores on as the word. 0 or a negative code; nothing changes on an error.
int32_t ZEQSetFlag(int64_t handle, int32_t id, uint32_t mask, int32_t on);

// Engine-wide words; both start the engine when it is not running.
int32_t ZEQGetFlag2(int32_t id, uint32_t mask);
int32_t ZEQSetFlag2(int32_t id, uint32_t mask, int32_t on);
// Only 39000 is known, and it answers -1.
int32_t ZEQSetFlag6(int32_t id);
