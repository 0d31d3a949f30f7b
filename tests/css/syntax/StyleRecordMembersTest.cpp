// The members the checks call on the parser's records: a rule's flag words by origin and by
// mark, its context, lists, colours and place; a parse block's kind tests, place and nested
// counts; the statement counters of the @import and @namespace placement.
#include <gtest/gtest.h>

#include <string>

#include "css/syntax/StyleSheetParser.h"

namespace {

// Lets the parser run without output, so that the tests look only at the records it leaves behind.
// The two using lines are needed because an override hides the base class's other overloads of the
// same name, which the parser's named calls go through.
class QuietReporter : public StyleReporter {
public:
    using StyleReporter::engineError;
    using StyleReporter::report;

    void nestedTooDeep(Nesting, size_t, size_t) override {}
    int32_t report(CheckMessage, int32_t, const CheckArgs &, CheckParts, const StylePlace &) override { return 0; }
    void engineError(int32_t, const StyleErrorWords &, const StylePlace &) override {}
    // Hands back the step as if the counter had stood at zero. Nothing is stored, so two bumps of
    // one name do not add up here.
    int64_t bumpCounter(const wchar_t *, int64_t delta) override { return delta; }
};

// A sheet whose one source starts at line 3, column 5.
struct Sheet {
    // The order of these members matters: they are built from top to bottom, and the parser is
    // constructed from the sheet, the counts and the reporter above it.
    ParsedStyleSheet sheet;
    StyleAtRuleCounts counts;
    QuietReporter reporter;
    StyleSheetParser parser{sheet, counts, reporter};
    const StrStoreEx *source = nullptr;

