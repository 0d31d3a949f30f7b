// The document's DOCTYPE condensed into a word of flags, the XML and polyglot modes derived
// from it, the job's HTTP response headers (Content-Type and its charset) and the tool
// options that become run-state bits.
#include <cwchar>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/WideText.h"
#include "engine/DocTypeFlags.h"
#include "engine/MessageTable.h"

#include "core/MessageIds.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "engine/headers/HTTPHeaderCheckClass.h"
#include "engine/html/HtmlRun.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/FileStore.h"

// On also turns XML mode on and, once, the polyglot options of the run; off only clears it.
static void setPolyglotMode(ValEngine &engine, bool on);
static bool isXmlFileWithoutMediaType(const ValEngine &engine);
static void checkHttpHeaders(ValEngine &engine);

namespace {

using namespace docTypeFlag;

// Values of the "doctype_html5" option.
constexpr int32_t kDocTypeXhtml5 = 2;
constexpr int32_t kDocTypePolyglot = 3;

// Run-state bits of the external tools, and the job flags that withdraw them.
constexpr uint32_t kRunJavaScript = 0x800;
// The three JavaScript bits are withdrawn together in applyRunOptions, while only kRunJavaScript
// is set there.
constexpr uint32_t kRunJavaScript2 = 0x8000;
constexpr uint32_t kRunJavaScript3 = 0x100000;
constexpr uint32_t kRunNsgmls = 0x40;
constexpr uint32_t kRunPhp = 0x200;
constexpr uint32_t kRunTidy = 0x10;

constexpr int32_t kHeaderCategory = 60;

// readContentTypeHeader writes these three rule variables. checkHttpHeaders reads all of them, and
// setDocTypeFlags reads the media type to choose the XML mode.
const wchar_t *const kMimeVariable = L"httpheadermimetype";
const wchar_t *const kContentTypeVariable = L"httpheadercontenttype";
const wchar_t *const kCharsetVariable = L"httpheadercharset";

// A plain substring test that ignores case, so "HTML" is also found inside "XHTML". The order of
// the tests in docTypeFlagsOfText and its kHtmlNotXhtml flag allow for that.
bool has(const StrStore &text, const wchar_t *part)
{
    return text.containsNoCase(part);
}

// " HTML 4.0" not followed by a digit (HTML 4.0 rather than 4.01).
bool hasHtml40(const StrStore &text)
{
    const wchar_t *s = text.getString();
    // The search text is 9 characters long, so s[at + 9] is the character after the match, or the
    // terminating zero, which counts as "not a digit". " HTML 4.01" gives '1' and the search goes
    // on; " HTML 4.0 Transitional" gives a space and returns true.
    for (int64_t at = text.findNoCaseFrom(L" HTML 4.0", 0); at >= 0; at = text.findNoCaseFrom(L" HTML 4.0", at + 1)) {
        const wchar_t next = s[at + 9];
        if (next < L'0' || next > L'9')
            return true;
    }
    return false;
}

// The text of a rule variable, null when it is not set or empty.
const StrStore *variableText(SymbolValueStore &variables, const wchar_t *name)
{
    SymbolValueEntry *entry = variables.find(name);
    if (entry == nullptr)
        return nullptr;
    // A variable that holds something other than a string counts as not set.
    const StrStore *text = entry->value.getStringIfString();
    return text != nullptr && text->isNotEmpty() ? text : nullptr;
}

}  // namespace

