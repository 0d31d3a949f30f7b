/*
 * Turns a job's document into the result's output text and then puts that text on disk.
 * runDocumentTool picks a pass by job type; the passes written here read the document line by line
 * and add one output line for each line read. A tag, comment or quote may run over several lines,
 * so each such pass keeps its state outside the line loop. writeToolOutput is the second step: it
 * takes the finished output text, writes it to a new file beside the target and renames that over
 * the target, with a backup if asked. Failures come back as negative answers, some of them with a
 * console box.
 */
#include "api/DocumentTools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cwctype>
#include <string>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "api/StringValues.h"
#include "core/AsciiCase.h"
#include "core/ConsoleMessageBox.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "core/WideText.h"
#include "text/FileStore.h"

namespace {

// Bits of the result's flags. This one is set when a pass answers 1, so a caller can tell that
// there is nothing worth writing.
constexpr uint32_t kResultWordNoOutput = 16;
constexpr uint32_t kResultWordToolFailed = 1;
constexpr int kToolErrorBox = 0x10010;

// Bits of the output-text flag word (1005).
constexpr uint32_t kKeepBackup = 0x1;
// This bit and the next are not acted on by the removal pass itself; it hands them to the result
// as integers once the tags are gone.
constexpr uint32_t kCollapseBlankLines = 0x2;
constexpr uint32_t kDecodeReferences = 0x4;

// Without a configuration every bit reads as clear, and so does a zero or negative answer from
// ZEQGetFlag.
bool outputTextBit(const RunContext &context, uint32_t mask)
{
    return context.configuration != nullptr &&
           ZEQGetFlag(context.configuration->getHandle(), kFlagOutputText, mask) > 0;
}

// ---- Lower- and upper-case tags (types 1 and 2) ----

struct CaseState {
    // L'x' means that no quote is open; it can never equal a quote character, so the comparison
    // with it fails.
    wchar_t quote = L'x';
    // The character that opened the server code, ? or %. Only the same character followed by >
    // closes it, so a %> inside <? ... ?> is passed over.
    wchar_t serverCode = L'x';
    bool inTag = false;
    // Has meaning only while inTag is set; each new tag starts it at true.
    bool outsideQuotes = false;
    bool inComment = false;
    bool inDeclaration = false;
    bool inServerCode = false;
    bool changed = false;
};

wchar_t convertCase(wchar_t c, bool upper)
{
    // Characters beyond 255 keep their case. Below that the conversion follows the process's C
    // locale, so which letters above 127 change depends on it.
    if (c < 0 || c > 255)
        return c;
    return static_cast<wchar_t>(upper ? std::towupper(static_cast<wint_t>(c)) : std::towlower(static_cast<wint_t>(c)));
}

// Converts one line in place, character by character, and leaves s ready for the next line. Tag
// names, attribute names and unquoted values change; text, quoted values, comments, declarations
// and server code do not. In lower case, <A HREF="X.htm">Text becomes <a href="X.htm">Text.
void convertLineCase(StrStore &line, CaseState &s, bool upper)
{
    wchar_t *t = line.data();
    const size_t n = line.size();
    for (size_t i = 0; i < n; i++) {
        const wchar_t c = t[i];
        // The states are tested from the strongest down. Server code comes first because it may
        // stand inside a tag, a quoted value or a comment, and must return to that state
        // unchanged.
        if (s.inServerCode) {
            if (c == s.serverCode && i + 1 < n && t[i + 1] == L'>') {
                s.inServerCode = false;
                // Skips the > of the closing pair; otherwise it would be taken as the end of a tag
                // that surrounds the server code.
                i++;
            }
            continue;
        }
        // Tested before the quotes, so that in title="<?= "a" ?>" the inner quotes do not end the
        // value.
        if (c == L'<' && i + 1 < n && (t[i + 1] == L'?' || t[i + 1] == L'%')) {
            s.inServerCode = true;
            s.serverCode = t[i + 1];
            i++;
            continue;
        }
        if (s.inComment) {
            if (c == L'-' && i + 2 < n && t[i + 1] == L'-' && t[i + 2] == L'>') {
                s.inComment = false;
                i += 2;
            }
            continue;
        }
        if (s.inDeclaration) {
            if (c == L'>')
                s.inDeclaration = false;
            continue;
        }
        if (!s.inTag) {
            if (c != L'<')
                continue;
            // Must come before the test for <! alone, or a comment would count as a declaration
            // and end at its first > instead of at -->.
            if (i + 3 < n && t[i + 1] == L'!' && t[i + 2] == L'-' && t[i + 3] == L'-') {
                s.inComment = true;
                i += 3;
            } else if (i + 1 < n && t[i + 1] == L'!') {
                s.inDeclaration = true;
                i++;
            } else {
                s.inTag = true;
                s.outsideQuotes = true;
            }
            continue;
        }
        // Outside quotes either character opens a value; inside, only the one that opened it
        // closes it. In title="it's" the apostrophe is therefore plain content.
        if ((c == L'"' || c == L'\'') && (s.outsideQuotes || c == s.quote)) {
            s.outsideQuotes = !s.outsideQuotes;
            s.quote = s.outsideQuotes ? L'x' : c;
            continue;
        }
        // Inside a quoted value nothing is converted, and a > there does not end the tag.
        if (!s.outsideQuotes)
            continue;
        if (c == L'>') {
            s.inTag = false;
            continue;
        }
        const wchar_t converted = convertCase(c, upper);
        // Only a real difference counts as a change, so a document already in the wanted case is
        // reported as unchanged.
        if (converted != c) {
            t[i] = converted;
            s.changed = true;
        }
    }
}

// ---- Remove tags (type 3) ----

struct RemovalState {
    bool tagOpen = false;  // a removal continues from the previous line
    wchar_t quote = L'x';
    // True only while a removal is open, since quotes are looked at only then; this holds across
    // lines too, because tagOpen is carried along.
    bool inQuotes = false;
    bool inComment = false;
    bool changed = false;
};

// Copies the line to out and remembers in openAt where an open tag began; at the > it cuts out
// back to that point. For a<b>c, openAt is 1, out grows to a<b, is cut to a at the >, and ends as
// ac.
void removeTagsInLine(StrStore &line, RemovalState &s)
{
    const std::wstring text(line.getString(), line.size());
    std::wstring out;
    out.reserve(text.size());
    // Where the open removal starts in out; npos when none. A removal carried over from the
    // previous line starts at the beginning of this one.
    size_t openAt = s.tagOpen ? 0 : std::wstring::npos;
    const size_t n = text.size();
    for (size_t i = 0; i < n; i++) {
        const wchar_t c = text[i];
        if (s.inComment) {
            if (c == L'-' && i + 2 < n && text[i + 1] == L'-' && text[i + 2] == L'>') {
                // The '>' that follows closes the removal.
                s.inComment = false;
                // Only one dash is skipped here, and the loop's own step skips the other, so the
                // next character seen is the >. A comment starts only outside quotes, so that >
                // reaches the closing branch below.
                out.append(L"--");
                i += 1;
                continue;
            }
            out.push_back(c);
            continue;
        }
        // Quotes matter only within an open removal, so the apostrophe of "don't" in running text
        // is copied like other characters.
        if (openAt != std::wstring::npos && (c == L'"' || c == L'\'') && (!s.inQuotes || c == s.quote)) {
            s.inQuotes = !s.inQuotes;
            s.quote = s.inQuotes ? c : L'x';
            out.push_back(c);
            continue;
        }
        if (s.inQuotes) {
            out.push_back(c);
            continue;
        }
        if (c == L'<' && i + 3 < n && text[i + 1] == L'!' && text[i + 2] == L'-' && text[i + 3] == L'-') {
            s.inComment = true;
            // A comment inside an open tag keeps the earlier start, so the text from that start on
            // goes with it.
            if (openAt == std::wstring::npos)
                openAt = out.size();
            out.append(L"<!--");
            i += 3;
            continue;
        }
        if (c == L'<') {
            if (openAt == std::wstring::npos) {
                openAt = out.size();
                out.push_back(c);
            } else {
                // A second < before any > drops what followed the first and starts over: a<b<i>c
                // gives ac.
                out.erase(openAt);
                s.changed = true;
                openAt = out.size();
                out.push_back(c);
            }
            continue;
        }
        // With no removal open a > is ordinary text and falls through to be copied, as in 1 > 0.
        if (c == L'>' && openAt != std::wstring::npos) {
            out.erase(openAt);
            openAt = std::wstring::npos;
            s.changed = true;
            continue;
        }
        out.push_back(c);
    }
    // A tag still open at the line end is cut here and goes on at position 0 of the next line. A
    // line wholly inside a tag becomes empty but stays in the output. An empty line within a tag
    // loses nothing and does not count as a change.
    s.tagOpen = openAt != std::wstring::npos;
    if (s.tagOpen) {
        if (openAt < out.size())
            s.changed = true;
        out.erase(openAt);
    }
    line.setStringN(out.c_str(), out.size());
}

// ---- Apply path mapping (type 16) ----

// The end of a value that starts at p: quoted values end at their quote, others at white
// space, the end or the terminator. False for an unclosed quote.
bool valueBounds(const std::wstring &line, size_t p, wchar_t terminator, size_t &begin, size_t &end, wchar_t &quote)
{
    // Needs p inside the line. Zero tells the caller that the value is unquoted. The bounds leave
    // the quotes out: for "a.htm" at p = 0, begin is 1 and end is 6.
    quote = 0;
    if (line[p] == L'"' || line[p] == L'\'') {
        quote = line[p];
        const size_t close = line.find(quote, p + 1);
        // begin and end stay unset here, so the caller must not use them after false.
        if (close == std::wstring::npos)
            return false;
        begin = p + 1;
        end = close;
        return true;
    }
    // The value may be empty, as in url(), where begin equals end.
    size_t q = p;
    while (q < line.size() && !isHtmlWhitespace(line[q]) && line[q] != terminator)
        q++;
    begin = p;
    end = q;
    return true;
}

// Rewrites links of one line in place through the result's link resolution. One object must serve
// the whole document in line order, because due carries an awaited value to the next line.
struct LinkRewriter {
    int64_t resultHandle;
    bool due = false;  // a line ended right after "="

