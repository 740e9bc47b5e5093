# -DARDESIA_SANITIZE=address (address+undefined) or -DARDESIA_SANITIZE=thread
set(ARDESIA_SANITIZE "" CACHE STRING "Sanitizer build: address or thread")
if(ARDESIA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(ARDESIA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
