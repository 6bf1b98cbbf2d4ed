# Installing like any Linux desktop program, and the Debian package.

install(FILES ${PROJECT_SOURCE_DIR}/data/yorimaru.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/io.github.yorimaru.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/yorimaru-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME yorimaru.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/yorimaru.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The sample designs of ﾌｧｲﾙ > 見本, beside the help pages (share/yorimaru/help).
install(FILES ${PROJECT_SOURCE_DIR}/data/samples/nengajo.dat
        DESTINATION ${CMAKE_INSTALL_DATADIR}/yorimaru/samples)

# The manual pages and the package's changelog, compressed as Debian keeps them (gzip -n: no
# name or time stamp inside, so that a rebuild makes the same bytes). The copyright file beside
# them names the licence, whose whole text is LICENSE.
# Who answers for the package: its Maintainer field and the sign-off of its changelog. A release
# build names a real address: -DYORIMARU_PACKAGE_CONTACT="Name <address>".
set(YORIMARU_PACKAGE_CONTACT "Yorimaru for Win developers <yorimaru@example.org>"
    CACHE STRING "The maintainer of the Debian package, as Name <address>")
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
set(yorimaru_gzipped)
foreach(source ${PROJECT_SOURCE_DIR}/docs/man/yorimaru.1 ${PROJECT_SOURCE_DIR}/docs/man/yorimaru-render.1
    ${PROJECT_BINARY_DIR}/changelog)
  get_filename_component(name ${source} NAME)
  set(gz ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
    COMMAND ${GZIP_PROGRAM} -9n -c ${source} > ${gz}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND yorimaru_gzipped ${gz})
endforeach()
add_custom_target(yorimaru_compressed ALL DEPENDS ${yorimaru_gzipped})
install(FILES ${PROJECT_BINARY_DIR}/compressed/yorimaru.1.gz
              ${PROJECT_BINARY_DIR}/compressed/yorimaru-render.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/yorimaru)

set(CPACK_PACKAGE_NAME "yorimaru")
set(CPACK_PACKAGE_VENDOR "Yorimaru for Win developers")
set(CPACK_PACKAGE_CONTACT "${YORIMARU_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lay out and print address labels on sheets of label stock")
# The long description, in lines of at most 80 characters as dpkg shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Yorimaru for Win lays out and prints address labels on sheets of adhesive"
  "label stock. A label file holds 30 labels of ten text items each, every item"
  "with its own font, size, style, colour, writing direction and position."
  "It knows four kinds of label sheet (a generic A4 sheet of 12 labels and the"
  "Hisago GB861, GB961 and GB956 sheets), shows the sheet in a preview at 50 to"
  "200 %, prints it at true size with a position correction for pre-cut stock,"
  "and prints the records of an address list (CSV or tab-separated, UTF-8 or"
  "Shift_JIS) over as many sheets as they need. The user interface is Japanese."
  "yorimaru-render draws label files as PDF or PNG without a display.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
# As Debian ships programs: stripped, and the control files with the permissions it expects.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies come from the binaries; the Japanese fonts and Qt's own Japanese texts are
# what the program needs besides. skkdic-extra brings the postcode data (its zipcode dictionaries,
# read at run time); without it the program works and its postcode features say there is no data,
# or the user loads Japan Post's own files, so it is recommended rather than required.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, fonts-ipafont-mincho | fonts-noto-cjk, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, skkdic-extra")
# gLabels' sheet templates (libglabels-3.0/templates, read at run time): the catalogue of 用紙の登録
# and of yorimaru-render styles --catalogue. Without them the user types a sheet's measurements.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "glabels-data")
include(CPack)
