#pragma once
// The general built-in families of the rule language (no engine): each file of this folder
// ends in its registration table and one function that registers it.
void registerArrayBuiltins();
void registerConversionBuiltins();
void registerFileBuiltins();
void registerMatchBuiltins();
void registerStringBuiltins();
void registerStringCheckBuiltins();
void registerTokenListBuiltins();

// Every family of this folder; installEngineLayers() calls it once.
void registerGeneralBuiltins();
