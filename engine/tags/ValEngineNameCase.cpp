// The case of element and attribute names, judged where it matters: in XML syntax, inside
// foreign content and when lower-case names are asked for; and namespace prefixes, which must
// be declared by an "xmlns:" attribute of the element or of an open ancestor. Declarations are
// kept per prefix while their elements are open, so a deep outline is never walked per tag.
#include <cwchar>
#include <string>

#include "api/CssLookups.h"
#include "api/FlagValues.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"

// Judges the names of the current tag: their case against the matched definitions, and their
// prefixes against the declarations still open. checkNameCase records the tag's own declarations
// first, then either hands a prefixed element name to checkNamespacePrefix or compares the names
// itself. The shared state lies in engine.tagRules(): a stack of declaring nodes per prefix, the
// nodes with a landmark role, and the set of nodes that entered either. forgetPrefixDeclarations
// has to run as elements leave the outline, or their prefixes would go on counting as declared.
// The foreign-content tests store nothing and read the outline upwards.
static void recordPrefixDeclarations(ValEngine &engine);
static const StrStoreBase *matchedAttributeName(const ValEngine &engine, const TagDisAtt &entry);

namespace {

bool hasAsciiCapital(const StrStoreBase &text)
{
    for (size_t i = 0; i < text.length(); i++)
        if (text.getString()[i] >= L'A' && text.getString()[i] <= L'Z')
            return true;
    return false;
}

// A quick "no" before beginsWithNoCase: the text's first character is ASCII and folds apart
// from the prefix's first (a lower-case ASCII letter), which is where that test says no too.
bool firstFoldsApart(const StrStoreBase &text, wchar_t lowerFirst)
{
    const wchar_t c = text.getString()[0];
    // "DIV" against 'j' folds to 'd' and gives true, so the longer comparison is skipped. A first
    // character outside ASCII gives false, which leaves the decision to beginsWithNoCase.
    return static_cast<uint32_t>(c) < 0x80 && asciiToLower(c) != lowerFirst;
}

bool isCssPropertyName(const std::wstring &name)
{
    const CssLookups &lookups = cssLookups();
    // The lookup may be missing; then no name counts as a CSS property and the caller falls back
    // to its general wording.
    return lookups.isPropertyName != nullptr && lookups.isPropertyName(name.c_str());
}

}  // namespace

// The name of the first attribute definition the matching recorded for the entry; none when
// nothing matched.
static const StrStoreBase *matchedAttributeName(const ValEngine &engine, const TagDisAtt &entry)
{
    if (engine.run().cfg == nullptr || !entry.isFlagSet(0x200))
        return nullptr;
    const IntStore &matched = entry.ruleLists[0];
    // An id that resolves to no definition is passed over, so the result is the first one that
    // resolves, not simply the first id.
    for (uint64_t i = 0; i < matched.size(); i++) {
        const TagStore *definition = engine.run().cfg->getEntry(CfgStore::attributes, CfgStore::byId, matched.get(i));
        if (definition != nullptr)
            return &definition->getName();
    }
    return nullptr;
}

