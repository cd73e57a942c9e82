# Read by cpack before it makes the package. Without dpkg-shlibdeps CPack would still make one,
# naming none of the libraries the program needs; stop instead.
find_program(COURSH_SHLIBDEPS dpkg-shlibdeps)
if(NOT COURSH_SHLIBDEPS)
  message(FATAL_ERROR "the package needs dpkg-shlibdeps (Debian package dpkg-dev) to find the "
                      "libraries it depends on")
endif()
