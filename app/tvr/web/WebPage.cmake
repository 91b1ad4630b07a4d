# The workbench as a web page: tvr.js, tvr.wasm and tvr.data (fonts, help,
# examples and key files) beside index.html, all in the build's top folder,
# ready for any static file server.
set(page_dir ${CMAKE_BINARY_DIR})
set_target_properties(tvr PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${page_dir})

# The fonts of the Debian packages the desktop build reads them from, packed
# where the font search looks; the bitmap font uncompressed (no zlib here).
find_file(TAVREL_BITMAP_FONT_GZ Lat15-VGA8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(TAVREL_STROKE_FONT_DIR rowmant.jhf PATHS /usr/share/hershey-fonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(font_dir ${CMAKE_CURRENT_BINARY_DIR}/web-fonts)
set(bitmap_font ${font_dir}/Lat15-VGA8.psf)
add_custom_command(OUTPUT ${bitmap_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  COMMAND gzip -dc < ${TAVREL_BITMAP_FONT_GZ} > ${bitmap_font}
  DEPENDS ${TAVREL_BITMAP_FONT_GZ})
add_custom_target(tvr_web_fonts DEPENDS ${bitmap_font})
add_dependencies(tvr tvr_web_fonts)

# The page's working folder: the heating example, the help file and the key
# files at its top, every example below it.
set(home /tavrel)
set(examples ${PROJECT_SOURCE_DIR}/examples)
file(GLOB heating_files CONFIGURE_DEPENDS ${examples}/heating/*)
file(GLOB key_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/keys/*.key)
set(packed
  ${bitmap_font}@/usr/share/consolefonts/Lat15-VGA8.psf
  ${TAVREL_STROKE_FONT_DIR}/rowmant.jhf@/usr/share/hershey-fonts/rowmant.jhf
  ${TAVREL_STROKE_FONT_DIR}/futural.jhf@/usr/share/hershey-fonts/futural.jhf
  ${CMAKE_CURRENT_LIST_DIR}/../tvr.hlp@${home}/tvr.hlp
  ${examples}@${home}/examples)
foreach(file IN LISTS heating_files key_files)
  get_filename_component(name ${file} NAME)
  list(APPEND packed ${file}@${home}/${name})
endforeach()
# SHELL: keeps the repeated option from being merged into one.
list(TRANSFORM packed PREPEND "SHELL:--preload-file ")

target_link_options(tvr PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,ENV,callMain
  -sINVOKE_RUN=0 -sEXIT_RUNTIME
  ${packed})
set_property(TARGET tvr APPEND PROPERTY LINK_DEPENDS ${heating_files} ${key_files}
  ${CMAKE_CURRENT_LIST_DIR}/../tvr.hlp ${bitmap_font})

# The page itself, and the guide it links to.
set(page_files)
foreach(file ${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_CURRENT_LIST_DIR}/page.js ${PROJECT_SOURCE_DIR}/docs/guide.md)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${page_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${page_dir}/${name} DEPENDS ${file})
  list(APPEND page_files ${page_dir}/${name})
endforeach()
add_custom_target(tvr_web_page DEPENDS ${page_files})
add_dependencies(tvr tvr_web_page)