static void recordPrefixDeclarations(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    StructureStore *outline = structure(engine);
    // A tag whose element is already closed again is not the outline's current node and is not
    // recorded here; checkNamespacePrefix looks at such a node's own attributes instead.
    ZrNodeClass *node = tag.startTagNode;
    // Only an element still open declares for what follows.
    if (node == nullptr || outline == nullptr || outline->getCurrentNode() != node)
        return;
    const TagDis &dis = tag.tagDis;
    // The first "role" is found in the same walk over the attributes.
    uint64_t role = 0;
    // Entry 0 holds the tag's own name, so attributes start at 1. That also lets role == 0 stand
    // for "none found yet".
    for (uint64_t i = 1; i < dis.count; i++) {
        const TagDisAtt *entry = dis.getEntry(i);
        if (entry == nullptr)
            continue;
        const StrStoreEx &name = entry->name();
        if (role == 0 && name.length() == 4 && name.equalsNoCase(L"role", 4))
            role = i;
        // "xmlns:" and at least one character of a prefix.
        if (name.length() <= 6 || name.getString()[0] != L'x' || !name.beginsWith(L"xmlns:"))
            continue;
        // "xmlns:xlink" yields "xlink". The key keeps its case, so a declaration of "A" does not
        // serve the prefix "a".
        const std::wstring prefix(name.getString() + 6);
        if (prefix.empty())
            continue;
        std::vector<ZrNodeClass *> &declaring = engine.tagRules().prefixDeclarations[prefix];
        // This function runs again for the same tag when checkNamespacePrefix is called, and a tag
        // may repeat a declaration. A second push of the node would outlive the single pop in
        // forgetPrefixDeclarations and leave the prefix declared.
        if (declaring.empty() || declaring.back() != node)
            declaring.push_back(node);
        engine.tagRules().declaringNodes.insert(node);
    }
    if (role > 0) {
        static const wchar_t *const kLandmarks[] = {L"article",    L"complementary", L"main",
                                                    L"navigation", L"region",        nullptr};
        StrStore value(dis.getEntry(role)->resolvedValue().getString());
        // Outer white space is removed before the comparison, so a value written as " Main " still
        // counts as main.
        value.trimHtmlWhitespace();
        if (value.isInListNoCase(kLandmarks)) {
            engine.tagRules().landmarkRoles.push_back(node);
            engine.tagRules().declaringNodes.insert(node);
        }
    }
}

bool isOutsideSectioningContent(const ValEngine &engine)
{
    StructureStore *outline = structure(engine);
    // Without a position in the outline nothing can be said about the surroundings, so the answer
    // is false and a caller does not take the place as being outside.
    if (outline == nullptr || outline->getCurrentNode() == nullptr)
        return false;
    for (const wchar_t *name : {L"article", L"aside", L"main", L"nav", L"section"})
        if (isElementOpen(engine, name))
            return false;
    // An open element with a landmark role counts like the sectioning elements above: a div with
    // role "navigation" has the same effect as a nav.
    return engine.tagRules().landmarkRoles.empty();
}

bool isElementOpen(const ValEngine &engine, const wchar_t *name)
{
    return static_cast<bool>(engine.htmlRun().openElements.innermost(name));
}

// Walks from one node up through its parents and drops what they declared. The stop node itself
// keeps its declarations; a null stop means the walk goes on to the root.
void forgetPrefixDeclarations(ValEngine &engine, const ZrNodeClass *from, const ZrNodeClass *stop)
{
    if (engine.tagRules().declaringNodes.empty())
        return;
    for (const ZrNodeClass *node = from; node != nullptr && node != stop; node = node->getParent()) {
        // The set answers at once for nodes that declared nothing, so the loop over the prefixes
        // runs only for nodes that did.
        if (engine.tagRules().declaringNodes.erase(node) == 0)
            continue;
        // Looking at the top of a stack is enough because the walk goes from inner to outer nodes.
        // If svg and an inner g both declare "a", the stack is svg, g; forgetting g leaves svg,
        // and "a" stays declared.
        for (auto &[prefix, declaring] : engine.tagRules().prefixDeclarations)
            if (!declaring.empty() && declaring.back() == node)
                declaring.pop_back();
        if (!engine.tagRules().landmarkRoles.empty() && engine.tagRules().landmarkRoles.back() == node)
            engine.tagRules().landmarkRoles.pop_back();
    }
}

