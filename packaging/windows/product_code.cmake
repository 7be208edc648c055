# Prints the .msi's product code for VERSION: a name-based (SHA-1) UUID of "Netvora VERSION"
# in the namespace of the package's upgrade code, so that every build of one version has
# the same product code and every version its own.
#   cmake -DUPGRADE_CODE=GUID -DVERSION=2.10 -P product_code.cmake
if(NOT UPGRADE_CODE OR NOT VERSION)
  message(FATAL_ERROR "give -DUPGRADE_CODE= and -DVERSION=")
endif()
string(UUID code NAMESPACE ${UPGRADE_CODE} NAME "Netvora ${VERSION}" TYPE SHA1 UPPER)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${code})
