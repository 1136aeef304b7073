# Who the program is, in one place: its name, version (from project()),
# application id and home page. The C++ code reads them from the generated
# header MemvaneIdentity.h (target memvane_identity); the install reads the
# same variables for the desktop entry, the icons and the metainfo.

set(MEMVANE_PROGRAM_NAME ${PROJECT_NAME})
set(MEMVANE_PROGRAM_CAPTION "${MEMVANE_PROGRAM_NAME} v${PROJECT_VERSION}")
set(MEMVANE_APP_ID org.example.Memvane)
string(REPLACE "." "/" MEMVANE_APP_OBJECT_PATH "/${MEMVANE_APP_ID}")

include(MemvaneHomepageUrl)
set(MEMVANE_HOMEPAGE_URL "https://www.example.org/memvane" CACHE STRING
    "The maker's web address that the about box links to (an http or https URL)")
memvane_check_homepage_url("${MEMVANE_HOMEPAGE_URL}")

# configure_file rewrites the header only when a value changed, so a new
# home page rebuilds just the few files that include it.
set(memvane_identity_dir ${PROJECT_BINARY_DIR}/identity)
configure_file(${PROJECT_SOURCE_DIR}/src/MemvaneIdentity.h.in
               ${memvane_identity_dir}/MemvaneIdentity.h @ONLY)
add_library(memvane_identity INTERFACE)
target_include_directories(memvane_identity INTERFACE ${memvane_identity_dir})
