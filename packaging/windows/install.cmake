# The portable Windows folder: besides the programs, the Qt DLLs and plugins
# tesmara.exe loads, the MinGW runtime those DLLs need, Qt's Chinese
# translations and a short README.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/README.txt DESTINATION .)
if(NOT TARGET tesmara)
    return()
endif()
# Qt's imported targets are seen only where Qt was found.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION .)
# "打印" and the print dialog, where Qt was built with print support.
find_package(Qt6 OPTIONAL_COMPONENTS PrintSupport)
if(TARGET Qt6::PrintSupport)
    install(FILES $<TARGET_FILE:Qt6::PrintSupport> DESTINATION .)
endif()
# The window system, and for tesmara-cli's drawings (plot, sheet) one that
# needs no window at all.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
    $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# Paths relative to the folder, wherever it is unpacked.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

# The Qt DLLs are linked against the shared MinGW runtime.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
        message(FATAL_ERROR "the MinGW runtime ${dll} was not found")
    endif()
    install(FILES ${path} DESTINATION .)
endforeach()

# The DLLs are copied with their symbols; the folder and the installer carry
# them stripped, as the programs are.
install(CODE "set(strip \"${CMAKE_STRIP}\")")
install(CODE [[
    file(GLOB_RECURSE dlls "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*.dll")
    foreach(dll IN LISTS dlls)
        execute_process(COMMAND "${strip}" --strip-unneeded "${dll}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
]])

# Qt's own catalogs (data, the same for every platform), from Debian's qt6-translations-l10n.
install(FILES /usr/share/qt6/translations/qt_zh_CN.qm /usr/share/qt6/translations/qtbase_zh_CN.qm
    DESTINATION translations)

# The installer (./dev windows, when Debian's nsis is there): the same folder
# under Program Files, with a Start menu entry and an uninstaller.
set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME Tesmara)
set(CPACK_PACKAGE_VENDOR Tesmara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME tesmara-${PROJECT_VERSION}-windows-x64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tesmara)
# CPack's NSIS script is not a Unicode one: the names stay ASCII.
set(CPACK_PACKAGE_EXECUTABLES tesmara Tesmara)
set(CPACK_NSIS_INSTALLED_ICON_NAME tesmara.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN tesmara.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_STRIP_FILES ON)
include(CPack)
