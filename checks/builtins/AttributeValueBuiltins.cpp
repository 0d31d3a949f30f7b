// checkAttributeValue applies an attribute-value rule the configuration gives in its arguments
// (allowed tokens, allowed literals with integer forms, a CSS value syntax, or option names);
// checkAttributes reports values with leading or trailing spaces; setValidated marks
// attributes the engine's own checks then skip.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "checks/builtins/CssAttributeSyntaxText.h"
#include "checks/builtins/CssValueCheck.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The flags arrive as a plain number in the first argument of a checkAttributeValue call, so the
// values are shared with the rules in the configuration and cannot be renumbered here alone. One
// bit of the mode flags picks the kind of check; the rest refine it, and several have a meaning in
// some modes only.
constexpr uint32_t kReport = 0x1;
constexpr uint32_t kInteger = 0x2;
constexpr uint32_t kNonNegative = 0x4;
constexpr uint32_t kPositive = 0x8;
constexpr uint32_t kAccessibility = 0x10;
constexpr uint32_t kTokenMode = 0x20;
// Either duplicate flag switches to the token check even without the token mode flag. This one
// reports repeated words but lets the value pass, whereas the next makes the value fail.
constexpr uint32_t kDuplicatesWarn = 0x40;
constexpr uint32_t kDuplicatesError = 0x80;
// Lets an empty or blank value pass the token check, and changes the wording of its message to say
// so.
constexpr uint32_t kNoTokensAllowed = 0x100;
// Acts on the token and number checks; the syntax and option checks read the value themselves and
// do not see the trimmed one.
constexpr uint32_t kTrim = 0x200;
constexpr uint32_t kMinusOrDigit = 0x400;
// Asks for a value of length zero. Two spaces do not meet it in the syntax check; that is what the
// blank flag is for.
constexpr uint32_t kEmptyAllowed = 0x800;
constexpr uint32_t kSyntaxMode = 0x1000;
constexpr uint32_t kBlankAllowed = 0x2000;
constexpr uint32_t kDescriptionInSvg = 0x4000;
// Governs the comparison with the allowed tokens. Repeated words and option names are compared
// without regard to case whatever this flag says.
constexpr uint32_t kCaseSensitive = 0x8000;
constexpr uint32_t kFirstWordOnly = 0x10000;
constexpr uint32_t kOptionsMode = 0x20000;
constexpr uint32_t kAttributePrograms = 1056;

// What one call has to check. The pointers are borrowed from the interpreter and its current tag,
// and the check functions use them without a test, so process_checkAttributeValue fills them in
// and returns early if one is missing. In syntax mode the first token is the CSS property and the
// others are literals allowed beside it; in the other modes all tokens are equals.
struct CheckAttributeValueArgs {
    std::vector<StrStore> tokens;
    InterpreterW *interpreter = nullptr;
    TagDis *dis = nullptr;
    TagDisAtt *attribute = nullptr;
    int64_t index = 0;
    int32_t category = 0;
    uint32_t flags = 0;
    int32_t messageId = -1;

    uint32_t messageFlags() const { return 1 | ((flags & kAccessibility) != 0 ? 0x10 : 0); }
    bool caseSensitive() const { return (flags & kCaseSensitive) != 0; }
    const StrStore &tagName() const
    {
        // A static empty text lets the function return a reference even when there is no tag entry
        // to refer to.
        static const StrStore none;
        const TagDisAtt *entry = dis != nullptr && dis->count > 0 ? dis->getEntry(0) : nullptr;
        return entry != nullptr ? entry->name() : none;
    }
    LocStore valueLocation() const
    {
        LocStore where;
        attribute->fillValueLocation(where);
        return where;
    }
    void report(int32_t kind, int32_t id, const StrStore &text) const
    {
        const LocStore where = valueLocation();
        // A line of 0 or less means that no place was found, and then the message is added without
        // one.
        addMessage(*interpreter, messageFlags(), id, kind, category, text, where.getLine() > 0 ? &where : nullptr);
    }
};

