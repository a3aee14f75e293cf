# Install layout, desktop integration files and the Debian package.
#   cmake --install build/release --prefix /usr/local
#   (cd build/release && cpack -G DEB)
set(CRYPTWAKE_APP_ID org.cryptwake.Cryptwake CACHE STRING "Reverse-DNS id of the desktop entry and the AppStream data")
set(CRYPTWAKE_HOMEPAGE https://cryptwake.org CACHE STRING "Home page named in the AppStream data (screenshots under /screenshots/)")
set(CRYPTWAKE_RELEASE_DATE 2026-12-24 CACHE STRING "Date of this version, for the AppStream release list")
set(CW_ICON_SIZES 16 22 24 32 48 64 128 256 512)

configure_file(packaging/cryptwake.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.desktop @ONLY)
configure_file(packaging/cryptwake.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/cryptwake.6.in ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6 @ONLY)

# Debian wants man pages compressed; -n keeps the file the same from build to build.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6.gz
  COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6 > ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6 VERBATIM)
add_custom_target(cryptwake_manpage ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6.gz)

install(TARGETS cryptwake RUNTIME DESTINATION ${CRYPTWAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CRYPTWAKE_INSTALL_DATADIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/cryptwake.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${CW_ICON_SIZES})
  install(FILES assets/appicon/cryptwake-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CRYPTWAKE_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME cryptwake)
set(CPACK_PACKAGE_VENDOR "Cryptwake developers")
set(CPACK_PACKAGE_CONTACT "Cryptwake developers <games@cryptwake.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person shooter in tombs and caves, with a pet at your side")
set(CPACK_PACKAGE_DESCRIPTION "Gun in hand and pet at your side, go down through the floors of tombs and caves,
shoot zombies, animals and bosses, and bring back coins, diamonds, equipment and guns
to the hall, where shops, talents, chapters and gambling wait between fights.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${CRYPTWAKE_HOMEPAGE})
# The libraries come from the program itself; the fonts and the GL driver are found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri | libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
include(CPack)

if(CRYPTWAKE_TESTS)
  add_test(NAME desktop_entry_is_valid
    COMMAND desktop-file-validate ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.desktop)
  add_test(NAME appstream_metainfo_is_valid
    COMMAND appstreamcli validate --no-net --explain ${CMAKE_CURRENT_BINARY_DIR}/${CRYPTWAKE_APP_ID}.metainfo.xml)
  add_test(NAME deb_installs_and_starts_headless
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/deb-smoke.sh ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(desktop_entry_is_valid appstream_metainfo_is_valid deb_installs_and_starts_headless
    PROPERTIES LABELS packaging)
endif()
