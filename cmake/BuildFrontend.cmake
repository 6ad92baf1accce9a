# cmake -DFRONTEND_DIR=<frontend> -DNPM=<npm> [-DNODE_BIN=<folder>] -P BuildFrontend.cmake
# Builds the pages with the installed packages; never installs them and needs no network.
# NODE_BIN, where it exists, holds the Node.js that scripts/install-node.sh brought when the
# machine's own is too old: it comes first on PATH, as the Makefile puts it.
if(NOT IS_DIRECTORY "${FRONTEND_DIR}/node_modules")
    message(FATAL_ERROR "The pages cannot be built: ${FRONTEND_DIR}/node_modules is missing. Run `make deps` first.")
endif()
if(NODE_BIN AND IS_DIRECTORY "${NODE_BIN}")
    set(ENV{PATH} "${NODE_BIN}:$ENV{PATH}")
endif()
execute_process(
    COMMAND "${NPM}" run build
    WORKING_DIRECTORY "${FRONTEND_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Building the pages failed (npm run build in ${FRONTEND_DIR}: ${result}).")
endif()
