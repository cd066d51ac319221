# Project code builds warning-free; third-party code (GoogleTest, Qt's generated files) is left alone.
function(panlink_warnings target)
    if(MSVC)
        # The sources are UTF-8 (Polish texts); MSVC would read them in the ANSI code page otherwise.
        # Warnings stay warnings here: the gcc builds (Linux and the mingw-w64 cross build) are the ones CI
        # holds to -Werror, and a desk build with another compiler must not fail on a new diagnostic.
        target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive- /Zc:__cplusplus)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    endif()
endfunction()
