# Build conventions of the qarn editor.
#
#   qarn_shared_library(<name> SOURCES ... [LIBS ...])   lib/<name>.so
#   qarn_addon(<name> SOURCES ... [LIBS ...])            Resources/Plugins/<name>.so
#   qarn_executable(<name> SOURCES ... [LIBS ...])       bin/<name>
#   qarn_gtest(<name> SOURCES ... [LIBS ...])            a GoogleTest program run by ctest
#   qarn_benchmark(<name> SOURCES ... [LIBS ...])        a Google Benchmark program
#
# Every target sees the source root as an include directory, so headers are
# included by their path from the root ("console/model/mem_mixer.h").

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(QARN_WERROR "Treat warnings as errors" OFF)
option(QARN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QARN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(QARN_BENCHMARKS "Build the benchmark programs" ON)
option(QARN_TESTS "Build the tests" ON)

find_program(QARN_CCACHE ccache)
if(QARN_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QARN_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QARN_CCACHE})
endif()

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Xml Test)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(RTMIDI IMPORTED_TARGET rtmidi)
if(QARN_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  enable_testing()
endif()
if(QARN_BENCHMARKS)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(QARN_BENCHMARKS OFF)
  endif()
endif()

# The bundle tree: bin/, lib/, Resources/Plugins/, Resources/.
set(QARN_BUNDLE_DIR ${CMAKE_BINARY_DIR}/bundle)
set(QARN_BIN_DIR ${QARN_BUNDLE_DIR}/bin)
set(QARN_LIB_DIR ${QARN_BUNDLE_DIR}/lib)
set(QARN_RESOURCES_DIR ${QARN_BUNDLE_DIR}/Resources)
set(QARN_PLUGIN_DIR ${QARN_RESOURCES_DIR}/Plugins)
set(QARN_TEST_BIN_DIR ${CMAKE_BINARY_DIR}/test-bin)
file(MAKE_DIRECTORY ${QARN_BIN_DIR} ${QARN_LIB_DIR} ${QARN_PLUGIN_DIR})

set(QARN_WARNINGS -Wall -Wextra -Wshadow -Wno-unused-parameter)
if(QARN_WERROR)
  list(APPEND QARN_WARNINGS -Werror)
endif()

if(QARN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(_qarn_common target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${QARN_WARNINGS})
endfunction()

function(qarn_shared_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${QARN_LIB_DIR}
    BUILD_RPATH "\$ORIGIN"
    INSTALL_RPATH "\$ORIGIN")
  _qarn_common(${name})
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

function(qarn_addon name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${QARN_PLUGIN_DIR}
    BUILD_RPATH "\$ORIGIN/../../lib"
    INSTALL_RPATH "\$ORIGIN/../../lib")
  _qarn_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

function(qarn_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${QARN_BIN_DIR}
    BUILD_RPATH "\$ORIGIN/../lib"
    INSTALL_RPATH "\$ORIGIN/../lib")
  _qarn_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
endfunction()

# A GoogleTest program with our test main (cmake/qarn_test_main.cpp): tests run
# offscreen and see QARN_BUNDLE_DIR; each test case is its own ctest entry.
function(qarn_gtest name)
  if(NOT QARN_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/qarn_test_main.cpp)
  target_compile_definitions(${name} PRIVATE QARN_TEST_BUNDLE_DIR="${QARN_BUNDLE_DIR}")
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${QARN_TEST_BIN_DIR}
    BUILD_RPATH "${QARN_LIB_DIR}")
  _qarn_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT ${A_TIMEOUT}
      LABELS "${A_LABELS}")
endfunction()

function(qarn_benchmark name)
  if(NOT QARN_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench-bin
    BUILD_RPATH "${QARN_LIB_DIR}")
  _qarn_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# A deliverable whose sources are every .cpp of the given folders (relative to
# the source root). Folders may be missing or empty while they are being built.
#   qarn_folder_library(<name> SHARED|MODULE DIRS ... [LIBS ...])
function(qarn_folder_library name kind)
  cmake_parse_arguments(A "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/tests?/")
  set(has_cpp FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    # A folder that holds no source yet still gives a loadable library.
    set(stub ${CMAKE_BINARY_DIR}/generated/${name}_none.cpp)
    file(WRITE ${stub} "// ${name}: no sources yet\n")
    list(APPEND sources ${stub})
  endif()
  if(kind STREQUAL "MODULE")
    qarn_addon(${name} SOURCES ${sources} LIBS ${A_LIBS})
  else()
    qarn_shared_library(${name} SOURCES ${sources} LIBS ${A_LIBS})
  endif()
endfunction()

# Adds <dir>/tests when it has a CMakeLists.txt (which then adds its own
# sub-folders); otherwise every <dir>/tests/<sub> that has one.
function(qarn_add_test_dirs dir)
  if(NOT QARN_TESTS)
    return()
  endif()
  set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests)
  if(EXISTS ${base}/CMakeLists.txt)
    add_subdirectory(${base} ${CMAKE_CURRENT_BINARY_DIR}/${dir}/tests)
    return()
  endif()
  file(GLOB lists ${base}/*/CMakeLists.txt)
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    get_filename_component(n ${d} NAME)
    add_subdirectory(${d} ${CMAKE_CURRENT_BINARY_DIR}/${dir}/tests/${n})
  endforeach()
endfunction()
