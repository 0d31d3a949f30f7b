// The body of a run: refusing documents that cannot be checked, deciding the document's kind
// from the job type, media type, file extension and content, noticing XML, and handing the
// document to the checker of its kind.
#include <algorithm>
#include <cwchar>
#include <memory>
#include <type_traits>
#include <vector>

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "config/ConfiguredMediaTypes.h"
#include "config/ValidatorConfigClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/json/TextDocuments.h"
#include "engine/links/Links.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/DocumentTypeSniffer.h"
#include "vocab/MediaTypeClasses.h"

// 0 go on, 1 refused (the refusal has ended the run).
static int checkDocumentAcceptable(ValEngine &engine);
// Writes the summary and the results, then answers 1, so that a caller can return its value
// directly.
static int refuseDocument(ValEngine &engine);
static int checkMediaType(ValEngine &engine, const StrStore &extension);
static void setDocumentKind(ValEngine &engine, const StrStore &extension);
// Runs the configured start program and then the start event; needs run().documentKind to be set
// already.
static void runStartValidation(ValEngine &engine);
static void validateCss(ValEngine &engine);
// Documents that begin as XML go to another checker; marks the run and says so.
static void sniffXml(ValEngine &engine);

namespace {

// Job flag words.

// Flag words of the interpreter's message entry.
constexpr uint32_t kShown = 0x1;
// Contains kShown plus the bit 0x400; the messages that explain a refusal use it.
constexpr uint32_t kShownForced = 0x401;

// Options of the end-of-document summary.
constexpr uint32_t kSummaryRefused = 13;
// The bits of a refusal's 13 without 0x4.
constexpr uint32_t kSummaryChecked = 9;

// Configuration programs and text lists.
constexpr int kStartValidationSlot = 5;
constexpr uint32_t kStartValidationType = 8;
constexpr int kXmlDocTypeList = 13;
constexpr int kNotXmlDocTypeList = 14;
constexpr int kNotXmlLineList = 15;

// Information messages.
constexpr int32_t kInfoMessage = 226;

const wchar_t *const kExportHeader = L"linenum,charnum,charlength,type,group,category,msgid,msgtext";
// How a message export in text form begins: read from the input to refuse checking such a file,
// never shown, so it is no message row.
const wchar_t *const kExportTitle = L"Validator message export for \"";

// The first line that is not empty begins with kExportTitle or is kExportHeader; read without
// a wide copy, since a one-line page's first line is the whole page.
bool isMessageExport(const FileStore &document)
{
    // Only the first line with a length above zero is judged, because the loop returns from
    // inside. A line holding nothing but blanks counts as such a line and gives false.
    for (int64_t i = 0; i < document.getLineCount(); ++i) {
        if (document.getLineLength(i) == 0)
            continue;
        // The lambda takes its characters as auto because visitLine hands a line over in the width
        // it is stored in. Each character is widened singly for the comparison.
        return document.visitLine(i, [](const auto *chars, uint64_t n) {
            const auto matches = [&](const wchar_t *word, bool whole) {
                const uint64_t k = std::wcslen(word);
                // The length test comes first so that the loop cannot read past the line's end.
                // The title may be followed by more text, while the column header has to be the
                // entire line.
                if (n < k || (whole && n != k))
                    return false;
                for (uint64_t j = 0; j < k; ++j)
                    if (static_cast<wchar_t>(chars[j]) != word[j])
                        return false;
                return true;
            };
            return matches(kExportTitle, false) || matches(kExportHeader, true);
        });
    }
    return false;
}

bool isExtension(const StrStore &extension, const wchar_t *name)
{
    return equalsAsciiNoCase(extension.getString(), name);
}

bool containsNoCase(const wchar_t *text, const wchar_t *part)
{
    // Tries the part at each position in turn. A null or empty text gives false, as the loop body
    // is never entered.
    for (const wchar_t *p = text; p != nullptr && *p != 0; ++p)
        if (beginsWithAsciiNoCase(p, part))
            return true;
    return false;
}

const wchar_t *skipBlanks(const wchar_t *p)
{
    while (*p == L' ' || *p == L'\t')
        p++;
    return p;
}

// The lines whose first character after blanks is '<', in order: the only lines a construct
// below can begin, so that the document is walked once for all of them.
std::vector<int64_t> linesOpeningMarkup(const FileStore &document)
{
    std::vector<int64_t> lines;
    for (int64_t i = document.firstHeldLine(); i < document.getLineCount(); i++) {
        // A line that is empty or holds only blanks is left out, since k then reaches n. The
        // numbers kept are document line indexes in ascending order, which constructText relies on
        // to find the earliest construct.
        const bool opens = document.visitLine(i, [](const auto *chars, uint64_t n) {
            uint64_t k = 0;
            while (k < n && (chars[k] == ' ' || chars[k] == '\t'))
                k++;
            return k < n && chars[k] == '<';
        });
        if (opens)
            lines.push_back(i);
    }
    return lines;
}

// The text of a construct that begins a line (after blanks when skipLeading), from its opening
// (which begins with '<') up to its closing text, over as many lines as it takes; line breaks
// become one space and runs of white space collapse. Empty when no line begins with the opening.
// `candidates`: the lines of linesOpeningMarkup.
StrStore constructText(const FileStore &document, const std::vector<int64_t> &candidates, const wchar_t *opening,
                       const wchar_t *closing, bool skipLeading, bool ignoreCase, int64_t *lineFound)
{
    StrStore text;
    // Set before the search so that -1 also stands when there are no candidates; sniffXml takes
    // any index from 0 up as found.
    if (lineFound != nullptr)
        *lineFound = -1;
    // Each line is read once, in order, where it lies: no wide copy is made.
    for (const int64_t i : candidates) {
        // The opening is looked for where the line lies; only the line found is read wide. The
        // line's text ends at its first NUL, as a wide string's does.
        uint64_t offset = 0;
        const bool begins = document.visitLine(i, [&](const auto *chars, uint64_t n) {
            // Without skipLeading a line such as "  <?xml" fails at its first character, although
            // it is among the candidates.
            uint64_t k = 0;
            while (skipLeading && k < n && (chars[k] == ' ' || chars[k] == '\t'))
                k++;
            offset = k;
            for (size_t m = 0; opening[m] != 0; m++, k++) {
                // Past the end of the line the character reads as 0, which counts as a mismatch. A
                // line shorter than the opening is thus rejected without reading beyond it.
                const wchar_t c = k < n ? static_cast<wchar_t>(chars[k]) : 0;
                if (c == 0 || (ignoreCase ? asciiToLower(c) != asciiToLower(opening[m]) : c != opening[m]))
                    return false;
            }
            return true;
        });
        if (!begins)
            continue;
        if (lineFound != nullptr)
            *lineFound = i;
        const uint64_t closingLength = std::wcslen(closing);
        // Goes on line by line until the closing is met; a construct that is never closed takes in
        // the rest of the document. The closing itself is not part of the text.
        for (int64_t j = i; j < document.getLineCount(); j++) {
            if (j > i)
                text.appendChar(L' ');
            // Up to the closing where the line lies, so that a long line is never made wide.
            const bool closed = document.visitLine(j, [&](const auto *chars, uint64_t n) {
                // Only the first line begins at the opening; the lines after it are taken from
                // their first character.
                uint64_t end = j == i ? offset : 0;
                const uint64_t from = end;
                while (end < n && chars[end] != 0)
                    end++;
                uint64_t stop = end;
                bool found = false;
                // For "<!DOCTYPE html>" with the closing ">", from is 0 and end is 15. The closing
                // is found at 14, so stop becomes 14 and "<!DOCTYPE html" is appended. Without a
                // closing, stop stays at end and the whole line is taken.
                for (uint64_t p = from; p + closingLength <= end && !found; ++p) {
                    uint64_t m = 0;
                    while (m < closingLength && static_cast<wchar_t>(chars[p + m]) == closing[m])
                        m++;
                    if (m == closingLength) {
                        stop = p;
                        found = true;
                    }
                }
                // Wide lines can be appended as they lie. Others are widened through a fixed
                // buffer, so a line of 600 characters goes over in pieces of 256, 256 and 88, and
                // no wide copy of the whole line is needed.
                if constexpr (std::is_same_v<decltype(chars), const wchar_t *>) {
                    if (stop > from)
                        text.append(chars + from, static_cast<int64_t>(stop - from));
                } else {
                    wchar_t wide[256];
                    for (uint64_t p = from; p < stop;) {
                        const uint64_t k = std::min<uint64_t>(stop - p, 256);
                        for (uint64_t m = 0; m < k; ++m)
                            wide[m] = chars[p + m];
                        text.append(wide, static_cast<int64_t>(k));
                        p += k;
                    }
                }
                return found;
            });
            if (closed)
                break;
        }
        text.collapseWhitespace(0);
        // Only the first line that begins with the opening counts; later ones are not looked at.
        break;
    }
    return text;
}

bool containsOneOfNoCase(const StrStore &text, const StringArrayStore &list)
{
    for (uint64_t i = 0; i < list.getCount(); i++) {
        const wchar_t *entry = list.getString(i);
        // Null and empty entries are passed over, so that a blank row in the configuration cannot
        // decide the answer.
        if (entry != nullptr && *entry != 0 && containsNoCase(text.getString(), entry))
            return true;
    }
    return false;
}

bool anyLineBeginsWithOneOf(const FileStore &document, const StringArrayStore &list)
{
    // Walks the whole document when nothing matches, testing each line against each entry;
    // sniffXml therefore calls it last.
    for (int64_t i = document.firstHeldLine(); i < document.getLineCount(); i++) {
        const wchar_t *line = skipBlanks(document.getLine(i)->getString());
        for (uint64_t k = 0; k < list.getCount(); k++) {
            const wchar_t *entry = list.getString(k);
            if (entry != nullptr && *entry != 0 && beginsWithAsciiNoCase(line, entry))
                return true;
        }
    }
    return false;
}

// The first text that is not blank begins an HTML5 document type declaration.
bool beginsWithHtml5DocType(const FileStore &document)
{
    for (int64_t i = document.firstHeldLine(); i < document.getLineCount(); i++) {
        const LineRef line = document.getLine(i);
        // Lines of white space alone are skipped; the first line with anything else on it settles
        // the answer, whatever follows.
        if (line == nullptr || !line->hasNonHtmlWhitespace())
            continue;
        const wchar_t *p = line->getString();
        while (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\f' || *p == L'\r')
            p++;
        return beginsWithAsciiNoCase(p, L"<!doctype html");
    }
    return false;
}

}  // namespace

// Runs the checks in a fixed order: refusal, run options, the XML test, then the checker of the
// document's kind. Answers 1 when refused, 2 when aborted, the pass's own answer for link and
// spelling checks, a negative answer of validateHtml, and otherwise 0.
int validateDocument(ValEngine &engine)
{
    int refused = checkDocumentAcceptable(engine);
    if (refused != 0)
        return refused;
    applyRunOptions(engine);
    // Tested after applyRunOptions, so an abort raised while the options are applied stops the run
    // before any checker starts. The summary is the one a refused document gets.
    if ((engine.run().flags & ValEngine::runAborted) != 0) {
        endOfDocumentSummary(engine, kSummaryRefused);
        engine.writeResults();
        return 2;
    }
    // A run already marked as having another document type is not examined again.
    if ((engine.run().flags & ValEngine::runNotOwnDocumentType) == 0)
        sniffXml(engine);

    int answer = 0;
    switch (engine.run().documentKind) {
    case ValEngine::kindLinkCheck:
    case ValEngine::kindSpellCheck:
        // Mode 1 is the link check and 3 the spelling check. The results are written even when the
        // pass answers with an error, and that answer is still returned.
        answer = engine.go_LinkOrSpellCheckHTML(engine.run().documentKind == ValEngine::kindLinkCheck ? 1 : 3);
        engine.writeResults();
        return answer;
    case ValEngine::kindJavaScript:
        // When JavaScript checking is unavailable the check is left out, but the run still ends
        // through writeResults below.
        if ((engine.run().flags & ValEngine::runJavaScriptUnavailable) == 0)
            validateJavaScriptDocument(engine);
        break;
    case ValEngine::kindLinkList: collectTextLinkList(engine); break;
    case ValEngine::kindTextWithLinks: collectLinksInText(engine, 0); break;
    case ValEngine::kindCacheManifest: checkCacheManifest(engine); break;
    case ValEngine::kindRobotsTxt: checkRobotsTxt(engine); break;
    case ValEngine::kindJson:
    case ValEngine::kindJsonLines:
    case ValEngine::kindNdjson: {
        // Only the line-based formats have a separate sentence for partial input; plain JSON gets
        // the same one either way.
        const bool partial = (engine.run().context.job->settings.formatFlags & kFormatPartial) != 0;
        if (engine.run().documentKind == ValEngine::kindJson)
            addInfoMessage(engine, kInfoMessage, MessageTable::sentence(L"dispatch-json"), MessageId::dispatchJsonId);
        else if (engine.run().documentKind == ValEngine::kindJsonLines)
            addInfoMessage(engine, kInfoMessage,
                           MessageTable::sentence(partial ? L"dispatch-json-lines-partial" : L"dispatch-json-lines"),
                           partial ? MessageId::dispatchJsonLinesPartialId : MessageId::dispatchJsonLinesPartialId2);
        else
            addInfoMessage(engine, kInfoMessage,
                           MessageTable::sentence(partial ? L"dispatch-ndjson-partial" : L"dispatch-ndjson"),
                           partial ? MessageId::dispatchNdjsonPartialId : MessageId::dispatchNdjsonPartialId2);
        // One checker serves all three formats, so it is told the kind.
        checkJsonDocument(engine, engine.run().documentKind);
        endOfDocumentSummary(engine, kSummaryChecked);
        break;
    }
    default: {
        // Done ahead of the branch because both the style sheet path and the HTML path go through
        // this case.
        if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && engine.run().styleChecker != nullptr)
            css->refreshSettings(engine.run().styleChecker);
        if (engine.run().documentKind == ValEngine::kindStyleSheet) {
            validateCss(engine);
            break;
        }
        answer = validateHtml(engine);
        // A negative answer leaves at once, before the summary bits below are set.
        if (answer < 0)
            return answer;
        if (engine.isOptionSet(OutputFlag::compactTree))
            engine.run().summaryFlags |= 0x2;
        if (engine.isOptionSet(OutputFlag::summaryCheck64))
            engine.run().summaryFlags |= 0x8;
        if (engine.isOptionSet(OutputFlag::summaryFlag10))
            engine.run().summaryFlags |= 0x10;
        break;
    }
    }
    engine.writeResults();
    return 0;
}

