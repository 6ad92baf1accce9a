# cmake -DENTRY=<palvo.desktop> -DVERSION=<version> -P desktop_entry_check.cmake
# The desktop entry stands in for the version block: its fields must match the build.
file(STRINGS "${ENTRY}" lines)
foreach(expected "Name=Palvo" "Exec=palvo" "Icon=palvo" "Type=Application" "X-Palvo-Version=${VERSION}")
    list(FIND lines "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${ENTRY} lacks the line ${expected}")
    endif()
endforeach()
