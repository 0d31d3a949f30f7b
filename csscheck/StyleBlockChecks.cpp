// The checks of a rule's block as a whole, after its declarations were checked: the contrast of
// its colour pair, the notes on a colour without its partner, shorthands used beside their
// longhands, names defined twice, and the descriptors @font-face, @property and @function
// require. Also the selector of a keyframe. A block's names are indexed once, so that a block of
// many declarations stays linear.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/Hash.h"
#include "core/OptionWords.h"
#include "core/PositionIndex.h"
#include "core/ReferenceSites.h"
#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleSelector.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleSubGrammars.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleVendorExtension.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "csscheck/StyleSelectorChecks.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/TextUtils.h"

namespace {

using Ctx = StyleDeclContext;

inline constexpr const wchar_t *kPropertyReference = QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/@property";
inline constexpr const wchar_t *kFontDisplayHelp = QM_WIDE(QM_PRODUCT_SITE) L"/?r=fd";

using namespace std::string_view_literals;

// The distinct names of a long block, each at the position it was first added, ASCII case
// folded: an index of those positions over one array, no heap block per name.
class BlockNameTable {
public:
    // The names are reserved for the expected count, which BlockNames sets to the number of
    // declarations; repeats add no entry, so the array never outgrows it there.
    explicit BlockNameTable(size_t expected) : index(expected) { names.reserve(expected); }
    // The position of the name, added when new; added: whether it was.
    size_t add(std::wstring_view name, bool &added)
    {
        const size_t hash = hashOf(name);
        const size_t at = find(name, hash);
        added = at == PositionIndex::none;
        if (!added)
            return at;
        names.push_back({hash, name});
        // The index is given the hash but no position, so names and index have to grow in step:
        // one entry pushed for each add. The callback lets it read back the hash of a stored
        // position.
        index.add(hash, [&](size_t p) { return names[p].hash; });
        return names.size() - 1;
    }
    // The position of the name, or PositionIndex::none.
    size_t find(std::wstring_view name) const { return find(name, hashOf(name)); }

private:
    static size_t hashOf(std::wstring_view name)
    {
        // The hash folds case just as the comparison in find does. Without the folding, Color and
        // color would hash apart and the second would pass for a new name.
        return wideTextHash(name, [](wchar_t c) { return asciiToLower(c); });
    }
    size_t find(std::wstring_view name, size_t hash) const
    {
        // Equal hashes do not prove equal names, so the text is compared too, but only once the
        // hashes agree.
        return index.find(hash,
                          [&](size_t p) { return names[p].hash == hash && equalsAsciiNoCase(names[p].text, name); });
    }
    struct Name {
        size_t hash;
        // A view and not a copy: the text handed to add has to stay alive and unchanged as long as
        // the table is used.
        std::wstring_view text;
    };
    std::vector<Name> names;
    PositionIndex index;
};

// A block this short is searched declaration by declaration: about twenty names are asked of
// every block, nearly all absent, and a length test turns most away at once, where a hash table
// would first be built and every name hashed.
constexpr size_t kBlockScanLimit = 16;

// The first declaration of each name in a block (names compared ignoring ASCII case), with and
// without the ones written with an IE hack.
class BlockNames {
public:
    // The signature bits are gathered for a block of any length; the table, positions and firsts
    // are filled only above kBlockScanLimit. If a long block begins with color, margin, Color, its
    // positions begin 0, 1, 0 and firsts has two entries so far, the first of them still pointing
    // at declaration 0.
    explicit BlockNames(const StyleRule &rule) : rule(rule)
    {
        // Null entries occur in the list and are skipped here as in the other loops. A mark has to
        // be below 64, since a wider shift of a 64-bit value is undefined.
        for (const StyleDeclaration *d : rule.declarations)
            if (d != nullptr)
                present |= uint64_t{1} << d->nameMark;
        if (rule.declarations.size() <= kBlockScanLimit)
            return;
        table = std::make_unique<BlockNameTable>(rule.declarations.size());
        positions.resize(rule.declarations.size());
        for (size_t i = 0; i < rule.declarations.size(); ++i) {
            if (const StyleDeclaration *d = rule.declarations[i]) {
                bool added = false;
                const size_t at = table->add(d->nameText(), added);
                // A new name gets the next free position, so adding one entry to firsts at the
                // same moment keeps the two arrays parallel and makes firsts[at] exist.
                if (added)
                    firsts.emplace_back();
                firsts[at].take(d, i);
                // The slot of a null declaration keeps the 0 from resize, which is also the
                // position of a real name; a caller has to rule out null before asking for it.
                positions[i] = static_cast<uint32_t>(at);
            }
        }
    }

