# The menu entry, its AppStream metainfo and the icon, for the window program.

# The entry is written at install time, so that Path= names the data folder under the prefix
# actually installed to: cmake --install --prefix, or /usr for the Debian package.
install(CODE "
  set(VELMORIN_ENTRY_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/desktop/${VELMORIN_APP_ID}.desktop.in\")
  set(VELMORIN_ENTRY_STAGE \"${CMAKE_CURRENT_BINARY_DIR}/desktop\")
  set(VELMORIN_DATA_SUBDIR \"${VELMORIN_DATA_SUBDIR}\")
  set(VELMORIN_APPLICATIONS_SUBDIR \"${CMAKE_INSTALL_DATADIR}/applications\")
")
install(SCRIPT desktop/install_entry.cmake)

install(FILES desktop/${VELMORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES icons/${VELMORIN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Rendered from the SVG (rsvg-convert -w N -h N) for menus that cannot draw SVG.
foreach(size 48 64 128 256)
  install(FILES icons/${size}x${size}/${VELMORIN_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
