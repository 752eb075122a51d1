if(TARGET furrow_render)
  furrow_bench(render_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp
               LIBS furrow_scenes furrow_level furrow_menu furrow_ui furrow_render)
endif()
