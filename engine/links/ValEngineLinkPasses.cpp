// Document passes that only collect links: the link or spell-check pass over an HTML document
// (each tag goes to the configuration's link-check program), a text list of links, and the
// URLs found in plain text. Checking the links is the rule programs' business.
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ServerCode.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/links/Links.h"

#include "core/MessageIds.h"
#include "engine/html/HtmlRunState.h"
#include "engine/links/AddLinkArgsClass.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/FileStore.h"
#include "text/UrlResolution.h"

// Collects links in three ways, two of which use addLink directly. The HTML pass walks the
// document's tokens and hands each remaining tag to the helper declared here, which parses it,
// runs one configured program on it and passes its style attribute to the style checker. The two
// text passes read the job's document line by line, put each URL into an AddLinkArgsClass record
// and count the answers of addLink. Both end with a summary message and then run the check
// program, which therefore meets a finished table.
static void go_LinkOrSpellCheckHTMLAux(ValEngine &engine);

namespace {

constexpr int kLinkCheckProgramSlot = 8;
constexpr uint32_t kLinkCheckProgramType = 0x100;
constexpr int32_t kCheckProgramLinks = 64;

const wchar_t *const kLinkSchemes[] = {L"http:", L"https:", L"mailto:", L"ftp:",
                                       L"mms:",  L"rtsp:",  L"telnet:", L"gopher:"};

bool beginsWithLinkScheme(const wchar_t *line)
{
    for (const wchar_t *scheme : kLinkSchemes)
        if (beginsWithAsciiNoCase(line, scheme))
            return true;
    return false;
}

// The sentence for one thing or, with the count, for many.
void appendCounted(StrStore &text, int64_t count, const wchar_t *one, const wchar_t *many)
{
    // Only a count of exactly 1 takes the singular sentence, so 0 is worded like many.
    MessageTable::compose(text, MessageTable::sentence(count == 1 ? one : many), {.int1 = count});
}

bool containsHttpNoCase(const wchar_t *text, size_t length)
{
    // Adding to i, instead of subtracting 4 from the unsigned length, keeps texts shorter than
    // four characters from wrapping round: for length 3 the loop does not start.
    for (size_t i = 0; i + 4 <= length; i++)
        if (beginsWithAsciiNoCase(text + i, L"http"))
            return true;
    return false;
}

}  // namespace

// Answers 0 at the end of the tokens or when canContinue stops the pass, -2 when the result holds
// an error, and -4 when one tag failed. Exceptions from the steps around the tags are rethrown
// with this method's own message number.
int ValEngine::go_LinkOrSpellCheckHTML(int)
{
    try {
        const JobClass *job = run().context.job;
        const int64_t characters = job != nullptr ? job->document.getTextLength(FileStore::lengthWithoutLineEnds) : 0;
        // The division is whole, so room is reserved from 20 characters on: 19 / 10 gives 1 and
        // reserves nothing, 20 / 10 gives 2.
        if (characters / 10 > 1)
            tagCursor().tag->text.reserveCharLocs(static_cast<uint64_t>(characters / 10));
        if (const StyleCheckerCalls *css = styleCheckerCalls(); css != nullptr && run().styleChecker != nullptr)
            css->refreshSettings(run().styleChecker);
        // The scan position belongs to the run and not to this method, so it is set back before
        // the first token is asked for.
        htmlRun().scan.rewind();
        while (canContinue(*this) && getNextToken(*this)) {
            ResultClass *result = run().context.result;
            // Looked at after every token and before the tag is used, so an error recorded
            // meanwhile ends the pass without running another program.
            if (result != nullptr && result->error.isSet()) {
                errorStatus = result->error;
                return -2;
            }
            TagClass &tag = *tagCursor().tag;
            if (tag.kind == TagClass::kindText || tag.kind == TagClass::kindCData)
                continue;
            if (!run().hasResponseHeaders)
                collapseServerCodeMarkers(*this);
            // Taken only after the markers were collapsed, so that the pointer refers to the text
            // as that call left it.
            const wchar_t *p = tag.text.getString();
            while (isHtmlWhitespace(*p))
                p++;
            // Leaves out empty tags, end tags, and whatever begins with "!", "?", "%" or "##". The
            // second character is read only once the first is known to be "#", so at worst it is
            // the terminator.
            if (*p == 0 || *p == L'/' || *p == L'!' || *p == L'?' || *p == L'%' || (p[0] == L'#' && p[1] == L'#'))
                continue;
            tag.textPos = p;
            try {
                go_LinkOrSpellCheckHTMLAux(*this);
            } catch (const Exception &e) {
                // A failing tag is turned into an error status and ends the pass here; the outer
                // handler does not see it.
                StrStore text(L"go_LinkOrSpellCheckHTMLAux() failed: ");
                text.appendException(e);
                errorStatus.setError(100052901, text);
                return -4;
            }
        }
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::goLinkOrSpellCheckHTMLFault, e);
    }
}

