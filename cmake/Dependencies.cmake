# The application layer's libraries as imported targets: ardesia::json,
# ardesia::sodium, ardesia::utf8proc. On Linux they come from pkg-config; on
# Windows (the mingw cross build, build-win/deps) they are found by name.
find_package(Threads REQUIRED)

find_package(nlohmann_json 3 QUIET)
if(nlohmann_json_FOUND)
  add_library(ardesia::json ALIAS nlohmann_json::nlohmann_json)
else()
  find_path(ARDESIA_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
  add_library(ardesia_json INTERFACE)
  target_include_directories(ardesia_json SYSTEM INTERFACE ${ARDESIA_JSON_INCLUDE})
  add_library(ardesia::json ALIAS ardesia_json)
endif()

if(WIN32)
  # Static libraries: their headers must not expect a DLL. Names after `define`
  # are other names the library goes by.
  function(ardesia_static_library target header name define)
    find_path(${target}_INCLUDE ${header} REQUIRED)
    find_library(${target}_LIBRARY NAMES ${name} lib${name} ${ARGN} REQUIRED)
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE ${${target}_INCLUDE})
    target_link_libraries(${target} INTERFACE ${${target}_LIBRARY})
    target_compile_definitions(${target} INTERFACE ${define})
  endfunction()
  ardesia_static_library(ardesia_sodium sodium.h sodium SODIUM_STATIC)
  ardesia_static_library(ardesia_utf8proc utf8proc.h utf8proc UTF8PROC_STATIC)
  add_library(ardesia::sodium ALIAS ardesia_sodium)
  add_library(ardesia::utf8proc ALIAS ardesia_utf8proc)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
  add_library(ardesia::sodium ALIAS PkgConfig::SODIUM)
  add_library(ardesia::utf8proc ALIAS PkgConfig::UTF8PROC)
endif()
