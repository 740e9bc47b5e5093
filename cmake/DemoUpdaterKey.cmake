# The demo build trusts an updater key pair made in the build folder the first
# time CMake runs; its secret half never leaves the build folder.
set(_key_dir ${PROJECT_BINARY_DIR}/demo-keys)
if(NOT EXISTS ${_key_dir}/updater.pub)
  file(MAKE_DIRECTORY ${_key_dir})
  find_program(MINISIGN minisign REQUIRED)
  execute_process(COMMAND ${MINISIGN} -G -W -f -p ${_key_dir}/updater.pub -s ${_key_dir}/updater.key
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "minisign could not make the demo updater key")
  endif()
endif()
file(READ ${_key_dir}/updater.pub _pub_text)
execute_process(COMMAND base64 -w0 ${_key_dir}/updater.pub OUTPUT_VARIABLE ARDESIA_DEMO_PUBKEY)
string(STRIP "${ARDESIA_DEMO_PUBKEY}" ARDESIA_DEMO_PUBKEY)
set(ARDESIA_DEMO_KEY_DIR ${_key_dir})
