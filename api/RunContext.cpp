#include "api/RunContext.h"

#include "api/Handles.h"
#include "api/ValidatorBaseClass.h"

void RunContext::setHandles(int64_t configIndex, int64_t jobIndex, int64_t resultIndex)
{
    if (configIndex >= 0)
        configuration = getHandleOfType(configIndex, ValidatorBaseClass::kindConfig);
    if (jobIndex >= 0)
        job = getHandleOfType(jobIndex, ValidatorBaseClass::kindJob);
    if (resultIndex >= 0)
        result = getHandleOfType(resultIndex, ValidatorBaseClass::kindResult);
}
