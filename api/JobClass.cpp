/*
 * Derives a job's file names, report choices and line endings from its settings, collects its
 * error lines and writes its document to a temporary file. A report choice comes from the
 * configuration unless the job's flags say that it has its own. The temporary file is made under
 * settings.lock, and a non-empty settings.tempInputName marks it as present for later calls.
 * Engines can outlive the job, so the destructor clears the pointers that lead back to it.
 */
#include "api/JobClass.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "api/ConfigClass.h"
#include "api/EngineLink.h"
#include "api/HandleTable.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "core/StringArrayStore.h"
#include "core/Utf8.h"
#include "rules/lang/SymbolValueStore.h"

JobClass::JobClass() : ValidatorBaseClass(kindJob) {}

JobClass::~JobClass()
{
    // Engines outlive their job inside results; none may keep reading a freed job. A job run
    // more than once has an engine in each result, not only in engine.
    if (RunContext *context = engine ? engineCalls().context(engine) : nullptr; context && context->job == this)
        context->job = nullptr;
    if (HandleTable *table = HandleTable::instance()) {
        for (int64_t i = 0; i < table->getCount(); i++) {
            ValidatorBaseClass *object = table->get(i);
            // Table slots can be null, and the cast below is valid for results alone.
            if (object == nullptr || object->kind != kindResult)
                continue;
            ValEngine *other = static_cast<ResultClass *>(object)->engine;
            // Comparing with this leaves the contexts of other jobs alone.
            if (RunContext *context = other ? engineCalls().context(other) : nullptr; context && context->job == this)
                context->job = nullptr;
        }
    }
}

void JobClass::addError(int32_t number, const wchar_t *text)
{
    // The list is created with the first error, so a job to which none was added has no list at
    // all.
    if (!errors)
        errors = std::make_unique<StringArrayStore>();
    StrStore entry(L"Error");
    // Number 12 with text "x" gives "Error 12: x"; a negative number is left out and gives "Error:
    // x". Zero counts as a number.
    if (number >= 0) {
        entry.appendChar(L' ');
        entry.appendInt(number);
    }
    entry.append(L": ");
    entry.append(text ? text : L"");
    errors->appendString(&entry);
}

const wchar_t *JobClass::sourceFileName() const
{
    // The source file name wins and the document name is the fallback. The pointer leads into
    // settings, so it should not be kept across a change of either name.
    if (settings.sourceFileName.isNotEmpty())
        return settings.sourceFileName.getString();
    return settings.documentName.getString();
}

StrStore *JobClass::shortenName(StrStore *target) const
{
    if (target == nullptr)
        return nullptr;
    target->setString(sourceFileName());
    constexpr int64_t kKeep = 50;
    int64_t length = static_cast<int64_t>(target->length());
    if (length > kKeep) {
        // The tail is copied first because it points into the text that the next line overwrites.
        // A name of 60 characters becomes "..." plus its last 50, 53 in all; one of exactly 50
        // stays whole.
        StrStore tail(target->getString() + (length - kKeep));
        target->setString(L"...");
        target->append(tail);
    }
    return target;
}

bool JobClass::wantsOutputFlag(const ConfigClass *config) const
{
    if (config == nullptr)
        return false;
    // Once the job has its own choice, a cleared kJobWriteXmlReport means no, even if the
    // configuration asks for the report. Without a configuration the answer is false before the
    // job's flags are looked at.
    if (settings.jobFlags & kJobOwnXmlReportChoice)
        return (settings.jobFlags & kJobWriteXmlReport) != 0;
    return (config->general.flags & 128) != 0;
}

bool JobClass::wantsOutputFlag2(const ConfigClass *config) const
{
    if (config == nullptr)
        return false;
    if (settings.jobFlags & kJobOwnTextReportChoice)
        return (settings.jobFlags & kJobTextReportAfterSource) != 0;
    return (config->general.flags & 1) != 0;
}

void JobClass::reportFileName(const ConfigClass *config, int32_t flags)
{
    if (config == nullptr)
        return;
    // Bit 4 sets the XML report name alone and ends the call: "a.html" gives "a.html.val.xml".
    if (flags & 4) {
        if (settings.sourceFileName.isNotEmpty()) {
            settings.xmlReportName.assign(settings.sourceFileName);
            settings.xmlReportName.append(L".val.xml");
        }
        return;
    }
    StrStore name;
    // A tool job's output takes the source file's own name. Otherwise the name is the source name
    // with ".val", or the file set in the configuration.
    if (isDocumentTool()) {
        name.assign(settings.sourceFileName);
    } else if (wantsOutputFlag2(config)) {
        name.assign(settings.sourceFileName);
        name.append(L".val");
    } else {
        name.assign(config->general.outputFile);
    }
    // Bit 1 asks for the name to be stored and bit 2 protects an existing one: flags 1 replaces
    // it, 3 fills it in if empty, and 2 alone stores nothing.
    if ((flags & 1) && !((flags & 2) && settings.outputFileName.isNotEmpty()))
        settings.outputFileName.assign(name);
}

const wchar_t *JobClass::lineEndingText(const FileStore *source) const
{
    switch (settings.lineEndStyle) {
    case 2: return L"\r";
    case 3: return L"\n";
    // Style 5 follows the loaded file. Without a source, or with a style other than CR or LF
    // alone, it ends in CR LF.
    case 5:
        if (source) {
            // The first line end met while loading: 1 CR, 2 LF, 3 CR LF.
            if (source->getLineEndStyle() == 1)
                return L"\r";
            if (source->getLineEndStyle() == 2)
                return L"\n";
        }
        return L"\r\n";
    default: return L"\r\n";
    }
}