StrStore quoted(const StrStoreBase &text)
{
    StrStore out(L"\"");
    out.append(text).append(L"\"");
    return out;
}

// "a", "a and b", "a, b, and c" (with "or" for alternatives).
StrStore joinList(const std::vector<StrStore> &items, const wchar_t *conjunction)
{
    StrStore out;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) {
            if (items.size() == 2)
                out.append(L" ");
            else
                out.append(L", ");
            if (i + 1 == items.size())
                out.append(conjunction).append(L" ");
        }
        out.append(items[i]);
    }
    return out;
}

// A part of a row's text.
StrStore part(CheckMessage message, const wchar_t *key, const CheckArgs &args = {})
{
    return composeCheckMessage(message, args, {key}, false);
}

std::vector<StrStore> quotedAll(const std::vector<StrStore> &items)
{
    std::vector<StrStore> out;
    out.reserve(items.size());
    for (const StrStore &item : items)
        out.push_back(quoted(item));
    return out;
}

bool sameText(const StrStoreBase &a, const StrStoreBase &b, bool caseSensitive)
{
    return caseSensitive ? StrStoreBase::equals(a, b) : equalsAsciiNoCase(a.getString(), b.getString());
}

bool inTokens(const CheckAttributeValueArgs &args, const StrStoreBase &text, bool caseSensitive)
{
    // An empty list matches nothing, so a rule without tokens has to be met by one of the other
    // forms.
    for (const StrStore &token : args.tokens)
        if (sameText(token, text, caseSensitive))
            return true;
    return false;
}

// Runs of white space separate words and never yield empty ones: " a  b " gives a and b, and a
// blank value gives an empty list. The token check takes that empty list as the sign of a value
// without tokens.
std::vector<StrStore> splitAtWhitespace(const StrStore &value)
{
    std::vector<StrStore> words;
    const wchar_t *s = value.getString();
    const wchar_t *end = s + value.length();
    while (s < end) {
        while (s < end && isHtmlWhitespace(*s))
            s++;
        const wchar_t *start = s;
        while (s < end && !isHtmlWhitespace(*s))
            s++;
        // After trailing white space the start has reached the end, and no word is added.
        if (s > start)
            words.emplace_back(std::wstring(start, s).c_str());
    }
    return words;
}

