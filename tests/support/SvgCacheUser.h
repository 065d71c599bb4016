// One user of the process's SVG picture cache, as one instance is, for the length of a test.
#pragma once

#include "controls/resources/SvgDrawableCache.h"
#include "core/ProcessWide.h"

class SvgCacheUser
{
public:
    SvgCacheUser() : cache (ProcessWide<SvgDrawableCache>::AddUser()) {}
    ~SvgCacheUser() { ProcessWide<SvgDrawableCache>::ReleaseUser(); }

    SvgDrawableCache& cache;
};
