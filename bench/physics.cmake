furrow_bench(physics_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp
             LIBS furrow_physics furrow_scenes furrow_level)
