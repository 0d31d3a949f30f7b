#pragma once
// Integer values of the engine interface: the numeric options of a configuration (4000-4019),
// the numbers of a job (5000-5017), the counts of a result (6000-6025), the indexed result
// values (15000-15018) and the rule variables a result keeps readable. Every function answers 0
// or a value, or a negative code after an "Error in ...(): ..." line; none throws.
#include <cstdint>

enum IntegerValueId : int32_t {
    // Configuration.
    kIntLineLength = 4000,
    kIntMaximumErrors = 4001,
    kIntMaximumWarnings = 4002,
    kIntNetworkFlags = 4003,
    kIntNone4004 = 4004,
    kIntModeCount = 4005,
    kIntCfgStoreFlags = 4006,
    kIntNone4007 = 4007,
    kIntHasMsgIdCfg = 4008,
    kIntRedirectedLinksType = 4009,
    kIntTidyTimeout = 4010,
    kIntNsgmlsTimeout = 4011,
    kIntPhpTimeout = 4012,
    kIntJavaScriptTimeout = 4013,
    kIntNone4014 = 4014,
    kIntJsLintTimeout = 4015,
    kIntNone4016 = 4016,
    kIntFastResponseTime = 4017,
    kIntSlowResponseTime = 4018,
    kIntJsHintTimeout = 4019,
    // Job.
    kIntInputKind = 5000,
    kIntJobType = 5001,
    kIntLineEndStyle = 5002,
    kIntEmptyDocument = 5003,
    kIntModeIndex = 5004,
    kIntJobFlags = 5005,
    kIntDocumentLines = 5006,
    kIntDocTypeFlags = 5007,
    kIntCodePage = 5008,
    kIntCompactJob = 5009,
    kIntFileKind = 5010,
    kIntDocumentWord = 5011,
    kIntDocumentFlags = 5012,
    kIntEncodingBits = 5013,
    kIntLineOffset = 5014,
    kIntFormatFlags = 5015,
    kIntLoadOptions = 5016,
    kIntNone5017 = 5017,
    // Result.
    kIntErrors = 6000,
    kIntWarnings = 6001,
    kIntOutputLines = 6002,
    kIntMessageCount = 6003,
    kIntStructureLines = 6004,
    kIntNone6005 = 6005,
    kIntTagNameCount = 6006,
    kIntPlainMessages = 6007,
    kIntComments = 6008,
    kIntAlwaysMinus6009 = 6009,
    kIntTidyErrors = 6010,
    kIntTidyWarnings = 6011,
    kIntTidyMessages = 6012,
    kIntTidyComments = 6013,
    kIntTidyTotal = 6014,
    kIntCollapseBlankLines = 6015,
    kIntResolveStatus = 6016,
    kIntDecodeReferences = 6017,
    kIntZero6018 = 6018,
    kIntZero6019 = 6019,
    kIntAlwaysMinus6020 = 6020,
    kIntCompactResult = 6021,
    kIntCssErrors = 6022,
    kIntOutputCodePage = 6023,
    kIntOutputByteOrderMark = 6024,
    kIntContextWidth = 6025,
    // Indexed result values (ZEQGetInteger2, ZEQSetInteger2).
    kIntMessageType = 15000,
    kIntMessageLine = 15001,
    kIntMessageChar = 15002,
    kIntMessageLength = 15003,
    kIntMessageNumber = 15004,
    kIntMessageFlag = 15005,
    ZEQRESULTTAGCOUNTOPEN = 15006,
    ZEQRESULTTAGCOUNTCLOSE = 15007,
    kIntSymbolElementCount = 15008,
    ZEQRESULTTAGCOUNTUSED = 15009,
    kIntStructureItemLine = 15010,
    kIntStructureItemChar = 15011,
    kIntAlwaysMinus15012 = 15012,
    kIntMessageFlags = 15013,
    kIntMessageFlag2 = 15014,
    kIntMessageId = 15015,
    kIntResultCounter = 15016,
    kIntMessageNotForced = 15017,
    kIntMessageRepeats = 15018,
    // ---- Configuration: message-id entries and mode names (ConfigurationEntryValues) ----
    kIntMessageIdType = 13000,
    kIntMessageIdEnabled = 13001,
    kIntMessageIdFiltered = 13002,
    kIntMessageTextEnabled = 21004,
    kIntModeIndexByName = 21011,
    // ---- End of message-id entries and mode names ----
    // Rule variables of a result.
    kIntSymbolIndex = 23000,
    kIntSymbolElement = 45000,
    // Engine-wide.
    kIntNone29000 = 29000,
    kIntNone30000 = 30000,
    kIntNone30001 = 30001,
    kPointerNone30002 = 30002,
    kPointerNone30003 = 30003,
};

int32_t ZEQGetInteger(int64_t handle, int32_t id, int64_t *out);
// Answers 0, for 6015 the number of lines removed, or a negative code.
int32_t ZEQSetInteger(int64_t handle, int32_t id, int32_t value);
int32_t ZEQGetInteger2(int64_t handle, int32_t id, int64_t index, int64_t *out);
int32_t ZEQSetInteger2(int64_t handle, int32_t id, int64_t index, int32_t value);
int32_t ZEQGetInteger4W(int64_t handle, int32_t id, const wchar_t *text, int64_t *out);
int32_t ZEQGetInteger4(int64_t handle, int32_t id, const char *utf8, int64_t *out);
// 21004 on a configuration: the message-id entry of a match text.
int32_t ZEQSetInteger4(int64_t handle, int32_t id, const wchar_t *text, int32_t value);
int32_t ZEQGetInteger7(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex, int32_t *out);
int32_t ZEQGetInteger6(int32_t id, int32_t *out);
int32_t ZEQSetInteger6(int32_t id);
int32_t ZEQSetPointer(int32_t id);
int64_t ZEQCountHandles();

// The value itself, or the negative code of the call that failed (a value of -1 and the code
// -1 look alike).
int64_t ZEQGetIntegerValue(int64_t handle, int32_t id);
int64_t ZEQGetInteger2Value(int64_t handle, int32_t id, int64_t index);
int64_t ZEQGetInteger4WValue(int64_t handle, int32_t id, const wchar_t *text);
int64_t ZEQGetInteger4Value(int64_t handle, int32_t id, const char *utf8);
int64_t ZEQGetInteger7Value(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex);
int64_t ZEQGetInteger6Value(int32_t id);
