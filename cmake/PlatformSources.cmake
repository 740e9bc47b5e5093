# Platform files live in src/platform/<os>/ and carry the OS suffix
# (hotkeys_x11.cpp, taskbar_win.cpp); this picks the ones for the target.
if(WIN32)
  set(ARDESIA_PLATFORM_DIR windows)
else()
  set(ARDESIA_PLATFORM_DIR linux)
endif()

function(ardesia_platform_sources out_var)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/platform/${ARDESIA_PLATFORM_DIR}/*.cpp
       ${PROJECT_SOURCE_DIR}/src/platform/${ARDESIA_PLATFORM_DIR}/*.h
       ${PROJECT_SOURCE_DIR}/src/platform/null/*.cpp
       ${PROJECT_SOURCE_DIR}/src/platform/null/*.h)
  # The private-files layer goes into the application layer's own library.
  list(FILTER _sources EXCLUDE REGEX "/private_files_[a-z]+\\.cpp$")
  set(${out_var} ${_sources} PARENT_SCOPE)
endfunction()
