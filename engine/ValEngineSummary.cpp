// The end of every checked document: notes that need the whole document, the message-limit
// errors, the configuration's end program and the closing "Congratulations" comment.
#include "api/JobSettings.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "rules/lang/SymbolValueStore.h"
#include "engine/ValEngine.h"
#include "engine/links/LinkState.h"
#include "engine/refs/ReferenceState.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "config/ValidatorConfigClass.h"
#include "engine/MessageNumbers.h"

namespace {

// Options of endOfDocumentSummary.
constexpr uint32_t kLimitsWithoutLocation = 0x1;
constexpr uint32_t kRunEndProgram = 0x2;
constexpr uint32_t kNoCongratulations = 0x4;
constexpr uint32_t kRunCheckProgram64 = 0x8;

constexpr uint32_t kRunPavelane = 0x100;       // run().flags
constexpr uint32_t kRunRuleStrict = 0x1;       // run().flags: set by rule programs
constexpr uint32_t kSummaryPartialTree = 0x20; // run().summaryFlags
constexpr uint32_t kNestedSvgRoot = 0x1;       // docType().standaloneRoot
constexpr uint32_t kDocTypeAmp = 0x1000000;
constexpr int32_t kResultLimitReached = 0x8;

// Result counters.
constexpr uint64_t kCounterColonAttributes = 8;
constexpr uint64_t kCounterIeHackNames = 10;
constexpr uint64_t kCounterIeHackValues = 16;

constexpr int32_t kEndProgramSlot = 6;
constexpr uint32_t kEndProgramMode = 2;
constexpr int32_t kInfoWithText = 226;

constexpr const wchar_t *kConditionalCommentsPage = L"https://en.wikipedia.org/wiki/Conditional_comment";
constexpr const wchar_t *kSkipLinksPage =
    L"https://www.w3.org/TR/UNDERSTANDING-WCAG20/navigation-mechanisms-skip.html";

int64_t resultCounter(const ResultClass *result, uint64_t index)
{
    return result != nullptr && index < result->counters.size() ? result->counters.get(index) : 0;
}

// "1 thing was" or "N things were".
StrStore &appendCount(StrStore &text, int64_t count, const wchar_t *one, const wchar_t *many)
{
    if (count == 1)
        return text.append(one);
    return text.append(StrStore(count)).append(many);
}

}  // namespace

int64_t ValEngine::ruleValueInt(int32_t number) const
{
    return interpreter != nullptr ? numberedIntOf(*interpreter, const_cast<ValEngine *>(this), number) : 0;
}

