#pragma once
// The CSS checker of one run, embedded in the engine. Until style sheets are parsed it accepts
// every style sheet and every collected style without a message.
#include <cstdint>

#include "css/syntax/QueryGrammar.h"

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
    // Whether the text is a media query list (mode 0 an HTML attribute, 1 an @media prelude);
    // the grammar's own messages go to the run's interpreter at the text's places.
    bool checkMediaQueryList(const StrStoreEx &text, uint32_t mode);
    // Whether the value of "sizes", "imagesizes" or "heights" is a source size list.
    bool checkSizesAttribute(const StrStoreEx &value, const SourceSizeContext &context);

    ValEngine *getEngine() const { return engine; }

private:
    ValEngine *engine = nullptr;
};

// Gives the engine its CSS checker: called once at start-up.
void installStyleChecker();
// The answers about declarations until the CSS value engine gives them (css/StyleObjectStandIn.cpp).
void installStyleObjectStandIn();