// Lowers A to Z and leaves other letters alone, so the result does not depend on the locale.
std::wstring folded(const StrStore &text)
{
    std::wstring out(text.getString(), text.length());
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

bool checkAttributeValueTokens(const CheckAttributeValueArgs &args, const StrStore &value)
{
    const std::vector<StrStore> words = splitAtWhitespace(value);
    bool acceptable = true;
    bool badToken = false;
    for (const StrStore &word : words)
        if (!inTokens(args, word, args.caseSensitive())) {
            // The first unknown word settles the matter, since the message lists the allowed
            // tokens and not the offending words.
            badToken = true;
            acceptable = false;
            break;
        }
    const bool noTokens = words.empty() && (args.flags & kNoTokensAllowed) == 0;
    if (noTokens)
        acceptable = false;
    if ((args.flags & (kDuplicatesWarn | kDuplicatesError)) != 0 && words.size() > 1) {
        // The first set finds the repeats, the second keeps a word found three times from being
        // listed twice. For "a A a b b" the second word is listed as A, the third is passed over,
        // and b goes in front, which gives b and A.
        std::unordered_set<std::wstring> seen, listed;
        std::vector<StrStore> duplicates;  // later-found first
        for (const StrStore &word : words) {
            std::wstring key = folded(word);
            if (seen.insert(key).second)
                continue;
            if (listed.insert(std::move(key)).second)
                duplicates.insert(duplicates.begin(), word);
        }
        if (!duplicates.empty()) {
            const StrStore list = joinList(quotedAll(duplicates), L"and");
            const StrStore text =
                part(CheckMessage::attributeTokenParts, duplicates.size() == 1 ? L"duplicate" : L"duplicates",
                     {.text1 = args.attribute->name().getString(),
                      .text2 = args.tagName().getString(),
                      .text3 = list.getString()});
            // With both duplicate flags set the message is a warning, yet the value still fails.
            // This message does not wait for the report flag. Its id is the one after the rule's
            // own, so 500 in the rule means 501 here, and a rule without an id gets -1.
            const bool warning = (args.flags & kDuplicatesWarn) != 0;
            args.report(warning ? InterpreterW::msgWarning : InterpreterW::msgError,
                        args.messageId >= 1 ? args.messageId + 1 : -1, text);
            if ((args.flags & kDuplicatesError) != 0)
                acceptable = false;
        }
    }
    if (acceptable)
        return true;
    // Repeated words alone can make the value fail, and they have had their message above. The
    // second half of the condition keeps this one from appearing for them.
    if ((args.flags & kReport) != 0 && (noTokens || badToken)) {
        const StrStore list = joinList(quotedAll(args.tokens), L"or");
        const CheckArgs parts{.text1 = args.attribute->name().getString(),
                              .text2 = args.tagName().getString(),
                              .text3 = list.getString()};
        StrStore text = part(CheckMessage::attributeTokenParts, noTokens ? L"no-tokens" : L"bad-tokens", parts);
        const bool none = (args.flags & kNoTokensAllowed) != 0;
        if (args.tokens.size() > 1)
            text.append(part(CheckMessage::attributeTokenParts, none ? L"list-zero" : L"list-one", parts));
        else
            text.append(part(CheckMessage::attributeTokenParts, none ? L"single-empty" : L"single", parts));
        args.report(InterpreterW::msgError, args.messageId, text);
    }
    return false;
}

// True also covers what cannot be judged, such as an unknown property, so false means that the
// value was refused or that the rule lacks its property.
bool checkAttributeValueSyntax(const CheckAttributeValueArgs &args)
{
    if (args.tokens.empty()) {
        args.interpreter->getStatus().setError(MessageId::processCheckAttributeValueWithFlag0x1000Error,
                                               textRow(TextRow::attributeValueFlag1000NeedsValue));
        return false;
    }
    // The pseudo-properties and the keys of their syntax in the row.
    struct Pseudo {
        const wchar_t *name;
        const wchar_t *syntax;
    };
    // Names that stand for a value syntax instead of a real CSS property, each with the key of the
    // text that describes it in messages.
    static const Pseudo pseudos[] = {
        {L"-qor-svg-x-list", L"svg-x-list"},
        {L"-qor-svg-number-list", L"svg-number-list"},
        {L"-qor-length-percentage", L"length-percentage"},
        {L"-qor-svg-paint", L"svg-paint"},
    };
    const StrStore &property = args.tokens[0];
    const Pseudo *pseudo = nullptr;
    if (property.beginsWith(L"-qor-")) {
        for (const Pseudo &p : pseudos)
            if (equalsAsciiNoCase(property.getString(), p.name))
                pseudo = &p;
        // A name with the reserved prefix that is not in the table is let through without a check.
        if (pseudo == nullptr)
            return true;
    }
    const StrStoreEx &value = args.attribute->valueText();
    StrStore trimmed(value);
    trimmed.trimHtmlWhitespace();
    // Starts at 1 because token 0 is the property. With the tokens width and auto, the value "
    // auto " passes here, without the CSS check, since the comparison uses the trimmed text.
    for (size_t i = 1; i < args.tokens.size(); i++)
        if (sameText(args.tokens[i], trimmed, args.caseSensitive()))
            return true;
    if (((args.flags & kEmptyAllowed) != 0 && value.isEmpty()) ||
        ((args.flags & kBlankAllowed) != 0 && trimmed.isEmpty()))
        return true;
    ValEngine *engine = args.interpreter->getEngine();
    const bool inSvg = engine != nullptr && isInSvg(*engine);
    // The untrimmed value goes to the CSS check; the trimmed one serves only the literals and the
    // blank test.
    const CssValueCheck answer = checkValueAsCssProperty(engine, property, value, (args.flags & kReport) != 0, inSvg);
    // A real property that the CSS check does not know says nothing against the value, so the
    // value passes. For one of the names in the table the same answer counts as a failure.
    if (answer == CssValueCheck::valid || (answer == CssValueCheck::unknownProperty && pseudo == nullptr) ||
        answer == CssValueCheck::notAvailable)
        return true;
    if ((args.flags & kReport) != 0) {
        constexpr CheckMessage parts = CheckMessage::attributeSyntaxParts;
        const wchar_t *name = args.attribute->name().getString();
        StrStore text = part(parts, L"head", {.text1 = name});
        if (pseudo != nullptr) {
            StrStore syntax = part(parts, pseudo->syntax);
            // The literals are accepted beside the syntax, so the message shows them as further
            // alternatives, each after a bar.
            for (size_t i = 1; i < args.tokens.size(); i++)
                syntax.append(L" | ").append(args.tokens[i]);
            text.append(part(parts, L"syntax", {.text2 = syntax.getString()}));
            text.append(
                part(parts, equalsAsciiNoCase(pseudo->name, L"-qor-svg-number-list") ? L"number-list" : L"syntax-end"));
        } else {
            text.append(part(parts, L"property", {.text2 = property.getString()}));
            if (inSvg)
                text.append(part(parts, L"svg"));
            text.append(part(parts, L"property-end"));
            // Inside SVG the description is left out unless the flag asks for it.
            if (!inSvg || (args.flags & kDescriptionInSvg) != 0) {
                const StrStore description = cssAttributeSyntaxText(engine, property, value);
                if (description.isNotEmpty())
                    text.append(part(parts, L"description", {.text3 = description.getString()}));
            }
        }
        args.report(InterpreterW::msgError, args.messageId, text);
    }
    return false;
}

bool checkAttributeValueOptions(const CheckAttributeValueArgs &args)
{
    const StrStoreEx &value = args.attribute->valueText();
    // Comes before the test for missing tokens, so a rule without option names raises its error
    // only once a value with a colon turns up.
    if (!value.hasChar(L':'))
        return true;
    if (args.tokens.empty()) {
        args.interpreter->getStatus().setError(MessageId::processCheckAttributeValueWithFlag0x20000Error,
                                               textRow(TextRow::attributeValueFlag20000NeedsValue));
        return false;
    }
    std::vector<StrStore> unknown;
    for (const StrStore &item : splitAtWhitespace(value)) {
        const wchar_t *colon = std::wcschr(item.getString(), L':');
        if (colon == nullptr)
            continue;
        // The colon is part of the prefix, so the rule has to name its options with it: for
        // "size:10" the prefix is "size:", which matches the token "size:" but not "size". With
        // several colons the first one ends the prefix.
        const StrStore prefix(std::wstring(item.getString(), colon + 1).c_str());
        // Each unknown item goes to the front, so the message names the last one first.
        if (!inTokens(args, prefix, false))
            unknown.insert(unknown.begin(), item);
    }
    if (unknown.empty())
        return true;
    if ((args.flags & kReport) != 0) {
        const StrStore found = joinList(quotedAll(unknown), L"and");
        const StrStore known = joinList(quotedAll(args.tokens), L"and");
        const CheckArgs parts{
            .text1 = args.attribute->name().getString(), .text2 = found.getString(), .text3 = known.getString()};
        StrStore text = part(CheckMessage::attributeOptionParts, L"unknown", parts);
        ValEngine *engine = args.interpreter->getEngine();
        if (engine != nullptr && showMoreInfoLinks(*engine))
            text.append(part(CheckMessage::attributeOptionParts, L"known", parts));
        args.report(InterpreterW::msgWarning, args.messageId, text);
    }
    return false;
}

// After leading HTML white space: digits only (sign refused); zero counts unless positive.
bool isUnsignedInteger(const StrStore &value, bool positive)
{
    const wchar_t *s = value.getString();
    while (isHtmlWhitespace(*s))
        s++;
    // Refuses an empty value as well as a sign, because both fail on the first character.
    if (!isDigitChar(*s))
        return false;
    bool nonZero = false;
    for (; *s != 0; s++) {
        if (!isDigitChar(*s))
            return false;
        nonZero = nonZero || *s != L'0';
    }
    // "0" and "000" pass as non-negative but not as positive. Trailing white space fails in the
    // loop above, so "5 " needs the trim flag.
    return !positive || nonZero;
}

// The flags add up to a list of alternatives: the first form that fits accepts the value, and the
// message is composed once all have failed.
bool checkAttributeValueNumber(const CheckAttributeValueArgs &args, const StrStore &value)
{
    const uint32_t flags = args.flags;
    const wchar_t *s = value.getString();
    while (isHtmlWhitespace(*s))
        s++;
    // A leading sign is allowed for this form only; the two unsigned forms refuse it.
    const wchar_t *digits = (*s == L'-' || *s == L'+') ? s + 1 : s;
    if ((flags & kInteger) != 0 && isDigitChar(*digits))
        return true;
    if ((flags & kNonNegative) != 0 && isUnsignedInteger(value, false))
        return true;
    if ((flags & kPositive) != 0 && isUnsignedInteger(value, true))
        return true;
    if ((flags & kEmptyAllowed) != 0 && value.isEmpty())
        return true;
    // Taken from the very start of the value, not after the white space skipped above, so " 5"
    // does not count as beginning with a digit.
    const wchar_t first = value.isEmpty() ? 0 : value.getString()[0];
    if ((flags & kMinusOrDigit) != 0 && (first == L'-' || isDigitChar(first)))
        return true;
    if (inTokens(args, value, args.caseSensitive()))
        return true;
    if ((flags & kReport) == 0)
        return false;
    constexpr CheckMessage entry = CheckMessage::attributeNumberEntries;
    // Built under the same flags as the tests above, so that the message offers exactly what was
    // allowed. A new form needs a test there and an entry here.
    std::vector<StrStore> entries = quotedAll(args.tokens);
    if ((flags & kInteger) != 0)
        entries.push_back(part(entry, L"integer"));
    if ((flags & kNonNegative) != 0)
        entries.push_back(part(entry, L"non-negative"));
    if ((flags & kPositive) != 0)
        entries.push_back(part(entry, L"positive"));
    if ((flags & kMinusOrDigit) != 0) {
        StrStore seen;
        if (first != 0)
            seen.appendChar(first);
        entries.push_back(part(entry, L"minus-or-digit", {.text1 = seen.getString()}));
    }
    constexpr CheckMessage parts = CheckMessage::attributeNumberParts;
    const StrStore list = entries.size() == 1 ? entries[0] : joinList(entries, L"or");
    const CheckArgs texts{
        .text1 = args.attribute->name().getString(), .text2 = value.getString(), .text3 = list.getString()};
    StrStore text = part(parts, L"head", texts);
    text.append(part(parts, entries.size() == 1 ? L"one" : L"many", texts));
    if (args.caseSensitive())
        text.append(part(parts, L"case"));
    text.append(part(parts, entries.size() == 1 ? L"one-end" : L"many-end", texts));
    args.report(InterpreterW::msgError, args.messageId, text);
    return false;
}

TagDis *currentTagDis(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    return engine != nullptr && engine->tagCursor().tag != nullptr ? &engine->tagCursor().tag->tagDis : nullptr;
}

}  // namespace

