#include "rules/general/StringCheckServices.h"

namespace {

StringCheckServices theServices;

}  // namespace

void setStringCheckServices(const StringCheckServices &services) { theServices = services; }

const StringCheckServices &stringCheckServices() { return theServices; }