    // Rewrites the value at p (after white space); answers where scanning goes on.
    size_t rewriteValue(std::wstring &line, size_t p, wchar_t terminator, bool attribute)
    {
        while (p < line.size() && isHtmlWhitespace(line[p]))
            p++;
        if (p >= line.size()) {
            // Only an attribute waits for its value on the next line; a url( at the line end is
            // dropped.
            due = attribute;
            return line.size();
        }
        size_t begin, end;
        wchar_t quote;
        if (!valueBounds(line, p, terminator, begin, end, quote))
            return line.size();
        const std::wstring value = line.substr(begin, end - begin);
        const wchar_t *resolved = ZEQGetString8W(resultHandle, kStrResolveLink, value.c_str());
        // No answer, or an empty one, leaves the value as written, and scanning goes on behind it.
        if (resolved == nullptr || *resolved == 0)
            return quote != 0 ? end + 1 : end;
        std::wstring replacement = resolved;
        // An unquoted attribute value gains quotes, since white space or a > in the replacement
        // would otherwise end it early. A url( value stays unquoted.
        if (quote == 0 && attribute)
            replacement = L"\"" + replacement + L"\"";
        line.replace(begin, end - begin, replacement);
        // Goes on behind the replacement and its closing quote, so the new text is not resolved
        // again in this pass. For href="a.htm" resolved to /x/a.htm, begin is 6 and the length 8,
        // which gives 6 + 8 + 1 = 15. Quotes added above are already part of the length.
        return begin + replacement.size() + (quote != 0 ? 1 : 0);
    }