// A document counts as XML if its DOCTYPE contains an entry of the XML list, or if a line begins
// with an XML declaration and none of the exceptions applies. The kind of the document is not
// changed; only the run flags are set and a message is added.
static void sniffXml(ValEngine &engine)
{
    const FileStore &document = engine.run().context.job->document;
    const StringArrayStore *xmlDocTypes = nullptr, *notXmlDocTypes = nullptr, *notXmlLines = nullptr;
    static const StringArrayStore none;
    // Without a configuration all three pointers lead to one shared empty list, so they need no
    // null tests later. Only the XML declaration can then make the document XML.
    xmlDocTypes = engine.run().cfg != nullptr ? &engine.run().cfg->getStringList(kXmlDocTypeList) : &none;
    notXmlDocTypes = engine.run().cfg != nullptr ? &engine.run().cfg->getStringList(kNotXmlDocTypeList) : &none;
    notXmlLines = engine.run().cfg != nullptr ? &engine.run().cfg->getStringList(kNotXmlLineList) : &none;

    const std::vector<int64_t> candidates = linesOpeningMarkup(document);
    // The DOCTYPE is accepted after blanks and in any case. The declaration and the stylesheet
    // element below have to start in the first column and match exactly.
    StrStore docType = constructText(document, candidates, L"<!DOCTYPE", L">", true, true, nullptr);
    bool xml = containsOneOfNoCase(docType, *xmlDocTypes);
    if (!xml) {
        int64_t declarationLine = -1, stylesheetLine = -1;
        StrStore declaration = constructText(document, candidates, L"<?xml", L"?>", false, false, &declarationLine);
        constructText(document, candidates, L"<xsl:stylesheet", L">", false, false, &stylesheetLine);
        xml = declarationLine >= 0;
        if (xml && (notXmlDocTypes->getCount() != 0 || notXmlLines->getCount() != 0) &&
            stylesheetLine != declarationLine + 1) {
            if (containsOneOfNoCase(docType, *notXmlDocTypes) || anyLineBeginsWithOneOf(document, *notXmlLines))
                xml = false;
        }
    }
    if (!xml)
        return;
    engine.run().flags |= ValEngine::runNotOwnDocumentType | ValEngine::runSniffedAsXml | ValEngine::runNsgmlsChecking;
    addInfoMessage(engine, kInfoMessage, MessageTable::sentence(L"dispatch-other-parser"),
                   MessageId::dispatchOtherParserId);
}

