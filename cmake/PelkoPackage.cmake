# The Debian packages (scripts/package.sh): "tavrinpelko", the client with its desktop entry,
# icons, AppStream metainfo and translations, and "tavrin-shopserver", the reference shop
# server with its systemd unit. Each install() rule names its component, client or server.
#
# The client finds its translations in translations/ beside the program and its pictures in
# ../images, so a package keeps them together below PELKO_CLIENT_DIR (lib/tavrinpelko/ under
# /usr) and links the program into bin/.

set(PELKO_ICON_SIZES 16 24 32 48 64 128)

# Desktop entry, metainfo and the program's link into bin/.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/client/tavrinpelko.desktop
    DESTINATION share/applications COMPONENT client)
configure_file(${CMAKE_SOURCE_DIR}/packaging/client/de.orvanta.tavrinpelko.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/de.orvanta.tavrinpelko.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/de.orvanta.tavrinpelko.metainfo.xml
    DESTINATION share/metainfo COMPONENT client)
if(NOT PELKO_CLIENT_DIR STREQUAL "")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/bin)
    file(CREATE_LINK ../${PELKO_CLIENT_DIR}bin/tavrinpelko
        ${CMAKE_BINARY_DIR}/packaging/bin/tavrinpelko SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/bin/tavrinpelko DESTINATION bin COMPONENT client)
endif()

# The icon in the hicolor theme's sizes, scaled from the client's picture.
find_program(PELKO_CONVERT convert)
if(PELKO_CONVERT)
    set(icons)
    foreach(size IN LISTS PELKO_ICON_SIZES)
        set(icon ${CMAKE_BINARY_DIR}/packaging/icons/${size}/tavrinpelko.png)
        add_custom_command(OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}
            COMMAND ${PELKO_CONVERT} ${CMAKE_SOURCE_DIR}/images/tavrin.png -resize ${size}x${size}
                -strip ${icon}
            DEPENDS ${CMAKE_SOURCE_DIR}/images/tavrin.png VERBATIM)
        list(APPEND icons ${icon})
        install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps
            COMPONENT client)
    endforeach()
    add_custom_target(pelko_icons ALL DEPENDS ${icons})
else()
    message(STATUS "ImageMagick's convert is missing: no icons for the package")
endif()

# The server: unit, options file, maintainer scripts that add its system user.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/server/tavrin-shopserver.service
    DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/server/tavrin-shopserver.default
    DESTINATION /etc/default RENAME tavrin-shopserver COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvanta")
set(CPACK_PACKAGE_CONTACT "Orvanta <support@orvanta.example>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME tavrinpelko)
set(CPACK_COMPONENT_CLIENT_DESCRIPTION
    "Ordering client for the customers of a Tavrin shop server\n Look articles up by number, barcode, CSV file or parts-catalogue cart, see\n prices, stock and price tiers, and send orders and offer requests.")
# Loaded at run time, so dpkg-shlibdeps cannot see them: the platform plugins, and the
# keyring for the stored passwords.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_CLIENT_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION x11)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME tavrin-shopserver)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Reference shop server for Tavrin pelko\n Answers the client's requests from one SQLite database, with commands to\n manage customers, import the catalogue from CSV files and back up the database.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/packaging/server/postinst
    ${CMAKE_SOURCE_DIR}/packaging/server/prerm
    ${CMAKE_SOURCE_DIR}/packaging/server/postrm
    ${CMAKE_SOURCE_DIR}/packaging/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