void ValEngine::endOfDocumentSummary(uint32_t options)
{
    if ((run().flags & runSummaryDone) != 0)
        return;
    run().flags |= runSummaryDone | runEndStarted;
    try {
        ResultClass *result = run().context.result;
        MsgStore *store = messageStore();
        if ((run().flags & kRunPavelane) != 0 && !isNestedJob())
            addInfoMessage(kInfoWithText, L"Pavelane integration turned on (ignoring Pavelane variables).",
                           2006120800);

        const int64_t colonAttributes = resultCounter(result, kCounterColonAttributes);
        if (colonAttributes >= 1 && (docType().standaloneRoot & kNestedSvgRoot) == 0) {
            StrStore text(L"Attribute names with colons: ");
            appendCount(text, colonAttributes, L"1 attribute was", L" attributes were");
            text.append(L" ignored because of a colon in the name and because the Validator Engine Option to ignore "
                        L"attributes with colons was enabled.");
            StrStore names;
            if (result->textSet)
                result->textSet->toTextList(names, 0);
            if (names.isNotEmpty())
                text.append(L" Ignored attribute(s): ").append(names).appendChar(L'.');
            addInfoMessage(kInfoWithText, text.getString(), 2007100100);
        }

        if (!isAborted())
            addDocumentNotes();

        const LocStore noLocation;
        const LocStore *limitLocation = (options & kLimitsWithoutLocation) ? &noLocation : &places().current;
        if (store != nullptr && store->errorLimitReached) {
            run().summaryFlags |= kSummaryPartialTree;
            printErrorArgs(EngineError::tooManyErrors, limitLocation);
            if (result != nullptr)
                result->flags |= kResultLimitReached;
        }
        if (store != nullptr && store->warningLimitReached) {
            run().summaryFlags |= kSummaryPartialTree;
            printErrorArgs(EngineError::tooManyWarnings, limitLocation);
            if (result != nullptr)
                result->flags |= kResultLimitReached;
        }

        // References to IDs and image maps can only be judged now.
        if (canContinue()) {
            if (!referenceChecks().idReferences.empty() || linkRows().fragmentLinks.getCount() > 0)
                checkIdReferences();
            if (!referenceChecks().usemapReferences.empty())
                checkMapReferences();
        }

        if (options & kRunEndProgram) {
            interpreter->getStatus().clear();
            interpreter->executeProgram(run().cfg != nullptr ? run().cfg->getProgram(kEndProgramSlot) : nullptr,
                                        kEndProgramMode);
            if (interpreter->getStatus().isSet()) {
                StrStore error;
                interpreter->getStatus().getText(error);
                printErrorArgs(EngineError::endValidationProgramFailed, nullptr, error.getString());
            }
        }

        // A run a limit stopped was not checked to the end: no congratulations then.
        if ((options & kNoCongratulations) == 0 && !isNestedJob() && store != nullptr && store->counts.errors == 0 &&
            store->limitNotices == 0)
            addCongratulations(store->counts.warnings);

        if (options & kRunCheckProgram64)
            interpreter->runProgram(64);
    } catch (const Exception &e) {
        rethrowWithCode(2011041120, e);
    }
}

void ValEngine::addCongratulations(int64_t warnings)
{
    const JobClass *job = run().context.job;
    StrStore text;
    if (job != nullptr && (job->settings.formatFlags & kFormatPartial) != 0)
        text.append(L"[PARTIAL] ");
    int32_t msgId = 2007111220;
    if (warnings == 0) {
        text.append(L"[Info] Congratulations! No errors or warnings were found.");
    } else {
        msgId = 2017111800;
        text.append(L"[Info] Congratulations! No errors were found");
        if (warnings == 1)
            text.append(L" (but there is 1 warning)");
        else
            text.append(L" (but there are ").append(StrStore(warnings)).append(L" warnings)");
        text.appendChar(L'.');
    }
    interpreter->addMessage(0x4001, msgId, InterpreterW::msgComment, 0, text, nullptr);
}