    // A long block's distinct names; the position of declaration i's name among them (not null),
    // and the first declaration of the name at a position.
    size_t distinctNames() const { return firsts.size(); }
    // Meant for blocks longer than kBlockScanLimit. A shorter block leaves positions and firsts
    // empty, and the subscript would be out of range.
    size_t positionOf(size_t i) const { return positions[i]; }
    // The entry took a declaration as soon as it was made, so anyIndex is not -1 here and the cast
    // keeps its value.
    size_t firstAt(size_t position) const { return static_cast<size_t>(firsts[position].anyIndex); }

    // The first declaration of the name; noHack: leaving out IE hacks.
    const StyleDeclaration *find(std::wstring_view name, bool noHack = false) const
    {
        // A clear bit proves that the name is absent. A set bit proves nothing, because different
        // names can share a mark, so the search still has to follow.
        if ((present & signature(name)) == 0)
            return nullptr;
        const Entry entry = search(name);
        return noHack ? entry.noHack : entry.any;
    }
    // The index counts places in rule.declarations, null entries included, so two results can be
    // compared to learn which declaration stands first. -1 means that the name is absent, or, with
    // noHack, that it occurs only with a hack.
    int64_t indexOf(std::wstring_view name, bool noHack = false) const
    {
        if ((present & signature(name)) == 0)
            return -1;
        const Entry entry = search(name);
        return noHack ? entry.noHackIndex : entry.anyIndex;
    }
    bool has(std::wstring_view name, bool noHack = false) const { return find(name, noHack) != nullptr; }
    // A name of that signature may be in the block.
    bool mayHave(uint64_t signature) const { return (present & signature) != 0; }

private:
    struct Entry {
        const StyleDeclaration *any = nullptr;
        const StyleDeclaration *noHack = nullptr;
        int64_t anyIndex = -1;
        int64_t noHackIndex = -1;

