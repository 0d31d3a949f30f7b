// What the text after an ampersand is: a known entity name (or one known in another case), an
// acceptable numeric reference; and the resolution of every reference of a text, plainly,
// keeping the source places of each character, or in place.
#include <cwchar>
#include <vector>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "config/ValidatorConfigClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "engine/ValueLocation.h"
#include "engine/chars/CharacterRuleState.h"
#include "engine/chars/CharacterRules.h"
#include "text/CharacterReferenceTables.h"
#include "text/CharacterReferences.h"
#include "text/CharacterValidity.h"

namespace {

// Out flags of checkNumericReference.
constexpr uint32_t kNumericC1 = 0x1;
constexpr uint32_t kNumericUpperX = 0x2;
constexpr uint32_t kNumericHex = 0x4;
constexpr uint32_t kNumericValidCharacter = 0x8;
constexpr uint32_t kNumericNeverAllowed = 0x10;

// Resolution modes.
constexpr uint32_t kCountUnresolved = 0x2;
constexpr uint32_t kMakeList = 0x4;
constexpr uint32_t kCountResolved = 0x10;
constexpr uint32_t kDecoderBits = 0x8 | 0x40 | 0x80;
constexpr uint32_t kXmlNamesMode = 0x20;

// Above every code point, so that a long run of digits saturates instead of wrapping.
constexpr int64_t kSaturated = 0x7FFFFFFF;

// 1 a name of the list equal also in case, 2 only ignoring case (spelling: the last such
// entry), 0 none.
int matchEntityList(const wchar_t *const *list, const wchar_t *name, const wchar_t **spelling)
{
    int answer = 0;
    for (const wchar_t *const *entry = list; (*entry)[0] != 0; ++entry) {
        if (!equalsAsciiNoCase(*entry, name))
            continue;
        if (std::wcscmp(*entry, name) == 0)
            return 1;
        *spelling = *entry;
        answer = 2;
    }
    return answer;
}

const wchar_t *const kXmlEntityNames[] = {L"amp", L"lt", L"gt", L"apos", L"quot", L""};

// The HTML 4 names (the Latin-1, symbol and special lists, in that order) by the ASCII fold of
// their first character, each group in list order: a reference's name is compared with the few
// names of its group instead of some 250.
class Html4EntityIndex {
public:
    Html4EntityIndex()
    {
        for (const wchar_t *const *list : {Html4Latin1EntityNames, Html4SymbolEntityNames, Html4SpecialEntityNames})
            for (const wchar_t *const *entry = list; (*entry)[0] != 0; ++entry)
                groups[groupOf((*entry)[0])].push_back(*entry);
    }

    // What a pass over the three lists in turn with matchEntityList answers: 1 when a name is
    // equal also in case, else 2 with the last name equal ignoring case in spelling, else 0.
    int match(const wchar_t *name, const wchar_t **spelling) const
    {
        int answer = 0;
        for (const wchar_t *entry : groups[groupOf(name[0])]) {
            if (!equalsAsciiNoCase(entry, name))
                continue;
            if (std::wcscmp(entry, name) == 0)
                return 1;
            *spelling = entry;
            answer = 2;
        }
        return answer;
    }

private:
    // A first character beyond ASCII is matched only by itself: those names share the last group.
    static size_t groupOf(wchar_t first)
    {
        return static_cast<uint32_t>(first) < 0x80 ? static_cast<size_t>(asciiToLower(first)) : 0x80;
    }

