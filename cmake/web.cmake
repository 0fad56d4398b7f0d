# web.cmake: the browser build — SDL libraries from the web cache, link settings, data package and page.
#
# Configure with emcmake (tools/web/build.sh does all of it):
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
# The SDL libraries come from tools/web/build-deps.sh.

if(DEFINED ENV{TESSARINE_WEB_CACHE} AND NOT "$ENV{TESSARINE_WEB_CACHE}" STREQUAL "")
  set(_web_cache_default "$ENV{TESSARINE_WEB_CACHE}")
else()
  set(_web_cache_default "$ENV{HOME}/.cache/tessarine-web")
endif()
set(TESSARINE_WEB_CACHE "${_web_cache_default}" CACHE PATH "Where tools/web/build-deps.sh put the web libraries")
set(_web_prefix "${TESSARINE_WEB_CACHE}/prefix")

if(NOT EXISTS "${_web_prefix}/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake")
  message(FATAL_ERROR "No web SDL libraries in ${_web_prefix}: run tools/web/build-deps.sh first")
endif()

# The emscripten toolchain only searches its own sysroot unless told otherwise, and that sysroot
# has an SDL2 package file of its own that switches on emscripten's downloading SDL port.
list(PREPEND CMAKE_PREFIX_PATH "${_web_prefix}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${_web_prefix}")
foreach(_pkg SDL2 SDL2_ttf SDL2_mixer SDL2_image freetype)
  set(${_pkg}_DIR "${_web_prefix}/lib/cmake/${_pkg}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)

# emcc runs its JavaScript tools under node, which finds Debian's acorn only through NODE_PATH.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# A "$" in a link option is mangled by the Ninja generator's escaping, so the list goes in a file.
set(_web_lib_funcs "${CMAKE_BINARY_DIR}/web_library_funcs.json")
file(WRITE "${_web_lib_funcs}" "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

add_library(tessarine_web_sdl INTERFACE)
target_link_libraries(tessarine_web_sdl INTERFACE
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2_image::SDL2_image-static SDL2::SDL2)
target_link_options(tessarine_web_sdl INTERFACE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_tessarine_state_json,_tessarine_layout_json,_tessarine_tiles_json,_tessarine_frames_json
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_lib_funcs}"
  -sENVIRONMENT=web)
set(TESSARINE_SDL_TARGET tessarine_web_sdl)

# The program is tessarine.js + tessarine.wasm; the page and the data package sit beside it.
set(CMAKE_EXECUTABLE_SUFFIX ".js")

file(GLOB_RECURSE _web_data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The data in three parts: the start screen's (before the first frame), the other pictures and the
# effects (right after it), the music (last); packages.js says what each holds.
set(_web_packages "${CMAKE_BINARY_DIR}/tessarine-start.data" "${CMAKE_BINARY_DIR}/tessarine-later.data"
    "${CMAKE_BINARY_DIR}/tessarine-music.data" "${CMAKE_BINARY_DIR}/packages.js")
add_custom_command(
  OUTPUT ${_web_packages}
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/tools/web/pack.py" "${CMAKE_SOURCE_DIR}/data"
          "${CMAKE_SOURCE_DIR}/web/start_files.txt" "${CMAKE_BINARY_DIR}"
  DEPENDS ${_web_data_files} "${CMAKE_SOURCE_DIR}/web/start_files.txt" "${CMAKE_SOURCE_DIR}/tools/web/pack.py"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Packing data/ for the browser"
  VERBATIM)

set(_web_page_files index.html page.js manifest.webmanifest sw.js)
set(_web_page_outputs "")
foreach(f IN LISTS _web_page_files)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/${f}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/web/${f}" "${CMAKE_BINARY_DIR}/${f}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${f}"
    VERBATIM)
  list(APPEND _web_page_outputs "${CMAKE_BINARY_DIR}/${f}")
endforeach()
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/icon.png"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/dist/linux/icons/tessarine_256.png" "${CMAKE_BINARY_DIR}/icon.png"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/linux/icons/tessarine_256.png"
  VERBATIM)
add_custom_command(
  OUTPUT "${CMAKE_BINARY_DIR}/icon-512.png"
  COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/dist/linux/icons/tessarine_512.png" "${CMAKE_BINARY_DIR}/icon-512.png"
  DEPENDS "${CMAKE_SOURCE_DIR}/dist/linux/icons/tessarine_512.png"
  VERBATIM)
list(APPEND _web_page_outputs "${CMAKE_BINARY_DIR}/icon.png" "${CMAKE_BINARY_DIR}/icon-512.png")
add_custom_target(tessarine_web_files ALL DEPENDS ${_web_packages} ${_web_page_outputs})
