// This product's ids in the maker's catalogue. The plug-in's record carries the installed
// build that the window title and the about box show; the Linux installer's record carries
// the newest published version, which the update check compares with ours.
#pragma once

namespace ProductCatalogIds
{
    inline constexpr const char* plugin = "zentha";
    inline constexpr const char* installer = "zentha-linux-installer";
}
