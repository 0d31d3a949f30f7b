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
#include "engine/CheckReport.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineReport.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/SupportNotes.h"

static StrStore &appendAttributeValueText(ValEngine &engine, StrStore &text, const ZrNodeClass *node,
                                          const wchar_t *attribute);

namespace {

// Appends a sentence of the table with one link or number.
void appendSentence(StrStore &text, const wchar_t *name, const wchar_t *text1, int64_t int1 = 0,
                    const wchar_t *text2 = nullptr)
{
    // The name is a key of the sentence table, while text1, text2 and int1 are the values its
    // placeholders can quote.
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
    // The pieces are joined in a fixed order: text, links, details. All three are composed with
    // the same arguments, so the details can be quoted in any of them.
    StrStore text;
    MessageTable::Args args;
    args.text1 = details;
    MessageTable::compose(text, row.text(L"text"), args);
    // A row need not have a links sentence; findText answers null for a missing one and the note
    // then goes without it.
    if (links && row.findText(L"links") != nullptr)
        MessageTable::composeWord(text, row.text(L"links"), args);
    // Empty details count as none, so the sentence is dropped instead of quoting nothing. With
    // alwaysDetails it is added even then, provided that the row has one.
    if ((alwaysDetails || (details != nullptr && details[0] != 0)) && row.findText(L"details") != nullptr)
        MessageTable::compose(text, row.text(L"details"), args);
    return text;
}

// Throws when the table has no row for the id, so callers can use the reference without a test of
// their own.
const MessageTable::Row &note(int32_t msgId)
{
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableNotes, msgId);
    if (row == nullptr)
        throw Exception(MessageTable::sentence(L"internal-note-missing"));
    return *row;
}

// Flags, kind and category are taken from the table row. Changing how a note is classed is
// therefore a change of the table, not of the callers.
int32_t addNote(ValEngine &engine, const MessageTable::Row &row, const StrStore &text, const LocStore *location)
{
    return addMessage(*engine.getInterpreter(), static_cast<uint32_t>(row.flagsWord), row.msgId,
                      checkMessageKind(row.type), row.category, text, location);
}

}  // namespace

// ---- Reference sentences ----

bool showMoreInfoLinks(const ValEngine &engine)
{
    return engine.isOptionSet(OutputFlag::moreInfo);
}

// Bit 0 of force adds the sentence even while links are switched off; the other bits are ignored.
// With links off, a force of 1 adds it and a force of 2 does not.
StrStore &appendMoreInfo(ValEngine &engine, StrStore &text, const wchar_t *link, int force)
{
    if (showMoreInfoLinks(engine) || (force & 1))
        appendSentence(text, L"more-info", link);
    return text;
}

StrStore &appendMoreInfo_Str(ValEngine &engine, StrStore &text, const StrStore &link, int force)
{
    return appendMoreInfo(engine, text, link.getString(), force);
}

// Both links go into a single sentence. The 0 between them only fills the number argument, which
// has to be passed to reach the second text.
StrStore &appendMoreInfo2(ValEngine &engine, StrStore &text, const wchar_t *link1, const wchar_t *link2, int force)
{
    if (showMoreInfoLinks(engine) || (force & 1))
        appendSentence(text, L"more-info-2", link1, 0, link2);
    return text;
}

// The link is the table's base address with the type name put directly behind it. A null type name
// leaves the base alone, and force works as in appendMoreInfo.
StrStore &appendVocabularyLink(ValEngine &engine, StrStore &text, const wchar_t *typeName, int force)
{
    StrStore link(MessageTable::sentence(L"vocabulary-base"));
    link.append(typeName != nullptr ? typeName : L"");
    return appendMoreInfo(engine, text, link.getString(), force);
}

// Here the sentence is the finished text itself, not a key of the sentence table as in
// appendSentence.
StrStore &appendIfMoreInfo(ValEngine &engine, StrStore &text, const wchar_t *sentence)
{
    if (showMoreInfoLinks(engine))
        text.appendWord(sentence);
    return text;
}

// There is no force argument: with links off the text always comes back unchanged.
StrStore &appendSupportNote(ValEngine &engine, StrStore &text, const wchar_t *featureName, uint32_t kind)
{
    if (showMoreInfoLinks(engine))
        appendBrowserSupportNote(text, featureName, kind);
    return text;
}

StrStore &appendCaniuseNote(ValEngine &engine, StrStore &text, const wchar_t *featureKey, uint32_t kind)
{
    return appendSupportNote(engine, text, featureKey, kind);
}