    // Builds the located text in a local store and moves it into the sheet. The source pointer is
    // taken from what addSource() hands back, not from the local, which is moved from and gone
    // when the constructor ends.
    explicit Sheet(const wchar_t *text)
    {
        StrStoreEx located;
        located.setText(text, false);
        // A character at offset k of the first line stands at column 5 + k. The expected columns
        // below all follow from this.
        located.setLocation(3, 5, 0);
        source = &sheet.addSource(std::move(located));
    }
    StyleSpan span(std::wstring_view piece) const
    {
        // The piece must occur in the text, and its first occurrence counts. The end is exclusive:
        // ".a" in ":is(:not(.a))" gives the span 9 to 11.
        const size_t at = std::wstring_view(source->getString()).find(piece);
        return StyleSpan{static_cast<uint32_t>(at), static_cast<uint32_t>(at + piece.size())};
    }
};

// Adds one rule per origin and compares both flag words as a whole, so a bit too many fails as
// much as a missing one. The kind does not always show in the same word: originIs sets 0x20000 in
// the flags, while originWhere leaves the flags at 0 and shows only in the marks, where 0x22 is
// the forgiving list bit 0x20 with 0x2 beside it.
TEST(StyleRuleMembers, OriginBitsSetTheArgumentKinds)
{
    using R = StyleRule;
    struct Case {
        uint32_t origin;
        uint32_t flags;
        uint32_t marks;
        bool argument, isOrWhere, shadowTree, relative;
    } cases[] = {
        {0, 0, 0, false, false, false, false},
        {R::originIs, 0x20000, 0x20, true, true, false, false},
        {R::originSlotted, 0x40000, 0, true, false, true, false},
        {R::originHostContext, 0x100000, 0x10, true, false, true, false},
        {R::originHost, 0x200000, 0x10, true, false, true, false},
        {R::originPageMargin, 0, 0, false, false, false, false},
        {R::originNot, 0x1000000, 0x40, true, false, false, false},
        {R::originHas, 0x2000000, 0x8, true, false, false, true},
        {R::originWhere, 0, 0x22, true, true, false, false},
    };
    for (const Case &c : cases) {
        Sheet s(L"a");
        StyleRuleArgs args(*s.source, s.span(L"a"), c.origin);
        StyleRule *rule = s.parser.addStyleRule(args);
        // The new rule comes back by two ways, as the result and in the arguments, and both must
        // name the same record.
        ASSERT_EQ(args.rule, rule);
        EXPECT_EQ(rule->flags, c.flags) << c.origin;
        EXPECT_EQ(rule->marks, c.marks) << c.origin;
        EXPECT_EQ(rule->isSelectorArgument(), c.argument) << c.origin;
        EXPECT_EQ(rule->isIsOrWhereArgument(), c.isOrWhere) << c.origin;
        EXPECT_EQ(rule->isShadowTreeArgument(), c.shadowTree) << c.origin;
        EXPECT_EQ(rule->acceptsRelativeSelectors(), c.relative) << c.origin;
        EXPECT_EQ(rule->selectorCount(), 1u) << c.origin;
    }
}

TEST(StyleRuleMembers, StyleAttributeRuleHasNoSelectorsAndNestedArgumentsChainTheirParents)
{
    Sheet attribute(L"color: red");
    // A style attribute has no selector text, so this constructor takes no span. The rule then has
    // no selectors and no valid place, which callers have to allow for.
    StyleRuleArgs own(*attribute.source, StyleRule::originStyleAttribute);
    const StyleRule *styleRule = attribute.parser.addStyleRule(own);
    EXPECT_TRUE(styleRule->isStyleAttributeRule());
    EXPECT_EQ(styleRule->selectorCount(), 0u);
    EXPECT_FALSE(styleRule->location().isValid());

    // :is(:not(.a)): the rule of :not(.a) is the argument of :is(), the rule of .a that of :not().
    Sheet s(L":is(:not(.a))");
    // The rules have to be added from the outside in. Each argument rule is given the subject of
    // the selector that holds it, and that selector exists only once the outer rule has been
    // added.
    StyleRuleArgs top(*s.source, s.span(L":is(:not(.a))"), 0);
    StyleRule *outer = s.parser.addStyleRule(top);
    StyleRuleArgs isArgs(outer->selectorAt(0)->subject(), *s.source, s.span(L":not(.a)"), StyleRule::originIs);
    StyleRule *inIs = s.parser.addStyleRule(isArgs);
    StyleRuleArgs notArgs(inIs->selectorAt(0)->subject(), *s.source, s.span(L".a"), StyleRule::originNot);
    StyleRule *inNot = s.parser.addStyleRule(notArgs);
    EXPECT_EQ(inIs->parentRule(), outer);
    EXPECT_EQ(inNot->parentRule(), inIs);
    EXPECT_TRUE(inIs->isIsOrWhereArgument());
    EXPECT_FALSE(inIs->isNotArgument());
    EXPECT_TRUE(inNot->isNotArgument());
    EXPECT_FALSE(inNot->isIsOrWhereArgument());
    // Argument rules count as rules of the sheet too, so this one selector gives three.
    EXPECT_EQ(s.sheet.ruleCount(), 3u);
}

TEST(StyleRuleMembers, MarksAndTheirTests)
{
    using R = StyleRule;
    // Each row names one bit of the flag word, the test that reads it and the group it belongs to.
    // Eight bits count as pseudo-element limits, four as generated content, and the last four as
    // neither.
    struct Case {
        uint32_t mark;
        bool (R::*test)() const;
        bool limits, generated;
    } cases[] = {
        {0x200, &R::hasFirstLetter, true, false},
        {0x400, &R::hasFirstLine, true, false},
        {0x800, &R::hasVisited, true, false},
        {0x1000, &R::hasSelection, true, false},
        {0x80000, &R::hasCue, true, false},
        {0x400000, &R::hasMarker, true, false},
        {0x4000000, &R::hasHighlight, true, false},
        {0x8000000, &R::hasCueArgument, true, false},
        {0x2000, &R::hasAfter, false, true},
        {0x4000, &R::hasBefore, false, true},
        {0x8000, &R::hasFootnoteCall, false, true},
        {0x10000, &R::hasFootnoteMarker, false, true},
        {0x10000000, &R::hasBackdrop, false, false},
        {0x1, &R::areSelectorsChecked, false, false},
        {0x800000, &R::isSupportsSelector, false, false},
        {0x20000000, &R::isNthOfList, false, false},
    };
    for (const Case &c : cases) {
        R rule;
        // Asking a fresh rule first makes sure that a test which says yes to everything cannot
        // pass. The word is then overwritten with the single bit, so both group answers come from
        // that bit alone.
        EXPECT_FALSE((rule.*c.test)()) << std::hex << c.mark;
        rule.flags = c.mark;
        EXPECT_TRUE((rule.*c.test)()) << std::hex << c.mark;
        EXPECT_EQ(rule.hasPseudoElementLimits(), c.limits) << std::hex << c.mark;
        EXPECT_EQ(rule.hasGeneratedContent(), c.generated) << std::hex << c.mark;
    }
    // The setters, each to its word and bit.
    struct Setter {
        void (R::*set)();
        uint32_t flags, marks;
    } setters[] = {
        {&R::setSelectorsChecked, 0x1, 0}, {&R::setSupportsSelector, 0x800000, 0}, {&R::setNthOfList, 0x20000000, 0},
        {&R::setAmpRuntimeRule, 0, 0x1},   {&R::setForgivingList, 0, 0x20},        {&R::setNotList, 0, 0x40},
        {&R::setComplexChecked, 0, 0x80},  {&R::setPropertySyntaxAny, 0, 0x100},
    };
    // Both words are compared in full on a new rule each time, so a setter that writes to the
    // wrong word or touches a second bit fails.
    for (const Setter &s : setters) {
        R rule;
        (rule.*s.set)();
        EXPECT_EQ(rule.flags, s.flags);
        EXPECT_EQ(rule.marks, s.marks);
    }
    R rule;
    rule.marks = 0x1 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
    EXPECT_TRUE(rule.isAmpRuntimeRule() && rule.isShadowHostArgument() && rule.isForgivingList() && rule.isNotList() &&
                rule.isComplexChecked() && rule.hasPropertySyntaxAny());
    // The flag bit alone is enough here: the marks set above add up to 0x1F1, which lacks the 0x8
    // that originHas sets along with it.
    rule.flags = 0x2000000;
    EXPECT_TRUE(rule.isHasArgument());
}

TEST(StyleRuleMembers, ContextListsColoursAndPlace)
{
    using C = StyleDeclContext;
    StyleRule plain;
    // The same rule passes through all four contexts, so each setContext() must replace the one
    // before it. A font-face rule counts as inside an at-rule as well.
    for (auto [context, inAtRule, fontFace] :
         {std::tuple{C::none, false, false}, std::tuple{C::styleRule, false, false}, std::tuple{C::media, true, false},
          std::tuple{C::fontFace, true, true}}) {
        plain.setContext(context);
        EXPECT_TRUE(plain.isContext(context));
        EXPECT_EQ(plain.getContext(), context);
        EXPECT_EQ(plain.isInAtRule(), inAtRule) << static_cast<int>(context);
        EXPECT_EQ(plain.isFontFaceRule(), fontFace) << static_cast<int>(context);
    }

    // An unset colour is -1, because 0 is a real colour, black. Setting the foreground to 0 below
    // therefore counts: the pair is complete as soon as the background follows.
    EXPECT_EQ(plain.getForegroundColor(), -1);
    EXPECT_EQ(plain.getBackgroundColor(), -1);
    plain.setForegroundColor(0);
    EXPECT_FALSE(plain.hasBothColors());
    plain.setBackgroundColor(0xffffff);
    EXPECT_TRUE(plain.hasBothColors());
    EXPECT_EQ(plain.getBackgroundColor(), 0xffffff);
    // Setting colours gives no place. That comes only from a declaration handed over with
    // setColorDeclaration(), as done further down.
    EXPECT_FALSE(plain.colorLocation().isValid());

    Sheet s(L"  a, b > c ");
    StyleRuleArgs args(*s.source, s.span(L"a, b > c"), 0);
    StyleRule *rule = s.parser.addStyleRule(args);
    EXPECT_EQ(rule->selectorCount(), 2u);
    EXPECT_NE(rule->selectorAt(1), nullptr);
    // An index past the end gives null, however large it is, so a caller may probe without asking
    // for the count first.
    EXPECT_EQ(rule->selectorAt(2), nullptr);
    EXPECT_EQ(rule->selectorAt(SIZE_MAX), nullptr);
    EXPECT_EQ(rule->declarationCount(), 0u);
    const LocStore where = rule->location();
    EXPECT_EQ(where.getLine(), 3);
    // The selector text starts after two blanks, so its column is 5 + 2 = 7. The length 8 covers
    // the whole list "a, b > c", not its first selector.
    EXPECT_EQ(where.getColumn(), 7);
    EXPECT_EQ(where.getLength(), 8);

    // The colours are placed at the name of the declaration that gave them.
    Sheet d(L"p { color: red }");
    StyleParseArgs block(*d.source, 0, d.source->length(), nullptr, C::styleRule, parseWholeSheet);
    d.parser.parse(block);
    ASSERT_EQ(d.sheet.ruleCount(), 1u);
    StyleRule *parsed = d.sheet.ruleAt(0);
    ASSERT_EQ(parsed->declarationCount(), 1u);
    // The name "color" starts at offset 4 of "p { color: red }", which gives column 9, and its
    // five characters give the length. The value is not part of the place.
    parsed->setColorDeclaration(parsed->declarations[0]);
    const LocStore colour = parsed->colorLocation();
    EXPECT_EQ(colour.getColumn(), 9);
    EXPECT_EQ(colour.getLength(), 5);
}

// The colour pair and the links to other rules are kept apart: setting one leaves the other,
// and a colour's opacity follows its last setting without touching the rule's other marks.
TEST(StyleRuleMembers, ColourPairOpacityAndLinksApart)
{
    struct Case {
        bool foregroundOpaque, backgroundOpaque, bothOpaque;
    };
    for (const Case &c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
        StyleRule rule;
        // Set first as a witness: it lives in the marks word, and the colour calls that follow
        // must not disturb it.
        rule.setForgivingList();
        rule.setForegroundColor(0x102030, c.foregroundOpaque);
        rule.setBackgroundColor(0x405060, c.backgroundOpaque);
        EXPECT_EQ(rule.bothColorsOpaque(), c.bothOpaque) << c.foregroundOpaque << c.backgroundOpaque;
        EXPECT_TRUE(rule.isForgivingList());
        EXPECT_EQ(rule.parentRule(), nullptr);
        EXPECT_TRUE(rule.childRules().empty());
        // Without the second argument a colour counts as opaque. Setting it again must clear what
        // an earlier non-opaque setting left, or the pair would stay non-opaque.
        rule.setForegroundColor(0x102030);
        rule.setBackgroundColor(0x405060);
        EXPECT_TRUE(rule.bothColorsOpaque());
        EXPECT_TRUE(rule.isForgivingList());
    }

    StyleRule parent, child, owner;
    parent.setBackgroundColor(0xffffff, false);
    // One call ties both ends, the child's parent and the parent's list of children. The owner set
    // on the next line is a separate link and does not replace the parent.
    parent.addChildRule(&child);
    child.setOwnerRule(&owner);
    child.setForegroundColor(0);
    EXPECT_EQ(child.parentRule(), &parent);
    EXPECT_EQ(child.ownerRule(), &owner);
    EXPECT_EQ(child.getForegroundColor(), 0);
    // Colours do not pass from parent to child: the parent has a white background, yet the child
    // still answers -1.
    EXPECT_EQ(child.getBackgroundColor(), -1);
    ASSERT_EQ(parent.childRules().size(), 1u);
    EXPECT_EQ(parent.childRules()[0], &child);
    EXPECT_EQ(parent.getBackgroundColor(), 0xffffff);
    EXPECT_FALSE(parent.bothColorsOpaque());
    EXPECT_EQ(parent.colorDeclaration(), nullptr);
    // The owner link goes one way and leaves the owner's own parent and colours as they were.
    EXPECT_EQ(owner.parentRule(), nullptr);
    EXPECT_EQ(owner.getForegroundColor(), -1);
}

TEST(StyleParseArgsMembers, KindsPlaceAndNestedCounts)
{
    using C = StyleDeclContext;
    // The two answers are independent. A counter style holds declarations but is no flat block,
    // and a page is neither. In these rows a flat block holds declarations as well.
    struct Case {
        C context;
        bool flat, declarations;
    } cases[] = {
        {C::styleRule, false, true}, {C::fontFace, true, true},   {C::keyframes, true, true},
        {C::viewport, true, true},   {C::media, false, false},    {C::counterStyle, false, true},
        {C::topLeft, false, true},   {C::supports, false, false}, {C::page, false, false},
    };
    Sheet s(L"x { y: z }");
    for (const Case &c : cases) {
        StyleParseArgs a(*s.source, 0, s.source->length(), nullptr, c.context, 0);
        EXPECT_EQ(a.isFlatBlock(), c.flat) << static_cast<int>(c.context);
        EXPECT_EQ(a.holdsDeclarations(), c.declarations) << static_cast<int>(c.context);
        EXPECT_TRUE(a.isContext(c.context));
    }

    StyleParseArgs outer(*s.source, 0, s.source->length(), nullptr, C::media, parseStyleAttribute);
    // The block runs from the y at offset 4 to the '}' at offset 9. Its place starts at column 5 +
    // 4 = 9 and has length 6, so the end offset is itself counted in.
    StyleParseArgs inner(*s.source, 4, 9, nullptr, C::styleRule, 0);
    // This answer comes from the parse flag and not from the context, which is media here.
    EXPECT_TRUE(outer.isStyleAttribute());
    EXPECT_FALSE(inner.isStyleAttribute());
    // A block without a parent answers no for a parent context. Only after the link is set below
    // does the same question give yes.
    EXPECT_FALSE(inner.isParentContext(C::media));
    inner.parent = &outer;
    EXPECT_TRUE(inner.isParentContext(C::media));
    const LocStore where = inner.location();
    EXPECT_EQ(where.getColumn(), 9);
    EXPECT_EQ(where.getLength(), 6);

    outer.statements = 2;
    outer.blocks = 1;
    inner.statements = 3;
    inner.blocks = 4;
    inner.inherited = 0x1;
    // Adds the inner numbers to the outer ones, 2 + 3 statements and 1 + 4 blocks, and carries the
    // inherited bits up, so the outer block answers for a mark found only in the inner one.
    outer.addNestedCounts(inner);
    EXPECT_EQ(outer.statements, 5u);
    EXPECT_EQ(outer.blocks, 5u);
    EXPECT_TRUE(outer.isAmpRuntimeStyle());
}

TEST(StyleAtRuleCountsMembers, PlacementOfImportAndNamespace)
{
    using K = StyleAtRuleCounts;
    K counts;
    // The general count goes up along with each specific one: three at-rules, made up of one
    // @charset, one @layer and one @import.
    counts.addAtRule();
    counts.addCharset();
    counts.addAtRule();
    counts.addLayer();
    counts.addAtRule();
    counts.addImport();
    // The sum leaves open which of the two slots each @charset went to; only the total of 2 must
    // be right. The second one comes from no call above but from how addCharset() counts.
    EXPECT_EQ(counts[K::sheetCharsets] + counts[K::documentCharsets], 2);
    EXPECT_EQ(counts.layerCount(), 1);
    EXPECT_TRUE(counts.onlyImportPredecessors(0));
    EXPECT_FALSE(counts.onlyImportPredecessors(1));  // a declaration came first
    ++counts[K::namespaces];
    EXPECT_FALSE(counts.onlyNamespacePredecessors());  // after @layer
    // Clearing this one slot turns the answer back to yes, so @layer alone stood in the way of
    // @namespace, while it did not hinder @import.
    counts[K::documentLayers] = 0;
    EXPECT_TRUE(counts.onlyNamespacePredecessors());
    // A nested starting-style count does not spoil the placement of @namespace, but the style rule
    // counted next does.
    ++counts[K::startingStyleNested];
    EXPECT_TRUE(counts.onlyNamespacePredecessors());
    ++counts[K::styleRules];
    EXPECT_FALSE(counts.onlyNamespacePredecessors());
    counts.addAtRule();  // some other at-rule in the block
    EXPECT_FALSE(counts.onlyImportPredecessors(0));
}

}  // namespace
