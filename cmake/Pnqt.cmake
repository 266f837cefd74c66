# Helpers shared by every folder of the project.

# Warnings as errors on our own code only (never on system or dependency headers).
set(PNQT_WARNINGS -Wall -Wextra -Werror)
# GCC 12 reports overlapping copies inside the standard library's own string
# code at -O3 (a known false positive); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND PNQT_WARNINGS -Wno-restrict)
  # With full optimisation GCC 12 also reports bounds, size and null-pointer
  # faults inside the standard library's inlined vector and string copies
  # (known false reports of its flow analysis, quieter from GCC 13 on; the
  # null one comes from a range inserted into an empty vector, whose storage
  # is null while nothing is moved): copies our code asks of the library, not
  # accesses of its own. In Release, RelWithDebInfo and MinSizeRel builds
  # they stay warnings; every other warning, and these four in the other
  # builds, still fails the build.
  list(APPEND PNQT_WARNINGS
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=array-bounds>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=stringop-overflow>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=stringop-overread>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=nonnull>)
endif()

# Only clang has libFuzzer. The fuzz targets are built in the
# AddressSanitizer build, whose runtime also serves the coverage
# instrumentation of the libraries they follow (pnqt_fuzzed).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND PNQT_SANITIZE)
  set(PNQT_FUZZ_TARGETS ON)
else()
  set(PNQT_FUZZ_TARGETS OFF)
endif()

# A plug-in links with PNQT_NO_UNDEFINED so that a symbol of a library it
# does not link fails the link, not the load. Clang links its sanitizer
# runtimes into programs only: its sanitized plug-ins leave their hooks to
# the program that loads them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (PNQT_SANITIZE OR PNQT_TSAN))
  set(PNQT_NO_UNDEFINED "")
else()
  set(PNQT_NO_UNDEFINED -Wl,--no-undefined)
endif()

# Each target's sources compile in batches, one compile per few files: the
# headers are most of a compile, and a batch reads them once. A target whose
# files clash when joined (a file-local name of the same spelling in two of
# them) names them in pnqt_compile_alone. PNQT_UNITY_BUILD=OFF compiles
# every file alone (a change then recompiles only that file).
option(PNQT_UNITY_BUILD "Compile each target's sources in batches" ON)
function(pnqt_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${PNQT_UNITY_BUILD})
endfunction()

# The layer's headers that nearly every file of a folder includes (the
# class library's, 87k lines once expanded): a folder sets
# PNQT_LAYER_HEADERS, which its subfolders inherit. Parsing them was most of
# the compile of such a file, and many of these files are compiled alone
# (pnqt_compile_alone). A library or program of three compiles or more
# (batches and files compiled alone, counted once its folder's list is
# read) compiles them once, before its files; for fewer that compile costs
# more than it saves. Its test programs share them with the test headers
# (pnqt_test).
function(pnqt_layer_headers target)
  if(PNQT_LAYER_HEADERS)
    # A deferred call reads its arguments' variables when it runs: these
    # are spelled out now.
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL pnqt_layer_headers_if_worth [[${target}]] [[${PNQT_LAYER_HEADERS}]])")
  endif()
endfunction()
function(pnqt_layer_headers_if_worth target headers)
  get_target_property(sources ${target} SOURCES)
  set(alone 0)
  set(batched 0)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.cpp$")
      get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
      if(skip OR NOT PNQT_UNITY_BUILD)
        math(EXPR alone "${alone} + 1")
      else()
        math(EXPR batched "${batched} + 1")
      endif()
    endif()
  endforeach()
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT size)
    set(size 8)
  endif()
  math(EXPR compiles "${alone} + (${batched} + ${size} - 1) / ${size}")
  if(compiles GREATER_EQUAL 3)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# pnqt_fuzzed(target ...): libraries whose code fuzz targets follow. They are
# compiled with the fuzzer's coverage instrumentation, and the fuzz targets
# link them as they are: one compile of the code serves both the tests and
# the fuzzers (a copy of each library for its fuzz target was a fifth of the
# sanitizer build). In the other programs of the build, which have no
# fuzzer, the sanitizer runtime answers the instrumentation's calls with
# functions that do nothing.
function(pnqt_fuzzed)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endfunction()