// Goes from the job's own errors to the content, the kind and the media type, and stops at the
// first ground for refusal. The order matters: checkMediaType reads the kind that setDocumentKind
// has stored.
static int checkDocumentAcceptable(ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    engine.rules().eventPhase = 1;
    // Looked up before the first message of this function is added, so that the slot is filled by
    // then.
    engine.rules().cachedEventIndexes[ValEngine::cachedOnMessageAdded] = findUserFunction(engine, L"onMessageAdded");

    // All errors of the job are reported, not just the first, and the document itself is then not
    // examined.
    if (job->errors && job->errors->getCount() > 0) {
        for (uint64_t i = 0; i < job->errors->getCount(); i++)
            addErrorEx(*engine.getInterpreter(), kShownForced, -1, 0, StrStore(job->errors->getString(i)), nullptr);
        return refuseDocument(engine);
    }
    if (engine.run().hasResponseHeaders)
        readContentTypeHeader(engine);
    StrStore extension(*job->settings.getExtension());

    if (isMessageExport(job->document)) {
        addInfoEx(*engine.getInterpreter(), kShownForced, MessageId::dispatchExportId, 0,
                  StrStore(MessageTable::sentence(L"dispatch-export")), nullptr);
        return refuseDocument(engine);
    }
    // ColdFusion pages carry server-side code; served pages say so in their headers instead.
    engine.setRunOption(ValidatorFlag::serverCodeInDocument, false);
    // The option was just switched off for this run, so whatever the configuration says gives way
    // to this test: a cfm or cfml file without response headers turns it on, anything else leaves
    // it off.
    if ((isExtension(extension, L"cfm") || isExtension(extension, L"cfml")) && !engine.run().hasResponseHeaders)
        engine.setRunOption(ValidatorFlag::serverCodeInDocument, true);
    if (engine.isOptionSet(ValidatorFlag2::templatePlaceholders))
        engine.run().flags |= ValEngine::runValidator2Bit10;

    // Comes before the test for an empty document, so the kind is set and the start events run
    // even if there are no lines. setDocumentKind has to cope with a missing first line for that
    // reason.
    setDocumentKind(engine, extension);

    if (job->document.getLineCount() == 0) {
        addWarningEx(*engine.getInterpreter(), kShownForced, MessageId::dispatchEmptyWarning, 0,
                     StrStore(MessageTable::sentence(L"dispatch-empty")), nullptr);
        return refuseDocument(engine);
    }
    return checkMediaType(engine, extension);
}

