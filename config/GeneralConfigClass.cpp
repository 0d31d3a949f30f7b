/*
 * Fills the general options with defaults, then overlays them with the attributes of one options
 * element. A key that is absent leaves its field as it was, so load works on top of what
 * resetToDefault or an earlier load left. The autoload name is the exception: it is set or emptied
 * on each load.
 */
#include "config/GeneralConfigClass.h"

#include "config/OptionKeys.h"
#include "config/ZrNodeClass.h"
#include "core/GlobalConfigClass.h"

GeneralConfigClass::GeneralConfigClass()
{
    resetToDefault(2);
}

void GeneralConfigClass::resetToDefault(uint32_t resetFlags)
{
    // Bits 2 and 4 both trigger the full reset; a call with 1 alone changes nothing.
    if (!(resetFlags & 6))
        return;
    stateBits = 0;
    flags = 0x3FFC0005;
    setDefaultFileNames(3);
    outputViewer = L"notepad.exe";
    GlobalConfigClass::filePath(nullptr, outputFile, L"output.txt");
    autoloadConfiguration.clear();
    userFunctionsFile1.clear();
    userFunctionsFile2.clear();
    ufSecurityFlags = 0;
}

void GeneralConfigClass::setDefaultFileNames(uint32_t which)
{
    if (which & 1)
        GlobalConfigClass::filePath(nullptr, configurationFileName, L"qmcheckV260.cfg");
    if (which & 2)
        GlobalConfigClass::filePath(nullptr, msgIdConfigurationFileName, L"msgidcfg.xml");
}

bool GeneralConfigClass::load(const ZrNodeClass &element, bool *changed)
{
    bool differs = false;
    StrStore value;
    auto loadName = [&](const wchar_t *key, StrStore &field) {
        if (!loadTextKey(element, key, value))
            return;
        // Compared before the assignment, as afterwards the two texts would be equal.
        if (!value.equals(&field))
            differs = true;
        field.assign(value);
    };
    loadName(L"defaultconfigurationfilename", configurationFileName);
    loadTextKey(element, L"defaultmsgidconfigurationfilename", msgIdConfigurationFileName);
    loadName(L"userfunctionsfilename1", userFunctionsFile1);
    loadName(L"userfunctionsfilename2", userFunctionsFile2);
    loadDigitsKey(element, L"flags", flags);
    // Starting from the current word makes the AND a narrowing: 6 in force and 3 read leaves 2,
    // and the default 0 stays 0.
    uint32_t permissions = ufSecurityFlags;
    if (loadDigitsKey(element, L"ufsecurityflags", permissions))
        ufSecurityFlags &= permissions;
    loadTextKey(element, L"outputfile", outputFile);
    loadTextKey(element, L"outputviewer", outputViewer);
    // The key's presence decides and its value is not read. The copy must follow the loading of
    // configurationFileName to pick up the new name.
    if (hasKey(element, L"autoloadconfig"))
        autoloadConfiguration.assign(configurationFileName);
    else
        autoloadConfiguration.clear();
    if (differs)
        stateBits |= stateFileNameChanged;
    if (changed)
        *changed = differs;
    return differs;
}