        // Has to be called in the order of the block, because the first declaration seen is kept.
        // With a hacked color at index 2 and a plain one at 5, any stays at 2 and noHack becomes
        // 5; with a plain one at 2, both are 2.
        void take(const StyleDeclaration *d, size_t index)
        {
            if (any == nullptr) {
                any = d;
                anyIndex = static_cast<int64_t>(index);
            }
            if (noHack == nullptr && (d->flags & declNameHack) == 0) {
                noHack = d;
                noHackIndex = static_cast<int64_t>(index);
            }
        }
    };
    // One bit of 64 for a name's mark: most names asked of a block are turned away by the bits
    // of the names it has.
    static uint64_t signature(std::wstring_view name) { return uint64_t{1} << StyleDeclaration::markOf(name); }
    Entry search(std::wstring_view name) const
    {
        // The same limit as in the constructor decides which way to search. If the two tests came
        // apart, a block without a table would dereference a null pointer here.
        if (rule.declarations.size() > kBlockScanLimit) {
            const size_t at = table->find(name);
            return at == PositionIndex::none ? Entry() : firsts[at];
        }
        Entry entry;
        const uint8_t mark = StyleDeclaration::markOf(name);
        // The scan can stop at the first declaration without a hack, since take has set any by
        // then as well. A name written only with hacks is followed to the end of the block. The
        // marks are compared first to spare most text comparisons.
        for (size_t i = 0; i < rule.declarations.size() && entry.noHack == nullptr; ++i) {
            const StyleDeclaration *d = rule.declarations[i];
            if (d != nullptr && d->nameMark == mark && equalsAsciiNoCase(d->nameText(), name))
                entry.take(d, i);
        }
        return entry;
    }
    // Held by reference: the number and order of the declarations must not change while this index
    // is in use, because the size picks the search and the stored indexes count into the list.
    const StyleRule &rule;
    uint64_t present = 0;  // the signatures of the block's names
    // A long block's names, and the first declarations of each at its position there.
    std::unique_ptr<BlockNameTable> table;
    std::vector<Entry> firsts;
    std::vector<uint32_t> positions;  // per declaration
};

// A null declaration, or one that is not a value object, gives an empty place, so callers need no
// test of their own before they report.
LocStore namePlace(const StyleDeclaration *declaration)
{
    const auto *object = dynamic_cast<const StyleObject *>(declaration);
    return object != nullptr ? styleNamePlace(*object) : LocStore();
}

// The shorthands and the longhands they set.
const std::wstring_view kBorderRadiusLonghands[] = {L"border-top-left-radius"sv,
                                                    L"border-top-right-radius"sv,
                                                    L"border-bottom-right-radius"sv,
                                                    L"border-bottom-left-radius"sv,
                                                    {}};
// The empty view at the end stops the loops over these tables, which know no length; without it
// they would run past the array. The entries are also passed on through data() as C strings, so
// each has to be a whole literal.
const std::wstring_view kBackgroundLonghands[] = {
    L"background-color"sv,    L"background-image"sv, L"background-repeat"sv, L"background-attachment"sv,
    L"background-position"sv, L"background-size"sv,  L"background-origin"sv, {}};
const std::wstring_view kBorderLonghands[] = {L"border-width"sv, L"border-style"sv, L"border-color"sv, {}};
const std::wstring_view kBorderBottomLonghands[] = {
    L"border-bottom-width"sv, L"border-bottom-style"sv, L"border-bottom-color"sv, {}};
const std::wstring_view kBorderLeftLonghands[] = {
    L"border-left-width"sv, L"border-left-style"sv, L"border-left-color"sv, {}};
const std::wstring_view kBorderRightLonghands[] = {
    L"border-right-width"sv, L"border-right-style"sv, L"border-right-color"sv, {}};
const std::wstring_view kBorderTopLonghands[] = {
    L"border-top-width"sv, L"border-top-style"sv, L"border-top-color"sv, {}};
const std::wstring_view kListStyleLonghands[] = {
    L"list-style-image"sv, L"list-style-position"sv, L"list-style-type"sv, {}};
const std::wstring_view kMarginLonghands[] = {
    L"margin-bottom"sv, L"margin-left"sv, L"margin-right"sv, L"margin-top"sv, {}};
const std::wstring_view kPaddingLonghands[] = {
    L"padding-bottom"sv, L"padding-left"sv, L"padding-right"sv, L"padding-top"sv, {}};
const std::wstring_view kTransitionLonghands[] = {
    L"transition-delay"sv, L"transition-duration"sv, L"transition-property"sv, L"transition-timing-function"sv, {}};
// The font shorthand first; the longhands that give nothing when they follow it.
const std::wstring_view kFontNames[] = {L"font"sv,
                                        L"font-family"sv,
                                        L"font-size"sv,
                                        L"font-size-adjust"sv,
                                        L"font-stretch"sv,
                                        L"font-style"sv,
                                        L"font-variant"sv,
                                        L"font-weight"sv,
                                        L"font-width"sv,
                                        L"line-height"sv,
                                        {}};
const std::wstring_view kFontQuietAfter[] = {
    L"font-size-adjust"sv, L"font-stretch"sv, L"font-variant"sv, L"font-width"sv, {}};
// Background values that layer images over a colour fallback, written twice on purpose.
const std::wstring_view kLayeredBackgroundFunctions[] = {
    L"element("sv, L"linear-gradient("sv, L"radial-gradient("sv, L"conic-gradient("sv, {}};

bool inTable(const std::wstring_view *table, std::wstring_view name)
{
    for (const std::wstring_view *entry = table; !entry->empty(); ++entry)
        if (equalsAsciiNoCase(name, *entry))
            return true;
    return false;
}

// A value of more than one token, read with the value's own tokens.
bool hasSeveralTokens(const StyleDeclaration *declaration)
{
    auto *object = dynamic_cast<StyleObject *>(const_cast<StyleDeclaration *>(declaration));
    if (object == nullptr)
        return false;
    // Counting the tokens may tokenize the value, which is why constness is cast away above.
    // Tokens that were there before are kept, and those made only for this question are released,
    // so the object is left as it was found.
    const bool had = object->isTokenized();
    const bool several = object->tokenCount() > 1;
    if (!had)
        object->releaseTokens();
    return several;
}

// How one shorthand's overlap is reported.
struct Overlap {
    // The bit is computed once per row by the same formula as BlockNames::signature. The two have
    // to stay alike, or overlap would turn away blocks that do have the shorthand.
    constexpr Overlap(std::wstring_view shorthand, const std::wstring_view *longhands, int32_t message,
                      const wchar_t *extra, bool shorthandNoHack, bool longhandNoHack, bool singleTokenOnly)
        : shorthand(shorthand), longhands(longhands), message(message), extra(extra), shorthandNoHack(shorthandNoHack),
          longhandNoHack(longhandNoHack), singleTokenOnly(singleTokenOnly),
          shorthandBit(uint64_t{1} << StyleDeclaration::markOf(shorthand))
    {}
    std::wstring_view shorthand;
    const std::wstring_view *longhands;
    int32_t message;       // the engine message, 0 for the transition row
    const wchar_t *extra;  // the second word of the message (the side or the shorthand), or null
    bool shorthandNoHack;  // the shorthand is looked up without IE hacks
    bool longhandNoHack;
    bool singleTokenOnly;   // longhands whose value has more than one token are left alone
    uint64_t shorthandBit;  // the shorthand's bit among BlockNames' signatures
};

// The checks of one block, sharing one index of its names that is built with the object. The
// counters belong to the checker, so the limits on repeated messages carry on from block to block
// and do not start anew with each rule.
class BlockRun {
public:
    BlockRun(StyleChecker &checker, ValEngine &engine, InterpreterW &interpreter, StyleRule &rule,
             StyleChecker::KeptCounter &backgroundNoColor, StyleChecker::KeptCounter &colorNoBackground)
        : checker(checker), engine(engine), interpreter(interpreter), rule(rule), names(rule),
          backgroundNoColor(backgroundNoColor), colorNoBackground(colorNoBackground)
    {}

