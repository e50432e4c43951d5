# Installs the build into a scratch prefix and checks what lands there:
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch folder> -DLIBDIR=lib -P check-install.cmake
# The programs in bin/, the commentary module in LIBDIR/gallopex/ (where the program looks,
# from its own folder), their data in share/gallopex/ (where an installed program looks),
# the desktop entry, the icons at every size, the metainfo and the MIME type. The desktop
# entry and the metainfo are also put through their validators when those are installed.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
  list(APPEND failures "${message}")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(share "${PREFIX}/share")
set(expected
    bin/gallopex bin/gallopex-cli
    ${LIBDIR}/gallopex/libgallopex_sound.so
    ${LIBDIR}/gallopex/libgallopex_charts.so
    share/gallopex/glpx.hlp
    share/applications/gallopex.desktop
    share/metainfo/org.example.gallopex.metainfo.xml
    share/mime/packages/gallopex.xml
    share/icons/hicolor/scalable/apps/gallopex.svg)
foreach(base racetime runners topweight form age weight posbet)
  foreach(variant 1 2)
    list(APPEND expected share/gallopex/sound/${base}${variant}.wav)
  endforeach()
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    fail("missing ${file}")
  endif()
endforeach()
foreach(program bin/gallopex bin/gallopex-cli)
  if(EXISTS "${PREFIX}/${program}" AND NOT IS_DIRECTORY "${PREFIX}/${program}")
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PREFIX}/${program}"
         UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
      fail("${program} needs libraries that cannot be found: ${unresolved}")
    endif()
  endif()
endforeach()
foreach(module libgallopex_sound.so libgallopex_charts.so)
  set(path "${PREFIX}/${LIBDIR}/gallopex/${module}")
  if(EXISTS "${path}")
    file(GET_RUNTIME_DEPENDENCIES MODULES "${path}" UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
      fail("the module ${module} needs libraries that cannot be found: ${unresolved}")
    endif()
  endif()
endforeach()

# bin/ holds the programs and nothing else: the options file and the data never go there.
file(GLOB in_bin RELATIVE "${PREFIX}/bin" "${PREFIX}/bin/*")
list(SORT in_bin)
if(NOT in_bin STREQUAL "gallopex;gallopex-cli")
  fail("bin/ holds ${in_bin}, expected only gallopex and gallopex-cli")
endif()

# Each PNG icon is a PNG of its folder's size (width and height from the IHDR chunk).
foreach(size 16 24 32 48 64 128 256)
  set(png "${share}/icons/hicolor/${size}x${size}/apps/gallopex.png")
  if(NOT EXISTS "${png}")
    fail("missing the ${size}x${size} icon")
    continue()
  endif()
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    fail("the ${size}x${size} icon is not a ${size}x${size} PNG (${width}x${height})")
  endif()
endforeach()

# The desktop entry starts the program with the file it is given, and claims the MIME type
# that the MIME package defines.
set(desktop "${share}/applications/gallopex.desktop")
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" lines)
  if(NOT "Exec=gallopex %f" IN_LIST lines)
    fail("the desktop entry does not run \"gallopex %f\"")
  endif()
  if(NOT "MimeType=application/x-gallopex-database;" IN_LIST lines)
    fail("the desktop entry does not claim application/x-gallopex-database")
  endif()
  if(NOT "Icon=gallopex" IN_LIST lines)
    fail("the desktop entry does not name the gallopex icon")
  endif()
  find_program(desktop_file_validate desktop-file-validate)
  if(desktop_file_validate)
    execute_process(COMMAND ${desktop_file_validate} "${desktop}" RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR output MATCHES "error|warning")
      fail("desktop-file-validate: ${output}")
    endif()
  endif()
endif()

set(mime "${share}/mime/packages/gallopex.xml")
if(EXISTS "${mime}")
  file(READ "${mime}" text)
  foreach(needed "type=\"application/x-gallopex-database\"" "pattern=\"\\*.gxd\""
          "value=\"GLPX_7592631v11")
    if(NOT text MATCHES "${needed}")
      fail("the MIME type lacks ${needed}")
    endif()
  endforeach()
  # The database of an installed MIME package builds without complaint.
  find_program(update_mime_database update-mime-database)
  if(update_mime_database)
    execute_process(COMMAND ${update_mime_database} "${share}/mime" RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR output MATCHES "[Ee]rror|[Ww]arning")
      fail("update-mime-database: ${output}")
    endif()
  endif()
endif()

# The metainfo validates (offline: the product's web address is not looked up).
find_program(appstreamcli appstreamcli)
set(metainfo "${share}/metainfo/org.example.gallopex.metainfo.xml")
if(appstreamcli AND EXISTS "${metainfo}")
  execute_process(COMMAND ${appstreamcli} validate --no-net --pedantic "${metainfo}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    fail("appstreamcli validate: ${output}")
  endif()
endif()

# The installed program's first run keeps its options in the user's configuration folder
# and writes nothing beside itself, even for an administrator who could; a second start
# finds them there. The program runs on the offscreen platform until
# the options file appears (then it sits in the welcome window) and is stopped.
set(home "${PREFIX}/home")
set(options "${home}/.config/gallopex/glpx.ini")
file(MAKE_DIRECTORY "${home}")
set(run_until_options [=[
"$1" & pid=$!
for i in $(seq 200); do [ -f "$2" ] && break; sleep 0.1; done
sleep 0.5
kill $pid 2>/dev/null; wait $pid 2>/dev/null
[ -f "$2" ]
]=])
if(EXISTS "${PREFIX}/bin/gallopex")
  foreach(start first second)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=${home}
              QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${home}
              sh -c "${run_until_options}" run "${PREFIX}/bin/gallopex" "${options}"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
      fail("the ${start} start of the installed program wrote no ${options}")
      break()
    endif()
    # The six default lines, each ended by CR LF.
    file(READ "${options}" written HEX)
    string(HEX "GLPX_7592631v11" signature)
    if(NOT written STREQUAL "${signature}0d0a300d0a300d0a300d0a0d0a300d0a")
      fail("the ${start} start left options other than the defaults: ${written}")
    endif()
  endforeach()
  file(GLOB beside "${PREFIX}/bin/*.ini" "${share}/gallopex/*.ini")
  if(beside)
    fail("the installed program wrote ${beside}")
  endif()
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The installed program is incomplete:\n  ${text}")
endif()
