function(ardesia_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Wold-style-cast)
  if(ARDESIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
