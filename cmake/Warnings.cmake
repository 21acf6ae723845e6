add_library(sniper_warnings INTERFACE)
target_compile_options(sniper_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(SNIPER_WERROR)
  target_compile_options(sniper_warnings INTERFACE -Werror)
endif()
if(SNIPER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
