furrow_bench(furrow_store_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp LIBS furrow_store)
