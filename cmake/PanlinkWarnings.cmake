# Project code builds warning-free; third-party code (GoogleTest, Qt's generated files) is left alone.
function(panlink_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
