# Man pages of the programs in ${pages}, gzipped; their names are added to ${gzipped}.
foreach(page IN LISTS pages)
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
  velmorin_gzip(${CMAKE_CURRENT_SOURCE_DIR}/man/${page}.1 ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND gzipped ${gz})
endforeach()
