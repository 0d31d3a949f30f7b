#pragma once
// Gives the numbered string checks of the rule language (rules/general) the engine's answers:
// options, document and run state, role marks, comment locations and element names.
void installStringCheckServices();
