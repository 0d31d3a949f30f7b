/*
 * Checks one name(arguments) notation inside a style value: finds the table row for its name, runs
 * that row's grammar over the arguments and reports what is wrong. dispatch() picks the row,
 * matchName() decides whether the arguments must run at all, and runRow() turns the object into a
 * cursor over the text between the parentheses before runArgs() matches it. Results are kept as
 * bits on the caller's token, so a second visit can answer without running again. Failures met
 * while quiet travel along the chain of outer objects. The level and step budget is shared through
 * the reporter, and exhausting it ends the checking.
 */
#include "css/values/StyleFunctionObject.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleColorFunctions.h"
#include "css/values/StyleFunctionTable.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleUrls.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleVendorExtension.h"
#include "vocab/VendorPrefixes.h"

namespace {

namespace S = StyleFunctionState;

// The bits of the function object's quiet-failure mark (flagsB) kept by the verdict.
constexpr uint32_t kSlotBits = 3;

// Slot 0 starts at bit 4 and each further slot three bits higher, so slot 2 occupies bits 10 to
// 12. Seven slots end below bit 25, inside the 28 bits asserted further down.
uint32_t verdictSlot(uint32_t state, int index)
{
    return (state >> (S::verdictShift + kSlotBits * static_cast<uint32_t>(index))) & 0x7;
}

uint32_t withVerdict(uint32_t state, int index, uint32_t verdict)
{
    // The slot is cleared before the new verdict goes in, so bits of an earlier run cannot
    // survive, while the other slots and the four low flags stay. Index 2 with verdict 3 gives
    // shift 10 and sets 0xC00.
    const uint32_t shift = S::verdictShift + kSlotBits * static_cast<uint32_t>(index);
    return (state & ~(0x7u << shift)) | (verdict << shift);
}

// A custom function's name: "--" and a third character that is no digit.
bool isCustomFunctionName(std::wstring_view name)
{
    // The size test comes first because it guards the read of name[2]; "--" alone is therefore no
    // custom function name.
    return name.size() > 2 && name[0] == L'-' && name[1] == L'-' && !(name[2] >= L'0' && name[2] <= L'9');
}

// The name lengths of the table's rows, letter by letter as styleFunctionRows gives them, measured
// once: the rows of other lengths are passed over without reading their names.
const std::vector<size_t> &rowNameLengths(wchar_t letter)
{
    // Entry i of a letter's list belongs to row i of styleFunctionRows for that letter. dispatch()
    // relies on this pairing, so the lengths must be pushed in row order with none left out.
    static const std::array<std::vector<size_t>, 26> lengths = [] {
        std::array<std::vector<size_t>, 26> byLetter;
        for (size_t i = 0; i < byLetter.size(); ++i)
            for (const StyleFunctionEntry &row : styleFunctionRows(static_cast<wchar_t>(L'A' + i)))
                byLetter[i].push_back(std::wcslen(row.name));
        return byLetter;
    }();
    // A name that starts with something other than A to Z gets this empty list. dispatch() indexes
    // the list by row number, so the table must have no rows for such a character either.
    static const std::vector<size_t> none;
    const wchar_t upper = asciiToUpper(letter);
    return upper >= L'A' && upper <= L'Z' ? lengths[static_cast<size_t>(upper - L'A')] : none;
}

}  // namespace

size_t plainVarCallLength(std::wstring_view text)
{
    // For "var(--a)" the scan starts at 6 and stops at 7, on the ")", which gives 8. "var(--)"
    // stops at 6 and gives 0 for want of a name, and "var(--a, 1px)" gives 0 because a comma
    // follows the name.
    constexpr std::wstring_view open = L"var(--";
    if (!text.starts_with(open))
        return 0;
    const size_t nameEnd = skipAsciiNameChars(text.data(), open.size(), text.size());
    return nameEnd > open.size() && nameEnd < text.size() && text[nameEnd] == L')' ? nameEnd + 1 : 0;
}

bool isPlainVarCall(std::wstring_view text)
{
    // The test against 0 is needed for an empty text, whose size would otherwise equal the "no
    // match" answer.
    const size_t length = plainVarCallLength(text);
    return length != 0 && length == text.size();
}