    void contrast()
    {
        // A translucent colour's contrast depends on what is behind it, which a sheet does not say.
        if (!rule.hasBothColors() || !rule.bothColorsOpaque() || rule.colorDeclaration() == nullptr)
            return;
        const LocStore where = rule.colorLocation();
        checkColorContrast(engine, {1, rule.getForegroundColor()}, {2, rule.getBackgroundColor()}, placeOrNone(where),
                           0);
    }

    // Most blocks have none of the shorthands, known from the signatures alone.
    void overlap(const Overlap &row)
    {
        if (names.mayHave(row.shorthandBit))
            overlapOf(row);
    }

    // Reports each longhand of the row found beside the shorthand, whichever of the two stands
    // first. In the border row, border-color: red is reported, while border-color: red green has
    // two tokens and is left alone, since a border shorthand cannot give the sides different
    // colours.
    void overlapOf(const Overlap &row)
    {
        if (!names.has(row.shorthand, row.shorthandNoHack))
            return;
        for (const std::wstring_view *longhand = row.longhands; !longhand->empty(); ++longhand) {
            const StyleDeclaration *found = names.find(*longhand, row.longhandNoHack);
            if (found == nullptr || (row.singleTokenOnly && hasSeveralTokens(found)))
                continue;
            const LocStore where = namePlace(found);
            // The engine's rows are printed for each longhand found, with no count kept here. An
            // empty string stands in for a missing second word.
            if (row.message != 0) {
                printMessageArgs(engine, row.message, placeOrNone(where), longhand->data(),
                                 row.extra != nullptr ? row.extra : L"");
                continue;
            }
            // The 5 compared with the count and the 5 given to issue have to agree: the first
            // stops the messages, the second is the number told to the reader.
            if (checker.addMsgCount(L"css_transition_shorthand_and_trans_prop_used_msgcount") <= 5)
                issue(CheckMessage::cssTransitionShorthandAndProperty, {.text1 = longhand->data()}, {}, 5, where);
        }
    }

    // Compares the place of the first font shorthand without a hack with the first declaration of
    // each longhand, hacked or not. With font at index 3, a font-size at 1 gets the before message
    // and one at 5 the after message; a font-stretch at 5 is passed over because it is in the
    // quiet table, but at 1 it is reported.
    void fontOrder()
    {
        const int64_t font = names.indexOf(kFontNames[0], true);
        if (font < 0)
            return;
        for (const std::wstring_view *longhand = kFontNames + 1; !longhand->empty(); ++longhand) {
            const int64_t at = names.indexOf(*longhand);
            if (at < 0)
                continue;
            if (at > font && inTable(kFontQuietAfter, *longhand))
                continue;
            const LocStore where = namePlace(names.find(*longhand));
            printMessageArgs(engine,
                             at > font ? EngineMessage::propertyAfterFontShorthand
                                       : EngineMessage::propertyBeforeFontShorthand,
                             placeOrNone(where), longhand->data());
        }
    }

    void colorPairs()
    {
        const StyleDeclaration *backgroundColor = names.find(L"background-color"sv);
        const StyleDeclaration *color = names.find(L"color"sv);
        // The count is the last operand, so it goes up only for a block that has the fault. Moved
        // forward, it would use up the five messages on blocks that are in order.
        if (backgroundColor != nullptr && color == nullptr && !rule.hasBackdrop() &&
            checker.addMsgCount(backgroundNoColor) <= 5) {
            // The options choose only the wording: the plain message without accessibility
            // checking, the one naming a technique for WCAG 2, and the general accessibility one
            // otherwise. The count and limit are the same for the three.
            const StyleAccessibilityOptions options = accessibilityOptionsOf(engine);
            const LocStore where = namePlace(backgroundColor);
            if (!options.accessibility)
                issue(CheckMessage::cssBackgroundWithoutColor, {}, {}, 5, where);
            else if (options.wcag2)
                issue(CheckMessage::cssBackgroundWithoutColorWcag2, {.text1 = accessibilitylinks::techniqueF24},
                      {L"wcag"}, 5, where);
            else
                issue(CheckMessage::cssBackgroundWithoutColorAccess, {}, {}, 5, where);
        }
        // Separate from the test above, with a counter of its own and a limit of 3: a block that
        // has a color but no background-color can still get this message.
        if (const StyleDeclaration *image = names.find(L"background-image"sv);
            image != nullptr && backgroundColor == nullptr &&
            checker.addMsgCount(L"stylebackgroundimagenobackgroundcolor_msgcount") <= 3)
            issue(CheckMessage::cssBackgroundImageWithoutColor, {}, {}, 3, namePlace(image));
    }

