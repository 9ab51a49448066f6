# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh staging folder, as a package build does:
#   cmake -DBUILD_DIR=... -DSTAGE=... -P stageInstall.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
