# cmake -DINPUT=<file> -DOUTPUT=<header> -DNAME=<identifier> -DNAMESPACE=<ns> -P embed_text.cmake
# Writes a header holding the file's text as one raw string literal.
file(READ "${INPUT}" content)
set(delimiter "palvo_embed")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} contains the raw string delimiter )${delimiter}\"")
endif()
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
    "#pragma once\n\n// Generated from ${source_name} by embed_text.cmake; edit that file instead.\n"
    "namespace ${NAMESPACE} {\n"
    "inline constexpr char const ${NAME}[] = R\"${delimiter}(${content})${delimiter}\";\n"
    "} // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
