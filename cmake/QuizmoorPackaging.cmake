# `cpack -G DEB` builds quizmoor_<version>_<arch>.deb from the install rules.
# A package always installs under /usr; configure with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/package does) so the library folder
# follows Debian's multiarch layout too (lib/<multiarch>/quizmoor).
set(CPACK_PACKAGE_NAME quizmoor)
set(CPACK_PACKAGE_VENDOR "The Quizmoor developers")
set(CPACK_PACKAGE_CONTACT "The Quizmoor developers <quizmoor@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exam builder and simulator")
# Wrapped by hand: the control file keeps the lines as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quizmoor builds, imports, takes and reviews exams made of single-choice,"
    "multiple-choice, true/false and drag-and-drop-on-a-picture questions."
    "Authors build an exam or import a plain-text question bank; candidates"
    "take timed, full-screen exams; every attempt is scored and kept."
    ""
    "quizmoor-cli converts and checks question files and exports the stored"
    "results.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/quizmoor/quizmoor")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds quizmoor-app in the package itself through the
# program's RUNPATH, so only the system libraries become dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the fonts are opened by path at start-up
# (gui/widgets/Icons.cpp). The xcb platform and the jpeg and gif readers come
# with libqt6gui6, png and bmp are built into it, so no plugin package is
# needed; Wayland sessions run natively with qt6-wayland, through Xwayland
# without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-roboto-unhinted, fonts-material-design-icons-iconfont")
# The shared results database is reached through Qt's PostgreSQL driver, a
# plugin dpkg-shlibdeps cannot see; without it the database stays off.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
