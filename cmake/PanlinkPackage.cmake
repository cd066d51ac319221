# The Debian package (cpack -G DEB in the build folder): panlink, panlink-cli and panlink-sim with the data
# they read beside them in /opt/panlink, links to them in /usr/bin, the desktop entry and the icon. The
# programs find their data in their own folder, which the links resolve to. Included by the top-level
# CMakeLists.txt once the programs are declared.

if(NOT PANLINK_WITH_QT OR NOT PANLINK_BUILD_DATA OR CMAKE_CROSSCOMPILING)
    return()
endif()

set(program_folder opt/panlink)
install(TARGETS panlink panlink-cli panlink-sim RUNTIME DESTINATION ${program_folder})
if(TARGET panlink-sounds)
    install(TARGETS panlink-sounds LIBRARY DESTINATION ${program_folder})
endif()
set(installed_data)
foreach(name tarn1.dfc tarn2.dfc tarn3.dfc vela0.dfc mira2.dfc tarnv2.wzr tarnv3.wzr tarnv4.wzr tarnv5.wzr tarnv6.wzr
        Velav1.wzr mirav2_3.wzr mirav4.wzr Gatra.wzr modem.ini)
    list(APPEND installed_data "${PANLINK_DATA_OUTPUT_DIR}/${name}")
endforeach()
install(FILES ${installed_data} DESTINATION ${program_folder})
install(FILES "${PROJECT_SOURCE_DIR}/data/help/index.html" DESTINATION ${program_folder}/help)
# The English text module, taken by "panlink --lang en".
install(FILES "${PANLINK_DATA_OUTPUT_DIR}/translations/panlink_en.qm" DESTINATION ${program_folder}/translations)

# Relative links, so that the package unpacked anywhere (dpkg -x) runs from where it lies.
set(links "${CMAKE_BINARY_DIR}/package-links")
file(MAKE_DIRECTORY "${links}")
foreach(program panlink panlink-cli panlink-sim)
    file(CREATE_LINK "../../${program_folder}/${program}" "${links}/${program}" SYMBOLIC)
    install(FILES "${links}/${program}" DESTINATION usr/bin)
endforeach()
install(FILES "${CMAKE_CURRENT_LIST_DIR}/panlink.desktop" DESTINATION usr/share/applications)
install(FILES "${PROJECT_SOURCE_DIR}/installer/ui/resources/panlink.svg" DESTINATION usr/share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME panlink)
set(CPACK_PACKAGE_VENDOR Orvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service and configuration program for Orvex alarm panels")
set(CPACK_PACKAGE_DESCRIPTION "Reads, edits, saves and writes back the configuration of Orvex Tarn, Mira and \
Vela alarm panels and of the Gatra, Hubra and Radex accessories over a serial cable or a modem session; with the \
headless panlink-cli and the device simulator panlink-sim.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvex <panlink@orvex.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The libraries come from dpkg-shlibdeps; the windows need a platform plugin, which no program links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
