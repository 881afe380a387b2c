# What `cmake --install` puts on a machine: the program and telvane-sim, their manual pages,
# the translations, the user guide, the copyright notice, a desktop entry with its icon and
# AppStream metadata, and the machine-wide data folder for the settings file, which the program
# itself never creates. The Debian package (Package.cmake) holds all of it but the data folder,
# which the package's maintainer scripts create instead (component DataFolder).
include(GNUInstallDirs)

if(WIN32)
  set(TELVANE_GUIDE_DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(TELVANE_DATA_FOLDER "$ENV{ProgramData}/Kelm/OstrelUtils" CACHE PATH "Machine-wide data folder")
else()
  # Help looks for the guide here, relative to the program's folder: not in share/doc, which
  # a system may leave out (Debian allows it), so the documentation folder holds a link to it.
  set(TELVANE_GUIDE_DESTINATION ${CMAKE_INSTALL_DATADIR}/telvane)
  set(TELVANE_DATA_FOLDER "/var/lib/Kelm/OstrelUtils" CACHE PATH "Machine-wide data folder")
endif()

foreach(program telvane telvane-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripped install (the package) also drops the compilers' notes in ".comment", as
    # Debian's own packages do: strip alone keeps them.
    if(CMAKE_OBJCOPY AND NOT WIN32)
      install(CODE "if(CMAKE_INSTALL_DO_STRIP)
                      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                                      COMMAND_ERROR_IS_FATAL ANY)
                    endif()")
    endif()
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md DESTINATION ${TELVANE_GUIDE_DESTINATION})
# Running from the build tree, Help finds the guide beside the program.
configure_file(${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_BINARY_DIR}/user-guide.md COPYONLY)

# The built-in translations, as examples a translator starts "Telvane.sib" from.
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/settings/translations)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/settings/translations/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/telvane/translations FILES_MATCHING PATTERN "*.sib")
endif()

if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/telvane.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/telvane.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/io.telvane.Telvane.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/telvane)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
  file(CREATE_LINK ../../telvane/user-guide.md ${PROJECT_BINARY_DIR}/packaging/user-guide.md SYMBOLIC)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/user-guide.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/telvane)

  # Manual pages are installed compressed, as man-db and Debian expect; -n keeps the file
  # name and time out of the archive, so the same page always gives the same bytes.
  set(telvane_manuals)
  foreach(page telvane.1 telvane-sim.1)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
                       COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/man/${page} > ${compressed}
                       DEPENDS ${PROJECT_SOURCE_DIR}/packaging/man/${page}
                       COMMENT "Compressing manual page ${page}")
    list(APPEND telvane_manuals ${compressed})
  endforeach()
  add_custom_target(telvane_manuals ALL DEPENDS ${telvane_manuals})
  install(FILES ${telvane_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Every operator reads and writes the one settings file, but only those allowed on the serial
# line should be able to change it: mode 2775 (group-writable, not world-writable; files made
# there keep the folder's group), and the group that owns the serial devices, dialout, when
# the machine has it. Otherwise the group is whatever the installing user's is; the README
# says how to change it. On Windows the common application-data folder's own rights apply.
set(telvane_data_folder_rights "")
if(NOT WIN32)
  set(telvane_data_folder_rights "
    execute_process(COMMAND getent group dialout OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE no_dialout)
    if(NOT no_dialout)
      execute_process(COMMAND chgrp dialout \"\${folder}\" RESULT_VARIABLE failed ERROR_QUIET)
      if(failed)
        message(WARNING \"Could not give \${folder} to the group dialout: run chgrp dialout on it as root.\")
      endif()
    endif()
    file(CHMOD \"\${folder}\" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_WRITE GROUP_EXECUTE SETGID
         WORLD_READ WORLD_EXECUTE)")
endif()
install(CODE "
  set(folder \"\$ENV{DESTDIR}${TELVANE_DATA_FOLDER}\")
  message(STATUS \"Data folder: \${folder}\")
  file(MAKE_DIRECTORY \"\${folder}\")${telvane_data_folder_rights}
" COMPONENT DataFolder)
