#pragma once
// The validator families of the rule language: built-ins that read or steer the engine of the
// run. Each file of this folder ends in its registration table and one function that
// registers it.
void registerSystemBuiltins();
// The catalogue of the validator built-ins and the engine's value names (ValidatorCatalogue.cpp).
void registerValidatorCatalogue();

// Every family of this folder; installEngineLayers() calls it once.
void registerValidatorBuiltins();