// checkAttributeValue(flags, message id, category, attribute name, token, ...)
int64_t process_checkAttributeValue(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for process_checkAttributeValue()";
    InterpreterW &interpreter = call.interpreter;
    int64_t flags = 0, id = 0, category = 0;
    StrStore name;
    // Each step reads on from where the one before stopped, so the order is the syntax of the
    // call, and the first failure ends the parsing.
    if (!call.open(context) || !call.argInt(flags) || !call.comma(context) || !call.argInt(id) ||
        !call.comma(context) || !call.argInt(category) || !call.comma(context) || !call.argText(name))
        return 0;
    CheckAttributeValueArgs args;
    while (call.view.acceptComma()) {
        StrStore token;
        if (!call.argText(token))
            return 0;
        // Empty tokens are dropped, so they never count as an allowed literal.
        if (token.isNotEmpty())
            args.tokens.push_back(std::move(token));
    }
    if (!call.close(context))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    args.dis = currentTagDis(interpreter);
    // Reached after the whole call has been read, so the arguments are parsed whether or not there
    // is a tag. From here on, having nothing to check counts as acceptable and gives 1.
    if (engine == nullptr || args.dis == nullptr)
        return 1;
    args.interpreter = &interpreter;
    args.flags = static_cast<uint32_t>(flags);
    args.messageId = static_cast<int32_t>(id);
    // A negative category is turned into 0.
    args.category = category < 0 ? 0 : static_cast<int32_t>(category);
    if (name.isEmpty() && interpreter.isEventMode(kAttributePrograms) && engine->tagCursor().entryIndex >= 1) {
        // In the programs that run for a single attribute an empty name means the attribute under
        // the cursor. Anywhere else it is an error in the rule.
        args.index = engine->tagCursor().entryIndex;
    } else if (name.isEmpty()) {
        interpreter.getStatus().setError(MessageId::attnametosearchforEmptyError,
                                         textRow(TextRow::attributeValueEmptySearchName));
        return 1;
    } else {
        args.index = args.dis->findAtt(name);
    }
    if (args.index < 1 || !args.dis->isValidIndex(static_cast<uint64_t>(args.index)))
        return 1;
    args.attribute = args.dis->getEntry(static_cast<uint64_t>(args.index));
    if (args.attribute == nullptr)
        return 1;
    const uint32_t f = args.flags;
    // The order settles calls that set several mode flags: syntax comes first, then options, then
    // tokens, and the number check takes what is left.
    if ((f & kSyntaxMode) != 0)
        return checkAttributeValueSyntax(args) ? 1 : 0;
    if ((f & kOptionsMode) != 0)
        return checkAttributeValueOptions(args) ? 1 : 0;
    StrStore value(args.attribute->resolvedValue());
    if ((f & kTrim) != 0)
        value.trimHtmlWhitespace();
    if ((f & kFirstWordOnly) != 0) {
        // Leading spaces are stepped over but kept: " left top" is cut to " left", at position 5.
        // Only the space character ends the word, and without one after it there is nothing to
        // cut.
        const wchar_t *s = value.getString();
        const wchar_t *p = s;
        while (*p == L' ')
            p++;
        while (*p != 0 && *p != L' ')
            p++;
        if (*p == L' ')
            value.truncateTo(static_cast<size_t>(p - s));
    }
    if ((f & (kTokenMode | kDuplicatesWarn | kDuplicatesError)) != 0)
        return checkAttributeValueTokens(args, value) ? 1 : 0;
    return checkAttributeValueNumber(args, value) ? 1 : 0;
}

