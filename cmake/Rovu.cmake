# Shared build helpers: ccache, warnings, and the one-library-per-subsystem
# and one-test-executable-per-subsystem conventions.

find_program(ROVU_CCACHE ccache)
if(ROVU_CCACHE)
  # The cache takes sources built with a precompiled header only when told
  # that the header's macros and time stamps may be trusted.
  set(ROVU_CCACHE_START ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${ROVU_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${ROVU_CCACHE_START})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ROVU_CCACHE_START})
endif()

# GCC's generic x86 tuning clears fixed blocks of a few hundred bytes with
# `rep stos`, whose start-up costs more than the block on many cores: every
# record value-initialised while a file is read paid it (about a tenth of
# loading a route file). Small fixed blocks are cleared in plain stores
# instead; larger ones still call the library.
include(CheckCXXCompilerFlag)
set(ROVU_MEMSET_FLAG "-mmemset-strategy=unrolled_loop:512:noalign,libcall:-1:noalign")
check_cxx_compiler_flag("${ROVU_MEMSET_FLAG}" ROVU_MEMSET_STRATEGIE)
if(ROVU_MEMSET_STRATEGIE)
  add_compile_options("${ROVU_MEMSET_FLAG}")
endif()

# Precompiled headers: with clang (the fuzz build) each of our libraries and
# programs of more than a few sources compiles the headers its sources
# include most (cmake/pch) once, instead of once per source; the test
# programs add GoogleTest's. That took a third off the fuzz build. GCC's
# precompiled headers made the ci build slower, not faster (measured on two
# cores with the widget libraries and tests), so GCC builds go without. Set
# for every target below `ordner` once all are made, so a new target needs
# nothing of its own.
option(ROVU_PCH "Precompile the common headers of each target (clang only)" ON)
function(rovu_pch_setzen ordner)
  get_property(ziele DIRECTORY ${ordner} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(ziel IN LISTS ziele)
    get_target_property(art ${ziel} TYPE)
    if(NOT art MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR NOT ziel MATCHES "^(rovu|test)_")
      continue()
    endif()
    get_target_property(quellen ${ziel} SOURCES)
    list(FILTER quellen INCLUDE REGEX "\\.cpp$")
    list(LENGTH quellen anzahl)
    if(anzahl LESS 4)
      continue()
    endif()
    set(kopf ${PROJECT_SOURCE_DIR}/cmake/pch/Gemeinsam.h)
    if(ziel MATCHES "^test_")
      list(APPEND kopf ${PROJECT_SOURCE_DIR}/cmake/pch/Test.h)
    endif()
    target_precompile_headers(${ziel} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${kopf}>")
  endforeach()
  get_property(unter DIRECTORY ${ordner} PROPERTY SUBDIRECTORIES)
  foreach(u IN LISTS unter)
    rovu_pch_setzen(${u})
  endforeach()
endfunction()

# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(rovu_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # Cheap checks that catch real slips: hidden names and overloads, silent
  # narrowing, repeated conditions.
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wshadow -Woverloaded-virtual -Wnon-virtual-dtor -Wold-style-cast -Wconversion
      -Wcast-align -Wimplicit-fallthrough>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-Wduplicated-cond -Wduplicated-branches -Wlogical-op>)
  else()
    # Clang (the fuzz build) counts sign changes as conversions too; GCC's
    # -Wconversion, which the code is kept clean of, does not for C++.
    target_compile_options(${target} PRIVATE -Wno-sign-conversion)
  endif()
  # GCC 12 reports false -Wrestrict overlaps inside std::string concatenation
  # at -O2 and above (its inlined char_traits::copy); the check says nothing
  # about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ROVU_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# rovu_library(<name> [DIR <dir>] [RECURSE] [DEPS ...])
# A static library named rovu_<name> from every .cpp in <dir> (default: the
# current source folder, without its ui/ subfolder). Public headers are
# included as "<subsystem>/<File>.h" from src/.
function(rovu_library name)
  cmake_parse_arguments(ARG "RECURSE" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  endif()
  if(NOT srcs)
    return()  # a subsystem folder without code yet
  endif()
  add_library(rovu_${name} STATIC ${srcs})
  target_include_directories(rovu_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(rovu_${name} PUBLIC ${ARG_DEPS} Threads::Threads)
  rovu_warnings(rovu_${name})
endfunction()

# What a test entry that computes asks of CTest: one of the processors that
# scripts/test.sh lists in the resource file it hands ctest,
# as many as the jobs it was given, each as four quarters. Entries that mostly
# sleep ask for none and run beside them. A run in a window whose wall time
# is its simulated time (a journey: minutes of the run at its normal pace)
# and which uses about a quarter of a processor meanwhile (itself and its X
# server) asks for a quarter of one (ROVU_VIERTEL_RECHNET), so four run where
# one computing entry would. Without a resource file (a plain ctest -j) they
# count for nothing.
set(ROVU_RECHNET "cpus:4")
set(ROVU_VIERTEL_RECHNET "cpus:1")

# About how many seconds each test entry takes on two cores, as measured. A
# fresh clone has no record of earlier runs: with these CTest starts the
# longest first, so that the shorter entries fill in beside them instead of
# one long entry running alone at the end. An entry that takes minutes
# belongs here.
set(ROVU_TESTKOSTEN
    app_reise_gz4712_wm_xvfb=384 app_reise_gz4712_xvfb=381 app_reise_zwangsbremsung_xvfb=325
    app_reise_lzb_xvfb=303 app_reise_rb2701_xvfb=228 app_reise_vt2806_xvfb=207 app_reise_vt2803_xvfb=196
    app_reise_gz4711_xvfb=178 cab=170 app_autopilot_xvfb=90 app_autopilot_wm_xvfb=90
    app_bildschirm_wm_xvfb=50 app_bildschirm_klein_wm_xvfb=50 app_bildschirm_xvfb=30 app_bildschirm_klein_xvfb=30 app_fahrtende_wm_xvfb=163 app_fahrt_xvfb=78 app_fahrtende_xvfb=77 run=45
    app_installiert_wm_xvfb=41 app_installiert_xvfb=40 app_menue_wm_xvfb=38 app_menue_xvfb=37 app=33
    app_zeitsprung_wm_xvfb=30 platform=29 input=25 app_zeitsprung_xvfb=24 vehicle=17 models=16 track=15
    run_fenster3d_xvfb=14 network=14 foundation=14 app_fenster_wm_xvfb=13 app_fenster_xvfb=9 engine3d=8 sound=2)
function(rovu_kosten_setzen name)
  foreach(eintrag IN LISTS ROVU_TESTKOSTEN)
    if(eintrag MATCHES "^${name}=([0-9]+)$")
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()

# rovu_test(<subsystem> DEPS ... [EIGENE <name>=<gtest filter> ...])
# One test executable per subsystem, test_<subsystem>, from every .cpp in the
# current folder (recursively). CTest runs it once, as the test <subsystem>
# labelled with the subsystem name: starting a process per test cost more
# than the tests themselves. Each EIGENE group of its tests is an entry of its
# own (and left out of the subsystem's), so that tests that mostly wait out
# real time limits run beside the others instead of after them: such an entry
# takes none of the processors the test script hands out (ROVU_RECHNET), so it
# never keeps a computing entry waiting, and is labelled "wartet" (the test
# script lets those of one build wait on beside the next stage). A failing run's output ends with its
# failed tests listed by name.
function(rovu_test subsystem)
  cmake_parse_arguments(ARG "" "" "DEPS;EIGENE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${subsystem} ${srcs})
  target_link_libraries(test_${subsystem} PRIVATE ${ARG_DEPS} rovu_test_main rovu_test_support
                        GTest::gmock GTest::gtest)
  target_compile_definitions(test_${subsystem} PRIVATE
    ROVU_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    ROVU_ARTEFAKTE_STANDARD="${CMAKE_BINARY_DIR}/artefakte")
  rovu_warnings(test_${subsystem})
  set(ohne "")
  foreach(gruppe IN LISTS ARG_EIGENE)
    string(REGEX REPLACE "=.*" "" name "${gruppe}")
    string(REGEX REPLACE "^[^=]*=" "" filter "${gruppe}")
    add_test(NAME ${name} COMMAND test_${subsystem} --gtest_color=no --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES LABELS "${subsystem};wartet")
    string(APPEND ohne "${filter}:")
  endforeach()
  if(ohne)
    add_test(NAME ${subsystem} COMMAND test_${subsystem} --gtest_color=no --gtest_filter=-${ohne})
  else()
    add_test(NAME ${subsystem} COMMAND test_${subsystem} --gtest_color=no)
  endif()
  set_tests_properties(${subsystem} PROPERTIES LABELS ${subsystem} RESOURCE_GROUPS ${ROVU_RECHNET})
  rovu_kosten_setzen(${subsystem})
endfunction()

# rovu_bench(<name> SOURCES ... DEPS ...): built with the tests; the test script runs
# each once on small data (scripts/bench-smoke.sh), measured runs are by hand.
function(rovu_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench_${name} ${ARG_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  rovu_warnings(bench_${name})
endfunction()

# Subsystem folders in build order (src/<name>, tests/<name>, CTest label <name>).
set(ROVU_SUBSYSTEMS platform foundation engine3d sound models track vehicle run cab
    input network app)

# rovu_xvfb_test(<name> <subsystem> <gtest filter> [FENSTERVERWALTUNG] [VIERTEL]
#                [BILDSCHIRM <w>x<h>x<depth>]): runs tests of test_<subsystem>
# that need a real X window under an Xvfb server of their own
# (scripts/mit-xvfb.sh; when Xvfb is there), their pictures kept in the build
# folder's "artefakte". With FENSTERVERWALTUNG a window manager runs on the
# display (scripts/mit-fensterverwaltung.sh); the tests skip when it cannot
# start. BILDSCHIRM gives the screen another size than 1280 x 1024. VIERTEL: the
# entry asks for a quarter of a processor (ROVU_VIERTEL_RECHNET).
function(rovu_xvfb_test name subsystem filter)
  cmake_parse_arguments(ARG "FENSTERVERWALTUNG;VIERTEL" "BILDSCHIRM" "" ${ARGN})
  find_program(ROVU_XVFB Xvfb)
  if(NOT ROVU_XVFB)
    return()
  endif()
  set(mit_wm)
  if(ARG_FENSTERVERWALTUNG)
    set(mit_wm ${PROJECT_SOURCE_DIR}/scripts/mit-fensterverwaltung.sh)
  endif()
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/mit-xvfb.sh ${mit_wm} $<TARGET_FILE:test_${subsystem}>
                   --gtest_filter=${filter})
  set(umgebung "QT_QPA_PLATFORM=xcb;ROVU_ARTEFAKTE=${CMAKE_BINARY_DIR}/artefakte")
  if(ARG_BILDSCHIRM)
    list(APPEND umgebung "ROVU_XVFB_BILDSCHIRM=${ARG_BILDSCHIRM}")
  endif()
  set(anteil ${ROVU_RECHNET})
  if(ARG_VIERTEL)
    set(anteil ${ROVU_VIERTEL_RECHNET})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${subsystem} TIMEOUT 1800 ENVIRONMENT "${umgebung}"
                                           RESOURCE_GROUPS ${anteil})
  rovu_kosten_setzen(${name})
endfunction()

# The targets below `ordner` (its subfolders' too) whose names match `muster`,
# their utilities and interface libraries left out, in `ergebnis`.
function(rovu_ziele_finden ordner muster ergebnis)
  set(gefunden)
  get_property(ziele DIRECTORY ${ordner} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(ziel IN LISTS ziele)
    get_target_property(art ${ziel} TYPE)
    if(ziel MATCHES "${muster}" AND NOT art STREQUAL "UTILITY" AND NOT art STREQUAL "INTERFACE_LIBRARY")
      list(APPEND gefunden ${ziel})
    endif()
  endforeach()
  get_property(unter DIRECTORY ${ordner} PROPERTY SUBDIRECTORIES)
  foreach(u IN LISTS unter)
    rovu_ziele_finden(${u} "${muster}" unterziele)
    list(APPEND gefunden ${unterziele})
  endforeach()
  set(${ergebnis} ${gefunden} PARENT_SCOPE)
endfunction()

# Compiles the targets below `ordner` whose names match `muster` with
# ThreadSanitizer (the ci-tsan preset); the preset links every program with
# its runtime.
function(rovu_tsan_setzen ordner muster)
  rovu_ziele_finden(${ordner} "${muster}" ziele)
  foreach(ziel IN LISTS ziele)
    target_compile_options(${ziel} PRIVATE -fsanitize=thread)
  endforeach()
endfunction()

# Builds the targets below `ordner` whose names match `muster` as unity builds
# of ROVU_UNITY_BATCH sources a batch. A batch is one translation unit, so
# the file-local names of a target's sources (an anonymous namespace's, a
# static's, a namespace-scope constant's) are unique within the target: one
# could otherwise hide or overload another's and change a meaning without a
# word. A source that still cannot share a batch (e.g. its system headers'
# macros break later sources) is marked SKIP_UNITY_BUILD_INCLUSION in its
# folder with the reason.
function(rovu_unity_setzen ordner muster)
  rovu_ziele_finden(${ordner} "${muster}" ziele)
  foreach(ziel IN LISTS ziele)
    get_target_property(art ${ziel} TYPE)
    if(art MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      set_target_properties(${ziel} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ROVU_UNITY_BATCH})
      # GCC takes a source included into the batch for a header, and a test
      # fixture from an anonymous namespace for a header's type leaking into
      # every includer; within one program no source is included twice.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${ziel} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
      endif()
    endif()
  endforeach()
endfunction()
