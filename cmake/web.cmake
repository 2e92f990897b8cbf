# The browser build, configured by scripts/web with Emscripten's toolchain. The same sources
# as the desktop game, less the desktop-only parts (SDL window, libcurl, SQLite store, the
# scenario runner), plus the browser backend in platform/backend/web/. Libraries come from
# SPACESHOOTER_WEB_DEPS (Box2D and zlib compiled from Debian's source packages by scripts/web).
set(SPACESHOOTER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web installed the libraries compiled for the browser")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/backend/web)

# Box2D and zlib as compiled for the browser.
add_library(box2d STATIC IMPORTED)
set_target_properties(box2d PROPERTIES
  IMPORTED_LOCATION ${SPACESHOOTER_WEB_DEPS}/lib/libbox2d.a
  INTERFACE_INCLUDE_DIRECTORIES ${SPACESHOOTER_WEB_DEPS}/include)
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION ${SPACESHOOTER_WEB_DEPS}/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES ${SPACESHOOTER_WEB_DEPS}/include)

# Header-only libraries from the system, each from its own folder (never /usr/include as a
# whole: its C library headers are not the browser's).
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${WEB_HEADERS}/nlohmann SYMBOLIC)

# Emscripten 3.1.6's C++ library has coroutines only as std::experimental (shim in compat/).
add_compile_options(-Wno-deprecated-experimental-coroutine)

