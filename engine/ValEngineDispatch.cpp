// The body of a run: refusing documents that cannot be checked, deciding the document's kind
// from the job type, media type, file extension and content, noticing XML, and handing the
// document to the checker of its kind.
#include <cwchar>
#include <memory>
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
#include "engine/MessageTable.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/DocumentTypeSniffer.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// Job flag words.

// Flag words of the interpreter's message entry.
constexpr uint32_t kShown = 0x1;
constexpr uint32_t kShownForced = 0x401;

// Options of the end-of-document summary.
constexpr uint32_t kSummaryRefused = 13;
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

bool isExtension(const StrStore &extension, const wchar_t *name)
{
    return equalsAsciiNoCase(extension.getString(), name);
}

bool containsNoCase(const wchar_t *text, const wchar_t *part)
{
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
        const LineRef line = document.getLine(i);
        if (line != nullptr && *skipBlanks(line->getString()) == L'<')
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
    if (lineFound != nullptr)
        *lineFound = -1;
    for (const int64_t i : candidates) {
        const LineRef line = document.getLine(i);
        const wchar_t *start = skipLeading ? skipBlanks(line->getString()) : line->getString();
        if (*start != opening[0])
            continue;
        bool begins = ignoreCase ? beginsWithAsciiNoCase(start, opening) : beginsWith(start, opening);
        if (!begins)
            continue;
        if (lineFound != nullptr)
            *lineFound = i;
        for (int64_t j = i; j < document.getLineCount(); j++) {
            const wchar_t *from = j == i ? start : document.getLine(j)->getString();
            if (j > i)
                text.appendChar(L' ');
            const wchar_t *end = std::wcsstr(from, closing);
            if (end != nullptr) {
                if (end > from)
                    text.appendRange(from, end - 1);
                break;
            }
            text.append(from);
        }
        text.collapseWhitespace(0);
        break;
    }
    return text;
}

bool containsOneOfNoCase(const StrStore &text, const StringArrayStore &list)
{
    for (uint64_t i = 0; i < list.getCount(); i++) {
        const wchar_t *entry = list.getString(i);
        if (entry != nullptr && *entry != 0 && containsNoCase(text.getString(), entry))
            return true;
    }
    return false;
}

bool anyLineBeginsWithOneOf(const FileStore &document, const StringArrayStore &list)
{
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

int ValEngine::validateDocument()
{
    int refused = checkDocumentAcceptable();
    if (refused != 0)
        return refused;
    applyRunOptions();
    if ((run().flags & runAborted) != 0) {
        endOfDocumentSummary(kSummaryRefused);
        writeResults();
        return 2;
    }
    if ((run().flags & runNotOwnDocumentType) == 0)
        sniffXml();

    int answer = 0;
    switch (run().documentKind) {
    case kindLinkCheck:
    case kindSpellCheck:
        answer = go_LinkOrSpellCheckHTML(run().documentKind == kindLinkCheck ? 1 : 3);
        writeResults();
        return answer;
    case kindJavaScript:
        if ((run().flags & runJavaScriptUnavailable) == 0)
            validateJavaScriptDocument();
        break;
    case kindLinkList: collectTextLinkList(); break;
    case kindTextWithLinks: collectLinksInText(0); break;
    case kindCacheManifest: checkCacheManifest(); break;
    case kindRobotsTxt: checkRobotsTxt(); break;
    case kindJson:
    case kindJsonLines:
    case kindNdjson: {
        const bool partial = (run().context.job->settings.formatFlags & kFormatPartial) != 0;
        if (run().documentKind == kindJson)
            addInfoMessage(kInfoMessage, MessageTable::sentence(L"dispatch-json"), MessageId::dispatchJsonId);
        else if (run().documentKind == kindJsonLines)
            addInfoMessage(kInfoMessage,
                           MessageTable::sentence(partial ? L"dispatch-json-lines-partial" : L"dispatch-json-lines"),
                           partial ? MessageId::dispatchJsonLinesPartialId : MessageId::dispatchJsonLinesPartialId2);
        else
            addInfoMessage(kInfoMessage,
                           MessageTable::sentence(partial ? L"dispatch-ndjson-partial" : L"dispatch-ndjson"),
                           partial ? MessageId::dispatchNdjsonPartialId : MessageId::dispatchNdjsonPartialId2);
        checkJsonDocument(run().documentKind);
        endOfDocumentSummary(kSummaryChecked);
        break;
    }
    default: {
        if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && run().styleChecker != nullptr)
            css->refreshSettings(run().styleChecker);
        if (run().documentKind == kindStyleSheet) {
            validateCss();
            break;
        }
        answer = validateHtml();
        if (answer < 0)
            return answer;
        if (isOptionSet(OutputFlag::compactTree))
            run().summaryFlags |= 0x2;
        if (isOptionSet(OutputFlag::summaryCheck64))
            run().summaryFlags |= 0x8;
        if (isOptionSet(OutputFlag::summaryFlag10))
            run().summaryFlags |= 0x10;
        break;
    }
    }
    writeResults();
    return 0;
}

