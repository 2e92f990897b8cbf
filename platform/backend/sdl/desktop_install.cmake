# Installs what a desktop needs to list the game: a menu entry and an icon that the game
# draws itself (spaceshooter --write-icon), in the hicolor theme's sizes. The icons are drawn
# each time the game is linked, so that every build of the game can be installed.
set(SPACESHOOTER_ICON_SIZES 48 64 128 256 512)
set(icon_dir ${CMAKE_BINARY_DIR}/desktop/icons)
foreach(size ${SPACESHOOTER_ICON_SIZES})
  set(icon ${icon_dir}/${size}/spaceshooter.png)
  add_custom_command(TARGET spaceshooter POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}/${size}
    COMMAND $<TARGET_FILE:spaceshooter> --write-icon ${icon} --icon-size ${size}
    COMMENT "Drawing the ${size}px application icon"
    VERBATIM)
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# The menu entry names the program by its installed path, so it is written at install time
# (when the prefix given to `cmake --install --prefix` is known). Where the build has the
# online server, it is installed beside the game and the menu entry starts the game through
# scripts/online-server (installed as libexec/spaceshooter/online-server), as ./scripts/play
# does, so that the installed game has its local board too. That is known once every folder
# is read: the entry is made at the end of the top folder.
function(spaceshooter_install_menu_entry)
  set(desktop_in ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/spaceshooter.desktop.in)
  set(bin "\${CMAKE_INSTALL_PREFIX}/bin")
  if(TARGET spaceshooter-online)
    install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/online-server DESTINATION libexec/spaceshooter)
    set(exec "\${CMAKE_INSTALL_PREFIX}/libexec/spaceshooter/online-server ${bin}/spaceshooter")
    string(APPEND exec " ${bin}/spaceshooter-online -- ${bin}/spaceshooter")
  else()
    set(exec "${bin}/spaceshooter")
  endif()
  install(CODE "
    set(SPACESHOOTER_EXEC \"${exec}\")
    configure_file(\"${desktop_in}\" \"${CMAKE_BINARY_DIR}/desktop/spaceshooter.desktop\" @ONLY)
  ")
  install(FILES ${CMAKE_BINARY_DIR}/desktop/spaceshooter.desktop DESTINATION share/applications)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL spaceshooter_install_menu_entry)
