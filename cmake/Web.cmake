# The browser build (emscripten): SDL2, Bullet and Dear ImGui are compiled from the Debian sources that
# scripts/web-deps.sh unpacks, the header-only libraries are Debian's headers seen
# through a folder of links (never /usr/include itself: its C library headers would shadow
# emscripten's), GL ES 3 is WebGL2 and OpenAL is emscripten's own.

set(tf_deps "${PROJECT_SOURCE_DIR}/build/web-deps")
if(DEFINED ENV{TF_WEB_DEPS})
  set(tf_deps "$ENV{TF_WEB_DEPS}")
endif()
set(TF_WEB_DEPS "${tf_deps}" CACHE PATH "Folder of the Debian sources of SDL2, Bullet and Dear ImGui (scripts/web-deps.sh)")
set(src ${TF_WEB_DEPS}/src)
foreach(dir sdl2 bullet imgui)
  if(NOT EXISTS ${src}/${dir})
    message(FATAL_ERROR "No ${dir} source in ${src}: run scripts/web.sh")
  endif()
endforeach()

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
add_library(tf_fmt STATIC ${PROJECT_SOURCE_DIR}/web/FmtImplementation.cpp)
target_link_libraries(tf_fmt PUBLIC tf_web_headers)
add_library(fmt::fmt ALIAS tf_fmt)

# SDL2 is compiled here from its source with the configuration it ships for this platform: its own
# build runs hundreds of compiler checks first, which took longer than compiling it. Only the parts
# the game calls: sound is OpenAL's, and there is no renderer, joystick, sensor or battery.
set(sdl ${src}/sdl2)
set(sdl_globs src src/atomic src/cpuinfo src/dynapi src/events src/file src/filesystem/emscripten src/libm
  src/loadso/dlopen src/locale src/locale/emscripten src/misc src/misc/emscripten src/stdlib src/thread
  src/thread/generic src/timer src/timer/unix src/video src/video/yuv2rgb src/video/emscripten)
list(TRANSFORM sdl_globs REPLACE "(.+)" "${sdl}/\\1/*.c")
file(GLOB sdl_sources CONFIGURE_DEPENDS ${sdl_globs})
add_library(tf_sdl2 STATIC ${sdl_sources})
# SDL's headers go ahead of emscripten's old built-in SDL ones, which would be found silently; the
# game includes them as <SDL2/...>, through a link.
set(sdl_inc ${CMAKE_BINARY_DIR}/web-sdl)
file(MAKE_DIRECTORY ${sdl_inc})
if(NOT EXISTS ${sdl_inc}/SDL2)
  file(CREATE_LINK ${sdl}/include ${sdl_inc}/SDL2 SYMBOLIC)
endif()
target_include_directories(tf_sdl2 SYSTEM BEFORE PUBLIC ${sdl}/include ${sdl_inc})
target_compile_definitions(tf_sdl2 PRIVATE SDL_AUDIO_DISABLED=1 SDL_JOYSTICK_DISABLED=1 SDL_SENSOR_DISABLED=1
  SDL_POWER_DISABLED=1 SDL_RENDER_DISABLED=1)
target_compile_options(tf_sdl2 PRIVATE -w)
add_library(SDL2::SDL2 ALIAS tf_sdl2)

# Bullet likewise: the three libraries the physics links, from their source folders.
set(bullet ${src}/bullet/src)
file(GLOB_RECURSE bullet_sources CONFIGURE_DEPENDS ${bullet}/LinearMath/*.cpp ${bullet}/BulletCollision/*.cpp
  ${bullet}/BulletDynamics/*.cpp)
add_library(tf_bullet_sources STATIC ${bullet_sources})
target_include_directories(tf_bullet_sources SYSTEM PUBLIC ${bullet})
set_target_properties(tf_bullet_sources PROPERTIES CXX_STANDARD 14)
target_compile_options(tf_bullet_sources PRIVATE -w)
set(BULLET_INCLUDE_DIRS ${bullet})
set(BULLET_LIBRARIES tf_bullet_sources)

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

set(imgui ${src}/imgui)
add_library(tf_imgui STATIC ${imgui}/imgui.cpp ${imgui}/imgui_draw.cpp ${imgui}/imgui_tables.cpp
  ${imgui}/imgui_widgets.cpp ${imgui}/misc/cpp/imgui_stdlib.cpp)
target_include_directories(tf_imgui SYSTEM PUBLIC ${imgui} ${imgui}/misc/cpp)
target_link_libraries(tf_imgui PUBLIC tf_stb)
target_compile_options(tf_imgui PRIVATE -w)

# tf_web_program(TARGET): the page's module, the .js loader and the .wasm. The content is not linked in:
# scripts/web.sh packs it in bundles (web/bundle.mjs) that the page fetches and writes into the file
# system, the start bundle before main and the others later.
function(tf_web_program target)
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency,callMain,ccall
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

add_library(tf_no_threads INTERFACE)  # no worker threads in the page
add_library(Threads::Threads ALIAS tf_no_threads)