// Builds the flag word purely from substrings and touches no engine state. For example, a text of
// "!DOCTYPE html" gives kHtml, kHtmlNotXhtml and kHtml5, while one naming "XHTML 1.0 Strict" gives
// 0x2, kXhtml, kXhtml10 and kHtml, but not kHtmlNotXhtml.
uint32_t docTypeFlagsOfText(const StrStore &text)
{
    StrStore t(text);
    // The patterns below contain single spaces, so a DOCTYPE broken over several lines has to be
    // collapsed first. The right trim matters for the comparison of the whole text with "!DOCTYPE
    // HTML".
    t.collapseWhitespace(0);
    t.trimRight();
    if (t.isEmpty())
        return kEmpty;
    uint32_t flags = 0;
    if (has(t, L"strict"))
        flags |= 0x2;
    if (has(t, L"transitional"))
        flags |= 0x4;
    if (has(t, L"frameset"))
        flags |= 0x8;
    // Matches 4.0 and 4.01 alike; kHtml40 and kHtml401 tell them apart further down.
    if (has(t, L"HTML 4.0"))
        flags |= kHtml4;
    if (has(t, L"XHTML")) {
        flags |= kXhtml;
        // The first version that matches wins. "XHTML Basic 1.0" does not contain "XHTML 1.0", so
        // it does reach the Basic branch.
        if (has(t, L"XHTML 1.1"))
            flags |= kXhtml11;
        else if (has(t, L"XHTML 1.0"))
            flags |= kXhtml10;
        else if (has(t, L"XHTML Basic")) {
            flags |= kXhtmlBasic;
            if (has(t, L"XHTML Basic 1.0"))
                flags |= kXhtmlBasic10;
            else if (has(t, L"XHTML Basic 1.1"))
                flags |= kXhtmlBasic11;
        }
    }
    if (has(t, L"HTML"))
        flags |= kHtml;
    // The older versions are looked for only when no HTML 4 was found, and at most one of them is
    // set.
    if ((flags & kHtml4) == 0) {
        if (has(t, L"HTML 3.2"))
            flags |= kHtml32;
        else if (has(t, L"HTML 3.0"))
            flags |= kHtml30;
        else if (has(t, L"HTML 2.0"))
            flags |= kHtml20;
    } else {
        if (hasHtml40(t))
            flags |= kHtml40;
        if (has(t, L" HTML 4.01"))
            flags |= kHtml401;
    }
    // kHtml is set for XHTML too, so this flag is the one that singles out plain HTML.
    if ((flags & kHtml) != 0 && (flags & kXhtml) == 0)
        flags |= kHtmlNotXhtml;
    if (has(t, L" mobile"))
        flags |= kMobile;
    // HTML5 has no version number to look for: either the whole text is the bare DOCTYPE, or it
    // has the SYSTEM form without a public identifier. A text that names an older HTML version is
    // excluded first.
    if ((flags & (kHtml4 | kHtml32 | kHtml30 | kHtml20)) == 0 &&
        (t.equalsNoCase(L"!DOCTYPE HTML") || has(t, L"DOCTYPE HTML SYSTEM")))
        flags |= kHtml5;
    if (has(t, L"about:legacy-compat"))
        flags |= kLegacyCompat;
    return flags;
}

void setDocTypeFromText(ValEngine &engine, const StrStore &text)
{
    // The original text is stored, not the collapsed copy, and it is stored before the flags so
    // that functions run by setDocTypeFlags already find the new text.
    engine.docType().text.setString(text.getString());
    setDocTypeFlags(engine, docTypeFlagsOfText(text), true);
}

// Stores the flags, tells the rules about a change if raise is set, then derives xmlMode,
// html5Rules and possibly polyglotMode. The derivation runs even when the flags are unchanged, and
// it reads the flags back from the engine, so a change made to them by the called functions
// counts.
int setDocTypeFlags(ValEngine &engine, uint32_t flags, bool raise)
{
    const uint32_t old = engine.docType().flags;
    engine.docType().flags = flags;
    if (raise && flags != old) {
        VarStore ignored;
        // The configuration's switch to the definitions of the page's version runs first and
        // on its own, so that a user's onDocTypeFlagsChange (which a user's functions file
        // defines before the configuration's functions) cannot leave every page checked as
        // current HTML. A configuration without it has nothing to switch.
        engine.getInterpreter()->getStatus().clear();
        engine.getInterpreter()->callUserFunction(ignored, L"updateActiveCats", -1, 3);
        if (engine.getInterpreter()->getStatus().isSet() &&
            engine.getInterpreter()->getStatus().getCode() != MessageId::undefinedFunctionError)
            reportInterpreterError(engine, L"updateActiveCats");
        // Without this, an error left by updateActiveCats would be reported a second time under
        // the name of the event.
        engine.getInterpreter()->getStatus().clear();
        engine.getInterpreter()->callEvent(ignored, L"onDocTypeFlagsChange", -1, 3);
        if (engine.getInterpreter()->getStatus().isSet())
            reportInterpreterError(engine, L"onDocTypeFlagsChange");
    }
    // AMP implies HTML5. This has to come before the modes below, which depend on the flags.
    if ((engine.docType().flags & kAmp) != 0)
        engine.docType().flags |= kAmp | kHtml5;
    // This is the starting value from the DOCTYPE alone; for an HTML5 DOCTYPE the media type, file
    // extension or option below may still turn XML mode on.
    engine.docType().xmlMode = (engine.docType().flags & kXhtml) != 0 ? 1 : 0;
    // A page without a DOCTYPE keeps the HTML5 rules; only a DOCTYPE that is present and is not
    // HTML5 switches them off.
    engine.docType().html5Rules = 1;
    if ((engine.docType().flags & kNoDocType) == 0 && !isHtml5DocType(engine))
        engine.docType().html5Rules = 0;
    if (isHtml5DocType(engine)) {
        const int32_t option = engine.run().config != nullptr ? engine.run().config->validator.html5Doctype : 0;
        // A known media type takes precedence over the XHTML5 option: with option 2,
        // "application/xhtml+xml" turns XML mode on but "text/html" does not. Polyglot applies
        // with either. The variable must already be set at this point for the header to count.
        if (const StrStore *mediaType = variableText(ruleVariables(engine), kMimeVariable)) {
            if (option == kDocTypePolyglot)
                setPolyglotMode(engine, true);
            else if (option >= 0 && option <= kDocTypeXhtml5 && mediaType->endsWithNoCase(L"+xml"))
                engine.docType().xmlMode = 1;
        } else if (option == kDocTypeXhtml5 || (option == 0 && isXmlFileWithoutMediaType(engine))) {
            engine.docType().xmlMode = 1;
        } else if (option == kDocTypePolyglot) {
            setPolyglotMode(engine, true);
        }
    }
    return 0;
}

