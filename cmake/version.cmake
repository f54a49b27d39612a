# The version follows the issue: YEAR.MONTH.PATCH, from the month line of assets/issue/issue.txt, so the
# December 2026 issue is 2026.12.0. The patch number counts rebuilds of one issue and lives in one place,
# packaging/releases.txt, the list of published releases (newest first), which the Debian changelog and the
# AppStream releases are made from. An issue not listed there yet is release PATCH 0, dated the first of
# its month, and is listed first.
#
# Sets VORNALIS_VERSION, VORNALIS_RELEASE_DATE, VORNALIS_ISSUE_MONTH_NAME ("December 2026") and
# VORNALIS_RELEASES, a list of VERSION|DATE|NOTE entries, newest first.

set(MonthNameTable January February March April May June July August September October November December)

# VORNALIS_ISSUE_FILE and VORNALIS_RELEASES_FILE name other files, for a test.
set(issue_file ${CMAKE_CURRENT_LIST_DIR}/../assets/issue/issue.txt)
set(releases_file ${CMAKE_CURRENT_LIST_DIR}/../packaging/releases.txt)
if(VORNALIS_ISSUE_FILE)
  set(issue_file ${VORNALIS_ISSUE_FILE})
  set(releases_file ${VORNALIS_RELEASES_FILE})
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${issue_file} ${releases_file})
endif()

file(STRINGS ${issue_file} month_line REGEX "^month ")
if(NOT month_line MATCHES "^month ([0-9][0-9][0-9][0-9])-(0[1-9]|1[0-2])$")
  message(FATAL_ERROR "${issue_file}: no line 'month YYYY-MM' to take the version from")
endif()
set(issue_year ${CMAKE_MATCH_1})
math(EXPR issue_month "${CMAKE_MATCH_2}")
math(EXPR month_index "${issue_month} - 1")
list(GET MonthNameTable ${month_index} month_name)
set(VORNALIS_ISSUE_MONTH_NAME "${month_name} ${issue_year}")

# A release's line: VERSION DATE [NOTE]; the note defaults to naming the issue.
set(VORNALIS_RELEASES)
set(issue_listed FALSE)
set(previous)
file(STRINGS ${releases_file} lines)
set(line_number 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(([0-9]+)\\.([1-9]|1[0-2])\\.(0|[1-9][0-9]*)) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])( +(.*))?$")
    message(FATAL_ERROR "${releases_file}:${line_number}: not 'YEAR.MONTH.PATCH YYYY-MM-DD [note]': ${line}")
  endif()
  set(version ${CMAKE_MATCH_1})
  set(date ${CMAKE_MATCH_5})
  set(note "${CMAKE_MATCH_7}")
  math(EXPR key "(${CMAKE_MATCH_2} * 100 + ${CMAKE_MATCH_3}) * 100000 + ${CMAKE_MATCH_4}")
  if(CMAKE_MATCH_2 GREATER issue_year OR (CMAKE_MATCH_2 EQUAL issue_year AND CMAKE_MATCH_3 GREATER issue_month))
    message(FATAL_ERROR "${releases_file}:${line_number}: ${version} is later than the issue's month")
  endif()
  if(previous AND NOT key LESS previous)
    message(FATAL_ERROR "${releases_file}:${line_number}: ${version} is not older than the line above; the newest comes first")
  endif()
  set(previous ${key})
  if(note STREQUAL "")
    math(EXPR index "${CMAKE_MATCH_3} - 1")
    list(GET MonthNameTable ${index} name)
    set(note "The ${name} ${CMAKE_MATCH_2} issue.")
  endif()
  if(CMAKE_MATCH_2 EQUAL issue_year AND CMAKE_MATCH_3 EQUAL issue_month AND NOT issue_listed)
    set(issue_listed TRUE)
    set(VORNALIS_VERSION ${version})
    set(VORNALIS_RELEASE_DATE ${date})
  endif()
  list(APPEND VORNALIS_RELEASES "${version}|${date}|${note}")
endforeach()

if(NOT issue_listed)
  set(VORNALIS_VERSION ${issue_year}.${issue_month}.0)
  set(padded ${issue_month})
  if(issue_month LESS 10)
    set(padded 0${issue_month})
  endif()
  set(VORNALIS_RELEASE_DATE ${issue_year}-${padded}-01)
  list(PREPEND VORNALIS_RELEASES "${VORNALIS_VERSION}|${VORNALIS_RELEASE_DATE}|The ${VORNALIS_ISSUE_MONTH_NAME} issue.")
endif()
