#pragma once
// The CSS recognisers' view of the engine for a text that is no declaration (an attribute
// value, a string check's text): the run's counters and messages, its reference-link option
// and the engine's colour-name advice. Nothing is deferred: there is no declaration to hold it.
#include "css/values/StyleValueContext.h"

class ValEngine;

class EngineValueContext : public StyleValueContext {
public:
    explicit EngineValueContext(ValEngine &engine) : engine(engine) {}

    bool referenceLinks() const override;
    int64_t bumpCounter(std::wstring_view name) override;
    void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t, size_t) override;
    void noteColorName(std::wstring_view name, int mode) override;

private:
    ValEngine &engine;
};
