# Installs the build under STAGE_DIR (as DESTDIR) with the prefix /opt/tavrel,
# as make install does (stripped), then checks the installed files, that the
# installed programs carry no symbols while the built ones keep theirs, and
# runs the installed tools. Usage:
#   cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DREADELF=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
set(prefix /opt/tavrel)
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${status}")
endif()

set(root ${STAGE_DIR}${prefix})
foreach(file bin/tvrsim share/man/man1/tvrsim.1 bin/tvr share/man/man1/tvr.1 share/tavrel/tvr.hlp
             share/tavrel/examples/heating/heating.sys
             share/tavrel/examples/heating/tvr.cfg share/tavrel/examples/datatable/heating_curve.sys
             share/applications/tavrel.desktop share/icons/hicolor/64x64/apps/tavrel.png
             share/icons/hicolor/128x128/apps/tavrel.png share/icons/hicolor/256x256/apps/tavrel.png)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The desktop entry starts the installed program by name with its icon, and
# passes the desktop's own check where that is installed.
file(READ ${root}/share/applications/tavrel.desktop entry)
foreach(line "Exec=tvr %F" "Icon=tavrel" "Type=Application")
  string(FIND "${entry}" "\n${line}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry has no line ${line}")
  endif()
endforeach()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${root}/share/applications/tavrel.desktop
                  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${report}")
  endif()
endif()
# Each icon is a square PNG of its size (width and height in the IHDR chunk).
foreach(size 64 128 256)
  file(READ ${root}/share/icons/hicolor/${size}x${size}/apps/tavrel.png header LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" digits)
  while(digits LESS 8)
    string(PREPEND hex "0")
    string(LENGTH "${hex}" digits)
  endwhile()
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
    message(FATAL_ERROR "icon ${size}x${size} is no ${size}x${size} PNG: ${header}")
  endif()
endforeach()

# The section names of an ELF file, as readelf lists them.
function(elf_sections file result)
  execute_process(COMMAND ${READELF} -S -W ${file} RESULT_VARIABLE status OUTPUT_VARIABLE table)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${file}")
  endif()
  string(REGEX MATCHALL "\\] \\.[a-z_.]+" names "${table}")
  list(TRANSFORM names REPLACE "\\] " "")
  set(${result} ${names} PARENT_SCOPE)
endfunction()

foreach(program tvr tvrsim)
  elf_sections(${root}/bin/${program} installed)
  foreach(section .symtab .debug_info)
    if(${section} IN_LIST installed)
      message(FATAL_ERROR "the installed ${program} is not stripped: it has ${section}")
    endif()
  endforeach()
  elf_sections(${BUILD_DIR}/app/${program}/${program} built)
  if(NOT .symtab IN_LIST built)
    message(FATAL_ERROR "the built ${program} lost its symbols")
  endif()
endforeach()

execute_process(COMMAND ${root}/bin/tvr --version
                RESULT_VARIABLE status OUTPUT_VARIABLE version)
if(NOT status EQUAL 0 OR NOT version MATCHES "^tvr \\(Tavrel\\) [0-9.]+\n$")
  message(FATAL_ERROR "the installed tvr failed (${status}): ${version}")
endif()
execute_process(COMMAND ${root}/bin/tvrsim -n 3 ${root}/share/tavrel/examples/heating/heating.sys
                RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT trace MATCHES "^step,time,")
  message(FATAL_ERROR "the installed tvrsim failed (${status}): ${errors}")
endif()
file(REMOVE_RECURSE ${STAGE_DIR})
