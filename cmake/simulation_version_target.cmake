# The generated header platform/recording/simulation_version.h, remade whenever a source that
# decides a run changes (see simulation_version.cmake): the engine, physics, input and UI, the
# frame's own rules, and the game's run.
function(spaceshooter_simulation_version target)
  set(folders platform/engine platform/physics platform/input platform/ui run missions arena
              fight ships hangar scenes/gameplay scenes/tuning)
  set(inputs)
  foreach(folder ${folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND inputs ${found})
  endforeach()
  foreach(f frame_driver.cpp frame_driver.h pause_key.cpp lifecycle.cpp)
    list(APPEND inputs ${CMAKE_SOURCE_DIR}/platform/backend/${f})
  endforeach()
  set(dir ${CMAKE_BINARY_DIR}/generated/platform/recording)
  set(out ${dir}/simulation_version.h)
  list(JOIN inputs "\n" listed)
  file(WRITE ${dir}/simulation_sources.txt "${listed}\n")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLIST=${dir}/simulation_sources.txt
            -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/simulation_version.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/simulation_version.cmake
    COMMENT "Simulation version")
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR}/generated)
endfunction()
