# Benchmark of the preferences store (included by the top-level build).
find_package(benchmark REQUIRED)
add_executable(prefs_bench ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp)
target_link_libraries(prefs_bench PRIVATE prefs benchmark::benchmark)
