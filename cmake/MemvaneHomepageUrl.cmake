# Checks the maker's web address given at configure time.
#
# The address is compiled in as a string literal and later handed to the
# desktop's default handler, so only a plain web address is taken: scheme
# http or https, a host name, an optional port and a path or query made of
# characters that need no quoting in a C string or on a compiler command line.
function(memvane_check_homepage_url url)
    if(NOT url MATCHES
       "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[A-Za-z0-9._~%/?&=+:,@-]*)?$")
        message(FATAL_ERROR
            "MEMVANE_HOMEPAGE_URL must be an http:// or https:// address with a host name "
            "(letters, digits, '.', '-'), an optional port and a plain path; got \"${url}\"")
    endif()
endfunction()
