add_library(sniper_warnings INTERFACE)
target_compile_options(sniper_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
# -Wshadow=local is GCC's; clang's nearest, -Wshadow, also reports members and globals.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(sniper_warnings INTERFACE -Wshadow=local)
endif()
if(SNIPER_WERROR)
  target_compile_options(sniper_warnings INTERFACE -Werror)
endif()

# Results must not depend on the compiler or the processor: no fused multiply-add where the source
# says a multiply and an add (arm64 has FMA everywhere and clang contracts by default, which moves
# vertices and flips thin triangles of the generated meshes).
add_compile_options(-ffp-contract=off)

# float-cast-overflow is not part of "undefined": a float too large for its integer is caught too.
if(SNIPER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
# The fuzz targets' coverage instrumentation, on every library they link.
if(SNIPER_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# GCC 12 at -O2 reports moves of std::variant alternatives as maybe-uninitialized and some string
# concatenations and literal assignments as overlapping (both compiler faults, fixed in GCC 13). Files
# that move engine::Value around a lot, or that the second fault hits, opt out of both with this.
function(sniper_gcc12_value_workaround)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      PROPERTIES COMPILE_OPTIONS "-Wno-maybe-uninitialized;-Wno-restrict")
  endif()
endfunction()
