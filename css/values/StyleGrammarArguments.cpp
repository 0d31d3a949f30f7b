// The @property "syntax" descriptor's string: read in one pass, character by character.
#include "css/values/StyleGrammarArguments.h"

#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/CssString.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"

namespace {

// data/css/property-ids.cssids: the descriptor whose messages carry the reference link.
constexpr uint32_t kSyntaxDescriptorId = CssPropertyId::syntax;

// Names are stored with their brackets because dataTypeName() compares the whole slice from "<" to
// ">". The comparison is exact, so "<Length>" or "< length >" counts as an unknown type. The null
// entry ends the scan.
const wchar_t *const kDataTypes[] = {L"<length>",       L"<number>",         L"<percentage>", L"<length-percentage>",
                                     L"<color>",        L"<image>",          L"<url>",        L"<integer>",
                                     L"<angle>",        L"<time>",           L"<resolution>", L"<transform-function>",
                                     L"<custom-ident>", L"<transform-list>", L"<string>",     nullptr};

// Words a custom identifier must not be. They are compared as whole names and without regard to
// ASCII case, so "Inherit" is refused while "inherit-all" passes.
const wchar_t *const kReservedWords[] = {L"inherit",      L"initial", L"unset", L"revert",
                                         L"revert-layer", L"default", nullptr};

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// A leading hyphen is let through here; component() separately refuses a hyphen followed by a
// digit.
bool isNameStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'-' || c == L'_' || c > 0xA0;
}

bool isNameChar(wchar_t c)
{
    return isNameStart(c) || (c >= L'0' && c <= L'9');
}

// Holds references and a view but owns nothing, so the declaration, the token and the characters
// behind the text must outlive it. run() moves pos forward through the text, and each component
// starts where the last one stopped.
class SyntaxReader {
public:
    SyntaxReader(StyleObject &declaration, const StyleValueToken &token, std::wstring_view text, size_t offset,
                 bool placed)
        : declaration(declaration), token(token), text(text), offset(offset), placed(placed)
    {}

    bool run()
    {
        size_t begin = 0, end = text.size();
        while (begin < end && isSpace(text[begin]))
            ++begin;
        while (end > begin && isSpace(text[end - 1]))
            --end;
        // Only the end is cut off. Leading spaces stay in the text and are skipped through pos, so
        // that pos still counts from the original first character, which report() needs for its
        // columns.
        text = text.substr(0, end);
        pos = begin;
        // An empty string, or one of spaces alone, is no syntax.
        if (begin == end)
            return false;
        // The star is valid only on its own. In "* | <length>" it reaches component(), which
        // refuses it as neither "<" nor the start of a name.
        if (text.substr(begin) == L"*")
            return true;
        for (;;) {
            if (!component())
                return false;
            skipSpace();
            if (pos >= text.size())
                return true;
            // Two components need a bar between them, so "a b" fails at the b. After a bar the
            // loop demands another component, which makes a trailing "|" fail too.
            if (text[pos] != L'|')
                return false;
            ++pos;
        }
    }

private:
    void skipSpace()
    {
        while (pos < text.size() && isSpace(text[pos]))
            ++pos;
    }

    bool component()
    {
        skipSpace();
        if (pos >= text.size())
            return false;
        if (text[pos] == L'<') {
            if (!dataTypeName())
                return false;
        } else {
            // Refuses a hyphen directly before a digit, as in "-1a", although both characters are
            // name characters. "--a" and "-a" pass.
            if (!isNameStart(text[pos]) ||
                (text[pos] == L'-' && pos + 1 < text.size() && text[pos + 1] >= L'0' && text[pos + 1] <= L'9'))
                return false;
            const size_t start = pos;
            while (pos < text.size() && isNameChar(text[pos]))
                ++pos;
            const std::wstring_view name = text.substr(start, pos - start);
            for (const wchar_t *const *word = kReservedWords; *word != nullptr; ++word)
                if (equalsAsciiNoCase(name, *word))
                    return false;
        }
        // At most one multiplier is taken, and only directly after the component. In "<length> +"
        // or "<length>+#" the leftover sign meets the test for "|" in run() and fails.
        if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'#'))
            ++pos;
        return true;
    }

    bool dataTypeName()
    {
        const size_t start = pos;
        // The name runs to the next ">" whatever lies between, so "<length | a>" is looked up as
        // one unknown name.
        const size_t close = text.find(L'>', pos);
        if (close == std::wstring_view::npos) {
            pos = text.size();
            report(CheckMessage::cssSyntaxMissingBracket, start, {});
            return false;
        }
        pos = close + 1;
        const std::wstring_view name = text.substr(start, pos - start);
        for (const wchar_t *const *known = kDataTypes; *known != nullptr; ++known)
            if (name == *known)
                return true;
        // A quiet run fails on an unknown name. A reporting run gives the message and counts the
        // component as taken, so that the rest of the string is still read.
        if (declaration.isQuiet())
            return false;
        // The view is not null-terminated, so the message argument needs this copy, which lives
        // until the report is made.
        const std::wstring shown(name);
        report(CheckMessage::cssSyntaxUnknownDataType, start, {.text1 = shown.c_str()});
        return true;
    }

    void report(CheckMessage message, size_t at, const CheckArgs &args)
    {
        if (declaration.isQuiet())
            return;
        // With the token's own text the column is moved to the faulty character. For the token "a
        // | <foo>" in quotes, offset is 1 and "<" stands at index 4, so the column grows by 5.
        // Without a valid location a null pointer is passed.
        LocStore where = tokenHasLocation(declaration, token) ? declaration.tokenLocation(token) : LocStore();
        if (placed && where.isValid())
            where.setColumn(where.getColumn() + static_cast<int64_t>(offset + at));
        const bool descriptor = declaration.isPropertyId(kSyntaxDescriptorId);
        if (descriptor)
            declaration.reportAt(message, where.isValid() ? &where : nullptr, args, {L"links-syntax"});
        else
            declaration.reportAt(message, where.isValid() ? &where : nullptr, args);
    }

    StyleObject &declaration;
    const StyleValueToken &token;
    std::wstring_view text;
    size_t offset;  // of the text's first character after the token's start
    bool placed;    // the text is the token's own, so that columns can be counted (else at the token)
    size_t pos = 0;
};

}  // namespace

bool checkSyntaxDescriptor(StyleObject &declaration, const StyleValueToken &token)
{
    std::wstring_view written = declaration.tokenText(token);
    size_t offset = 0;
    // The quotes are dropped and offset records the one character skipped. The length test keeps
    // size() - 2 from wrapping around for a text of a single character.
    if (declaration.isQuoted(token) && written.size() >= 2) {
        written = written.substr(1, written.size() - 2);
        offset = 1;
    }
    if (written.find(L'\\') == std::wstring_view::npos)
        return SyntaxReader(declaration, token, written, offset, tokenHasLocation(declaration, token)).run();
    // Escapes are decoded first; the messages then stand at the token.
    CssString decoded{StrStoreEx(StrStore(std::wstring(written).c_str()))};
    decoded.unescape();
    const std::wstring text(decoded.getString() != nullptr ? decoded.getString() : L"");
    // Positions in the decoded text no longer match those in the source, hence no offset and no
    // placing. The local string stays alive until the temporary reader has finished.
    return SyntaxReader(declaration, token, text, 0, false).run();
}