static int refuseDocument(ValEngine &engine)
{
    endOfDocumentSummary(engine, kSummaryRefused);
    engine.writeResults();
    return 1;
}

// A given media type decides alone; the extension is consulted only when there is none. Answers 0
// to go on and 1 when the run has been ended.
static int checkMediaType(ValEngine &engine, const StrStore &extension)
{
    JobClass *job = engine.run().context.job;
    const StrStoreInline &mediaType = job->settings.contentType;
    if (mediaType.isNotEmpty()) {
        if (!isAcceptedMediaType(engine.run().cfg, mediaType.getString())) {
            // A document that opens with an HTML doctype despite its unaccepted media type ends
            // through abortForNonHtmlMediaType, not through refuseDocument and the comment below.
            if (beginsWithHtml5DocType(job->document)) {
                abortForNonHtmlMediaType(engine, StrStore(mediaType.getString()));
                return 1;
            }
            StrStore text;
            MessageTable::compose(text, MessageTable::sentence(L"dispatch-media-type"),
                                  {.text1 = mediaType.getString()});
            SymbolValueEntry *header = engine.getInterpreter()->getVariables().find(L"httpheadercontenttype");
            // The second sentence is composed only if the interpreter's variable exists and holds
            // a string that is not empty.
            if (header != nullptr && header->value.isString() && header->value.stringLength() > 0) {
                const StrStore &given = header->value.getString();
                MessageTable::compose(text, MessageTable::sentence(L"header-content-type-given"),
                                      {.text1 = given.getString(), .text1Length = given.length()});
            }
            addCommentEx(*engine.getInterpreter(), kShownForced, MessageId::checkMediaTypeId, 0, text, nullptr);
            return refuseDocument(engine);
        }
        // A link check of a script is refused without a message of its own. For other kinds the
        // same media type is let through.
        if (engine.run().documentKind == ValEngine::kindLinkCheck && isJavaScriptMediaType(mediaType.getString()))
            return refuseDocument(engine);
        return 0;
    }
    if (isExtension(extension, L"vbs")) {
        StrStore text;
        MessageTable::compose(text, MessageTable::sentence(L"dispatch-vbscript"),
                              {.text1 = extension.getString(), .text1Length = extension.length()});
        addCommentEx(*engine.getInterpreter(), kShownForced, MessageId::checkMediaTypeId2, 0, text, nullptr);
        return refuseDocument(engine);
    }
    if (engine.run().documentKind == ValEngine::kindLinkCheck && isExtension(extension, L"js"))
        return refuseDocument(engine);
    return 0;
}

