# Installing Quorvel like any Linux desktop program: the two programs, the
# image library, the menu entry, icons, AppStream metadata, manual pages and
# licences, and the Debian package made from that tree by CPack.
#
# Included from the top-level CMakeLists.txt (not added as a subdirectory), so
# that the generated icons can be compiled into the window program.

include(GNUInstallDirs)

set(QUORVEL_APP_ID io.github.quorvel.Quorvel)
set(QUORVEL_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(QUORVEL_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
# The bridge looks for the library here, relative to the programs' bin/.
set(QUORVEL_INSTALL_EXTLIB_DIR lib/quorvel/extlib)

# ---- icon: the SVG is the source, the PNG sizes are rendered at build time
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(QUORVEL_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/${QUORVEL_APP_ID}.svg)
set(QUORVEL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(QUORVEL_ICON_PNGS)
foreach(size ${QUORVEL_ICON_SIZES})
  list(APPEND QUORVEL_ICON_PNGS ${QUORVEL_GENERATED_DIR}/icons/${size}x${size}/apps/${QUORVEL_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${QUORVEL_ICON_PNGS}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tools/icons/render-icons.sh ${QUORVEL_ICON_SVG}
          ${QUORVEL_GENERATED_DIR}/icons
  DEPENDS ${QUORVEL_ICON_SVG} ${CMAKE_CURRENT_SOURCE_DIR}/tools/icons/render-icons.sh
  COMMENT "Rendering the application icon"
  VERBATIM)

# The window shows the icon too, also when it is not installed in a theme.
set(QUORVEL_WINDOW_ICONS)
foreach(size 16 32 48 64 128 256)
  set(png ${QUORVEL_GENERATED_DIR}/icons/${size}x${size}/apps/${QUORVEL_APP_ID}.png)
  set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS icons/${size}.png)
  list(APPEND QUORVEL_WINDOW_ICONS ${png})
endforeach()
qt_add_resources(quorvel quorvel_icons PREFIX "/" FILES ${QUORVEL_WINDOW_ICONS})

# ---- manual pages, made from the programs' own --help and --version, so that
# a new option appears in the page by itself
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(QUORVEL_MAN_PAGES)
foreach(program quorvel quorvel-batch)
  set(page ${QUORVEL_GENERATED_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_GENERATED_DIR}/man
    # Run by name from PATH, so the page shows "quorvel-batch", not a build path.
    COMMAND ${CMAKE_COMMAND} -E env "PATH=$<TARGET_FILE_DIR:${program}>:$ENV{PATH}" QT_QPA_PLATFORM=offscreen
            ${HELP2MAN} --no-info --section=1 --include=${QUORVEL_PACKAGING_DIR}/man/${program}.h2m
            --output=${page} ${program}
    COMMAND ${GZIP} -9 -n -f ${page}
    DEPENDS ${program} ${QUORVEL_PACKAGING_DIR}/man/${program}.h2m
    COMMENT "Making the manual page ${program}(1)"
    VERBATIM)
  list(APPEND QUORVEL_MAN_PAGES ${page}.gz)
endforeach()

# ---- the photo types the file manager may open with Quorvel
# The one list for the desktop entry's MimeType and the metadata's mediatypes.
# It names the MIME types of the file name extensions the import takes
# (PhotoFormats); install.DesktopEntry.* fails when the two differ, so a new
# input format is added here as well.
set(QUORVEL_MIME_TYPES image/jpeg image/heic image/heif image/png image/tiff image/webp
    image/x-canon-cr2 image/x-canon-cr3 image/x-nikon-nef image/x-sony-arw image/x-fuji-raf
    image/x-panasonic-rw2 image/x-olympus-orf image/x-pentax-pef image/x-adobe-dng)
list(JOIN QUORVEL_MIME_TYPES ";" QUORVEL_DESKTOP_MIME_TYPES)
string(APPEND QUORVEL_DESKTOP_MIME_TYPES ";")
set(QUORVEL_METAINFO_MEDIATYPES)
foreach(type ${QUORVEL_MIME_TYPES})
  list(APPEND QUORVEL_METAINFO_MEDIATYPES "    <mediatype>${type}</mediatype>")
endforeach()
list(JOIN QUORVEL_METAINFO_MEDIATYPES "\n" QUORVEL_METAINFO_MEDIATYPES)

# ---- desktop entry; AppStream metadata carries the release of the project's version
configure_file(${QUORVEL_PACKAGING_DIR}/${QUORVEL_APP_ID}.desktop.in
               ${QUORVEL_GENERATED_DIR}/${QUORVEL_APP_ID}.desktop @ONLY)
configure_file(${QUORVEL_PACKAGING_DIR}/${QUORVEL_APP_ID}.metainfo.xml.in
               ${QUORVEL_GENERATED_DIR}/${QUORVEL_APP_ID}.metainfo.xml @ONLY)

# ---- the package's change log, in Debian's format, dated on the release day
set(CPACK_PACKAGE_CONTACT "The Quorvel developers <quorvel@users.noreply.github.com>")
execute_process(COMMAND date -u -R -d "${QUORVEL_RELEASE_DATE} 00:00"
                OUTPUT_VARIABLE QUORVEL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${QUORVEL_PACKAGING_DIR}/changelog.in ${QUORVEL_GENERATED_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${QUORVEL_GENERATED_DIR}/changelog.gz
  COMMAND ${GZIP} -9 -n -f -k ${QUORVEL_GENERATED_DIR}/changelog
  DEPENDS ${QUORVEL_GENERATED_DIR}/changelog
  VERBATIM)

add_custom_target(quorvel_desktop_files ALL
  DEPENDS ${QUORVEL_ICON_PNGS} ${QUORVEL_MAN_PAGES} ${QUORVEL_GENERATED_DIR}/changelog.gz)

# ---- install rules
install(TARGETS quorvel quorvel-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS image-tool LIBRARY DESTINATION ${QUORVEL_INSTALL_EXTLIB_DIR})
install(FILES ${QUORVEL_GENERATED_DIR}/${QUORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_GENERATED_DIR}/${QUORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUORVEL_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${QUORVEL_ICON_SIZES})
  install(FILES ${QUORVEL_GENERATED_DIR}/icons/${size}x${size}/apps/${QUORVEL_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUORVEL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Fonts, logos and translations are compiled into the programs; the font
# licences and the makers' marks' licence and disclaimer travel with the
# documentation.
set(QUORVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorvel)
install(FILES ${QUORVEL_PACKAGING_DIR}/copyright ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE
              ${QUORVEL_GENERATED_DIR}/changelog.gz DESTINATION ${QUORVEL_DOC_DIR})
file(GLOB QUORVEL_FONT_LICENCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/*-LICENSE.txt
     ${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts/*-OFL.txt)
install(FILES ${QUORVEL_FONT_LICENCES} DESTINATION ${QUORVEL_DOC_DIR}/fonts)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/assets/camera/marks/LICENSE.md
              ${CMAKE_CURRENT_SOURCE_DIR}/assets/camera/marks/DISCLAIMER.md
              ${CMAKE_CURRENT_SOURCE_DIR}/assets/camera/marks/SOURCES.md DESTINATION ${QUORVEL_DOC_DIR}/marks)

# ---- the Debian package (scripts/build-deb.sh)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo frame editor printing the camera facts and logo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quorvel/quorvel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not found by the library scan: the interface font for Chinese texts, Qt's
# own translations of its standard dialogs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
# The long description; CPack puts the summary line above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvel puts an information frame on photos (JPEG, HEIC, PNG, TIFF, WebP,
camera RAW).
It reads each photo's EXIF data (camera maker and model, lens, focal length,
aperture, exposure time, ISO, shooting date, GPS position) and frames the
photo in one of three templates that print these facts together with the maker's logo: a light bar
under the photo, the same with a light border all round, or the photo with a
drop shadow on a blurred copy of itself.

Every text can be edited, restyled and dragged on a zoomable live preview,
and all photos are exported framed in one batch. The command-line program
quorvel-batch frames and exports photos without a window.")
include(CPack)
