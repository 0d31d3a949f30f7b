#pragma once
// The value checks' findings as the run's messages, and the run's answers to their questions
// (options, counters, whether an SVG presentation attribute is being checked).
#include "css/values/StyleValueReporter.h"

class ValEngine;

class StyleValueEngineReporter : public StyleValueReporter {
public:
    explicit StyleValueEngineReporter(ValEngine &engine) : engine(engine) {}

    int32_t report(CheckMessage message, const CheckArgs &args, CheckParts parts, const LocStore *where) override;
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override;
    bool referenceLinks() const override;
    bool compatibilityNotes() const override;
    bool svgAttributeValue() const override;

private:
    ValEngine &engine;
};

// Gives the message builders of the engine their answers about a declaration: called once at
// start-up.
void installStyleObjectAnswers();
