# Installs the build under STAGE_DIR (as DESTDIR) with the prefix /opt/tavrel,
# then checks the installed files and runs the installed tool on the
# installed example. Usage: cmake -DBUILD_DIR=... -DSTAGE_DIR=... -P CheckInstall.cmake
set(prefix /opt/tavrel)
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()

set(root ${STAGE_DIR}${prefix})
foreach(file bin/tvrsim share/man/man1/tvrsim.1 bin/tvr share/man/man1/tvr.1 share/tavrel/tvr.hlp
             share/tavrel/examples/heating/heating.sys
             share/tavrel/examples/heating/tvr.cfg share/tavrel/examples/datatable/heating_curve.sys)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

execute_process(COMMAND ${root}/bin/tvrsim -n 3 ${root}/share/tavrel/examples/heating/heating.sys
                RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT trace MATCHES "^step,time,")
  message(FATAL_ERROR "the installed tvrsim failed (${status}): ${errors}")
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
