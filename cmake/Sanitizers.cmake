# -DARDESIA_SANITIZE=address (address+undefined), thread, or fuzz (clang:
# libFuzzer coverage with address+undefined; builds the core and tests/fuzz only)
set(ARDESIA_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or fuzz")
if(ARDESIA_SANITIZE STREQUAL "address")
  # Undefined behaviour stops the program, so the test that met it fails.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ARDESIA_SANITIZE STREQUAL "fuzz")
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ARDESIA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