file(GLOB_RECURSE WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS
  platform/engine/*.cpp platform/physics/*.cpp platform/input/*.cpp platform/render/*.cpp
  platform/ui/*.cpp platform/audio/*.cpp platform/ads/*.cpp platform/social/*.cpp
  platform/device/*.cpp platform/net/*.cpp platform/recording/*.cpp platform/replay/*.cpp)
# The frame driver, and the headless loop a replay plays in.
file(GLOB WEB_DRIVER_SOURCES CONFIGURE_DEPENDS platform/backend/*.cpp
  platform/backend/headless/*.cpp)
# A recording made a scenario is the desktop's (the scenario runner's words; Emscripten
# 3.1.6's C++ library has no std::to_chars for floats).
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX
  ".*/net/curl_.*|.*/device/desktop_.*|.*/replay/(to_scenario|scenario_words)\\.cpp")
add_library(platform STATIC ${WEB_PLATFORM_SOURCES} ${WEB_DRIVER_SOURCES}
  platform/prefs/current.cpp platform/prefs/log.cpp platform/prefs/value_table.cpp
  platform/runs/watch.cpp platform/runs/watch_recording.cpp platform/runs/run_library.cpp
  platform/runs/shelf.cpp)
target_include_directories(platform PUBLIC ${SPACESHOOTER_platform_ROOT} ${WEB_DIR}/compat)
target_include_directories(platform SYSTEM PUBLIC /usr/include/stb ${WEB_HEADERS})
target_link_libraries(platform PUBLIC box2d ZLIB::ZLIB)
include(${CMAKE_SOURCE_DIR}/cmake/simulation_version_target.cmake)
spaceshooter_simulation_version(platform)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  run/*.cpp services/*.cpp missions/*.cpp arena/*.cpp fight/*.cpp ships/*.cpp hangar/*.cpp
  frontend/*.cpp scenes/*.cpp)
add_library(game OBJECT ${WEB_GAME_SOURCES})
target_include_directories(game PUBLIC ${SPACESHOOTER_game_ROOT})
target_link_libraries(game PUBLIC platform)

# The browser backend, on the platform alone. From the desktop backend, what needs no window:
# the icon drawn as a PNG (for the tab). From the scenario runner, reading a field by its path
# (the page's probe). An object library: the functions the page calls are linked in even
# though no C++ calls them.
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
add_library(platform_web OBJECT ${WEB_BACKEND_SOURCES}
  platform/backend/sdl/app_icon.cpp platform/backend/sdl/png_file.cpp
  platform/scenario/path.cpp platform/scenario/value.cpp platform/scenario/words.cpp)
target_link_libraries(platform_web PUBLIC platform)
add_executable(spaceshooter app/web_main.cpp)
target_link_libraries(spaceshooter PRIVATE game platform_web platform)

# The fonts travel in the game's data file, where the text renderer looks for them, cut to
# what the game can show (a whole DejaVu face is some 740 kB): every character of the game's
# own texts (read from its sources, so a new text brings its glyphs along), and for the names
# players type on a computer's keyboard or bring from the board, the Latin, Greek and Cyrillic
# alphabets with their accents, punctuation, currency signs, arrows and shapes. A character
# outside the cut shows as the font's empty box, as one outside DejaVu does on the desktop.
find_program(PYFTSUBSET pyftsubset)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing (the fonttools package): run scripts/setup web")
endif()
set(WEB_FONT_SOURCE_DIR /usr/share/fonts/truetype/dejavu)
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(WEB_FONT_UNICODES "U+0020-007E,U+00A0-024F,U+0300-036F,U+0370-03FF,U+0400-04FF,\
U+1E00-1EFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+25A0-25FF,U+FFFD")
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS
  run/*.cpp run/*.h arena/*.cpp arena/*.h ships/*.cpp ships/*.h fight/*.cpp fight/*.h missions/*.cpp
  missions/*.h hangar/*.cpp hangar/*.h frontend/*.cpp frontend/*.h services/*.cpp services/*.h
  scenes/*.cpp scenes/*.h platform/ui/*.cpp platform/social/*.cpp)
list(TRANSFORM WEB_TEXT_SOURCES PREPEND "--text-file=" OUTPUT_VARIABLE WEB_TEXT_ARGUMENTS)
set(WEB_FONTS)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${WEB_FONT_DIR}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_FONT_DIR}
    COMMAND ${PYFTSUBSET} ${WEB_FONT_SOURCE_DIR}/${face}.ttf --output-file=${WEB_FONT_DIR}/${face}.ttf
            --unicodes=${WEB_FONT_UNICODES} ${WEB_TEXT_ARGUMENTS}
            --layout-features=kern --legacy-kern --no-hinting --notdef-outline
            --drop-tables+=MATH,FFTM
    DEPENDS ${WEB_FONT_SOURCE_DIR}/${face}.ttf ${WEB_TEXT_SOURCES}
    COMMENT "Cutting ${face} to the game's characters" VERBATIM)
  list(APPEND WEB_FONTS ${WEB_FONT_DIR}/${face}.ttf)
endforeach()
add_custom_target(web_fonts DEPENDS ${WEB_FONTS})
set(WEB_LINK_OPTIONS
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  "SHELL:--js-library ${WEB_DIR}/page/library_spaceshooter.js"
  "SHELL:--pre-js ${WEB_DIR}/page/runs.js"
  "SHELL:--pre-js ${WEB_DIR}/page/store.js"
  "SHELL:--pre-js ${WEB_DIR}/page/online.js"
  "SHELL:--pre-js ${WEB_DIR}/page/offline.js"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND WEB_LINK_OPTIONS -sASSERTIONS=2 -sSAFE_HEAP=1)
endif()
target_link_options(spaceshooter PRIVATE ${WEB_LINK_OPTIONS})
add_dependencies(spaceshooter web_fonts)
set_property(TARGET spaceshooter APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/page/library_spaceshooter.js ${WEB_DIR}/page/runs.js ${WEB_DIR}/page/store.js
  ${WEB_DIR}/page/online.js ${WEB_DIR}/page/offline.js ${WEB_FONTS})

# The home screen's icons, drawn at build time by the game's own icon code run in Node.js.
add_executable(write_icon app/write_icon.cpp platform/backend/sdl/app_icon.cpp
  platform/backend/sdl/png_file.cpp)
target_link_libraries(write_icon PRIVATE game platform)
set_target_properties(write_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(write_icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
set(WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
find_program(WEB_NODE node REQUIRED)
add_custom_command(OUTPUT ${WEB_ICONS}/icon-192.png ${WEB_ICONS}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ICONS}
  COMMAND ${WEB_NODE} --no-experimental-fetch $<TARGET_FILE:write_icon>
          ${WEB_ICONS}/icon-192.png 192 ${WEB_ICONS}/icon-512.png 512
  DEPENDS write_icon COMMENT "Drawing the home screen's icons" VERBATIM)

# The page beside the game's files, which it names by their content (cmake/web_publish.cmake).
set(WEB_OUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
if(NOT WEB_OUT)
  set(WEB_OUT ${CMAKE_BINARY_DIR})
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web_published.stamp
  COMMAND ${CMAKE_COMMAND} -DOUT=${WEB_OUT} -DICONS=${WEB_ICONS}
          -DPAGE=${WEB_DIR}/page/index.html -DWORKER=${WEB_DIR}/page/sw.js
          -DMANIFEST=${WEB_DIR}/page/manifest.webmanifest
          -P ${CMAKE_SOURCE_DIR}/cmake/web_publish.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web_published.stamp
  DEPENDS spaceshooter $<TARGET_FILE:spaceshooter> ${WEB_ICONS}/icon-192.png
          ${WEB_ICONS}/icon-512.png ${WEB_DIR}/page/index.html ${WEB_DIR}/page/sw.js
          ${WEB_DIR}/page/manifest.webmanifest ${CMAKE_SOURCE_DIR}/cmake/web_publish.cmake
  COMMENT "Laying out the page and the game's files" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/web_published.stamp)

# The boss-fight work measurement as WebAssembly for Node.js (scripts/web-perf; not built by
# default): the same program as the desktop's bench/boss_fight_work_bench.
add_executable(boss_fight_work_bench EXCLUDE_FROM_ALL bench/boss_fight_work_bench.cpp
  platform/scenario/path.cpp platform/scenario/value.cpp platform/scenario/words.cpp)
target_link_libraries(boss_fight_work_bench PRIVATE game platform)
target_include_directories(boss_fight_work_bench PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(boss_fight_work_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_options(boss_fight_work_bench PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
add_dependencies(boss_fight_work_bench web_fonts)

# Programs the tests run under Node.js, on the real file system: the replay check (a
# recording played headless, as `spaceshooter --replay FILE` plays it: tests/replays/) and a
# round trip through the browser's zlib (tests/web/node/).
add_executable(spaceshooter-replay app/web_replay_main.cpp app/recordings.cpp
  app/recording_file.cpp)
target_link_libraries(spaceshooter-replay PRIVATE game platform)
add_executable(zlib_round_trip tests/web/node/zlib_round_trip.cpp)
target_link_libraries(zlib_round_trip PRIVATE ZLIB::ZLIB)
set_target_properties(spaceshooter-replay zlib_round_trip PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
target_link_options(spaceshooter-replay PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
  -sALLOW_MEMORY_GROWTH=1)
target_link_options(zlib_round_trip PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
