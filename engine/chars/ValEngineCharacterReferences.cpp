// Character references in document text: which ampersands start one, whether the reference is
// acceptable, and one message per bad reference with the most useful hint that can be found
// (a case-corrected name, a missing semicolon or number sign, a control character written
// otherwise, or advice to escape the ampersand). The hint builder also serves invalid
// references inside attribute values.
#include <cwchar>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "engine/html/HtmlRun.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/CharacterReferenceTables.h"
#include "text/CharacterReferences.h"
#include "text/CharacterValidity.h"

// Takes a reference through three stages: isBareAmpersand decides whether the ampersand can start
// one, checkReferenceName accepts or rejects the name, and composeInvalidReference builds the
// message around a hint from suggestReference. validateCharacterReference drives this for document
// text, while reportInvalidReferenceInValue goes straight to suggestReference for an attribute
// value. A name is tried as a number first, then through findEntityName, then in the configured
// entity table, which polyglot mode does not consult when accepting names. suggestReference
// repeats that lookup through referenceStatus, which reports nothing. Message id and type travel
// by reference into suggestReference, which may replace both or cancel the message.
static bool checkReferenceName(ValEngine &engine, const wchar_t *name, LocStore &location, const wchar_t *display,
                               bool coldFusion, uint32_t *flags);
static void reportCaseMismatch(ValEngine &engine, const wchar_t *display, const wchar_t *suggestion,
                               const LocStore *location);
// Message types of these: 16 error, 8 warning, 64 message, 256 none.
static void composeInvalidReference(ValEngine &engine, StrStore &text, const StrStore &reference, int32_t &msgId,
                                    int32_t &type);
// msgId and type are in-out: the caller sets defaults and each branch overwrites only what it
// needs, so an untouched value keeps the caller's choice. attribute is null for document text.
// hint comes back as a string only when there is advice to add, so callers test isString() before
// reading it.
static void suggestReference(ValEngine &engine, VarStore &hint, const StrStore &reference, int32_t &msgId,
                             const wchar_t *attribute, int32_t &type);

