// The per-property notes: the note table of the property id walked once per declaration, each
// note that applies handed to the note functions.
#include "csscheck/StylePropertyNotes.h"

#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleFlexboxNote.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleValueEngineReporter.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/SupportNotes.h"

namespace {

bool switchHolds(StyleNoteSwitch condition, bool on)
{
    return condition == StyleNoteSwitch::any || (condition == StyleNoteSwitch::on) == on;
}

// The run's side of the notes. The notes of prefixed forms and the property advisories come with
// their own work and say nothing until then; the others act now.
class StyleCheckerNoteSink : public StylePropertyNoteSink {
public:
    StyleCheckerNoteSink(StyleChecker &checker, StyleObject &declaration) : checker(checker), declaration(declaration)
    {
    }

    void addNoEffectNote(uint32_t forms, int32_t messageId) override
    {
        checker.addNoEffectNote(declaration, forms, messageId);
    }
    void addNamedNote(StyleNamedNote note) override
    {
        switch (note) {
        case StyleNamedNote::valueHints:
            checker.checkValueHints(declaration);
            break;
        case StyleNamedNote::hiddenContent:
            checker.checkHiddenContentNotes(declaration);
            break;
        case StyleNamedNote::valueMatched:
            declaration.setValid();
            break;
        case StyleNamedNote::thinFontWeight:
            withValueReporter(addThinFontWeightNote);
            break;
        case StyleNamedNote::animationSeizure:
            withValueReporter(addAnimationSeizureNote);
            break;
        case StyleNamedNote::flexbox:
            withValueReporter([](StyleObject &object) { addFlexboxNote(object, nullptr); });
            break;
        case StyleNamedNote::mozOutlineRadius:
            withValueReporter(noteMozOutlineRadius);
            break;
        case StyleNamedNote::scrollbarColor:
            checker.addScrollbarColorNote(declaration);
            break;
        case StyleNamedNote::ieScrollbar:
            checker.addIeScrollbarPropertyNote(declaration);
            break;
        case StyleNamedNote::shapesModule:
            checker.addShapesCompatNote(declaration);
            break;
        case StyleNamedNote::backgroundImage:
            checker.addBackgroundImageNotes(declaration);
            break;
        default:
            break;
        }
    }
    void addVendorPrefixNote(uint32_t forms, int32_t messageId, const wchar_t *text, uint32_t options) override
    {
        checker.addVendorPrefixNote(declaration, forms, messageId, text, options);
    }
    void addObsoletePrefixNote(int32_t messageId, const wchar_t *text) override
    {
        checker.addUselessPrefixNote(declaration, messageId, text);
    }
    void addAlternateNamesNote(const wchar_t *const *names, int32_t messageId, uint32_t options) override
    {
        checker.addMissingCounterpartNote(declaration, names, messageId, nullptr, options);
    }
    bool isMetaViewportUsed() override
    {
        InterpreterW *interpreter = checker.getInterpreter();
        const SymbolValueEntry *used =
            interpreter != nullptr ? interpreter->getVariables().find(L"metaviewportused") : nullptr;
        return used != nullptr && used->value.getInt() != 0;
    }

    void addPropertySupportNote(int32_t messageId, uint32_t options) override
    {
        checker.addPropertySupportNote(declaration, messageId, options);
    }
    void addExperimentalPropertyNote(int32_t messageId) override
    {
        checker.addExperimentalPropertyNote(declaration, messageId);
    }
    void addNonstandardPropertyNote(int32_t messageId1, int32_t messageId2, int32_t kind, const wchar_t *text) override
    {
        checker.addNonStandardPropertyNote(declaration, messageId1, messageId2, text, static_cast<uint32_t>(kind));
    }
    void addObsoletePropertyNote(int32_t messageId1, int32_t messageId2, int32_t kind) override
    {
        checker.addObsoletePropertyNote(declaration, messageId1, messageId2, static_cast<uint32_t>(kind));
    }
    void addPropertyWarning(int32_t messageId1, int32_t messageId2, int32_t category, const wchar_t *text) override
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
    void addDeprecatedPropertyNote(int32_t messageId1, int32_t messageId2, int32_t mode, const wchar_t *text) override
    {
        checker.addDeprecatedPropertyNote(declaration, messageId1, messageId2, text, static_cast<uint32_t>(mode));
    }

private:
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

void walkPropertyNotes(int propertyId, const StylePropertyNoteState &state, bool beforeGrammar,
                       StylePropertyNoteSink &sink)
{
    if (propertyId <= 0)
        return;
    for (const StylePropertyNoteRow &row : stylePropertyNoteRows(static_cast<uint32_t>(propertyId))) {
        if (row.beforeGrammar != beforeGrammar || !switchHolds(row.feature, state.featureNotes) ||
            ((row.prefixKinds >> state.prefixKind) & 1u) == 0)
            continue;
        if (row.viewport != StyleNoteSwitch::any && !switchHolds(row.viewport, sink.isMetaViewportUsed()))
            continue;
        const wchar_t *text = row.text != nullptr ? MessageTable::sentence(row.text) : nullptr;
        const uint32_t number = static_cast<uint32_t>(row.number);
        switch (row.kind) {
        case StyleNoteKind::support:
            sink.addPropertySupportNote(row.message1, row.options);
            break;
        case StyleNoteKind::vendorPrefix:
            sink.addVendorPrefixNote(number, row.message1, text, row.options);
            break;
        case StyleNoteKind::noEffect:
            sink.addNoEffectNote(number, row.message1);
            break;
        case StyleNoteKind::obsoletePrefix:
            sink.addObsoletePrefixNote(row.message1, text);
            break;
        case StyleNoteKind::experimental:
            sink.addExperimentalPropertyNote(row.message1);
            break;
        case StyleNoteKind::nonstandard:
            sink.addNonstandardPropertyNote(row.message1, row.message2, row.number, text);
            break;
        case StyleNoteKind::obsolete:
            sink.addObsoletePropertyNote(row.message1, row.message2, row.number);
            break;
        case StyleNoteKind::alternateNames:
            sink.addAlternateNamesNote(row.names, row.message1, row.options);
            break;
        case StyleNoteKind::warning:
            sink.addPropertyWarning(row.message1, row.message2, row.number, text);
            break;
        case StyleNoteKind::deprecated:
            sink.addDeprecatedPropertyNote(row.message1, row.message2, row.number, text);
            break;
        case StyleNoteKind::named:
            sink.addNamedNote(row.named);
            break;
        }
    }
}

void addPropertySupportNoteFor(StyleChecker &checker, StyleObject &declaration, int32_t messageId, uint32_t options)
{
    StyleCheckerNoteSink sink(checker, declaration);
    sink.addPropertySupportNote(messageId, options);
}

void StyleChecker::addPropertyNotes(checkStyleDeclarationArgsClass &args, int propertyId, bool beforeGrammar)
{
    StyleObject &declaration = args.getStyleObject();
    StylePropertyNoteState state;
    state.featureNotes = valargs != nullptr && valargs->isOutputFlag0x800();
    state.prefixKind = declaration.getVendorPrefixKind();
    StyleCheckerNoteSink sink(*this, declaration);
    walkPropertyNotes(propertyId, state, beforeGrammar, sink);
}
