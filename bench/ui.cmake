furrow_bench(ui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_bench.cpp
             LIBS furrow_scenes furrow_level furrow_ui)
