# What a desktop installation needs besides the program: the manual (typeset
# from docs/manual.md with pictures of the real window), the icons, the man
# page and the menu entry; the install rules that put them in their standard
# places; and the Debian package made from them by CPack.
include(GNUInstallDirs)
find_package(Qt5 5.15 REQUIRED COMPONENTS Svg)

# The release number lives once in the program; the package takes it from there.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/core/prefs/prefs.h version_line REGEX "kProgramVersion = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" program_version "${version_line}")
if(NOT program_version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "the project version ${PROJECT_VERSION} differs from the program's ${program_version}")
endif()

add_executable(kestrana64-makedocs packaging/makedocs.cpp)
target_link_libraries(kestrana64-makedocs PRIVATE kestrana_gui Qt5::Svg)

set(docs_env ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0)
set(manual_images ${CMAKE_BINARY_DIR}/manual-images)
set(manual_pictures ${manual_images}/window.png ${manual_images}/downloadinfo.png)
add_custom_command(OUTPUT ${manual_pictures}
  COMMAND ${docs_env} $<TARGET_FILE:kestrana64-makedocs> shots ${manual_images}
  DEPENDS kestrana64-makedocs
  COMMENT "Pictures of the window for the manual")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/manual.pdf
  COMMAND ${docs_env} $<TARGET_FILE:kestrana64-makedocs> pdf ${CMAKE_SOURCE_DIR}/docs/manual.md ${manual_images}
          ${CMAKE_BINARY_DIR}/manual.pdf
  DEPENDS kestrana64-makedocs ${CMAKE_SOURCE_DIR}/docs/manual.md ${manual_pictures}
  COMMENT "Typesetting manual.pdf")

set(icon_sizes 16 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size ${icon_sizes})
  list(APPEND icon_pngs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kestrana64.png)
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND ${docs_env} $<TARGET_FILE:kestrana64-makedocs> icons ${CMAKE_SOURCE_DIR}/packaging/kestrana64.svg
          ${CMAKE_BINARY_DIR}/icons
  DEPENDS kestrana64-makedocs ${CMAKE_SOURCE_DIR}/packaging/kestrana64.svg
  COMMENT "Drawing the icons")

# Debian wants man pages compressed, without a time stamp in the header.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/kestrana64.1.gz
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/docs/kestrana64.1 ${CMAKE_BINARY_DIR}/kestrana64.1.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/kestrana64.1
  COMMENT "Compressing the man page"
  VERBATIM)

# Debian keeps its changelog compressed beside the copyright file.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
          ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
  COMMENT "Compressing the Debian changelog"
  VERBATIM)

add_custom_target(desktop-files ALL
  DEPENDS ${CMAKE_BINARY_DIR}/manual.pdf ${icon_pngs} ${CMAKE_BINARY_DIR}/kestrana64.1.gz
          ${CMAKE_BINARY_DIR}/changelog.Debian.gz)

install(TARGETS kestrana64 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window, in the package's private folder where the program looks for it.
# Not executable, as Debian ships shared objects.
install(TARGETS kestrana64-window LIBRARY DESTINATION ${KESTRANA_WINDOW_MODULE_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrana64/translations)
# Not under share/doc: minimal systems leave that folder out, and the window
# must find its manual.
install(FILES ${CMAKE_BINARY_DIR}/manual.pdf DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrana64)
install(FILES ${CMAKE_BINARY_DIR}/kestrana64.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/kestrana64.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.ostrelwick.Kestrana64.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/debian/copyright ${CMAKE_BINARY_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrana64)
install(FILES packaging/kestrana64.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${icon_sizes})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kestrana64.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrana64)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostrelwick")
# The contact the README gives.
set(CPACK_PACKAGE_CONTACT "Ostrelwick <kestrana64@ostrelwick.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ostrelwick <kestrana64@ostrelwick.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ostrelwick.org/kestrana64")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the start timecode and reel name of camera and sound media in place")
set(CPACK_PACKAGE_DESCRIPTION
  "Kestrana64 changes the start timecode and reel name of QuickTime movies, MXF, Broadcast WAV/RF64,
DNG sequences and ARRI frames in place, without re-encoding and without moving media data.
Every change is all-or-nothing, and changed QuickTime movies can be reverted.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 5 libraries and the rest of what the program and its window module
# link come from those files themselves; the outside programs it runs are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without exiftool everything works; only movies without a timecode track lose
# the recorded creation time exiftool reads ("Media Create Date").
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg")
# Qt's own translations give the window's standard buttons (Yes, No, Cancel)
# in the user's language; without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libimage-exiftool-perl, xdg-utils, qttranslations5-l10n")
include(CPack)
