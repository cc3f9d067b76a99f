# The browser build (scripts/test-web.sh, through emcmake): Debian's
# emscripten compiling to WebAssembly, files in MEMFS, no GL, window or sound
# yet. The libraries the platforms share are defined here; vilarota_gl takes
# the drawing's files but is not built until the page's GL back end comes.
add_library(vilarota_core STATIC)
target_include_directories(vilarota_core PUBLIC ${CMAKE_SOURCE_DIR}/src)

add_library(vilarota_render OBJECT)
target_link_libraries(vilarota_render PUBLIC vilarota_core)

add_library(vilarota_gl STATIC)
target_include_directories(vilarota_gl PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vilarota_gl PUBLIC vilarota_core)
