/*
 * Holds one error as a numeric code with an optional text on the heap, and folds later errors into
 * it so that one record can show a whole chain. A code of 0 means no error, and the text pointer
 * must not be used then; setCode takes the record from one state to the other. Adding an error
 * appends to the text and puts the old code on a list, and the readable form is put together from
 * code, list and text only when asked for. The holder functions create an optional record when
 * there is something to report.
 */
#include "core/ErrorStore.h"

#include <cwchar>
#include <vector>

#include "core/MessageIds.h"
#include "core/TextRows.h"

const uint32_t ErrorStore::problemCode = MessageId::textOnlyProblem;

namespace {

// The text of an error, with the codes of the errors added before the current one, oldest
// first: each shows as "code: " before the text. They are kept apart so that adding an error
// appends to the text in place instead of copying the whole form. Every text an ErrorStore
// holds is one of these, made and deleted only here.
struct ErrorText : StrStore {
    ErrorText() = default;
    // The cast selects StrStore's constructor from a StrStoreBase for the characters; the codes
    // are copied beside them.
    ErrorText(const ErrorText &other)
        : StrStore(static_cast<const StrStoreBase &>(other)), earlierCodes(other.earlierCodes)
    {}
    std::vector<uint32_t> earlierCodes;
};

ErrorText *textOf(StrStore *text)
{
    // An unchecked downcast: it holds only because texts are created as ErrorText. Null stays
    // null.
    return static_cast<ErrorText *>(text);
}

void deleteText(StrStore *&text)
{
    // Deleting through the derived type destroys earlierCodes as well; a null text is allowed.
    delete textOf(text);
    text = nullptr;
}

// The form without the code: the earlier codes, newest first, then the text or the
// placeholder.
StrStore &appendBody(StrStore &out, const StrStore *text, bool hasText, TextRow placeholder)
{
    if (text != nullptr) {
        const std::vector<uint32_t> &codes = static_cast<const ErrorText *>(text)->earlierCodes;
        // The codes 5 and 7, added in that order, come out as "7: 5: ", because a newer code goes
        // before the form that existed until then.
        for (size_t i = codes.size(); i-- > 0;) {
            out.appendInt(static_cast<int32_t>(codes[i]));
            out.append(L": ");
        }
    }
    return out.append(hasText ? text->getString() : textRow(placeholder));
}

}  // namespace

ErrorStore::ErrorStore(const ErrorStore &other)
{
    *this = other;
}

ErrorStore &ErrorStore::operator=(const ErrorStore &other)
{
    // Without this test clear() would delete the very text that is to be copied.
    if (&other == this)
        return *this;
    clear();
    code = other.code;
    // Null first, so that the record is still valid if the copy below runs out of memory.
    text = nullptr;
    if (other.hasText())
        text = new ErrorText(*textOf(other.text));
    return *this;
}

ErrorStore::~ErrorStore()
{
    if (code != 0)
        deleteText(text);
}

// Leaving 0 starts without a text, going from one non-zero code to another keeps the text, and
// going back to 0 deletes it.
void ErrorStore::setCode(uint32_t newCode)
{
    if (code == 0 && newCode == 0)
        return;
    if (code == 0) {
        code = newCode;
        text = nullptr;
    } else if (newCode != 0) {
        code = newCode;
    } else {
        deleteText(text);
        code = 0;
    }
}

void ErrorStore::clear()
{
    if (code != 0)
        setCode(0);
}

// Does nothing while the code is 0, because neither setCode nor the destructor would free a text
// held in that state.
void ErrorStore::ensureText()
{
    if (code != 0 && text == nullptr)
        text = new ErrorText();
}

void ErrorStore::compact()
{
    if (code != 0 && text != nullptr)
        text->shrinkToFit();
}

// Replaces the whole error. Code 0 with a text becomes problemCode, code 0 without one clears the
// record, and a code without a text drops the old text so that the placeholder shows.
void ErrorStore::setError(uint32_t newCode, const wchar_t *newText)
{
    bool empty = newText == nullptr || newText[0] == 0;
    if (newCode == 0 && empty) {
        clear();
        return;
    }
    setCode(newCode != 0 ? newCode : problemCode);
    if (!empty) {
        ensureText();
        // These codes belong to the text being replaced; left in place they would show before the
        // new one.
        textOf(text)->earlierCodes.clear();
        text->setString(newText);
    } else {
        deleteText(text);
    }
}

void ErrorStore::setError(uint32_t newCode, const StrStore &newText)
{
    setError(newCode, newText.getString());
}

void ErrorStore::setErrorFormat(uint32_t newCode, const wchar_t *format, const wchar_t *str1, const wchar_t *str2,
                                int num1, int num2)
{
    if (newCode == 0 && (format == nullptr || format[0] == 0)) {
        clear();
        return;
    }
    setCode(newCode != 0 ? newCode : problemCode);
    ensureText();
    textOf(text)->earlierCodes.clear();
    if (format == nullptr)
        format = L"";
    // With no arguments the format is stored literally, so "%%" stays two characters on this path.
    if (str1 == nullptr && str2 == nullptr && num1 == 0 && num2 == 0) {
        text->setString(format);
        return;
    }
    // Our own formatter: arguments are only ever inserted, so a '%' in a document-borne
    // string argument is never read as a conversion.
    const wchar_t *strings[2] = {str1 ? str1 : L"", str2 ? str2 : L""};
    const int numbers[2] = {num1, num2};
    int nextString = 0, nextNumber = 0;
    // Each string is inserted at most once and two 32-bit numbers need at most 22 characters, so
    // the 100 extra leave room for both.
    size_t limit = std::wcslen(format) + std::wcslen(strings[0]) + std::wcslen(strings[1]) + 100;
    StrStore result;
    // "File %s, row %d" with "a%d" and 4 gives "File a%d, row 4". A third "%s" or "%d" finds no
    // argument left and is copied as written by the last branch.
    for (const wchar_t *p = format; *p; ++p) {
        if (p[0] == L'%' && p[1] == L'%') {
            result.appendChar(L'%');
            ++p;
        } else if (p[0] == L'%' && p[1] == L's' && nextString < 2) {
            result.append(strings[nextString++]);
            ++p;
        } else if (p[0] == L'%' && p[1] == L'l' && p[2] == L's' && nextString < 2) {
            result.append(strings[nextString++]);
            p += 2;
        } else if (p[0] == L'%' && p[1] == L'd' && nextNumber < 2) {
            result.appendInt(numbers[nextNumber++]);
            ++p;
        } else {
            result.appendChar(*p);
        }
    }
    result.truncateTo(limit);
    // The result was built apart from text, so a string argument pointing into the old text stays
    // readable up to here.
    text->move(result);
}

