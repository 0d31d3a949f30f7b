/*
 * Reads an engine-options XML file into a tree and loads its groups into a live configuration. A
 * null configuration, a failed load or a missing root element ends the import before any setting
 * changes; after that, each group found is loaded and an absent one is passed over. Loading the
 * general group also tells whether a file name changed, and that answer decides at the end about
 * file access for user functions and about a reload.
 */
#include "api/ValidatorEngineOptionsImport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "config/ZrNodeClass.h"
#include "core/ConsoleMessageBox.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "core/Utf8.h"

namespace {

// Which of three things went wrong: no such file, a file that cannot be read, or one that is
// not well-formed XML.
StrStore whyNotLoaded(const StrStore &path, int loaded, const ZrNodeClass &tree)
{
    if (!pathExistsW(path.getString()))
        return StrStore(textRow(TextRow::validatorEngineOptionsImportFileDoesExist));
    // Any other failure code is taken as a parse error, for which the tree holds the details.
    if (loaded != ZrNodeClass::readFileFailed) {
        StrStore text(textRow(TextRow::validatorEngineOptionsImportFileWellFormedXml));
        return text.append(tree.getErrorText());
    }
    StrStore text(textRow(TextRow::validatorEngineOptionsImportFileCannotRead));
    // Without an error text in the tree, the file is opened again just to learn the cause: a
    // failed open leaves it in errno, which is read at once, while a successful one gets a fixed
    // text.
    if (tree.hasErrors()) {
        text.append(tree.getErrorText());
    } else if (FILE *file = openRegularFileW(path.getString())) {
        std::fclose(file);
        text.append(textRow(TextRow::validatorEngineOptionsImportFileProgramCanReadWhole));
    } else {
        text.appendA(std::strerror(errno));
    }
    return text;
}

}  // namespace

uint32_t importValidatorEngineOptions(void *parent, const StrStore &path, ConfigClass *config, uint32_t flags)
{
    if (!config)
        return kImportNoConfiguration;
    const bool silent = (flags & 0x10) != 0;
    auto tree = std::make_unique<ZrNodeClass>();
    const int loaded = tree->loadFile(path, ZrNodeClass::optionAsChildren | ZrNodeClass::optionDropText);
    // Every import error names the file, so that a run over several settings says which one.
    StrStore label(textRow(TextRow::validatorEngineOptionsImportCannotImportValidatorEngineOptions));
    label.append(path);
    label.append(L"\".");
    if (loaded < 0) {
        if (!silent) {
            StrStore text(L"Error(s): ");
            text.append(whyNotLoaded(path, loaded, *tree));
            consoleMessageBox(parent, text.getString(), textRow(TextRow::validatorEngineOptionsImportErrorTitle),
                              kBoxError, label.getString(), nullptr);
        }
        return kImportUnreadable;
    }
    ZrNodeClass *root = findElementByName(tree.get(), L"zeqvalengineoptionsexport");
    if (!root) {
        if (!silent)
            consoleMessageBox(
                parent, textRow(TextRow::validatorEngineOptionsImportCanTFindZeqvalengineoptionsexportElement),
                textRow(TextRow::validatorEngineOptionsImportErrorTitle), kBoxError, label.getString(), nullptr);
        return kImportNoRootElement;
    }
    if (const ZrNodeClass *group = root->findChildElement(L"validator"))
        config->validator.load(*group);
    // Cleared even when the file has no general group, so an earlier autoload value cannot outlive
    // the import.
    config->general.autoloadConfiguration.clear();
    bool fileNameChanged = false;
    if (const ZrNodeClass *group = root->findChildElement(L"general"))
        config->general.load(*group, &fileNameChanged);
    auto loadGroup = [root](const wchar_t *name, auto &target) {
        if (const ZrNodeClass *group = root->findChildElement(name))
            target.load(*group);
    };
    loadGroup(L"mobile", config->mobile);
    loadGroup(L"searchengine", config->searchEngine);
    loadGroup(L"security", config->security);
    loadGroup(L"javascript", config->javascript);
    loadGroup(L"jshint", config->jshint);
    loadGroup(L"jslint", config->jslint);
    loadGroup(L"nsgmls", config->nsgmls);
    loadGroup(L"php", config->php);
    loadGroup(L"tidy", config->tidy);
    loadGroup(L"linkchecking", config->linkChecking);
    // Flags 4 gives false, while 0, 1 and 5 give true.
    const bool useSet = !((flags & 4) && !(flags & 1));
    if (const ZrNodeClass *set = root->findChildElement(L"msgidcfgset"); set && useSet) {
        // The set belongs to the tree, which is freed on return, so the configuration gets its own
        // copy. The saved mark is dropped only if that copy was adopted.
        if (config->adoptMsgIdCfgTree(new ZrNodeClass(*set)))
            config->setMsgIdCfgSaved(false);
    }
    // Only bit 1 is withdrawn and the others stay: 3 becomes 2. Without a file-name change the
    // permission is kept.
    if (fileNameChanged && (config->general.ufSecurityFlags & 1) != 0) {
        // Rule code the user did not name on the command line gets no file access.
        config->general.ufSecurityFlags &= ~1u;
        StrStore line(textRow(TextRow::validatorEngineOptionsImportQmcheckDangerWithdrawnOptionsFile));
        line.append(path).append(textRow(TextRow::validatorEngineOptionsImportChangesConfigurationUserFunctionsFiles));
        writeLineToStderr(line.getString());
    }
    // This comes after the permission is withdrawn, so the reload already runs with the reduced
    // flags. A silent import passes 0x1 alone, without 0x400.
    if (fileNameChanged && !(flags & 0x20))
        ZEQHTMLConfiguration(parent, config->getHandle(), silent ? 0x1u : 0x401u);
    return 0;
}
