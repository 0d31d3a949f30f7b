#include "css/StyleChecker.h"

StyleChecker::~StyleChecker() = default;

void StyleChecker::refreshSettings() {}

void StyleChecker::checkStyleSheet(uint32_t) {}

void StyleChecker::checkStyleRules() {}
