#include "css/StyleChecker.h"

#include "engine/StyleLink.h"

StyleChecker::~StyleChecker() = default;

void StyleChecker::refreshSettings() {}

void StyleChecker::checkStyleSheet(uint32_t) {}

void StyleChecker::checkStyleRules() {}

void installStyleChecker()
{
    StyleCheckerCalls calls;
    calls.create = [](ValEngine *engine) { return new StyleChecker(engine); };
    calls.destroy = [](StyleChecker *checker) { delete checker; };
    calls.refreshSettings = [](StyleChecker *checker) { checker->refreshSettings(); };
    calls.checkStyleSheet = [](StyleChecker *checker, uint32_t flags) { checker->checkStyleSheet(flags); };
    calls.checkStyleRules = [](StyleChecker *checker) { checker->checkStyleRules(); };
    setStyleCheckerCalls(calls);
}
