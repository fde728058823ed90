# Values that must match the switches the library manages. The defaults are this project's own and are
# accepted by the simulated switch; set each one to what the real switches expect.
set(ZEL_MD5_SALT "Vq3kT9zR" CACHE STRING "The 8-character MD5-crypt salt of the login and user administration")
set(ZEL_INTERNAL_USER "falcon" CACHE STRING "User name of the library's internal in-band login")
set(ZEL_INTERNAL_PASSWORD "falcon" CACHE STRING "Password of the library's internal in-band login")
set(ZEL_FTP_USER "ferret" CACHE STRING "User name of the switch's FTP account")
set(ZEL_FTP_PASSWORD "ferret" CACHE STRING "Password of the switch's FTP account")
set(ZEL_COMPANY_ID_1 "0x00D0A7" CACHE STRING "First IEEE company ID of the switches' maker")
set(ZEL_COMPANY_ID_2 "0x0C5B31" CACHE STRING "Second IEEE company ID of the switches' maker")
set(ZEL_TRANSPARENT_MODE_KEY "Oper.Switch.TransparentModeCapable" CACHE STRING
    "The key that reports the transparent-mode capability (at most 35 characters)")

string(LENGTH "${ZEL_MD5_SALT}" _salt_length)
if(NOT _salt_length EQUAL 8)
    message(FATAL_ERROR "ZEL_MD5_SALT must have 8 characters")
endif()
string(LENGTH "${ZEL_TRANSPARENT_MODE_KEY}" _key_length)
if(_key_length GREATER 35)
    message(FATAL_ERROR "ZEL_TRANSPARENT_MODE_KEY must have at most 35 characters")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/zel_settings.h.in ${CMAKE_BINARY_DIR}/generated/zel_settings.h @ONLY)