void checkNameCase(ValEngine &engine)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        TagDis &dis = tag.tagDis;
        // Has to come before the early returns below: a tag whose name is not judged may still
        // declare prefixes that its descendants use.
        recordPrefixDeclarations(engine);
        if (dis.count == 0)
            return;
        TagDisAtt *nameEntry = dis.getAtt(0);
        const StrStoreEx &name = nameEntry->name();
        if ((!firstFoldsApart(name, L'j') && name.beginsWithNoCase(L"jsp:")) ||
            (engine.isOptionSet(ValidatorFlag::serverCodeInDocument) && name.beginsWithNoCase(L"cf")))
            return;
        // A prefixed name is judged by its declaration alone; neither its case nor its attributes
        // are looked at here.
        if ((dis.flags & TagDis::flagPrefixedName) != 0) {
            checkNamespacePrefix(engine, *nameEntry, 0);
            return;
        }
        if ((dis.flags & TagDis::flagServerCustomTag) != 0)
            return;
        // A count of 1 covers just the element name, so the attribute loop below does not run for
        // an unknown element or one whose attributes are to be skipped.
        const uint64_t count = tag.unknownElement || tag.skipAttributes ? 1 : dis.count;
        if (count == 0)
            return;
        const bool xml = isXmlSyntax(engine);
        const bool lowerCaseWanted = engine.isOptionSet(ValidatorFlag::lowerCaseNames);
        if (tag.candidates.getCount() != tag.secondary.getCount() && tag.hasDefinitions()) {
            const LocStore place = name.stringLocation();
            // The first candidate supplies the expected spelling. In XML a tag written "DIV" whose
            // definition is named "div" is reported with both names.
            const StrStoreBase &expected = tag.candidates.get(0)->getName();
            if (xml) {
                if (!name.equals(expected.getString()))
                    printMessageArgs(engine, MessageId::textId, &place, name.getString(), expected.getString());
            } else if (isInForeignContent(engine)) {
                if (!name.equals(expected.getString()) && !isHtml5OrNoDocType(engine))
                    printMessageArgs(engine, MessageId::textId3, &place, name.getString(), expected.getString());
            } else if (lowerCaseWanted) {
                printErrorArgs(engine, EngineError::uppercaseName, &place, name.getString());
            }
        }
        // Outside XML syntax the attributes are judged only when lower-case names are asked for,
        // and that includes attributes in foreign content.
        if (!lowerCaseWanted && !xml)
            return;
        for (uint64_t i = 1; i < count; i++) {
            TagDisAtt *entry = dis.getAtt(i);
            if (entry->isFlag0x100() || entry->isFlag0x4OrNot0x200())
                continue;
            // The markers of server code are taken out for the test for capitals only; the
            // comparisons and messages below use the name as written.
            StrStore written(entry->writtenName().getString());
            if (engine.findings().serverCodeCount != 0)
                removeServerCodeMarkers(engine, written);
            // In HTML syntax a name without A to Z is left alone whatever its definition says, so
            // "viewbox" passes even inside svg. XML syntax goes on to the exact comparison.
            if (!xml && !hasAsciiCapital(written))
                continue;
            LocStore place;
            entry->writtenName().getStringLocation(place);
            const StrStoreBase *expected = matchedAttributeName(engine, *entry);
            if (xml && expected != nullptr) {
                if (!entry->writtenName().equals(expected->getString()))
                    printMessageArgs(engine, MessageId::textId2, &place, entry->writtenName().getString(),
                                     expected->getString());
            } else if (isInForeignContent(engine) && expected != nullptr) {
                // Capitals can be right in foreign content: "viewBox" passes when the definition
                // is spelled that way. With an HTML5 doctype or none, a differing spelling is not
                // reported either.
                if (!isHtml5OrNoDocType(engine) && !entry->writtenName().equals(expected->getString()))
                    printMessageArgs(engine, MessageId::textId4, &place, entry->writtenName().getString(),
                                     expected->getString());
            } else {
                // In HTML syntax only names with a capital get this far, for example "onClick" on
                // an ordinary element.
                printErrorArgs(engine, EngineError::uppercaseName, &place, entry->writtenName().getString());
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkElementPlacementFault, e);
    }
}

