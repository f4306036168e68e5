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

ExternalProject_Add(buildtools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/buildtools
  BINARY_DIR ${HOST_TOOLS_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=${host_tools_testing}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${SZDD_TOOL} ${INPUT_CHECK_TOOL} ${SEAL_TOOL} ${NORMALISE_BANNER_TOOL}
  USES_TERMINAL_BUILD ON)
