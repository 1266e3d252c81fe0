# The menu entry, its AppStream metainfo and the icon, for the window program.

# The entry names no working folder (no Path=): the window finds the directory file by the
# places' rule, the administrator's setting among them, wherever the desktop starts it.
install(FILES desktop/${VELMORIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The directory file's type; the desktop's trigger (update-mime-database) takes it in.
install(FILES desktop/${VELMORIN_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${VELMORIN_APP_ID}.xml)

install(FILES desktop/${VELMORIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES icons/${VELMORIN_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Rendered from the SVG (rsvg-convert -w N -h N) for menus that cannot draw SVG.
foreach(size 48 64 128 256)
  install(FILES icons/${size}x${size}/${VELMORIN_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
