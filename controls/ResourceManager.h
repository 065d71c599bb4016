// The process-wide store of the module's resources, shared by every instance.
// It holds nothing yet: module resources arrive with the module's resource file.
#pragma once

class ResourceManager
{
};
