# Install-time step: configures the desktop entry for the prefix being installed to and
# installs it. Set before: VELMORIN_ENTRY_TEMPLATE, VELMORIN_ENTRY_STAGE, VELMORIN_DATA_SUBDIR,
# VELMORIN_APPLICATIONS_SUBDIR (each relative to the prefix unless absolute).

function(velmorin_under_prefix dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

velmorin_under_prefix("${VELMORIN_DATA_SUBDIR}" VELMORIN_DATA_DIR)
velmorin_under_prefix("${VELMORIN_APPLICATIONS_SUBDIR}" applications)

# One staged copy per destination, so that installs into different roots may run at once.
string(MD5 stage_key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
get_filename_component(entry_name "${VELMORIN_ENTRY_TEMPLATE}" NAME_WLE)
set(staged "${VELMORIN_ENTRY_STAGE}/${stage_key}/${entry_name}")
configure_file("${VELMORIN_ENTRY_TEMPLATE}" "${staged}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE FILES "${staged}")
