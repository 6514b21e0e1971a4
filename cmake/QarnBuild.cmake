# Build conventions of the qarn editor.
#
#   qarn_shared_library(<name> SOURCES ... [LIBS ...])   lib/<name>.so
#   qarn_addon(<name> ...)                               Resources/Plugins/<name>.so (below)
#   qarn_executable(<name> SOURCES ... [LIBS ...])       bin/<name>
#   qarn_gtest(<name> SOURCES ... [LIBS ...])            a GoogleTest program run by ctest
#   qarn_benchmark(<name> SOURCES ... [LIBS ...])        a Google Benchmark program
#
# Every target sees the source root and the shared interfaces (platform/sdk)
# as include directories, so headers are included by their path from the root
# ("console/model/mem_mixer.h").
#
# An add-on is one call:
#
#   qarn_addon(libqarn3_geq_addon
#     SOURCES geq_entry.cpp geq_kinds.cpp        # files, relative to the calling folder
#     SOURCE_DIRS windows shared_forms           # folders whose .cpp .h .ui .qrc are sources
#                                                # (their tests/ folders are left out)
#     ART                                        # embed the manifest's images of the add-on
#                                                # (ART <deliverable>: those of another name)
#     LIBS libqarn3_utilities libqarn3_widgets libqarn3_qtkilnserver libqarn3_memapi
#     TESTS tests/geq_window_test.cpp            # a qarn_gtest <name>_test of the add-on
#     TEST_LIBS qarn_test_support Qt6::Test
#     [OUTPUT_DIRECTORY <dir>])                  # default: the bundle's Resources/Plugins
#
# Forms (.ui) are compiled by AUTOUIC: a source includes "ui_<form>.h" for
# <form>.ui of any listed folder. The add-on builds with hidden visibility;
# only what QARN3_FACTORY_EXPORT marks (qarn3_factory, platform/sdk/
# addon_interface.h) is exported. Its test program compiles the add-on's
# sources with the TESTS sources, embeds the same images, links LIBS and
# TEST_LIBS, and knows the built add-on as QARN_ADDON_FILE.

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

# Every target sees the source root and the shared interfaces (platform/sdk);
# a shared library passes the interfaces on to its users.
function(_qarn_common target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${QARN_WARNINGS})
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "SHARED_LIBRARY")
    target_link_libraries(${target} PUBLIC qarn3_sdk)
  else()
    target_link_libraries(${target} PRIVATE qarn3_sdk)
  endif()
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

# The sources of an add-on: the listed files and every .cpp, .h, .ui and .qrc
# of the listed folders but their tests; sets <out> and <out>_UI_DIRS (the
# folders that hold forms).
function(_qarn_addon_sources out)
  cmake_parse_arguments(A "" "" "FILES;DIRS" ${ARGN})
  set(sources)
  foreach(f ${A_FILES})
    get_filename_component(f ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${f})
  endforeach()
  foreach(dir ${A_DIRS})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "qarn_addon: no folder ${dir}")
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
    foreach(f ${found})
      file(RELATIVE_PATH rel ${dir} ${f})
      if(NOT rel MATCHES "(^|/)tests?/")
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES sources)
  set(ui_dirs)
  foreach(f ${sources})
    if(f MATCHES "\\.ui$")
      get_filename_component(d ${f} DIRECTORY)
      list(APPEND ui_dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES ui_dirs)
  set(${out} ${sources} PARENT_SCOPE)
  set(${out}_UI_DIRS ${ui_dirs} PARENT_SCOPE)
endfunction()

# Forms, images and the shared interfaces of an add-on or of its test.
function(_qarn_addon_extras target ui_dirs art)
  set_target_properties(${target} PROPERTIES AUTOUIC ON AUTOUIC_SEARCH_PATHS "${ui_dirs}")
  if(art)
    qarn_embed_art(${target} ${art})
  endif()
endfunction()

function(qarn_addon name)
  cmake_parse_arguments(A "" "ART;OUTPUT_DIRECTORY" "SOURCES;SOURCE_DIRS;LIBS;TESTS;TEST_LIBS" ${ARGN})
  if("ART" IN_LIST A_KEYWORDS_MISSING_VALUES)
    set(A_ART ${name})
  endif()
  if(NOT A_OUTPUT_DIRECTORY)
    set(A_OUTPUT_DIRECTORY ${QARN_PLUGIN_DIR})
  endif()
  _qarn_addon_sources(sources FILES ${A_SOURCES} DIRS ${A_SOURCE_DIRS})
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${A_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "\$ORIGIN/../../lib"
    INSTALL_RPATH "\$ORIGIN/../../lib")
  if(NOT A_OUTPUT_DIRECTORY STREQUAL QARN_PLUGIN_DIR)
    set_target_properties(${name} PROPERTIES BUILD_RPATH "${QARN_LIB_DIR}")
  else()
    # The add-ons of the bundle, for the tests that open every one of them.
    set_property(GLOBAL APPEND PROPERTY QARN_BUNDLE_ADDONS ${name})
  endif()
  _qarn_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  _qarn_addon_extras(${name} "${sources_UI_DIRS}" "${A_ART}")

  if(A_TESTS AND QARN_TESTS)
    set(tests)
    foreach(f ${A_TESTS})
      get_filename_component(f ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND tests ${f})
    endforeach()
    qarn_gtest(${name}_test SOURCES ${sources} ${tests} LIBS ${A_LIBS} ${A_TEST_LIBS})
    _qarn_addon_extras(${name}_test "${sources_UI_DIRS}" "${A_ART}")
    add_dependencies(${name}_test ${name})
    target_compile_definitions(${name}_test PRIVATE QARN_ADDON_FILE="$<TARGET_FILE:${name}>")
  endif()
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

# A GoogleTest program with our test main (tests/support/qarn_test_main.cpp): tests run
# offscreen and see QARN_BUNDLE_DIR; each test case is its own ctest entry.
function(qarn_gtest name)
  if(NOT QARN_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/qarn_test_main.cpp)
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
  file(GLOB lists ${base}/*/CMakeLists.txt)
  if(EXISTS ${base}/CMakeLists.txt)
    # A tests folder holds either one CMakeLists.txt or sub-folders with
    # theirs, never both: the sub-folders' tests would not be built.
    if(lists)
      message(FATAL_ERROR "${base} has a CMakeLists.txt and test sub-folders; move its tests into a sub-folder")
    endif()
    add_subdirectory(${base} ${CMAKE_CURRENT_BINARY_DIR}/${dir}/tests)
    return()
  endif()
  foreach(l ${lists})
    get_filename_component(d ${l} DIRECTORY)
    get_filename_component(n ${d} NAME)
    add_subdirectory(${d} ${CMAKE_CURRENT_BINARY_DIR}/${dir}/tests/${n})
  endforeach()
endfunction()
