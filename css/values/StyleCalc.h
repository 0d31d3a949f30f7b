#pragma once
// The argument grammars of calc() and calc-size(), as the function dispatcher's table calls them.
class StyleObject;

bool checkCalcArguments(StyleObject &arguments);
bool checkCalcSizeArguments(StyleObject &arguments);