// ---- WCAG notes ----

bool isWcagParsingNoteWanted(const ValEngine &engine)
{
    // Success criterion 4.1.1 was withdrawn in WCAG 2.2.
    return engine.isOptionSet(ValidatorFlag2::accessibility) && engine.isOptionSet(ValidatorFlag3::wcag2) &&
           !engine.isOptionSet(ValidatorFlag3::wcag22);
}

// The options are tested before the row is fetched, so a run that does not want the note never
// depends on the table entry. Null or empty details leave out the details sentence.
void addWcagParsingNote(ValEngine &engine, const wchar_t *details, const LocStore *location)
{
    if (!isWcagParsingNoteWanted(engine))
        return;
    const MessageTable::Row &row = note(MessageId::addWcagParsingNoteId);
    addNote(engine, row, noteText(row, showMoreInfoLinks(engine), details), location);
}

// Adds the note that accompanies a CSS message, at the same place and with that message's text as
// its details. The location is kept in a local because addNote takes a pointer to it.
void addWcagCssNote(ValEngine &engine, const MessageClass &message)
{
    if (!isWcagParsingNoteWanted(engine))
        return;
    const MessageTable::Row &row = note(MessageId::addWcagCssNoteId);
    const LocStore where = message.getLocation();
    addNote(engine, row, noteText(row, showMoreInfoLinks(engine), message.getText().getString(), true), &where);
}

// ---- Limited notes ----

void noteMathmlUnitlessLength(ValEngine &engine, const TagDisAtt &attribute)
{
    // The count that addInfoText returns is held against the limit: 1, 2 and 3 give a note, 4 and
    // above end here. The same constant goes into the closing remark of the text, so the number
    // shown to the reader agrees with the test.
    constexpr int64_t limit = 3;
    if (addInfoText(engine, L"mathml_length_nounit_msgcount") > limit)
        return;
    const MessageTable::Row &row = note(MessageId::noteMathmlUnitlessLengthId);
    StrStore text = noteText(row, false, nullptr);
    text.appendShownTimesNote(limit);
    const LocStore location = attribute.name().stringLocation();
    addNote(engine, row, text, &location);
}

void notePhpShortTag(ValEngine &engine, uint32_t form)
{
    // Bit 0 of the form selects both the counter and the message id. The two forms are thus
    // counted apart, and each can give its own note once in a document.
    const bool echo = (form & 1) != 0;
    // Only a count of exactly 1 goes on, which matches the 1 given to appendShownTimesNote below.
    if (addInfoText(engine, echo ? L"phpshorttagwarning2_msgcount" : L"php_short_tag_warning_msgcount") != 1)
        return;
    const MessageTable::Row &row = note(echo ? MessageId::notePhpShortTagId : MessageId::notePhpShortTagId2);
    StrStore text = noteText(row, false, nullptr);
    text.appendShownTimesNote(1);
    const LocStore location = engine.tagCursor().tag->text.stringLocation();
    addNote(engine, row, text, &location);
}

void noteTooManyDigits(ValEngine &engine, int32_t limit, int64_t digits, int32_t msgId, const LocStore *location,
                       uint32_t form)
{
    // Bit 0 of the form tells digits after the decimal point from digits in general, and picks the
    // counter and the first sentence together. The limit is the number of notes allowed, not of
    // digits; the digits are only quoted in the text.
    const bool afterPoint = (form & 1) != 0;
    const wchar_t *counter = afterPoint ? L"getnum_too_many_digits_after_decimal_warning_msgcount"
                                        : L"getnum_too_many_digits_warning_msgcount";
    // With a limit of 5, counts 1 to 5 give a warning and 6 does not. The count is taken before
    // the warning is built, which is why a rejected warning has to be taken off again at the end.
    if (addInfoText(engine, counter) > limit)
        return;
    MessageTable::Args args;
    args.int1 = digits;
    StrStore text;
    MessageTable::compose(
        text, MessageTable::sentence(afterPoint ? L"too-many-digits-after-point" : L"too-many-digits"), args);
    text.append(MessageTable::sentence(L"too-many-digits-end"));
    text.appendShownTimesNote(limit);
    // A note the store did not keep (filtered by its id, say) leaves its allowance unused.
    if (addWarningEx(*engine.getInterpreter(), 3, msgId, 16, text, location) & MsgStore::addRejected)
        ruleVariables(engine).addToInt(counter, -1);
}

// ---- Document refusal and small services ----

