#pragma once
// The CSS layers' findings as the run's messages, and the run's answers to their questions
// (options, counters, the document's names and links). One adapter serves the parser, the value
// checks and the query grammars of attribute values; its settings say how places are read and
// the few answers in which they differ.
#include "core/LocStore.h"
#include "css/syntax/StyleReporter.h"

class StrStoreEx;
class ValEngine;

class StyleEngineReporter : public StyleReporter {
public:
    using StyleReporter::bumpCounter;
    using StyleReporter::engineError;
    using StyleReporter::report;

    // Where the switch of the compatibility notes is read: the parser's readers ask the
    // feature-note option 5; the value checks and the query grammars of attribute values the
    // output flag 0x800 (the check pass's copy while a pass runs).
    enum class CompatibilitySwitch : uint8_t { featureNote5, outputFlag0x800 };
    struct Settings {
        // The text whose characters offsets count (a sheet's source, an attribute value); null:
        // the findings come with their places.
        const StrStoreEx *text = nullptr;
        CompatibilitySwitch compatibility = CompatibilitySwitch::outputFlag0x800;
        // The kind of feature a browser-support link names (vocab/SupportNotes.h): 0 a CSS name,
        // as in the sheet's notes; supportNoteMediaFeature in the query grammars'.
        uint32_t supportNoteKind = 0;
        // The text is an attribute value the query grammars check, not a sheet: an offset at or
        // past its end places the finding on the whole value, and no function notation, at-rule
        // or property name of a sheet is asked of the run.
        bool attributeValue = false;
        // The caller reports the retired media types itself (StyleRunQuestion).
        bool retiredMediaTypesReported = false;
    };

    explicit StyleEngineReporter(ValEngine &engine) : engine(engine) {}
    StyleEngineReporter(ValEngine &engine, const Settings &settings) : engine(engine), settings(settings) {}

    void nestedTooDeep(Nesting kind, size_t begin, size_t end) override;
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override;
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override;
    void internalError(int32_t id, const std::wstring &message) override;
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override;
    void addResultCounter(int index) override;
    std::wstring supportNote(const wchar_t *feature) override;
    bool holds(StyleRunQuestion question) const override;
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override;
    std::wstring suggestMediaFeature(std::wstring_view name) override;

    void checkQueryFunction(size_t begin, size_t end, bool supports, bool container) override;
    bool recogniseQueryValue(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end,
                             size_t &taken) override;
    void recordVendorName(std::wstring_view name) override;
    StyleAccessibilityOptions accessibilityOptions() const override;

    bool checkPrelude(Prelude grammar, size_t begin, size_t end) override;
    void checkPreludeUrl(size_t begin, size_t end, bool import) override;
    void addImportLink(size_t begin, size_t end) override;
    void addFontFamilyName(std::wstring_view name) override;
    int32_t documentCodePage() const override;
    std::wstring headerCharset() const override;
    bool atDocumentStart(size_t offset) const override;
    bool firstBadEscapeAt(size_t offset) override;

    void invalidValue(StyleObject &style, const StrStore *text, const LocStore *where) override;
    StrStore composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const override;
    bool containsServerCode(std::wstring_view text) const override;
    void addLink(const StyleLinkRecord &link) override;
    void checkInsecureLink(std::wstring_view url, const LocStore *where) override;
    bool checkText(TextCheck check, std::wstring_view text, std::wstring *detail) override;
    void noteColorName(const wchar_t *name, const LocStore *where, int mode) override;
    void absoluteUnitNote(const wchar_t *unit, const wchar_t *property, bool formControls,
                          const LocStore *where) override;
    void vendorPrefixNote(StyleObject &style, uint32_t forms, int32_t messageId, uint32_t mode) override;
    void checkNonTextContrast(const StyleColorUse &first, const StyleColorUse &second, const LocStore *where) override;
    bool queueDeclaration(std::unique_ptr<StyleObject> &declaration) override;
    StyleRule *addArgumentRule(const StrStoreEx &text, uint32_t origin) override;
    // The checker's, kept for the run.
    StyleValueDepth &valueDepth() override;
    StylePositionTrees *positionTrees() override;

private:
    // The place in the document (invalid: none).
    LocStore placeOf(const StylePlace &place) const;
    LocStore textPlace(size_t begin, size_t end) const;
    LocStore valuePlace(size_t begin, size_t end) const;

    ValEngine &engine;
    const Settings settings;
};

// Lends the run's value reporter to a declaration that has none, for the scope: a record of the
// sheet gets one only while a check runs on it.
class StyleReporterLoan {
public:
    StyleReporterLoan(ValEngine &engine, StyleObject &declaration);
    StyleReporterLoan(const StyleReporterLoan &) = delete;
    StyleReporterLoan &operator=(const StyleReporterLoan &) = delete;
    ~StyleReporterLoan();

private:
    StyleEngineReporter reporter;
    StyleObject &declaration;
    StyleReporter *was;
};

// The run's options for the accessibility notes on CSS.
StyleAccessibilityOptions accessibilityOptionsOf(const ValEngine &engine);

// Gives the message builders of the engine their answers about a declaration: called once at
// start-up.
void installStyleObjectAnswers();
