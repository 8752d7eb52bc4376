# Run by the install rules (packaging/CMakeLists.txt), in cmake --install or
# cpack: writes a file that depends on the installation prefix or must be
# compressed, then installs it as install(FILES) does (DESTDIR, the install
# manifest, the "-- Installing" lines).

# kestrova_install_generated(SOURCE DESTINATION NAME [PROGRAM] [COPY] [GZIP])
#   SOURCE       a template whose @VARIABLES@ are replaced (COPY: taken as is)
#   DESTINATION  the directory under the installation prefix
#   NAME         the installed file's name (".gz" added with GZIP)
#   GZIP         compressed as Debian wants: best compression, no name or time
#                in the header, so the same file gives the same bytes
function(kestrova_install_generated source destination name)
  cmake_parse_arguments(G "PROGRAM;COPY;GZIP" "" "" ${ARGN})
  # A directory per prefix and DESTDIR: two installs from one build at once
  # (the package and scripts/install.sh) must not write each other's files.
  string(MD5 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
  set(work "${KESTROVA_GENERATED_DIR}/${key}")
  file(MAKE_DIRECTORY "${work}")
  if(G_COPY)
    configure_file("${source}" "${work}/${name}" COPYONLY)
  else()
    configure_file("${source}" "${work}/${name}" @ONLY)
  endif()
  set(file "${work}/${name}")
  if(G_GZIP)
    execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
    set(file "${file}.gz")
  endif()
  if(G_PROGRAM)
    set(type PROGRAM)
  else()
    set(type FILE)
  endif()
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${destination}" TYPE ${type} FILES "${file}")
endfunction()

# kestrova_strip(PATH): strips an installed program as Debian's dh_strip
# does (symbols, and the compiler's .comment and .note sections, which
# install(TARGETS) leaves; it does not strip a program renamed on the way at
# all), when stripping was asked for (cmake --install --strip, cpack with
# CPACK_STRIP_FILES).
function(kestrova_strip path)
  if(CMAKE_INSTALL_DO_STRIP AND KESTROVA_STRIP)
    execute_process(COMMAND "${KESTROVA_STRIP}" --remove-section=.comment --remove-section=.note
                            --strip-unneeded "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${path}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "strip ${path} failed")
    endif()
  endif()
endfunction()
