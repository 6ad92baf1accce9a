# cmake -DFRONTEND_DIR=<frontend> -DNPM=<npm> -P BuildFrontend.cmake
# Builds the pages with the installed packages; never installs them and needs no network.
if(NOT IS_DIRECTORY "${FRONTEND_DIR}/node_modules")
    message(FATAL_ERROR "The pages cannot be built: ${FRONTEND_DIR}/node_modules is missing. Run `make deps` first.")
endif()
execute_process(
    COMMAND "${NPM}" run build
    WORKING_DIRECTORY "${FRONTEND_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the pages failed (npm run build in ${FRONTEND_DIR}: ${result}).")
endif()