void ValEngine::sniffXml()
{
    const FileStore &document = run().context.job->document;
    const StringArrayStore *xmlDocTypes = nullptr, *notXmlDocTypes = nullptr, *notXmlLines = nullptr;
    static const StringArrayStore none;
    xmlDocTypes = run().cfg != nullptr ? &run().cfg->getStringList(kXmlDocTypeList) : &none;
    notXmlDocTypes = run().cfg != nullptr ? &run().cfg->getStringList(kNotXmlDocTypeList) : &none;
    notXmlLines = run().cfg != nullptr ? &run().cfg->getStringList(kNotXmlLineList) : &none;

    const std::vector<int64_t> candidates = linesOpeningMarkup(document);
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
    run().flags |= runNotOwnDocumentType | runSniffedAsXml | runNsgmlsChecking;
    addInfoMessage(kInfoMessage, MessageTable::sentence(L"dispatch-other-parser"), MessageId::dispatchOtherParserId);
}

int ValEngine::checkDocumentAcceptable()
{
    JobClass *job = run().context.job;
    rules().eventPhase = 1;
    rules().cachedEventIndexes[cachedOnMessageAdded] = findUserFunction(L"onMessageAdded");

    if (job->errors && job->errors->getCount() > 0) {
        for (uint64_t i = 0; i < job->errors->getCount(); i++)
            interpreter->addErrorEx(kShownForced, -1, 0, StrStore(job->errors->getString(i)), nullptr);
        return refuseDocument();
    }
    if (run().hasResponseHeaders)
        readContentTypeHeader();
    StrStore extension(*job->settings.getExtension());

    const LineRef first = job->document.firstNonEmptyLine();
    if (first != nullptr && (first->beginsWith(kExportTitle) || first->equals(kExportHeader))) {
        interpreter->addInfoEx(kShownForced, MessageId::dispatchExportId, 0,
                               StrStore(MessageTable::sentence(L"dispatch-export")), nullptr);
        return refuseDocument();
    }
    // ColdFusion pages carry server-side code; served pages say so in their headers instead.
    setRunOption(ValidatorFlag::serverCodeInDocument, false);
    if ((isExtension(extension, L"cfm") || isExtension(extension, L"cfml")) && !run().hasResponseHeaders)
        setRunOption(ValidatorFlag::serverCodeInDocument, true);
    if (isOptionSet(ValidatorFlag2::templatePlaceholders))
        run().flags |= runValidator2Bit10;

    setDocumentKind(extension);

    if (job->document.getLineCount() == 0) {
        interpreter->addWarningEx(kShownForced, MessageId::dispatchEmptyWarning, 0,
                                  StrStore(MessageTable::sentence(L"dispatch-empty")), nullptr);
        return refuseDocument();
    }
    return checkMediaType(extension);
}

int ValEngine::refuseDocument()
{
    endOfDocumentSummary(kSummaryRefused);
    writeResults();
    return 1;
}

