// The settings window's own pages, in the order of their buttons.
#pragma once

#include "app/preferences/PrefPageEntry.h"
#include <vector>

std::vector<PrefPageEntry> BuiltInPrefPages();
