/*
 * Builds, copies and tears down a configuration and keeps track of who owns its database and its
 * message-id tree. A database arrives either through prepareStores, which makes an owned one, or
 * through borrowCfgStore, which only points at another's. The destructor, copyFrom and
 * borrowCfgStore let go of it through releaseCfgStore, which also withdraws an owned database from
 * publication before deleting it.
 */
#include "api/ConfigClass.h"

#include "api/ConfigurationOperations.h"
#include "api/EngineState.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"

namespace {

const wchar_t *const kRegistryKey = L"Software\\Quillmark\\qmcheck";

}  // namespace

ConfigClass::ConfigClass() : ValidatorBaseClass(kindConfig), registryKey(kRegistryKey)
{
    // The array has no initializer of its own, so both constructors must make this call before a
    // cached value is read.
    resetCachedValues();
}

// Copies the same option groups as copyFrom: a group added to one is added to the other.
ConfigClass::ConfigClass(const ConfigClass &source, OptionGroupsOf)
    : ValidatorBaseClass(kindConfig), registryKey(kRegistryKey), validator(source.validator), general(source.general),
      network(source.network), log(source.log), jshint(source.jshint), jslint(source.jslint),
      javascript(source.javascript), nsgmls(source.nsgmls), php(source.php), mobile(source.mobile),
      security(source.security), searchEngine(source.searchEngine), tidy(source.tidy)
{
    resetCachedValues();
}

ConfigClass::~ConfigClass()
{
    // The engine can refer to this configuration by handle and by pointer, and the two are checked
    // separately because either may be set without the other.
    if (EngineState *engine = EngineState::instance()) {
        if (engine->currentConfigIndex() == getHandle())
            engine->setCurrentConfiguration(-1, nullptr);
        if (engine->getCurrentConfig() == this)
            engine->clearCurrentConfig();
    }
    releaseCfgStore();
    delete msgIdCfgTree;
}

void ConfigClass::releaseCfgStore()
{
    // Nothing may keep reading a database that is gone; a borrowed one stays with its owner.
    if (cfgStore && !cfgStoreBorrowed) {
        if (EngineState::publishedCfgStore() == cfgStore)
            EngineState::publishCfgStore(nullptr);
        delete cfgStore;
    }
    cfgStore = nullptr;
    cfgStoreBorrowed = false;
}

void ConfigClass::borrowCfgStore(CfgStore *store)
{
    // The release comes first and deletes an owned database, so the store passed in must not be
    // the one this configuration owns.
    releaseCfgStore();
    cfgStore = store;
    cfgStoreBorrowed = store != nullptr;
}

void ConfigClass::copyFrom(const ConfigClass &source)
{
    // Without this test a self-copy would release the configuration's own database and message-id
    // tree below.
    if (&source == this)
        return;
    general = source.general;
    javascript = source.javascript;
    jshint = source.jshint;
    jslint = source.jslint;
    log = source.log;
    network = source.network;
    nsgmls = source.nsgmls;
    php = source.php;
    mobile = source.mobile;
    searchEngine = source.searchEngine;
    security = source.security;
    tidy = source.tidy;
    validator = source.validator;
    releaseCfgStore();
    dropMsgIdCfg();
}

void ConfigClass::prepareStores(uint32_t flags)
{
    // A borrowed database satisfies the request as well as an owned one.
    if ((flags & 1) && !cfgStore) {
        cfgStore = new CfgStore(&errors);
        cfgStoreBorrowed = false;
    }
    if (flags & 2)
        dropMsgIdCfg();
}

void ConfigClass::dropMsgIdCfg()
{
    // The set pointer leads into the tree, so it has to be cleared together with it.
    delete msgIdCfgTree;
    msgIdCfgTree = nullptr;
    msgIdCfgSet = nullptr;
}

void ConfigClass::resetCachedValues()
{
    const int32_t values[9] = {-1, -1, -1, -1, -1, -1, 0, 1, -1};
    for (int i = 0; i < 9; ++i)
        cachedValues[i] = values[i];
}

int ConfigClass::loadConfigurationFile(void *parent, int skip, int)
{
    if (skip)
        return 1;
    int result = ZEQHTMLConfiguration(parent, getHandle(), 1);
    // A successful operation normally answers the handle, which is folded to 1 here: 12 becomes 1,
    // while -3 stays -3.
    return result < 0 ? result : 1;
}

void ConfigClass::setLinkCheckerConfigTree(std::unique_ptr<ZrNodeClass> tree)
{
    linkCheckerTree = std::move(tree);
}