// A file read from disk has no media type; its extension says how a browser would parse it.
static bool isXmlFileWithoutMediaType(const ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    // A content type given for the job, or taken from its headers by readContentTypeHeader, rules
    // out the guess by extension.
    if (job == nullptr || job->settings.contentType.isNotEmpty())
        return false;
    const StrStore *extension = job->settings.getExtension();
    return extension != nullptr &&
           (equalsAsciiNoCase(extension->getString(), L"xhtml") || equalsAsciiNoCase(extension->getString(), L"xht"));
}

static void setPolyglotMode(ValEngine &engine, bool on)
{
    if (!on) {
        engine.docType().polyglotMode = 0;
        return;
    }
    // Set before the early return because setDocTypeFlags recomputes xmlMode on each call, whereas
    // the run options below must be changed only on the first, so that later changes to them
    // survive.
    engine.docType().xmlMode = 1;
    if (engine.docType().polyglotMode != 0)
        return;
    engine.docType().polyglotMode = 1;
    engine.setRunOption(EntityFlag::referenceNotes, true);
    engine.setRunOption(ValidatorFlag2::prefixedNamesUnchecked, false);
    engine.setRunOption(ValidatorFlag::quotesSpanLines, false);
}

void setXmlMode(ValEngine &engine, uint8_t value)
{
    // The value holds until the next setDocTypeFlags, which derives xmlMode afresh.
    engine.docType().xmlMode = value;
}

// ---- The run's tool options and the job's response headers ----

void applyRunOptions(ValEngine &engine)
{
    // The headers are checked first because a media type that is not HTML can abort the run; in
    // that case no tool bits are set.
    if (engine.run().hasResponseHeaders != 0) {
        checkHttpHeaders(engine);
        if (engine.isAborted())
            return;
        HTTPHeaderCheckClass checker(&engine);
        checker.checkHeaders();
    }
    const uint32_t jobFlags = engine.run().context.job != nullptr ? engine.run().context.job->settings.jobFlags : 0;
    if (engine.isOptionSet(JavaScriptFlag::enabled)) {
        engine.run().flags |= kRunJavaScript;
        // A job flag overrules the option. Here the mask removes 0x108800, all three JavaScript
        // bits, even if the other two were set elsewhere. With the option off, the existing bits
        // are left as they are.
        if ((jobFlags & 0x10000000) != 0)
            engine.run().flags &= ~(kRunJavaScript | kRunJavaScript2 | kRunJavaScript3);
    }
    if (engine.isOptionSet(NsgmlsFlag::enabled)) {
        engine.run().flags |= kRunNsgmls;
        if ((jobFlags & 0x4000000) != 0)
            engine.run().flags &= ~kRunNsgmls;
    }
    if (engine.isOptionSet(PhpFlag::enabled)) {
        engine.run().flags |= kRunPhp;
        if ((jobFlags & 0x8000000) != 0)
            engine.run().flags &= ~kRunPhp;
    }
    if (engine.isOptionSet(TidyFlag::enabled)) {
        engine.run().flags |= kRunTidy;
        if ((jobFlags & 0x400000) != 0)
            engine.run().flags &= ~kRunTidy;
    }
    // Comes after the tool bits, so they are settled when the note is made.
    if (engine.run().hasResponseHeaders != 0)
        phpNote(engine);
}

