// Program 125: what a script element holds, read at its end tag. A script fetched by its src
// runs none of its own text, so that text may only document it.
#include <cstddef>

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

}  // namespace

namespace checks {

int64_t runProgram125(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !interpreter.isEventMode(InterpreterW::programEndTag))
        return 0;
    const ZrNodeClass *script = currentNodeLastChild(*engine);
    if (script == nullptr || !script->isElement() || script->getTagName() == nullptr ||
        !script->getTagName()->equalsNoCase(L"script", 6) || script->findAttributeNoCaseWcs(L"src", 0) == nullptr)
        return 0;
    StrStoreEx text;
    int state = 0;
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
