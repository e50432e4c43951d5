# The layers of the program, each a target of its own that sees only the folders of the
# layers it links: an include that runs up the layers finds no header and fails to build.
#
# A layer's include root is a folder in the build tree that holds a link to the layer's
# own source folder alone (build/include/gallopex_model/model -> src/model), so that
# headers keep their spelling ("model/model.h") while src/ itself is on no include path.
# A target gets the roots of the layers it links, and nothing else.

# Gives `target` the include root that shows the source folders `folders` (under src/).
function(gallopex_layer_folders target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT IS_SYMLINK ${root}/${folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
