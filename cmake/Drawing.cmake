# The part of the desktop backend that draws and mixes: the desktop's library
# and the browser's build (cmake/Web.cmake) both take it from this one list.
# Fonts are found apart in each (FontLocator with fontconfig on the desktop, in
# the page's files in the browser), so FontLocator is not in it.
set(murko_drawing_sources
  src/backends/desktop/StageRenderer.hpp
  src/backends/desktop/DrawWalk.cpp
  src/backends/desktop/RasterCache.cpp
  src/backends/desktop/RasterWorkers.cpp
  src/backends/desktop/PictureRasteriser.cpp
  src/backends/desktop/TextRasteriser.cpp
  src/backends/desktop/PauseDots.cpp
  src/backends/desktop/SvgCompat.cpp
  src/backends/desktop/OffscreenCanvas.cpp
  src/backends/desktop/Screenshot.cpp
  src/backends/desktop/Mixer.cpp)
set(murko_drawing_found_apart FontLocator)

# A drawing file that uses another class of the desktop backend needs that
# class's source in the list as well, or the browser's build would not link:
# configuring stops here, on the desktop too, and names it.
foreach(source ${murko_drawing_sources})
  get_filename_component(stem ${source} NAME_WE)
  foreach(file ${stem}.hpp ${stem}.cpp)
    set(path ${PROJECT_SOURCE_DIR}/src/backends/desktop/${file})
    if(NOT EXISTS ${path})
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(STRINGS ${path} includes REGEX "^#include \"backends/desktop/[A-Za-z]+\\.hpp\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"backends/desktop/([A-Za-z]+)\\.hpp\".*" "\\1" used "${line}")
      set(used_source src/backends/desktop/${used}.cpp)
      if(EXISTS ${PROJECT_SOURCE_DIR}/${used_source} AND NOT used_source IN_LIST murko_drawing_sources
         AND NOT used IN_LIST murko_drawing_found_apart)
        message(FATAL_ERROR "${file} uses ${used}: add ${used_source} to murko_drawing_sources in cmake/Drawing.cmake")
      endif()
    endforeach()
  endforeach()
endforeach()
