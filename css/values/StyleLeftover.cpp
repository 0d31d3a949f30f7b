/*
 * Decides whether a stretch of value text still holds anything but spaces and comments, and
 * reports what it finds through the host. The three value entry points each lead to a
 * LeftoverSource that goes through guardedCheck, which adds the exception code and folds the
 * result under asTruth, and then into check, where the scan and the report are. checkAsValue takes
 * its text from the object, the other two from a located StrStoreEx. The identifier test and
 * skipBalanced stand apart from that path and share no state with it.
 */
#include "css/values/StyleLeftover.h"

#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleTextReaders.h"
#include "css/syntax/StyleTokenizer.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"

namespace {

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r';
}

Exception prefixed(const wchar_t *number, const wchar_t *text)
{
    std::wstring message(number);
    message += text;
    return Exception(message.c_str());
}

// The text the check reads: a view of it, and where to copy the leftover from for its report.
struct LeftoverSource {
    std::wstring_view text;
    const StrStoreEx *located = nullptr;  // null: the object's value, copied only to report
    StyleObject *object = nullptr;
};

// Clears the hint only on tokens that lie wholly before offset, and stops at the first one
// reaching past it, so it relies on the tokens being in text order. With offset 10, a token at 6
// of length 4 is cleared (6 + 4 = 10), while one at 8 of length 3 ends the loop.
void clearExpectedTypesBefore(StyleObject &object, uint64_t offset)
{
    object.getTokens();
    const uint64_t count = object.tokenCount();
    for (uint64_t index = 0; index < count; ++index) {
        const StyleValueToken *token = object.tokenAt(index);
        if (token == nullptr || uint64_t{token->offset} + token->length > offset)
            break;
        if (token->expectedType != 0)
            editToken(object, *token).expectedType = 0;
    }
}

// pos looks for the first character that is neither space nor comment and decides the result;
// start marks where the reported copy begins. They differ when leading spaces are kept for the
// report.
int check(StyleRunnerHost &host, const LeftoverSource &source, int64_t start, int64_t end, int mode)
{
    using namespace StyleLeftoverMode;
    using namespace StyleLeftoverResult;
    const std::wstring_view text = source.text;
    if (start < 0)
        return noText;
    // end is inclusive: for five characters a negative end becomes 4. Empty text gives -1, so a
    // start of 0 then answers emptyText.
    if (end < 0)
        end = static_cast<int64_t>(text.size()) - 1;
    if (end < start)
        return emptyText;
    int64_t pos = start;
    while (pos <= end && isSpace(text[static_cast<size_t>(pos)]))
        pos++;
    if ((mode & skipSpaces) != 0)
        start = pos;
    if (pos <= end) {
        SilentStyleReporter silent;
        const StyleText reader{text.data(), static_cast<size_t>(end) + 1};
        size_t at = static_cast<size_t>(pos);
        while (skipStyleComment(reader, at, nullptr, nullptr, commentQuiet, silent)) {
            while (at <= static_cast<size_t>(end) && isSpace(text[at]))
                at++;
            start = static_cast<int64_t>(at);
        }
        pos = static_cast<int64_t>(at);
    }
    // The range test has to come first, since pos may already be one past the last character.
    if (pos > end || isSpace(text[static_cast<size_t>(pos)]))
        return nothing;

    StyleObject *object = source.object;
    if (object != nullptr) {
        // What the grammar took before the leftover was some part's value: a try of it as
        // another type leaves no hint ("spin" in "animation: spin 2ss", tried as a duration).
        if (source.located == nullptr)
            clearExpectedTypesBefore(*object, static_cast<uint64_t>(pos));
        checkFunctionTokens(*object);
    }
    if ((mode & varLeftoverToo) == 0 && object != nullptr && matchVarFunction(*object)) {
        const std::wstring_view rest = text.substr(static_cast<size_t>(pos), static_cast<size_t>(end - pos) + 1);
        if (rest.substr(0, 4) == L"var(")
            return varCall;
        // A name needs at least one character after the dashes: "--f(1)" stops at i = 3 on the "("
        // and is a custom function, while "--(" leaves i at 2 and counts as ordinary leftover.
        if (rest.size() > 2 && rest[0] == L'-' && rest[1] == L'-') {
            size_t i = 2;
            while (i < rest.size() && isCssNameChar(rest[i]))
                i++;
            if (i > 2 && i < rest.size() && rest[i] == L'(')
                return customFunction;
        }
    }
    // The result is settled from here on; what follows only decides whether and how to report, so
    // each exit answers found.
    if (object != nullptr && object->isQuiet())
        return found;
    if ((mode & fromReadPosition) == 0 || (mode & noReport) != 0)
        return found;
    StrStoreEx copy;
    if (source.located != nullptr) {
        copy.appendRange(*source.located, start, end, 0);
    } else {
        const CssString value = object->getTextLoc();
        copy.appendRange(value, start, end, 0);
    }
    if (copy.isEmpty() || host.containsPhpTag(std::wstring_view(copy.getString(), copy.length())))
        return found;
    StyleRunnerHost::Leftover wording = StyleRunnerHost::Leftover::misplaced;
    // parseStopped wins over invalidPart, and extraText counts only together with invalidPart.
    // functionArguments (0x2F) contains 0x20 and so gets the parseStopped wording; valueTypeText
    // (0x10D) has 0x100 and 0x4 and gets extraText.
    if ((mode & parseStopped) != 0)
        wording = StyleRunnerHost::Leftover::parseStopped;
    else if ((mode & invalidPart) != 0)
        wording =
            (mode & extraText) != 0 ? StyleRunnerHost::Leftover::extraText : StyleRunnerHost::Leftover::invalidPart;
    const LocStore where = copy.stringLocation();
    host.reportLeftover(wording, object, copy, &where);
    return found;
}

