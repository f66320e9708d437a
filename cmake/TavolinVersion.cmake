# SPDX-License-Identifier: Apache-2.0
# The version the programs report: TAVOLIN_VERSION when given (a packager sets it), else what
# git describe says of the checked-out tree, else the project version. Read once at configure
# time, so a build never depends on the time or the folder it runs in.
set(TAVOLIN_VERSION "" CACHE STRING "Version the programs report (default: git describe)")
if(NOT TAVOLIN_VERSION)
  set(TAVOLIN_VERSION_FOUND "${PROJECT_VERSION}")
  find_package(Git QUIET)
  if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" describe --tags --always
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND described)
      # Without a tag, describe gives only the commit: keep the project version in front.
      if(described MATCHES "^[0-9a-f]+$")
        set(TAVOLIN_VERSION_FOUND "${PROJECT_VERSION}+g${described}")
      else()
        string(REGEX REPLACE "^v" "" TAVOLIN_VERSION_FOUND "${described}")
      endif()
    endif()
  endif()
else()
  set(TAVOLIN_VERSION_FOUND "${TAVOLIN_VERSION}")
endif()
message(STATUS "Tavolin version: ${TAVOLIN_VERSION_FOUND}")
