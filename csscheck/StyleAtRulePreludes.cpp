/*
 * Runs the value grammars on pieces of at-rule text that are not declarations. The entry points
 * that judge something wrap [begin, end) of the sheet's text in a temporary value object, whose
 * reporter passes faults to the engine and whose span keeps the places of the characters. The two
 * checks by grammar also open a declaration scope, set the flags or context text the grammar
 * depends on, and then run the matcher; that setup has to come first. The two import checks
 * instead describe a URL with its place and hand it to the link and address checks.
 */
#include "csscheck/StyleAtRulePreludes.h"
#include "css/values/StyleObjectQueries.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePseudoFunctions.h"
#include "css/values/StyleSelectorFunctions.h"
#include "css/values/StyleUrls.h"
#include "css/values/StyleValueRunner.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StyleRunnerEngineHost.h"

namespace {

// A prelude as a value object of the run, with the places of its characters.
struct PreludeValue {
    PreludeValue(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end)
        : reporter(engine), object(&reporter), host(engine)
    {
        object.setValueSpan(text, static_cast<int64_t>(begin), static_cast<int64_t>(end));
    }
    // The order of these members matters: the object is built with the reporter's address, so the
    // reporter has to be constructed before it and destroyed after it.
    StyleEngineReporter reporter;
    StyleObject object;
    StyleRunnerEngineHost host;
};

}  // namespace

bool checkAtRulePrelude(ValEngine &engine, const StrStoreEx &text, StyleReporter::Prelude grammar, size_t begin,
                        size_t end)
{
    using Prelude = StyleReporter::Prelude;
    PreludeValue prelude(engine, text, begin, end);
    StyleObject &object = prelude.object;
    StyleValueDepth &depth = valueDepth(object);
    // The object is named to the scope only at depth zero; inside another value the scope gets
    // null.
    const StyleDeclarationScope scope(depth, depth.level() == 0 ? &object : nullptr);
    bool matched = false;
    switch (grammar) {
    case Prelude::layerNames: {
        object.setFlagsB(StyleFlagB::layerNameList);
        uint64_t names = 0;
        matched = StyleListMatcher(&object, StyleListMatcher::commaItems, matchLayerName, 0, 0, &names).run();
        break;
    }
    case Prelude::positionTryName:
        object.setContextText(L"prelude");
        matched = matchDashedIdent(object);
        break;
    case Prelude::scope:
        // A boundary's selector list up to its ")": the rule it becomes reports its own faults.
        matchSelectorListArgument(object, StyleSelectorListMode::toCloseParen | StyleSelectorListMode::forgiving);
        // The matcher's answer is dropped on purpose, so the caller always sees a match here.
        return true;
    case Prelude::timelineName:
        object.setFlagsB(StyleFlagB::timelineName);
        matched = matchIdent(object);
        break;
    // A grammar without a case of its own counts as matched and is not checked.
    default: return true;
    }
    // The call stands on the left so that it runs even after a failed match; with the operands
    // swapped, a mismatch would skip it. True needs both a match and a false answer from
    // checkAsValue.
    return !checkAsValue(prelude.host, object, 0) && matched;
}

void checkPreludeFunction(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end, bool supports,
                          bool container)
{
    PreludeValue prelude(engine, text, begin, end);
    StyleObject &object = prelude.object;
    StyleValueDepth &depth = valueDepth(object);
    const StyleDeclarationScope scope(depth, depth.level() == 0 ? &object : nullptr);
    if (supports)
        setFlagsA(object, StyleFlagA::supportsCondition);
    if (container)
        object.setFlagsB(StyleFlagB::containerCondition);
    // Only the first token is looked at; text that does not begin with a function token is passed
    // over without a message.
    const StyleValueToken *token = object.firstToken();
    if (token != nullptr && object.isFunctionToken(*token))
        checkFunction(object, *token);
}

void checkAtRuleUrl(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end, bool import)
{
    // A namespace name is a URI that names, not one to follow: neither linked nor judged as a
    // link's address, quoted or not.
    if (!import)
        return;
    const std::wstring_view notation(text.getString() + begin, end - begin);
    const size_t open = notation.find(L'(');
    if (open == std::wstring_view::npos)
        return;
    // With url(a.png) at begin 10, open is 3 and close is 9, so the address starts at 14 and is
    // the 5 characters a.png. Without a closing parenthesis it runs to the end of the notation.
    const size_t close = notation.size() > open + 1 && notation.back() == L')' ? notation.size() - 1 : notation.size();
    PreludeValue prelude(engine, text, begin, end);
    StyleObject &object = prelude.object;
    const StyleValueToken *token = object.firstToken();
    StyleUrlUse use;
    use.source = &text;
    use.begin = static_cast<int64_t>(begin + open + 1);
    use.between = notation.substr(open + 1, close - open - 1);
    if (token != nullptr)
        use.tokenWhere = object.tokenLocation(*token);
    // This points into the same struct, so a copy of use would still refer to the original's
    // place.
    use.missingWhere = &use.tokenWhere;
    use.description = L"@import url()";
    use.kinds = StyleLinkRecord::importRule;
    use.token = token;
    use.reportTextAfterQuoted = true;
    checkUrlText(object, use);
}

void addImportLink(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end)
{
    const std::wstring url(text.getString() + begin, end - begin);
    size_t first = 0;
    // Leading blanks are skipped for the data: test alone; the recorded URL keeps them.
    while (first < url.size() && (url[first] == L' ' || url[first] == L'\t' || url[first] == L'\n'))
        ++first;
    StyleLinkRecord link;
    link.url = url;
    link.description = L"@import \"\"";
    link.kinds = StyleLinkRecord::importRule;
    if (beginsWithAsciiNoCase(url.c_str() + first, L"data:"))
        link.kinds |= StyleLinkRecord::dataUri;
    LocStore where;
    if (text.hasLocData() && begin < text.length())
        text.getLocation(where, static_cast<int64_t>(begin), 0);
    // The pointer is to a local and good only until this function returns; null means that no
    // place is known.
    link.where = where.isValid() ? &where : nullptr;
    PreludeValue prelude(engine, text, begin, end);
    prelude.reporter.addLink(link);
    prelude.reporter.checkInsecureLink(url, link.where);
}
