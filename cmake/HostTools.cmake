# The build tools run on the build machine: a native project of their own, built
# in the same run. Its tests join this project's, and are built only when this project's are;
# -DHOST_TOOLS_TESTING=OFF leaves them out even then (a release needs the tools alone).
include(ExternalProject)
set(host_tools_testing ${BUILD_TESTING})
if(DEFINED HOST_TOOLS_TESTING AND NOT HOST_TOOLS_TESTING)
  set(host_tools_testing OFF)
endif()

set(HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host)
set(SZDD_TOOL ${HOST_TOOLS_DIR}/szdd)
set(INPUT_CHECK_TOOL ${HOST_TOOLS_DIR}/check-inputs)
set(SEAL_TOOL ${HOST_TOOLS_DIR}/seal-image)
set(NORMALISE_BANNER_TOOL ${HOST_TOOLS_DIR}/normalise-banner)
# The tests' slow medium, built with the tests only.
set(SLOW_MEDIUM_TOOL ${HOST_TOOLS_DIR}/slow-medium)
set(REBASE_TOOL ${HOST_TOOLS_DIR}/rebase-image)

# A tree whose host tools were once configured from their own folder is configured anew.
if(EXISTS ${HOST_TOOLS_DIR}/CMakeCache.txt)
  file(STRINGS ${HOST_TOOLS_DIR}/CMakeCache.txt host_source REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
  if(NOT host_source STREQUAL "CMAKE_HOME_DIRECTORY:INTERNAL=${CMAKE_SOURCE_DIR}")
    file(REMOVE ${HOST_TOOLS_DIR}/CMakeCache.txt)
  endif()
endif()

# The host build of CMakePresets.json, with this build's choice of tests.
ExternalProject_Add(buildtools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${HOST_TOOLS_DIR}
  CMAKE_ARGS -DORRINVALE_HOST_BUILD=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=${host_tools_testing}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${SZDD_TOOL} ${INPUT_CHECK_TOOL} ${SEAL_TOOL} ${NORMALISE_BANNER_TOOL}
  USES_TERMINAL_BUILD ON)