bool abortForNonHtmlMediaType(ValEngine &engine, const StrStore &mediaType)
{
    // Refuses the document only if its text shows that it is HTML after all. True means that the
    // error is stored, the abort flag set and the closing summary requested, so the caller should
    // stop; false means that nothing was done.
    JobClass *job = engine.run().context.job;
    if (job == nullptr)
        return false;
    // The first text that is not blank, across lines.
    const wchar_t *first = nullptr;
    // The loop ends at the first line with something other than blanks, whatever that is. Later
    // lines are not searched for a DOCTYPE.
    for (int64_t i = 0; i < job->document.getLineCount() && first == nullptr; i++) {
        const LineRef text = job->document.getLine(i);
        const wchar_t *line = text != nullptr ? text->getString() : nullptr;
        while (line != nullptr && (*line == L' ' || *line == L'\t' || *line == L'\r' || *line == L'\f'))
            line++;
        if (line != nullptr && *line != 0)
            first = line;
    }
    // The comparison ignores ASCII case, so "<!DOCTYPE HTML PUBLIC" after leading blanks is
    // accepted as HTML. A document that starts with a comment or with "<html" is not refused here.
    if (first == nullptr || !beginsWithAsciiNoCase(first, L"<!doctype html"))
        return false;
    const MessageTable::Row &row = note(MessageId::abortForNonHtmlMediaTypeId);
    MessageTable::Args args;
    args.text1 = mediaType.getString();
    StrStore text;
    MessageTable::compose(text, row.text(L"text"), args);
    // Only the id and text of the row are used; the error's class comes from addInternalError,
    // unlike the notes that go through addNote. The abort flag is set before the summary is made.
    abortWithError(engine, row.msgId, text, nullptr);
    endOfDocumentSummary(engine, 13);
    return true;
}

void abortWithError(ValEngine &engine, int32_t msgId, const StrStore &text, const LocStore *location)
{
    addInternalError(engine, msgId, text, location);
}

// Setting the flag does not leave the calling function: control returns normally, and the caller
// has to end its own work.
void addInternalError(ValEngine &engine, int32_t msgId, const StrStore &text, const LocStore *location)
{
    addErrorEx(*engine.getInterpreter(), 1025, msgId, 0, text, location);
    engine.setAbortFlag();
}

// Takes the lines counted as ignored from the last line reached and never answers less than 0. A
// last line of 120 with 20 ignored gives 100, while 5 with 8 ignored gives 0.
int64_t linesChecked(const ValEngine &engine)
{
    const ResultClass *result = engine.run().context.result;
    // The size is tested because the counters may hold fewer than three entries; nothing is
    // subtracted then.
    int64_t ignored = result != nullptr && result->counters.size() > 2 ? result->counters.get(2) : 0;
    // The place is the markup scanner's; a style sheet is read by the CSS checker, whole.
    const JobClass *job = engine.run().context.job;
    const int64_t last =
        isCssDocument(engine) && job != nullptr ? job->document.getLineCount() : engine.places().current.getLine();
    const int64_t lines = last - ignored;
    return lines > 0 ? lines : 0;
}

// Works the answer out afresh at each call and also leaves it in the run's securePage as 1 or 0.
// Initialize sets that field to -1, so a negative value means that the test has not been made in
// this run.
bool isHttpsPageTest(ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    bool secure = false;
    if (job != nullptr) {
        // One sign is enough: an https address as the source file name, the same as the document
        // name, or the flag bit 0x100. The names are needed besides the flag because either can
        // hold the address alone. Without a job the page counts as not secure.
        secure = beginsWithAsciiNoCase(job->settings.sourceFileName.getString(), L"https:") ||
                 beginsWithAsciiNoCase(job->settings.documentName.getString(), L"https:") ||
                 (job->settings.documentFlags & 0x100) != 0;
    }
    engine.run().securePage = secure ? 1 : 0;
    return secure;
}

// In HTML, disabled, disabled="" and disabled="DISABLED" all count as minimized. In XML mode the
// attribute must have a value, either empty or equal to the name in the same case, so
// disabled="DISABLED" does not count there.
bool isMinimizedAttributeForm(const ValEngine &engine, const TagDisAtt &attribute)
{
    const StrStore &name = attribute.name();
    const StrStore &raw = attribute.valueEx();
    if (engine.docType().xmlMode)
        return attribute.hasValue != 0 && (raw.isEmpty() || raw.equals(&name));
    return attribute.hasValue == 0 || raw.isEmpty() || raw.isEqualNoCase(name.getString());
}