void ValEngine::addDocumentNotes()
{
    checkSkipLinks();
    addCustomElementNote();

    if (isOptionSet(ValidatorFlag2::section508) && ruleValueInt(62) == 0)
        interpreter->addMessage(0x11, 2017121800, InterpreterW::msgWarning, 67,
                          StrStore(L"Section 508 checking is on but WCAG 2.0 AA checking is off. Section 508 compliant "
                                   L"sites should also be WCAG 2.0 AA compliant (per the 2017 update)."),
                          nullptr);
    if (isOptionSet(OutputFlag::featureNotes))
        interpreter->addMessage(0x2000001, 2023072002, InterpreterW::msgComment, 0,
                          StrStore(L"Legacy messages are enabled.|| Some validator messages may only be relevant for "
                                   L"legacy/obsolete browsers."),
                          nullptr);

    const ResultClass *result = run().context.result;
    if (const int64_t names = resultCounter(result, kCounterIeHackNames); names >= 1) {
        StrStore text(L"\"IE hacks\" for CSS property names (like names beginning with '_', '*', or '#') detected in ");
        appendCount(text, names, L"1 CSS property name. ", L" CSS property names. ");
        text.append(L"Due to unusual and/or incorrect parsing methods, IE6 and below don't fail on property names "
                    L"beginning with '_', while IE7 and below don't fail on property names beginning with '*' or '#'. "
                    L"Newer versions of IE and other browsers like Chrome, Edge, Firefox, and Safari will fail on "
                    L"these \"IE hacks\" causing the properties to be ignored. Please note that these types of hacks "
                    L"are obsolete, use invalid CSS, and should be avoided and removed whenever possible. Do a "
                    L"'standards-compliant check' to detect these hacks as errors.");
        interpreter->addMessage(3, 2010060800, InterpreterW::msgWarning, 9, text, nullptr);
    }
    if (const int64_t values = resultCounter(result, kCounterIeHackValues); values >= 1) {
        StrStore text(L"\"IE hacks\" for CSS property values (like values ending with \"\\9\", \"\\0\", or "
                      L"\"!important!\") detected in ");
        appendCount(text, values, L"1 CSS property value. ", L" CSS property values. ");
        text.append(L"Due to unusual and/or incorrect parsing methods, older versions of IE (like IE9 and below) "
                    L"don't fail on property values containing certain invalid values. Newer versions of IE and other "
                    L"browsers like Chrome, Edge, Firefox, and Safari will fail on these \"IE hacks\" causing the "
                    L"properties to be ignored. Please note that these types of hacks are obsolete, use invalid CSS, "
                    L"and should be avoided and removed whenever possible. Do a 'standards-compliant check' to detect "
                    L"these hacks as errors.");
        interpreter->addMessage(3, 2014011501, InterpreterW::msgWarning, 9, text, nullptr);
    }

    addConditionalCommentNotes();
    addVendorCssNote(123, L"pseudo-class", L"pseudo-classes", 2013120903, 2013120904);
    addVendorCssNote(121, L"pseudo-element", L"pseudo-elements", 2012020204, 2012020205);
    addVendorCssNote(122, L"media feature", L"media features", 2012021503, 2012021504);
    reportUnusedSelectors();
}

void ValEngine::checkSkipLinks()
{
    if (!isOptionSet(ValidatorFlag2::accessibility) || !isOptionSet(ValidatorFlag3::wcag2) ||
        !isOptionSet(ValidatorFlag3::wcag2LevelA))
        return;
    const bool moreInfo = showMoreInfoLinks();
    SymbolValueEntry *counted = ruleVariables().find(L"accwcag20_241_skiptolink_count");
    StrStore text;
    if (counted != nullptr) {
        const int64_t links = counted->value.getInt();
        if (links <= 0)
            return;
        text.append(L"Detected ").append(StrStore(links)).append(L" \"skip to\" ");
        text.append(links == 1 ? L"link." : L"links.");
        if (moreInfo)
            text.append(L" These links should help some users navigate the site and/or quickly skip to the main "
                        L"content.");
    } else {
        const JobClass *job = run().context.job;
        if (job != nullptr && (job->settings.formatFlags & kFormatPartial) != 0)
            return;
        StructureStore *structure = run().context.result != nullptr ? run().context.result->structure.get() : nullptr;
        const ZrNodeClass *html = structure != nullptr ? structure->getRoot()->findDescendantNoCase(StrStore(L"html"))
                                                       : nullptr;
        if (html == nullptr || html->findChildElement(L"head", false) == nullptr)
            return;
        text.append(L"No \"skip to\" links were detected in this document.");
        if (moreInfo)
            text.append(L" Consider adding skip links (like <a href=\"#maincontent\">Skip to main content</a>) if it "
                        L"would improve accessibility. These links help some users navigate the site and/or quickly "
                        L"skip to the main content.");
    }
    text.append(L" [A, 2.4.1]. Visit ").append(kSkipLinksPage).append(L" for more information.");
    interpreter->addMessage(0x8011, counted != nullptr ? 2018083103 : 2018083101,
                      counted != nullptr ? InterpreterW::msgMessage : InterpreterW::msgWarning, 23, text, nullptr);
}

