# Lays out the browser build's folder for serving (run by the build as `cmake -P`, see
# web.cmake): the game's script, WebAssembly, data file and icons copied under names that carry
# their content's hash ("spaceshooter.3fa9c2d1e0b4a7c8.wasm"), which a browser may keep for
# good; then the page, its manifest and its service worker written with those names. Copies of
# an older build are taken away. Files are only rewritten when their content changes, so their
# entity tags stay the same from one build to the next.
#   -DOUT=folder -DPAGE=index.html -DWORKER=sw.js -DMANIFEST=manifest.webmanifest
#   -DICONS=folder (icon-192.png, icon-512.png)
cmake_minimum_required(VERSION 3.21)

function(write_if_changed file text)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${text}")
endfunction()

# NAME.EXT copied to NAME.HASH.EXT in OUT; the new name in `variable`.
function(publish source variable)
  get_filename_component(name "${source}" NAME_WLE)
  get_filename_component(extension "${source}" LAST_EXT)
  file(SHA256 "${source}" hash)
  string(SUBSTRING "${hash}" 0 16 hash)
  set(published "${name}.${hash}${extension}")
  file(GLOB older "${OUT}/${name}.*${extension}" "${OUT}/${name}.*${extension}.gz")
  foreach(file ${older})
    get_filename_component(old "${file}" NAME)
    if(old MATCHES "^${name}\\.[0-9a-f]+\\${extension}(\\.gz)?$" AND NOT old MATCHES "^${published}")
      file(REMOVE "${file}")
    endif()
  endforeach()
  if(NOT EXISTS "${OUT}/${published}")
    file(COPY_FILE "${source}" "${OUT}/${published}")
  endif()
  set(${variable} "${published}" PARENT_SCOPE)
endfunction()

publish("${OUT}/spaceshooter.js" script)
publish("${OUT}/spaceshooter.wasm" wasm)
publish("${OUT}/spaceshooter.data" data)
publish("${ICONS}/icon-192.png" icon192)
publish("${ICONS}/icon-512.png" icon512)

file(READ "${PAGE}" page)
string(REPLACE "@GAME_SCRIPT@" "${script}" page "${page}")
string(REPLACE "@GAME_FILES@"
       "{\"spaceshooter.wasm\": \"${wasm}\", \"spaceshooter.data\": \"${data}\"}" page "${page}")
string(REPLACE "@ICON_192@" "${icon192}" page "${page}")
write_if_changed("${OUT}/index.html" "${page}")

file(READ "${MANIFEST}" manifest)
string(REPLACE "@ICON_192@" "${icon192}" manifest "${manifest}")
string(REPLACE "@ICON_512@" "${icon512}" manifest "${manifest}")
write_if_changed("${OUT}/manifest.webmanifest" "${manifest}")

# The service worker keeps exactly this build's files; a new build is a new worker (its list
# differs), which the browser installs beside the running game and uses from the next visit.
string(SHA256 build "${page}${manifest}${icon512}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${WORKER}" worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "@FILES@"
       "['./', 'manifest.webmanifest', '${script}', '${wasm}', '${data}', '${icon192}', '${icon512}']"
       worker "${worker}")
write_if_changed("${OUT}/sw.js" "${worker}")
