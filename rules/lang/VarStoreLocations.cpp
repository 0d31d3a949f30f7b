// Location values, the places of node values, and function values.
#include <atomic>
#include <memory>

#include "rules/lang/VarFunction.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Null until setNodeLocationReader installs a reader; up to then a node value yields just the
// reset place.
std::atomic<VarStore::NodeLocationReader> nodeLocationReader{nullptr};

}  // namespace

void VarStore::setNodeLocationReader(NodeLocationReader reader)
{
    nodeLocationReader.store(reader);
}

LocStore *VarStore::getLocationPtr()
{
    setType(typeLocation);
    return value.location;
}

void VarStore::getLocationInto(LocStore &out) const
{
    // Reset first, so a value with neither a location nor a readable node leaves no old place in
    // out.
    out.reset();
    if (type == typeLocation) {
        out = *value.location;
    } else if (type == typeNodePtr && value.node != nullptr) {
        NodeLocationReader reader = nodeLocationReader.load();
        if (reader != nullptr)
            reader(value.node, out);
    }
}

void VarStore::convertNodeToLocation()
{
    if (type == typeLocation)
        return;
    // Read into a local first: getLocationPtr switches the type, after which the node can no
    // longer be asked.
    LocStore place;
    getLocationInto(place);
    *getLocationPtr() = place;
}

void VarStore::setFunction()
{
    // Passing through undefined makes this a real change of type even when the value already holds
    // a function.
    setType(typeUndefined);
    setType(typeFunction);
    value.function->program = std::make_shared<ZrProgramStore>(nullptr, 0);
}

ZrProgramStore *VarStore::getFunctionProgram() const
{
    return type == typeFunction ? value.function->program.get() : nullptr;
}