    void colorWithoutBackground()
    {
        // The reverse of the first test in colorPairs. The background shorthand counts as a
        // partner whatever its value, which is not read. Again the counter comes last, so blocks
        // with a partner do not use it up.
        const StyleDeclaration *color = names.find(L"color"sv);
        if (color == nullptr || names.has(L"background-color"sv) || names.has(L"background"sv) ||
            checker.addMsgCount(colorNoBackground) > 5)
            return;
        const StyleAccessibilityOptions options = accessibilityOptionsOf(engine);
        const LocStore where = namePlace(color);
        if (!options.accessibility)
            issue(CheckMessage::cssColorWithoutBackground, {}, {}, 5, where);
        else if (options.wcag2)
            issue(CheckMessage::cssColorWithoutBackgroundWcag2, {.text1 = accessibilitylinks::techniqueF24}, {L"wcag"},
                  5, where);
        else
            issue(CheckMessage::cssColorWithoutBackgroundAccess, {}, {}, 5, where);
    }

    // Names defined twice, among the declarations whose value has no known vendor prefix: a short
    // block compares each name with the names before it, a longer one keeps a table of them. A
    // value is read only for a name the block repeats.
    void duplicates()
    {
        if (!isProgramFlag(interpreter, static_cast<uint32_t>(CssCheckerFlag::duplicateDefinitions)))
            return;
        const size_t count = rule.declarations.size();
        // Remembers per declaration whether its value has a known vendor prefix: -1 not asked yet,
        // 0 no, 1 yes. Up to 16 declarations fit the array on the stack; a longer block takes the
        // vector.
        int8_t shortVendor[kBlockScanLimit];
        std::vector<int8_t> longVendor;
        int8_t *vendor = shortVendor;
        if (count > kBlockScanLimit) {
            longVendor.resize(count);
            vendor = longVendor.data();
        }
        std::fill(vendor, vendor + count, int8_t{-1});
        // Reads the value on the first question and answers from the array afterwards. It
        // dereferences the declaration, so i must not be that of a null entry.
        const auto vendorValued = [&](size_t i) {
            if (vendor[i] < 0)
                vendor[i] = knownVendorPrefixKind(rule.declarations[i]->valueText()) != 0 ? 1 : 0;
            return vendor[i] == 1;
        };
        // A long block's names (the block index's): per name whether a declaration of it counted
        // yet (-1: not known until the name comes again).
        std::vector<int8_t> counted;
        if (count > kBlockScanLimit)
            counted.assign(names.distinctNames(), -1);
        for (size_t i = 0; i < count; ++i) {
            const StyleDeclaration *d = rule.declarations[i];
            if (d == nullptr)
                continue;
            // Both branches apply one rule: a declaration is a duplicate if it and an earlier one
            // of its name both have values without a known vendor prefix. The long branch learns
            // this from counted in one step, the short one by looking back through the block.
            if (count > kBlockScanLimit) {
                const size_t at = names.positionOf(i);
                const size_t first = names.firstAt(at);
                if (first == i)
                    continue;
                // Settled only when the name comes a second time, so the value of a name used once
                // is never read. 0 means that the declarations so far were all vendor valued, 1
                // that one has counted.
                if (counted[at] < 0)
                    counted[at] = vendorValued(first) ? 0 : 1;
                if (vendorValued(i))
                    continue;
                // With display given a vendor-prefixed value, then block, then grid, the second
                // finds 0, sets 1 and is not reported; the third finds 1 and is. A vendor value in
                // between leaves the state alone, because it is skipped just above.
                if (counted[at] == 0) {
                    counted[at] = 1;
                    continue;
                }
            } else if (!namedBefore(i, vendorValued) || vendorValued(i)) {
                continue;
            }
            // Tested after the bookkeeping: a hacked declaration is not reported itself, yet it
            // counts as the earlier one for a plain declaration of the same name that follows.
            if ((d->flags & declNameHack) != 0)
                continue;
            // A false answer means that the message limit is reached, so the rest of the block is
            // not looked at.
            if (!reportDuplicate(*d, d->nameText()))
                return;
        }
    }

