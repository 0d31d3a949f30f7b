#pragma once
// String values of the engine interface: file names, formats and texts of a configuration
// (7000-7117), names and texts of a job (8000-8012), report texts of a result (9000-9006), the
// indexed lines and message texts (10000-12008), rule-variable texts, link resolution against
// the result's base URL and custom message formats. Getters answer a text or null, never a
// code; a text marked as a copy lives in the engine's ring of returned strings (valid until
// 1024 further copies were made), any other until its value changes or the handle is freed.
#include <cstdint>

enum StringValueId : int32_t {
    // Configuration.
    kStrConfigurationFile = 7000,
    kStrGlobalProgram1 = 7001,
    kStrNetwork1 = 7002,
    kStrNetwork2 = 7003,
    kStrOutputFile = 7004,
    kStrOutputViewer = 7005,
    kStrNetwork3 = 7006,
    kStrNetwork4 = 7007,
    kStrLogFile = 7008,
    kStrHttpTimeout = 7009,
    kStrAutoloadConfiguration = 7010,
    kStrErrorsSound = 7011,
    kStrNoErrorsSound = 7012,
    kStrTimeFormat = 7013,
    kStrDateFormat = 7014,
    kStrTidyText = 7015,
    kStrTidyProfile = 7016,
    kStrNsgmlsText = 7017,
    kStrNsgmlsProfile = 7018,
    kStrNsgmlsArguments = 7019,
    kStrNsgmlsText2 = 7020,
    kStrPhpExecutable = 7050,
    kStrDefault = 7051,
    kStrPhpArguments = 7052,
    kStrJavaScriptText = 7070,
    kStrJavaScriptProfile = 7071,
    kStrJavaScriptArguments = 7072,
    kStrLinkCheckerFile = 7073,
    kStrTidyText2 = 7080,
    kStrMsgIdFile = 7090,
    kStrConfigText = 7091,
    kStrTidyToolProfile = 7092,
    kStrUserFunctions1 = 7100,
    kStrUserFunctions2 = 7101,
    kStrNone7110 = 7110,
    kStrNone7111 = 7111,
    kStrEmpty7112 = 7112,
    kStrJsLintOptions = 7113,
    kStrImportOptions = 7114,
    kStrImportOptions48 = 7115,
    kStrEmpty7116 = 7116,
    kStrJsHintOptions = 7117,
    // Job.
    kStrSourceFile = 8000,
    kStrOutputFileName = 8001,
    kStrAddDocumentText = 8002,
    kStrExtension = 8003,
    kStrDocumentName = 8004,
    kStrOptionsFile = 8005,
    kStrCharset = 8006,
    kStrJobError = 8007,
    kStrContentType = 8008,
    kStrAddHeaderLines = 8009,
    kStrSourceOrDocumentName = 8010,
    kStrModeName = 8011,
    kStrCustomMessageFormat = 8012,
    // Result.
    kStrAddOutputLine = 9000,
    kStrAddOutputText = 9001,
    kStrAddStructureLine = 9002,
    kStrAddStructureText = 9003,
    kStrBaseUrl = 9004,
    kStrEmpty9005 = 9005,
    kStrLinkParseError = 9006,
    // Indexed.
    kStrDocumentLine = 10000,
    kStrSetDocumentLine = 10001,
    kStrModeNameAt = 11000,
    kStrExampleMessage = 11001,
    kStrNone11002 = 11002,
    kStrNone11003 = 11003,
    kStrFlagDescription = 11004,
    kStrOutputLine = 12000,
    kStrMessageText = 12001,
    kStrStructureLine = 12002,
    ZEQRESULTTAGCOUNTTAGNAME = 12003,
    kStrMessageCategory = 12004,
    kStrXmlLine = 12005,
    kStrTextBeforeFilter = 12006,
    kStrCsvLine = 12007,
    kStrTextBeforeRepeats = 12008,
    kStrSymbolText = 20000,
    kStrHeaderValue = 37000,
    kStrResolveLink = 42000,
    kStrResolveLinkRaw = 42001,
    kStrFormatMessage = 49000,
};

const wchar_t *ZEQGetStringW(int64_t handle, int32_t id);
int32_t ZEQSetString(int64_t handle, int32_t id, const wchar_t *text);
int32_t ZEQSetStringA(int64_t handle, int32_t id, const char *utf8);
int32_t ZEQSetString1(int64_t handle, int32_t id, const char *utf8);

const wchar_t *ZEQGetString2W(int64_t handle, int32_t id, int64_t index);
int32_t ZEQSetString2(int64_t handle, int32_t id, int64_t index, const wchar_t *text);
int32_t ZEQSetString2A(int64_t handle, int32_t id, int64_t index, const char *utf8);
const wchar_t *ZEQGetString4W(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex);
const wchar_t *ZEQGetString8W(int64_t handle, int32_t id, const wchar_t *text);
const wchar_t *ZEQGetString9W(int64_t handle, int32_t id, int64_t index, const wchar_t *format);
int32_t ZEQSetString8W(int64_t handle, int32_t id, const wchar_t *name, const wchar_t *value);
int32_t ZEQSetString8(int64_t handle, int32_t id, const char *name, const char *value);
