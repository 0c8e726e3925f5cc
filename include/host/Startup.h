#pragma once

#include "CoreGlobal.h"
#include "PluginContainer.h"

class CORE_EXPORT Startup
{
public:
    // The container the host set, or null.
    static PluginContainer *GetPluginContainer();
    static void SetPluginContainer(PluginContainer *container);
};
