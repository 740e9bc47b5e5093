# The WebView2 SDK, used as NuGet ships it: scripts/setup-windows.sh restores
# the package pinned in third_party/webview2/webview2.csproj into
# build-win/nuget. Its headers are used unchanged; the two shims mingw-w64
# needs (EventToken.h and the interfaces' identifiers) are generated from
# them at build time. WebView2Loader.dll ships beside the program.
file(STRINGS ${PROJECT_SOURCE_DIR}/third_party/webview2/webview2.csproj _webview2_line
     REGEX "Include=\"Microsoft.Web.WebView2\"")
string(REGEX REPLACE ".*Version=\"\\[([0-9.]+)\\]\".*" "\\1" ARDESIA_WEBVIEW2_VERSION
       "${_webview2_line}")
set(ARDESIA_WEBVIEW2_DIR
    "${PROJECT_SOURCE_DIR}/build-win/nuget/microsoft.web.webview2/${ARDESIA_WEBVIEW2_VERSION}"
    CACHE PATH "The restored Microsoft.Web.WebView2 package")
set(_webview2_native ${ARDESIA_WEBVIEW2_DIR}/build/native)
if(NOT EXISTS ${_webview2_native}/include/WebView2.h)
  message(FATAL_ERROR "The WebView2 SDK ${ARDESIA_WEBVIEW2_VERSION} is not in "
                      "${ARDESIA_WEBVIEW2_DIR}: run scripts/setup-windows.sh")
endif()
set(ARDESIA_WEBVIEW2_LOADER ${_webview2_native}/x64/WebView2Loader.dll)

find_program(ARDESIA_PYTHON /usr/bin/python3 python3 REQUIRED)
set(_webview2_shims ${PROJECT_BINARY_DIR}/webview2-shims)
add_custom_command(
  OUTPUT ${_webview2_shims}/EventToken.h ${_webview2_shims}/webview2_uuids.h
  COMMAND ${ARDESIA_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/webview2/make_shims.py
          ${_webview2_native}/include/WebView2.h ${_webview2_shims}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/webview2/make_shims.py ${_webview2_native}/include/WebView2.h
  COMMENT "Generating the mingw-w64 shims of WebView2.h")
add_custom_target(webview2_shims DEPENDS ${_webview2_shims}/EventToken.h
                                         ${_webview2_shims}/webview2_uuids.h)

# The runtime version this SDK was made for, read from the SDK (not included:
# its options helper needs WRL); our own options object asks for it.
file(STRINGS ${_webview2_native}/include/WebView2EnvironmentOptions.h _webview2_target_line
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
string(REGEX REPLACE ".*L\"([0-9.]+)\".*" "\\1" ARDESIA_WEBVIEW2_TARGET_VERSION
       "${_webview2_target_line}")
if(NOT ARDESIA_WEBVIEW2_TARGET_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "No CORE_WEBVIEW_TARGET_PRODUCT_VERSION in the WebView2 SDK's headers")
endif()

add_library(ardesia_webview2 INTERFACE)
add_dependencies(ardesia_webview2 webview2_shims)
target_include_directories(ardesia_webview2 SYSTEM INTERFACE ${_webview2_shims}
                                                              ${_webview2_native}/include)
target_link_libraries(ardesia_webview2 INTERFACE uuid ole32 oleaut32 shlwapi)
target_compile_definitions(ardesia_webview2 INTERFACE
                           ARDESIA_WEBVIEW2_TARGET_VERSION=L"${ARDESIA_WEBVIEW2_TARGET_VERSION}")
