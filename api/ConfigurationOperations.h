#pragma once
// Whole-configuration work on a configuration handle: loading the configuration file with its
// user functions and message-id configuration, resetting, cleaning, the program export and
// import, saving the message-id configuration, and the console boxes that report them. The
// operations are bits of one argument and run in a fixed order.
#include <cstdint>

enum ConfigurationOperation : uint32_t {
    kOpLoad = 0x1,           // the file named by string 7000
    kOpResetEmpty = 0x2,     // empty the database, keeping its built-in entries
    kOpResetDefaults = 0x4,  // make the built-in default entries
    kOpResetCarryOut = 0x8,  // without it a reset only publishes the configuration
    kOpPublish = 0x10,
    kOpPublishLoaded = 0x20,
    kOpClean = 0x40,
    kOpLoadWithMessages = 0x80,
    kOpSaveBeforeExit = 0x100,
    kOpReportLoad = 0x200,
    kOpPublishFirst = 0x400,
    kOpBoxLoadFailed = 0x800,
    kOpBoxLoaded = 0x1000,
    kOpLoadAlternate = 0x2000,  // the file named by string 7010
    kOpResetQuiet = 0x4000,
    kOpExportPrograms = 0x8000,
    kOpImportPrograms = 0x10000,
    kOpSaveMsgIdCfg = 0x20000,
    kOpResetAsk = 0x40000,
    kOpLoadMsgIdCfg = 0x100000,
    kOpNoMsgIdCfg = 0x800000,  // a load leaves the message-id configuration alone
};

// Answers the handle, or: -1 not a configuration, -2 the file is not a configuration, -3 no
// file name or the file cannot be opened, -4 saving before exit failed, -5 the load with its
// own messages failed, -6 the reload of kOpPublishLoaded failed; 0 or 1 for the answers of
// the reset and save questions.
int ZEQHTMLConfiguration(void *parent, int64_t handle, uint32_t flags);

// Tests put a stand-in in place of the operations; null restores them. Returns the previous one.
using ConfigurationOperationFn = int (*)(void *parent, int64_t handle, uint32_t flags);
ConfigurationOperationFn setConfigurationOperationHook(ConfigurationOperationFn hook);
