# The game as a Linux desktop installs it: the executable in bin/, its assets
# in share/murko/, a menu entry, hicolor icons drawn from the title's zombie,
# AppStream metadata with pictures the game takes of itself, and a manual page
# made from --help. The installed game finds its assets beside itself
# (../share/murko), so any prefix works.
include(GNUInstallDirs)

set(MURKO_SCREENSHOT_URL "https://murko.invalid/screenshots" CACHE STRING
    "Where the published screenshots of the metadata are (the files are installed in the doc folder)")
# Debian keeps games, and what comes with them, in /usr/games; scripts/package
# sets this to "games".
set(MURKO_GAMES_DIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Where the executables are installed, under the prefix")
set(MURKO_MAINTAINER "murko developers <murko@example.org>" CACHE STRING "The package's maintainer")

set(linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(icon_art ${PROJECT_SOURCE_DIR}/assets/pictures/title/TitleZombie1.svg)
# The window finds it here when the game runs from a build tree.
set(icon_svg ${CMAKE_BINARY_DIR}/${MURKO_APP_ID}.svg)
add_custom_command(OUTPUT ${icon_svg}
  COMMAND ${CMAKE_COMMAND} -DART=${icon_art} -DART_NAME=TitleZombie1.svg -DOUT=${icon_svg}
          -P ${PROJECT_SOURCE_DIR}/cmake/MakeIcon.cmake
  DEPENDS ${icon_art} ${PROJECT_SOURCE_DIR}/cmake/MakeIcon.cmake
  COMMENT "Drawing the icon")
add_custom_target(murko_icon ALL DEPENDS ${icon_svg})
set(desktop_outputs ${icon_svg})

find_program(RSVG_CONVERT rsvg-convert)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
if(RSVG_CONVERT)
  foreach(size ${icon_sizes})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${MURKO_APP_ID}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg}
      COMMENT "Icon at ${size} pixels")
    list(APPEND desktop_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: the icons are installed as SVG only")
endif()

# The manual pages and the screenshots come from the programs themselves.
function(murko_man_page target section whatis extra tail)
  set(page ${CMAKE_BINARY_DIR}/${target}.${section})
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSECTION=${section} -DVERSION=${PROJECT_VERSION}
            "-DWHATIS=${whatis}" "-DEXTRA=${extra}" "-DTAIL=${tail}" -DOUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake ${extra} ${tail}
    COMMENT "Manual page of ${target} from --help"
    VERBATIM)
  set(man_pages ${man_pages} ${page}.gz PARENT_SCOPE)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
set(man_pages "")
murko_man_page(murko 6 "lead a zombie outbreak across Japan, the world and the earth"
  ${linux_dir}/murko.6.extra ${linux_dir}/murko.6.tail)
if(TARGET murko-server)
  murko_man_page(murko-server 1 "the maker's app and push server for murko, to try the whole game on one machine" ""
    ${linux_dir}/murko-server.1.tail)
endif()
list(APPEND desktop_outputs ${man_pages})

set(shots_dir ${CMAKE_BINARY_DIR}/screenshots)
set(shots title japan area battle)
list(TRANSFORM shots PREPEND ${shots_dir}/ OUTPUT_VARIABLE shot_files)
list(TRANSFORM shot_files APPEND .png)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${shot_files}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${shots_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${shots_dir}
  COMMAND ${CMAKE_COMMAND} -E chdir ${shots_dir} $<TARGET_FILE:murko> --headless --data-dir ${shots_dir}/record
          --assets ${PROJECT_SOURCE_DIR}/assets --script ${linux_dir}/screenshots.murko > ${shots_dir}/log
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${shots_dir}/record
  DEPENDS murko ${linux_dir}/screenshots.murko ${asset_files}
  COMMENT "Screenshots for the metadata")
list(APPEND desktop_outputs ${shot_files})

configure_file(${linux_dir}/murko.desktop.in ${CMAKE_BINARY_DIR}/${MURKO_APP_ID}.desktop @ONLY)
configure_file(${linux_dir}/murko.metainfo.xml.in ${CMAKE_BINARY_DIR}/${MURKO_APP_ID}.metainfo.xml @ONLY)
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${linux_dir}/changelog > ${changelog_gz}
  DEPENDS ${linux_dir}/changelog)
list(APPEND desktop_outputs ${changelog_gz})

# The sanitizer build only runs the tests: it makes none of these.
if(MURKO_SANITIZE)
  add_custom_target(murko_desktop_files DEPENDS ${desktop_outputs})
else()
  add_custom_target(murko_desktop_files ALL DEPENDS ${desktop_outputs})
endif()

install(TARGETS murko RUNTIME DESTINATION ${MURKO_GAMES_DIR})
# The web engine's module, where the installed game looks for it:
# lib/murko/engine/ under the prefix, beside the folder of the executable
# (never the multiarch library folder, which the game could not find from
# where it is). One folder below lib/murko/, so that the package's scripts
# do not run ldconfig for a module no linker ever looks up.
install(TARGETS murko-webkit LIBRARY DESTINATION lib/murko/engine)
if(TARGET murko-server)
  install(TARGETS murko-server RUNTIME DESTINATION ${MURKO_GAMES_DIR})
  # The server as a system service, for the package (which installs under /usr).
  set(MURKO_SERVER_PATH /usr/${MURKO_GAMES_DIR}/murko-server)
  configure_file(${linux_dir}/murko-server.service.in ${CMAKE_BINARY_DIR}/murko-server.service @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/murko-server.service DESTINATION lib/systemd/system)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/murko
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/${MURKO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${MURKO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${shot_files} DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots)
install(FILES ${linux_dir}/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# scripts/package: a Debian package of the install, its Depends worked out
# from the shared libraries the executables link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME murko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MURKO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "zombie-outbreak game across Japan, the world and the earth")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Your zombie walks wherever you tap: catch the humans of Japan's nine regions,
 grow your horde, beat the defence army of the next region and watch the news
 report of every fall, then take the outbreak to nine countries and the earth.
 Played with the mouse, touch, the keyboard or a game controller.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A Japanese font is read at run time, and libcurl opened on the first request, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-noto-cjk, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
