# Unity builds: the core, the interface library and each test program compile
# their files in batches, one compiler run per batch, so the Qt and GoogleTest
# headers that every file includes are parsed once per batch instead of once
# per file. A clean build needs about half the processor time.
#
# Turn it off while changing one file over and over
# (-DQUORVEL_UNITY_BUILD=OFF): then a change compiles that file alone instead
# of its batch. scripts/test-sanitized.sh builds without it, which also checks
# that every file compiles on its own.
#
# The files of one batch are one translation unit: helpers in anonymous
# namespaces need names of their own across a target's files.
option(QUORVEL_UNITY_BUILD "Compile each target's files in batches" ON)

# quorvel_unity_build(<target> <files per batch>)
function(quorvel_unity_build target batch)
  if(QUORVEL_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    # GCC takes a file that the batch includes for a header, and warns when
    # a test in it derives from a fixture in the file's anonymous namespace;
    # built file by file, the same code draws no warning.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
