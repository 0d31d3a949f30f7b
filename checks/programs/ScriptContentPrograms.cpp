// Program 125: what a script element holds, read at its end tag. A script fetched by its src
// runs none of its own text, so that text may only document it; an import map is a JSON object
// of module specifier maps.
#include <cstddef>
#include <string>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "engine/EngineServices.h"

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

// The import map's JSON, read only as deep as its rules reach; anything deeper is skipped with
// a depth limit. A syntax fault stops the scan quietly: the JSON check reports it.
class ImportMapScan {
public:
    ImportMapScan(InterpreterW &interpreter, const StrStoreEx &text)
        : interpreter(interpreter), text(text), chars(text.getString()), length(text.length())
    {}

    // Reports only when the whole text scans: a first pass says nothing.
    void run()
    {
        quiet = true;
        if (!scan())
            return;
        quiet = false;
        i = 0;
        scan();
    }

private:
    static constexpr int kMaxDepth = 64;

    InterpreterW &interpreter;
    const StrStoreEx &text;
    const wchar_t *chars;
    size_t length;
    size_t i = 0;
    bool quiet = false;

    // The whole text as an import map; false at a syntax fault.
    bool scan()
    {
        skipSpace();
        if (i >= length)
            return false;
        const size_t first = i;
        if (chars[i] != L'{') {
            if (!skipValue(0) || !atEndAfterSpace())
                return false;
            say(CheckMessage::importMapNotObject, first, {});
            return true;
        }
        const bool read = members([&](const std::wstring &key, size_t keyAt) {
            if (key == L"imports") {
                if (i < length && chars[i] != L'{') {
                    say(CheckMessage::importMapValueNotObject, i, {.text1 = L"imports"});
                    return skipValue(1);
                }
                return specifierMap();
            }
            if (key == L"scopes") {
                return objectValue(L"scopes", [&](const std::wstring &, size_t) {
                    if (i < length && chars[i] != L'{') {
                        say(CheckMessage::importMapScopeNotObject, i, {});
                        return skipValue(2);
                    }
                    return specifierMap();
                });
            }
            if (key == L"integrity") {
                return objectValue(L"integrity", [&](const std::wstring &specifier, size_t) {
                    if (i < length && chars[i] != L'"')
                        say(CheckMessage::importMapIntegrityNotString, i, {.text1 = specifier.c_str()});
                    return skipValue(2);
                });
            }
            say(CheckMessage::importMapUnknownKey, keyAt, {.text1 = key.c_str()});
            return skipValue(1);
        });
        return read && atEndAfterSpace();
    }

    void say(CheckMessage message, size_t at, const CheckArgs &args)
    {
        if (quiet)
            return;
        LocStore place;
        text.getLocation(place, static_cast<int64_t>(at < length ? at : length), 1);
        report(interpreter, message, &place, args);
    }

    void skipSpace()
    {
        while (i < length && (chars[i] == L' ' || chars[i] == L'\t' || chars[i] == L'\n' || chars[i] == L'\r'))
            i++;
    }

    bool atEndAfterSpace()
    {
        skipSpace();
        return i >= length;
    }

    // A string at i, its escapes decoded into out.
    bool readString(std::wstring &out)
    {
        if (i >= length || chars[i] != L'"')
            return false;
        out.clear();
        for (i++; i < length; i++) {
            wchar_t c = chars[i];
            if (c == L'"') {
                i++;
                return true;
            }
            if (c == L'\\') {
                if (++i >= length)
                    return false;
                c = chars[i];
                if (c == L'u') {
                    if (i + 4 >= length)
                        return false;
                    unsigned value = 0;
                    for (int k = 1; k <= 4; k++) {
                        const wchar_t h = chars[i + static_cast<size_t>(k)];
                        const int digit = h >= L'0' && h <= L'9'   ? h - L'0'
                                          : h >= L'a' && h <= L'f' ? h - L'a' + 10
                                          : h >= L'A' && h <= L'F' ? h - L'A' + 10
                                                                   : -1;
                        if (digit < 0)
                            return false;
                        value = value * 16 + static_cast<unsigned>(digit);
                    }
                    i += 4;
                    c = static_cast<wchar_t>(value);
                } else if (c == L'n' || c == L'r' || c == L't' || c == L'b' || c == L'f') {
                    c = L' ';
                }
            }
            out.push_back(c);
        }
        return false;
    }

    bool skipValue(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        skipSpace();
        if (i >= length)
            return false;
        std::wstring ignored;
        switch (chars[i]) {
        case L'"': return readString(ignored);
        case L'{': return members([&](const std::wstring &, size_t) { return skipValue(depth + 1); });
        case L'[': {
            i++;
            skipSpace();
            if (i < length && chars[i] == L']') {
                i++;
                return true;
            }
            while (true) {
                if (!skipValue(depth + 1))
                    return false;
                skipSpace();
                if (i < length && chars[i] == L',') {
                    i++;
                    continue;
                }
                if (i < length && chars[i] == L']') {
                    i++;
                    return true;
                }
                return false;
            }
        }
        default:
            while (i < length && chars[i] != L',' && chars[i] != L'}' && chars[i] != L']' && chars[i] != L' ' &&
                   chars[i] != L'\t' && chars[i] != L'\n' && chars[i] != L'\r')
                i++;
            return true;
        }
    }

    // The members of the object at i; each call finds i at the member's value.
    template <typename Member>
    bool members(Member member)
    {
        i++;
        skipSpace();
        if (i < length && chars[i] == L'}') {
            i++;
            return true;
        }
        std::wstring key;
        while (true) {
            skipSpace();
            const size_t keyAt = i;
            if (!readString(key))
                return false;
            skipSpace();
            if (i >= length || chars[i] != L':')
                return false;
            i++;
            skipSpace();
            if (!member(key, keyAt))
                return false;
            skipSpace();
            if (i < length && chars[i] == L',') {
                i++;
                continue;
            }
            if (i < length && chars[i] == L'}') {
                i++;
                return true;
            }
            return false;
        }
    }

    // A top-level value that must be an object, whose members each call reads.
    template <typename Member>
    bool objectValue(const wchar_t *name, Member member)
    {
        if (i < length && chars[i] != L'{') {
            say(CheckMessage::importMapValueNotObject, i, {.text1 = name});
            return skipValue(1);
        }
        return members(member);
    }

    static bool isUrlLike(const std::wstring &address)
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
    bool specifierMap()
    {
        return members([&](const std::wstring &specifier, size_t keyAt) {
            if (specifier.empty())
                say(CheckMessage::importMapEmptySpecifier, keyAt, {});
            const size_t valueAt = i;
            std::wstring address;
            if (i < length && chars[i] == L'"') {
                if (!readString(address))
                    return false;
                if (!isUrlLike(address))
                    say(CheckMessage::importMapBadAddress, valueAt, {.text1 = specifier.c_str()});
                else if (specifier.ends_with(L"/") && !address.ends_with(L"/"))
                    say(CheckMessage::importMapSlashMismatch, valueAt, {.text1 = specifier.c_str()});
                return true;
            }
            say(CheckMessage::importMapBadAddress, valueAt, {.text1 = specifier.c_str()});
            return skipValue(3);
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
        ImportMapScan(interpreter, text).run();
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
