/*
 * Takes the declaration's value text and property name at construction and later passes the
 * declaration to runCheckFunc; without a declaration both stay empty and checkValue fails.
 */
#include "css/values/StyleCheckArgs.h"

#include "css/values/StyleValueRunner.h"

StyleDeclarationCheck::StyleDeclarationCheck(StyleRunnerHost &checker, StyleObject *declaration)
    : declaration(declaration), checker(checker)
{
    if (declaration != nullptr) {
        value = declaration->getValueText();
        name = declaration->asPropertyName();
    }
}

bool StyleDeclarationCheck::checkValue(StyleGrammarRef grammar, int options)
{
    if (declaration == nullptr)
        return false;
    return runCheckFunc(checker, *declaration, grammar, options);
}
