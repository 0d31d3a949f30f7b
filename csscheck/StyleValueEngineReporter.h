#pragma once
// The value checks' findings as the run's messages, and the run's answers to their questions
// (options, counters, whether an SVG presentation attribute is being checked).
#include "css/values/StyleValueReporter.h"

class ValEngine;

class StyleValueEngineReporter : public StyleValueReporter {
public:
    explicit StyleValueEngineReporter(ValEngine &engine) : engine(engine) {}

    int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, const LocStore *where) override;
    int32_t reportWithId(CheckMessage message, int32_t messageId, const CheckArgs &args, CheckParts parts,
                         const LocStore *where) override;
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override;
    bool referenceLinks() const override;
    bool compatibilityNotes() const override;
    StyleAccessibilityOptions accessibilityOptions() const override;
    bool svgAttributeValue() const override;
    bool ampDocument() const override;
    void engineError(StyleEngineError number, StyleObject *style, const LocStore *where, const wchar_t *text1,
                     const wchar_t *text2, int32_t int1) override;
    void invalidValue(StyleObject &style, const StrStore *text, const LocStore *where) override;
    bool standardsMode() const override;
    bool securityChecks() const override;
    bool documentCounterStyle(std::wstring_view name) const override;
    StrStore composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const override;
    bool containsServerCode(std::wstring_view text) const override;
    void addLink(const StyleLinkRecord &link) override;
    void checkInsecureLink(std::wstring_view url, const LocStore *where) override;
    bool dataUriHolds(std::wstring_view url, std::wstring &details) override;
    bool imageMediaTypeHolds(std::wstring_view type) override;
    bool languageCodeHolds(std::wstring_view code, std::wstring &hint) override;
    bool attributeNameKnown(std::wstring_view name) const override;
    bool linkExcluded(std::wstring_view text) const override;
    bool acceptedPlaceholder(std::wstring_view text) const override;
    void noteColorName(const wchar_t *name, const LocStore *where, int mode) override;
    void absoluteUnitNote(const wchar_t *unit, const wchar_t *property, bool formControls,
                          const LocStore *where) override;
    void addUsedFontFamily(std::wstring_view name) override;
    bool queueDeclaration(std::unique_ptr<StyleObject> &declaration) override;
    StyleRule *addArgumentRule(const StrStoreEx &text, uint32_t origin) override;
    void vendorPrefixNote(StyleObject &style, uint32_t forms, int32_t messageId, uint32_t mode) override;
    void checkNonTextContrast(const StyleColorUse &first, const StyleColorUse &second, const LocStore *where) override;
    // The checker's, kept for the run.
    StyleValueDepth &valueDepth() override;
    StylePositionTrees &positionTrees() override;

private:
    ValEngine &engine;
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
    StyleValueEngineReporter reporter;
    StyleObject &declaration;
    StyleValueReporter *was;
};

// The run's options for the accessibility notes on CSS.
StyleAccessibilityOptions accessibilityOptionsOf(const ValEngine &engine);

// Gives the message builders of the engine their answers about a declaration: called once at
// start-up.
void installStyleObjectAnswers();
