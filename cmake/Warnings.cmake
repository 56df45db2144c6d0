# Project-wide warning, floating-point and sanitizer flags.
add_compile_options(-Wall -Wextra -Wpedantic)
# The same float operations in every build: no multiply-add fused where one compiler or target would and
# another would not (GCC fuses by default wherever the target has the instruction).
add_compile_options(-ffp-contract=off)
if(RL_WERROR)
  add_compile_options(-Werror)
endif()
if(RL_SANITIZE)
  # undefined includes signed-integer-overflow; without recovery any wrapped counter ends the run there.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# Fuzz builds instrument every library for coverage; only the fuzz targets link libFuzzer's main.
if(RL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage_ignore.txt)
  add_link_options(-fsanitize=address,undefined)
endif()
