# The browser build, configured by scripts/web with Emscripten's toolchain. The same sources
# as the desktop game, less the desktop-only parts (SDL window, libcurl, SQLite store, the
# headless runner), plus the browser backend in platform/backend/web/. Libraries come from
# SPACESHOOTER_WEB_DEPS (Box2D compiled from Debian's source package by scripts/web).
set(SPACESHOOTER_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web installed the libraries compiled for the browser")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/backend/web)

# Box2D as compiled for the browser.
add_library(box2d STATIC IMPORTED)
set_target_properties(box2d PROPERTIES
  IMPORTED_LOCATION ${SPACESHOOTER_WEB_DEPS}/lib/libbox2d.a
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
  platform/device/*.cpp platform/net/*.cpp)
file(GLOB WEB_DRIVER_SOURCES CONFIGURE_DEPENDS platform/backend/*.cpp)
list(FILTER WEB_PLATFORM_SOURCES EXCLUDE REGEX ".*/net/curl_.*|.*/device/desktop_.*")
add_library(platform STATIC ${WEB_PLATFORM_SOURCES} ${WEB_DRIVER_SOURCES}
  platform/prefs/current.cpp platform/prefs/log.cpp platform/prefs/value_table.cpp)
target_include_directories(platform PUBLIC ${CMAKE_SOURCE_DIR} ${WEB_DIR}/compat)
target_include_directories(platform SYSTEM PUBLIC /usr/include/stb ${WEB_HEADERS})
target_link_libraries(platform PUBLIC box2d)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
  core/*.cpp ships/*.cpp enemies/*.cpp missions/*.cpp hangar/*.cpp frontend/*.cpp
  online/*.cpp scenes/*.cpp)
add_library(game OBJECT ${WEB_GAME_SOURCES})
target_link_libraries(game PUBLIC platform)

# From the desktop backend, what needs no window: the icon drawn as a PNG (for the tab). From the scenario runner, reading a field by its path (the page's probe).
file(GLOB WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
add_executable(spaceshooter ${WEB_BACKEND_SOURCES}
  platform/backend/sdl/app_icon.cpp platform/backend/sdl/png_file.cpp
  platform/scenario/path.cpp platform/scenario/value.cpp platform/scenario/words.cpp)
target_link_libraries(spaceshooter PRIVATE game platform)

# The fonts travel in the game's data file, where the text renderer looks for them.
set(WEB_FONT_DIR /usr/share/fonts/truetype/dejavu)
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
  "SHELL:--pre-js ${WEB_DIR}/page/store.js"
  "SHELL:--pre-js ${WEB_DIR}/page/online.js"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND WEB_LINK_OPTIONS -sASSERTIONS=2 -sSAFE_HEAP=1)
endif()
target_link_options(spaceshooter PRIVATE ${WEB_LINK_OPTIONS})
set_property(TARGET spaceshooter APPEND PROPERTY LINK_DEPENDS
  ${WEB_DIR}/page/library_spaceshooter.js ${WEB_DIR}/page/store.js ${WEB_DIR}/page/online.js)

# The page beside the game's files.
set(WEB_PAGE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/index.html)
if(NOT CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(WEB_PAGE ${CMAKE_BINARY_DIR}/index.html)
endif()
add_custom_command(OUTPUT ${WEB_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/page/index.html ${WEB_PAGE}
  DEPENDS ${WEB_DIR}/page/index.html)
add_custom_target(web_page ALL DEPENDS ${WEB_PAGE})

# The boss-fight work measurement as WebAssembly for Node.js (scripts/web-perf; not built by
# default): the same program as the desktop's bench/boss_fight_work_bench.
add_executable(boss_fight_work_bench EXCLUDE_FROM_ALL bench/boss_fight_work_bench.cpp
  platform/scenario/path.cpp platform/scenario/value.cpp platform/scenario/words.cpp)
target_link_libraries(boss_fight_work_bench PRIVATE game platform)
set_target_properties(boss_fight_work_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_options(boss_fight_work_bench PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
