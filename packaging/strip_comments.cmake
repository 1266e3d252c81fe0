# Run by CPack on the staged package: drops the compilers' .comment notes from the programs,
# as Debian's own packages are stripped (CPack's strip keeps them).
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_VELMORIN_OBJCOPY}" --remove-section=.comment "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy failed on ${program}")
  endif()
endforeach()
