# The browser's presentation library (td_gfx): WebGL 2 through emscripten's
# GL, emscripten's own OpenAL, and FreeType and HarfBuzz built for wasm into
# TD_WEB_DEPS by scripts/build-web. Nothing from the system's include folder.
set(TD_WEB_DEPS "" CACHE PATH "Prefix holding FreeType and HarfBuzz built for the web")
find_package(freetype CONFIG REQUIRED)
# HarfBuzz's installed CMake package names a wrong include folder; look it up.
find_path(TD_HARFBUZZ_INCLUDE hb.h PATH_SUFFIXES harfbuzz REQUIRED)
find_library(TD_HARFBUZZ_LIB harfbuzz REQUIRED)

add_library(td_gfx STATIC)
target_include_directories(td_gfx PUBLIC ${TD_HARFBUZZ_INCLUDE})
target_link_libraries(td_gfx PUBLIC td_engine ${TD_HARFBUZZ_LIB} freetype)
target_compile_definitions(td_gfx PUBLIC TD_GRAPHICS=1)
target_link_options(td_gfx PUBLIC -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal)

# Headers the old libc++ of Debian's emscripten lacks, for every target.
target_include_directories(td_engine SYSTEM BEFORE PUBLIC ${CMAKE_CURRENT_LIST_DIR}/compat)
