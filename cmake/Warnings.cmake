# Our own code: warnings as errors, no exceptions or RTTI (the installer stays small),
# ANSI Win32. Each of our targets links it PRIVATE: the tests, built with GoogleTest and
# its exceptions, use our libraries without taking these.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE
  -Wall -Wextra -Werror
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>
  -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables)
target_compile_definitions(project_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601)
