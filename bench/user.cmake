# The window system: posted messages taken by GetMessageA, posts answered
# by posts between two threads, SendMessageA between threads and to
# another process (WM_COPYDATA), beside a raw condition-variable hand-off
# between two threads in the same run.
pnqt_benchmark(user
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_bench.cpp
  LIBS platform_user)
add_dependencies(bench_user user_test_peer)
