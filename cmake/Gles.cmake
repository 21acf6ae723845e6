# EGL and the GLES 3 headers, the same way on the desktop, in the arm64 sysroot and in the NDK.
# The renderer loads every GL entry point through EGL or SDL, so the desktop links EGL alone (no
# libOpenGL or libGL); Android links its GLESv3 as well, which the NDK's loader expects of a GLES app.
find_path(SNIPER_EGL_INCLUDE_DIR EGL/egl.h REQUIRED)
find_path(SNIPER_GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
find_library(SNIPER_EGL_LIBRARY EGL REQUIRED)
add_library(sniper_egl INTERFACE)
target_include_directories(sniper_egl SYSTEM INTERFACE ${SNIPER_EGL_INCLUDE_DIR} ${SNIPER_GLES3_INCLUDE_DIR})
target_link_libraries(sniper_egl INTERFACE ${SNIPER_EGL_LIBRARY})
if(ANDROID)
  find_library(SNIPER_GLES3_LIBRARY GLESv3 REQUIRED)
  target_link_libraries(sniper_egl INTERFACE ${SNIPER_GLES3_LIBRARY})
endif()
