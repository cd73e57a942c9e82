# The man pages name the places coursh is installed in (the demo, the documents), so each is made
# from its template doc/NAME.in with the paths of the prefix it goes to: at configure time into
# build/man/ (for `man -l`), and again at install time with the prefix of that install, which
# `cmake --install --prefix`, `make install PREFIX=...` and CPack (/usr) each choose then. The
# installed page is compressed as packages keep it (gzip -9n: no name, no time stamp).

# The places a page names, under PREFIX: @COURSH_DATA_DIR@ and @COURSH_DOC_DIR@.
function(coursh_man_page_places prefix)
  foreach(pair "DATA_DIR;${CMAKE_INSTALL_DATADIR}/coursh" "DOC_DIR;${CMAKE_INSTALL_DOCDIR}")
    list(GET pair 0 name)
    list(GET pair 1 place)
    if(NOT IS_ABSOLUTE "${place}")
      set(place "${prefix}/${place}")
    endif()
    set(COURSH_${name} "${place}" PARENT_SCOPE)
  endforeach()
endfunction()

function(coursh_man_page template)
  get_filename_component(page ${template} NAME_WLE)
  string(REGEX MATCH "[0-9]$" section ${page})
  coursh_man_page_places("${CMAKE_INSTALL_PREFIX}")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${template} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${template})
  set(staged ${CMAKE_BINARY_DIR}/man-installed/${page})
  install(CODE "
    set(CMAKE_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(CMAKE_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
    set(COURSH_ISSUES_URL \"${COURSH_ISSUES_URL}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/man_pages.cmake\")
    coursh_man_page_places(\"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${source}\" \"${staged}\" @ONLY)
    execute_process(COMMAND \"${COURSH_GZIP}\" -9nf \"${staged}\" COMMAND_ERROR_IS_FATAL ANY)
    set(mandir \"${CMAKE_INSTALL_MANDIR}\")
    if(NOT IS_ABSOLUTE \"\${mandir}\")
      set(mandir \"\${CMAKE_INSTALL_PREFIX}/\${mandir}\")
    endif()
    file(INSTALL DESTINATION \"\${mandir}/man${section}\" TYPE FILE FILES \"${staged}.gz\")")
endfunction()