// The verdicts of every context fit the token's state bits.
static_assert(StyleFunctionState::verdictShift + 3 * (std::size(StyleFunctionObject::gridContexts) + 1) <= 28);

// A context that is not in gridContexts gets slot 0, the one used for no context, and so shares
// its verdict.
int StyleFunctionObject::contextIndex(const wchar_t *context)
{
    if (context == nullptr)
        return 0;
    // The grid grammars name their contexts by the same texts, most often at the same address.
    for (size_t i = 0; i < std::size(gridContexts); i++)
        if (context == gridContexts[i])
            return static_cast<int>(i) + 1;
    // The text comparison is a second pass, so that a pointer match at a later entry is found
    // before any string is read.
    for (size_t i = 0; i < std::size(gridContexts); i++)
        if (std::wcscmp(context, gridContexts[i]) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

// The object keeps references to the caller and to the token in the caller's list, and fnName is a
// view, so the caller, its token list and its text must outlive it. No arguments are read yet: the
// cursor is set up by setArguments() when a row has to run.
StyleFunctionObject::StyleFunctionObject(StyleObject &caller, const StyleValueToken &token, const wchar_t *context)
    : StyleObject(caller.getValArgs()), caller(caller), token(caller.ownToken(token)), context(context)
{
    // A quoted string may contain "(" without being a function. Leaving fnName empty makes
    // dispatch() return at once and isName() answer false.
    if (caller.isQuoted(this->token))
        return;
    const std::wstring_view text = caller.tokenText(this->token);
    const size_t paren = text.find(L'(');
    if (paren == std::wstring_view::npos || paren == 0)
        return;
    int32_t kind = 0;
    // Rows are looked up by the name without its prefix, while the kind remembers that there was
    // one. getWrittenName() still gives the full spelling for messages and for measuring where the
    // arguments start.
    fnName = withoutKnownVendorPrefix(text.substr(0, paren), kind);
    vendorPrefixKind = static_cast<uint8_t>(kind);
}

StyleFunctionObject::StyleFunctionObject(StyleObject &caller, const StyleValueToken &token)
    : StyleFunctionObject(caller, token, nullptr)
{}

std::wstring_view StyleFunctionObject::getWrittenName() const
{
    const std::wstring_view text = caller.tokenText(token);
    const size_t paren = text.find(L'(');
    return paren == std::wstring_view::npos ? std::wstring_view() : text.substr(0, paren);
}

bool StyleFunctionObject::isName(const wchar_t *wanted, size_t length) const
{
    if (fnName.empty() || caller.isQuoted(token) || fnName.size() != length)
        return false;
    if (!equalsNoCase(fnName, std::wstring_view(wanted, length)))
        return false;
    // The name runs up to the token's "("; the notation must be closed.
    const std::wstring_view text = caller.tokenText(token);
    // An unclosed notation such as "calc(1px" matches no row, even though its name is in the
    // table.
    return !text.empty() && text.back() == L')';
}

void StyleFunctionObject::setArguments(size_t afterParen)
{
    // The arguments are a span of the caller's own text: no copy, the places stay.
    const std::wstring_view text = caller.tokenText(token);
    // Places are counted in the source shared with the caller. With the caller's value at 0 and
    // "calc(1px)" at offset 10, start is 10, the name span is 10 to 14, and afterParen 5 with end
    // 8 gives the arguments 15 to 18, the last place excluded.
    const uint32_t start = caller.value.begin + token.offset;
    const size_t open = getWrittenName().size();
    size_t end = text.size();
    if (end > 0 && text[end - 1] == L')')
        --end;
    // Keeps the span from ending before it begins when the token is shorter than afterParen.
    if (afterParen > end)
        afterParen = end;
    source = caller.source;
    setNameSpan({start, start + static_cast<uint32_t>(open)});
    value = {start + static_cast<uint32_t>(afterParen), start + static_cast<uint32_t>(end)};
    releaseTokens();
    setFunctionArgs(*this);
    setQuiet(caller.isQuiet());
    // Just the channel-keyword bit is handed down. A failure mark already on the caller stays out,
    // because matchName() later reads that mark as the outcome of this object's own run.
    setFlagsB(caller.getFlagsB() & StyleFlagB::channelKeywords);
    setFlagsA(*this, getFlagsA(caller) & StyleFlagA::supportsCondition);
    // From here on a quiet failure inside the arguments can reach the caller and everything around
    // it. Before this call the object has no link outward.
    setOuter(&caller);
}

void StyleFunctionObject::markFailedQuietlyOutward(StyleObject &from)
{
    // The starting object is marked too, then every object up to the outermost one.
    for (StyleObject *object = &from; object != nullptr; object = object->getOuter())
        object->setFlagsB(StyleFlagB::argumentFailed);
}

bool StyleFunctionObject::checkHasArguments()
{
    if (tokenCount() > 0)
        return true;
    // CheckArgs holds a bare pointer, and the written name is a view with no terminator of its
    // own, so this copy must live until the report has been made.
    const std::wstring written(getWrittenName());
    CheckArgs args;
    args.text1 = written.c_str();
    const LocStore where = caller.tokenLocation(token);
    reportAt(entry->noArgsMessage, where.isValid() ? &where : nullptr, args);
    return false;
}

void StyleFunctionObject::reportSyntax()
{
    const std::wstring written(getWrittenName());
    CheckArgs args;
    args.text1 = written.c_str();
    const LocStore where = caller.tokenLocation(token);
    // Both messages come from the row, so entry must be set before this is called; matchName()
    // does that.
    const CheckMessage message = isSupportsCondition(*this) ? entry->supportsMessage : entry->syntaxMessage;
    StrStore sentence;
    currentRunnerHost().appendFunctionSyntaxText(*this, sentence);
    if (sentence.length() > 0) {
        args.text2 = sentence.getString();
        reportAt(message, where.isValid() ? &where : nullptr, args, {L"syntax"});
    } else {
        reportAt(message, where.isValid() ? &where : nullptr, args);
    }
}

void StyleFunctionObject::runArgs()
{
    // Returning here leaves the object not valid, and the grammar never sees an empty list.
    if (entry->hasNoArgsMessage && !checkHasArguments())
        return;
    // Arguments that use var() are valid when parsed, whatever they substitute (one custom
    // property may stand for any number of them, separators too): only the function notations
    // among them are checked, each on its own. var() and env() keep their grammar: a malformed
    // call stays wrong whatever it holds.
    if (entry->kind == StyleFunctionKind::arguments && usesVarFunction()) {
        checkFunctionTokens(*this);
        matchVarFunction(*this);
        setVarUsed(*this);
        setValid(*this);
        if (isReporting())
            setTokenFunctionState(caller, token, tokenFunctionState(caller, token) | S::checkedWithMessages);
        return;
    }
    const bool ok = entry->grammar(*this);
    // Set whatever the grammar answered, and taken back below just for a grammar failure without
    // var(). Arguments that match but leave something over are reported and still count as valid.
    setValid(*this);
    StyleRunnerHost &host = currentRunnerHost();
    bool leftover = false;
    // Once the budget is used up, the grammar's answer says nothing about the arguments. Both this
    // block and the next are skipped, so no syntax message follows and the object stays valid.
    if (ok && !valueDepth(*this).isExhausted()) {
        syncTextPos();
        leftover = checkAsValue(host, *this, 0);
    }
    if ((!ok || leftover) && !valueDepth(*this).isExhausted()) {
        if (!ok)
            checkFunctionTokens(*this);
        // A var() among the arguments may stand for whatever the grammar missed, so a match here
        // suppresses both the syntax message and the quiet failure mark.
        if (!matchVarFunction(*this)) {
            if (!ok)
                clearValid(*this);
            if (isReporting()) {
                // The bit lives on the token, so another function object made for the same token
                // does not repeat the message.
                if ((tokenFunctionState(caller, token) & S::syntaxReported) == 0) {
                    reportSyntax();
                    setTokenFunctionState(caller, token, tokenFunctionState(caller, token) | S::syntaxReported);
                }
            } else {
                // Starts at this object rather than the caller, because matchName() reads the mark
                // here to keep verdictFailedInside.
                markFailedQuietlyOutward(*this);
            }
            // After a grammar failure the arguments are gone over as a plain value, but only if
            // the grammar had moved past the start.
            if (!ok && tokenCount() > 0 && getPos() > 0 && (getFlagsB() & StyleFlagB::argumentRunnerState) == 0)
                checkAsValue(host, *this, 0x28);
        }
    }
    if (isReporting())
        setTokenFunctionState(caller, token, tokenFunctionState(caller, token) | S::checkedWithMessages);
}

// The answer tells whether the name fits, not whether the arguments are good; isValid() tells
// that. A true answer ends the search in dispatch() even for invalid arguments.
bool StyleFunctionObject::matchName(const StyleFunctionEntry &row)
{
    if (!isName(row.name, std::wcslen(row.name)))
        return false;
    entry = &row;
    const int slot = contextIndex(context);
    const uint32_t state = tokenFunctionState(caller, token);
    const uint32_t verdict = verdictSlot(state, slot);
    // A token runs with messages once, and quietly once per context: a repeated run answers the
    // verdict kept on the token (otherwise the probes of nested alternatives multiply).
    if ((state & S::argumentsChecked) != 0 || (caller.isQuiet() && (verdict & S::verdictRan) != 0)) {
        if ((verdict & S::verdictValid) != 0)
            setValid(*this);
        // Marking starts at the caller because setArguments() has not run on this path, so this
        // object has no outer link to follow.
        if ((verdict & S::verdictFailedInside) != 0)
            markFailedQuietlyOutward(caller);
        return true;
    }
    // Set before the arguments run, so that any later visit to this token answers from the kept
    // verdict.
    if (caller.isReporting())
        setTokenFunctionState(caller, token, state | S::argumentsChecked);
    // takePlainVarSteps() must stay last in the condition: it uses up budget, which may happen
    // only when the short path is really taken.
    if (row.kind == StyleFunctionKind::var && isPlainVarCall(caller.tokenText(token)) && takePlainVarSteps()) {
        // What running the var() grammar over "--name" ends in, without an arguments object.
        setValid(*this);
        if (caller.isReporting())
            setTokenFunctionState(caller, token, tokenFunctionState(caller, token) | S::checkedWithMessages);
    } else {
        runRow(row);
    }
    // The caller is noted even when the arguments are invalid, whereas the notes below need valid
    // ones. Answers from a kept verdict return earlier and add neither.
    if (row.kind == StyleFunctionKind::var || row.kind == StyleFunctionKind::env)
        noteVarOrEnvFunction(caller, row.kind == StyleFunctionKind::env);
    if (row.kind == StyleFunctionKind::var && isValid())
        addVarFunctionNote(caller, token);
    else if (row.kind == StyleFunctionKind::env && isValid())
        addEnvFunctionNote(caller, token);
    uint32_t kept = S::verdictRan;
    if (isValid())
        kept |= S::verdictValid;
    if ((getFlagsB() & StyleFlagB::argumentFailed) != 0)
        kept |= S::verdictFailedInside;
    // The state is read afresh because the run may have set other bits on the token, such as
    // syntaxReported, that the earlier copy lacks. A valid reporting run without context keeps
    // verdict 3, which is 0x30 in slot 0.
    setTokenFunctionState(caller, token, withVerdict(tokenFunctionState(caller, token), slot, kept));
    return true;
}

void StyleFunctionObject::runRow(const StyleFunctionEntry &row)
{
    // Measured on the written name: with a vendor prefix, fnName is shorter and would put the
    // start inside the name.
    setArguments(getWrittenName().size() + 1);
    uint32_t options = row.options;
    if ((options & StyleFunctionOption::byFeatureNotes) != 0) {
        StyleReporter *reporter = getValArgs();
        // 0x7 contains the experimental bit and 0x1 does not, so such a row gets its note only
        // with a reporter whose compatibility notes are on.
        options = reporter != nullptr && reporter->compatibilityNotes() ? 0x7 : 0x1;
    }
    if ((options & StyleFunctionOption::experimental) != 0)
        noteExperimentalFunction(*this);
    switch (row.kind) {
    case StyleFunctionKind::colour:
        // Works on the caller's token instead of the arguments object. The result is valid
        // whatever the colour reader found, since that reader reports for itself.
        checkStyleColorArguments(caller, token);
        setValid(*this);
        break;
    case StyleFunctionKind::url:
        checkUrlFunction(*this);
        setValid(*this);
        break;
    case StyleFunctionKind::unchecked: setValid(*this); break;
    default: runArgs(); break;
    }
}

bool StyleFunctionObject::takePlainVarSteps()
{
    // Reads without a reporter take no steps.
    if (getValArgs() == nullptr)
        return true;
    // The var() grammar reads the name, then the <dashed-ident> matcher reads it again. A budget
    // that might not hold both leaves the call to the full run, which reports the exhaustion.
    constexpr uint64_t kSteps = 2;
    StyleValueDepth &depth = valueDepth(*this);
    // Tested for both steps before taking either. With a budget of 100, a count of 98 passes and
    // reaches 100, while 99 is refused with nothing taken.
    if (depth.isExhausted() || depth.stepsTaken() + kSteps > depth.stepBudget())
        return false;
    for (uint64_t k = 0; k < kSteps; ++k)
        depth.step();
    return true;
}

bool StyleFunctionObject::matchColorName(const wchar_t *wanted, size_t length)
{
    if (!isName(wanted, length))
        return false;
    // Bypasses matchName(), so no verdict is read from the token or kept on it here.
    checkStyleColorArguments(caller, token);
    setValid(*this);
    return true;
}

void StyleFunctionObject::dispatch()
{
    if (fnName.empty())
        return;
    StyleValueDepth &depth = valueDepth(*this);
    {
        // The level is held to the end of this block and given back before the failure marks and
        // the unknown-name report. If no level is granted, no step is taken.
        StyleValueDepth::Level level(depth);
        if (!level || !depth.step()) {
            reportTooComplex(caller, token);
            return;
        }
        if (vendorPrefixKind != 0)
            setFlag0x1000(caller);
        const std::span<const StyleFunctionEntry> rows = styleFunctionRows(fnName[0]);
        const std::vector<size_t> &lengths = rowNameLengths(fnName[0]);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Cheap rejection by length; isName() would refuse these rows anyway.
            if (lengths[i] != fnName.size())
                continue;
            const StyleFunctionEntry &row = rows[i];
            // A grid row applies in its context only; the unchecked rows only outside the grid
            // grammars.
            if (row.context != nullptr ? context == nullptr || std::wcscmp(row.context, context) != 0
                                       : row.kind == StyleFunctionKind::unchecked && context != nullptr)
                continue;
            // A prefixed url() is not taken for the real one; it stays unknown unless another row
            // fits.
            if (row.kind == StyleFunctionKind::url && vendorPrefixKind != 0)
                continue;
            if (matchName(row)) {
                known = true;
                break;
            }
        }
    }
    // A quiet try that failed (or met an unknown name) tells the objects enclosing the caller.
    if (caller.isQuiet() && !isValid() && caller.hasOuter())
        markFailedQuietlyOutward(*caller.getOuter());
    if (known || depth.isExhausted())
        return;
    if (isReportingUnknown())
        reportUnknownName();
}

void StyleFunctionObject::reportUnknownName()
{
    const std::wstring_view written = getWrittenName();
    StyleReporter *reporter = getValArgs();
    // Quiet runs return without setting the bit, which leaves the message to a later reporting
    // run.
    if (written.empty() || reporter == nullptr || caller.isQuiet() ||
        (tokenFunctionState(caller, token) & S::unknownReported) != 0)
        return;
    const std::wstring shown(written);
    const LocStore where = caller.tokenLocation(token);
    const LocStore *at = where.isValid() ? &where : nullptr;
    CheckArgs args;
    args.text1 = shown.c_str();
    const auto markReported = [this] {
        setTokenFunctionState(caller, token, tokenFunctionState(caller, token) | S::unknownReported);
    };
    if (isCustomFunctionName(written)) {
        constexpr const wchar_t *counter = L"css_custom_function_used_msgcount";
        // Past the limit the token is still marked, so further visits neither report it nor raise
        // the counter again.
        if (reporter->bumpCounter(counter, 1) > 3) {
            markReported();
            return;
        }
        // A message the store did not keep does not count against the limit.
        if ((reporter->report(CheckMessage::cssCustomFunctionUsed, args, {}, at) & StyleReporter::notKept) != 0)
            reporter->bumpCounter(counter, -1);
        else
            markReported();
        return;
    }
    // Outside standards mode a vendor's own function is a vendor extension, not an error.
    if (vendorPrefixKind != 0 && !reporter->standardsCompliant()) {
        noteVendorExtension(*reporter, vendorPrefixKind, written, nullptr, L"function", at);
        markReported();
        return;
    }
    int32_t answer = 0;
    if (equalsNoCase(written, L"theme"))
        answer = reporter->report(CheckMessage::cssUnknownFunctionTheme, args, {}, at);
    else if (equalsNoCase(written, L"greyscale"))
        answer = reporter->report(CheckMessage::cssUnknownFunction, args, {L"grayscale"}, at);
    else
        answer = reporter->report(CheckMessage::cssUnknownFunction, args, {}, at);
    // A message that was not kept leaves the token unmarked, so a later run may try again.
    if ((answer & StyleReporter::notKept) == 0)
        markReported();
}

void reportTooComplex(StyleObject &object, const StyleValueToken &token)
{
    StyleValueDepth &depth = valueDepth(object);
    // takeReport() is asked first, so the single report of an exhaustion is claimed even when
    // there is no reporter to receive it.
    StyleReporter *reporter = object.getValArgs();
    // Whatever the quiet state: nothing after this point is checked, so no later run reports it.
    if (!depth.takeReport() || reporter == nullptr)
        return;
    const LocStore where = object.tokenLocation(token);
    reporter->report(CheckMessage::cssValueTooComplex, {}, {}, where.isValid() ? &where : nullptr);
}

const StyleValueToken &StyleObject::ownToken(const StyleValueToken &token)
{
    const std::vector<StyleValueToken> &tokens = tokenList();
    // A token that already lies in the list is returned as it is, without a search.
    if (!tokens.empty() && &token >= tokens.data() && &token < tokens.data() + tokens.size())
        return token;
    // The binary search needs the list in ascending order of offset. If no token stands at that
    // place the argument itself comes back, and state written through it stays on that object.
    const auto at = std::lower_bound(tokens.begin(), tokens.end(), token.offset,
                                     [](const StyleValueToken &t, uint32_t offset) { return t.offset < offset; });
    if (at != tokens.end() && at->offset == token.offset)
        return *at;
    return token;
}

StyleValueDepth &valueDepth(StyleObject &object)
{
    return valueDepthOf(object.getValArgs());
}

StyleValueDepth &valueDepthOf(StyleReporter *reporter)
{
    if (reporter != nullptr)
        return reporter->valueDepth();
    // Without a reporter nothing is reported, and the default budget has no limit.
    thread_local StyleValueDepth unbounded;
    return unbounded;
}

void checkFunction(StyleObject &object, const StyleValueToken &token, const wchar_t *context)
{
    StyleFunctionObject function(object, token, context);
    function.dispatch();
}

void checkFunctionReportingUnknown(StyleObject &object, const StyleValueToken &token)
{
    StyleFunctionObject function(object, token, nullptr);
    // Must come before dispatch(), which reads the option at its end.
    function.setReportUnknown();
    function.dispatch();
}

bool checkFunctionNotationText(StyleReporter &reporter, const StrStoreEx &text, const wchar_t *context, bool inSupports)
{
    StyleObject holder(&reporter);
    holder.setValue(text);
    setFunctionArgs(holder);
    if (inSupports)
        setFlagsA(holder, StyleFlagA::supportsCondition);
    StyleValueDepth &depth = valueDepth(holder);
    // The holder is handed to the scope only when no level is held yet; inside a value already
    // being checked the scope gets null.
    const StyleDeclarationScope declaration(depth, depth.level() == 0 ? &holder : nullptr);
    const StyleValueToken *token = holder.nextToken();
    // Just the first token is looked at, and a text that is empty or starts with anything but a
    // function is not accepted.
    if (token == nullptr || !holder.isFunctionToken(*token))
        return false;
    StyleFunctionObject function(holder, *token, context);
    function.dispatch();
    return function.isValid();
}
