#pragma once
// The dispatcher of the numbered check programs as installed (InterpreterW::setProgramDispatcher;
// null before), for a caller that runs a list of numbers and reads it once for the list.
#include "rules/interp/InterpreterW.h"

InterpreterW::ProgramDispatcher installedProgramDispatcher();
