/*
 * Creates one shared title store at first call and returns it afterwards.
 */
#include "css/db/StyleStandardTitlePool.h"

StringPoolStore &cssStandardTitlePool()
{
    static StringPoolStore pool;
    return pool;
}

void releaseCssSpecNamePool()
{
    cssStandardTitlePool().clear();
}
