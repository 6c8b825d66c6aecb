# The WebAssembly build (emscripten), configured by scripts/web: the game for
# the browser (murko-web) and the driver for node (murko-node), both on the
# libraries scripts/web builds into MURKO_WEB_DEPS. The game's own layers are
# the same sources as the desktop's; of the desktop backend only what draws and
# mixes is taken.
set(MURKO_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the browser")
if(NOT MURKO_WEB_DEPS)
  message(FATAL_ERROR "MURKO_WEB_DEPS is not set: configure the web build with scripts/web")
endif()

# Exceptions are the game's (a layout that does not parse, a bad number):
# WebAssembly's own, which cost nothing until thrown.
add_compile_options(-fwasm-exceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/src/backends/web/StdCompat.hpp")
add_link_options(-fwasm-exceptions)

set(web_include ${MURKO_WEB_DEPS}/include ${MURKO_WEB_DEPS}/include/SDL2 ${MURKO_WEB_DEPS}/include/freetype2)
# SDL_ttf shapes with HarfBuzz, which reads glyphs through FreeType.
set(web_libs ${MURKO_WEB_DEPS}/lib/libSDL2_image.a ${MURKO_WEB_DEPS}/lib/libSDL2_ttf.a
  ${MURKO_WEB_DEPS}/lib/libharfbuzz.a ${MURKO_WEB_DEPS}/lib/libfreetype.a ${MURKO_WEB_DEPS}/lib/libSDL2.a)

function(murko_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${web_include})
endfunction()

murko_library(murko_platform src/platform/*.cpp)
target_link_libraries(murko_platform PUBLIC ${MURKO_WEB_DEPS}/lib/libsqlite3.a)
target_compile_definitions(murko_platform PUBLIC MURKO_VERSION="${PROJECT_VERSION}"
  MURKO_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")

murko_library(murko_headless src/backends/headless/*.cpp)
target_link_libraries(murko_headless PUBLIC murko_platform)

# What the desktop draws and mixes with, by the desktop's own list; fonts are
# found without fontconfig.
set(desktop_dir ${PROJECT_SOURCE_DIR}/src/backends/desktop)
include(${PROJECT_SOURCE_DIR}/cmake/Drawing.cmake)
add_library(murko_drawing STATIC ${murko_drawing_sources} ${PROJECT_SOURCE_DIR}/src/backends/web/FontFile.cpp)
target_include_directories(murko_drawing PUBLIC ${PROJECT_SOURCE_DIR}/src ${web_include})
target_link_libraries(murko_drawing PUBLIC murko_platform ${web_libs})

murko_library(murko_game src/shell/*.cpp src/common/*.cpp src/tables/*.cpp src/scenes/*.cpp
  src/overlays/*.cpp src/services/*.cpp)
target_link_libraries(murko_game PUBLIC murko_platform)

# The browser's services (fetch, IndexedDB, iframes, Web Audio).
add_library(murko_webservices STATIC ${PROJECT_SOURCE_DIR}/src/backends/web/FetchHttp.cpp)
target_include_directories(murko_webservices PUBLIC ${PROJECT_SOURCE_DIR}/src ${web_include})
target_link_libraries(murko_webservices PUBLIC murko_platform)

# The driver under node, on the real file system.
file(GLOB app_sources CONFIGURE_DEPENDS app/*.cpp)
add_executable(murko-node ${app_sources} ${PROJECT_SOURCE_DIR}/src/backends/web/NoWindow.cpp)
target_include_directories(murko-node PRIVATE ${PROJECT_SOURCE_DIR}/app)
target_link_libraries(murko-node PRIVATE murko_game murko_headless murko_drawing murko_webservices)
target_link_options(murko-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFETCH=1
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(murko-node PROPERTIES SUFFIX ".js")
if(MURKO_SANITIZE)
  # ASan's shadow of all the memory the module may grow to lies below the
  # program's own data and stack, which a debug build makes larger than the
  # initial memory emscripten reckons.
  target_link_options(murko-node PRIVATE -sINITIAL_MEMORY=402653184
    # A debug build's JavaScript assertions stop at start-up in node, where the
    # fetch library's cache finds no IndexedDB; the stack is still checked.
    -sASSERTIONS=0 -sSTACK_OVERFLOW_CHECK=2)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/WebSite.cmake)