// Both ends of the range are included. An id inside it is moved by a fixed distance, so
// neighbouring ids stay neighbours, and -1 says that there is no derived id.
int32_t derivedMessageId(int32_t msgId)
{
    if (msgId < MessageId::derivedMessageIdId || msgId > MessageId::derivedMessageIdId2)
        return -1;
    return msgId + 47000000;
}

bool isNestedJob(const ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    return job != nullptr && job->nestedDocument != nullptr;
}

// ---- Option tests ----

bool isOutputFlag0x800(const ValEngine &engine)
{
    // The test goes by the named flag; the number in the function's name plays no part in it.
    return engine.isOptionSet(OutputFlag::featureNotes);
}

bool isNfcCheck(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::nfcCheck);
}

bool isStrictAmpersand(const ValEngine &engine)
{
    return engine.isOptionSet(EntityFlag::strictAmpersand);
}

bool isInForeignContent(const ValEngine &engine)
{
    // Without a result or a structure the answer is false, so the content is then treated as
    // ordinary HTML.
    const StructureStore *structure =
        engine.run().context.result != nullptr ? engine.run().context.result->structure.get() : nullptr;
    return structure != nullptr && structure->isInMathOrSvg();
}

// ---- Element description pieces ----

StrStore &appendStartedInLine(ValEngine &engine, StrStore &text, const wchar_t *elementName)
{
    // The text is replaced, not extended. It comes back empty when there is no structure, no such
    // element or no known line, so a caller can append the result without a test.
    text.clear();
    const StructureStore *structure =
        engine.run().context.result != nullptr ? engine.run().context.result->structure.get() : nullptr;
    const ZrNodeClass *node = structure != nullptr ? structure->findNode(StrStore(elementName)) : nullptr;
    if (node == nullptr)
        return text;
    LocStore location;
    node->getTagNameLocation(location);
    // A line of 0 or less stands for an unknown place, and no sentence is made from it.
    if (location.getLine() > 0) {
        MessageTable::Args args;
        args.int1 = location.getLine();
        MessageTable::compose(text, MessageTable::sentence(L"started-in-line"), args);
    }
    return text;
}

// Builds one phrase from the chosen attributes of a node. The old text is dropped first, and it
// stays empty if the node is null or none of the attributes has a value.
StrStore &describeElementAttributes(ValEngine &engine, StrStore &text, const ZrNodeClass *node, uint32_t selection)
{
    text.clear();
    if (node == nullptr)
        return text;
    // Bit 0x4 asks for all the attributes in the list. A selection of 4 becomes 31, which contains
    // the bits 0x1, 0x10 and 0x2 tested below.
    if (selection & 0x4)
        selection |= 27;
    // The order of this list sets the order in the phrase: class, for, id, whatever the numeric
    // order of the bits.
    static const std::pair<uint32_t, const wchar_t *> order[] = {{0x1, L"class"}, {0x10, L"for"}, {0x2, L"id"}};
    for (const auto &[bit, name] : order)
        if (selection & bit)
            appendAttributeValueText(engine, text, node, name);
    if (text.isNotEmpty()) {
        MessageTable::Args args;
        // The pieces are copied because the text is cleared and then composed anew. The argument
        // points into the copy, which must therefore live until compose is done.
        StrStore pieces(text);
        args.text1 = pieces.getString();
        text.clear();
        MessageTable::compose(text, MessageTable::sentence(L"with-attributes"), args);
    }
    return text;
}

static StrStore &appendAttributeValueText(ValEngine &, StrStore &text, const ZrNodeClass *node,
                                          const wchar_t *attribute)
{
    // The look-up ignores case. A missing attribute and an empty value are treated alike: nothing
    // is added, not even a separator.
    NodeAttributeClass *record = node != nullptr ? node->findAttributeNoCaseWcs(attribute, 0) : nullptr;
    const StrStore *value = record != nullptr ? record->getValue() : nullptr;
    if (value == nullptr || value->isEmpty())
        return text;
    // The separator goes in front of every piece but the first. A class of "a  b" and an id of "x"
    // give class="a b", id="x".
    if (text.isNotEmpty())
        text.append(L", ");
    // Works on a copy, so collapsing the white space does not change the value stored in the node.
    StrStore shown(*value);
    // A value with spaces is shown with its white space collapsed and trimmed.
    if (shown.containsChar(L' ')) {
        shown.collapseWhitespace(0);
        shown.trim();
    }
    // Shows the name held in the attribute's record, not the one asked for, as the two can differ
    // in case.
    text.append(record->name).append(L"=\"").append(shown).append(L"\"");
    return text;
}
