furrow_bench(level_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/level_scene_bench.cpp
             LIBS furrow_scenes furrow_level)
