furrow_bench(replay_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp LIBS furrow_replay)