void ValEngine::addCustomElementNote()
{
    StructureStore *structure = run().context.result != nullptr ? run().context.result->structure.get() : nullptr;
    if (structure == nullptr || !isOptionSet(ValidatorFlag2::customElements) || structure->getCustomElement(0) == nullptr)
        return;
    StrStore list;
    int64_t count = 0;
    for (size_t i = 0; const CustomElementEntry *entry = structure->getCustomElement(i); i++, count++) {
        if (i > 0)
            list.append(L", ");
        list.append(entry->name).append(L" (").append(StrStore(entry->uses)).append(L"x)");
    }
    StrStore text(L"Found ");
    text.append(StrStore(count)).append(count == 1 ? L" unknown custom element" : L" unknown custom elements");
    text.append(L" in this document: ").append(list).appendChar(L'.');
    if (showMoreInfoLinks())
        text.appendWord(ruleValueString(55));
    LocStore location;
    structure->getCustomElementLocation(location);
    interpreter->addMessage(1, 2018050800, InterpreterW::msgWarning, 5, text, &location);
}

void ValEngine::addConditionalCommentNotes()
{
    // The comment handling counts the open depth in the first counter and the comments seen in
    // the second, and keeps where the outermost open one began.
    const int64_t openDepth = findings().conditionalCommentCounts[0];
    const int64_t seen = findings().conditionalCommentCounts[1];
    const bool amp = (docType().flags & kDocTypeAmp) != 0;
    if (seen > 0) {
        StrStore text;
        appendCount(text, seen, L"1 IE conditional comment was detected. ",
                    L" IE conditional comments were detected. ");
        if (!amp) {
            text.append(L"The use of obsolete IE conditional comments is strongly discouraged.");
            if (showMoreInfoLinks())
                text.append(L" IE conditional comments work in IE5 to IE9 but support for them has been removed in "
                            L"IE 10 for standards and quirks mode (but not removed for compatibility view). An "
                            L"example of an IE conditional comment is <!--[if IE 9]> ... <![endif]-->.");
            appendMoreInfo(text, kConditionalCommentsPage);
            SymbolValueEntry *first = ruleVariables().find(L"ie_conditional_comment_first_loc");
            LocStore firstLocation;
            const bool located = first != nullptr && first->value.isLocation();
            if (located)
                first->value.getLocationInto(firstLocation);
            const LocStore *location = located ? &firstLocation : nullptr;
            const bool strict = (run().flags & kRunRuleStrict) != 0;
            interpreter->addMessage(0x101, strict ? 2021092903 : 2015082400, InterpreterW::msgWarning, strict ? 50 : 9, text,
                              location);
        } else {
            text.append(L"Conditional comments are not allowed in AMP documents. An example of an IE conditional "
                        L"comment is <!--[if IE 9]> ... <![endif]-->. Visit ");
            text.append(kConditionalCommentsPage).append(L" for more information.");
            interpreter->addMessage(1, 2016072811, InterpreterW::msgError, 55, text, nullptr);
        }
    }
    if (openDepth > 0 && findings().conditionalCommentLoc) {
        StrStore text(L"There appears to be an unended IE conditional comment. Make sure that the IE conditional "
                      L"comment started on line ");
        text.append(StrStore(static_cast<int64_t>(findings().conditionalCommentLoc->getLine())));
        text.append(L" is properly ended (like with <![endif]--> or <!--<![endif]-->). Or better yet, completely "
                    L"remove the obsolete IE conditional comment.");
        interpreter->addMessage(1, 2014013103, InterpreterW::msgError, 9, text, findings().conditionalCommentLoc.get());
    }
}

void ValEngine::addVendorCssNote(int32_t number, const wchar_t *one, const wchar_t *many, int32_t messageId,
                                 int32_t errorId)
{
    const int64_t count = ruleValueInt(number);
    if (count <= 0)
        return;
    StrStore text(L"The following vendor specific CSS ");
    text.append(count == 1 ? one : many).append(count == 1 ? L" was used: " : L" were used: ");
    text.append(ruleValueString(number)).appendChar(L'.');
    text.append(L" Quillmark typically ignores proprietary CSS ").append(many);
    text.append(L" unless doing a 'standards-compliant check'.");
    const bool strict = (run().flags & kRunRuleStrict) != 0;
    interpreter->addMessage(3, strict ? errorId : messageId, strict ? InterpreterW::msgError : InterpreterW::msgMessage, 5,
                      text, nullptr);
}
