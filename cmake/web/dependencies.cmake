# The libraries of the web build, under the same target names the desktop build finds on the
# system, so the rest of the build does not care which one it is. tools/web-build builds them from
# Debian's source packages and passes where they are:
#   GAME_WEB_PREFIX  SDL2, SDL2_mixer, Bullet and SQLite built for the web (lib/, include/)
#   GAME_WEB_SDL     SDL2's headers: its generated config, then its source tree's include/ (what it
#                    installs; there before SDL2 has finished building)
#   GAME_WEB_BULLET  Bullet's headers (src/ of its source tree)
#   GAME_WEB_MIXER   SDL2_mixer's header (include/ of its source tree, what it installs)
#   GAME_WEB_JSON, GAME_WEB_GLM, GAME_WEB_STB, GAME_WEB_IMGUI  the unpacked source trees
foreach(var GAME_WEB_PREFIX GAME_WEB_SDL GAME_WEB_BULLET GAME_WEB_MIXER GAME_WEB_JSON GAME_WEB_GLM GAME_WEB_STB GAME_WEB_IMGUI)
  if(NOT ${var})
    message(FATAL_ERROR "the web build needs ${var}; build it with tools/web-build")
  endif()
  foreach(dir ${${var}})
    if(NOT IS_DIRECTORY "${dir}")
      message(FATAL_ERROR "the web build needs ${var} (${dir} is no folder); build it with tools/web-build")
    endif()
  endforeach()
endforeach()

# The library files themselves may still be building: only the link needs them.
function(web_static_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${GAME_WEB_PREFIX}/lib/${file}")
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()

web_static_library(SDL2::SDL2 libSDL2.a ${GAME_WEB_SDL})
web_static_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${GAME_WEB_MIXER}")
web_static_library(SQLite::SQLite3 libsqlite3.a "${GAME_WEB_PREFIX}/include")
# Bullet's libraries depend on each other in this order; the linker needs them so.
web_static_library(web_bullet_math libLinearMath.a "${GAME_WEB_BULLET}")
web_static_library(web_bullet_collision libBulletCollision.a "${GAME_WEB_BULLET}")
web_static_library(web_bullet_dynamics libBulletDynamics.a "${GAME_WEB_BULLET}")
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::BULLET INTERFACE web_bullet_dynamics web_bullet_collision web_bullet_math)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${GAME_WEB_JSON}/include")
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE "${GAME_WEB_GLM}")

# WebGL comes with emscripten's runtime and the page has one thread: nothing to link for either.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Dear ImGui and its OpenGL 3 backend, compiled for GLES 3 (WebGL 2). Debian's libimgui is built
# for desktop GL, so the web build compiles the same release from its source package.
add_library(web_imgui STATIC
  ${GAME_WEB_IMGUI}/imgui.cpp ${GAME_WEB_IMGUI}/imgui_draw.cpp ${GAME_WEB_IMGUI}/imgui_tables.cpp
  ${GAME_WEB_IMGUI}/imgui_widgets.cpp ${GAME_WEB_IMGUI}/backends/imgui_impl_opengl3.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${GAME_WEB_IMGUI} ${GAME_WEB_IMGUI}/backends)
target_compile_definitions(web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::IMGUI INTERFACE web_imgui)
set(IMGUI_BACKENDS_DIR ${GAME_WEB_IMGUI}/backends)

# stb: Debian's libstb holds the implementations of its headers; here one file compiles the one
# the game uses (the PNG writer for screenshots).
set(STB_INCLUDE_DIR ${GAME_WEB_STB})
# (CONFIGURE writes only when the text changed, so a new configure does not rebuild it.)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb_image_write.cpp
     CONTENT "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(web_stb STATIC ${CMAKE_BINARY_DIR}/stb_image_write.cpp)
target_include_directories(web_stb SYSTEM PUBLIC ${GAME_WEB_STB})
target_compile_options(web_stb PRIVATE -w)
set_property(TARGET PkgConfig::IMGUI APPEND PROPERTY INTERFACE_LINK_LIBRARIES web_stb)

# Recast/Detour, vendored from the sources Debian packages (third_party/recastnavigation/ORIGIN.txt).
set(recast ${CMAKE_SOURCE_DIR}/third_party/recastnavigation)
file(GLOB WEB_RECAST_SOURCES ${recast}/Recast/Source/*.cpp)
file(GLOB WEB_DETOUR_SOURCES ${recast}/Detour/Source/*.cpp)
file(GLOB WEB_DETOUR_CROWD_SOURCES ${recast}/DetourCrowd/Source/*.cpp)
add_library(web_recast STATIC ${WEB_RECAST_SOURCES})
add_library(web_detour STATIC ${WEB_DETOUR_SOURCES})
add_library(web_detour_crowd STATIC ${WEB_DETOUR_CROWD_SOURCES})
foreach(lib web_recast web_detour web_detour_crowd)
  target_include_directories(${lib} PRIVATE ${recast}/Recast/Include ${recast}/Detour/Include
                                            ${recast}/DetourCrowd/Include)
  target_compile_options(${lib} PRIVATE -w)
endforeach()
set(RECAST_INCLUDE_DIR ${recast}/Recast/Include ${recast}/Detour/Include ${recast}/DetourCrowd/Include)
set(RECAST_LIBRARY web_recast)
set(DETOUR_LIBRARY web_detour)
set(DETOUR_CROWD_LIBRARY web_detour_crowd)

# libc++ of this emscripten has coroutines only under <experimental/coroutine>; include/coroutine
# names them in std. Clang still sees where they come from and warns that it will stop looking
# there in LLVM 15, which is not the compiler of this emscripten.
include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The libraries compiled from their sources here are built file by file, as their authors build
# them: a unity build is for the game's own sources.
set_target_properties(web_imgui web_stb web_recast web_detour web_detour_crowd PROPERTIES UNITY_BUILD OFF)
