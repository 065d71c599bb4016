// The process-wide cache of parsed SVG pictures, shared by every instance.
#pragma once

class SvgDrawableCache
{
};
