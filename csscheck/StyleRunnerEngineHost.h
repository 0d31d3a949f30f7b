#pragma once
// The value runner's host in a run: the worded CSS errors and the invalid-value report of the
// engine, and the checker's option tests, each forwarded to the engine's test of that meaning.
#include "css/values/StyleRunnerHost.h"

class ValEngine;

class StyleRunnerEngineHost : public StyleRunnerHost {
public:
    explicit StyleRunnerEngineHost(ValEngine &engine) : engine(engine) {}

    void reportLeftover(Leftover wording, StyleObject *style, const StrStore &text, const LocStore *where) override;
    void reportInvalidValue(StyleObject &style) override;
    void appendInvalidValueText(StyleObject &style, StrStore &text, int mode) override;
    void appendFunctionSyntaxText(StyleObject &arguments, StrStore &text) override;
    bool containsPhpTag(std::wstring_view text) const override;

    bool isAmpDocument() const override;
    bool isRefLinksOn() const override;
    bool isCompatNoteOn(int family) const override;
    bool isAlwaysOn() const override;
    bool isMobileChecking() const override;
    bool isClfOn() const override;
    bool isStandardsMode() const override;
    bool isProgramFlagSet(int32_t number) const override;

private:
    ValEngine &engine;
};

// Adds the answers of the invalid-value report to the installed declaration answers
// (engine/StyleObjectLink.h): the property name, the value text and the var() test.
void installInvalidValueAnswers();
