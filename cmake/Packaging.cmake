# The Debian package of a system install (scripts/package builds it with
# OV_SYSTEM_INSTALL on and the prefix /usr). The triggers of the desktop's
# own packages refresh the menu, the file types and the icon cache when it
# is installed or removed, so the package needs no scripts of its own.
if(NOT OV_SYSTEM_INSTALL)
  return()
endif()

set(OV_DOC_DIR share/doc/orvane)
# Debian keeps a gzip'd changelog (no time stamp in it) and a copyright file
# beside every package's documentation.
set(_ov_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(
  OUTPUT ${_ov_changelog}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/resources/packaging/changelog > ${_ov_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/packaging/changelog
  VERBATIM)
add_custom_target(ov_package_docs ALL DEPENDS ${_ov_changelog})
install(FILES ${_ov_changelog} ${CMAKE_SOURCE_DIR}/resources/packaging/copyright DESTINATION ${OV_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane developers")
set(CPACK_PACKAGE_CONTACT "Orvane developers <orvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop filing system for paper documents")
# Lines of the long description, as the control file wants them (under 80
# columns each).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Orvane keeps track of where paper documents are filed: cabinets, drawers"
  "and boxes of numbered folders, items with keywords, categories and action"
  "dates, reminders, transfers, reports and labels. Its data lives in"
  "password-protected SQLCipher files."
  "."
  "The package holds the main program orvdesk, the find utility ovfind and"
  "ovtool, which runs the same routines from scripts and cron.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvane.example.org/")
# The library dependencies come from dpkg-shlibdeps; the Qt plugins the
# programs load at run time do not show there.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
