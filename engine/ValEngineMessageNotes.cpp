// Reference sentences, the WCAG 2 notes, notes limited to a few appearances per document, the
// refusal of a document served with the wrong media type, and the small option and state tests
// that decide whether a note is given.
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/SupportNotes.h"

namespace {

// Appends a sentence of the table with one link or number.
void appendSentence(StrStore &text, const wchar_t *name, const wchar_t *text1, int64_t int1 = 0,
                    const wchar_t *text2 = nullptr)
{
    MessageTable::Args args;
    args.text1 = text1;
    args.text2 = text2;
    args.int1 = int1;
    MessageTable::composeWord(text, MessageTable::sentence(name), args);
}

// A note of the notes table: its text, the links sentence while links are on, and the
// details sentence when details are given (or always, for the CSS note).
StrStore noteText(const MessageTable::Row &row, bool links, const wchar_t *details, bool alwaysDetails = false)
{
    StrStore text;
    MessageTable::Args args;
    args.text1 = details;
    MessageTable::compose(text, row.text(L"text"), args);
    if (links && row.findText(L"links") != nullptr)
        MessageTable::composeWord(text, row.text(L"links"), args);
    if ((alwaysDetails || (details != nullptr && details[0] != 0)) && row.findText(L"details") != nullptr)
        MessageTable::compose(text, row.text(L"details"), args);
    return text;
}

const MessageTable::Row &note(int32_t msgId)
{
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableNotes, msgId);
    if (row == nullptr)
        throw Exception(MessageTable::sentence(L"internal-note-missing"));
    return *row;
}

// Kind words of the rule language's message functions, by table type.
int32_t kindOf(int32_t type)
{
    switch (type) {
    case MessageClass::typeWarning: return InterpreterW::msgWarning;
    case MessageClass::typeMessage: return InterpreterW::msgMessage;
    case MessageClass::typeComment: return InterpreterW::msgComment;
    default: return InterpreterW::msgError;
    }
}

int32_t addNote(ValEngine &engine, const MessageTable::Row &row, const StrStore &text, const LocStore *location)
{
    return engine.getInterpreter()->addMessage(static_cast<uint32_t>(row.flagsWord), row.msgId, kindOf(row.type),
                                               row.category, text, location);
}

}  // namespace

// ---- Reference sentences ----

bool ValEngine::showMoreInfoLinks() const
{
    return isOptionSet(OutputFlag::moreInfo);
}

StrStore &ValEngine::appendMoreInfo(StrStore &text, const wchar_t *link, int force)
{
    if (showMoreInfoLinks() || (force & 1))
        appendSentence(text, L"more-info", link);
    return text;
}

StrStore &ValEngine::appendMoreInfo_Str(StrStore &text, const StrStore &link, int force)
{
    return appendMoreInfo(text, link.getString(), force);
}

StrStore &ValEngine::appendMoreInfo2(StrStore &text, const wchar_t *link1, const wchar_t *link2, int force)
{
    if (showMoreInfoLinks() || (force & 1))
        appendSentence(text, L"more-info-2", link1, 0, link2);
    return text;
}

StrStore &ValEngine::appendVocabularyLink(StrStore &text, const wchar_t *typeName, int force)
{
    StrStore link(MessageTable::sentence(L"vocabulary-base"));
    link.append(typeName != nullptr ? typeName : L"");
    return appendMoreInfo(text, link.getString(), force);
}

StrStore &ValEngine::appendIfMoreInfo(StrStore &text, const wchar_t *sentence)
{
    if (showMoreInfoLinks())
        text.appendWord(sentence);
    return text;
}

StrStore &ValEngine::appendSupportNote(StrStore &text, const wchar_t *featureName, uint32_t kind)
{
    if (showMoreInfoLinks())
        appendBrowserSupportNote(text, featureName, kind);
    return text;
}

StrStore &ValEngine::appendCaniuseNote(StrStore &text, const wchar_t *featureKey, uint32_t kind)
{
    return appendSupportNote(text, featureKey, kind);
}

// ---- WCAG notes ----

bool ValEngine::isWcagParsingNoteWanted() const
{
    // Success criterion 4.1.1 was withdrawn in WCAG 2.2.
    return isOptionSet(ValidatorFlag2::accessibility) && isOptionSet(ValidatorFlag3::wcag2) &&
           !isOptionSet(ValidatorFlag3::wcag22);
}

