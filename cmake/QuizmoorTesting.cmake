# quizmoor_add_test(NAME SOURCES ... LIBS ...)
# Builds one Qt Test program and registers it with CTest. Every test runs on
# the offscreen platform, in a fixed UTF-8 locale and with the pattern JIT on,
# so tests run the same pattern engine that users run.
function(quizmoor_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE quizmoor-options Qt6::Test ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE
        QUIZMOOR_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        QUIZMOOR_REFERENCE_DIR="${PROJECT_SOURCE_DIR}/tests/data/reference")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;LANG=C.UTF-8;QT_ENABLE_REGEXP_JIT=1;ASAN_OPTIONS=detect_leaks=0")
endfunction()
