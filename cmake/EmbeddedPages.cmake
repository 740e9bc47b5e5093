# The embedded pages ("avvio/"): one list for both programs. The Qt program
# carries them as Qt resources, the Windows program as RCDATA resources named
# by their file names, from the script written here.
set(ARDESIA_EMBEDDED_PAGES index.html lettore.html menu.html bridge.js page_api.js)

foreach(_page ${ARDESIA_EMBEDDED_PAGES})
  # The shells ask only for plain lower-case names (base/embedded_pages.h).
  if(NOT _page MATCHES "^[a-z0-9_-][a-z0-9_.-]*$")
    message(FATAL_ERROR "embedded page ${_page}: only lower-case plain file names are served")
  endif()
endforeach()

# Writes `out_file`, a resource script with one RCDATA resource per page.
function(ardesia_embedded_pages_rc out_file)
  set(_script "// Written by cmake/EmbeddedPages.cmake: the embedded pages, by file name.\n")
  foreach(_page ${ARDESIA_EMBEDDED_PAGES})
    string(APPEND _script "${_page} RCDATA \"${PROJECT_SOURCE_DIR}/avvio/${_page}\"\n")
  endforeach()
  file(GENERATE OUTPUT ${out_file} CONTENT "${_script}")
  foreach(_page ${ARDESIA_EMBEDDED_PAGES})
    set_property(SOURCE ${out_file} APPEND PROPERTY OBJECT_DEPENDS
                 ${PROJECT_SOURCE_DIR}/avvio/${_page})
  endforeach()
endfunction()