void ValEngine::addWcagParsingNote(const wchar_t *details, const LocStore *location)
{
    if (!isWcagParsingNoteWanted())
        return;
    const MessageTable::Row &row = note(MessageId::addWcagParsingNoteId);
    addNote(*this, row, noteText(row, showMoreInfoLinks(), details), location);
}

void ValEngine::addWcagCssNote(const MessageClass &message)
{
    if (!isWcagParsingNoteWanted())
        return;
    const MessageTable::Row &row = note(MessageId::addWcagCssNoteId);
    const LocStore where = message.getLocation();
    addNote(*this, row, noteText(row, showMoreInfoLinks(), message.getText().getString(), true), &where);
}

// ---- Limited notes ----

void ValEngine::noteMathmlUnitlessLength(const TagDisAtt &attribute)
{
    constexpr int64_t limit = 3;
    if (addInfoText(L"mathml_length_nounit_msgcount") > limit)
        return;
    const MessageTable::Row &row = note(MessageId::noteMathmlUnitlessLengthId);
    StrStore text = noteText(row, false, nullptr);
    text.appendShownTimesNote(limit);
    const LocStore location = attribute.name().stringLocation();
    addNote(*this, row, text, &location);
}

void ValEngine::notePhpShortTag(uint32_t form)
{
    const bool echo = (form & 1) != 0;
    if (addInfoText(echo ? L"phpshorttagwarning2_msgcount" : L"php_short_tag_warning_msgcount") != 1)
        return;
    const MessageTable::Row &row = note(echo ? MessageId::notePhpShortTagId : MessageId::notePhpShortTagId2);
    StrStore text = noteText(row, false, nullptr);
    text.appendShownTimesNote(1);
    const LocStore location = tagCursor().tag->text.stringLocation();
    addNote(*this, row, text, &location);
}

void ValEngine::noteTooManyDigits(int32_t limit, int64_t digits, int32_t msgId, const LocStore *location, uint32_t form)
{
    const bool afterPoint = (form & 1) != 0;
    const wchar_t *counter = afterPoint ? L"getnum_too_many_digits_after_decimal_warning_msgcount"
                                        : L"getnum_too_many_digits_warning_msgcount";
    if (addInfoText(counter) > limit)
        return;
    MessageTable::Args args;
    args.int1 = digits;
    StrStore text;
    MessageTable::compose(
        text, MessageTable::sentence(afterPoint ? L"too-many-digits-after-point" : L"too-many-digits"), args);
    text.append(MessageTable::sentence(L"too-many-digits-end"));
    text.appendShownTimesNote(limit);
    // A note the store did not keep (filtered by its id, say) leaves its allowance unused.
    if (interpreter->addWarningEx(3, msgId, 16, text, location) & MsgStore::addRejected)
        ruleVariables().addToInt(counter, -1);
}

// ---- Document refusal and small services ----

bool ValEngine::abortForNonHtmlMediaType(const StrStore &mediaType)
{
    JobClass *job = run().context.job;
    if (job == nullptr)
        return false;
    // The first text that is not blank, across lines.
    const wchar_t *first = nullptr;
    for (int64_t i = 0; i < job->document.getLineCount() && first == nullptr; i++) {
        const LineRef text = job->document.getLine(i);
        const wchar_t *line = text != nullptr ? text->getString() : nullptr;
        while (line != nullptr && (*line == L' ' || *line == L'\t' || *line == L'\r' || *line == L'\f'))
            line++;
        if (line != nullptr && *line != 0)
            first = line;
    }
    if (first == nullptr || !beginsWithAsciiNoCase(first, L"<!doctype html"))
        return false;
    const MessageTable::Row &row = note(MessageId::abortForNonHtmlMediaTypeId);
    MessageTable::Args args;
    args.text1 = mediaType.getString();
    StrStore text;
    MessageTable::compose(text, row.text(L"text"), args);
    abortWithError(row.msgId, text, nullptr);
    endOfDocumentSummary(13);
    return true;
}

void ValEngine::abortWithError(int32_t msgId, const StrStore &text, const LocStore *location)
{
    addInternalError(msgId, text, location);
}

void ValEngine::addInternalError(int32_t msgId, const StrStore &text, const LocStore *location)
{
    interpreter->addErrorEx(1025, msgId, 0, text, location);
    setAbortFlag();
}

