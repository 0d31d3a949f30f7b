/*
 * Creates one shared string pool on first call and can empty it.
 */
#include "css/db/StyleSpecNamePool.h"

StringPoolStore &cssSpecNamePool()
{
    static StringPoolStore pool;
    return pool;
}

void releaseCssSpecNamePool()
{
    cssSpecNamePool().clear();
}
