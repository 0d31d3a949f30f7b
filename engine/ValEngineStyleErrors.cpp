// printError for the style-sheet checks: the rows marked "css" of the error table. Most rows
// are a text and a reference word; the builders here choose the variants that depend on the
// declaration (its context, whether it came from an HTML attribute) and the arguments.
#include <cwchar>

#include "api/EngineState.h"
#include "api/MessageClass.h"
#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/StyleObjectLink.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"

namespace {

// Builds the text of one style-sheet error and stores it as a message. The error number selects a
// row of the message table; the switch then appends that row's text pieces to the engine's message
// text and settles the category and message id. Details of the declaration come through a table of
// calls on the style object, which may be null, so each use has a fallback. Argument texts are
// swapped for display forms while the pieces are written and put back before the record is filled
// and stored.
constexpr int32_t kGeneral = 16, kParsing = 59, kBadPropertyValue = 64, kSvg = 70;
constexpr int32_t kNoWrapProperty = 254;

// Callers can use the answer without a null test, because missing calls end in an exception. Only
// contextText is tested as a sign that the table is filled; appendValueHint is optional and tested
// where it is used.
const StyleObjectCalls &declarationCalls()
{
    const StyleObjectCalls *calls = styleObjectCalls();
    if (calls == nullptr || calls->contextText == nullptr)
        throw Exception(textRow(TextRow::engineStyleObjectAnswersNotInstalled));
    return *calls;
}

// The text cut to 50 characters with "...(more)..." and without one pair of enclosing quotes.
StrStore shortened(const wchar_t *text)
{
    StrStore cut;
    const size_t length = std::wcslen(text);
    // A text of exactly 50 characters stays whole; one of 51 loses its last character and gets the
    // suffix.
    if (length > 50)
        cut.setStringN(text, 50).append(L"...(more)...");
    else
        cut.setString(text);
    StrStore out;
    // Quotes come off after the cut, so an opening quote is one of the 50 characters.
    out.appendUnquoted(cut);
    return out;
}

bool engineIdsOn()
{
    // Without an engine state the answer is false.
    const EngineState *state = EngineState::instance();
    return state != nullptr && (state->engineFlags & 0x2000) != 0;
}

}  // namespace

