# The phone build's libraries, built from the pinned sources of cmake/ThirdPartyPins.cmake by the
# NDK's CMake (android/app/build.gradle runs it): a machine with the NDK needs none of Debian's
# packages. Gives the targets the desktop's Dependencies.cmake gives, under the same names.
include(FetchContent)

# Every pinned source: downloaded once, checked against its SHA-256, unpacked.
macro(sniper_pin name version hash)
  FetchContent_Declare(${name} URL ${ARGN} URL_HASH SHA256=${hash} DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
  set(sniper_${name}_version ${version})
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyPins.cmake)

# Third-party code is built as it comes: none of our warnings, none of its tests or programs.
set(BUILD_SHARED_LIBS OFF)
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW) # their option() calls take the values set here

# SDL2 as the shared libSDL2.so that SDL's Java side loads before the game's libmain.so.
set(SDL_SHARED ON)
set(SDL_STATIC OFF)
set(SDL_TEST OFF)
FetchContent_MakeAvailable(sdl2)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2)
endif()
# SDL's Java sources, which the Gradle build compiles beside our activity.
set(SNIPER_SDL_JAVA_DIR "${sdl2_SOURCE_DIR}/android-project/app/src/main/java" CACHE INTERNAL "")

# The game's sounds are synthesised into memory: SDL_mixer needs no codec or music player.
set(SDL2MIXER_INSTALL OFF)
set(SDL2MIXER_SAMPLES OFF)
set(SDL2MIXER_VENDORED OFF)
set(SDL2MIXER_CMD OFF)
set(SDL2MIXER_FLAC OFF)
set(SDL2MIXER_MOD OFF)
set(SDL2MIXER_MP3 OFF)
set(SDL2MIXER_MIDI OFF)
set(SDL2MIXER_OPUS OFF)
set(SDL2MIXER_VORBIS "" CACHE STRING "" FORCE)
FetchContent_MakeAvailable(sdl2_mixer)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer ALIAS SDL2_mixer) # a static build exports it as -static
endif()

set(BUILD_BULLET2_DEMOS OFF)
set(BUILD_BULLET3 OFF)
set(BUILD_CPU_DEMOS OFF)
set(BUILD_EXTRAS OFF)
set(BUILD_OPENGL3_DEMOS OFF)
set(BUILD_UNIT_TESTS OFF)
set(INSTALL_LIBS OFF)
set(USE_GRAPHICAL_BENCHMARK OFF)
FetchContent_MakeAvailable(bullet)
add_library(sniper_bullet INTERFACE)
target_include_directories(sniper_bullet SYSTEM INTERFACE ${bullet_SOURCE_DIR}/src)
target_link_libraries(sniper_bullet INTERFACE BulletDynamics BulletCollision LinearMath)

set(RECASTNAVIGATION_DEMO OFF)
set(RECASTNAVIGATION_TESTS OFF)
set(RECASTNAVIGATION_EXAMPLES OFF)
FetchContent_MakeAvailable(recastnavigation)
add_library(sniper_recast INTERFACE)
target_link_libraries(sniper_recast INTERFACE DetourCrowd Detour Recast)

set(SPDLOG_BUILD_EXAMPLE OFF)
set(SPDLOG_BUILD_TESTS OFF)
set(SPDLOG_INSTALL OFF)
FetchContent_MakeAvailable(spdlog) # spdlog::spdlog, with its own copy of fmt

# Header-only, or sources we compile ourselves: unpacked, not configured.
FetchContent_GetProperties(glm)
if(NOT glm_POPULATED)
  FetchContent_Populate(glm)
endif()
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${glm_SOURCE_DIR})

FetchContent_GetProperties(nlohmann_json)
if(NOT nlohmann_json_POPULATED)
  FetchContent_Populate(nlohmann_json)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_json_SOURCE_DIR}/include)

FetchContent_GetProperties(sqlite)
if(NOT sqlite_POPULATED)
  FetchContent_Populate(sqlite)
endif()
add_library(sniper_sqlite STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(sniper_sqlite SYSTEM PUBLIC ${sqlite_SOURCE_DIR})
target_compile_definitions(sniper_sqlite PRIVATE SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS sniper_sqlite)

# stb: Debian's libstb.so holds the implementations on the desktop; here one source file does.
FetchContent_GetProperties(stb)
if(NOT stb_POPULATED)
  FetchContent_Populate(stb)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/sniper_stb.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(sniper_stb STATIC ${CMAKE_BINARY_DIR}/sniper_stb.c)
target_include_directories(sniper_stb SYSTEM PUBLIC ${stb_SOURCE_DIR})
add_library(PkgConfig::STB ALIAS sniper_stb)

# Dear ImGui with its SDL backend, for the developer overlay (engine/devtools draws it itself).
FetchContent_GetProperties(imgui)
if(NOT imgui_POPULATED)
  FetchContent_Populate(imgui)
endif()
add_library(sniper_imgui STATIC
  ${imgui_SOURCE_DIR}/imgui.cpp ${imgui_SOURCE_DIR}/imgui_draw.cpp ${imgui_SOURCE_DIR}/imgui_tables.cpp
  ${imgui_SOURCE_DIR}/imgui_widgets.cpp ${imgui_SOURCE_DIR}/backends/imgui_impl_sdl.cpp)
target_include_directories(sniper_imgui SYSTEM PUBLIC ${imgui_SOURCE_DIR})
target_link_libraries(sniper_imgui PUBLIC SDL2::SDL2)
set(IMGUI_PC_FOUND TRUE)

include(${CMAKE_CURRENT_LIST_DIR}/Gles.cmake)
find_package(ZLIB REQUIRED) # the NDK's libz, for reading the zipped assets

# The font ships in assets/ and is read from the APK: no system path.
set(SNIPER_FONT_PATH "" CACHE FILEPATH "UI font")
set(SNIPER_FONT_BOLD_PATH "" CACHE FILEPATH "UI bold font")
