#!/usr/bin/env bash
# Runs a command, a configuration or a build of the project's, without what CMake would take
# from the caller's environment into it: compilers, their flags and a toolchain file. A
# developer's or a packager's exported CC or LDFLAGS would otherwise reach the cross build or
# the build tools and change or break them.
#   buildtools/project-env.sh COMMAND [ARGUMENT...]
exec env -u CMAKE_TOOLCHAIN_FILE -u CC -u CXX -u CFLAGS -u CXXFLAGS -u LDFLAGS -u RCFLAGS "$@"
