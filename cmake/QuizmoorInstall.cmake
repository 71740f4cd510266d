# What `cmake --install` puts under the prefix: the program, the CLI, the
# application library beside them in a private folder, and the desktop
# integration files in their freedesktop.org places. Included after src/, so
# the targets exist.
include(GNUInstallDirs)

set(QUIZMOOR_APP_ID io.github.quizmoor.Quizmoor)
# Only the program loads quizmoor-app, so it lives in a folder of its own
# rather than among the system's libraries; the program finds it relative to
# itself, which works from any prefix and from a DESTDIR staging folder.
set(QUIZMOOR_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/quizmoor)

set_target_properties(quizmoor-app PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
file(RELATIVE_PATH _quizmoor_bin_to_lib
    /${CMAKE_INSTALL_BINDIR} /${QUIZMOOR_PRIVATE_LIBDIR})
set_target_properties(quizmoor PROPERTIES
    INSTALL_RPATH "$ORIGIN/${_quizmoor_bin_to_lib}")

install(TARGETS quizmoor quizmoor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# No headers are installed, so no development symlink either.
install(TARGETS quizmoor-app LIBRARY DESTINATION ${QUIZMOOR_PRIVATE_LIBDIR} NAMELINK_SKIP)

set(_quizmoor_linux ${PROJECT_SOURCE_DIR}/data/linux)
install(FILES ${_quizmoor_linux}/${QUIZMOOR_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_quizmoor_linux}/${QUIZMOOR_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_quizmoor_linux}/${QUIZMOOR_APP_ID}.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${_quizmoor_linux}/icons/${QUIZMOOR_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS QUIZMOOR_ICON_SIZES)
    install(FILES ${_quizmoor_linux}/icons/png/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${QUIZMOOR_APP_ID}.png)
endforeach()
