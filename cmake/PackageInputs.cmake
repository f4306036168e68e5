# The product's files that go into the package: by default the stand-ins, the program built
# here and the guide, texts and banner in the source tree. An empty setting takes the stand-in.
set(PACKAGE_PROGRAM $<TARGET_FILE:Orrinvale>)
set(PACKAGE_GUIDE ${CMAKE_SOURCE_DIR}/product/guide/Guide.pdf)
set(PACKAGE_LICENSE ${CMAKE_SOURCE_DIR}/Setup/resources/License.txt)
set(PACKAGE_README ${CMAKE_SOURCE_DIR}/Setup/resources/Readme.txt)
set(PACKAGE_BANNER ${CMAKE_SOURCE_DIR}/Setup/resources/Banner.bmp)
set(ORRINVALE_PROGRAM "" CACHE FILEPATH "The product's program, a Windows executable (empty: the stand-in built here)")
set(ORRINVALE_GUIDE ${PACKAGE_GUIDE} CACHE FILEPATH "The product's guide, a PDF")
set(ORRINVALE_LICENSE ${PACKAGE_LICENSE} CACHE FILEPATH "The license text")
set(ORRINVALE_README ${PACKAGE_README} CACHE FILEPATH "The readme text")
set(ORRINVALE_BANNER ${PACKAGE_BANNER} CACHE FILEPATH "The wizard's banner, a 561 x 150 24-bit bitmap")
foreach(input PROGRAM GUIDE LICENSE README BANNER)
  if(ORRINVALE_${input})
    set(PACKAGE_${input} ${ORRINVALE_${input}})
    # A missing file would stop the build only at the check's dependencies, in make's words.
    if(NOT EXISTS ${ORRINVALE_${input}})
      message(NOTICE "check-inputs: error: ${input}= / ORRINVALE_${input}: ${ORRINVALE_${input}}: no such file")
      file(REMOVE ${CMAKE_BINARY_DIR}/Setup.exe)
      message(FATAL_ERROR "The product's files are not all there")
    endif()
  endif()
endforeach()

# Every input is checked before anything is packed; the installers and the payloads wait for
# the check. A failed check leaves no Setup.exe of earlier inputs behind.
set(PACKAGE_INPUTS_CHECKED ${CMAKE_BINARY_DIR}/package-inputs.checked)
add_custom_command(OUTPUT ${PACKAGE_INPUTS_CHECKED}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_BINARY_DIR}/Setup.exe ${PACKAGE_INPUTS_CHECKED}
  COMMAND ${INPUT_CHECK_TOOL} --program ${PACKAGE_PROGRAM} --guide ${PACKAGE_GUIDE}
          --license ${PACKAGE_LICENSE} --readme ${PACKAGE_README} --banner ${PACKAGE_BANNER}
  COMMAND ${CMAKE_COMMAND} -E touch ${PACKAGE_INPUTS_CHECKED}
  DEPENDS ${PACKAGE_PROGRAM} ${PACKAGE_GUIDE} ${PACKAGE_LICENSE} ${PACKAGE_README} ${PACKAGE_BANNER}
          ${INPUT_CHECK_TOOL} buildtools
  COMMENT "Checking the product's files"
  VERBATIM)
add_custom_target(package_inputs_checked DEPENDS ${PACKAGE_INPUTS_CHECKED})

# The banner the package carries: the input's pixels under the header the package fixes (its
# image size and resolution), whatever values the drawing program wrote there.
set(PACKAGED_BANNER ${CMAKE_BINARY_DIR}/Setup/package/Banner.bmp)
add_custom_command(OUTPUT ${PACKAGED_BANNER}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Setup/package
  COMMAND ${NORMALISE_BANNER_TOOL} ${PACKAGE_BANNER} ${PACKAGED_BANNER}
  DEPENDS ${PACKAGE_BANNER} ${NORMALISE_BANNER_TOOL} buildtools package_inputs_checked
  COMMENT ""
  VERBATIM)
add_custom_target(packaged_banner DEPENDS ${PACKAGED_BANNER})
if(NOT ORRINVALE_PROGRAM)
  add_dependencies(package_inputs_checked Orrinvale)
endif()