// Settles the kind in stages: the job type, then hints from media type, extension or content, then
// the choice for HTML jobs, link lists and style sheets. Once decided is true, the later stages
// leave the kind alone. The result goes to run().documentKind and the script bit back into the
// job's settings.
static void setDocumentKind(ValEngine &engine, const StrStore &extension)
{
    try {
        JobClass *job = engine.run().context.job;
        JobSettings &settings = job->settings;
        const FileStore &document = job->document;
        const wchar_t *mediaType = settings.contentType.isNotEmpty() ? settings.contentType.getString() : nullptr;
        const bool partial = (settings.formatFlags & kFormatPartial) != 0;
        const bool noExtension = extension.isEmpty();

        int32_t kind = settings.jobType;
        bool css = false, json = false;
        // Starts from the mark already on the job, so script can be true together with css. Where
        // both could decide, the chain below asks css first.
        bool script = (settings.scriptMark & 0x1) != 0;
        // Only HTML and link check jobs are open to a change of kind; any other job type is kept
        // as requested.
        bool decided = kind != ValEngine::kindHtml && kind != ValEngine::kindLinkCheck;

        if ((mediaType == nullptr && isExtension(extension, L"css")) ||
            isConfiguredStyleSheetMediaType(engine.run().cfg, mediaType)) {
            css = true;
        } else if ((mediaType == nullptr && isExtension(extension, L"js")) ||
                   isConfiguredScriptMediaType(engine.run().cfg, mediaType)) {
            // The content is examined only if the two tests above found nothing, and then only on
            // request, for partial input, or when there is neither a media type nor an extension
            // to go by.
            script = true;
        } else if ((settings.jobFlags & kJobSniffContent) != 0 || partial || (mediaType == nullptr && noExtension)) {
            DocumentTypeSniffer sniffer(&document);
            if (sniffer.isCss())
                css = true;
            else if (sniffer.isJson())
                json = true;
            else if (sniffer.isJavaScript())
                script = true;
        }

        // Stands before the media type chain, so a partial script becomes JavaScript even if a
        // media type is given.
        if (partial && kind == ValEngine::kindHtml && script && !decided) {
            kind = ValEngine::kindJavaScript;
            decided = true;
        }

        if (!decided && kind == ValEngine::kindHtml) {
            auto decide = [&](int32_t to) {
                kind = to;
                decided = true;
            };
            const StrStore *fileName = &settings.sourceFileName;
            const bool robots = fileName->endsWithNoCase(L"robots.txt");
            // With a media type the extension plays no part. A type that matches no branch here
            // leaves the kind undecided for the stages below.
            if (mediaType != nullptr) {
                // A type that contains "json" but is none of the listed ones stays undecided, and
                // the remaining types are not tried for it.
                if (containsNoCase(mediaType, L"json")) {
                    if (isJsonLinesMediaType(mediaType))
                        decide(ValEngine::kindJsonLines);
                    else if (isNdjsonMediaType(mediaType))
                        decide(ValEngine::kindNdjson);
                    else if (equalsAsciiNoCase(mediaType, L"application/json") ||
                             equalsAsciiNoCase(mediaType, L"text/json"))
                        decide(ValEngine::kindJson);
                } else if (equalsAsciiNoCase(mediaType, L"text/plain")) {
                    if (robots)
                        decide(ValEngine::kindRobotsTxt);
                } else if (equalsAsciiNoCase(mediaType, L"text/cache-manifest")) {
                    decide(ValEngine::kindCacheManifest);
                } else if (isJavaScriptMediaType(mediaType)) {
                    decide(ValEngine::kindJavaScript);
                }
            } else if (isExtension(extension, L"html") || isExtension(extension, L"htm")) {
                // Keeps the kind HTML but closes the question. A page.html whose content was
                // recognized as CSS therefore stays HTML, because the style sheet stage below
                // respects decided.
                decided = true;
            } else if (isExtension(extension, L"jsonl")) {
                decide(ValEngine::kindJsonLines);
            } else if (isExtension(extension, L"ndjson")) {
                decide(ValEngine::kindNdjson);
            } else if (css) {
                // The content hints come after the extensions above but before those below, so a
                // file ending in json whose content was recognized as CSS is treated as a style
                // sheet.
                decide(ValEngine::kindStyleSheet);
            } else if (json) {
                decide(ValEngine::kindJson);
            } else if (script) {
                decide(ValEngine::kindJavaScript);
            } else if (isExtension(extension, L"appcache")) {
                decide(ValEngine::kindCacheManifest);
            } else if (isExtension(extension, L"json")) {
                decide(ValEngine::kindJson);
            } else if (isExtension(extension, L"txt") && robots) {
                decide(ValEngine::kindRobotsTxt);
            }
        }

        if (!decided && (kind == ValEngine::kindHtml || kind == ValEngine::kindLinkCheck) &&
            engine.isOptionSet(ValidatorFlag2::linkLists)) {
            const LineRef first = document.getLine(0);
            // A recognized link list takes precedence over the marker at the start of the first
            // line.
            if (isLinkCheckList(&document, nullptr))
                kind = ValEngine::kindLinkList;
            else if (first != nullptr && (first->beginsWith(L"QORJOBTYPELINKCHECKTEXTRANDOM") ||
                                          first->beginsWith(L"ZEQJOBTYPELINKCHECKTEXTRANDOM")))
                kind = ValEngine::kindTextWithLinks;
        }

        // Catches what the chain left open, such as an HTML job whose media type is a configured
        // style sheet type. A link check is still undecided here and becomes a style sheet too,
        // with its message output switched off for this run. Spelling checks keep their kind.
        if (css && kind != ValEngine::kindStyleSheet && kind != ValEngine::kindSpellCheck) {
            // A link check of a style sheet only collects links.
            if (kind == ValEngine::kindLinkCheck)
                engine.setRunOption(
                    OutputFlag::comments | OutputFlag::warnings | OutputFlag::messages | OutputFlag::errors, false);
            if (!decided)
                kind = ValEngine::kindStyleSheet;
        }

        // Only the lowest bit is rewritten to match the outcome; the other bits of the mark are
        // kept.
        settings.scriptMark = script ? (settings.scriptMark | 0x1) : (settings.scriptMark & ~uint32_t{0x1});
        // Has to precede runStartValidation, which reads the kind to decide whether to run at all.
        engine.run().documentKind = kind;
        runStartValidation(engine);

        if (kind == ValEngine::kindSpellCheck) {
            if (script)
                addInfoMessage(engine, kInfoMessage, MessageTable::sentence(L"dispatch-spelling-javascript"),
                               MessageId::dispatchSpellingJavascriptId);
            if (css)
                addInfoMessage(engine, kInfoMessage, MessageTable::sentence(L"dispatch-spelling-css"),
                               MessageId::dispatchSpellingCssId);
        }
        // The file begins like a cache manifest but its media type led to HTML. It is still
        // checked as HTML; the message on the first line names the type.
        if (mediaType != nullptr && kind == ValEngine::kindHtml) {
            const LineRef first = document.getLine(0);
            if (first != nullptr && first->beginsWith(L"CACHE MANIFEST")) {
                StrStore text;
                MessageTable::compose(text, MessageTable::sentence(L"dispatch-cache-manifest"), {.text1 = mediaType});
                addLineMessage(engine, 0, MessageId::setDocumentKindId, text.getString(), 0);
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setDocumentKindFault, e);
    }
}

static void runStartValidation(ValEngine &engine)
{
    if (engine.run().documentKind != ValEngine::kindHtml && engine.run().documentKind != ValEngine::kindStyleSheet &&
        engine.run().documentKind != ValEngine::kindJavaScript)
        return;
    // Cleared so that an error left by an earlier program is not reported as one of the start
    // program.
    engine.getInterpreter()->getStatus().clear();
    engine.getInterpreter()->executeProgram(
        engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kStartValidationSlot) : nullptr,
        kStartValidationType);
    if (engine.getInterpreter()->getStatus().isSet()) {
        StrStore error;
        engine.getInterpreter()->getStatus().getText(error);
        reportStartProgramError(engine, error);
    }
    // Raised even if the start program failed, as that error is only reported.
    raiseEvent(engine, L"onStartValidation", -1, 5);
}

