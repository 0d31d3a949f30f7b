#include "api/Handles.h"

ValidatorBaseClass *getHandleOfType(int64_t, int)
{
    return nullptr;
}
