#include "api/JobSettings.h"

#include "core/SymbolValueStore.h"
#include "core/SystemUtil.h"
#include "text/DocumentTypeSniffer.h"
#include "text/FilePaths.h"

JobSettings::JobSettings() = default;

JobSettings::~JobSettings()
{
    if ((state & 1) && tempInputName.isNotEmpty())
        deleteFileWithRetry(tempInputName.getString());
}

void JobSettings::setSourceFileName(const wchar_t *name)
{
    sourceFileName.setString(name ? name : L"");
    extension.reset();
    StrStore kindExtension;
    getFileExtension(kindExtension, sourceFileName.getString(), 0x2 | 0x8);
    fileKind = isHtmlFileExtension(kindExtension);
}

StrStore *JobSettings::getExtension()
{
    if (!extension) {
        auto computed = std::make_unique<StrStore>();
        getFileExtension(*computed, sourceFileName.getString(), 0);
        extension = std::move(computed);
    }
    return extension.get();
}

void JobSettings::setContentType(const wchar_t *text)
{
    contentType.setString(text ? text : L"");
    int64_t cut = contentType.findChar(L';');
    if (cut >= 0)
        contentType.setString(text, cut);
}

SymbolValueStore &JobSettings::ensureVariables()
{
    if (!variables)
        variables = std::make_unique<SymbolValueStore>();
    return *variables;
}
