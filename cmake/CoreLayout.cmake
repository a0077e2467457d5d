# Writes OUT, a header that names the layout of the core's and the platform's types by the digest
# of their headers (found under SOURCE). The program and the windows module each link a copy of
# the core and compare the two digests before a session made by the one is used by the other: a
# program and a module of two different builds (as in the middle of an upgrade) do not agree.
file(GLOB_RECURSE headers "${SOURCE}/src/core/*.h" "${SOURCE}/src/platform/*.h")
list(SORT headers)
set(digests "")
foreach(header IN LISTS headers)
  file(SHA256 "${header}" digest)
  string(APPEND digests "${digest}")
endforeach()
string(SHA256 layout "${digests}")
set(text "#pragma once\n// Made by cmake/CoreLayout.cmake at the build.\n#define NATALIUM_CORE_LAYOUT \"${layout}\"\n")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
# Written only when it changed, so that a build after an unrelated edit compiles nothing anew.
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