    std::vector<const wchar_t *> groups[0x81];
};

const Html4EntityIndex &html4EntityIndex()
{
    static const Html4EntityIndex index;
    return index;
}

uint32_t decoderOptions(uint32_t mode)
{
    uint32_t options = mode & kDecoderBits;
    if ((mode & kXmlNamesMode) != 0)
        options |= referenceXmlNamesOnly;
    return options;
}

// Where resolution writes: a plain text, or a located one.
struct PlainSink {
    StrStore &out;
    void text(const wchar_t *chars, const StrStoreEx *, int64_t from, int64_t to)
    {
        out.append(chars + from, static_cast<size_t>(to - from));
    }
    void resolved(const StrStore &characters, const LocStore &) { out.append(characters); }
};

// A source without places gives a text without places.
struct LocatedSink {
    StrStoreEx &out;
    void text(const wchar_t *chars, const StrStoreEx *source, int64_t from, int64_t to)
    {
        if (to <= from)
            return;
        if (source != nullptr)
            out.appendRange(*source, from, to - 1, 0);
        else
            out.StrStore::append(chars + from, to - from);
    }
    void resolved(const StrStore &characters, const LocStore &where)
    {
        if (where.isValid())
            out.appendRangeWithLoc(characters.getString(), characters.getString() + characters.length() - 1, where);
        else
            out.StrStore::append(characters);
    }
};

}  // namespace

uint32_t runEntityFlags(const ValEngine &engine)
{
    if (engine.charRules().entityFlagsRead)
        return engine.charRules().entityFlags;
    return engine.run().config != nullptr ? static_cast<uint32_t>(engine.run().config->validator.entityFlags) : 0;
}

int findEntityName(const ValEngine &engine, const wchar_t *name, StrStore *spelling, uint32_t *flags)
{
    try {
        if (spelling != nullptr)
            spelling->clear();
        if (flags != nullptr)
            *flags = 0;
        if (name == nullptr)
            return 0;
        const wchar_t *found = nullptr;
        int remembered = 0;
        if (isPolyglotMode(engine)) {
            remembered = matchEntityList(kXmlEntityNames, name, &found);
            if (remembered == 1)
                return 1;
        } else {
            remembered = html4EntityIndex().match(name, &found);
            if (remembered == 1)
                return 1;
        }
        // Polyglot documents know the XML names only. A spelling from the HTML 4 lists is kept:
        // "Amp" is better answered with "amp" than with its HTML5 twin "AMP".
        const wchar_t *html5Spelling = nullptr;
        if (!isPolyglotMode(engine) && isHtml5OnlyEntityName(name, &html5Spelling)) {
            if (flags != nullptr)
                *flags |= 0x1;
            return 1;
        }
        if (found == nullptr && html5Spelling != nullptr && !isPolyglotMode(engine))
            found = html5Spelling;
        if (found != nullptr) {
            if (spelling != nullptr)
                spelling->setString(found);
            return 2;
        }
        return remembered;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findEntityNameFault, e);
    }
}

bool isQuotTypo(const ValEngine &engine, const wchar_t *name)
{
    try {
        if (name == nullptr || std::wcsstr(name, L"quot") == nullptr)
            return false;
        StrStore changed(name);
        changed.replaceAll(L"quot", L"quo");
        return referenceStatus(engine, changed.getString(), nullptr) == 1;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isQuotTypoFault, e);
    }
}

bool checkNumericReference(const ValEngine &engine, const wchar_t *text, uint32_t *flags, int64_t *codePoint)
{
    try {
        uint32_t out = 0;
        if (flags != nullptr)
            *flags = 0;
        if (codePoint != nullptr)
            *codePoint = -1;
        if (text == nullptr || text[0] != L'#')
            return false;
        const wchar_t *p = text + 1;
        bool hex = false;
        if (*p == L'x' || *p == L'X') {
            hex = true;
            out |= kNumericHex;
            if (*p == L'X') {
                out |= kNumericUpperX;
                if (flags != nullptr)
                    *flags = out;
                if (isXmlSyntax(engine))
                    return false;
            }
            p++;
        }
        if (flags != nullptr)
            *flags = out;
        if (*p == 0)
            return false;
        int64_t value = 0;
        for (; *p != 0; p++) {
            int digit;
            if (*p >= L'0' && *p <= L'9')
                digit = *p - L'0';
            else if (hex && *p >= L'a' && *p <= L'f')
                digit = *p - L'a' + 10;
            else if (hex && *p >= L'A' && *p <= L'F')
                digit = *p - L'A' + 10;
            else
                return false;
            value = value > (kSaturated - digit) / (hex ? 16 : 10) ? kSaturated : value * (hex ? 16 : 10) + digit;
        }
        const uint32_t entityFlags = runEntityFlags(engine);
        if (hex && !hasOption(entityFlags, EntityFlag::hexReferences))
            return false;
        if (codePoint != nullptr)
            *codePoint = value;
        if (value == 9 || value == 10)
            return true;
        // A carriage return is a character of XML and of the SGML character set of HTML 4; only
        // the HTML syntax of current HTML (and so polyglot markup) refuses a reference to it.
        if (value == 13 && !isPolyglotMode(engine) && (isXmlMode(engine) || !isHtml5OrNoDocType(engine)))
            return true;
        bool accepted = false;
        if (value >= 128 && value <= 159) {
            out |= kNumericC1;
        } else if (value < 0 || value > 0x10FFFF) {
            // refused
        } else if (isControlOrNonchar(static_cast<uint32_t>(value)) || isSurrogate(static_cast<uint32_t>(value))) {
            out |= kNumericNeverAllowed;
        } else if (hasOption(entityFlags, EntityFlag::anyReference)) {
            accepted = true;
        } else if (isValidCharacter(static_cast<uint32_t>(value))) {
            out |= kNumericValidCharacter;
            accepted = hasOption(entityFlags, EntityFlag::unicodeReferences);
        }
        if (flags != nullptr)
            *flags = out;
        return accepted;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkNumericReferenceFault, e);
    }
}

