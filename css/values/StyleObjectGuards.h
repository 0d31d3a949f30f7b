#pragma once
// Guards that make a declaration record quiet while they live (probes say nothing).
#include <cstdint>

#include "css/values/StyleObject.h"

// Quiet while it lives; puts the previous state back.
class StyleObjectQuietGuard {
public:
    explicit StyleObjectQuietGuard(StyleObject &object) : object(object), wasQuiet(object.isQuiet())
    {
        object.makeQuiet();
    }
    StyleObjectQuietGuard(const StyleObjectQuietGuard &) = delete;
    StyleObjectQuietGuard &operator=(const StyleObjectQuietGuard &) = delete;
    ~StyleObjectQuietGuard() { object.setQuiet(wasQuiet); }

private:
    StyleObject &object;
    bool wasQuiet;
};

// Quiet while it lives; with mode bit 1 and a tokenised value, also from the start, the cursor
// put back afterwards.
class StyleObjectRewindGuard {
public:
    enum : int { rewindCursor = 0x1 };
    StyleObjectRewindGuard(StyleObject &object, int mode)
        : object(object), mode(object.isTokenized() ? mode : 0), wasQuiet(object.isQuiet()), saved(object.getPos())
    {
        object.makeQuiet();
        if ((this->mode & rewindCursor) != 0)
            object.rewind();
    }
    StyleObjectRewindGuard(const StyleObjectRewindGuard &) = delete;
    StyleObjectRewindGuard &operator=(const StyleObjectRewindGuard &) = delete;
    ~StyleObjectRewindGuard()
    {
        object.setQuiet(wasQuiet);
        if ((mode & rewindCursor) != 0)
            object.setPos(saved);
    }

private:
    StyleObject &object;
    int mode;
    bool wasQuiet;
    uint64_t saved;
};