    void rewriteLine(std::wstring &line)
    {
        if (due) {
            // Cleared before the call, because a blank line makes rewriteValue set it again and
            // the wait goes on.
            due = false;
            rewriteValue(line, 0, L'>', true);
        }
        std::wstring lower = line;
        for (wchar_t &c : lower)
            c = asciiToLower(c);
        // Matching is by text alone: the name, optional white space and an equals sign. No tag
        // around it is checked. The line is gone through once for each name and then once more for
        // url(.
        for (const wchar_t *name : {L"src", L"href"}) {
            size_t from = 0;
            for (;;) {
                // A replacement may have changed the line's length, so the lower-case copy is
                // rebuilt before each search; it must match the line position for position.
                lower.resize(line.size());
                for (size_t i = 0; i < line.size(); i++)
                    lower[i] = asciiToLower(line[i]);
                const size_t at = lower.find(name, from);
                if (at == std::wstring::npos)
                    break;
                size_t p = at + std::wcslen(name);
                while (p < line.size() && isHtmlWhitespace(line[p]))
                    p++;
                if (p >= line.size() || line[p] != L'=') {
                    // The name without an equals sign is no attribute here; the search moves on by
                    // one character.
                    from = at + 1;
                    continue;
                }
                from = rewriteValue(line, p + 1, L'>', true);
            }
        }
        size_t from = 0;
        for (;;) {
            lower.resize(line.size());
            for (size_t i = 0; i < line.size(); i++)
                lower[i] = asciiToLower(line[i]);
            const size_t at = lower.find(L"url(", from);
            if (at == std::wstring::npos)
                break;
            from = rewriteValue(line, at + 4, L')', false);
            // Keeps the loop moving forward whatever position comes back.
            if (from <= at)
                from = at + 4;
        }
    }
};

void rewriteLinks(JobClass &job, ResultClass &result)
{
    // The base comes before the mapping flag is read and before any link is resolved. Without a
    // mapping the lines are copied as they are.
    result.setBaseUrl(job.sourceFileName());
    const bool mapped = result.basePathMapped != 0;
    LinkRewriter rewriter{result.getHandle()};
    // Every line read through one room: getLine() would keep a wide copy of each.
    WideLineRoom room;
    for (int64_t i = 0; i < job.document.getLineCount(); i++) {
        const LineRef line = job.document.readLine(i, room);
        std::wstring text = line != nullptr ? std::wstring(line->getString(), line->size()) : std::wstring();
        if (mapped)
            rewriter.rewriteLine(text);
        result.outputText.addLine(text.c_str(), 0);
    }
}

// ---- The output file ----

void showBox(void *owner, const StrStore &text, const wchar_t *title, const wchar_t *label, int style)
{
    consoleMessageBoxStr(owner, text, title, style, label, nullptr);
}

StrStore quotedText(const wchar_t *before, const StrStore &name, const wchar_t *after)
{
    StrStore text(before);
    text.appendChar(L'"').append(name).appendChar(L'"').append(after);
    return text;
}

mode_t processUmask()
{
    // The process's mask without changing it (umask() would, for a moment, for every thread).
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // Stays 022 when no line matches. The value is read as octal, so a line ending in 0022
        // gives 022.
        unsigned mask = 022;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
        return static_cast<mode_t>(mask);
    }
    return 022;
}

