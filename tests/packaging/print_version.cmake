# Prints what cmake/version.cmake makes of VORNALIS_ISSUE_FILE and VORNALIS_CHANGELOG_FILE: the version, the
# release date on one line, then the AppStream releases.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/version.cmake)
message("${VORNALIS_VERSION} ${VORNALIS_RELEASE_DATE}")
message("${VORNALIS_METAINFO_RELEASES}")
