# Installation in the standard places, and a Debian package of it (cpack -G DEB).
include(GNUInstallDirs)

set(TESSARINE_APP_ID org.tessarine.tessarine)
set(TESSARINE_DATA_DEST ${CMAKE_INSTALL_DATADIR}/tessarine/data)

# The program finds its data beside itself (bin/../share/tessarine/data) wherever the tree lands;
# the configured prefix is the last resort.
target_compile_definitions(tessarine_platform PRIVATE TESSARINE_INSTALL_DATA="${CMAKE_INSTALL_FULL_DATADIR}/tessarine/data")

# An installed program carries no debugging symbols (they are four fifths of a RelWithDebInfo build);
# `cmake --install` strips it as `--strip` would, unless this is off.
option(TESSARINE_INSTALL_STRIP "Strip the program when installing" ON)
if(TESSARINE_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP ON)\nendif()")
endif()
install(TARGETS tessarine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY data/ DESTINATION ${TESSARINE_DATA_DEST})
install(FILES dist/linux/${TESSARINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/linux/${TESSARINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES dist/linux/icons/tessarine_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TESSARINE_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "Tessarine")
set(CPACK_PACKAGE_CONTACT "Tessarine developers <tessarine@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Puzzle game of shapes, doors and colour realities")
set(CPACK_PACKAGE_DESCRIPTION "You are a shape that grows, shrinks, passes doors made for one shape and \
switches between four colour realities, in 70 levels; played by touch, keyboard or gamepad.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The library packages come from what the program links against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)

if(TESSARINE_TESTS AND NOT EMSCRIPTEN)
  find_program(TESSARINE_DPKG_DEB dpkg-deb)
  if(TESSARINE_DPKG_DEB)
    # Builds the package, unpacks it into a scratch root and plays level1 headless from there.
    add_test(NAME package_deb
             COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_package.sh ${CMAKE_BINARY_DIR} ${TESSARINE_APP_ID})
    set_tests_properties(package_deb PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
  endif()
endif()