// Writes the text into a new file beside the target (created exclusively), flushed to disk,
// with the permissions of the target when it exists. The new file's path goes to temp; false
// when it could not be made or written (nothing is left behind then).
bool writeNewFile(const std::string &target, FileStore &text, const wchar_t *newline, int page, int byteOrderMark,
                  std::string &temp, bool &opened)
{
    // Tells the caller which failure it was: still false means that no file could be created, true
    // that a later step failed.
    opened = false;
    // The new file goes into the target's own folder, because rename cannot cross file systems.
    // For out/a.htm the pattern is out/.a.htm.qmtmp-XXXXXX; a name without a slash uses the
    // current folder.
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder + "." + base + ".qmtmp-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return false;
    opened = true;
    // Copied only now, since mkstemp has replaced the X characters in pattern with the real name.
    temp = pattern;
    struct stat existing;
    // mkstemp creates the file readable by its owner alone, and the rename would carry that over
    // to the output. A new output gets 0666 without the mask's bits: with 022 that is 0644.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~processUmask());
    fchmod(fd, mode);
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = text.writeFileEx(file, page, byteOrderMark, newline, 0) == 0;
    // ok stands last in these lines so that each call runs even after a failure; fclose must run
    // to release the file. The flush comes before fsync, which sees only what has left the stdio
    // buffer.
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

bool pathExists(const std::string &path)
{
    struct stat info;
    // lstat does not follow links, so a symbolic link that points nowhere still counts as an
    // existing name.
    return ::lstat(path.c_str(), &info) == 0;
}

bool removeWithRetries(const std::string &path)
{
    // A name that is already gone counts as removed. The attempts follow each other without a
    // pause.
    for (int attempt = 0; attempt < 5; attempt++)
        if (::unlink(path.c_str()) == 0 || errno == ENOENT)
            return true;
    return false;
}

// The backup holds the old file while the output name keeps it too: a hard link, or a copy
// where links are not possible.
bool makeBackup(const std::string &output, const std::string &backup)
{
    // Both names now share one file. This works as a backup only because the output is later
    // replaced by a rename and not written in place. It fails if the backup name exists, so the
    // caller removes that first.
    if (::link(output.c_str(), backup.c_str()) == 0)
        return true;
    FILE *from = std::fopen(output.c_str(), "rb");
    if (from == nullptr)
        return false;
    // O_EXCL refuses a name that has appeared in the meantime. The copy is private to its owner
    // until the old file's permissions are applied.
    const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fclose(from);
        return false;
    }
    struct stat info;
    if (::stat(output.c_str(), &info) == 0)
        fchmod(fd, info.st_mode & 07777);
    char buffer[65536];
    bool ok = true;
    size_t n;
    // A short write counts as a failure and ends the copy.
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0)
        ok = ::write(fd, buffer, n) == static_cast<ssize_t>(n);
    // fread gives 0 at the end and on an error alike; ferror tells them apart, so a partial copy
    // is not kept.
    ok = ok && !std::ferror(from);
    std::fclose(from);
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(backup.c_str());
    return ok;
}

}  // namespace

