#include "api/ResultClass.h"

#include "api/HandleTable.h"
#include "api/JobClass.h"
#include "engine/ValEngine.h"

ResultClass::ResultClass() : ValidatorBaseClass(kindResult) {}

ResultClass::~ResultClass()
{
    ValEngine *owned = engine;
    engine = nullptr;
    if (owned == nullptr)
        return;
    if (HandleTable *table = HandleTable::instance()) {
        for (int64_t i = 0; i < table->getCount(); i++) {
            ValidatorBaseClass *object = table->get(i);
            if (object == nullptr || object == this)
                continue;
            if (object->kind == kindJob && static_cast<JobClass *>(object)->engine == owned)
                static_cast<JobClass *>(object)->engine = nullptr;
            else if (object->kind == kindResult && static_cast<ResultClass *>(object)->engine == owned)
                static_cast<ResultClass *>(object)->engine = nullptr;
        }
    }
    delete owned;
}
