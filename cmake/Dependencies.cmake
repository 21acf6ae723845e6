# All third-party libraries are found here once; each engine folder links only the ones it wraps.
# Android builds take pinned sources instead (cmake/AndroidDependencies.cmake), with the same targets.
if(ANDROID)
  include(${CMAKE_CURRENT_LIST_DIR}/AndroidDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(SDL2_mixer CONFIG QUIET)
include(${CMAKE_CURRENT_LIST_DIR}/Gles.cmake)
find_package(Bullet MODULE REQUIRED)
if(SNIPER_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
find_package(benchmark QUIET)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI_PC IMPORTED_TARGET imgui)
find_package(Freetype QUIET)

# Debian's BulletConfig is broken; wrap the module's variables in one target.
add_library(sniper_bullet INTERFACE)
target_include_directories(sniper_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(sniper_bullet INTERFACE ${BULLET_LIBRARIES})

# Recast/Detour ship no CMake config on Debian.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(sniper_recast INTERFACE)
target_include_directories(sniper_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(sniper_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Dear ImGui needs Freetype, SDL2 and dl after it or the link order breaks.
add_library(sniper_imgui INTERFACE)
if(IMGUI_PC_FOUND)
  target_link_libraries(sniper_imgui INTERFACE PkgConfig::IMGUI_PC)
  if(Freetype_FOUND)
    target_link_libraries(sniper_imgui INTERFACE Freetype::Freetype)
  endif()
  target_link_libraries(sniper_imgui INTERFACE SDL2::SDL2 ${CMAKE_DL_LIBS})
endif()

