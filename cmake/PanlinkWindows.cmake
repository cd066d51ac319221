# The Windows build of the engine, its device models and its tests, cross-compiled with mingw-w64
# (cmake/mingw-w64-x86_64.cmake) and run under Wine. Qt has no Windows build on this system, so this build
# has no adapters, windows or programs: it checks that the engine compiles for Windows and behaves the same
# there. Included by the top-level CMakeLists.txt before the subsystems.

if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
    return()
endif()

set(PANLINK_WITH_QT OFF CACHE BOOL "" FORCE)
set(PANLINK_BENCH OFF CACHE BOOL "" FORCE)
set(PANLINK_SANITIZE OFF CACHE BOOL "" FORCE)
set(PANLINK_FUZZ OFF CACHE BOOL "" FORCE)

# Templates and definition files are the same bytes on every system; the tests read those of a native build
# (its tool cannot run here without Wine at build time).
set(PANLINK_HOST_DATA_DIR "${PROJECT_SOURCE_DIR}/build/bin"
    CACHE PATH "Folder with the installed data built by a native build")
set(PANLINK_DATA_OUTPUT_DIR "${PANLINK_HOST_DATA_DIR}")
set(PANLINK_BUILD_DATA OFF)

# The Wine wrapper named by the toolchain file as the emulator of every test.
find_program(PANLINK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(PANLINK_WINE NAMES wine64 wine)
set(PANLINK_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.in" "${CMAKE_BINARY_DIR}/wine-run" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# GoogleTest built for the target from Debian's sources.
set(PANLINK_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory("${PANLINK_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# Windows 10 APIs; UTF-8 is never assumed for the ANSI functions, which the engine does not call.
add_compile_definitions(_WIN32_WINNT=0x0A00 WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE)