static void validateCss(ValEngine &engine)
{
    try {
        JobClass *job = engine.run().context.job;
        // The introductory message is left out for a job that has a nested document set.
        if (job->nestedDocument == nullptr) {
            const bool partial = (job->settings.formatFlags & kFormatPartial) != 0;
            addInfoMessage(engine, kInfoMessage,
                           MessageTable::sentence(partial ? L"dispatch-css-partial" : L"dispatch-css"),
                           partial ? MessageId::dispatchCssPartialId : MessageId::dispatchCssPartialId2);
        }
        // If no checker is available, program 39, the ending event and the summary below still
        // run.
        if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && engine.run().styleChecker != nullptr)
            css->checkStyleSheet(engine.run().styleChecker, 0);
        engine.getInterpreter()->runProgram(39);
        VarStore ignored;
        engine.getInterpreter()->callEvent(ignored, L"onCSSEndingValidation", -1, 1);
        if (engine.getInterpreter()->getStatus().isSet())
            reportInterpreterError(engine, L"onCSSEndingValidation");
        endOfDocumentSummary(engine, kSummaryChecked);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateCssFault, e);
    }
}

// lineIndex counts from 0, while the place reported counts from 1. The bits of flags: 0x1 makes a
// warning and wins over 0x4, which makes a comment; with neither it is an error. 0x2 puts the
// column at 1, and 0x8 selects category 21. A negative index or a missing line gives a message
// without a place.
void addLineMessage(ValEngine &engine, int64_t lineIndex, int32_t messageId, const wchar_t *text, uint32_t flags)
{
    LocStore where;
    bool located = false;
    const LineRef line = lineIndex >= 0 && engine.run().context.job != nullptr
                             ? engine.run().context.job->document.getLine(lineIndex)
                             : LineRef();
    if (line != nullptr) {
        // Leading blanks are left out of the marked range. With two tabs before "abc" the line has
        // 5 characters and leading is 2, which gives column 3 and length 3.
        int64_t leading = 0;
        while (static_cast<size_t>(leading) < line->size() &&
               (line->getString()[leading] == L' ' || line->getString()[leading] == L'\t'))
            leading++;
        where.setLine(lineIndex + 1);
        where.setColumn((flags & 0x2) != 0 ? 1 : 1 + leading);
        where.setLength(static_cast<int64_t>(line->size()) - leading);
        located = true;
    }
    const int32_t category = (flags & 0x8) != 0 ? 21 : 0;
    StrStore message(text != nullptr ? text : L"");
    const LocStore *location = located ? &where : nullptr;
    if ((flags & 0x1) != 0)
        addWarningEx(*engine.getInterpreter(), kShown, messageId, category, message, location);
    else if ((flags & 0x4) != 0)
        addCommentEx(*engine.getInterpreter(), kShown, messageId, category, message, location);
    else
        addErrorEx(*engine.getInterpreter(), kShown, messageId, category, message, location);
}
