# GCC and Clang: the native build, the mingw cross build and the fuzz build.
function(ardesia_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wnon-virtual-dtor -Wold-style-cast)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # GCC 12 warns falsely on std::string concatenation once it is inlined at
    # -O3 (its bug 105329); the mingw cross build trips it.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ARDESIA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Qt's inline code uses C-style casts: targets that include Qt headers let
# them pass.
function(ardesia_allow_old_style_casts target)
  target_compile_options(${target} PRIVATE -Wno-old-style-cast)
endfunction()
