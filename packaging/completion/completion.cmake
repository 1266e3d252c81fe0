# Bash completion of the programs, one file each named as the program, where bash-completion
# loads it when the program's name is first completed; and the test that runs it.
set(completed velmorin-find velmorin-pack)
if(TARGET velmorin-tel)
  list(APPEND completed velmorin-tel)
endif()
foreach(program IN LISTS completed)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/completion/${program}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
endforeach()

if(VELMORIN_TESTS)
  set(programs $<TARGET_FILE:velmorin-find> $<TARGET_FILE:velmorin-pack>)
  if(TARGET velmorin-tel)
    list(APPEND programs $<TARGET_FILE:velmorin-tel>)
  endif()
  add_test(NAME packaging.completion
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/completion/completion_test.sh
            ${CMAKE_CURRENT_SOURCE_DIR}/completion ${programs})
  set_tests_properties(packaging.completion PROPERTIES TIMEOUT 60 LABELS "tools;packaging")
endif()
