# The browser build (scripts/test-web.sh and scripts/package-web.sh, through
# emcmake): Debian's emscripten compiling to WebAssembly, files in MEMFS. The
# core tests and the game share one build folder, so the core and the drawing
# are compiled once for both.
add_library(vilarota_core STATIC)
target_include_directories(vilarota_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(vilarota_render OBJECT)
target_link_libraries(vilarota_render PUBLIC vilarota_core)

# The page's render device (WebGL1), its window (the canvas) and the text's
# glyph tables, which the Linux build writes from its libglut (tools/glyph_dump):
# VILAROTA_GLYPH_TABLES names that file. Without it the game is not built.
set(VILAROTA_GLYPH_TABLES "" CACHE FILEPATH "glyph_fonts_data.cpp written by the Linux build's glyph_dump")
add_library(vilarota_gl STATIC)
target_include_directories(vilarota_gl PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vilarota_gl PUBLIC vilarota_render vilarota_core)
if(VILAROTA_GLYPH_TABLES)
  target_sources(vilarota_gl PRIVATE ${VILAROTA_GLYPH_TABLES} ${CMAKE_SOURCE_DIR}/src/render/glyph_fonts.cpp)
endif()

# The page's sound.
add_library(vilarota_audio STATIC)
target_include_directories(vilarota_audio PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vilarota_audio PUBLIC vilarota_core)

# How the game is linked into the page: WebGL1 only, memory that grows with
# the city, the assets and the Linux demos preloaded into the page's files
# (/ArquivosJogo, /demos), the play folder (/vilarota) kept in IndexedDB
# through IDBFS, and a runtime that stays up after the game ends, so the
# page can say so and keep its files.
set(VILAROTA_WEB_LINK_OPTIONS -sUSE_WEBGL2=0 -sMIN_WEBGL_VERSION=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/ArquivosJogo@/ArquivosJogo"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/demos@/demos"
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/play_storage_web.js"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[FS,callMain]")