// Under asTruth the results noText, emptyText, varCall and customFunction all become 0. Without it
// the raw code is returned, where 1 means noText and not "found", so a caller must know which form
// it asked for.
int guardedCheck(StyleRunnerHost &host, const LeftoverSource &source, int64_t start, int64_t end, int mode)
{
    int result;
    try {
        result = check(host, source, start, end, mode);
    } catch (const Exception &e) {
        throw prefixed(L"2011041187: ", e.getText());
    }
    if ((mode & StyleLeftoverMode::asTruth) != 0)
        return result == StyleLeftoverResult::found ? 1 : 0;
    return result;
}

}  // namespace

int checkRemainingText(StyleRunnerHost &host, StyleObject *object, const StrStoreEx *text, int64_t start, int64_t end,
                       int mode)
{
    if (text == nullptr)
        return (mode & StyleLeftoverMode::asTruth) != 0 ? 0 : StyleLeftoverResult::noText;
    // The caller's start is overwritten in this mode, which is why checkValueText can pass -1: the
    // runner mode 0xF contains fromReadPosition.
    if ((mode & StyleLeftoverMode::fromReadPosition) != 0)
        start = text->getPos();
    LeftoverSource source;
    source.text = std::wstring_view(text->getString(), text->length());
    source.located = text;
    source.object = object;
    return guardedCheck(host, source, start, end, mode);
}

// The cursor is synchronised before getTextPos is read, because that position is where the scan
// starts. The runner mode includes asTruth, so a result other than 0 means exactly that leftover
// text was found.
bool checkAsValue(StyleRunnerHost &host, StyleObject &object, int flags)
{
    object.syncTextPos();
    LeftoverSource source;
    source.text = object.getValueText();
    source.object = &object;
    const int mode = flags | StyleLeftoverMode::runner;
    return guardedCheck(host, source, static_cast<int64_t>(object.getTextPos()), -1, mode) != 0;
}

bool checkValueText(StyleRunnerHost &host, const StrStoreEx &text, int flags)
{
    return checkRemainingText(host, nullptr, &text, -1, -1, flags | StyleLeftoverMode::runner) != 0;
}

bool isCssIdentifierText(std::wstring_view text, int flags)
{
    try {
        if (text.empty())
            return false;
        size_t i = 0;
        // An escape is a backslash with one more character behind it that is no line break; a
        // backslash at the very end is none. The callers below step over both characters at once.
        auto escapeAt = [&](size_t at) {
            return text[at] == L'\\' && at + 1 < text.size() && text[at + 1] != L'\n' && text[at + 1] != L'\r' &&
                   text[at + 1] != L'\f';
        };
        // One "-" may come before the first code point, two before any name code points.
        if (text[0] == L'-')
            i = text.size() > 1 && text[1] == L'-' ? 2 : 1;
        // After "--" the start test is skipped, so "--" alone passes with nothing left to read. A
        // single "-" leaves i at 1 with no character there and fails.
        if (i < 2) {
            if (i < text.size() && isStyleNameStart(text[i]))
                i += 1;
            else if (i < text.size() && escapeAt(i))
                i += 2;
            else
                return false;
        }
        while (i < text.size()) {
            const wchar_t c = text[i];
            if (isStyleNameChar(c)) {
                i++;
            } else if (escapeAt(i)) {
                i += 2;
            } else {
                // The answer falls at the first character that cannot belong to a name. With the
                // functional flag "foo(" and "foo(1)" both pass, as nothing behind the bracket is
                // looked at.
                return c == L'(' && (flags & StyleIdentifierFlag::functional) != 0;
            }
        }
        return true;
    } catch (const Exception &e) {
        throw prefixed(L"2011041188: ", e.getText());
    }
}

// Each bracket kind has its own count. In "a (b) ) c" the first ")" brings the count back to 0,
// and the second finds it at 0, is put back and ends the run. Running out of tokens ends it too,
// even with brackets still open.
bool skipBalanced(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    uint64_t parens = 0, brackets = 0, braces = 0;
    bool took = false;
    while (const StyleValueToken *token = object.nextToken()) {
        uint64_t *open = nullptr;
        bool closing = false;
        if (object.isDelimiter(*token, L'('))
            open = &parens;
        else if (object.isDelimiter(*token, L'['))
            open = &brackets;
        else if (object.isDelimiter(*token, L'{'))
            open = &braces;
        else if (object.isDelimiter(*token, L')'))
            open = &parens, closing = true;
        else if (object.isDelimiter(*token, L']'))
            open = &brackets, closing = true;
        else if (object.isDelimiter(*token, L'}'))
            open = &braces, closing = true;
        if (open != nullptr && closing) {
            if (*open == 0) {
                object.ungetToken();
                break;
            }
            (*open)--;
        } else if (open != nullptr) {
            (*open)++;
        }
        took = true;
    }
    if (!took)
        return object.restorePos(saved);
    return object.accept();
}
