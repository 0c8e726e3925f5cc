# Where things go when installed (cmake --install, the Debian package):
#
#   bin/calendar-host                                  the program
#   lib/<arch>/calendar-host/libcore.so, libsdk.so     private libraries
#   lib/<arch>/calendar-host/plugins/                  the page plug-in
#   share/calendar-host/                               texts, images, sample profile
#   share/applications, share/icons, share/metainfo    desktop entry, icon, AppStream data
#
# The program finds its libraries through a RUNPATH relative to itself and its
# plug-in and data through the relative paths below, compiled in; nothing
# depends on the prefix or on LD_LIBRARY_PATH.

set(CALENDAR_APP_NAME calendar-host)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(CALENDAR_INSTALL_PRIVATE_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/${CALENDAR_APP_NAME})
else()
  set(CALENDAR_INSTALL_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/${CALENDAR_APP_NAME})
endif()
set(CALENDAR_INSTALL_PLUGIN_DIR ${CALENDAR_INSTALL_PRIVATE_DIR}/plugins)
set(CALENDAR_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/${CALENDAR_APP_NAME})

foreach(dir CMAKE_INSTALL_BINDIR CMAKE_INSTALL_DATADIR CALENDAR_INSTALL_PRIVATE_DIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix so that the installed tree can move")
  endif()
endforeach()

# Relative paths from the program's folder, as the program and RUNPATH use them.
file(RELATIVE_PATH CALENDAR_BIN_TO_PRIVATE /${CMAKE_INSTALL_BINDIR} /${CALENDAR_INSTALL_PRIVATE_DIR})
file(RELATIVE_PATH CALENDAR_BIN_TO_PLUGIN /${CMAKE_INSTALL_BINDIR} /${CALENDAR_INSTALL_PLUGIN_DIR})
file(RELATIVE_PATH CALENDAR_BIN_TO_DATA /${CMAKE_INSTALL_BINDIR} /${CALENDAR_INSTALL_DATA_DIR})

# Installed files get the usual modes whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
