# The browser build (emscripten): SDL2 and Bullet come from the cache that scripts/web-deps.sh fills,
# Dear ImGui is compiled from its Debian source, the header-only libraries are Debian's headers seen
# through a folder of links (never /usr/include itself: its C library headers would shadow
# emscripten's), GL ES 3 is WebGL2 and OpenAL is emscripten's own.

set(tf_deps "${PROJECT_SOURCE_DIR}/build/web-deps")
if(DEFINED ENV{TF_WEB_DEPS})
  set(tf_deps "$ENV{TF_WEB_DEPS}")
endif()
set(TF_WEB_DEPS "${tf_deps}" CACHE PATH "Folder of the browser build's SDL2, Bullet and ImGui (scripts/web-deps.sh)")
set(prefix ${TF_WEB_DEPS}/prefix)
if(NOT EXISTS ${prefix}/.done)
  message(FATAL_ERROR "No browser SDL2/Bullet in ${TF_WEB_DEPS}: run scripts/web.sh")
endif()

# Exceptions: saves, JSON and assets report errors by throwing, and the code catches them. Routines
# hand control straight to each other (symmetric transfer), which needs tail calls.
set(TF_WEB_FLAGS -fwasm-exceptions -mtail-call)
add_compile_options(${TF_WEB_FLAGS})
# Clang-only warnings about code GCC builds clean: typeid of a dereferenced pointer, fields only some
# builds use, GCC's own warning names in pragmas, and the coroutine names of CompatCoroutine.h.
target_compile_options(tf_options INTERFACE -Wno-potentially-evaluated-expression -Wno-unused-private-field
  -Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
add_link_options(${TF_WEB_FLAGS})

set(inc ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${inc})
foreach(name glm nlohmann fmt stb tweeny tiny_gltf.h)
  if(NOT EXISTS ${inc}/${name})
    file(CREATE_LINK /usr/include/${name} ${inc}/${name} SYMBOLIC)
  endif()
endforeach()
add_library(tf_web_headers INTERFACE)
# tinygltf includes stb's headers without their folder, as Debian's pkg-config file allows.
target_include_directories(tf_web_headers SYSTEM INTERFACE ${inc} ${inc}/stb)

add_library(glm::glm ALIAS tf_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS tf_web_headers)
add_library(tf_fmt INTERFACE)
target_link_libraries(tf_fmt INTERFACE tf_web_headers)
target_compile_definitions(tf_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS tf_fmt)

# SDL2's folders go ahead of emscripten's old built-in SDL headers, which would be found silently.
add_library(tf_sdl2 INTERFACE)
target_include_directories(tf_sdl2 SYSTEM BEFORE INTERFACE ${prefix}/include ${prefix}/include/SDL2)
target_link_libraries(tf_sdl2 INTERFACE ${prefix}/lib/libSDL2.a)
add_library(SDL2::SDL2 ALIAS tf_sdl2)

set(BULLET_INCLUDE_DIRS ${prefix}/include/bullet)
set(BULLET_LIBRARIES ${prefix}/lib/libBulletDynamics.a ${prefix}/lib/libBulletCollision.a ${prefix}/lib/libLinearMath.a)

add_library(tf_openal INTERFACE)
target_include_directories(tf_openal SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/include)  # its missing alext.h
target_link_options(tf_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS tf_openal)

# WebGL2 through emscripten's GL ES 3 headers; no EGL of our own.
add_library(tf_gles INTERFACE)
target_link_options(tf_gles INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
add_library(PkgConfig::GLES ALIAS tf_gles)
add_library(PkgConfig::EGL ALIAS tf_gles)

# stb's implementation: natively it is Debian's archive, here one file of ours.
add_library(tf_stb STATIC ${PROJECT_SOURCE_DIR}/web/StbImplementation.c)
target_link_libraries(tf_stb PUBLIC tf_web_headers)
target_compile_options(tf_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS tf_stb)

set(imgui ${TF_WEB_DEPS}/src/imgui)
add_library(tf_imgui STATIC ${imgui}/imgui.cpp ${imgui}/imgui_draw.cpp ${imgui}/imgui_tables.cpp
  ${imgui}/imgui_widgets.cpp ${imgui}/misc/cpp/imgui_stdlib.cpp)
target_include_directories(tf_imgui SYSTEM PUBLIC ${imgui} ${imgui}/misc/cpp)
target_link_libraries(tf_imgui PUBLIC tf_stb)
target_compile_options(tf_imgui PRIVATE -w)

# tf_web_program(TARGET): the page's module: the .js loader and .wasm beside the packed content.
function(tf_web_program target)
  set(G ${PROJECT_SOURCE_DIR}/_Game)
  set(content)
  foreach(dir Animation Art Audio Data Materials Prefabs Resources Scenes)
    if(EXISTS ${G}/${dir})
      list(APPEND content "SHELL:--preload-file ${G}/${dir}@/_Game/${dir}")
    endif()
  endforeach()
  target_link_options(${target} PRIVATE ${content}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency,callMain
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

add_library(tf_no_threads INTERFACE)  # no worker threads in the page
add_library(Threads::Threads ALIAS tf_no_threads)
