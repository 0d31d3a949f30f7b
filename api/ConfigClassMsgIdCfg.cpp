// The message-id configuration of a configuration handle: loaded from and saved to the file the
// general options name, replaced, and tidied after the engine edits an entry.
#include <cerrno>
#include <cstdio>

#include "api/ConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/MessageIds.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"

namespace {

constexpr const wchar_t *kSetName = L"msgidcfgset";

// Whether the file is there to be read, or is there as something that cannot be (a folder, a
// FIFO, a device): either is reported. One that cannot be opened is taken as none.
bool isThereToRead(const StrStore &path)
{
    FILE *file = openRegularFileW(path.getString());
    // errno is read straight after the failed open, before another call can overwrite it.
    if (!file)
        return errno == EISDIR || errno == kErrorNotRegularFile;
    std::fclose(file);
    return true;
}

ZrNodeClass *findSet(ZrNodeClass *tree)
{
    // The root itself can be the set, as loadMsgIdCfg leaves it when there is no file, so it is
    // tested before its children.
    if (tree->isElement() && tree->getTagName()->equals(kSetName))
        return tree;
    return tree->findChildElement(kSetName, true);
}

}  // namespace

int ConfigClass::loadMsgIdCfg(ErrorStore *errorsOut)
{
    if (errorsOut)
        errorsOut->clear();
    // An existing root node is reset and reused, so a pointer from getMsgIdCfgTree survives a
    // reload unless the answer is -2. Pointers to nodes below the root do not.
    if (msgIdCfgTree)
        msgIdCfgTree->reset(2);
    else
        msgIdCfgTree = new ZrNodeClass();
    ZrNodeClass *root = msgIdCfgTree;
    msgIdCfgSet = root;
    int result =
        root->loadFile(general.msgIdConfigurationFileName, ZrNodeClass::optionAsChildren | ZrNodeClass::optionDropText);
    if (root->hasErrors() && errorsOut)
        *errorsOut = *root->getErrors();
    if (result < 0) {
        // A file that is present but fails to load costs the configuration its tree. saveMsgIdCfg
        // then has nothing to write and leaves that file as it is.
        if (isThereToRead(general.msgIdConfigurationFileName)) {
            prepareStores(2);
            return -2;
        }
        // With no file the root becomes an empty set and the load counts as a success, so entries
        // can be added at once.
        root->reset(2);
        root->setTagName(kSetName);
        msgIdCfgSaved = 1;
        return 0;
    }
    msgIdCfgSaved = 1;
    msgIdCfgSet = root->findChildElement(kSetName, true);
    // A file without a set is reported through errorsOut, yet the answer is still 0, with an empty
    // set added for later edits.
    if (!msgIdCfgSet) {
        if (errorsOut)
            errorsOut->addError(MessageId::configClassMsgIdCfgCanTFindMsgidcfgsetTagError,
                                textRow(TextRow::configClassMsgIdCfgCanTFindMsgidcfgsetTag));
        msgIdCfgSet = root->addChildElement(kSetName, 0);
    }
    return 0;
}

bool ConfigClass::saveMsgIdCfg()
{
    // A configuration marked by setUpdated answers true without writing, and its saved mark stays
    // as it was.
    if (isUpdated())
        return true;
    if (!msgIdCfgTree)
        return false;
    if (msgIdCfgTree->saveToFile(general.msgIdConfigurationFileName, 65001, 0, 0, 1) != 0)
        return false;
    msgIdCfgSaved = 1;
    return true;
}

bool ConfigClass::adoptMsgIdCfgTree(ZrNodeClass *tree)
{
    // This must come before dropMsgIdCfg, which would delete the very tree being handed in.
    if (tree == msgIdCfgTree)
        return tree != nullptr;
    dropMsgIdCfg();
    if (!tree)
        return false;
    ZrNodeClass *set = findSet(tree);
    if (!set) {
        delete tree;
        return false;
    }
    msgIdCfgTree = tree;
    msgIdCfgSet = set;
    return true;
}

bool ConfigClass::setMsgIdCfgTree(ZrNodeClass *tree)
{
    if (tree == msgIdCfgTree)
        return true;
    // A null or refused tree leaves the configuration with none, so the save then answers false,
    // unless the no-save mark makes it true.
    adoptMsgIdCfgTree(tree);
    return saveMsgIdCfg();
}

void ConfigClass::getMsgIdCfg(ZrNodeClass *entry)
{
    if (!entry)
        return;
    const StrStore *disable = entry->getAttributeValue(L"disable", 1);
    if (entry->hasAttribute(L"disable") && !(disable && disable->equalsNoCase(L"true")))
        entry->removeAttribute(L"disable");
    const StrStore *type = entry->getAttributeValue(L"msgtype", 1);
    if (type && type->equalsNoCase(L"default"))
        entry->removeAttribute(L"msgtype");
    // The count is taken last, after the neutral attributes are gone. An entry with id, disable
    // "false", msgtype "default" and examplemsg shrinks to id and examplemsg, then to id alone,
    // while one with disable "true" keeps its example.
    if (entry->getAttributeCount() == 2 && entry->hasAttribute(L"id") && entry->hasAttribute(L"examplemsg"))
        entry->removeAttribute(L"examplemsg");
}