    void required()
    {
        switch (rule.rulecontext) {
        case Ctx::fontFace: {
            // A missing descriptor has no place of its own, so these messages point at the rule.
            // The same holds for the other two contexts below.
            const LocStore where = rule.location();
            if (!names.has(L"font-family"sv))
                report(interpreter, CheckMessage::cssFontFaceFamilyMissing, placeOrNone(where));
            if (!names.has(L"src"sv))
                report(interpreter, CheckMessage::cssFontFaceSrcMissing, placeOrNone(where));
            // Asked only in mobile checking and limited to three messages, unlike the two required
            // descriptors above, which are reported for each rule.
            if (isMobileChecking(engine) && !names.has(L"font-display"sv) &&
                checker.addMsgCount(L"css_at_font_face_no_font_display_mobile_msgcount") <= 3)
                issue(CheckMessage::cssFontFaceDisplayMissing, {.text1 = kFontDisplayHelp}, {}, 3, where);
            return;
        }
        case Ctx::property: {
            const LocStore where = rule.location();
            if (!names.has(L"syntax"sv))
                report(interpreter, CheckMessage::cssPropertySyntaxMissing, placeOrNone(where),
                       {.text1 = kPropertyReference});
            if (!names.has(L"inherits"sv))
                report(interpreter, CheckMessage::cssPropertyInheritsMissing, placeOrNone(where),
                       {.text1 = kPropertyReference});
            // CSS lets a registered property go without an initial value when its syntax is the
            // universal one, hence the second test.
            if (!names.has(L"initial-value"sv) && !rule.hasPropertySyntaxAny())
                report(interpreter, CheckMessage::cssPropertyInitialValueMissing, placeOrNone(where),
                       {.text1 = kPropertyReference});
            return;
        }
        case Ctx::function:
            if (!names.has(L"result"sv) && checker.addMsgCount(L"css_at_function_no_result_desc_msgcount") <= 3)
                issue(CheckMessage::cssFunctionResultMissing, {}, {}, 3, rule.location());
            return;
        default: return;
        }
    }

private:
    // An earlier declaration of the block, one the duplicate test counts, has declaration i's name.
    template <class VendorValued>
    bool namedBefore(size_t i, VendorValued &vendorValued) const
    {
        // Looks back over the declarations before i, at most 120 comparisons for a full short
        // block of 16. The vendor test stands last because it may have to read a value, which is
        // needed only when the names agree.
        const StyleDeclaration &d = *rule.declarations[i];
        for (size_t j = 0; j < i; ++j) {
            const StyleDeclaration *before = rule.declarations[j];
            if (before != nullptr && before->nameMark == d.nameMark &&
                equalsAsciiNoCase(before->nameText(), d.nameText()) && !vendorValued(j))
                return true;
        }
        return false;
    }

    // Reports a name defined twice; false once the message limit is reached.
    bool reportDuplicate(const StyleDeclaration &d, std::wstring_view name)
    {
        const bool background = equalsAsciiNoCase(name, L"background"sv);
        // Leaves before the counter is touched, so a colour fallback followed by background:
        // linear-gradient(...) uses up none of the messages for real duplicates. Only the later
        // value is examined. True tells the caller to go on.
        if (background && layersImages(d.valueText()))
            return true;
        // A block counts as an at-rule's when its context is neither none nor a style rule and
        // does not hold style properties; its names are then called descriptors in the counter,
        // the category and the text.
        const bool atRule = rule.rulecontext != Ctx::none && rule.rulecontext != Ctx::styleRule &&
                            !holdsStyleProperties(rule.rulecontext);
        const wchar_t *kind = atRule ? L"descriptor" : L"property";
        std::wstring lowered(name);
        for (wchar_t &c : lowered)
            c = asciiToLower(c);
        // Each name has its own counter, and the lowered copy makes COLOR and color share one:
        // dup_property_deffor_color_msgcount. The kind is part of the key, so a descriptor and a
        // property of the same name are counted apart.
        const StrStore counter =
            StrStore(L"dup_").append(kind).append(L"_deffor_").append(lowered.c_str()).append(L"_msgcount");
        // From the fourth message on a name is silent, but the answer stays true: other names in
        // the block have counters of their own and must still be checked.
        if (checker.addMsgCount(counter) > 3)
            return true;
        const wchar_t *place = atRule ? L"at-rule" : L"style rule";
        const wchar_t *category =
            MessageTable::sentence(atRule ? L"duplicate-descriptor-category" : L"duplicate-property-category");
        // The background row wins over the other two, even inside an at-rule.
        const CheckMessage row = background ? CheckMessage::cssDuplicateBackground
                                 : atRule   ? CheckMessage::cssDuplicateDescriptor
                                            : CheckMessage::cssDuplicateProperty;
        // The name as written in the sheet, not the lowered one, goes into the message. The copy
        // supplies the terminating null that a view does not promise.
        const std::wstring written(d.nameText());
        StrStore text = composeCheckMessage(row, {.text1 = written.c_str(), .text2 = kind, .text3 = place}, {},
                                            checker.isRefLinksOn());
        text.appendShownTimesNote(3);
        const MessageTable::Row &table = MessageTable::check(row);
        const LocStore where = namePlace(&d);
        // Sent directly and not through issue, because the kind and category are chosen here;
        // issue would take both from the table's row.
        addMessageCatWcs(interpreter, static_cast<uint32_t>(table.flagsWord), table.msgId, InterpreterW::msgMessage,
                         category, text, placeOrNone(where));
        // Asked after the message was added, so the message that reaches the limit is still given
        // and only the ones after it are dropped.
        return !checker.isMessageLimitReached();
    }