int ValEngine::checkMediaType(const StrStore &extension)
{
    JobClass *job = run().context.job;
    const StrStoreInline &mediaType = job->settings.contentType;
    if (mediaType.isNotEmpty()) {
        if (!isAcceptedMediaType(run().cfg, mediaType.getString())) {
            if (beginsWithHtml5DocType(job->document)) {
                abortForNonHtmlMediaType(StrStore(mediaType.getString()));
                return 1;
            }
            StrStore text;
            MessageTable::compose(text, MessageTable::sentence(L"dispatch-media-type"),
                                  {.text1 = mediaType.getString()});
            SymbolValueEntry *header = interpreter->getVariables().find(L"httpheadercontenttype");
            if (header != nullptr && header->value.isString() && header->value.stringLength() > 0) {
                const StrStore &given = header->value.getString();
                MessageTable::compose(text, MessageTable::sentence(L"header-content-type-given"),
                                      {.text1 = given.getString(), .text1Length = given.length()});
            }
            interpreter->addCommentEx(kShownForced, MessageId::checkMediaTypeId, 0, text, nullptr);
            return refuseDocument();
        }
        if (run().documentKind == kindLinkCheck && isJavaScriptMediaType(mediaType.getString()))
            return refuseDocument();
        return 0;
    }
    if (isExtension(extension, L"vbs")) {
        StrStore text;
        MessageTable::compose(text, MessageTable::sentence(L"dispatch-vbscript"),
                              {.text1 = extension.getString(), .text1Length = extension.length()});
        interpreter->addCommentEx(kShownForced, MessageId::checkMediaTypeId2, 0, text, nullptr);
        return refuseDocument();
    }
    if (run().documentKind == kindLinkCheck && isExtension(extension, L"js"))
        return refuseDocument();
    return 0;
}

