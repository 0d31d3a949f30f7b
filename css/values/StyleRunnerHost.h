#pragma once
// What the value runner and the leftover check ask of the run beyond the value reporter: the
// engine's worded CSS errors, the invalid-value report with its rule-language event, and the
// checker's option tests. The CSS adapter above the engine answers from the run
// (csscheck/StyleRunnerEngineHost.cpp); tests pass a host of their own.
#include <cstdint>
#include <string_view>

class LocStore;
class StrStore;
class StyleObject;

class StyleRunnerHost {
public:
    // The wordings of text found after (or instead of) a value.
    enum class Leftover {
        misplaced,     // "Found the text (or token) ... where it should not be."
        invalidPart,   // "This part of the ... is invalid ..."
        extraText,     // "This part of the ... appears to be extra text that should be removed ..."
        parseStopped,  // "The problem with this ... may be located around here ..."
    };

    virtual ~StyleRunnerHost() = default;

    // The text at the place, in that wording; the declaration (may be null) chooses the words.
    virtual void reportLeftover(Leftover, StyleObject *, const StrStore &, const LocStore *) {}
    // The report of a value no grammar accepted (silent for a value that uses var()).
    virtual void reportInvalidValue(StyleObject &) {}
    // Appends the database's text for the declaration's invalid value in that mode (2: after
    // "must not be"); nothing until the database words it.
    virtual void appendInvalidValueText(StyleObject &, StrStore &, int) {}
    // Appends the database's syntax of the function whose arguments these are (the object's
    // name is the function's), without the opening "syntax is invalid" sentence.
    virtual void appendFunctionSyntaxText(StyleObject &, StrStore &) {}
    // Server code the document holds: a leftover that contains it is not reported.
    virtual bool containsPhpTag(std::wstring_view text) const { return text.find(L"<?php") != std::wstring_view::npos; }
    // An internal failure's line for the standard error (already cleaned and cut).
    virtual void writeErrorLine(const wchar_t *line);

    // ---- Option tests: each forwards to the run's test of the same meaning ----
    // An AMP HTML document whose output is not suppressed.
    virtual bool isAmpDocument() const { return false; }
    // Reference links and long explanations are wanted.
    virtual bool isRefLinksOn() const { return false; }
    // Browser-compatibility notes, by the family that asks (1 to 10); every family reads the
    // same option.
    virtual bool isCompatNoteOn(int /*family*/) const { return false; }
    bool isCompatNoteOn1() const { return isCompatNoteOn(1); }
    bool isCompatNoteOn2() const { return isCompatNoteOn(2); }
    bool isCompatNoteOn3() const { return isCompatNoteOn(3); }
    bool isCompatNoteOn4() const { return isCompatNoteOn(4); }
    bool isCompatNoteOn5() const { return isCompatNoteOn(5); }
    bool isCompatNoteOn6() const { return isCompatNoteOn(6); }
    bool isCompatNoteOn7() const { return isCompatNoteOn(7); }
    bool isCompatNoteOn8() const { return isCompatNoteOn(8); }
    bool isCompatNoteOn9() const { return isCompatNoteOn(9); }
    bool isCompatNoteOn10() const { return isCompatNoteOn(10); }
    // Gates notes that are always given.
    virtual bool isAlwaysOn() const { return true; }
    virtual bool isMobileChecking() const { return false; }
    // The Common Look and Feel checks are on.
    virtual bool isClfOn() const { return false; }
    // Standards-compliant mode (the run-state bit the rule programs set; "--std").
    virtual bool isStandardsMode() const { return false; }
    // The numbered program flag; true while the run has no configuration.
    virtual bool isProgramFlagSet(int32_t) const { return true; }
};
