# The Debian package of the Linux program (cpack -G DEB in the build folder):
# the launcher and the program's module, the desktop entry (its four actions
# and the ardesia: link handler), the icons in the hicolor theme. The desktop entry's MimeType line
# is the scheme's registration; Debian's desktop-file-utils trigger rebuilds
# the MIME cache when the entry is installed.
if(WIN32 OR ARDESIA_CORE_ONLY)
  return()
endif()

include(GNUInstallDirs)
install(TARGETS ardesia RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program itself, loaded by the launcher from ../lib/ardesia.
install(TARGETS libardesia LIBRARY DESTINATION lib/ardesia)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/it.ardesia.desktop.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_icon "128x128:128x128.png" "256x256:128x128@2x.png")
  string(REPLACE ":" ";" _icon "${_icon}")
  list(GET _icon 0 _size)
  list(GET _icon 1 _file)
  install(FILES ${PROJECT_SOURCE_DIR}/icons/${_file}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}/apps
          RENAME it.ardesia.desktop.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ardesia)
set(CPACK_PACKAGE_VENDOR "Ardesia")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "La comunità di Ardesia sul desktop, con notifiche e musica")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ardesia)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ardesia <sviluppo@ardesia.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ARDESIA_SITE_ORIGIN}")
# The libraries the program links come from dpkg-shlibdeps; the web engine's
# helper process and resources are a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session")
include(CPack)
