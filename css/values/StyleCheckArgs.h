#pragma once
// One declaration on its way from the context switch (the property switch, the descriptor checks
// of the at-rules, the page-margin switch) to its grammar, and back: checkValue is the switch's
// only road to the value runner, and the valid-here flag tells the declaration check afterwards
// whether the context took the property or descriptor. Lives on the caller's stack and never
// outlives the declaration.
#include <string_view>

#include "css/values/StyleObject.h"

class StyleRunnerHost;

class StyleDeclarationCheck {
public:
    // A record may have no declaration; then no value is checked.
    StyleDeclarationCheck(StyleRunnerHost &checker, StyleObject *declaration);
    StyleDeclarationCheck(const StyleDeclarationCheck &) = delete;
    StyleDeclarationCheck &operator=(const StyleDeclarationCheck &) = delete;

    // The runner over the declaration with the grammar; options as the runner's (StyleRunOption).
    // The runner's answer; false without a declaration.
    bool checkValue(StyleGrammarRef grammar, int options = 0);
    void setNotValidHere() { validhere = false; }
    bool isValidHere() const { return validhere; }
    StyleObject *getStyleObject() const { return declaration; }
    bool hasStyleObject() const { return declaration != nullptr; }
    std::wstring_view valueText() const { return value; }
    std::wstring_view propertyName() const { return name; }

private:
    std::wstring_view value;
    std::wstring_view name;
    bool validhere = true;
    StyleObject *declaration;
    StyleRunnerHost &checker;
};