bool findDecodableAmpersand(const ValEngine &engine, const wchar_t *text, const wchar_t **position)
{
    if (text == nullptr)
        return false;
    for (const wchar_t *p = std::wcschr(text, L'&'); p != nullptr; p = std::wcschr(p + 1, L'&')) {
        const wchar_t *resume = nullptr;
        if (!isBareAmpersand(engine, p, &resume)) {
            if (position != nullptr)
                *position = p;
            return true;
        }
    }
    return false;
}

// Resolves the character references inside a text in one pass; source gives the
// places of the characters when the text has them.
template <class Sink>
static int64_t resolveInto(const ValEngine &engine, const wchar_t *chars, int64_t length, const StrStoreEx *source,
                           Sink &sink, ValueLocationList *unresolvedList, uint32_t mode, uint32_t nameEndOptions,
                           bool listUnresolved, int64_t &resolved)
{
    const uint32_t options = decoderOptions(mode);
    int64_t unresolved = 0;
    int64_t pending = 0;
    StrStore character;
    for (int64_t i = 0; i < length; i++) {
        if (chars[i] != L'&')
            continue;
        const wchar_t *resume = nullptr;
        if (isBareAmpersand(engine, chars + i, &resume))
            continue;
        sink.text(chars, source, pending, i);
        pending = i;
        character.clear();
        size_t consumed = 0;
        int32_t status = 0;
        if (decodeCharacterReference(character, chars + i + 1, &consumed, options, &status)) {
            LocStore where;
            if (source != nullptr) {
                source->getLocation(where, i, 0);
                where.setLength(static_cast<int64_t>(consumed) + 1);
            }
            sink.resolved(character, where);
            resolved++;
            i += static_cast<int64_t>(consumed);
            pending = i + 1;
            continue;
        }
        // The reference stays as written.
        const size_t at = static_cast<size_t>(i);
        size_t end = at;
        int64_t nameLength = 0;
        getReferenceNameEnd(chars, &at, &end, &nameLength, nameEndOptions);
        bool known = false;
        if (end > at && chars[end] == L';') {
            StrStore name;
            name.append(chars + at + 1, end - at - 1);
            // A numeric reference the decoder refuses may still be one the page's own syntax
            // allows (a carriage return in XHTML and HTML 4).
            known = (status & 0x1) == 0 ? isKnownReference(engine, name.getString())
                                        : checkNumericReference(engine, name.getString(), nullptr, nullptr);
        }
        if (known)
            continue;
        unresolved++;
        if (listUnresolved && unresolvedList != nullptr) {
            LocStore where;
            if (source != nullptr) {
                source->getLocation(where, i, 0);
                where.setLength(nameLength);
            }
            StrStore reference;
            reference.append(chars + at, nameLength > 0 ? static_cast<size_t>(nameLength) : 1);
            unresolvedList->add(where, reference.getString());
        }
    }
    if (resolved > 0)
        sink.text(chars, source, pending, length);
    return unresolved;
}

