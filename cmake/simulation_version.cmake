# Writes the simulation version: a digest of the sources that decide how a run goes (their
# paths and contents), so that a recording made by other rules is known as such. Run at build
# time by simulation_version_target.cmake, which lists the sources in LIST:
#   cmake -DSOURCE_DIR=... -DLIST=... -DOUT=... -P simulation_version.cmake
file(STRINGS ${LIST} files)
list(SORT files)
set(all "")
foreach(f ${files})
  file(SHA256 ${f} digest)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${f})
  string(APPEND all "${name} ${digest}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
set(text "// Made by the build (cmake/simulation_version.cmake): do not edit.
#pragma once
namespace replay {
inline constexpr const char kSimulationVersion[] = \"${version}\";
}  // namespace replay
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUT} "${text}")