bool JobClass::hasHeaderLine(const StrStore &name) const
{
    if (name.isEmpty() || !headerLines)
        return false;
    for (int64_t i = 0; i < headerLines->getLineCount(); i++) {
        const LineRef line = headerLines->getLine(i);
        // The colon must follow the name directly: "content-type" matches "Content-Type:
        // text/html", but "content" does not, as "-" comes next. Requiring a longer line keeps the
        // index of that character in range.
        if (line && line->length() > name.length() && line->beginsWithNoCase(name) &&
            line->getString()[name.length()] == L':')
            return true;
    }
    return false;
}

bool JobClass::isDocumentTool() const
{
    // Each set bit stands for one job type: 1 to 5, 11 to 13 and 16. The range test comes before
    // the shift because shifting a 32-bit value by 32 or more is undefined.
    constexpr uint32_t kToolTypes = 0x1383e;
    int32_t type = settings.jobType;
    return type >= 0 && type < 32 && ((kToolTypes >> type) & 1) != 0;
}

void JobClass::compact()
{
    document.shrinkToFit();
    settings.sourceFileName.shrinkToFit();
    settings.documentName.shrinkToFit();
    settings.outputFileName.shrinkToFit();
    settings.contentType.shrinkToFit();
    settings.xmlReportName.shrinkToFit();
    settings.tempOutputName.shrinkToFit();
    settings.tempInputName.shrinkToFit();
    settings.optionsFileName.shrinkToFit();
    settings.error.compact();
    if (settings.variables)
        settings.variables->shrinkToFit();
}

const StrStore &JobClass::makeTempInputFile(FileStore *source, int32_t flags)
{
    // Held to the end, so of two simultaneous callers the second waits and then gets the first
    // one's file. That early return ignores flags: a later call with bit 2 does not add an output
    // name.
    std::lock_guard<std::mutex> hold(settings.lock);
    if (settings.tempInputName.isNotEmpty())
        return settings.tempInputName;
    // Cleared before the work starts, so a failure below does not leave an older output name
    // behind.
    if (flags & 2)
        settings.tempOutputName.setString(L"");
    // Input kind 1 uses the source file itself. The low bit of state is cleared here and set
    // further down after a file was created, which tells the job's own source from a temporary
    // copy.
    if (settings.inputKind == 1) {
        settings.tempInputName.assign(settings.sourceFileName);
        settings.state &= ~1u;
        return settings.tempInputName;
    }
    if (source == nullptr)
        return settings.tempInputName;

    const wchar_t *extension = (flags & 1) ? L"html" : (flags & 4) ? L"js" : L"tmp";
    std::string folder;
    if (const char *tmp = std::getenv("TMPDIR"); tmp && *tmp)
        folder = tmp;
    else
        folder = "/tmp";
    // "/tmp//" becomes "/tmp", while a lone "/" is kept by the size test.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // mkstemps replaces the X's and creates the file exclusively, so nobody can plant it first.
    std::string suffix = ".";
    suffix += toUtf8StdString(extension);
    std::string path = folder + "/~qor_jobin" + "XXXXXX" + suffix;
    // The suffix length tells mkstemps where the X's end; for ".html" it is 5.
    int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        return settings.tempInputName;
    FILE *file = fdopen(fd, "wb");
    // Once fdopen succeeds, fclose also closes the descriptor. When it fails, both the descriptor
    // and the empty file must be cleaned up by hand.
    if (file == nullptr) {
        close(fd);
        std::remove(path.c_str());
        return settings.tempInputName;
    }
    FileStore part;
    FileStore *written = source;
    // A first line of 0 or more limits the file to that range, last line included, and lines that
    // cannot be read are skipped. A negative one writes the whole source.
    if (settings.tempFirstLine >= 0) {
        WideLineRoom room;
        for (int64_t i = settings.tempFirstLine; i <= settings.tempLastLine; i++)
            if (const LineRef line = source->readLine(i, room))
                part.addLine(*line, 0);
        written = &part;
    }
    // UTF-8 without a byte-order mark.
    bool ok =
        written->writeFile(file, lineEndingText(source), FileStore::writeUtf8 | FileStore::writeNoByteOrderMark) == 0;
    // Buffered data may reach the disk only at this point, so a full disk can first show up as a
    // failed fclose.
    if (std::fclose(file) != 0)
        ok = false;
    StrStore name(path.c_str());
    // An incomplete file is removed and tempInputName stays empty, so the next call tries again.
    if (!ok) {
        std::remove(path.c_str());
        return settings.tempInputName;
    }
    settings.tempInputName.assign(name);
    settings.state |= 1;
    // The offset skips the folder, its slash and the 10 characters of "~qor_jobin"; the next 6
    // replaced the X's. From "/tmp/~qor_jobinAb12Cd.html" comes "Ab12Cd", and so
    // "/tmp/~qor_joboutAb12Cd.html". That file is only named here, not created.
    if (flags & 2) {
        // The output file shares the input's unpredictable part.
        std::string token = path.substr(folder.size() + 1 + 10, 6);
        settings.tempOutputName.setString(StrStore((folder + "/~qor_jobout" + token + suffix).c_str()).getString());
    }
    return settings.tempInputName;
}
