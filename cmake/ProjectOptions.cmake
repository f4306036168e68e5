# The project's compile rules, for both of its builds: the cross build (the installer, its
# Windows tools and tests) and the host build (the build tools and their tests). Each target of
# ours links the set that fits it PRIVATE; the third-party code built alongside (GoogleTest)
# takes none of them.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Every target of ours, in either build: warnings are errors.
add_library(project_warnings INTERFACE)
target_compile_options(project_warnings INTERFACE -Wall -Wextra -Werror)

# The installer's code, and what the build tools share with it (the SZDD codec, the seal's
# sums): no exceptions or RTTI, and each function and datum in a section of its own, for the
# linker to drop what the installer does not call.
add_library(project_options INTERFACE)
target_link_libraries(project_options INTERFACE project_warnings)
target_compile_options(project_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti> -ffunction-sections -fdata-sections)

# Code that is most of an installation's own work, built for speed where the installer is built
# for size.
add_library(speed_options INTERFACE)
target_compile_options(speed_options INTERFACE $<$<CONFIG:MinSizeRel>:-O2>)

if(CMAKE_CROSSCOMPILING)
  # Setup.exe is built for size.
  if(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type" FORCE)
  endif()
  # The Windows version the installer, its tools and its tests are written against.
  add_library(windows_version INTERFACE)
  target_compile_definitions(windows_version INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601)
  # The installer stays small: no guards for static locals, no unwind tables.
  target_compile_options(project_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-fno-threadsafe-statics> -fno-asynchronous-unwind-tables)
  target_link_libraries(project_options INTERFACE windows_version)
  # The tools and the tests: GoogleTest and the standard library with their exceptions.
  add_library(tool_options INTERFACE)
  target_link_libraries(tool_options INTERFACE project_warnings windows_version)
else()
  # Release unless the caller chooses otherwise, with -O2 rather than CMake's -O3.
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
  endif()
  # The sanitizer build: AddressSanitizer, UBSan and the C++ library's bounds checks on every
  # target, GoogleTest included, and any finding fatal.
  option(ORRINVALE_SANITIZE "Build with AddressSanitizer, UBSan and the library's checks" OFF)
  if(ORRINVALE_SANITIZE)
    string(APPEND CMAKE_CXX_FLAGS " -O1 -g -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
           " -D_GLIBCXX_SANITIZE_VECTOR -fsanitize=address,undefined -fno-sanitize-recover=all")
  endif()
endif()
