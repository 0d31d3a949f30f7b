#pragma once
// The configuration handle of the engine interface: every option group a run reads, the
// configuration database and the message-id configuration.
#include <cstdint>
#include <memory>

#include "api/ValidatorBaseClass.h"
#include "config/GeneralConfigClass.h"
#include "config/JSHintConfigClass.h"
#include "config/JSLintConfigClass.h"
#include "config/JavaScriptConfigClass.h"
#include "config/LinkCheckingConfigClass.h"
#include "config/LogConfigClass.h"
#include "config/MobileConfigClass.h"
#include "config/NetworkSettingsRecord.h"
#include "config/NsgmlsConfigClass.h"
#include "config/OutputConfigClass.h"
#include "config/PhpConfigClass.h"
#include "config/SearchEngineConfigClass.h"
#include "config/SecurityConfigClass.h"
#include "config/TidyConfigClass.h"
#include "config/ValidatorConfigClass.h"
#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class CfgStore;
class ZrNodeClass;

class ConfigClass : public ValidatorBaseClass {
public:
    static constexpr uint32_t updateNoSave = 1;  // made with the engine's no-save request

    ConfigClass();
    // A copy of the source's option groups, as copyFrom leaves a new configuration, made
    // without first building the defaults copyFrom would replace: a run makes one.
    enum class OptionGroupsOf { source };
    ConfigClass(const ConfigClass &source, OptionGroupsOf);
    ~ConfigClass() override;

    // The option groups (not the output and link-checking groups); the target then has no
    // database and no message-id configuration.
    void copyFrom(const ConfigClass &source);
    // Flag 1: make the database when there is none; flag 2: drop the message-id configuration.
    void prepareStores(uint32_t flags);
    void resetCachedValues();
    void setUpdated() { updateFlags |= updateNoSave; }
    bool isUpdated() const { return (updateFlags & updateNoSave) != 0; }
    CfgStore *getCfgStore() const { return cfgStore; }
    // Reads another configuration's database without owning it (null ends that); a run's
    // private copy of the options answers look-ups from the loaded database this way. A
    // database this configuration owned is released first.
    void borrowCfgStore(CfgStore *store);
    bool isCfgStoreBorrowed() const { return cfgStoreBorrowed; }

    // ---- Message-id configuration ----
    ZrNodeClass *getMsgIdCfgSet() const { return msgIdCfgSet; }
    ZrNodeClass *getMsgIdCfgTree() const { return msgIdCfgTree; }
    bool isMsgIdCfgSaved() const { return msgIdCfgSaved != 0; }
    void setMsgIdCfgSaved(bool saved) { msgIdCfgSaved = saved ? 1 : 0; }
    // Loads the file the general options name: 0, -1 (no tree) or -2 (present but unreadable).
    int loadMsgIdCfg(ErrorStore *errorsOut);
    bool saveMsgIdCfg();
    // Replaces the tree (ownership passes) and saves it.
    bool setMsgIdCfgTree(ZrNodeClass *tree);
    // Replaces the tree (ownership passes) in memory only; it is written by the next save.
    // False when the tree holds no set (it is then deleted).
    bool adoptMsgIdCfgTree(ZrNodeClass *tree);
    // Drops the attributes of an entry that carry no override.
    void getMsgIdCfg(ZrNodeClass *entry);
    // With skip (as the engine calls it) answers 1 and does nothing; otherwise runs the load
    // operation of the configuration.
    int loadConfigurationFile(void *parent, int skip, int report);

    // ---- Link-checker configuration: the element holding the "pathmapcfg" entries ----
    // Null when the configuration has none.
    ZrNodeClass *linkCheckerConfigNode() const { return linkCheckerTree.get(); }
    // Takes the tree over (null drops it).
    void setLinkCheckerConfigTree(std::unique_ptr<ZrNodeClass> tree);

    StrStore registryKey;
    ValidatorConfigClass validator;
    OutputConfigClass output;
    GeneralConfigClass general;
    NetworkSettingsRecord network;
    int32_t spareWord = 0x3FFFFFFF;
    StrStoreEx spareText;
    LogConfigClass log;
    JSHintConfigClass jshint;
    JSLintConfigClass jslint;
    JavaScriptConfigClass javascript;
    LinkCheckingConfigClass linkChecking;
    NsgmlsConfigClass nsgmls;
    PhpConfigClass php;
    MobileConfigClass mobile;
    SecurityConfigClass security;
    SearchEngineConfigClass searchEngine;
    TidyConfigClass tidy;
    ErrorStore errors;
    StrStore scratchText;
    int64_t spare = 0;
    int32_t cachedValues[9];

private:
    void dropMsgIdCfg();
    void releaseCfgStore();

    CfgStore *cfgStore = nullptr;  // owned unless borrowed
    bool cfgStoreBorrowed = false;
    uint8_t msgIdCfgSaved = 1;
    ZrNodeClass *msgIdCfgSet = nullptr;   // inside the tree
    ZrNodeClass *msgIdCfgTree = nullptr;  // owned
    uint32_t updateFlags = 0;
    std::unique_ptr<ZrNodeClass> linkCheckerTree;
};
