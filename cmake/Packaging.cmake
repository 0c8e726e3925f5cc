# The Debian package (cpack -G DEB, or the "package" target): what
# cmake/InstallLayout.cmake installs, under /usr, with its run-time
# dependencies computed by dpkg-shlibdeps.

set(CALENDAR_PACKAGE_MAINTAINER "calendar-host developers <calendar-host@example.org>"
    CACHE STRING "Maintainer field of the Debian package (Name <address>)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CALENDAR_APP_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "calendar-host developers")
set(CPACK_PACKAGE_CONTACT ${CALENDAR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "phone manager calendar page with a simulated phone")
# The synopsis is the summary above; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The calendar page of a desktop phone manager: it lists the events and tasks
stored on a connected phone, with search, pending/done and account filters,
shows and edits one entry with its repeat rule and reminders, and deletes one
or many with progress. The host program loads the page as a plug-in over a
simulated phone kept in an SQLite file, so it runs without a device.
Texts in English, Thai and Arabic.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CALENDAR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (file dialogs, standard buttons) in Arabic.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)

include(CPack)