// Decides by the tag's own name first and then by the nearest ancestor that settles the matter.
// The order counts: svg and math are foreign wherever they stand, and the names that break out are
// HTML even directly inside svg.
bool isForeignElementOfHtmlSyntax(ValEngine &engine)
{
    static const wchar_t *const kBreakOut[] = {
        L"b",      L"big",  L"blockquote", L"body",  L"br",   L"center", L"code",    L"dd",   L"div",
        L"dl",     L"dt",   L"em",         L"embed", L"h1",   L"h2",     L"h3",      L"h4",   L"h5",
        L"h6",     L"head", L"hr",         L"i",     L"img",  L"li",     L"listing", L"menu", L"meta",
        L"nobr",   L"ol",   L"p",          L"pre",   L"ruby", L"s",      L"small",   L"span", L"strong",
        L"strike", L"sub",  L"sup",        L"table", L"tt",   L"u",      L"ul",      L"var",  nullptr};
    static const wchar_t *const kHtmlPoints[] = {L"foreignObject", L"desc", L"title", nullptr};
    static const wchar_t *const kTextPoints[] = {L"mi", L"mo", L"mn", L"ms", L"mtext", nullptr};
    TagClass *tag = engine.tagCursor().tag.get();
    const StructureStore *outline = structure(engine);
    if (tag == nullptr || tag->tagDis.count == 0 || outline == nullptr)
        return false;
    const StrStoreEx &own = tag->tagDis.getAtt(0)->name();
    if (own.equalsNoCase(L"svg") || own.equalsNoCase(L"math"))
        return true;
    if (own.isInListNoCase(kBreakOut))
        return false;
    // A font tag breaks out too once it has one of the attributes of HTML's font.
    if (own.equalsNoCase(L"font") && (tag->tagDis.findAttNoCase(L"color") > 0 ||
                                      tag->tagDis.findAttNoCase(L"face") > 0 || tag->tagDis.findAttNoCase(L"size") > 0))
        return false;
    // These two names stay MathML inside the text elements of MathML, where other names are HTML:
    // mglyph in mtext is foreign, a link in mtext is not.
    const bool mathGlyph = own.equalsNoCase(L"mglyph") || own.equalsNoCase(L"malignmark");
    // The tag's own node may already be the current one and is skipped, so that only ancestors
    // decide. For a link in svg, foreignObject the walk meets foreignObject first and answers
    // false; with another svg inside the foreignObject it answers true.
    for (const ZrNodeClass *node = outline->getCurrentNode(); node != nullptr; node = node->getParent()) {
        const StrStore *name = node != tag->startTagNode && node->isElement() ? node->getTagName() : nullptr;
        if (name == nullptr)
            continue;
        if (name->equalsNoCase(L"svg") || name->equalsNoCase(L"math"))
            return true;
        if (name->isInListNoCase(kHtmlPoints))
            return false;
        if (name->isInListNoCase(kTextPoints))
            return mathGlyph;
        if (name->equalsNoCase(L"annotation-xml")) {
            const StrStore *encoding = node->getAttributeValue(L"encoding", 3);
            // The content counts as HTML only with one of these two encodings; a missing encoding
            // or a different one keeps it foreign.
            return encoding == nullptr ||
                   !(encoding->equalsNoCase(L"text/html") || encoding->equalsNoCase(L"application/xhtml+xml"));
        }
    }
    return false;
}

// In XML syntax the current element stands in a foreignObject nearer than any svg or math: the
// XHTML such a block is written to hold, as the SVG font definition's placement takes it.
static bool isInForeignObjectOfXmlSyntax(ValEngine &engine)
{
    TagClass *tag = engine.tagCursor().tag.get();
    const StructureStore *outline = structure(engine);
    if (tag == nullptr || outline == nullptr)
        return false;
    for (const ZrNodeClass *node = outline->getCurrentNode(); node != nullptr; node = node->getParent()) {
        const StrStore *name = node != tag->startTagNode && node->isElement() ? node->getTagName() : nullptr;
        if (name == nullptr)
            continue;
        // XML names are case-sensitive, hence the exact comparison here, unlike the walk for HTML
        // syntax.
        if (name->equals(L"svg") || name->equals(L"math"))
            return false;
        if (name->equals(L"foreignObject"))
            return true;
    }
    return false;
}

bool isForeignElement(ValEngine &engine)
{
    if (!engine.htmlRun().openElements.inForeignContent())
        return false;
    // XML syntax has no names that break out: a p directly inside svg is foreign there, while HTML
    // syntax takes it as HTML. In XML only a nearer foreignObject ends the foreign content.
    return isXmlSyntax(engine) ? !isInForeignObjectOfXmlSyntax(engine) : isForeignElementOfHtmlSyntax(engine);
}

