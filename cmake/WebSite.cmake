# The browser's game (murko-web) and the static site around it, in
# build-web/site/: the page, the game's .js, .wasm and .data (the assets and
# the font), the app manifest with its icons, the service worker, and .gz
# copies of the larger files for a server that answers with them.
set(web_dir ${PROJECT_SOURCE_DIR}/web)
set(site ${CMAKE_BINARY_DIR}/site)

# The font: IPAGothic cut down to the characters the game draws.
set(font_dir ${CMAKE_BINARY_DIR}/font)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*.json
  ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.hpp)
set(ipa /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
add_custom_command(OUTPUT ${font_dir}/murko.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  COMMAND /usr/bin/python3 ${web_dir}/font-chars.py ${PROJECT_SOURCE_DIR} > ${font_dir}/chars.txt
  COMMAND /usr/bin/python3 -m fontTools.subset ${ipa} --text-file=${font_dir}/chars.txt
          --output-file=${font_dir}/murko.ttf --notdef-outline
  DEPENDS ${web_dir}/font-chars.py ${text_sources} ${ipa}
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(murko_font DEPENDS ${font_dir}/murko.ttf)

file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_executable(murko-web ${web_dir}/main.cpp ${PROJECT_SOURCE_DIR}/src/backends/web/WebApp.cpp
  ${PROJECT_SOURCE_DIR}/src/backends/web/WebSound.cpp ${PROJECT_SOURCE_DIR}/src/backends/web/WebStore.cpp
  ${PROJECT_SOURCE_DIR}/src/backends/web/WebViews.cpp ${desktop_dir}/DesktopLifecycle.cpp)
target_link_libraries(murko-web PRIVATE murko_game murko_drawing murko_webservices)
target_link_options(murko-web PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 --pre-js ${web_dir}/pre.js
  # What SDL's audio calls in JavaScript, which emscripten adds only for its own SDL.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/sdl-js-functions.json
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${font_dir}/murko.ttf@/font/murko.ttf")
set_target_properties(murko-web PROPERTIES SUFFIX ".js" LINK_DEPENDS "${web_dir}/pre.js;${font_dir}/murko.ttf;${asset_files}")
add_dependencies(murko-web murko_font)

set(icon_svg ${CMAKE_BINARY_DIR}/icon.svg)
add_custom_command(OUTPUT ${icon_svg}
  COMMAND ${CMAKE_COMMAND} -DART=${PROJECT_SOURCE_DIR}/assets/pictures/title/TitleZombie1.svg
          -DART_NAME=TitleZombie1.svg -DOUT=${icon_svg} -P ${PROJECT_SOURCE_DIR}/cmake/MakeIcon.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/title/TitleZombie1.svg ${PROJECT_SOURCE_DIR}/cmake/MakeIcon.cmake)

file(GLOB site_sources CONFIGURE_DEPENDS ${web_dir}/site/*)
add_custom_command(OUTPUT ${site}/.made
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DBUILD=${CMAKE_BINARY_DIR} -DWEB=${web_dir} -DICON=${icon_svg}
          -DFONT_LICENSE=/usr/share/doc/fonts-ipafont-gothic/copyright -P ${PROJECT_SOURCE_DIR}/cmake/MakeWebSite.cmake
  DEPENDS murko-web ${site_sources} ${icon_svg} ${PROJECT_SOURCE_DIR}/cmake/MakeWebSite.cmake
  COMMENT "Laying out the site")
add_custom_target(site DEPENDS ${site}/.made)

