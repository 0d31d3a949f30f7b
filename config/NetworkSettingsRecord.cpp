/*
 * Copies and resets the network settings; the copy constructor also goes through this assignment,
 * so a new field must be added here.
 */
#include "config/NetworkSettingsRecord.h"

NetworkSettingsRecord &NetworkSettingsRecord::operator=(const NetworkSettingsRecord &other)
{
    if (&other == this)
        return *this;
    for (int i = 0; i < 4; ++i)
        texts[i] = other.texts[i];
    flags = other.flags;
    return *this;
}

void NetworkSettingsRecord::reset()
{
    texts[1] = L"80";
    flags = 32766;
}
