#pragma once
// The job handle: one piece of work for the engine (which document, what kind of work, where
// the output goes), with the loaded document, its HTTP header lines and the errors of its last
// run.
#include <cstdint>
#include <memory>

#include "api/JobSettings.h"
#include "api/ValidatorBaseClass.h"
#include "text/FileStore.h"

class ConfigClass;
class NestedDocument;
class StringArrayStore;
class ValEngine;

class JobClass : public ValidatorBaseClass {
public:
    JobClass();
    // An engine whose job this is forgets it.
    ~JobClass() override;

    // Appends "Error", " " + number when it is 0 or more, ": " and the text.
    void addError(int32_t number, const wchar_t *text);
    // sourceFileName, else documentName, else "".
    const wchar_t *sourceFileName() const;
    // The name as above; longer than 50 characters it becomes "..." and its last 50. Returns
    // the target (null without one).
    StrStore *shortenName(StrStore *target) const;
    // Whether the run writes the XML report file: the job's own choice when it makes one
    // (kJobOwnXmlReportChoice), else the configuration's general flag 128. False without one.
    bool wantsOutputFlag(const ConfigClass *config) const;
    // Whether the text report is named after the source file: the job's own choice
    // (kJobOwnTextReportChoice), else the configuration's general flag 1. False without one.
    bool wantsOutputFlag2(const ConfigClass *config) const;
    // Flag 4 names the XML report (xmlReportName) after the source file. Otherwise flag 1
    // stores the text report name in outputFileName, unless flag 2 is given too and a name is
    // already there. Nothing happens without a configuration.
    void reportFileName(const ConfigClass *config, int32_t flags);
    // Line end of written output; style 5 takes the source document's own (CR LF without one).
    const wchar_t *lineEndingText(const FileStore *source) const;
    // A header line that begins with the name (any case) directly followed by ':'.
    bool hasHeaderLine(const StrStore &name) const;
    // Job types 1-5, 11, 12, 13 and 16 are document tools.
    bool isDocumentTool() const;
    // Releases spare capacity of the document, the texts, the error record and the variables.
    void compact();
    // Writes the document (or lines tempFirstLine..tempLastLine) to a new temporary file and
    // answers its name; flag 1 gives it the extension "html", flag 4 "js", otherwise "tmp";
    // flag 2 also names a temporary output file. An input file of kind 1 is used as it is. The
    // file is created exclusively with an unpredictable name and removed with the job.
    const StrStore &makeTempInputFile(FileStore *source, int32_t flags);

    FileStore document;
    std::unique_ptr<FileStore> headerLines;
    ValEngine *engine = nullptr;               // the engine of the last run; not owned
    NestedDocument *nestedDocument = nullptr;  // set for the child job of a nested document
    std::unique_ptr<StringArrayStore> errors;
    JobSettings settings;
};