# pnqt_compile_alone(file ...): files of the current folder that no batch
# takes, since a file-local name of theirs has the same spelling as one of a
# neighbour's.
function(pnqt_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The CTest label of a folder: its path relative to the source root
# ("platform", "export/Common", "transports/usb1" ...).
function(pnqt_folder_label out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  # The layer's modules also answer to the layer's own label.
  if(rel MATCHES "^platform/")
    set(rel "platform;${rel}")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# pnqt_include_rule(target FORBID regex)
# Keeps the dependencies between folders one way: the build of the target
# fails when one of its sources, or a header of its own folder that they
# reach, includes a path (from the source root) that FORBID matches, e.g.
# "^service/(print|cpd)/" for a folder below those two.
function(pnqt_include_rule target)
  cmake_parse_arguments(ARG "" "FORBID" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
  set(files "")
  foreach(source IN LISTS sources)
    # Objects of another target ($<TARGET_OBJECTS:...>) are checked there.
    if(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
      list(APPEND files ${path})
    endif()
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  # Rewritten only when it changes, so that a new configure alone does not
  # run the check again.
  file(CONFIGURE OUTPUT ${stamp}.cmake @ONLY CONTENT
    "set(ROOT \"${PROJECT_SOURCE_DIR}\")\nset(SOURCES \"${files}\")\nset(FOLLOW \"^${folder}/\")
set(FORBID \"${ARG_FORBID}\")\nset(RULE \"${target} (${folder}) must not include ${ARG_FORBID}\")
set(STAMP \"${stamp}\")\nset(DEPFILE \"${stamp}.d\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DPARAMETERS=${stamp}.cmake -P ${PROJECT_SOURCE_DIR}/cmake/IncludeRule.cmake
    DEPENDS ${files} ${stamp}.cmake ${PROJECT_SOURCE_DIR}/cmake/IncludeRule.cmake
    DEPFILE ${stamp}.d
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# The include paths of every folder above the platform layer: a module of
# platform/ includes only platform/ (FORBID "${PNQT_ABOVE_PLATFORM}").
set(PNQT_ABOVE_PLATFORM
    "^(export|objectstore|protocols|service|transports|tools|server|client|legacy|monitor|monitorui|hostdialogs|config|ui|driver|scan|center|sim|demo|bench)/")

# The include rule of a library or program that names none: the folder's
# PNQT_FORBID, which a top folder's list sets for every folder below it
# (the layers above it). Test helpers, end-to-end tests and fuzz targets
# (in a testing/, e2e/ or fuzz/ folder, or with every source in one) reach
# across the layers on purpose (the simulator, other folders' testing/) and keep to
# the rules their own lists give.
function(pnqt_default_include_rule target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT PNQT_FORBID OR folder MATCHES "(^|/)(testing|e2e|fuzz)(/|$)")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "(^|/)(testing|e2e|fuzz)/")
      pnqt_include_rule(${target} FORBID "${PNQT_FORBID}")
      return()
    endif()
  endforeach()
endfunction()

# pnqt_test_support(target sources ...): a library or program that only
# the tests and benchmarks use (a double, a peer the tests start, a
# fixture): one in a testing/ or e2e/ folder, or all of whose sources are
# in a testing/ folder. A build without the tests builds it only where a
# benchmark needs it: the optimised stage builds what ships. The
# instrumented builds compile it unoptimised, as they compile test code
# (pnqt_test_options): it is not what the tests examine, and -O1 made its
# compile half again as long.
function(pnqt_test_support target)
  if(PNQT_TESTS AND NOT (PNQT_SANITIZE OR PNQT_TSAN))
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT folder MATCHES "(^|/)(testing|e2e)(/|$)")
    if(NOT ARGN)
      return()
    endif()
    foreach(source IN LISTS ARGN)
      if(NOT source MATCHES "(^|/)testing/")
        return()
      endif()
    endforeach()
  endif()
  if(NOT PNQT_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  else()
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# pnqt_library(name [SHARED|STATIC|OBJECT] SOURCES ... [LIBS ...] [FORBID regex])
# FORBID: the include paths the library must not use (pnqt_include_rule);
# without it, the folder's PNQT_FORBID.
function(pnqt_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC;OBJECT" "FORBID" "SOURCES;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  elseif(ARG_OBJECT)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  pnqt_unity_build(${name})
  pnqt_layer_headers(${name})
  pnqt_test_support(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${PNQT_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_FORBID)
    pnqt_include_rule(${name} FORBID "${ARG_FORBID}")
  else()
    pnqt_default_include_rule(${name})
  endif()
endfunction()

# $<LINK_LIBRARY:PNQT_LOADED,library>: a library that does its work by
# being loaded (it hooks itself into another as it loads) is linked even
# where none of its functions is called, which the linker's --as-needed
# would drop.
set(CMAKE_LINK_LIBRARY_USING_PNQT_LOADED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_PNQT_LOADED_SUPPORTED TRUE)

# pnqt_core_library(name SOURCES ... [LIBS ...]): a part of the layer's
# core, the modules that nearly every process of the system loads (their
# list is in platform/CMakeLists.txt). Its objects (name_objects) go into
# the one shared library platform_core, for which `name` stands. LIBS are
# libraries outside the core.
function(pnqt_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  pnqt_library(${name}_objects OBJECT SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE platform_core)
endfunction()

# A deliverable shared library keeps its product name: PNQTserv.so, not libPNQTserv.so.
function(pnqt_deliverable_library name)
  pnqt_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
endfunction()

# The AddressSanitizer defaults every program of ours starts with
# (AsanDefaults.cpp says why).
function(pnqt_asan_defaults target)
  if(PNQT_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/AsanDefaults.cpp)
  endif()
endfunction()

# pnqt_program(name SOURCES ... [LIBS ...] [FORBID regex])
# FORBID as for pnqt_library.
function(pnqt_program name)
  cmake_parse_arguments(ARG "" "FORBID" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  pnqt_unity_build(${name})
  pnqt_layer_headers(${name})
  pnqt_test_support(${name} ${ARG_SOURCES})
  pnqt_asan_defaults(${name})
  target_compile_options(${name} PRIVATE ${PNQT_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ARG_FORBID)
    pnqt_include_rule(${name} FORBID "${ARG_FORBID}")
  else()
    pnqt_default_include_rule(${name})
  endif()
endfunction()

# The compile options of test code (pnqt_test, and the precompiled headers
# its programs share, which the compiler takes only with the same options).
function(pnqt_test_options target)
  # -pthread (_REENTRANT) on all of them: the libraries of some (cairo, xcb)
  # bring it, and the shared precompiled headers must see the same macros.
  target_compile_options(${target} PRIVATE ${PNQT_WARNINGS} -pthread)
  if(PNQT_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every file is an included one, and GCC then takes a test
    # of a file-local fixture for a header's type (subobject-linkage).
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(PNQT_SANITIZE OR PNQT_TSAN)
    # Instrumented, optimised test code takes twice as long to compile and
    # gains nothing: the code under test keeps its optimisation.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# pnqt_test_headers(name [layer headers ...]): the headers nearly every test
# file parses (GoogleTest, the C++ library), and the layer headers given,
# compiled once for every test program (pnqt_test) of the sanitizer builds
# that uses them: parsing them again was most of the compile of a test file,
# which those builds do not optimise. The target pnqt_test_headers
# (platform/testing) has no layer headers; pnqt_test makes one with the
# folder's PNQT_LAYER_HEADERS. Its options are the test programs' own: the
# compiler refuses it otherwise.
function(pnqt_test_headers name)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(${name} OBJECT ${source})
  pnqt_test_options(${name})
  # Compiled as a program's code (-fPIE), not a library's (-fPIC).
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  target_link_libraries(${name} PRIVATE GTest::gtest)
  target_precompile_headers(${name} PRIVATE
    <gtest/gtest.h>
    <algorithm> <atomic> <chrono> <condition_variable> <cstring> <fstream> <functional> <map> <memory> <mutex>
    <set> <sstream> <string> <thread> <vector> ${ARGN})
endfunction()

# Starting and ending a test program under the sanitizers costs some 0.2
# CPU-seconds, more than most tests take: a program whose tests share a
# process well runs them in batches of PNQT_TESTS_PER_BATCH, a process a
# batch (its CTest tests are "<program>.<n>of<batches>"; the program's
# --gtest_filter runs one test). Every test still gets its own temporary
# root (TestMain). PNQT_TEST_BATCHES=OFF gives every test its own process
# and its own CTest test, as programs marked ALONE and end-to-end ones have.
option(PNQT_TEST_BATCHES "Run the tests of a program in batches, a process a batch" ON)
set(PNQT_TESTS_PER_BATCH 30 CACHE STRING "Tests a batch process runs")

# pnqt_test(name SOURCES ... [LIBS ...] [LABELS extra ...] [DEPENDS target ...] [FORBID regex] [SERIAL] [ALONE])
# One GoogleTest program per folder, its CTest tests labelled with the
# folder's path and any extra labels (e2e ...). DEPENDS names what the tests
# load or start by name (plug-ins, peer programs), built before they run;
# FORBID as for pnqt_library. SERIAL: each test runs with no other beside
# it (tests that move gigabytes and measure a process's memory, which
# would not end within their time on a machine busy with others). ALONE:
# each test in a process of its own (tests of what a process keeps once
# for its life). End-to-end tests (label e2e) and SERIAL ones are run alone
# too: they start their peers, and a batch would hold their failures
# together.
function(pnqt_test name)
  if(NOT PNQT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL;ALONE" "FORBID" "SOURCES;LIBS;LABELS;DEPENDS" ${ARGN})
  pnqt_folder_label(folder)
  add_executable(${name} ${ARG_SOURCES})
  pnqt_unity_build(${name})
  pnqt_asan_defaults(${name})
  pnqt_test_options(${name})
  if(PNQT_SANITIZE OR PNQT_TSAN)
    # Only for test code without optimisation: in an optimised build GCC's
    # flow analysis reports false faults of the library's inlined string
    # code through the precompiled headers that it keeps quiet otherwise.
    set(headers pnqt_test_headers)
    foreach(header IN LISTS PNQT_LAYER_HEADERS)
      cmake_path(GET header STEM stem)
      string(APPEND headers _${stem})
    endforeach()
    if(NOT TARGET ${headers} AND PNQT_LAYER_HEADERS)
      pnqt_test_headers(${headers} ${PNQT_LAYER_HEADERS})
    endif()
    target_precompile_headers(${name} REUSE_FROM ${headers})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} pnqt_test_main GTest::gtest GTest::gmock)
  if(ARG_DEPENDS)
    add_dependencies(${name} ${ARG_DEPENDS})
  endif()
  if(ARG_FORBID)
    pnqt_include_rule(${name} FORBID "${ARG_FORBID}")
  endif()
  set(labels ${folder} ${ARG_LABELS})
  if(PNQT_TEST_BATCHES AND NOT ARG_ALONE AND NOT ARG_SERIAL AND NOT "e2e" IN_LIST ARG_LABELS)
    set(batches ${CMAKE_CURRENT_BINARY_DIR}/${name}_batches.cmake)
    string(REPLACE ";" "," label_text "${labels}")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name} -DDIR=${CMAKE_CURRENT_BINARY_DIR}
              -DOUTPUT=${batches} -DPER_BATCH=${PNQT_TESTS_PER_BATCH} -DTIMEOUT=600 -DLABELS=${label_text}
              -P ${PROJECT_SOURCE_DIR}/cmake/TestBatches.cmake
      VERBATIM)
    # Before the program is built, CTest runs a test that says so.
    set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include} "if(EXISTS [=[${batches}]=])\n  include([=[${batches}]=])\nelse()\n"
      "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
    return()
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    TEST_LIST ${name}_TESTS
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
  # Labels are set once the test list is known: a list value would not
  # survive the discovery script's own argument handling.
  set(serial "")
  if(ARG_SERIAL)
    set(serial " RUN_SERIAL TRUE")
  endif()
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script}
    "if(DEFINED ${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\"${serial})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# Fuzz targets (clang builds only). With PNQT_FUZZ each runs as a CTest
# test labelled "fuzz" for PNQT_FUZZ_SECONDS, from the seeds of its corpus
# folder in the source tree (fuzz/corpus/<target>/, read only) and the
# inputs earlier runs of this build found (<build folder>/corpus/<target>/,
# where new ones go).
# PNQT_FUZZ_SEED 0 lets every run take a new seed; CI's short run fixes one.
# The target "fuzz_merge" adds to each source corpus the found inputs that
# reach code its seeds do not (scripts/fuzz runs it), so that what long runs
# find is kept in the tree.
set(PNQT_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs as a test")
set(PNQT_FUZZ_SEED 0 CACHE STRING "Seed of every fuzz run (0: a new one each run)")

# pnqt_fuzz_test(executable TEST name CORPUS folder-name MAX_LEN n [DICT file]
#                [OPTIONS libfuzzer-flags ...] [LABELS ...] [ENVIRONMENT ...])
function(pnqt_fuzz_test executable)
  cmake_parse_arguments(ARG "" "TEST;CORPUS;DICT;MAX_LEN" "OPTIONS;LABELS;ENVIRONMENT" ${ARGN})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${ARG_CORPUS})
  set(found ${CMAKE_CURRENT_BINARY_DIR}/corpus/${ARG_CORPUS})
  file(MAKE_DIRECTORY ${found})
  set(options -max_len=${ARG_MAX_LEN} ${ARG_OPTIONS})
  if(ARG_DICT)
    list(APPEND options -dict=${ARG_DICT})
  endif()
  if(PNQT_TESTS AND PNQT_FUZZ)
    pnqt_folder_label(folder)
    math(EXPR timeout "${PNQT_FUZZ_SECONDS} + 120")
    add_test(NAME ${ARG_TEST}
      COMMAND ${executable} -seed=${PNQT_FUZZ_SEED} -max_total_time=${PNQT_FUZZ_SECONDS} ${options}
              -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${found} ${seeds})
    set(labels ${ARG_LABELS} ${folder} fuzz)
    set_tests_properties(${ARG_TEST} PROPERTIES LABELS "${labels}" TIMEOUT ${timeout})
    if(ARG_ENVIRONMENT)
      set_tests_properties(${ARG_TEST} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  endif()
  if(NOT TARGET fuzz_merge)
    add_custom_target(fuzz_merge)
  endif()
  add_custom_target(${executable}_merge
    COMMAND ${CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT} $<TARGET_FILE:${executable}> -merge=1 ${options}
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/ ${seeds} ${found}
    COMMENT "Merging the inputs ${executable} found into its corpus"
    VERBATIM)
  add_dependencies(fuzz_merge ${executable}_merge)
endfunction()

# pnqt_check_shipped_resources(absolute-path.rc)
# A resource file outside a testing/ folder goes into a library or program
# that ships: it may name no file of a testing/ folder (a test picture
# would ship in its place). Configuring fails naming each such line; the
# check runs again whenever the resource file changes.
function(pnqt_check_shipped_resources input)
  # A resource file the build writes (an edition's) does not exist yet when
  # the build is configured: the sources it is made from are checked.
  cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${input} NORMALIZE generated)
  if(input MATCHES "/testing/" OR generated)
    return()
  endif()
  # Once per file in the whole build: a file named twice (also from two
  # folders) would be two rules of the build.
  cmake_path(NORMAL_PATH input)
  get_property(watched GLOBAL PROPERTY PNQT_WATCHED_RESOURCE_FILES)
  if(NOT input IN_LIST watched)
    set_property(GLOBAL APPEND PROPERTY PNQT_WATCHED_RESOURCE_FILES ${input})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  endif()
  file(STRINGS ${input} lines REGEX "\"([^\"]*/)?testing/[^\"]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#")
      string(APPEND found "\n  ${line}")
    endif()
  endforeach()
  if(found)
    message(FATAL_ERROR "${input} ships files of a testing folder:${found}")
  endif()
endfunction()

# pnqt_resources(target file.rc)
# Compiles a resource file (platform/resources/compiler/ResourceCompiler.h)
# in the build and embeds the resources in the target, a library or a
# program, which then links the resources module. Every file the resource
# file names is a dependency.
function(pnqt_resources target file)
  # A test program is not made when the tests are off (PNQT_TESTS), nor
  # then are its resources.
  if(NOT TARGET ${target} AND NOT PNQT_TESTS)
    return()
  endif()
  cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE input)
  pnqt_check_shipped_resources(${input})
  cmake_path(GET file STEM stem)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND pnqt_rc ${input} ${output} ${output}.d
    DEPENDS pnqt_rc ${input}
    DEPFILE ${output}.d
    COMMENT "Compiling the resources ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_link_libraries(${target} PRIVATE platform_resources)
endfunction()

# pnqt_resource_library(name file.rc)
# A resource-only library (name.so in the program folder, no "lib"
# prefix), as the language and model libraries that programs load by name.
function(pnqt_resource_library name file)
  add_library(${name} SHARED)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_compile_options(${name} PRIVATE ${PNQT_WARNINGS})
  pnqt_resources(${name} ${file})
endfunction()