void ValEngine::setDocumentKind(const StrStore &extension)
{
    try {
        JobClass *job = run().context.job;
        JobSettings &settings = job->settings;
        const FileStore &document = job->document;
        const wchar_t *mediaType = settings.contentType.isNotEmpty() ? settings.contentType.getString() : nullptr;
        const bool partial = (settings.formatFlags & kFormatPartial) != 0;
        const bool noExtension = extension.isEmpty();

        int32_t kind = settings.jobType;
        bool css = false, json = false;
        bool script = (settings.scriptMark & 0x1) != 0;
        bool decided = kind != kindHtml && kind != kindLinkCheck;

        if ((mediaType == nullptr && isExtension(extension, L"css")) ||
            isConfiguredStyleSheetMediaType(run().cfg, mediaType)) {
            css = true;
        } else if ((mediaType == nullptr && isExtension(extension, L"js")) ||
                   isConfiguredScriptMediaType(run().cfg, mediaType)) {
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

        if (partial && kind == kindHtml && script && !decided) {
            kind = kindJavaScript;
            decided = true;
        }

        if (!decided && kind == kindHtml) {
            auto decide = [&](int32_t to) {
                kind = to;
                decided = true;
            };
            const StrStore *fileName = &settings.sourceFileName;
            const bool robots = fileName->endsWithNoCase(L"robots.txt");
            if (mediaType != nullptr) {
                if (containsNoCase(mediaType, L"json")) {
                    if (isJsonLinesMediaType(mediaType))
                        decide(kindJsonLines);
                    else if (isNdjsonMediaType(mediaType))
                        decide(kindNdjson);
                    else if (equalsAsciiNoCase(mediaType, L"application/json") ||
                             equalsAsciiNoCase(mediaType, L"text/json"))
                        decide(kindJson);
                } else if (equalsAsciiNoCase(mediaType, L"text/plain")) {
                    if (robots)
                        decide(kindRobotsTxt);
                } else if (equalsAsciiNoCase(mediaType, L"text/cache-manifest")) {
                    decide(kindCacheManifest);
                } else if (isJavaScriptMediaType(mediaType)) {
                    decide(kindJavaScript);
                }
            } else if (isExtension(extension, L"html") || isExtension(extension, L"htm")) {
                decided = true;
            } else if (isExtension(extension, L"jsonl")) {
                decide(kindJsonLines);
            } else if (isExtension(extension, L"ndjson")) {
                decide(kindNdjson);
            } else if (css) {
                decide(kindStyleSheet);
            } else if (json) {
                decide(kindJson);
            } else if (script) {
                decide(kindJavaScript);
            } else if (isExtension(extension, L"appcache")) {
                decide(kindCacheManifest);
            } else if (isExtension(extension, L"json")) {
                decide(kindJson);
            } else if (isExtension(extension, L"txt") && robots) {
                decide(kindRobotsTxt);
            }
        }

        if (!decided && (kind == kindHtml || kind == kindLinkCheck) && isOptionSet(ValidatorFlag2::linkLists)) {
            const LineRef first = document.getLine(0);
            if (isLinkCheckList(&document, nullptr))
                kind = kindLinkList;
            else if (first != nullptr && (first->beginsWith(L"QORJOBTYPELINKCHECKTEXTRANDOM") ||
                                          first->beginsWith(L"ZEQJOBTYPELINKCHECKTEXTRANDOM")))
                kind = kindTextWithLinks;
        }

        if (css && kind != kindStyleSheet && kind != kindSpellCheck) {
            // A link check of a style sheet only collects links.
            if (kind == kindLinkCheck)
                setRunOption(OutputFlag::comments | OutputFlag::warnings | OutputFlag::messages | OutputFlag::errors,
                             false);
            if (!decided)
                kind = kindStyleSheet;
        }

        settings.scriptMark = script ? (settings.scriptMark | 0x1) : (settings.scriptMark & ~uint32_t{0x1});
        run().documentKind = kind;
        runStartValidation();

        if (kind == kindSpellCheck) {
            if (script)
                addInfoMessage(kInfoMessage, MessageTable::sentence(L"dispatch-spelling-javascript"),
                               MessageId::dispatchSpellingJavascriptId);
            if (css)
                addInfoMessage(kInfoMessage, MessageTable::sentence(L"dispatch-spelling-css"),
                               MessageId::dispatchSpellingCssId);
        }
        if (mediaType != nullptr && kind == kindHtml) {
            const LineRef first = document.getLine(0);
            if (first != nullptr && first->beginsWith(L"CACHE MANIFEST")) {
                StrStore text;
                MessageTable::compose(text, MessageTable::sentence(L"dispatch-cache-manifest"), {.text1 = mediaType});
                addLineMessage(0, MessageId::setDocumentKindId, text.getString(), 0);
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::setDocumentKindFault, e);
    }
}

void ValEngine::runStartValidation()
{
    if (run().documentKind != kindHtml && run().documentKind != kindStyleSheet && run().documentKind != kindJavaScript)
        return;
    interpreter->getStatus().clear();
    interpreter->executeProgram(run().cfg != nullptr ? run().cfg->getProgram(kStartValidationSlot) : nullptr,
                                kStartValidationType);
    if (interpreter->getStatus().isSet()) {
        StrStore error;
        interpreter->getStatus().getText(error);
        reportStartProgramError(error);
    }
    raiseEvent(L"onStartValidation", -1, 5);
}

void ValEngine::validateCss()
{
    try {
        JobClass *job = run().context.job;
        if (job->nestedDocument == nullptr) {
            const bool partial = (job->settings.formatFlags & kFormatPartial) != 0;
            addInfoMessage(kInfoMessage, MessageTable::sentence(partial ? L"dispatch-css-partial" : L"dispatch-css"),
                           partial ? MessageId::dispatchCssPartialId : MessageId::dispatchCssPartialId2);
        }
        if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && run().styleChecker != nullptr)
            css->checkStyleSheet(run().styleChecker, 0);
        interpreter->runProgram(39);
        VarStore ignored;
        interpreter->callEvent(ignored, L"onCSSEndingValidation", -1, 1);
        if (interpreter->getStatus().isSet())
            reportInterpreterError(L"onCSSEndingValidation");
        endOfDocumentSummary(kSummaryChecked);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateCssFault, e);
    }
}

void ValEngine::addLineMessage(int64_t lineIndex, int32_t messageId, const wchar_t *text, uint32_t flags)
{
    LocStore where;
    bool located = false;
    const LineRef line =
        lineIndex >= 0 && run().context.job != nullptr ? run().context.job->document.getLine(lineIndex) : LineRef();
    if (line != nullptr) {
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
        interpreter->addWarningEx(kShown, messageId, category, message, location);
    else if ((flags & 0x4) != 0)
        interpreter->addCommentEx(kShown, messageId, category, message, location);
    else
        interpreter->addErrorEx(kShown, messageId, category, message, location);
}