// checkAttributes(flags, name, ...): values that begin or end with white space.
int64_t process_checkAttributes(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for checkAttributes()";
    int64_t flags = 0;
    if (!call.open(context) || !call.argInt(flags))
        return 0;
    std::vector<StrStore> names;
    while (call.view.acceptComma()) {
        StrStore name;
        if (!call.argText(name))
            return 0;
        names.push_back(std::move(name));
    }
    // Without flag 1 the call is parsed but does nothing. The result is 0 on each path, so the
    // message is the only outcome.
    if (!call.close(context) || (flags & 0x1) == 0)
        return 0;
    TagDis *dis = currentTagDis(call.interpreter);
    if (dis == nullptr)
        return 0;
    // Attribute indexes start at 1, so 0 can stand for no attribute found yet.
    int64_t counted = 0, lowest = 0;
    StrStore list;
    const TagDisAtt *only = nullptr;
    for (const StrStore &name : names) {
        const int64_t index = dis->findAtt(name);
        const TagDisAtt *entry = index >= 1 ? dis->getEntry(static_cast<uint64_t>(index)) : nullptr;
        if (entry == nullptr)
            continue;
        const StrStore &written = entry->valueEx();
        // The empty test must come first, as the index of the last character would wrap round for
        // an empty value.
        if (written.isEmpty() ||
            (!isHtmlWhitespace(written.getString()[0]) && !isHtmlWhitespace(written.getString()[written.length() - 1])))
            continue;
        counted++;
        only = entry;
        list.append(quoted(name)).append(L" ");
        if (lowest == 0 || index < lowest)
            lowest = index;
    }
    if (counted == 0)
        return 0;
    list.trimHtmlWhitespace();
    // A single attribute is shown by its name in the tag, without quotes; several are shown as a
    // list of quoted names with spaces between them.
    const wchar_t *shown = counted == 1 ? only->name().getString() : list.getString();
    const wchar_t *count = counted == 1 ? L"one" : L"many";
    LocStore where;
    // The message points at the attribute that comes first in the tag, whatever order the rule
    // names them in.
    dis->getEntry(static_cast<uint64_t>(lowest))->fillValueStartLocation(where);
    const LocStore *place = where.getLine() > 0 ? &where : nullptr;
    if ((flags & 0x2) != 0)
        report(call.interpreter, CheckMessage::attributeValueSpaces, place, {.text1 = shown}, {L"flag", count});
    else
        report(call.interpreter, CheckMessage::attributeValueSpaces, place, {.text1 = shown}, {count});
    return 0;
}