namespace {

constexpr int32_t kTypeError = InterpreterW::msgError;
constexpr int32_t kTypeWarning = InterpreterW::msgWarning;
constexpr int32_t kTypeMessage = InterpreterW::msgMessage;
// Tested as a bit by the callers of the hint builder; when it is set they drop the message
// altogether.
constexpr int32_t kTypeNone = InterpreterW::msgNone;

constexpr int kCharacterReferenceKind = 3;  // the outline's counter of character references
// Longest part of a name that checkReferenceName quotes in its messages; the lookups still use the
// whole name.
constexpr size_t kDisplayLimit = 20;
constexpr int64_t kNewHtml5ReferenceLimit = 3;
// Ceiling for leadingNumber. It lies above 0x10FFFF, so an overflowing reference is still seen as
// too big, and it fits uint32_t, so the later casts do not change it.
constexpr int64_t kSaturated = 0x7FFFFFFF;
// The message id of a reference to a surrogate code point.
constexpr int32_t kSurrogateReferenceId = MessageId::kSurrogateReferenceIdId;

bool isNameCharacter(wchar_t c)
{
    // ASCII ranges only, so an accented letter ends the run and the result does not depend on the
    // locale.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

// The value of the leading digits of the base; saturates instead of wrapping.
int64_t leadingNumber(const wchar_t *p, int base)
{
    // Reading stops at the first character that is no digit of the base, so "12ab" gives 12 in
    // base 10 and 0x12AB in base 16.
    int64_t value = 0;
    bool any = false;
    for (;; p++) {
        int digit;
        if (*p >= L'0' && *p <= L'9')
            digit = *p - L'0';
        else if (base == 16 && *p >= L'a' && *p <= L'f')
            digit = *p - L'a' + 10;
        else if (base == 16 && *p >= L'A' && *p <= L'F')
            digit = *p - L'A' + 10;
        else
            break;
        any = true;
        // The test is made before multiplying. In base 10, 214748364 followed by 7 gives exactly
        // 2147483647, while followed by 8 the limit is 214748363 and the value saturates. Once
        // saturated it stays so, whatever digits follow.
        value = value > (kSaturated - digit) / base ? kSaturated : value * base + digit;
    }
    // -1 marks "no digits at all", which must stay distinct from a real zero such as "&#0;".
    return any ? value : -1;
}

bool allOf(const StrStore &text, bool (*test)(wchar_t))
{
    // Empty text fails, so callers that go on to leadingNumber never turn its -1 into a huge
    // unsigned code point.
    if (text.isEmpty())
        return false;
    for (const wchar_t *p = text.getString(); *p != 0; p++)
        if (!test(*p))
            return false;
    return true;
}

bool isDecimal(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool isHex(wchar_t c)
{
    return isDecimal(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}
bool isZero(wchar_t c)
{
    return c == L'0';
}

// The first legacy name (recognised without ';') that the text begins with, else null.
const wchar_t *legacyPrefix(const wchar_t *text)
{
    // An empty name ends the table. The first match in table order wins, not the longest, so the
    // order of the table decides which name is suggested. The comparison is case-sensitive only as
    // far as beginsWith is.
    for (const wchar_t *const *name = LegacyReferenceNames; (*name)[0] != 0; ++name)
        if (beginsWith(text, *name))
            return *name;
    return nullptr;
}

// An entity entry counts when its category is on; a category of kind 1 ("(all)") always is.
bool isActiveEntity(const CfgStore &cfg, const TagStore &entry)
{
    const int32_t category = entry.getCategory();
    return cfg.isCategoryEnabled(category) || cfg.getEntryKind(CfgStore::categories, category) == 1;
}

// A shared sentence by name.
const wchar_t *sentence(const wchar_t *name)
{
    return MessageTable::sentence(name);
}

// Appends the sentence with its placeholders filled.
void appendSentence(StrStore &out, const wchar_t *name, const MessageTable::Args &args)
{
    MessageTable::compose(out, MessageTable::sentence(name), args);
}

// The arguments of a sentence that quotes one or two texts, whole even where they hold a NUL.
MessageTable::Args quoting(const StrStore &text1, const StrStore *text2 = nullptr)
{
    // The arguments only point into the texts, so both must outlive the compose call and stay
    // unchanged until then.
    MessageTable::Args args;
    args.text1 = text1.getString();
    args.text1Length = text1.length();
    if (text2 != nullptr) {
        args.text2 = text2->getString();
        args.text2Length = text2->length();
    }
    return args;
}

}  // namespace

// ---- Which ampersands start a reference ----

bool isBareAmpersand(const ValEngine &engine, const wchar_t *ampersand, const wchar_t **resume)
{
    // Only HTML5 rules outside XML syntax tolerate a plain ampersand. In every other mode each
    // ampersand counts as the start of a reference and goes through the full check.
    if (engine.docType().html5Rules == 0 || isXmlSyntax(engine) ||
        hasOption(runEntityFlags(engine), EntityFlag::strictAmpersand))
        return false;
    const wchar_t *run = ampersand + 1;
    const wchar_t *p = run;
    while (isNameCharacter(*p))
        p++;
    // Nothing alphanumeric follows. "&#" may begin a numeric reference and is left to the full
    // check; "& " or "&&" is plain text, and resume stays on the ampersand itself.
    if (p == run) {
        if (*p == L'#')
            return false;
        if (resume != nullptr)
            *resume = ampersand;
        return true;
    }
    // A semicolon right after the run makes it a reference, even if the name is unknown, so that a
    // misspelt name is still reported.
    if (*p == L';')
        return false;
    if (p - run >= 2 && isAsciiLetter(run[0]) && legacyPrefix(run) != nullptr)
        return false;
    // resume is set to the last character of the run, not past it: for "&xyz " it points at the z.
    if (resume != nullptr)
        *resume = p - 1;
    return true;
}

// ---- The reference in document text ----

const wchar_t *validateCharacterReference(ValEngine &engine, const wchar_t *lineStart, const wchar_t *ampersand,
                                          int64_t lineColumn)
{
    // The returned pointer tells the outcome: the semicolon of an accepted reference, the
    // ampersand itself when the reference is rejected or unchecked, or the resume position of a
    // bare ampersand.
    try {
        const wchar_t *resume = nullptr;
        if (isBareAmpersand(engine, ampersand, &resume))
            return resume;
        // Once the store is full, nothing more can be reported.
        if (!canContinue(engine))
            return ampersand;
        LocStore location = engine.places().current;
        // Adding 1 turns the offset into a column: with lineColumn 0, an ampersand at offset 4 is
        // placed in column 5.
        location.setColumn(lineColumn + (ampersand - lineStart) + 1);
        const wchar_t *end = ampersand + 1;
        // The scan also stops at the next ampersand, so in "&a&b;" the semicolon is not credited
        // to the first reference.
        while (*end != 0 && *end != L';' && *end != L' ' && *end != L'&')
            end++;
        // No semicolon was found before a space, another ampersand or the end of the text. Only
        // HTML documents get a message for this; other kinds leave quietly.
        if (*end != L';') {
            if (engine.run().documentKind != ValEngine::kindHtml)
                return ampersand;
            const size_t start = 0;
            size_t last = 0;
            int64_t nameLength = 0;
            getReferenceNameEnd(ampersand, &start, &last, &nameLength, 0);
            // When no name can be measured, the location covers everything up to the stop
            // character, but the quoted reference on the next lines shrinks to the ampersand
            // alone.
            location.setLength(nameLength >= 1 ? nameLength : end - ampersand);
            StrStore reference;
            reference.append(ampersand, nameLength >= 1 ? nameLength : 1);
            int32_t msgId = MessageId::validateCharacterReferenceId;
            int32_t type = kTypeError;
            StrStore text;
            composeInvalidReference(engine, text, reference, msgId, type);
            // The hint builder may have set the type to none, in which case the tip is withheld
            // along with the message.
            if ((type & kTypeNone) == 0) {
                addMessage(*engine.getInterpreter(), 1, msgId, type, 0, text, &location);
                addInfoMessage(engine, InfoMessage::ampersandTip);
            }
            return ampersand;
        }
        location.setLength(end - ampersand + 1);
        StrStore name;
        name.append(ampersand + 1, end - ampersand - 1);
        uint32_t flags = 0;
        // checkReferenceName has already reported what it rejects, so nothing is added here. An
        // empty name, as in "&;", is rejected there without a message.
        if (!checkReferenceName(engine, name.getString(), location, nullptr, true, &flags))
            return ampersand;
        // The apos note takes precedence: while this feature is on, "apos" never reaches the HTML5
        // branch, even when its own note is no longer shown because the count has passed 1.
        if (isFeatureNote2(engine) && name.equals(L"apos")) {
            if (addInfoText(engine, L"aposcharentityusedmsg") == 1) {
                StrStore text(sentence(L"charref-apos"));
                text.appendShownTimesNote(1);
                // Falls under the count returned by addInfoText, so the warning appears only when
                // that count is exactly 1.
                addMessage(*engine.getInterpreter(), 1, MessageId::validateCharacterReferenceMessage, kTypeWarning, 5,
                           text, &location);
            }
        } else if ((flags & 0x1) != 0 &&
                   addInfoText(engine, L"newHTML5charrefused_msgcount") <= kNewHtml5ReferenceLimit) {
            // Severity starts as a message, becomes an error when run flag 1 is set for a doctype
            // that is not HTML5, and otherwise a warning under output flag 0x800. The error is
            // decided first so that the output flag cannot lower it. The id changes along with the
            // severity.
            int32_t type = kTypeMessage;
            int32_t msgId = MessageId::validateCharacterReferenceId2;
            if (isRunFlag1(engine) && !isHtml5OrNoDocType(engine)) {
                type = kTypeError;
                msgId = MessageId::validateCharacterReferenceId3;
            }
            if (isOutputFlag0x800(engine) && type != kTypeError) {
                type = kTypeWarning;
                msgId = MessageId::validateCharacterReferenceId4;
            }
            StrStore text;
            appendSentence(text, L"charref-new-html5", quoting(name));
            StrStore advice;
            getEntityCompatibilityAdvice(advice, name);
            text.appendWord(advice);
            MessageTable::composeWord(text, sentence(L"charref-new-html5-shown"), {.int1 = kNewHtml5ReferenceLimit});
            addMessage(*engine.getInterpreter(), 1, msgId, type, 25, text, &location);
        }
        // Reached only by accepted references, so rejected ones and bare ampersands are not
        // counted.
        if (StructureStore *outline = structure(engine))
            outline->incrementTypeCounter(kCharacterReferenceKind);
        return end;
    } catch (const Exception &e) {
        StrStore text(L"2011041101 in validateCharacterReference(): ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

// ---- Names ----

static bool checkReferenceName(ValEngine &engine, const wchar_t *name, LocStore &location, const wchar_t *display,
                               bool coldFusion, uint32_t *flags)
{
    try {
        // Cleared before any return, so the caller can read the flags whatever the result.
        if (flags != nullptr)
            *flags = 0;
        if (name == nullptr || name[0] == 0)
            return false;
        // ColdFusion writes a literal number sign inside cfoutput as a doubled one, so "&##169;"
        // there is checked as "#169". The recursive call passes false for coldFusion, which limits
        // this to one round.
        if (coldFusion && std::wcsstr(name, L"##") != nullptr) {
            const StructureStore *outline = structure(engine);
            bool inside = false;
            // The walk goes up from the current node and stops at the node without a parent, whose
            // own tag name is not tested.
            for (const ZrNodeClass *node = outline != nullptr ? outline->getCurrentNode() : nullptr;
                 node != nullptr && node->getParent() != nullptr; node = node->getParent())
                if (node->getTagName() != nullptr && node->getTagName()->equalsNoCase(L"cfoutput")) {
                    inside = true;
                    break;
                }
            if (inside) {
                StrStore single(name);
                single.replaceAll(L"##", L"#");
                return checkReferenceName(engine, single.getString(), location, display, false, flags);
            }
        }
        StrStore shown(display != nullptr ? display : name);
        if (shown.length() > kDisplayLimit)
            shown.truncateTo(kDisplayLimit);
        // Other document kinds get the same true or false answer, only without messages.
        const bool report = engine.run().documentKind == ValEngine::kindHtml;
        // Wraps the shortened name as "&name;" before composing, so the hint is worked out from
        // the shortened text too, and always as a reference that had its semicolon.
        auto reportComposed = [&](int32_t msgId) {
            StrStore reference(L"&");
            reference.append(shown).appendChar(L';');
            int32_t type = kTypeError;
            StrStore text;
            composeInvalidReference(engine, text, reference, msgId, type);
            if ((type & kTypeNone) == 0)
                addMessage(*engine.getInterpreter(), 1, msgId, type, 0, text, &location);
        };

        uint32_t numeric = 0;
        const bool numericOk = checkNumericReference(engine, name, &numeric, nullptr);
        // These flag bits are tested before numericOk because they override it: bit 0x1 is
        // accepted only under the c1References option, and bit 0x10 is always rejected.
        if ((numeric & 0x1) != 0) {
            if (hasOption(runEntityFlags(engine), EntityFlag::c1References))
                return true;
            if (report)
                reportComposed(MessageId::checkReferenceNameId);
            return false;
        }
        if ((numeric & 0x10) != 0) {
            if (report)
                reportComposed(MessageId::checkReferenceNameId2);
            return false;
        }
        if (numericOk)
            return true;

        StrStore variant;
        uint32_t lookupFlags = 0;
        // A result of 1 is an exact match. A result of 2 means that only another spelling in upper
        // and lower case exists, and variant then holds it.
        const int lookup = findEntityName(engine, name, &variant, &lookupFlags);
        if (lookup == 1) {
            if (flags != nullptr)
                *flags |= lookupFlags & 0x1;
            return true;
        }

        bool tableHasName = false;
        if (!isPolyglotMode(engine) && engine.run().cfg != nullptr) {
            StrStore suggestion;
            const int64_t count = engine.run().cfg->getCount(CfgStore::entities);
            // Entries that differ only in case lie next to each other, so the loop starts at the
            // first and ends at the first name that no longer matches. Inactive entries are passed
            // over but still set tableHasName. An exact active entry accepts the name at once;
            // otherwise the last active spelling becomes the suggestion.
            for (int64_t at = engine.run().cfg->searchForNameFirst(CfgStore::entities, name);
                 at >= 0 && at < count && equalsAsciiNoCase(engine.run().cfg->nameTextAt(CfgStore::entities, at), name);
                 at++) {
                tableHasName = true;
                const TagStore *entry = engine.run().cfg->getEntry(CfgStore::entities, CfgStore::byPosition, at);
                if (entry == nullptr || !isActiveEntity(*engine.run().cfg, *entry))
                    continue;
                if (std::wcscmp(engine.run().cfg->nameTextAt(CfgStore::entities, at), name) == 0)
                    return true;
                suggestion.setString(engine.run().cfg->nameTextAt(CfgStore::entities, at));
            }
            // The name is in the table, but not in this spelling or not in an active category. The
            // variant from findEntityName is preferred over the table's suggestion; with neither,
            // a null suggestion makes the message say that the reference is inactive.
            if (tableHasName) {
                if (report)
                    reportCaseMismatch(engine, shown.getString(),
                                       lookup == 2 ? variant.getString()
                                                   : (suggestion.isNotEmpty() ? suggestion.getString() : nullptr),
                                       nullptr);
                return false;
            }
        }
        if (report) {
            // Writes into the caller's location, but only when it has no length yet;
            // validateCharacterReference has always set one.
            if (location.getLength() <= 0) {
                const size_t start = 0;
                size_t last = 0;
                int64_t length = 0;
                getReferenceNameEnd(shown.getString(), &start, &last, &length, 1);
                location.setLength(length);
            }
            // From the most specific message to the least: a known spelling in other case, then
            // numeric flag 0x8 with its own error, then the general message with whatever hint can
            // be found.
            if (lookup == 2)
                printErrorArgs(engine, EngineError::referenceCaseMismatch, &location, shown.getString(),
                               variant.getString());
            else if ((numeric & 0x8) != 0)
                printError_Text(engine, EngineError::unicodeNumericReference, shown.getString(), L"", 0, 0, location);
            else
                reportComposed(-1);
        }
        return false;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkReferenceNameFault, e);
    }
}

bool isKnownReference(const ValEngine &engine, const wchar_t *name)
{
    try {
        if (name == nullptr)
            return false;
        // Numeric forms are tested first, so they are accepted in polyglot mode as well, ahead of
        // its short list of names.
        if (checkNumericReference(engine, name, nullptr, nullptr))
            return true;
        if (isPolyglotMode(engine)) {
            // Polyglot mode accepts just the five names predefined by XML, in exact case, and
            // consults no table.
            for (const wchar_t *known : {L"amp", L"lt", L"gt", L"apos", L"quot"})
                if (std::wcscmp(known, name) == 0)
                    return true;
            return false;
        }
        if (findEntityName(engine, name, nullptr, nullptr) == 1)
            return true;
        if (engine.run().cfg == nullptr)
            return false;
        const int64_t count = engine.run().cfg->getCount(CfgStore::entities);
        for (int64_t at = engine.run().cfg->searchForNameFirst(CfgStore::entities, name);
             at >= 0 && at < count && equalsAsciiNoCase(engine.run().cfg->nameTextAt(CfgStore::entities, at), name);
             at++) {
            const TagStore *entry = engine.run().cfg->getEntry(CfgStore::entities, CfgStore::byPosition, at);
            // Needs exact case and an active category together. The loop goes on after a mismatch
            // because a later neighbour may have the right spelling.
            if (entry != nullptr && std::wcscmp(engine.run().cfg->nameTextAt(CfgStore::entities, at), name) == 0 &&
                isActiveEntity(*engine.run().cfg, *entry))
                return true;
        }
        return false;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isKnownReferenceFault, e);
    }
}

int referenceStatus(const ValEngine &engine, const wchar_t *name, StrStore *value)
{
    try {
        // Returns 0 for unknown, 1 for acceptable as written and 2 for a match in other case.
        // value is left empty for 0, holds the name itself for 1 and the suggested spelling for 2.
        if (value != nullptr)
            value->clear();
        if (name == nullptr)
            return 0;
        if (isKnownReference(engine, name)) {
            if (value != nullptr)
                value->setString(name);
            return 1;
        }
        StrStore variant;
        if (findEntityName(engine, name, &variant, nullptr) == 2) {
            if (value != nullptr)
                value->move(variant);
            return 2;
        }
        if (engine.run().cfg != nullptr) {
            const int64_t count = engine.run().cfg->getCount(CfgStore::entities);
            // Takes the first active entry of the group that matches without regard to case,
            // whereas checkReferenceName keeps the last, so the two may suggest different
            // spellings.
            for (int64_t at = engine.run().cfg->searchForNameFirst(CfgStore::entities, name);
                 at >= 0 && at < count && equalsAsciiNoCase(engine.run().cfg->nameTextAt(CfgStore::entities, at), name);
                 at++) {
                const TagStore *entry = engine.run().cfg->getEntry(CfgStore::entities, CfgStore::byPosition, at);
                if (entry != nullptr && isActiveEntity(*engine.run().cfg, *entry)) {
                    if (value != nullptr)
                        value->setString(engine.run().cfg->nameTextAt(CfgStore::entities, at));
                    return 2;
                }
            }
        }
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::referenceStatusFault, e);
    }
}

static void reportCaseMismatch(ValEngine &engine, const wchar_t *display, const wchar_t *suggestion,
                               const LocStore *location)
{
    // Without a usable suggestion the name is known but switched off, which calls for the other
    // message.
    if (suggestion != nullptr && suggestion[0] != 0)
        printErrorArgs(engine, EngineError::referenceCaseMismatch, location, display, suggestion);
    else
        printErrorArgs(engine, EngineError::inactiveCharacterReference, location, display);
}

// ---- Messages and hints ----

static void composeInvalidReference(ValEngine &engine, StrStore &text, const StrStore &reference, int32_t &msgId,
                                    int32_t &type)
{
    // The hint is asked for even when the caller will drop the message, because only that call
    // decides type and msgId.
    text.clear();
    appendSentence(text, L"charref-invalid", quoting(reference));
    VarStore hint;
    suggestReference(engine, hint, reference, msgId, nullptr, type);
    if (hint.isString() && hint.getString().isNotEmpty())
        text.appendChar(L' ').append(hint.getString());
}

static void suggestReference(ValEngine &engine, VarStore &hintValue, const StrStore &reference, int32_t &msgId,
                             const wchar_t *attribute, int32_t &type)
{
    hintValue.clear();
    StrStore hint;
    bool hasHint = false;
    // Every exit goes through this, so hintValue stays cleared unless a branch has set hasHint. It
    // moves the hint away, so hint must not be used afterwards.
    auto done = [&]() {
        if (hasHint)
            hintValue.setStrStoreMove(hint);
    };
    const bool moreInfo = showMoreInfoLinks(engine);
    const bool xmlSyntax = isXmlSyntax(engine);

    // Two working forms are kept: r without its semicolon, and body without the ampersand as well.
    // "&copy;" gives "&copy" and "copy". hadSemicolon remembers what was cut off, since many
    // branches depend on it.
    StrStore r(reference);
    const bool hadSemicolon = r.endsWithChar(L';');
    if (hadSemicolon)
        r.removeLast(1);
    StrStore body(r.beginsWithChar(L'&') ? r.getString() + 1 : r.getString());
    StrStore suggestion;
    const int status = referenceStatus(engine, body.getString(), &suggestion);
    int64_t codePoint = -1;

    // Run flag 1 raises the default to an error, but branches below can still set a warning or
    // none.
    if (isRunFlag1(engine))
        type = kTypeError;

    const bool numeric = r.beginsWith(L"&#");
    if (numeric) {
        // "&#x41" is read from index 3 in base 16 and gives 65; "&#65" is read from index 2 in
        // base 10 and gives the same. With no digits codePoint stays -1, and the range tests below
        // are skipped.
        const bool hex = r.length() >= 3 && (r.getString()[2] == L'x' || r.getString()[2] == L'X');
        codePoint = leadingNumber(r.getString() + (hex ? 3 : 2), hex ? 16 : 10);
        // XML allows only a lowercase x. The corrected form is offered as a replacement only if it
        // passes the numeric check; otherwise the general rule stands alone.
        if (xmlSyntax && r.beginsWith(L"&#X") && engine.run().documentKind == ValEngine::kindHtml) {
            type = kTypeError;
            hint.setString(sentence(L"charref-hex-x-lowercase"));
            hasHint = true;
            StrStore changed(body);
            changed.replaceAll(L"#X", L"#x");
            if (checkNumericReference(engine, changed.getString(), nullptr, nullptr)) {
                MessageTable::Args args = quoting(changed, &body);
                args.int1 = codePoint;
                appendSentence(hint, L"charref-hex-x-use", args);
            }
            return done();
        }
    }

    if (status == 2) {
        msgId = MessageId::suggestReferenceId;
        type = kTypeError;
        hint.clear();
        appendSentence(hint, L"charref-case-sensitive", quoting(suggestion));
        hasHint = true;
        return done();
    }

    // Catches the programming style of hexadecimal: "&#0x41" was read above as decimal 0 and is
    // now read again from index 4 as 65. If "#x41" were not acceptable, the corrected codePoint
    // would still serve the range tests below, which would otherwise see a zero.
    if (r.beginsWithNoCase(L"&#0X")) {
        codePoint = leadingNumber(r.getString() + 4, 16);
        StrStore digits(r.getString() + 4);
        StrStore candidate(L"#x");
        candidate.append(digits);
        if (checkNumericReference(engine, candidate.getString(), nullptr, nullptr)) {
            hint.clear();
            appendSentence(hint, L"charref-should-be-hex", quoting(digits));
            if (moreInfo)
                hint.appendWord(sentence(L"charref-hex-format"));
            hasHint = true;
            type = kTypeError;
            msgId = MessageId::suggestReferenceId2;
            return done();
        }
    }

    if (!hadSemicolon) {
        if (numeric) {
            msgId = MessageId::suggestReferenceId3;
            type = kTypeError;
            // A reference made only of zeros would still be invalid with a semicolon, so "&#0"
            // passes on to the control character hint, keeping the id and type set here.
            if (!allOf(StrStore(r.getString() + 2), isZero)) {
                hint.clear();
                appendSentence(hint, L"charref-numeric-semicolon", quoting(r));
                hasHint = true;
                return done();
            }
        } else if (status == 1) {
            // The name is acceptable as written, so the missing semicolon is the only thing wrong.
            msgId = MessageId::suggestReferenceId4;
            type = kTypeError;
            hint.clear();
            appendSentence(hint, L"charref-add-semicolon", quoting(r));
            if (moreInfo)
                hint.appendWord(sentence(L"charref-encode-ampersand"));
            hasHint = true;
            return done();
        }
    }

    // When there is no note for this reference, the search for a hint goes on, but the error type
    // and id set here remain unless a later branch replaces them.
    if (isPolyglotMode(engine)) {
        msgId = MessageId::suggestReferenceId5;
        type = kTypeError;
        polyglotReferenceNote(engine, hint, r.getString());
        if (hint.isNotEmpty()) {
            hasHint = true;
            return done();
        }
    }

    if (codePoint >= 0) {
        const bool title = attribute != nullptr && equalsAsciiNoCase(attribute, L"title");
        // Carriage return is handled before the control range, which would otherwise catch it,
        // because its id depends on where it stands: in a title attribute or not, and as an error
        // when run flag 1 is set for an attribute.
        if (codePoint == 13) {
            if (attribute != nullptr && isRunFlag1(engine)) {
                msgId = title ? MessageId::suggestReferenceId6 : MessageId::suggestReferenceId7;
                type = kTypeError;
            } else {
                msgId = title ? MessageId::suggestReferenceId8 : MessageId::suggestReferenceId9;
            }
            hint.setString(sentence(L"charref-carriage-return"));
            hasHint = true;
            return done();
        }
        // Tab (9), line feed (10) and form feed (12) are left out, so they get no control
        // character hint.
        if (codePoint < 32 && codePoint != 9 && codePoint != 10 && codePoint != 12) {
            msgId = MessageId::suggestReferenceId10;
            hint.setString(sentence(L"charref-c0-control"));
            hasHint = true;
            return done();
        }
        if (isSurrogate(static_cast<uint32_t>(codePoint))) {
            msgId = kSurrogateReferenceId;
            hint.setString(MessageTable::sentence(L"surrogate-reference"));
            hasHint = true;
            return done();
        }
        // The upper bound keeps values beyond Unicode out of this test, so that they can reach the
        // "too big" hint at the end.
        if (codePoint <= 0x10FFFF && isNoncharacter(static_cast<uint32_t>(codePoint))) {
            msgId = MessageId::suggestReferenceId11;
            hint.setString(sentence(L"charref-noncharacter"));
            hasHint = true;
            return done();
        }
        if (xmlSyntax && !isPolyglotMode(engine)) {
            // XML syntax without XML mode: whatever passed the tests above is not reported at all,
            // even where run flag 1 had made it an error.
            if (!isXmlMode(engine)) {
                type = kTypeNone;
                return done();
            }
            if (codePoint == 127) {
                msgId = MessageId::suggestReferenceId12;
                hint.setString(sentence(L"charref-del-xhtml"));
                hasHint = true;
                type = kTypeWarning;
                return done();
            }
            // The range skips 133, which the next test leaves unreported; its neighbours on both
            // sides get a warning.
            if ((codePoint >= 128 && codePoint <= 132) || (codePoint >= 134 && codePoint <= 159)) {
                msgId = MessageId::suggestReferenceId13;
                hint.clear();
                appendSentence(hint, L"charref-c1-xhtml", {.int1 = codePoint});
                hasHint = true;
                type = kTypeWarning;
                return done();
            }
            if (codePoint == 133) {
                type = kTypeNone;
                return done();
            }
        }
        if (codePoint == 127) {
            hint.setString(sentence(L"charref-del-html"));
            hasHint = true;
            return done();
        }
        // Must come before the range starting at 129, since 128 has its own sentence about the
        // euro sign.
        if (codePoint == 128) {
            hint.setString(sentence(L"charref-euro"));
            hasHint = true;
            return done();
        }
        // These numbers are often meant as Windows-1252 bytes. There 150 is the en dash, U+2013,
        // so "&#150;" can be answered with 8211. A negative mapping leaves only the general
        // sentence.
        if (codePoint >= 129 && codePoint <= 159 && !hasOption(runEntityFlags(engine), EntityFlag::c1References)) {
            hint.setString(sentence(L"charref-c1-html"));
            const int32_t mapped = windows1252CodePoint(static_cast<int32_t>(codePoint));
            if (mapped >= 0)
                appendSentence(hint, L"charref-c1-consider", {.int1 = mapped});
            hasHint = true;
            return done();
        }
    }

    // "&169;" looks like "&#169;" without its number sign. Body still begins with "#" in a real
    // numeric reference, so those fail isDecimal here. Five digits keep the value at 99999 or
    // below.
    if (hadSemicolon && body.length() <= 5 && allOf(body, isDecimal) &&
        isValidCharacter(static_cast<uint32_t>(leadingNumber(body.getString(), 10)))) {
        hint.clear();
        appendSentence(hint, L"charref-number-sign", quoting(body));
        hasHint = true;
        return done();
    }
    // "&A9;" suggests "&#xA9;". Decimal is tried first, so "&2019;" is taken as 2019 if that is a
    // valid character, and not as hexadecimal. Short names made only of the letters a to f can
    // match here as well.
    if (hadSemicolon && body.length() <= 4 && allOf(body, isHex) &&
        isValidCharacter(static_cast<uint32_t>(leadingNumber(body.getString(), 16)))) {
        hint.clear();
        appendSentence(hint, L"charref-hex-prefix", quoting(body));
        hasHint = true;
        return done();
    }
    // Without the hexReferences option the advice below would not fit, so the message goes out
    // without a hint.
    if (body.beginsWithNoCase(L"#x") && !hasOption(runEntityFlags(engine), EntityFlag::hexReferences))
        return done();
    if (isPolyglotMode(engine)) {
        polyglotReferenceNote(engine, hint, body.getString());
        if (hint.isNotEmpty()) {
            hasHint = true;
            return done();
        }
    }
    // Catches confusion with "quot" in the names of curly quotes: "&ldquot;" becomes "ldquo",
    // which is suggested only if it is acceptable exactly as written.
    if (body.containsNoCase(L"quot")) {
        StrStore changed(body);
        changed.replaceAllNoCase(L"quot", L"quo");
        if (referenceStatus(engine, changed.getString(), nullptr) == 1) {
            hint.clear();
            appendSentence(hint, L"charref-should-be", quoting(changed));
            hasHint = true;
            return done();
        }
    }
    if (const wchar_t *legacy = legacyPrefix(body.getString())) {
        msgId = MessageId::suggestReferenceId14;
        StrStore named(L"&");
        named.append(legacy);
        hint.clear();
        appendSentence(hint, L"charref-add-semicolon", quoting(named));
        if (moreInfo)
            hint.appendWord(sentence(L"charref-encode-ampersand"));
        hasHint = true;
        return done();
    }

    // Advice on the ampersand itself.
    StrStore extra;
    // The attribute picks the advice, and for href and names beginning with "on" also the id,
    // which is set even when no longer hints are wanted. An alt attribute outside XML syntax gets
    // the general advice below.
    bool hasExtra = false;
    if (attribute != nullptr) {
        if (equalsAsciiNoCase(attribute, L"alt")) {
            if (xmlSyntax && moreInfo) {
                extra.setString(sentence(L"charref-ampersand-alt"));
                hasExtra = true;
            }
        } else if (equalsAsciiNoCase(attribute, L"href")) {
            msgId = isPolyglotMode(engine) ? MessageId::suggestReferenceId15 : MessageId::suggestReferenceId16;
            if (moreInfo) {
                extra.setString(sentence(L"charref-ampersand-href"));
                hasExtra = true;
            }
        } else if (beginsWithAsciiNoCase(attribute, L"on")) {
            msgId = MessageId::suggestReferenceId17;
            if (moreInfo) {
                extra.setString(sentence(L"charref-ampersand-handler"));
                hasExtra = true;
            }
        }
    }
    if (!hasExtra && moreInfo) {
        extra.setString(sentence(L"charref-ampersand-literal"));
        if (xmlSyntax)
            extra.append(sentence(L"charref-ampersand-example"));
    }
    // Without this setting the hint stays empty and the reader sees just the basic sentence.
    if (moreInfo) {
        // A complete numeric reference is wrong in its number, not its ampersand, so extra is not
        // used. A saturated value lands in the "too big" case.
        if (numeric && hadSemicolon) {
            hint.setString(
                sentence(codePoint > 0x10FFFF ? L"charref-code-point-too-big" : L"charref-code-point-unknown"));
        } else {
            hint.setString(sentence(L"charref-ampersand-unescaped"));
            hint.append(extra);
        }
        hasHint = true;
    }
    done();
}

void reportInvalidReferenceInValue(ValEngine &engine, MessageClass &message, int32_t &msgId, const LocStore *location,
                                   const wchar_t *attribute, const StrStore *reference)
{
    // Without a reference no hint is sought, and the message goes out as an error under the
    // caller's id.
    int32_t type = kTypeError;
    VarStore hint;
    if (reference != nullptr)
        suggestReference(engine, hint, *reference, msgId, attribute, type);
    // Leaves before the shared text buffer or the message record is touched, so the caller's
    // message stays as it was.
    if ((type & kTypeNone) != 0)
        return;
    // The text is built in the engine's shared buffer, and the fill calls below are not handed it
    // as an argument, so it must be complete before them.
    engine.messageTexts().text.clear();
    if (!isPolyglotMode(engine)) {
        // A rule variable can put its own text in front of the message; values that are not
        // strings are ignored, and polyglot mode skips it.
        if (SymbolValueEntry *prefix = ruleVariables(engine).find(L"checkentinattvalprepend")) {
            if (const StrStore *text = prefix->value.getStringIfString())
                engine.messageTexts().text.append(*text);
        }
    }
    MessageTable::Args args = reference != nullptr ? quoting(*reference) : MessageTable::Args{};
    // Only the reference carries an explicit length here; the attribute name is passed as a plain
    // pointer.
    args.text2 = attribute;
    appendSentence(engine.messageTexts().text, L"charref-invalid-in-value", args);

    if (hint.isString() && hint.getString().isNotEmpty())
        engine.messageTexts().text.appendChar(L' ').append(hint.getString());
    // Any type other than error is filled as a warning.
    if (type == kTypeError)
        fillAsError(engine, location, &message);
    else
        fillAsWarning(engine, location, &message);
    // After filling, which starts the record without an id.
    if (msgId > 0)
        message.setMsgId(msgId);
}