// Error 5 with "a", then 7 with "b", leaves code 7, earlier codes {5} and the text "a; b", which
// shows as "7: 5: a; b". On an empty record this is the same as setError, with a placeholder for a
// missing text.
void ErrorStore::addError(uint32_t newCode, const wchar_t *newText)
{
    if (newText == nullptr || newText[0] == 0)
        newText = textRow(TextRow::coreNoErrorText);
    if (!isSet()) {
        setError(newCode, newText);
        return;
    }
    // The earlier form becomes the start of the text: its code joins the earlier codes and the
    // text grows in place, so that many added errors cost linear time.
    if (!hasText()) {
        ensureText();
        textOf(text)->earlierCodes.clear();
        // Stores the placeholder that appendTo would have shown for the earlier error, so the
        // joined text still begins with it.
        text->setString(code == problemCode ? textRow(TextRow::coreNoError) : textRow(TextRow::coreNoErrorText));
    }
    // problemCode shows no number, so there is nothing to keep of it.
    if (code != problemCode)
        textOf(text)->earlierCodes.push_back(code);
    text->append(L"; ");
    text->append(newText);
    code = newCode != 0 ? newCode : problemCode;
}

void ErrorStore::addError(uint32_t newCode, const StrStore &newText)
{
    addError(newCode, newText.getString());
}

void ErrorStore::addProblemText(const wchar_t *newText)
{
    addError(problemCode, newText);
}

void ErrorStore::addProblem(const StrStore &newText)
{
    addError(problemCode, newText.getString());
}

void ErrorStore::setProblem(const StrStore &newText)
{
    setError(problemCode, newText.getString());
}

void ErrorStore::addErrorsFrom(const ErrorStore &other)
{
    if (!other.isSet())
        return;
    // The body leaves out the other record's current code, which addError stores as the new one;
    // its earlier codes become plain text. Adding "7: 5: a" to "3: x" gives "7: 3: x; 5: a".
    StrStore body(0, 0, 0);
    appendBody(body, other.text, other.hasText(), TextRow::coreNoErrorText);
    addError(other.code, body.getString());
}

StrStore &ErrorStore::getText(StrStore &out) const
{
    // Formed in a local first, so out is replaced as a whole; it ends up empty when no error is
    // set.
    StrStore form(0, 0, 0);
    appendTo(form);
    if (!out.equals(&form))
        out.assign(form);
    return out;
}

StrStore &ErrorStore::appendTo(StrStore &out) const
{
    if (code == 0)
        return out;
    if (code == problemCode)
        return appendBody(out, text, hasText(), TextRow::coreNoError);
    out.appendInt(static_cast<int32_t>(code));
    out.append(L": ");
    return appendBody(out, text, hasText(), TextRow::coreNoErrorText);
}

void ErrorStore::print(const wchar_t *prefix) const
{
    if (!isSet())
        return;
    StrStore form(0, 0, 0);
    appendTo(form);
    while (form.endsWithChar(L'\n'))
        form.removeLast(1);
    StrStore line(prefix ? prefix : L"");
    line.append(L": ");
    line.append(form);
    writeLineToStderr(line.getString());
}

// The record made here belongs to whoever owns the holder; nothing in these functions deletes it.
// False means there is nowhere to collect.
bool ErrorStore::ensureHolder(ErrorStore **holder)
{
    if (holder == nullptr)
        return false;
    if (*holder == nullptr)
        *holder = new ErrorStore();
    return true;
}

void ErrorStore::addErrorToHolder(ErrorStore **holder, uint32_t newCode)
{
    if (ensureHolder(holder))
        (*holder)->addError(newCode, static_cast<const wchar_t *>(nullptr));
}

void ErrorStore::addProblemToHolder(ErrorStore **holder, const wchar_t *newText)
{
    // Tested before the holder is touched, so an empty text creates no record and a null holder
    // pointer can go on meaning that nothing was reported.
    if (newText == nullptr || newText[0] == 0)
        return;
    if (ensureHolder(holder))
        (*holder)->addProblemText(newText);
}

bool ErrorStore::ensureHolder(std::unique_ptr<ErrorStore> *holder)
{
    if (holder == nullptr)
        return false;
    if (!*holder)
        holder->reset(new ErrorStore());
    return true;
}

void ErrorStore::addProblemToHolder(std::unique_ptr<ErrorStore> *holder, const wchar_t *newText)
{
    if (newText == nullptr || newText[0] == 0)
        return;
    if (ensureHolder(holder))
        (*holder)->addProblemText(newText);
}

void ErrorStore::addProblemToHolder(std::unique_ptr<ErrorStore> *holder, const StrStore &newText)
{
    addProblemToHolder(holder, newText.getString());
}
