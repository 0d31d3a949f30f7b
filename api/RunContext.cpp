/*
 * Fills a run's record from handle indexes and unhooks its job and result from an engine that is
 * going away.
 */
#include "api/RunContext.h"

#include "api/ConfigClass.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"

void RunContext::setHandles(int64_t configIndex, int64_t jobIndex, int64_t resultIndex)
{
    if (configIndex >= 0)
        configuration = static_cast<ConfigClass *>(getHandleOfType(configIndex, ValidatorBaseClass::kindConfig));
    if (jobIndex >= 0)
        job = static_cast<JobClass *>(getHandleOfType(jobIndex, ValidatorBaseClass::kindJob));
    if (resultIndex >= 0)
        result = static_cast<ResultClass *>(getHandleOfType(resultIndex, ValidatorBaseClass::kindResult));
}

// The comparison matters: a job or result that has since been given another engine keeps it.
void RunContext::detach(const ValEngine *holder)
{
    if (job && job->engine == holder)
        job->engine = nullptr;
    if (result && result->engine == holder)
        result->engine = nullptr;
}
