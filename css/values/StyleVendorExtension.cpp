/*
 * Recognises names that begin with a known vendor prefix, and decides what happens to a value that
 * contains one. The prefix lookup comes first: its kind, 1 to 9 or 0 for none, drives both the
 * stripping of the prefix and the warning. For a value, the top-level tokens are scanned, the
 * object is marked, and the mode of the host then decides whether it is also accepted. The warning
 * is limited by a counter kept per prefix in the reporter, and acceptance does not depend on
 * whether it was given. A separate query looks through a declaration's rule for the companions of
 * a line clamp.
 */
#include "css/values/StyleVendorExtension.h"

#include <cwchar>
#include <string>

#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "vocab/VendorPrefixes.h"

int32_t knownVendorPrefixKind(std::wstring_view text)
{
    // The size test protects the reads of text[0] and text[1]. A second dash means a custom
    // property such as L"--x", which has no vendor prefix.
    if (text.size() < 2 || text[0] != L'-' || text[1] == L'-')
        return 0;
    // splitVendorPrefix takes a pointer without a length, so it gets a null-terminated copy. rest
    // is not used afterwards, and must not be returned, as the copy dies with this function.
    const std::wstring copy(text);
    const wchar_t *rest = nullptr;
    const int32_t kind = splitVendorPrefix(copy.c_str(), &rest);
    return kind >= 1 && kind <= 9 ? kind : 0;
}

std::wstring_view withoutKnownVendorPrefix(std::wstring_view text, int32_t &kind)
{
    kind = knownVendorPrefixKind(text);
    const wchar_t *prefix = kind != 0 ? getVendorPrefixName(kind) : nullptr;
    const size_t length = prefix != nullptr ? std::wcslen(prefix) : 0;
    // A prefix that makes up the whole text would leave an empty name. The kind is reset to 0
    // here, so a caller that sees a non-zero kind knows that something was removed and that
    // something remains. With "-webkit-", L"-webkit-box" gives L"box".
    if (length == 0 || length >= text.size()) {
        kind = 0;
        return text;
    }
    return text.substr(length);
}

bool noteVendorExtension(StyleReporter &reporter, int32_t prefixKind, std::wstring_view text, const wchar_t *subject,
                         const wchar_t *kindWord, const LocStore *where)
{
    const wchar_t *prefix = getVendorPrefixName(prefixKind);
    if (prefix == nullptr)
        return false;
    // "-webkit-" counts as "css_vendor_extension_webkit_msgcount".
    std::wstring counter = L"css_vendor_extension_";
    for (const wchar_t *p = prefix; *p != 0; p++)
        if (*p != L'-')
            counter += *p;
    counter += L"_msgcount";
    // The counter goes up on every call, also once the limit is passed; the fourth call for a
    // prefix is the first to stay silent.
    if (reporter.bumpCounter(counter.c_str()) > 3)
        return false;
    const std::wstring shown(text);
    CheckArgs args;
    args.text1 = shown.c_str();
    args.text2 = subject != nullptr ? subject : L"";
    args.text3 = kindWord != nullptr ? kindWord : L"";
    reporter.report(CheckMessage::cssVendorExtension, args, {subject != nullptr ? L"value" : L"name"}, where);
    return true;
}

bool acceptVendorExtensionValue(StyleRunnerHost &host, StyleObject &object)
{
    const uint64_t count = object.tokenCount();
    for (uint64_t i = 0; i < count; i++) {
        const StyleValueToken &token = *object.tokenAt(i);
        if (object.isQuoted(token))
            continue;
        // Other token kinds leave the name empty, and knownVendorPrefixKind answers 0 for that, so
        // they are skipped below.
        std::wstring_view name;
        if (object.isFunctionToken(token))
            name = functionName(object, token);
        else if (token.kind == StyleTokenKind::ident)
            name = object.tokenText(token);
        const int32_t kind = knownVendorPrefixKind(name);
        if (kind == 0)
            continue;
        // The mark has to come before the mode test, since standards mode returns straight after
        // it and needs the mark too.
        setFlag0x1000(object);
        // Standards-compliant mode does not accept it; the mark gives the proprietary-value error.
        if (host.isStandardsMode())
            return false;
        setValid(object);
        // Without a reporter the value is accepted silently. The result of noteVendorExtension is
        // ignored for the same reason: a warning over its limit must not turn into a refusal.
        if (StyleReporter *reporter = object.getValArgs()) {
            std::wstring shown(name);
            if (object.isFunctionToken(token))
                shown += L"()";
            const std::wstring property(object.asPropertyName());
            const LocStore where = object.tokenLocation(token);
            noteVendorExtension(*reporter, kind, shown, property.c_str(), object.getNodeKindText(), &where);
        }
        return true;
    }
    return false;
}

bool servesLineClamp(const StyleObject &declaration)
{
    const StyleRule *rule = declaration.rule;
    if (rule == nullptr || rule->findDeclaration(L"-webkit-line-clamp") < 0)
        return false;
    // The clamp works only on a vertical box; the last orientation written is the one that holds
    // (the parser keeps the value without its white space and "!important").
    const StyleDeclaration *orient = nullptr;
    // The loop runs to the end without a break, so a later orientation replaces an earlier one:
    // vertical followed by horizontal makes the answer false.
    for (size_t k = 0; k < rule->declarationCount(); ++k) {
        const StyleDeclaration *d = rule->declarations[k];
        if (d != nullptr && equalsAsciiNoCase(d->nameText(), L"-webkit-box-orient"))
            orient = d;
    }
    return orient != nullptr && equalsAsciiNoCase(orient->valueText(), L"vertical");
}
