# How the game links for the browser and what the page folder (GAME_WEB_OUT) holds:
# game.js + game.wasm + game.data (scenes, materials and the UI font), our own index.html, the web
# app manifest, the icons and the service worker that keeps a copy for offline play; beside each
# file that compresses, its .br and .gz for a server that sends them (tools/serve-web).
set(GAME_WEB_OUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "where the web page is written")
set(web ${CMAKE_SOURCE_DIR}/web)
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${font})
  message(FATAL_ERROR "${font} is missing (Debian package fonts-dejavu-core)")
endif()
find_program(PYFTSUBSET pyftsubset)
find_program(BROTLI brotli)
if(NOT PYFTSUBSET OR NOT BROTLI)
  message(FATAL_ERROR "the web build needs pyftsubset and brotli (Debian packages fonttools and brotli)")
endif()

# The UI font cut to what the UI renderer can draw at all (its atlas holds Basic Latin and
# Latin-1), without hinting (the atlas's rasteriser ignores it): 19 KB instead of the whole face's
# 709 KB.
set(ui_font ${CMAKE_BINARY_DIR}/ui-font.ttf)
add_custom_command(OUTPUT ${ui_font}
  COMMAND ${PYFTSUBSET} ${font} --unicodes=U+0020-00FF --no-hinting --output-file=${ui_font}
  DEPENDS ${font}
  COMMENT "cutting the UI font to the glyphs the game can draw")
add_custom_target(web_font DEPENDS ${ui_font})
add_dependencies(game web_font)

target_link_options(game PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  # SDL2 from its own static library asks for these runtime helpers by name; the list is in a file
  # because no quoting carries its dollar signs through both CMake and make.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/runtime_functions.json
  -sEXPORTED_RUNTIME_METHODS=ccall
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/store/web_saves.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/window/web_page.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The UI renderer looks for its font where Debian puts it; the page has the cut face there.
  "SHELL:--preload-file ${ui_font}@${font}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/runtime_functions.json
     CONTENT [=[["$autoResumeAudioContext", "$dynCall"]]=] @ONLY)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/src/platform/store/web_saves.js
             ${CMAKE_SOURCE_DIR}/src/platform/window/web_page.js ${ui_font})
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${web_assets})

# Every static library of the game, as one goal: tools/web-build compiles them while the last
# libraries from Debian's sources are still building, and links once those are there.
get_property(top_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
add_custom_target(web_libraries)
foreach(t ${top_targets})
  get_target_property(type ${t} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    add_dependencies(web_libraries ${t})
  endif()
endforeach()

file(GLOB web_files CONFIGURE_DEPENDS ${web}/*)
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${GAME_WEB_OUT} -DWEB=${web} -DBIN=${CMAKE_BINARY_DIR}
          -DBROTLI=${BROTLI} -P ${CMAKE_CURRENT_LIST_DIR}/write_page.cmake
  DEPENDS game ${web_files}
  COMMENT "writing the page to ${GAME_WEB_OUT}")
