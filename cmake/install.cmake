# Installing like any Linux desktop program, and the Debian package.


install(FILES ${PROJECT_SOURCE_DIR}/data/yorimaru.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/yorimaru-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME yorimaru.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/yorimaru.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME "yorimaru")
set(CPACK_PACKAGE_VENDOR "Yorimaru for Win developers")
set(CPACK_PACKAGE_CONTACT "Yorimaru for Win developers <yorimaru@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lay out and print address labels on sheets of label stock")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "office")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from the binaries; the Japanese fonts and Qt's own Japanese texts are
# what the program needs besides. skkdic-extra brings the postcode data (its zipcode dictionaries,
# read at run time); without it the program works and its postcode features say there is no data,
# or the user loads Japan Post's own files, so it is recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, skkdic-extra")
include(CPack)
