# Man pages for the programs in ${pages}, gzipped as Debian wants them (-n: the same bytes
# from build to build).
find_program(VELMORIN_GZIP gzip REQUIRED)
set(man_out ${CMAKE_CURRENT_BINARY_DIR}/man)
set(man_files)
foreach(page IN LISTS pages)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1)
  add_custom_command(OUTPUT ${man_out}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${man_out}/${page}.1
    COMMAND ${VELMORIN_GZIP} -9nf ${man_out}/${page}.1
    DEPENDS ${src}
    VERBATIM)
  list(APPEND man_files ${man_out}/${page}.1.gz)
endforeach()
add_custom_target(velmorin-man ALL DEPENDS ${man_files})
install(FILES ${man_files} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
