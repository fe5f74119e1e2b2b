# A program's manual page is its own --help, so it cannot fall behind the program, with the
# sections --help has no room for from NAME.h2m beside the program's sources.
find_program(KX_HELP2MAN help2man)

function(kx_manual_page program description)
  if(NOT KX_INSTALL)
    return()
  endif()
  if(NOT KX_HELP2MAN)
    message(WARNING "help2man not found: the manual page of ${program} is not made")
    return()
  endif()
  set(page ${PROJECT_BINARY_DIR}/${program}.1)
  set(extra ${CMAKE_CURRENT_SOURCE_DIR}/${program}.h2m)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${KX_HELP2MAN} --no-info --section=1 --source=${PROJECT_NAME}
            "--name=${description}" --include=${extra} --output=${page}
            $<TARGET_FILE:${program}>
    DEPENDS ${program} ${extra}
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}-manual-page ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
