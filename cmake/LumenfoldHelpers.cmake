# Small helpers shared by the subsystem CMakeLists.

# lumenfold_glob_sources(<out-var> <dir>...) : every .cpp directly in the folders.
function(lumenfold_glob_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
        list(APPEND result ${found})
    endforeach()
    list(SORT result)
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every test runs in a home of its own, made afresh for its process and gone
# after it (the launcher run-in-own-home, tests/support/RunInOwnHome.cpp,
# built into the tests folder of the tree), so that nothing a test does reads
# or writes the files of the user who runs the tests, nor sees what another
# test left. Tests that run a command of their own put it first.
set(LUMENFOLD_OWN_HOME "${PROJECT_BINARY_DIR}/tests/run-in-own-home")

# lumenfold_run_in_own_home(<target> [NAME=value...] [<wrapper> [args...]]):
# the target's tests (those gtest_discover_tests finds, or add_test names the
# target in) run in a home of their own. NAME=value gives one of the maker's
# folders (a fixture folder of the build tree); a wrapper (the virtual display)
# runs inside the home, around the test.
function(lumenfold_run_in_own_home target)
    set(launcher "${LUMENFOLD_OWN_HOME}" ${ARGN})
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
    # The tests are listed through it right after the link.
    add_dependencies(${target} run-in-own-home)
endfunction()

# lumenfold_add_test_suite(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable per area, registered test by test with CTest.
# Sources named *StressTest.cpp hold cross-thread tests: they go into a second
# executable, <name>_concurrency, labelled "concurrency", which the
# concurrency_tests target builds and the ThreadSanitizer pass runs with
# `ctest -L concurrency`.
function(lumenfold_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    set(plain_sources ${ARG_SOURCES})
    set(stress_sources ${ARG_SOURCES})
    list(FILTER plain_sources EXCLUDE REGEX "StressTest\\.cpp$")
    list(FILTER stress_sources INCLUDE REGEX "StressTest\\.cpp$")

    if(plain_sources)
        lumenfold_add_gtest_executable(${name} "${plain_sources}" "${ARG_LIBS}" "${ARG_LABELS}")
    endif()
    if(stress_sources)
        lumenfold_add_gtest_executable(${name}_concurrency "${stress_sources}" "${ARG_LIBS}" "${ARG_LABELS};concurrency")
        if(NOT TARGET concurrency_tests)
            add_custom_target(concurrency_tests)
        endif()
        add_dependencies(concurrency_tests ${name}_concurrency)
    endif()
endfunction()

function(lumenfold_add_gtest_executable name sources libs labels)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${libs} lumenfold_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    include(GoogleTest)
    list(REMOVE_ITEM labels "")
    lumenfold_run_in_own_home(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
    # The labels are set by a test file of their own, read after the
    # discovered tests: passed through gtest_discover_tests's PROPERTIES, a
    # list of two labels reaches CTest as one label and a property name.
    if(labels)
        set(property_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
        file(WRITE "${property_script}"
            "if(${name}_TESTS)\n    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${property_script}")
    endif()
endfunction()

# lumenfold_add_benchmark(<name> SOURCES ... LIBS ...): built, never run by CTest.
function(lumenfold_add_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()
