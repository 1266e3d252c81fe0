# velmorin_gzip(SOURCE OUTPUT): OUTPUT (ending in .gz) is SOURCE gzipped at build time, the way
# Debian wants man pages and changelogs; -n keeps the bytes the same from build to build.
find_program(VELMORIN_GZIP gzip REQUIRED)

function(velmorin_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" plain "${output}")
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${VELMORIN_GZIP} -9nf ${plain}
    DEPENDS ${source}
    VERBATIM)
endfunction()
