#include "api/ResultClass.h"

ResultClass::ResultClass() : ValidatorBaseClass(kindResult) {}

ResultClass::~ResultClass() = default;
