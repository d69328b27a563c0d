# The Debian package: `cpack -G DEB` in the build folder makes velmora_<version>_amd64.deb of
# everything `cmake --install` puts in place, installed under /usr. Library dependencies are read
# from the binaries by dpkg-shlibdeps. Named by hand, because nothing links them: the CJK font the
# window's Japanese texts need, and the hicolor theme whose index lets desktops and Qt find the icon.
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Tessaline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four-operator FM synthesizer played from the computer keyboard")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora is a real-time, polyphonic, four-operator FM software synthesizer. The computer keyboard \
plays notes of the tone being edited; tones are edited with sliders and boxes, shown in a waveform \
scope, and saved as files. velmora-render renders notes and scores offline into WAV files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tessaline <velmora@tessaline.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tessaline.org/velmora/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, hicolor-icon-theme")

include(CPack)
