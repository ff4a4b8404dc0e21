# Registers a GoogleTest program's tests with CTest one suite at a time: each
# suite runs as one process ("Suite.*"), so the program's start (loading,
# the tables set up by static initialisers) is paid once per suite, not once
# per test. The suites are listed from the built program when ctest starts,
# and listed again only when the program is newer than the list.
#
# Included two ways: by CMakeLists.txt for vrn_add_suites(), and by the file
# that function writes, run by ctest, for vrn_list_suites().

function(vrn_add_suites target workdir timeout)
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(GENERATE OUTPUT "${include}" CONTENT
"set(vrn_exe [==[$<TARGET_FILE:${target}>]==])
set(vrn_list [==[${list}]==])
if(EXISTS \"\${vrn_exe}\")
  if(NOT EXISTS \"\${vrn_list}\" OR NOT \"\${vrn_list}\" IS_NEWER_THAN \"\${vrn_exe}\")
    include([==[${CMAKE_SOURCE_DIR}/cmake/gtestsuites.cmake]==])
    vrn_list_suites(\"\${vrn_exe}\" [==[${workdir}]==] ${timeout} \"\${vrn_list}\")
  endif()
  include(\"\${vrn_list}\")
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# Writes to out one test per suite of exe: "Suite.*", run in workdir.
function(vrn_list_suites exe workdir timeout out)
  execute_process(COMMAND "${exe}" --gtest_list_tests WORKING_DIRECTORY "${workdir}" TIMEOUT 120
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    # A program that cannot list its tests fails as one test of its own.
    file(WRITE "${out}" "add_test([==[${exe}_cannot_list]==] [==[${exe}]==] --gtest_list_tests)\n")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  # Suites start in the first column and end with a dot (a typed suite's
  # line goes on with a comment); their tests follow, indented.
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(count_${suite} 0)
    elseif(line MATCHES "^  [A-Za-z0-9_/]" AND suite)
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  # Each suite may take the per-test time limit once for each of its tests;
  # ctest starts the suites with most tests first (the cost), so that on a
  # fresh build, where it knows no times yet, no long suite starts last.
  set(text "")
  foreach(suite IN LISTS suites)
    math(EXPR limit "${timeout} * ${count_${suite}}")
    string(APPEND text "add_test([==[${suite}.*]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] TIMEOUT ${limit} COST ${count_${suite}})\n")
  endforeach()
  file(WRITE "${out}" "${text}")
endfunction()
