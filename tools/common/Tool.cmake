# What every stand-alone C++ generator's CMakeLists shares: C++20 without extensions, an optimised
# build unless told otherwise, and tf_tool(NAME SOURCES...) for its program with the warnings on.
# Run a generator through its entry point, tools/<tool>/regenerate [OUT] (tools/README.md).
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

function(tf_tool name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
