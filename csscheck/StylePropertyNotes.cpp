// The per-property notes: the note table of the property id walked once per declaration, each
// note that applies handed to the note functions.
#include "csscheck/StylePropertyNotes.h"
#include "css/values/StyleObjectQueries.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/db/StylePropertyNames.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleFlexboxNote.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleVendorExtension.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/SupportNotes.h"

namespace {

// scrollbar-color "auto" or a CSS-wide keyword keeps (or gives back) the browser's own colours.
bool keepsBrowserScrollbarColors(std::wstring_view value)
{
    // The value's one word, with its comments and white space left out.
    std::wstring word;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == L'/' && i + 1 < value.size() && value[i + 1] == L'*') {
            const size_t end = value.find(L"*/", i + 2);
            if (end == std::wstring_view::npos)
                break;
            i = end + 1;
            if (!word.empty() && word.back() != L' ')
                word += L' ';
        } else if (value[i] == L'!') {
            break;
        } else if (value[i] != L' ' && value[i] != L'\t' && value[i] != L'\n' && value[i] != L'\r' &&
                   value[i] != L'\f') {
            word += value[i];
        } else if (!word.empty() && word.back() != L' ') {
            word += L' ';
        }
    }
    while (!word.empty() && word.back() == L' ')
        word.pop_back();
    for (const wchar_t *keyword : {L"auto", L"inherit", L"initial", L"unset", L"revert", L"revert-layer"})
        if (equalsAsciiNoCase(word, keyword))
            return true;
    return false;
}

bool switchHolds(StyleNoteSwitch condition, bool on)
{
    return condition == StyleNoteSwitch::any || (condition == StyleNoteSwitch::on) == on;
}

// The run's side of the notes. The notes of prefixed forms and the property advisories come with
// their own work and say nothing until then; the others act now.
class StyleCheckerNotes {
public:
    StyleCheckerNotes(StyleChecker &checker, StyleObject &declaration) : checker(checker), declaration(declaration) {}

    void take(const StylePropertyNoteRow &row, const wchar_t *text)
    {
        const uint32_t number = static_cast<uint32_t>(row.number);
        switch (row.kind) {
        case StyleNoteKind::support: addPropertySupportNote(row.message1, row.options); break;
        case StyleNoteKind::vendorPrefix:
            checker.addVendorPrefixNote(declaration, number, row.message1, text, row.options);
            break;
        case StyleNoteKind::noEffect: checker.addNoEffectNote(declaration, number, row.message1); break;
        case StyleNoteKind::obsoletePrefix: checker.addUselessPrefixNote(declaration, row.message1, text); break;
        case StyleNoteKind::experimental: checker.addExperimentalPropertyNote(declaration, row.message1); break;
        case StyleNoteKind::nonstandard:
            checker.addNonStandardPropertyNote(declaration, row.message1, row.message2, text, number);
            break;
        case StyleNoteKind::obsolete:
            checker.addObsoletePropertyNote(declaration, row.message1, row.message2, number);
            break;
        case StyleNoteKind::alternateNames:
            checker.addMissingCounterpartNote(declaration, row.names(), row.message1, nullptr, row.options);
            break;
        case StyleNoteKind::warning: addPropertyWarning(row.message1, row.message2, row.number, text); break;
        case StyleNoteKind::deprecated:
            checker.addDeprecatedPropertyNote(declaration, row.message1, row.message2, text, number);
            break;
        case StyleNoteKind::named: addNamedNote(row.named); break;
        }
    }
    bool viewportSeen()
    {
        InterpreterW *interpreter = checker.getInterpreter();
        const SymbolValueEntry *used =
            interpreter != nullptr ? interpreter->getVariables().find(L"metaviewportused") : nullptr;
        return used != nullptr && used->value.getInt() != 0;
    }
    void addPropertySupportNote(int32_t messageId, uint32_t options)
    {
        checker.addPropertySupportNote(declaration, messageId, options);
    }

private:
    void addNamedNote(StyleNamedNote note)
    {
        switch (note) {
        case StyleNamedNote::valueHints: checker.checkValueHints(declaration); break;
        case StyleNamedNote::hiddenContent: checker.checkHiddenContentNotes(declaration); break;
        case StyleNamedNote::valueMatched: setValid(declaration); break;
        case StyleNamedNote::thinFontWeight: withValueReporter(addThinFontWeightNote); break;
        case StyleNamedNote::animationSeizure: withValueReporter(addAnimationSeizureNote); break;
        case StyleNamedNote::flexbox:
            withValueReporter([](StyleObject &object) { addFlexboxNote(object, nullptr); });
            break;
        case StyleNamedNote::mozOutlineRadius: withValueReporter(noteMozOutlineRadius); break;
        case StyleNamedNote::scrollbarColor:
            if (!keepsBrowserScrollbarColors(declaration.getValueText()))
                checker.addScrollbarColorNote(declaration);
            break;
        case StyleNamedNote::ieScrollbar: checker.addIeScrollbarPropertyNote(declaration); break;
        case StyleNamedNote::shapesModule: checker.addShapesCompatNote(declaration); break;
        case StyleNamedNote::backgroundImage: checker.addBackgroundImageNotes(declaration); break;
        default: break;
        }
    }
    void addPropertyWarning(int32_t messageId1, int32_t messageId2, int32_t category, const wchar_t *text)
    {
        // The obsolete 2009 flexbox properties point to their reference pages.
        std::wstring page;
        if (category == static_cast<int32_t>(MessageCategory::OBSOLETECAT)) {
            const StrStore *bare = declaration.getUnprefixedName();
            page = std::wstring(webReferenceBaseAddress()) + L"/en-US/docs/Web/CSS/" +
                   (bare != nullptr && bare->getString() != nullptr ? std::wstring(bare->getString())
                                                                    : std::wstring(declaration.getPropertyNameText()));
        }
        checker.addGenericPropertyWarning(declaration, messageId1, messageId2, category, text,
                                          page.empty() ? nullptr : page.c_str(), 0);
    }
    template <typename Note>
    void withValueReporter(Note note)
    {
        ValEngine *engine = checker.getEngine();
        if (engine == nullptr)
            return;
        const StyleReporterLoan loan(*engine, declaration);
        note(declaration);
    }