    static bool layersImages(std::wstring_view value)
    {
        // The names may stand anywhere in the value, so repeating-linear-gradient( and prefixed
        // forms are found as well. The parenthesis in each entry keeps a mere word from matching.
        for (const std::wstring_view *name = kLayeredBackgroundFunctions; !name->empty(); ++name)
            if (containsAsciiNoCase(value, *name))
                return true;
        return false;
    }

    // The row's message with the shown-times note for the limit.
    void issue(CheckMessage message, const CheckArgs &args, CheckParts parts, int64_t shown, const LocStore &where)
    {
        // The number shown goes only into the note; issue does not count. A caller has to test its
        // counter first and pass the same limit.
        StrStore text = composeCheckMessage(message, args, parts, checker.isRefLinksOn());
        text.appendShownTimesNote(shown);
        const MessageTable::Row &row = MessageTable::check(message);
        addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, checkMessageKind(row.type),
                   row.category, text, placeOrNone(where));
    }

    StyleChecker &checker;
    ValEngine &engine;
    InterpreterW &interpreter;
    StyleRule &rule;
    BlockNames names;
    StyleChecker::KeptCounter &backgroundNoColor;
    StyleChecker::KeptCounter &colorNoBackground;
};

const Overlap kBorderRadius = {L"border-radius",
                               kBorderRadiusLonghands,
                               EngineMessage::borderRadiusShorthandAndProperty,
                               nullptr,
                               true,
                               true,
                               false};
const Overlap kBackground = {
    L"background", kBackgroundLonghands, EngineMessage::backgroundShorthandAndProperty, nullptr, true, true, false};
// Kept apart from the two rows above because the colour checks run between them, and the order of
// the calls is the order of the messages. The border row alone accepts a hacked shorthand and
// skips longhands of several tokens.
const Overlap kLaterOverlaps[] = {
    {L"border", kBorderLonghands, EngineMessage::borderShorthandAndOneValueProperty, nullptr, false, true, true},
    {L"border-bottom", kBorderBottomLonghands, EngineMessage::borderSideShorthandAndProperty, L"bottom", true, true,
     false},
    {L"border-left", kBorderLeftLonghands, EngineMessage::borderSideShorthandAndProperty, L"left", true, true, false},
    {L"border-right", kBorderRightLonghands, EngineMessage::borderSideShorthandAndProperty, L"right", true, true,
     false},
    {L"border-top", kBorderTopLonghands, EngineMessage::borderSideShorthandAndProperty, L"top", true, true, false},
};
// These run after the font check. The 0 in the transition row sends it to the checker's own
// counted message in overlapOf instead of an engine message.
const Overlap kLastOverlaps[] = {
    {L"list-style", kListStyleLonghands, EngineMessage::listStyleShorthandAndProperty, nullptr, false, false, false},
    {L"margin", kMarginLonghands, EngineMessage::shorthandAndProperty, L"margin", false, false, false},
    {L"padding", kPaddingLonghands, EngineMessage::shorthandAndProperty, L"padding", false, false, false},
    {L"transition", kTransitionLonghands, 0, nullptr, true, true, false},
};

// Does not return: a new Exception leaves, its text the stage's code followed by that of the
// caught one, so the report tells which stage failed.
void rethrowWithCode(const wchar_t *code, const Exception &caught)
{
    StrStore text(code);
    text.appendException(caught);
    throw Exception(text.getString());
}

}  // namespace