int64_t ValEngine::linesChecked() const
{
    const ResultClass *result = run().context.result;
    int64_t ignored = result != nullptr && result->counters.size() > 2 ? result->counters.get(2) : 0;
    // The place is the markup scanner's; a style sheet is read by the CSS checker, whole.
    const JobClass *job = run().context.job;
    const int64_t last = isCssDocument() && job != nullptr ? job->document.getLineCount() : places().current.getLine();
    const int64_t lines = last - ignored;
    return lines > 0 ? lines : 0;
}

bool ValEngine::isHttpsPageTest()
{
    JobClass *job = run().context.job;
    bool secure = false;
    if (job != nullptr) {
        secure = beginsWithAsciiNoCase(job->settings.sourceFileName.getString(), L"https:") ||
                 beginsWithAsciiNoCase(job->settings.documentName.getString(), L"https:") ||
                 (job->settings.documentFlags & 0x100) != 0;
    }
    run().securePage = secure ? 1 : 0;
    return secure;
}

bool ValEngine::isMinimizedAttributeForm(const TagDisAtt &attribute) const
{
    const StrStore &name = attribute.name();
    const StrStore &raw = attribute.valueEx();
    if (docType().xmlMode)
        return attribute.hasValue != 0 && (raw.isEmpty() || raw.equals(&name));
    return attribute.hasValue == 0 || raw.isEmpty() || raw.isEqualNoCase(name.getString());
}

int32_t ValEngine::derivedMessageId(int32_t msgId)
{
    if (msgId < MessageId::derivedMessageIdId || msgId > MessageId::derivedMessageIdId2)
        return -1;
    return msgId + 47000000;
}

bool ValEngine::isNestedJob() const
{
    JobClass *job = run().context.job;
    return job != nullptr && job->nestedDocument != nullptr;
}

// ---- Option tests ----

bool ValEngine::isOutputFlag0x800() const
{
    return isOptionSet(OutputFlag::featureNotes);
}

bool ValEngine::isNfcCheck() const
{
    return isOptionSet(ValidatorFlag2::nfcCheck);
}

bool ValEngine::isStrictAmpersand() const
{
    return isOptionSet(EntityFlag::strictAmpersand);
}

bool ValEngine::isInForeignContent() const
{
    const StructureStore *structure = run().context.result != nullptr ? run().context.result->structure.get() : nullptr;
    return structure != nullptr && structure->isInMathOrSvg();
}

// ---- Element description pieces ----

StrStore &ValEngine::appendStartedInLine(StrStore &text, const wchar_t *elementName)
{
    text.clear();
    const StructureStore *structure = run().context.result != nullptr ? run().context.result->structure.get() : nullptr;
    const ZrNodeClass *node = structure != nullptr ? structure->findNode(StrStore(elementName)) : nullptr;
    if (node == nullptr)
        return text;
    LocStore location;
    node->getTagNameLocation(location);
    if (location.getLine() > 0) {
        MessageTable::Args args;
        args.int1 = location.getLine();
        MessageTable::compose(text, MessageTable::sentence(L"started-in-line"), args);
    }
    return text;
}

StrStore &ValEngine::describeElementAttributes(StrStore &text, const ZrNodeClass *node, uint32_t selection)
{
    text.clear();
    if (node == nullptr)
        return text;
    if (selection & 0x4)
        selection |= 27;
    static const std::pair<uint32_t, const wchar_t *> order[] = {{0x1, L"class"}, {0x10, L"for"}, {0x2, L"id"}};
    for (const auto &[bit, name] : order)
        if (selection & bit)
            appendAttributeValueText(text, node, name);
    if (text.isNotEmpty()) {
        MessageTable::Args args;
        StrStore pieces(text);
        args.text1 = pieces.getString();
        text.clear();
        MessageTable::compose(text, MessageTable::sentence(L"with-attributes"), args);
    }
    return text;
}

StrStore &ValEngine::appendAttributeValueText(StrStore &text, const ZrNodeClass *node, const wchar_t *attribute)
{
    NodeAttributeClass *record = node != nullptr ? node->findAttributeNoCaseWcs(attribute, 0) : nullptr;
    const StrStore *value = record != nullptr ? record->getValue() : nullptr;
    if (value == nullptr || value->isEmpty())
        return text;
    if (text.isNotEmpty())
        text.append(L", ");
    StrStore shown(*value);
    // A value with spaces is shown with its white space collapsed and trimmed.
    if (shown.containsChar(L' ')) {
        shown.collapseWhitespace(0);
        shown.trim();
    }
    text.append(record->name).append(L"=\"").append(shown).append(L"\"");
    return text;
}
