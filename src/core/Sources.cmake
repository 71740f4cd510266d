# The sources of quizmoor-core: every .cpp under src/core/. Shared by the
# main build and the fuzz build (fuzz/), which compiles them again with clang
# and its sanitizers.
file(GLOB_RECURSE QUIZMOOR_CORE_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set(QUIZMOOR_SRC_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
