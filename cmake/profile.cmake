# Profile-guided optimisation, with GCC. The "profile" preset builds a program that counts its branches, and the target
# pellik_profile has it play through training.txt; the "release" preset then compiles with those counts, if they exist.
set(counts ${PROJECT_SOURCE_DIR}/build/profile/counts)
add_custom_target(pellik_profile)
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  return()
endif()

if(PELLIK_PROFILE STREQUAL "generate")
  target_compile_options(pellik_layers PRIVATE -fprofile-generate=${counts} -fprofile-prefix-path=${PROJECT_BINARY_DIR})
  target_link_options(pellik PRIVATE -fprofile-generate)
  add_custom_command(OUTPUT ${counts}/complete
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${counts}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${counts}
    COMMAND cd ${counts} && env -i $<TARGET_FILE:pellik> < ${CMAKE_CURRENT_LIST_DIR}/training.txt > output
    COMMAND ${CMAKE_COMMAND} -E touch ${counts}/complete
    DEPENDS pellik ${CMAKE_CURRENT_LIST_DIR}/training.txt
    COMMENT "Training the profile")
  add_custom_target(pellik_training DEPENDS ${counts}/complete)
  add_dependencies(pellik_profile pellik_training)
elseif(PELLIK_PROFILE STREQUAL "use" AND EXISTS ${counts}/complete)
  # What the training never runs is optimised as usual, not for size.
  target_compile_options(pellik_layers PRIVATE -fprofile-use=${counts} -fprofile-prefix-path=${PROJECT_BINARY_DIR}
    -fprofile-partial-training -Wno-missing-profile -Wno-coverage-mismatch)
  target_link_options(pellik PRIVATE -fprofile-use -Wno-missing-profile)
  set_source_files_properties(${platform_sources} ${layer_sources} PROPERTIES OBJECT_DEPENDS ${counts}/complete)
  # The training reads moves only now and then, which would make that code cold; a book build reads millions.
  set_source_files_properties(book/pgn_reader.cpp book/builder.cpp book/sort_runs.cpp engine/moves/notation.cpp
    PROPERTIES COMPILE_OPTIONS "-fno-profile-use;-fno-lto")
endif()
