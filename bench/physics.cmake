furrow_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
             LIBS furrow_physics furrow_scenes furrow_level)
# The sweep workload has its own main: with a number it runs once, to be timed as a process.
add_executable(sweep_bench ${CMAKE_CURRENT_LIST_DIR}/sweep_bench.cpp)
target_link_libraries(sweep_bench PRIVATE furrow_physics benchmark::benchmark)