// In HTML syntax the parser itself puts these attributes of SVG and MathML elements into the
// XLink namespace: their prefix needs no declaration there.
static bool isXlinkAttributeOfHtmlSyntax(ValEngine &engine, const wchar_t *name)
{
    static const wchar_t *const kBound[] = {L"xlink:actuate", L"xlink:arcrole", L"xlink:href", L"xlink:role",
                                            L"xlink:show",    L"xlink:title",   L"xlink:type"};
    if (isXmlSyntax(engine) || !isInForeignContent(engine) || !isForeignElementOfHtmlSyntax(engine))
        return false;
    // Only these seven names are bound by the parser; another name with the prefix "xlink" still
    // needs its declaration.
    for (const wchar_t *bound : kBound)
        if (equalsAsciiNoCase(name, bound))
            return true;
    return false;
}

// Mode 0 judges the element's name, mode 1 an attribute's name as it was written. A name without a
// colon has nothing to check.
void checkNamespacePrefix(ValEngine &engine, TagDisAtt &entry, int mode)
{
    try {
        const StrStoreEx &name = mode == 0 ? entry.name() : entry.writtenName();
        const int64_t colon = name.findChar(L':');
        if (colon < 0)
            return;
        const std::wstring prefix(name.getString(), static_cast<size_t>(colon));
        // The prefix "xml" is bound by the namespace standard itself and needs no declaration.
        if (equalsAsciiNoCase(prefix.c_str(), L"xml"))
            return;
        if (mode == 1 && isXlinkAttributeOfHtmlSyntax(engine, name.getString()))
            return;
        copyAttributesToOutline(engine);
        // Recording before the lookup lets a tag use a prefix that it declares itself, whatever
        // the order of its attributes.
        recordPrefixDeclarations(engine);
        LocStore place;
        name.getStringLocation(place);
        // A declaration is judged by the prefix it introduces and is not looked up itself.
        // "xmlns:" alone lacks one, and "xmlns:Xml2" is reported because prefixes beginning with
        // "xml" in either case are reserved.
        if (mode == 1 && prefix == L"xmlns") {
            const std::wstring declared(name.getString() + colon + 1);
            if (declared.empty())
                report(*engine.getInterpreter(), CheckMessage::xmlnsPrefixMissing, &place, {.text1 = name.getString()});
            else if (beginsWithAsciiNoCase(declared.c_str(), L"xml"))
                report(*engine.getInterpreter(), CheckMessage::xmlnsPrefixInvalid, &place,
                       {.text1 = name.getString(), .text2 = declared.c_str()});
            return;
        }
        auto declared = engine.tagRules().prefixDeclarations.find(prefix);
        // An empty stack means the prefix was declared earlier, but by elements that have since
        // been forgotten; it counts as undeclared.
        if (declared != engine.tagRules().prefixDeclarations.end() && !declared->second.empty())
            return;
        // An element closed at once declares for itself only.
        const ZrNodeClass *own = engine.tagCursor().tag->startTagNode;
        const std::wstring declaration = L"xmlns:" + prefix;
        if (own != nullptr && own->findAttribute(declaration.c_str(), 0) != nullptr)
            return;
        const CheckArgs args{.text1 = name.getString(), .text2 = prefix.c_str()};
        if (mode == 1) {
            // An attribute such as "color:red" looks like a CSS declaration that strayed into the
            // tag, so the message says so. The minimum of three characters keeps short prefixes
            // such as "r", also a property name, out of this.
            if (prefix.size() >= 3 && isCssPropertyName(prefix))
                report(*engine.getInterpreter(), CheckMessage::attributePrefixUndeclared, &place, args,
                       {L"css-property"});
            else
                report(*engine.getInterpreter(), CheckMessage::attributePrefixUndeclared, &place, args,
                       {L"links-expected"});
            return;
        }
        // With custom server tags allowed and no PHP checking, these two prefixes need no
        // declaration. The comparison is exact, so "ASP" is still reported.
        if ((engine.run().flags & ValEngine::runPhpChecking) == 0 &&
            engine.isOptionSet(ValidatorFlag2::serverCustomTags) && (prefix == L"asp" || prefix == L"telerik"))
            return;
        report(*engine.getInterpreter(), CheckMessage::tagPrefixUndeclared, &place, args, {L"links-expected"});
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkNamespacePrefixFault, e);
    }
}