// Puts .bak before the extension: page.htm becomes page.bak.htm. A dot in a folder name or at the
// very end is no extension, so dir.x/page becomes dir.x/page.bak and page. becomes page..bak.
StrStore backupFileName(const StrStore &outputName)
{
    const std::wstring name(outputName.getString(), outputName.size());
    const size_t dot = name.rfind(L'.');
    const size_t separator = name.find_last_of(L"\\/");
    StrStore backup;
    if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator) && dot + 1 < name.size()) {
        backup.setStringN(name.c_str(), dot);
        backup.append(L".bak").append(name.c_str() + dot);
    } else {
        backup.append(outputName).append(L".bak");
    }
    return backup;
}

// Mode 1 backs up the old file and needs one to exist; other modes just replace it. Answers 0 when
// written, -3 without a result, -4 without a job, and -2 when writing or renaming fails after the
// new file was created. If it cannot be created the answer is -5, or -1 in mode 1, where an empty
// name or a failed backup step also gives -1.
int32_t writeToolOutput(RunContext &context, int32_t mode)
{
    JobClass *job = context.job;
    ResultClass *result = context.result;
    if (result == nullptr)
        return -3;
    if (job == nullptr)
        return -4;
    const StrStore &outputName = job->settings.outputFileName;
    const std::string output = toUtf8StdString(outputName.getString());
    // Line ending, code page and byte order mark are taken from the document, so the output file
    // follows the source in these.
    const wchar_t *newline = job->lineEndingText(&job->document);
    const int page = job->document.getCodePage() > 0 ? job->document.getCodePage() : 65001;
    const int mark = job->document.hasByteOrderMark() ? 1 : 0;
    std::string temp;
    bool opened = false;

    if (mode != 1) {
        if (outputName.isEmpty() || !writeNewFile(output, result->outputText, newline, page, mark, temp, opened)) {
            // The box appears only when no new file could be created; a later write failure
            // answers -2 without one.
            if (!opened && outputName.isNotEmpty()) {
                StrStore text = quotedText(textRow(TextRow::documentToolsThereWasErrorOpeningOutput), outputName,
                                           textRow(TextRow::documentToolsCannotContinueParagraph));
                text.append(textRow(TextRow::documentToolsCheckWritePermissions));
                showBox(context.owner, text, textRow(TextRow::documentToolsQuillmarkErrorOpeningOutputFile),
                        textRow(TextRow::documentToolsCanTOpenOutputFile), kToolErrorBox);
                return -5;
            }
            return outputName.isEmpty() ? -5 : -2;
        }
        // The rename swaps the files in one step, so the output name holds either the old text or
        // the complete new one.
        if (::rename(temp.c_str(), output.c_str()) != 0) {
            ::unlink(temp.c_str());
            return -2;
        }
        return 0;
    }

    // With a backup. The old file stays under the output name until the new one replaces it
    // in one rename, so a failure anywhere leaves it as it was.
    if (outputName.isEmpty())
        return -1;
    const StrStore backupName = backupFileName(outputName);
    const std::string backup = toUtf8StdString(backupName.getString());
    // An earlier backup has to go first, as makeBackup does not overwrite an existing name.
    if (pathExists(backup) && !removeWithRetries(backup)) {
        showBox(context.owner,
                quotedText(textRow(TextRow::documentToolsErrorOccurredWhileAttemptingDelete), backupName,
                           textRow(TextRow::documentToolsQuillmarkCannotContinueOperation)),
                textRow(TextRow::documentToolsQuillmarkErrorDeletingFile),
                textRow(TextRow::documentToolsCannotDeleteFile), kToolErrorBox);
        return -1;
    }
    struct stat info;
    // A missing output file ends here too, with the same box as a failed backup.
    if (::stat(output.c_str(), &info) != 0 || !makeBackup(output, backup)) {
        showBox(context.owner,
                quotedText(textRow(TextRow::documentToolsThereWasErrorTryingRename), outputName,
                           textRow(TextRow::documentToolsQuillmarkCannotContinueOperation)),
                textRow(TextRow::documentToolsQuillmarkErrorRenamingFile),
                textRow(TextRow::documentToolsCannotRenameFile), kToolErrorBox);
        return -1;
    }
    if (!writeNewFile(output, result->outputText, newline, page, mark, temp, opened) ||
        ::rename(temp.c_str(), output.c_str()) != 0) {
        // temp is empty only when no file was created; after a failed write it is already removed
        // and this does nothing. The output name still holds the old file, so the backup is
        // dropped as well.
        if (!temp.empty())
            ::unlink(temp.c_str());
        ::unlink(backup.c_str());
        if (!opened) {
            StrStore text = quotedText(textRow(TextRow::documentToolsThereWasErrorOpeningOutput), outputName,
                                       textRow(TextRow::documentToolsCannotContinueParagraph));
            text.append(textRow(TextRow::documentToolsCheckWritePermissions));
            showBox(context.owner, text, textRow(TextRow::documentToolsQuillmarkErrorOpeningOutputFile),
                    textRow(TextRow::documentToolsCanTOpenOutputFile), kToolErrorBox);
            return -1;
        }
        return -2;
    }
    // The backup exists during the replacement in any case and is kept afterwards only on request;
    // without a configuration it is removed.
    if (!outputTextBit(context, kKeepBackup))
        ::unlink(backup.c_str());
    return 0;
}

