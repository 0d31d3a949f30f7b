/*
 * Connects the engine to StyleChecker through a table of calls: installStyleChecker fills it with
 * lambdas that create, destroy or forward to a checker, then passes it to setStyleCheckerCalls.
 * The refresh, sheet and rule methods defined here do nothing, and parseStyleAttribute returns 1
 * for any value.
 */
#include "css/StyleChecker.h"

#include "engine/StyleLink.h"

StyleChecker::~StyleChecker() = default;

void StyleChecker::refreshSettings() {}

void StyleChecker::checkStyleSheet(uint32_t) {}

void StyleChecker::checkStyleRules() {}

int StyleChecker::parseStyleAttribute(const StrStoreEx &, uint32_t) { return 1; }

void installStyleChecker()
{
    StyleCheckerCalls calls;
    calls.create = [](ValEngine *engine) { return new StyleChecker(engine); };
    // Pairs with the new in create, so a checker made through the table must be released through
    // it.
    calls.destroy = [](StyleChecker *checker) { delete checker; };
    calls.refreshSettings = [](StyleChecker *checker) { checker->refreshSettings(); };
    calls.checkStyleSheet = [](StyleChecker *checker, uint32_t flags) { checker->checkStyleSheet(flags); };
    calls.checkStyleRules = [](StyleChecker *checker) { checker->checkStyleRules(); };
    // The first text is dropped; only the value and the mode reach the checker.
    calls.parseStyleAttribute = [](StyleChecker *checker, const StrStoreEx &, const StrStoreEx &value, uint32_t mode) {
        return checker->parseStyleAttribute(value, mode);
    };
    calls.checkMediaQueryList = [](StyleChecker *checker, const StrStoreEx &text, uint32_t mode) {
        return checker->checkMediaQueryList(text, mode);
    };
    setStyleCheckerCalls(calls);
    installStyleObjectStandIn();
}
