#pragma once

#include <QtCore/qglobal.h>

// Classes of the plug-in that other modules of the host link against.
#if defined(CALENDARUIPLUGIN_LIBRARY)
#  define CALENDARUI_EXPORT Q_DECL_EXPORT
#else
#  define CALENDARUI_EXPORT Q_DECL_IMPORT
#endif
