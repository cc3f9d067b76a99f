# The Windows build (cross-compiled by scripts/package-windows.sh): freeglut,
# libpng and zlib built statically for Windows under VILAROTA_WINDOWS_DEPS,
# Windows' own OpenGL, GLU and winmm, and one executable with no DLLs of its
# own: libgcc, libstdc++ and winpthread linked in.
set(VILAROTA_WINDOWS_DEPS "" CACHE PATH "Where package-windows.sh put the Windows libraries")
find_library(FREEGLUT_STATIC freeglut_static REQUIRED)
find_library(PNG_STATIC png REQUIRED)
find_library(ZLIB_STATIC z REQUIRED)
find_path(FREEGLUT_INCLUDE GL/freeglut.h REQUIRED)

# The C99 printf and scanf of MinGW rather than the old msvcrt ones, so %f
# prints saves as on Linux; every file opened in binary mode (binmode.o), so
# saves and demos keep their LF line ends; a few POSIX names for Windows.
add_compile_definitions(FREEGLUT_STATIC __USE_MINGW_ANSI_STDIO=1 WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/posix_win.h")
# No time stamp in the executable: two builds of one commit are the same bytes.
add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
include_directories(${VILAROTA_WINDOWS_DEPS}/include)
link_directories(${VILAROTA_WINDOWS_DEPS}/lib)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=binmode.o OUTPUT_VARIABLE MINGW_BINMODE
  OUTPUT_STRIP_TRAILING_WHITESPACE)
link_libraries(${MINGW_BINMODE})

add_library(vilarota_core STATIC)
target_include_directories(vilarota_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The known folders (SHGetKnownFolderPath) for the play folder.
target_link_libraries(vilarota_core PUBLIC shell32 ole32 uuid)

# Drawing through the render device (no GL), and the device's GL back end.
add_library(vilarota_render OBJECT)
target_include_directories(vilarota_render PUBLIC ${CMAKE_SOURCE_DIR}/src ${FREEGLUT_INCLUDE})
target_link_libraries(vilarota_render PUBLIC vilarota_core ${PNG_STATIC} ${ZLIB_STATIC})

add_library(vilarota_gl STATIC)
target_include_directories(vilarota_gl PUBLIC ${CMAKE_SOURCE_DIR}/src ${FREEGLUT_INCLUDE})
target_link_libraries(vilarota_gl PUBLIC vilarota_render vilarota_core ${FREEGLUT_STATIC} glu32 opengl32 gdi32 winmm
  ${PNG_STATIC} ${ZLIB_STATIC})

# The sound: PlaySound and Beep.
add_library(vilarota_audio STATIC)
target_include_directories(vilarota_audio PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(vilarota_audio PUBLIC vilarota_core winmm)

# The executable's icon, version information and manifest (data/windows),
# compiled by windres.
enable_language(RC)
set(VILAROTA_VERSION 1.1)
set(VILAROTA_VERSION_COMMAS 1,1,0,0)
set(VILAROTA_RC_DIR ${CMAKE_SOURCE_DIR}/data/windows)
set(VILAROTA_RC ${CMAKE_BINARY_DIR}/vilarota.rc)
configure_file(${VILAROTA_RC_DIR}/vilarota.rc.in ${VILAROTA_RC} @ONLY)
