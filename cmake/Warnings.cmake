# Project-wide warning and sanitizer flags.
add_compile_options(-Wall -Wextra -Wpedantic)
if(RL_WERROR)
  add_compile_options(-Werror)
endif()
if(RL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