    StyleChecker &checker;
    StyleObject &declaration;
};

}  // namespace

bool propertyNoteHolds(const StylePropertyNoteRow &row, const StylePropertyNoteState &state, bool beforeGrammar)
{
    return row.beforeGrammar == beforeGrammar && switchHolds(row.feature, state.featureNotes) &&
           ((row.prefixKinds >> state.prefixKind) & 1u) != 0;
}

const wchar_t *propertyNoteText(const StylePropertyNoteRow &row)
{
    return row.textAt != 0 ? MessageTable::sentence(row.text()) : nullptr;
}

namespace {

// By id and side (after, before the grammar): the prefix kinds any row is for, and a bit for
// whether any hangs on the feature option.
constexpr uint32_t kAsksFeature = 1u << 16;
using NoteSides = std::array<std::array<uint32_t, 2>, kLastStylePropertyId + 1>;

NoteSides makeNoteSides()
{
    NoteSides sides{};
    for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
        for (const StylePropertyNoteRow &row : stylePropertyNoteRows(id)) {
            uint32_t &side = sides[id][row.beforeGrammar ? 1 : 0];
            side |= row.prefixKinds;
            if (row.feature != StyleNoteSwitch::any)
                side |= kAsksFeature;
        }
    return sides;
}

// Made when the program starts, from the note table's constant data: asked at every
// declaration, it needs no guard.
const NoteSides kNoteSides = makeNoteSides();

StylePropertyNoteSide noteSideOf(int propertyId, uint8_t prefixKind, bool beforeGrammar)
{
    // Ids past the last have no rows, and id 0 gets none.
    if (propertyId <= 0 || static_cast<uint32_t>(propertyId) > kLastStylePropertyId || prefixKind >= 16)
        return {};
    const uint32_t side = kNoteSides[static_cast<size_t>(propertyId)][beforeGrammar ? 1 : 0];
    if (((side >> prefixKind) & 1u) == 0)
        return {};
    return {true, (side & kAsksFeature) != 0};
}

// The walk for one declaration, once the summary says a note may be due.
[[gnu::noinline]] void walkDeclarationNotes(StyleChecker &checker, StyleObject &declaration, int propertyId,
                                            bool beforeGrammar, bool asksFeature)
{
    // -webkit-box-orient beside -webkit-line-clamp is the clamp's form, not old flexbox.
    if (propertyId == static_cast<int>(CssPropertyId::boxOrient) && !checker.isStandardsMode() &&
        servesLineClamp(declaration))
        return;
    StylePropertyNoteState state;
    state.prefixKind = declaration.getVendorPrefixKind();
    ValEngine *engine = checker.getEngine();
    state.featureNotes = asksFeature && engine != nullptr && isOutputFlag0x800(*engine);
    StyleCheckerNotes notes(checker, declaration);
    walkPropertyNotes(
        propertyId, state, beforeGrammar, [&notes] { return notes.viewportSeen(); },
        [&notes](const StylePropertyNoteRow &row, const wchar_t *text) { notes.take(row, text); });
}

}  // namespace

StylePropertyNoteSide stylePropertyNoteSide(int propertyId, uint8_t prefixKind, bool beforeGrammar)
{
    return noteSideOf(propertyId, prefixKind, beforeGrammar);
}

void addPropertySupportNoteFor(StyleChecker &checker, StyleObject &declaration, int32_t messageId, uint32_t options)
{
    StyleCheckerNotes(checker, declaration).addPropertySupportNote(messageId, options);
}

void StyleChecker::addPropertyNotes(checkStyleDeclarationArgsClass &args, int propertyId, bool beforeGrammar)
{
    // Most declarations have no note on this side of their grammar, or none for their prefix,
    // and most notes hang on no switch: the option is read only when a note that may be due
    // asks for it.
    StyleObject &declaration = args.getStyleObject();
    const StylePropertyNoteSide side = noteSideOf(propertyId, declaration.getVendorPrefixKind(), beforeGrammar);
    if (side.mayHaveNotes)
        walkDeclarationNotes(*this, declaration, propertyId, beforeGrammar, side.asksFeature);
}
