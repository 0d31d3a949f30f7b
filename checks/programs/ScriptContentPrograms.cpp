// Program 125: what a script element holds, read at its end tag. A script fetched by its src
// runs none of its own text, so that text may only document it; an import map is a JSON object
// of module specifier maps.
#include <cstddef>
#include <string>
#include <string_view>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/EngineServices.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/VarArray.h"

namespace {

constexpr size_t kAllDocumentation = static_cast<size_t>(-1);

bool isDocumentationSpace(wchar_t c)
{
    // The parser has turned every CR into a line feed; one left in text stands for a line end too.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// The source line of the text's character at the index, -1 when unknown.
int64_t lineAt(const StrStoreEx &text, size_t index)
{
    return text.hasLocData() ? text.locationAt(static_cast<int64_t>(index), 0).getLine() : -1;
}

// Where the text stops being script documentation (white space, block comments and line
// comments), or kAllDocumentation. The tree joins a script's lines with spaces, so a line
// comment ends where the characters' places move to a later line (without places, at the end).
// A last line without its line feed is taken as ended.
size_t firstUndocumented(const StrStoreEx &text)
{
    const wchar_t *chars = text.getString();
    const size_t length = text.length();
    size_t i = 0;
    while (i < length) {
        const wchar_t c = chars[i];
        if (isDocumentationSpace(c)) {
            i++;
        } else if (c == L'/' && i + 1 < length && chars[i + 1] == L'*') {
            size_t end = i + 2;
            while (end + 1 < length && !(chars[end] == L'*' && chars[end + 1] == L'/'))
                end++;
            if (end + 1 >= length)
                return i;
            i = end + 2;
        } else if (c == L'/' && i + 1 < length && chars[i + 1] == L'/') {
            const int64_t line = lineAt(text, i);
            i += 2;
            while (i < length && chars[i] != L'\n') {
                const int64_t here = isDocumentationSpace(chars[i]) ? -1 : lineAt(text, i);
                if (line >= 0 && here > line)
                    break;
                i++;
            }
        } else {
            return i;
        }
    }
    return kAllDocumentation;
}

// The import map's rules, walked over its JSON value. The value is read from a copy of the text
// placed at column 1 of one line, so that a value's column less one is its index in the text: a
// key has no place of its own, and an empty object is told from an empty array by its bracket.
// Nothing is said unless the whole text is JSON, whose faults the JSON check reports.
class ImportMapRules {
public:
    ImportMapRules(InterpreterW &interpreter, const StrStoreEx &text)
        : interpreter(interpreter), text(text), chars(text.getString()), length(text.length())
    {}

    void run()
    {
        if (length == 0)
            return;
        StrStoreEx indexed(static_cast<const StrStore &>(text));
        indexed.setBaseLoc(LocStore(1, 1));
        JsonReader reader;
        reader.cursor = indexed.getString();
        reader.source = &indexed;
        JsonVarStore map;
        if (!map.parseJson(reader, false))
            return;
        const wchar_t *end = reader.cursor;
        while (isWhitespaceChar(*end))
            end++;
        if (static_cast<size_t>(end - indexed.getString()) != length || !isWellFormed(map, 0))
            return;
        if (!isObject(map)) {
            say(CheckMessage::importMapNotObject, startOf(map), {});
            return;
        }
        forEachMember(map, [&](std::wstring_view key, const JsonVarStore &value, size_t keyAt) {
            if (key == L"imports") {
                if (isObjectValue(value, L"imports"))
                    specifierMap(value);
            } else if (key == L"scopes") {
                if (!isObjectValue(value, L"scopes"))
                    return;
                forEachMember(value, [&](std::wstring_view, const JsonVarStore &scope, size_t) {
                    if (!isObject(scope))
                        say(CheckMessage::importMapScopeNotObject, startOf(scope), {});
                    else
                        specifierMap(scope);
                });
            } else if (key == L"integrity") {
                if (!isObjectValue(value, L"integrity"))
                    return;
                forEachMember(value, [&](std::wstring_view specifier, const JsonVarStore &metadata, size_t) {
                    if (!metadata.isString())
                        say(CheckMessage::importMapIntegrityNotString, startOf(metadata),
                            {.text1 = messageText(specifier).c_str()});
                });
            } else {
                say(CheckMessage::importMapUnknownKey, keyAt, {.text1 = messageText(key).c_str()});
            }
        });
    }

private:
    static constexpr int kMaxDepth = 64;

    InterpreterW &interpreter;
    const StrStoreEx &text;
    const wchar_t *chars;
    size_t length;

    void say(CheckMessage message, size_t at, const CheckArgs &args)
    {
        LocStore place;
        text.getLocation(place, static_cast<int64_t>(at < length ? at : length), 1);
        report(interpreter, message, &place, args);
    }

    // A decoded key as a message shows it: the escapes of line ends and tabs as spaces.
    static std::wstring messageText(std::wstring_view key)
    {
        std::wstring shown(key);
        for (wchar_t &c : shown)
            if (c == L'\b' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r')
                c = L' ';
        return shown;
    }

    static std::wstring_view textOf(const StrStore *string)
    {
        return string == nullptr ? std::wstring_view() : std::wstring_view(string->getString(), string->size());
    }

    // The value's first recorded character: a container's first after its opening bracket and
    // white space (its closing bracket when empty).
    static size_t firstOf(const JsonVarStore &value)
    {
        return static_cast<size_t>(value.getLocationPtr()->getColumn() - 1);
    }

    size_t closerOf(const JsonVarStore &value) const
    {
        return firstOf(value) + static_cast<size_t>(value.getLocationPtr()->getLength()) - 1;
    }

    size_t backOverSpace(size_t at) const
    {
        while (at > 0 && isWhitespaceChar(chars[at - 1]))
            at--;
        return at;
    }

    // Where the value's text begins: a container's at its opening bracket.
    size_t startOf(const JsonVarStore &value) const
    {
        const size_t first = firstOf(value);
        return value.isArray() ? backOverSpace(first) - 1 : first;
    }

    bool isObject(const JsonVarStore &value) const { return value.isArray() && chars[closerOf(value)] == L'}'; }

    // A value of the map's top level that must be an object; says so when it is not.
    bool isObjectValue(const JsonVarStore &value, const wchar_t *name)
    {
        if (isObject(value))
            return true;
        say(CheckMessage::importMapValueNotObject, startOf(value), {.text1 = name});
        return false;
    }

    // The opening quote of the key before the member's value. Inside the key a quote is escaped,
    // so that an odd run of backslashes stands before it.
    size_t keyBefore(const JsonVarStore &value) const
    {
        size_t at = backOverSpace(backOverSpace(startOf(value)) - 1) - 1;
        while (at-- > 0) {
            if (chars[at] != L'"')
                continue;
            size_t backslashes = 0;
            while (backslashes < at && chars[at - 1 - backslashes] == L'\\')
                backslashes++;
            if (backslashes % 2 == 0)
                return at;
        }
        return 0;
    }

    // Every value has its place, nothing deeper than the rules read, and no container closes
    // after a comma, which the reader lets pass.
    bool isWellFormed(const JsonVarStore &value, int depth) const
    {
        if (depth > kMaxDepth || value.getLocationPtr() == nullptr)
            return false;
        const VarArray *array = value.getArray();
        if (array == nullptr)
            return true;
        const size_t closer = closerOf(value);
        if (closer >= length || (closer != firstOf(value) && chars[backOverSpace(closer) - 1] == L','))
            return false;
        // An object's members are its elements too, one for each key.
        for (uint64_t k = 0; k < array->getCount(); k++) {
            const JsonVarStore *element = value.elementAt(k);
            if (element == nullptr || !isWellFormed(*element, depth + 1))
                return false;
        }
        return true;
    }

    // Calls member(key, value, where the key begins) for each member of an object, in the order
    // the keys first stand in the text; a repeated key is met once, with its last value.
    template <typename Member>
    void forEachMember(const JsonVarStore &object, Member member) const
    {
        const VarArray &array = *object.getArray();
        for (uint64_t k = 0; k < array.keyCount(); k++) {
            const VarArrayKey &key = *array.getKeyAt(k);
            const JsonVarStore *value = key.index >= 0 ? object.elementAt(static_cast<uint64_t>(key.index)) : nullptr;
            if (value != nullptr)
                member(textOf(&key.text), *value, keyBefore(*value));
        }
    }

    static bool isUrlLike(std::wstring_view address)
    {
        if (address.starts_with(L"/") || address.starts_with(L"./") || address.starts_with(L"../"))
            return true;
        // An absolute URL begins with its scheme: an ASCII letter, then letters, digits, "+", "-", ".".
        size_t k = 0;
        while (k < address.size() &&
               ((address[k] >= L'a' && address[k] <= L'z') || (address[k] >= L'A' && address[k] <= L'Z') ||
                (k > 0 && ((address[k] >= L'0' && address[k] <= L'9') || address[k] == L'+' || address[k] == L'-' ||
                           address[k] == L'.'))))
            k++;
        return k > 0 && k < address.size() && address[k] == L':';
    }

    // A module specifier map: non-empty keys, each mapped to a URL-like string, a key ending in
    // "/" to one ending in "/".
    void specifierMap(const JsonVarStore &map)
    {
        forEachMember(map, [&](std::wstring_view specifier, const JsonVarStore &address, size_t keyAt) {
            if (specifier.empty())
                say(CheckMessage::importMapEmptySpecifier, keyAt, {});
            const std::wstring_view url = textOf(address.getStringIfString());
            if (!address.isString() || !isUrlLike(url))
                say(CheckMessage::importMapBadAddress, startOf(address), {.text1 = messageText(specifier).c_str()});
            else if (specifier.ends_with(L'/') && !url.ends_with(L'/'))
                say(CheckMessage::importMapSlashMismatch, startOf(address), {.text1 = messageText(specifier).c_str()});
        });
    }
};

}  // namespace

namespace checks {

int64_t runProgram125(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !interpreter.isEventMode(InterpreterW::programEndTag))
        return 0;
    const ZrNodeClass *script = currentNodeLastChild(*engine);
    if (script == nullptr || !script->isElement() || script->getTagName() == nullptr ||
        !script->getTagName()->equalsNoCase(L"script", 6))
        return 0;
    StrStoreEx text;
    int state = 0;
    if (script->findAttributeNoCaseWcs(L"src", 0) == nullptr) {
        // The caller asks only for a script of type importmap without src.
        script->getTextContent(&text, 1, &state);
        ImportMapRules(interpreter, text).run();
        return 0;
    }
    // Comments keep their delimiters (0x40): "<!--" documents nothing.
    script->getTextContent(&text, 0x41, &state);
    const size_t at = firstUndocumented(text);
    if (at == kAllDocumentation)
        return 0;
    LocStore place;
    text.getLocation(place, static_cast<int64_t>(at), 1);
    report(interpreter, CheckMessage::scriptSrcWithContents, &place);
    return 0;
}

}  // namespace checks
