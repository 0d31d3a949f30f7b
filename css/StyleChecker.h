#pragma once
// The CSS checker of one run, embedded in the engine. Until style sheets are parsed it accepts
// every style sheet and every collected style without a message.
#include <cstdint>

class StrStoreEx;
class ValEngine;

class StyleChecker {
public:
    explicit StyleChecker(ValEngine *owner) : engine(owner) {}
    StyleChecker(const StyleChecker &) = delete;
    StyleChecker &operator=(const StyleChecker &) = delete;
    ~StyleChecker();

    // Re-reads the checker's options before an HTML or style-sheet run.
    void refreshSettings();
    // Checks the job's whole document as a style sheet.
    void checkStyleSheet(uint32_t flags);
    // Checks the styles collected during an HTML run.
    void checkStyleRules();
    // Parses a tag's style attribute; accepts every one until style sheets are parsed.
    int parseStyleAttribute(const StrStoreEx &value, uint32_t mode);

    ValEngine *getEngine() const { return engine; }

private:
    ValEngine *engine = nullptr;
};

// Gives the engine its CSS checker: called once at start-up.
void installStyleChecker();
// The answers about declarations until the CSS value engine gives them (css/StyleObjectStandIn.cpp).
void installStyleObjectStandIn();