// Goes through all header lines without stopping at a match. If Content-Type occurs more than
// once, the variables hold the last one, while the job's own content type keeps the first value
// that is not empty.
void readContentTypeHeader(ValEngine &engine)
{
    try {
        JobClass *job = engine.run().context.job;
        if (job == nullptr || !job->headerLines)
            return;
        SymbolValueStore &variables = ruleVariables(engine);
        const FileStore &lines = *job->headerLines;
        for (int64_t i = 0; i < lines.getLineCount(); i++) {
            const LineRef line = lines.getLine(i);
            if (!line)
                continue;
            const wchar_t *p = line->getString();
            while (*p != 0 && isHtmlWhitespace(*p))
                p++;
            if (!beginsWithAsciiNoCase(p, L"Content-Type:"))
                continue;
            // Holds the header from its name onwards, not just its value, so messages can quote it
            // in full.
            variables.findOrAdd(kContentTypeVariable)->value.setWcs(p);
            // 13 is the length of "Content-Type:". From "Content-Type: text/html; charset=utf-8"
            // the cut at the semicolon and the trim leave "text/html".
            StrStore rest(p + 13);
            StrStore mediaType(rest);
            mediaType.truncateAtChar(L';');
            mediaType.trimHtmlWhitespace();
            variables.findOrAdd(kMimeVariable)->value.setStrStore(mediaType);
            // A content type already set for the job is not overwritten by the header.
            if (job->settings.contentType.isEmpty())
                job->settings.setContentType(mediaType.getString());
            // The whole parameter value: "Shift_JIS" and a quoted "utf-8" are charsets too.
            StrStore charset;
            const int64_t at = rest.findNoCaseFrom(L"charset=", 0);
            if (at >= 0) {
                // 8 is the length of "charset="; the value runs to the next semicolon, whitespace
                // or end of line.
                const wchar_t *v = rest.getString() + at + 8;
                const wchar_t *end = v;
                while (*end != 0 && *end != L';' && !isHtmlWhitespace(*end))
                    end++;
                charset.append(v, end - v);
                // Only a matching pair of quotes is removed. The length test keeps a lone quote,
                // which is both first and last character, from passing as a pair.
                if (charset.length() >= 2 && (charset.firstChar() == L'"' || charset.firstChar() == L'\'') &&
                    charset.lastChar() == charset.firstChar()) {
                    charset.removeLast(1);
                    charset.setString(charset.getString() + 1);
                }
            }
            // Stored even when empty, which clears the charset of an earlier Content-Type line;
            // variableText then reports it as not set.
            variables.findOrAdd(kCharsetVariable)->value.setStrStore(charset);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::readContentTypeHeaderFault, e);
    }
}

// Judges the variables left by readContentTypeHeader, so that has to run first. A missing charset
// and a missing type are reported independently, and a response without the header gets both
// messages.
static void checkHttpHeaders(ValEngine &engine)
{
    try {
        SymbolValueStore &variables = ruleVariables(engine);
        const StrStore *charset = variableText(variables, kCharsetVariable);
        const StrStore *contentType = variableText(variables, kContentTypeVariable);
        const StrStore *mediaType = variableText(variables, kMimeVariable);
        const bool moreInfo = showMoreInfoLinks(engine);
        if (charset == nullptr) {
            StrStore text(MessageTable::sentence(L"header-charset-missing"));
            if (moreInfo)
                text.append(MessageTable::sentence(L"header-charset-recommended"));
            if (contentType != nullptr)
                MessageTable::compose(text, MessageTable::sentence(L"header-content-type-no-charset"),
                                      {.text1 = contentType->getString(), .text1Length = contentType->length()});
            if (moreInfo)
                text.append(MessageTable::sentence(L"header-server-change"));
            text.append(ruleValueString(engine, 43));
            addCommentEx(*engine.getInterpreter(), 1,
                         engine.run().documentKind == ValEngine::kindStyleSheet ? MessageId::checkHttpHeadersId
                                                                                : MessageId::checkHttpHeadersId2,
                         kHeaderCategory, text, nullptr);
        }
        // Both are tested because a header such as "Content-Type: ; charset=utf-8" sets the first
        // but leaves the media type empty.
        if (contentType == nullptr || mediaType == nullptr)
            addWarningEx(*engine.getInterpreter(), 1, MessageId::headerContentTypeMissingWarning, kHeaderCategory,
                         StrStore(MessageTable::sentence(L"header-content-type-missing")), nullptr);
        if (mediaType != nullptr) {
            if (mediaType->equalsNoCase(L"text/javascript")) {
                StrStore text;
                MessageTable::compose(text, MessageTable::sentence(L"header-javascript-obsolete"),
                                      {.text1 = mediaType->getString(), .text1Length = mediaType->length()});
                addWarningEx(*engine.getInterpreter(), 1, MessageId::checkHttpHeadersWarning, kHeaderCategory, text,
                             nullptr);
            } else if (mediaType->equalsNoCase(L"application/x-javascript")) {
                StrStore text;
                MessageTable::compose(text, MessageTable::sentence(L"header-javascript-experimental"),
                                      {.text1 = mediaType->getString(), .text1Length = mediaType->length()});
                addCommentEx(*engine.getInterpreter(), 1, MessageId::checkHttpHeadersId3, kHeaderCategory, text,
                             nullptr);
            } else if (!mediaType->equalsNoCase(L"text/html") && !mediaType->equalsNoCase(L"application/xhtml+xml")) {
                // Reached by any type other than the two JavaScript ones above and the two HTML
                // ones. applyRunOptions tests isAborted right after this function returns.
                abortForNonHtmlMediaType(engine, *mediaType);
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkHttpHeadersFault, e);
    }
}