// Answers 0 when the pass ran, 1 when there is nothing to write, -2 without a job or result and -3
// for a type not handled. A failed template also answers 0 and shows only in the result's flags.
int32_t runDocumentTool(RunContext &context)
{
    JobClass *job = context.job;
    ResultClass *result = context.result;
    if (job == nullptr || result == nullptr)
        return -2;
    const int32_t type = job->settings.jobType;
    // The type is checked before the result is touched, so an unknown type leaves its flags and
    // counters as they were.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 11:
    case 12:
    case 13:
    case 16: break;
    default: return -3;
    }
    result->flags &= ~static_cast<int32_t>(kResultWordToolFailed);
    result->counters.clear();
    result->counters.setAt(0, 0, 0);
    int32_t answer = 0;
    FileStore &document = job->document;
    FileStore &out = result->outputText;
    // The passes read every line through one room: getLine() would keep a wide copy of each.
    WideLineRoom room;
    switch (type) {
    case 1:
    case 2: {
        // One state for all lines, so that a tag or comment begun on one line is still known on
        // the next.
        CaseState state;
        for (int64_t i = 0; i < document.getLineCount(); i++) {
            const LineRef line = document.readLine(i, room);
            StrStore text(line != nullptr ? line->getString() : L"");
            convertLineCase(text, state, type == 2);
            out.addLine(text, 0);
        }
        answer = state.changed ? 0 : 1;
        break;
    }
    case 3: {
        RemovalState state;
        for (int64_t i = 0; i < document.getLineCount(); i++) {
            const LineRef line = document.readLine(i, room);
            StrStore text(line != nullptr ? line->getString() : L"");
            removeTagsInLine(text, state);
            out.addLine(text, 0);
        }
        if (!state.changed) {
            answer = 1;
        } else {
            // The follow-up work is requested only when a tag was removed, and after the output
            // holds all its lines.
            if (outputTextBit(context, kCollapseBlankLines))
                ZEQSetInteger(result->getHandle(), kIntCollapseBlankLines, 1);
            if (outputTextBit(context, kDecodeReferences))
                ZEQSetInteger(result->getHandle(), kIntDecodeReferences, 1);
        }
        break;
    }
    case 5:
        for (int64_t i = 0; i < document.getLineCount(); i++) {
            const LineRef line = document.readLine(i, room);
            out.addLine(line != nullptr ? line->getString() : L"", 0);
        }
        break;
    case 4:
        if (!applyTemplate(context.owner, context, document, out, StrStore(job->sourceFileName()))) {
            result->flags |= static_cast<int32_t>(kResultWordToolFailed);
        } else {
            // Output equal to the document in line count, lengths and characters answers 1, like a
            // pass that changed nothing. The comparison stops at the first difference.
            bool same = out.getLineCount() == document.getLineCount();
            for (int64_t i = 0; same && i < document.getLineCount(); i++) {
                const LineRef a = document.readLine(i, room), b = out.getLine(i);
                same = a != nullptr && b != nullptr && a->size() == b->size() &&
                       std::wmemcmp(a->getString(), b->getString(), a->size()) == 0;
            }
            answer = same ? 1 : 0;
        }
        break;
    case 11: quoteAttributeValues(context); break;
    case 16: rewriteLinks(*job, *result); break;
    default:
        // 12 and 13: no HTML Tidy in this system. Its empty text must not replace the document.
        answer = 1;
        break;
    }
    if (answer == 1)
        result->flags |= static_cast<int32_t>(kResultWordNoOutput);
    return answer;
}
