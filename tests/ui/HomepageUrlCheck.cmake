# Runs the build's check of the maker's web address on URL; fails as the
# configuration would.
include(${CHECK})
memvane_check_homepage_url("${URL}")