static void go_LinkOrSpellCheckHTMLAux(ValEngine &engine)
{
    try {
        parseTag(engine, 0, 2);
        const TagDisAtt *name = engine.tagCursor().tag->tagDis.getEntry(0);
        // Without a list every tag goes on. With one, an unlisted tag returns early and so skips
        // the style attribute below as well; an empty list lets no tag through.
        if (engine.run().linkCheckTagNames) {
            bool listed = false;
            for (uint64_t i = 0; i < engine.run().linkCheckTagNames->getCount() && !listed && name != nullptr; i++)
                if (const StrStore *wanted = engine.run().linkCheckTagNames->get(i))
                    listed = name->name().isEqualNoCase(wanted->getString());
            if (!listed)
                return;
        }
        // Cleared first, so that a status found set after the run belongs to this tag's program.
        engine.getInterpreter()->getStatus().clear();
        engine.getInterpreter()->executeProgram(
            engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kLinkCheckProgramSlot) : nullptr,
            kLinkCheckProgramType);
        // A failed program is reported as a message only: the style attribute is still read and
        // the pass goes on to the next tag.
        if (engine.getInterpreter()->getStatus().isSet()) {
            StrStore error;
            engine.getInterpreter()->getStatus().getText(error);
            printErrorArgs(engine, EngineError::linkCheckProgramFailed, nullptr, error.getString());
        }
        if (const StyleCheckerCalls *css = styleCheckerCalls();
            css != nullptr && css->collectStyleLinks != nullptr && engine.run().styleChecker != nullptr) {
            const TagDis &dis = engine.tagCursor().tag->tagDis;
            // Entry 0 is the tag's own name, so an attribute's position is at least 1.
            if (const int64_t at = dis.findAttNoCase(L"style"); at > 0)
                if (const TagDisAtt *style = dis.getEntry(static_cast<uint64_t>(at)))
                    css->collectStyleLinks(engine.run().styleChecker, style->valueEx());
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::goLinkOrSpellCheckHTMLAuxFault, e);
    }
}

void collectTextLinkList(ValEngine &engine)
{
    const JobClass *job = engine.run().context.job;
    int64_t added = 0, notAdded = 0, prefixed = 0;
    bool markerSeen = false;
    const int64_t lines = job != nullptr ? job->document.getLineCount() : 0;
    for (int64_t i = 0; i < lines; i++) {
        const LineRef line = job->document.getLine(i);
        const StrStore text(line != nullptr ? line->getString() : L"");
        // The marker counts only as the first line and enters neither total. After it each line is
        // taken as a URL as it stands, so "page.html" is added too and an address gets no
        // "mailto:".
        if (i == 0 && text.equals(L"ZEQJOBTYPELINKCHECKTEXTLIST")) {
            markerSeen = true;
            continue;
        }
        StrStore url;
        bool mail = false;
        if (beginsWithLinkScheme(text.getString()) || markerSeen) {
            url = text;
        } else if (text.hasChar(L'@') && text.hasChar(L'.')) {
            url.append(L"mailto:").append(text);
            mail = true;
        } else {
            notAdded++;
            continue;
        }
        // The record keeps a pointer to url, which must therefore outlive it; both last for one
        // turn of the loop.
        AddLinkArgsClass args(&url, 0);
        args.typeText.setString(textRow(TextRow::linkKindLinkList));
        // Empty text and URLs with server code count as not added. The prefixed total is a part of
        // the added one, not a third group.
        if (addLink(engine, args) == 0) {
            added++;
            if (mail)
                prefixed++;
        } else {
            notAdded++;
        }
    }
    StrStore text(MessageTable::sentence(L"links-text-list"));
    appendCounted(text, added, L"links-list-added-one", L"links-list-added-many");
    appendCounted(text, notAdded, L"links-list-not-added-one", L"links-list-not-added-many");
    if (prefixed > 0)
        appendCounted(text, prefixed, L"links-list-mailto-one", L"links-list-mailto-many");
    text.appendChar(L'.');
    addMessage(*engine.getInterpreter(), 1, MessageId::collectTextLinkListMessage, InterpreterW::msgComment, 0, text,
               nullptr);
    engine.getInterpreter()->runProgram(kCheckProgramLinks);
}

void collectLinksInText(ValEngine &engine, int)
{
    try {
        const JobClass *job = engine.run().context.job;
        int64_t found = 0;
        const int64_t lines = job != nullptr ? job->document.getLineCount() : 0;
        for (int64_t i = 0; i < lines; i++) {
            const LineRef line = job->document.getLine(i);
            if (line == nullptr)
                continue;
            const StrStore text(line->getString());
            if (i == 0 &&
                (text.equals(L"QORJOBTYPELINKCHECKTEXTRANDOM") || text.equals(L"ZEQJOBTYPELINKCHECKTEXTRANDOM")))
                continue;
            // A quick filter: the URL search runs only on lines that hold "http" somewhere, in any
            // case.
            if (!containsHttpNoCase(text.getString(), text.size()))
                continue;
            int64_t from = 0;
            for (;;) {
                const wchar_t *last = nullptr;
                const int64_t start = findUrlInText(text, from, &last);
                if (start < 0 || last == nullptr)
                    break;
                const int64_t end = last - text.getString() + 1;
                StrStore url;
                url.setStringN(text.getString() + start, static_cast<size_t>(end > start ? end - start : 0));
                // Set before the test below, whose continue would otherwise find the same URL
                // again. It grows even when end is not past start, so the loop makes progress.
                from = end > start ? end + 1 : start + 1;
                if (url.isEqualNoCase(L"http://") || url.isEqualNoCase(L"https://"))
                    continue;
                AddLinkArgsClass args(&url, 0);
                args.typeText.setString(textRow(TextRow::linkKindInText));
                // Each occurrence counts, since addLink makes a new row for a URL it already
                // holds.
                if (addLink(engine, args) == 0)
                    found++;
            }
        }
        StrStore text(MessageTable::sentence(L"links-detectable"));
        appendCounted(text, found, L"links-detected-one", L"links-detected-many");
        addMessage(*engine.getInterpreter(), 1, MessageId::collectLinksInTextMessage, InterpreterW::msgComment, 0, text,
                   nullptr);
        engine.getInterpreter()->runProgram(kCheckProgramLinks);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::collectLinksInTextFault, e);
    }
}