namespace {

int64_t answerByMode(uint32_t mode, int64_t unresolved, int64_t resolved)
{
    if ((mode & kCountUnresolved) != 0)
        return unresolved;
    if ((mode & kCountResolved) != 0)
        return resolved;
    return 0;
}

}  // namespace

// resolveReferences over a text that may have source places (source, else null).
static int64_t resolvePlain(const ValEngine &engine, const StrStore &text, const StrStoreEx *source, StrStore &out,
                            ValueLocationList *unresolved, uint32_t *flags, uint32_t mode)
{
    if (flags != nullptr)
        *flags = 0;
    if (!findDecodableAmpersand(engine, text.getString(), nullptr)) {
        if (&out != &text)
            out.setString(text.getString());
        if (flags != nullptr)
            *flags |= 0x1;
        return (mode & (kCountUnresolved | kCountResolved)) != 0 ? 0 : 1;
    }
    StrStore result;
    PlainSink sink{result};
    int64_t resolved = 0;
    const bool list = unresolved != nullptr || (mode & kMakeList) != 0;
    const int64_t open = resolveInto(engine, text.getString(), static_cast<int64_t>(text.length()),
                                     source != nullptr && source->hasLocData() ? source : nullptr, sink, unresolved,
                                     mode, 2, list, resolved);
    if (resolved > 0)
        out.move(result);
    else if (&out != &text)
        out.setString(text.getString());
    return answerByMode(mode, open, resolved);
}

int64_t resolveReferences(ValEngine &engine, const StrStore &text, StrStore &out, ValueLocationList *unresolved,
                          uint32_t *flags, uint32_t mode)
{
    return resolvePlain(engine, text, nullptr, out, unresolved, flags, mode);
}

int64_t resolveReferencesEx(ValEngine &engine, const StrStoreEx &text, StrStoreEx &out, ValueLocationList *unresolved,
                            uint32_t mode)
{
    if (!findDecodableAmpersand(engine, text.getString(), nullptr)) {
        if (&out != &text)
            out = text;
        return (mode & (kCountUnresolved | kCountResolved)) != 0 ? 0 : 1;
    }
    StrStoreEx result;
    LocatedSink sink{result};
    int64_t resolved = 0;
    const bool list = unresolved != nullptr || (mode & kMakeList) != 0;
    const int64_t open = resolveInto(engine, text.getString(), static_cast<int64_t>(text.length()),
                                     text.hasLocData() ? &text : nullptr, sink, unresolved, mode, 0, list, resolved);
    if (resolved > 0)
        out = std::move(result);
    else if (&out != &text)
        out = text;
    return answerByMode(mode, open, resolved);
}

int64_t resolveReferencesInPlace(ValEngine &engine, StrStore &text, uint32_t mode)
{
    uint32_t decoderMode = mode & (kCountUnresolved | kCountResolved | 0x8 | kXmlNamesMode);
    return resolveReferences(engine, text, text, nullptr, nullptr, decoderMode);
}

// ---- Attribute values: resolved on entry ----

uint64_t resolveAttributeValue(ValEngine &engine, const StrStoreEx &value, StrStore &resolved,
                               ValueLocationList &locations, uint32_t &resultFlags)
{
    uint32_t mode = kCountUnresolved | kMakeList | 0x40;
    if (isXmlSyntax(engine))
        mode |= 0x80;
    if (isPolyglotMode(engine))
        mode |= kXmlNamesMode;
    uint32_t flags = 0;
    const int64_t count = resolvePlain(engine, value, &value, resolved, &locations, &flags, mode);
    resultFlags |= flags & 0x1;
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

void resolveAttributeValueLenient(ValEngine &engine, const StrStoreEx &value, StrStoreEx &out)
{
    uint32_t mode = 0x40;
    if (isXmlSyntax(engine))
        mode |= 0x80;
    if (isPolyglotMode(engine))
        mode |= kXmlNamesMode;
    resolveReferencesEx(engine, value, out, nullptr, mode);
}
