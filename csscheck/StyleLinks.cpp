// The url() links of a style attribute, handed to the document's links while the link pass reads
// the tags, and the note on content fetched insecurely by a page served securely, which url(),
// image-set() strings and @import give as well.
#include <cstdint>
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleScanner.h"
#include "csscheck/StyleChecker.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int64_t kInsecureLimit = 5;

bool mentionsUrl(const StrStoreEx &text)
{
    const wchar_t *s = text.getString();
    for (size_t i = 0; s != nullptr && i + 3 <= text.length(); ++i)
        if (asciiToLower(s[i]) == L'u' && asciiToLower(s[i + 1]) == L'r' && asciiToLower(s[i + 2]) == L'l')
            return true;
    return false;
}

// Every token of the text from its start. A text the scanner refuses ends the list with the
// tokens read so far; only the scanner's own failure is swallowed.
void tokenizeForLinks(std::vector<CssString> &tokens, const StrStoreEx &text)
{
    tokens.clear();
    SilentStyleReporter quiet;
    StyleScanner scanner(text, quiet);
    try {
        while (std::unique_ptr<CssString> token = scanner.getSimpleToken())
            tokens.push_back(std::move(*token));
    } catch (const Exception &) {
    }
}

}  // namespace

void StyleChecker::collectStyleLinks(const StrStoreEx &text)
{
    if (valargs == nullptr || !mentionsUrl(text))
        return;
    try {
        const StrStoreEx copy(text);
        std::vector<CssString> tokens;
        tokenizeForLinks(tokens, copy);
        // Where the argument that starts at each token could end: the next ")" or quoted token.
        // A url( whose argument cannot end is passed over at once, so that many of them never
        // make the walk quadratic.
        std::vector<size_t> stops(tokens.size() + 1, SIZE_MAX);
        for (size_t k = tokens.size(); k-- > 0;)
            stops[k] = tokens[k].isQuotedToken() || tokens[k].isRightParenChar() ? k : stops[k + 1];
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            const CssString &name = tokens[i];
            if (name.length() != 3 || asciiToLower(name.getString()[0]) != L'u' || !name.isKeywordN(L"url", 3))
                continue;
            const CssString &paren = tokens[i + 1];
            if (!paren.isLeftParen())
                continue;
            size_t index = i + 2;
            const size_t stop = stops[index];
            if (stop == SIZE_MAX || (stop > index && tokens[stop].isQuotedToken()))
                continue;
            StrStoreEx url;
            if (!readUrlTokens(url, tokens, index))
                continue;
            i = index - 1;
            if (url.isEmpty())
                continue;
            AddLinkArgsClass args(&url, 0);
            args.typeText.setString(L"CSS url()");
            addLink(*valargs, args);
            LocStore where;
            paren.getStringLocation(where);
            checkInsecureLink(*valargs, std::wstring_view(url.getString(), url.length()),
                              where.isValid() ? &where : nullptr);
        }
    } catch (const Exception &) {
        // The links are a by-product of the link pass: a failure here must not end it.
    }
}

void StyleChecker::checkInsecureLink(ValEngine &engine, std::wstring_view url, const LocStore *where)
{
    StrStore shown;
    shown.setStringN(url.data(), url.size());
    InterpreterW *interpreter = engine.getInterpreter();
    if (interpreter == nullptr || !isHttpsPage(engine) || !shown.isInsecureUrl())
        return;
    const int64_t count = incrementMsgCount(*interpreter, L"insecurecontentonsecurepagecss_msgcount");
    if (count > kInsecureLimit)
        return;
    shown.normalizeAndTruncate(60);
    report(*interpreter, CheckMessage::cssInsecureContent, where, {.text1 = shown.getString()},
           {count < kInsecureLimit ? L"shown" : L"last"});
}
