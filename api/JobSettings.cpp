/*
 * Holds a job's settings and derives values from its source name. Setting a name computes the file
 * kind at once and drops the cached extension and URL, which their getters rebuild on demand. The
 * destructor deletes a temporary input file.
 */
#include "api/JobSettings.h"

#include "core/SystemUtil.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/DocumentTypeSniffer.h"
#include "text/FilePaths.h"
#include "text/UrlClass.h"

JobSettings::JobSettings() = default;

JobSettings::~JobSettings()
{
    // Without bit 1, tempInputName may be a file this job did not write, which must stay.
    if ((state & 1) && tempInputName.isNotEmpty())
        deleteFileWithRetry(tempInputName.getString());
}

void JobSettings::setSourceFileName(const wchar_t *name)
{
    sourceFileName.setString(name ? name : L"");
    // Pointers handed out earlier by getExtension() and getSourceUrl() end here.
    extension.reset();
    sourceUrl.reset();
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

UrlClass *JobSettings::getSourceUrl()
{
    if (!sourceUrl) {
        auto parsed = std::make_unique<UrlClass>();
        parsed->parse(sourceFileName, nullptr);
        sourceUrl = std::move(parsed);
    }
    return sourceUrl.get();
}

void JobSettings::setContentType(const wchar_t *text)
{
    contentType.setString(text ? text : L"");
    int64_t cut = contentType.findChar(L';');
    // A null text became empty above and has no ';', so text is not null when it is read again.
    if (cut >= 0)
        contentType.setString(text, cut);
}

SymbolValueStore &JobSettings::ensureVariables()
{
    if (!variables)
        variables = std::make_unique<SymbolValueStore>();
    return *variables;
}
