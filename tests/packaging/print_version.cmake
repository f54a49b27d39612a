# Prints what cmake/version.cmake makes of VORNALIS_ISSUE_FILE and VORNALIS_RELEASES_FILE, one line each:
# the version, the release date, then every release.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/version.cmake)
message("${VORNALIS_VERSION} ${VORNALIS_RELEASE_DATE}")
foreach(release IN LISTS VORNALIS_RELEASES)
  message("${release}")
endforeach()