void printStyleSheetError(ValEngine &engine, ValEngine::printErrorArgsClass &a)
{
    // The number must have a row in the error table, as the row is read without a null test.
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableErrors, a.msgnum);
    // Only the words may come from another row; category and message id are still taken from the
    // error's own row.
    const MessageTable::Row *texts = row;
    // Rows that share another row's texts.
    switch (a.msgnum) {
    case EngineError::cssInvalidValuePart338:
    case EngineError::cssInvalidValuePart343:
    case EngineError::cssInvalidValuePart364:
    case EngineError::cssInvalidValuePart369:
    case EngineError::cssInvalidValuePart375:
        texts = MessageTable::find(MessageTable::tableErrors, EngineError::cssInvalidValuePart);
        break;
    case EngineError::cssParseStopped:
        texts = MessageTable::find(MessageTable::tableErrors, EngineError::cssInvalidPart);
        break;
    default: break;
    }
    const bool links = showMoreInfoLinks(engine);
    int32_t category = row->category;
    int32_t msgId = row->msgId;
    if (msgId == MessageTable::idFromInt1)
        msgId = a.int1 >= 1 ? a.int1 : -1;
    bool cssMarks = true;
    StyleObject *style = a.style;
    // The cases below point these fields at shortened or replaced texts, but the record must get
    // the caller's originals.
    const wchar_t *savedText1 = a.text1, *savedText2 = a.text2, *savedText3 = a.text3;
    // These own the display texts that the argument fields point to, so they have to live until
    // the originals are back.
    StrStore scratch1, scratch2, scratch3;
    auto word = [&](const wchar_t *key) { appendTableText(engine, texts->text(key), a, true); };
    auto linksWord = [&]() {
        if (links && texts->findText(L"links") != nullptr)
            word(L"links");
    };
    // Appends a hint about the allowed value and answers whether it did, so the caller can add its
    // fixed ending otherwise. The hint goes behind what is already in the message, so the main
    // text must come first. It works with the full value, not the shortened one.
    auto valueHint = [&](int mode) {
        if (style == nullptr)
            return false;
        const StyleObjectCalls &calls = declarationCalls();
        return calls.appendValueHint != nullptr &&
               calls.appendValueHint(engine.run().styleChecker, style, engine.messageTexts().text, savedText1, mode);
    };
    // Values from HTML attributes are no CSS messages; from an SVG presentation attribute
    // they are filed under SVG.
    auto attributeRule = [&]() {
        // Overrides the category, so it has to run after a case has made its own choice.
        if (style != nullptr && declarationCalls().isInHtmlAttribute(style)) {
            cssMarks = false;
            category = isCheckingSvgPresentationAttribute(engine) ? kSvg : 0;
        }
    };

    switch (a.msgnum) {
    case EngineError::cssInvalidKeyframeSelector: {
        const wchar_t *t = a.text1;
        if (beginsWith(t, L"<!--")) {
            appendTableText(engine, texts->text(L"html-comment"), a);
        } else if (beginsWith(t, L"*/")) {
            // The test of t[1] keeps a lone '<' from being looked up as an element with an empty
            // name.
            appendTableText(engine, texts->text(L"comment-end"), a);
        } else if (t[0] == L'<' && t[1] != 0 && isConfiguredElementName(engine, t + 1, std::wcslen(t + 1))) {
            appendTableText(engine, texts->text(L"tag"), a);
        } else {
            appendTableText(engine, texts->text(L"text"), a);
            if (std::wcscmp(t, L"--") == 0)
                appendTableText(engine, texts->text(L"dashes"), a);
        }
        linksWord();
        break;
    }
    case EngineError::cssInvalidLengthLabel:
        // A percent sign gets a text of its own, without the links and the reference that other
        // units get.
        if (std::wcscmp(a.text2, L"%") == 0) {
            appendTableText(engine, texts->text(L"percent"), a);
        } else {
            appendTableText(engine, texts->text(L"text"), a);
            linksWord();
            appendMoreInfo(engine, engine.messageTexts().text, texts->text(L"reference"));
        }
        break;
    case EngineError::cssInvalidHexColor:
        appendTableText(engine, texts->text(L"text"), a);
        linksWord();
        appendMoreInfo(engine, engine.messageTexts().text, texts->text(L"reference"));
        break;
    case EngineError::cssInvalidValuePart:
    case EngineError::cssInvalidValuePart338:
    case EngineError::cssInvalidValuePart343:
    case EngineError::cssInvalidValuePart364:
    case EngineError::cssInvalidValuePart369:
    case EngineError::cssInvalidValuePart375:
        // Only the displayed value is shortened; valueHint still sees the whole text.
        scratch2 = shortened(a.text2);
        a.text2 = scratch2.getString();
        appendTableText(engine, texts->text(L"text"), a);
        if (!valueHint(1))
            appendTableText(engine, texts->text(L"end"), a);
        break;
    case EngineError::cssMisplacedToken:
        appendTableText(engine, texts->text(L"text"), a);
        if (!valueHint(0))
            appendTableText(engine, texts->text(L"end"), a);
        break;
    case EngineError::cssInvalidPart:
    case EngineError::cssParseStopped: {
        // Starting values for an error without a style object or inside function arguments; the
        // steps below replace them where more is known.
        category = kGeneral;
        msgId = -1;
        const wchar_t *context = L"value";
        const wchar_t *qualifier = L"";
        if (style != nullptr) {
            const StyleObjectCalls &calls = declarationCalls();
            context = calls.contextText(style);
            qualifier = texts->text(L"qualifier");
            const int arguments = calls.argumentKind(style);
            // A plain value counts as a bad property value only in real CSS, not when it came from
            // an HTML attribute.
            if (arguments == StyleObjectCalls::plainValue && !calls.isInHtmlAttribute(style))
                category = kBadPropertyValue;
            if (arguments != StyleObjectCalls::functionArguments) {
                // Indexed by the context number, so the order has to follow those numbers: 3 gives
                // "media". Entry 0 is never used, because the kind must be above 0.
                static const wchar_t *const keys[] = {nullptr,  L"layer-name", L"supports",
                                                      L"media", L"container",  L"timeline"};
                const int kind = calls.context(style);
                if (kind > 0 && kind <= StyleObjectCalls::timelineName) {
                    // Takes precedence over the property category that may have been set just
                    // above.
                    category = kParsing;
                    msgId = texts->idFor(keys[kind], -1);
                }
            }
        }
        scratch1 = shortened(a.text1);
        a.text1 = scratch1.getString();
        a.text2 = context;
        a.text3 = qualifier;
        const bool extra = (a.flags & 0x1) != 0;
        // A stopped parse wins over the "extra" flag when both apply.
        appendTableText(engine,
                        texts->text(a.msgnum == EngineError::cssParseStopped ? L"stopped"
                                    : extra                                  ? L"extra"
                                                                             : L"text"),
                        a);
        // valueHint stands last because it writes to the message; the earlier tests keep it from
        // doing so for the other two texts.
        if (a.msgnum == EngineError::cssInvalidPart && !extra && !valueHint(1)) {
            if (style != nullptr && declarationCalls().hasFlag0x8(style))
                word(L"comma");
            else if (equalsAsciiNoCase(scratch1.getString(), L"no-wrap") && style != nullptr &&
                     declarationCalls().propertyNumber(style) == kNoWrapProperty)
                word(L"nowrap");
            else
                linksWord();
        }
        attributeRule();
        break;
    }
    case EngineError::cssAttributeSelectorEnd:
        appendTableText(engine, texts->text(L"text"), a);
        word(a.int1 == 1 ? L"quote" : L"missing");
        linksWord();
        break;
    case EngineError::cssMissingPseudoAfterColon:
        appendTableText(engine, texts->text(L"text"), a);
        linksWord();
        // The id is given only while the engine flag is on; otherwise the message goes out with
        // -1.
        msgId = engineIdsOn() ? texts->idFor(L"engine-flag", -1) : -1;
        break;
    case EngineError::cssCharactersNotHere:
        appendTableText(engine, texts->text(std::wcslen(a.text1) == 1 ? L"one" : L"many"), a);
        break;
    case EngineError::cssWhitespaceAround: {
        // The trimmed copy goes into text3, so the table text can show the characters both with
        // and without the whitespace.
        scratch3.setString(a.text1);
        scratch3.trim();
        a.text3 = scratch3.getString();
        appendTableText(engine, texts->text(L"text"), a);
        break;
    }
    case EngineError::cssExtraCharacter:
        appendTableText(engine,
                        texts->text(a.text1[0] == L'}'         ? L"brace"
                                    : std::wcslen(a.text1) < 2 ? L"one"
                                                               : L"many"),
                        a);
        attributeRule();
        break;
    case EngineError::cssNegativeValue:
        category = kGeneral;
        // Inside a function the property isn't named, even if text1 is filled.
        if (style != nullptr && declarationCalls().argumentKind(style) == StyleObjectCalls::functionArguments) {
            appendTableText(engine, texts->text(L"function"), a);
        } else if (a.text1[0] != 0) {
            category = kBadPropertyValue;
            // Without a style object the plain word "property" stands in for the kind of node.
            a.text3 = style != nullptr ? declarationCalls().nodeKindText(style) : L"property";
            appendTableText(engine, texts->text(L"named"), a);
        } else {
            appendTableText(engine, texts->text(L"text"), a);
        }
        break;
    case EngineError::cssZeroValue: {
        // A negative int1 has to become 0 before the bit test: -1 has all bits set and would read
        // as "positive".
        const int32_t form = a.int1 < 0 ? 0 : a.int1;
        const bool positive = (form & 0x1) != 0;
        const bool function =
            style != nullptr && declarationCalls().argumentKind(style) == StyleObjectCalls::functionArguments;
        // Function arguments come before the named form. With int1 1 and a text1 outside a
        // function the key is "positive-named"; with int1 0 and an empty text1 it is "zero".
        const wchar_t *key = function          ? (positive ? L"positive-function" : L"zero-function")
                             : a.text1[0] != 0 ? (positive ? L"positive-named" : L"zero-named")
                                               : (positive ? L"positive" : L"zero");
        appendTableText(engine, texts->text(key), a);
        break;
    }
    default:
        appendTableText(engine, texts->text(L"text"), a);
        linksWord();
        break;
    }
    // The scratch strings end with this function while the arguments belong to the caller, so no
    // pointer to them may remain.
    a.text1 = savedText1;
    a.text2 = savedText2;
    a.text3 = savedText3;

    fillRecordAsError(engine, a);
    // Values from HTML attributes skip both marks, as attributeRule decided. The marks go on the
    // record after it is filled and before it is stored.
    if (cssMarks) {
        a.message->addFlags(0x2);
        a.message->categories |= MessageClass::categoryCss;
    }
    storeBuiltMessage(engine, a, category, msgId);
}
