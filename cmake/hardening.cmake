# Debian's hardening flags (what dpkg-buildflags gives with hardening=+all) for the optimised
# builds, so that a plain `cmake -DCMAKE_BUILD_TYPE=Release` makes what a Debian package
# build makes: these programs read files from elsewhere and may run as root.
#
# The packager's flags win: each family is added only where CMAKE_CXX_FLAGS (the environment's
# CXXFLAGS at the first configure), the build type's flags or CMAKE_EXE_LINKER_FLAGS (LDFLAGS)
# name none of it, either way, so -fno-stack-protector or -Wl,-z,lazy there keeps ours out.
# CMake does not read CPPFLAGS; debhelper folds it into CXXFLAGS, where it is seen.
# -DVELMORIN_HARDENING=OFF adds none of them.
#
# The optimisation level stays the build type's (Release -O3, RelWithDebInfo -O2, as the
# package is built): fortification needs an optimised build, not -O2 itself, and the scan ran
# 1.5 to 4 % slower at -O2 here. A Debug build (-O0) takes none of it, since glibc warns that it
# cannot fortify there.
#
# VELMORIN_HARDENED says afterwards whether the optimised builds take the full set, for the
# package's checks.
option(VELMORIN_HARDENING "Add Debian's hardening flags to optimised builds where the packager's flags set none" ON)

include(CheckCXXSourceCompiles)
include(CheckPIESupported)

set(VELMORIN_HARDENED OFF)
if(VELMORIN_HARDENING)
  block(PROPAGATE VELMORIN_HARDENED CMAKE_POSITION_INDEPENDENT_CODE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    set(given_cxx "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
    set(given_ld "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${build_type}}")
    set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    set(full ON)

    # The sanitizers intercept the C library's calls, not all of its fortified variants
    # (__memcpy_chk, ...): fortified, they could miss the very overflows those builds are for,
    # which they check more closely anyway.
    if(VELMORIN_SANITIZE OR VELMORIN_TSAN)
      set(full OFF)
    elseif(NOT given_cxx MATCHES "-[DU] *_FORTIFY_SOURCE")
      # A compiler that defines it already (some distributions' do, at level 3) keeps its own.
      check_cxx_source_compiles("
        #ifdef _FORTIFY_SOURCE
        #error defined by the compiler
        #endif
        int main() {}" VELMORIN_FORTIFY_UNSET)
      if(VELMORIN_FORTIFY_UNSET)
        add_compile_options($<${optimised}:-D_FORTIFY_SOURCE=2>)
      endif()
    endif()

    if(NOT given_cxx MATCHES "-f(no-)?stack-protector")
      add_compile_options($<${optimised}:-fstack-protector-strong>)
    endif()

    # Not after the packager's -Wformat=2, which a plain -Wformat would lower again.
    if(NOT given_cxx MATCHES "-W(no-)?format( |=|$)")
      add_compile_options($<${optimised}:-Wformat>)
    endif()
    if(NOT given_cxx MATCHES "format-security|-Wno-format( |$)")
      add_compile_options($<${optimised}:-Werror=format-security>)
    endif()

    if(NOT given_ld MATCHES "-z[ ,]*(no)?relro")
      add_link_options($<${optimised}:-Wl,-z,relro>)
    endif()
    if(NOT given_ld MATCHES "-z[ ,]*(now|lazy)")
      add_link_options($<${optimised}:-Wl,-z,now>)
    endif()

    # Debian's compilers make position-independent executables already; another compiler is asked
    # for them the way CMake asks, unless the packager chose.
    if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT "${given_cxx} ${given_ld}" MATCHES "-f(no-)?(pie|PIE)|-(no-)?pie")
      check_cxx_source_compiles("
        #ifndef __PIE__
        #error not position-independent
        #endif
        int main() {}" VELMORIN_PIE_BY_DEFAULT)
      if(NOT VELMORIN_PIE_BY_DEFAULT)
        check_pie_supported()
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
      endif()
    endif()

    set(VELMORIN_HARDENED ${full})
  endblock()
endif()
