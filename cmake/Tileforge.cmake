# Shared build settings for every target of ours.

add_library(tf_options INTERFACE)
target_compile_options(tf_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(TF_WERROR)
  target_compile_options(tf_options INTERFACE -Werror)
endif()
if(TF_SANITIZE)
  # GCC 12's maybe-uninitialized and restrict analyses give false alarms inside the standard library
  # under sanitizers.
  target_compile_options(tf_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -Wno-maybe-uninitialized -Wno-restrict)
  target_link_options(tf_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(tf_options INTERFACE
  TF_VERSION="${PROJECT_VERSION}"
  GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
target_include_directories(tf_options INTERFACE ${PROJECT_SOURCE_DIR})

# tf_library(NAME DIRS dir... [DEPS target...]): a static library of every .cpp under the folders.
# Every .cpp below the folders, into the variable `out`.
function(tf_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(tf_library name)
  cmake_parse_arguments(TF "" "" "DIRS;DEPS" ${ARGN})
  tf_sources(sources ${TF_DIRS})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC tf_options ${TF_DEPS})
    # Every object file goes into the programs, so that types registering themselves from a .cpp file
    # (scene components, settings assets) are never dropped by the linker. One token: never split up.
    target_link_options(${name} INTERFACE "-Wl,--whole-archive,$<TARGET_FILE:${name}>,--no-whole-archive")
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tf_options ${TF_DEPS})
  endif()
endfunction()

# tf_test(NAME DIRS dir... DEPS target...): one GoogleTest executable of every .cpp under the folders.
function(tf_test name)
  cmake_parse_arguments(TF "" "" "DIRS;DEPS" ${ARGN})
  tf_sources(sources ${TF_DIRS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${TF_DEPS} tf_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600
    ENVIRONMENT "TF_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# The shipped build: link-time optimisation, and code and data nothing calls dropped at link time.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT tf_ipo LANGUAGES CXX)
  if(tf_ipo)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
  endif()
  target_compile_options(tf_options INTERFACE -ffunction-sections -fdata-sections)
  target_link_options(tf_options INTERFACE -Wl,--gc-sections)
endif()