// setValidated(index, marks): -1 marks every attribute.
int64_t process_setValidated(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setValidated()";
    int64_t index = 0, marks = 0;
    if (!call.open(context) || !call.argInt(index))
        return 0;
    TagDis *dis = currentTagDis(call.interpreter);
    const int64_t count = dis != nullptr ? static_cast<int64_t>(dis->count) : 0;
    // The count includes entry 0, the element name, so with a count of 4 the attributes are 1 to
    // 3. Without a tag the count is 0 and any index but -1 is out of range.
    if (index != -1 && (index < 1 || index > count - 1)) {
        call.interpreter.getStatus().setError(98081703, textRow(TextRow::attributeValuesAttributeValueNumberOutRange));
        return 0;
    }
    if (!call.comma(context) || !call.argInt(marks) || !call.close(context))
        return 0;
    // For -1 without a tag the range runs from 1 to -1, so the loop does not start and the null
    // pointer is not used.
    const int64_t first = index == -1 ? 1 : index;
    const int64_t last = index == -1 ? count - 1 : index;
    for (int64_t i = first; i <= last; i++) {
        TagDisAtt *entry = dis->getEntry(static_cast<uint64_t>(i));
        if (entry == nullptr)
            continue;
        // The bits are independent and can be combined. They are the call's own numbering and not
        // that of the entry: 8 in the call sets flag 0x20 there.
        if ((marks & 0x1) != 0)
            entry->setHandled();
        if ((marks & 0x2) != 0)
            entry->setSkipValueCheck(1);
        if ((marks & 0x4) != 0)
            entry->setFlag(0x4);
        if ((marks & 0x8) != 0)
            entry->setFlag(0x20);
    }
    return 0;
}