// Runs the checks of a block in a fixed order, which is also the order of their messages. Each try
// block marks a stage with its code; an exception ends the whole check, so the later stages do not
// run for that rule.
void StyleChecker::checkStyleRuleBlock(StyleRule &rule)
{
    InterpreterW *interpreter = getInterpreter();
    if (valargs == nullptr || interpreter == nullptr)
        return;
    // Building the run indexes the block's names, so the declarations must not be added to or
    // removed until the last check is done.
    BlockRun run(*this, *valargs, *interpreter, rule, backgroundNoColorCounter, colorNoBackgroundCounter);
    try {
        run.contrast();
        run.overlap(kBorderRadius);
        run.overlap(kBackground);
        run.colorPairs();
        run.colorWithoutBackground();
        for (const Overlap &row : kLaterOverlaps)
            run.overlap(row);
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041195: ", e);
    }
    try {
        run.fontOrder();
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041196: ", e);
    }
    try {
        for (const Overlap &row : kLastOverlaps)
            run.overlap(row);
    } catch (const Exception &e) {
        rethrowWithCode(L"2011041195: ", e);
    }
    try {
        run.duplicates();
    } catch (const Exception &e) {
        rethrowWithCode(L"2021030302: ", e);
    }
    try {
        run.required();
    } catch (const Exception &e) {
        // The rule's context picks the code, as required branches on it too; the last code serves
        // @function and whatever other context remains.
        rethrowWithCode(rule.rulecontext == Ctx::fontFace   ? L"2021030303: "
                        : rule.rulecontext == Ctx::property ? L"2024030800: "
                                                            : L"2025051400: ",
                        e);
    }
}

void StyleChecker::checkKeyframeSelector(StyleSelectorSimple &part)
{
    if (valargs == nullptr)
        return;
    try {
        // A range selector ("cover 10%") is two compounds: the whole selector is checked, once.
        const StyleSelector *owner = part.getOwner();
        // Called for each compound, the check answers only to the first one. For cover 10% the
        // second part returns here, otherwise the same selector would be reported twice.
        if (owner != nullptr && owner->partAt(0) != &part)
            return;
        // A part without an owner has no whole selector to read, so its type name is taken
        // instead.
        const CssString whole = owner != nullptr ? owner->locatedText() : part.typeName();
        std::wstring_view text(whole.getString() != nullptr ? whole.getString() : L"", whole.length());
        // Only blanks at the end are dropped. They would hide a closing percent sign from the test
        // below and push the place of the error message too far right.
        while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\n' ||
                                 text.back() == L'\r' || text.back() == L'\f'))
            text.remove_suffix(1);
        if (equalsAsciiNoCase(text, L"from") || equalsAsciiNoCase(text, L"to"))
            return;
        // A percentage: a number (a minus sign allowed) and '%'.
        if (text.size() >= 2 && text.back() == L'%') {
            // For 50% the number is read from the first two characters, and its end, 2, has to be
            // the place of the percent sign. Something before the number or between it and the
            // sign fails this test and goes on to the range grammar. The size test keeps a lone
            // percent sign out.
            const StyleNumberRead read = readStyleNumber({text.data(), text.size() - 1}, 0);
            if ((read.flags & StyleNumberFlag::noNumber) == 0 && read.begin == 0 && read.end == text.size() - 1) {
                // A well-formed percentage such as -5% or 120% gets the range message alone; the
                // return below keeps it from being called an invalid selector as well.
                if (read.value < 0 || read.value > 100) {
                    const LocStore where = whole.stringLocation();
                    report(*getInterpreter(), CheckMessage::cssKeyframeSelectorRange, placeOrNone(where));
                }
                return;
            }
        }
        // A timeline range name and its percentage, then nothing else.
        StyleEngineReporter reporter(*valargs);
        StyleObject object(&reporter);
        object.setValue(whole);
        // The flag has to be set before the matcher runs, since it tells the value code that this
        // object is a keyframe selector and not a property's value.
        object.setFlagsB(StyleFlagB::keyframeSelector);
        StyleRunnerEngineHost host(*valargs);
        if (matchRangeKeyframeSelector(object)) {
            // The grammar matched the start of the text; this call deals with what is left over,
            // so its answer is not needed here.
            checkAsValue(host, object, 0);
            return;
        }
        LocStore after = whole.stringLocation();
        // The place reported is just behind the trimmed text: a selector of 6 characters moves it
        // 6 columns on. An invalid place is left as it is.
        if (after.isValid())
            after.advanceColumn(static_cast<int64_t>(text.size()));
        printError_Str(*valargs, EngineError::cssInvalidKeyframeSelector, StrStore(std::wstring(text).c_str()), L"", 0,
                       0, after);
        // Given in addition to the message above, for a style element's tag that was written into
        // the sheet itself.
        if (beginsWithAsciiNoCase(text, L"<style"))
            printError_Text(*valargs, EngineError::cssStyleElementInStyleSheet, L"", L"", 0, 0, after);
    } catch (const Exception &e) {
        rethrowWithCode(L"2013032500: ", e);
    }
}
