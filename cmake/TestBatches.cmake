# Run after a test program is linked (cmake -P): lists its tests and writes
# the CTest file that runs them in batches, one process a batch. Parameters
# (-D): PROGRAM, NAME (the CTest name's stem), OUTPUT (the CTest file),
# PER_BATCH, TIMEOUT, LABELS (";"-separated, passed with "," between).
#
# A batch is one of GoogleTest's shards (GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX): the program takes every n-th test, so a batch mixes
# suites and its time is about the program's time shared out.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
# A test line is indented; a suite line is not.
string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listing}")
list(LENGTH tests count)
math(EXPR batches "(${count} + ${PER_BATCH} - 1) / ${PER_BATCH}")
if(batches EQUAL 0)
  set(batches 1)
endif()
string(REPLACE "," ";" labels "${LABELS}")
set(content "")
math(EXPR last "${batches} - 1")
# A batch's cost is its number of tests: without the durations of an earlier
# run (a fresh build, as CI's), CTest starts the tests of higher cost first,
# so the batches, most of the longest processes, do not end the run on
# their own after the single tests. On two cores that took some 30 of the
# stage's 970 seconds.
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  math(EXPR cost "(${count} - ${index} + ${batches} - 1) / ${batches}")
  set(test "${NAME}.${number}of${batches}")
  string(APPEND content "add_test([=[${test}]=] [=[${PROGRAM}]=])\n"
    "set_tests_properties([=[${test}]=] PROPERTIES WORKING_DIRECTORY [=[${DIR}]=] TIMEOUT ${TIMEOUT} COST ${cost} "
    "LABELS [=[${labels}]=] "
    "ENVIRONMENT [=[GTEST_TOTAL_SHARDS=${batches};GTEST_SHARD_INDEX=${index}]=])\n")
endforeach()
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
