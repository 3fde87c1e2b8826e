# quorvel_warnings: the warning flags of every target of ours. With CI=true
# in the environment at configure time a warning fails the build, so one that
# slips in turns the CI red instead of piling up.
if(NOT TARGET quorvel_warnings)
  add_library(quorvel_warnings INTERFACE)
  target_compile_options(quorvel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
  if("$ENV{CI}" STREQUAL "true")
    target_compile_options(quorvel_warnings INTERFACE -Werror)
  endif()
endif()

# Links quorvel_warnings into every target that compiles code, defined in
# this directory or below, so a new library, program, test or benchmark has
# the flags without asking. Call it once, at the end of the top-level file.
function(quorvel_link_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE quorvel_warnings)
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    quorvel_link_warnings(${child})
  endforeach()
endfunction()
