# Include roots that keep the layering: each layer's targets see only the folders of their own
# layer and of the layers below, so an include against the layering does not compile ("no
# such file"). A root is a folder in the build tree that links to the source folders it offers;
# the paths in the sources stay "platform/engine/world.h", "fight/enemy.h" and so on.
#
#   platform  platform/            the engine and the services behind it; knows no game
#   game      the game's folders   components and scene content, over the platform
#
# The programs (app/), the tests and the benchmarks see both, from the repository's root.
set(SPACESHOOTER_GAME_FOLDERS run services missions arena fight ships hangar frontend scenes)

function(spaceshooter_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(SPACESHOOTER_${name}_ROOT ${root} PARENT_SCOPE)
endfunction()

spaceshooter_include_root(platform platform)
spaceshooter_include_root(game ${SPACESHOOTER_GAME_FOLDERS})
