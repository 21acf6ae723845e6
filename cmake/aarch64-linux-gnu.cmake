# Cross-build for 64-bit ARM Linux with clang against a Debian arm64 sysroot (scripts/arm64-sysroot.sh
# makes one). The tests run under qemu-user:
#   cmake --preset arm64 -DSNIPER_ARM64_SYSROOT=/path/to/sysroot
# or with SNIPER_ARM64_SYSROOT set in the environment.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT SNIPER_ARM64_SYSROOT)
  set(SNIPER_ARM64_SYSROOT "$ENV{SNIPER_ARM64_SYSROOT}")
endif()
if(NOT SNIPER_ARM64_SYSROOT OR NOT EXISTS "${SNIPER_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "SNIPER_ARM64_SYSROOT must name an arm64 sysroot (scripts/arm64-sysroot.sh makes one)")
endif()
set(SNIPER_ARM64_SYSROOT "${SNIPER_ARM64_SYSROOT}" CACHE PATH "Debian arm64 sysroot")
set(CMAKE_SYSROOT "${SNIPER_ARM64_SYSROOT}")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld")

set(CMAKE_FIND_ROOT_PATH "${SNIPER_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${SNIPER_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${SNIPER_ARM64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${SNIPER_ARM64_SYSROOT}")

# Test programs (and gtest's test discovery) run under qemu-user with the sysroot's loader and libraries.
find_program(SNIPER_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${SNIPER_QEMU_AARCH64};-L;${SNIPER_ARM64_SYSROOT}")
