# The maker's web address that the about box links to.
# Included from this folder's CMakeLists.txt after memvane_ui is defined.
include(${CMAKE_CURRENT_LIST_DIR}/HomepageUrl.cmake)

set(MEMVANE_HOMEPAGE_URL "https://www.example.org/memvane" CACHE STRING
    "The maker's web address that the about box links to (an http or https URL)")
memvane_check_homepage_url("${MEMVANE_HOMEPAGE_URL}")

# Only AboutForm.cpp sees the address, so changing it rebuilds one file.
set_property(SOURCE AboutForm.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS "MEMVANE_HOMEPAGE_URL=\"${MEMVANE_HOMEPAGE_URL}\"")
