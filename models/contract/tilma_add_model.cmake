# tilma_add_model(<NAME> SOURCES <files...> [LIBS <targets...>] [TEST_ONLY])
# Builds a model plug-in as <NAME>.DLL (an ELF shared object under the name the register and the
# host look for) into home/MODELS and installs it into MODELS. The plug-in sees the contract header
# with its export prototypes and links MODSVC32. TEST_ONLY plug-ins go to tests/MODELS of the build
# tree and are never installed.
function(tilma_add_model name)
    cmake_parse_arguments(M "TEST_ONLY" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} MODULE ${M_SOURCES})
    target_link_libraries(${name} PRIVATE tilmamodelcontract_headers MODSVC32 ${M_LIBS})
    target_compile_definitions(${name} PRIVATE TILMA_MODEL_PLUGIN)
    if(M_TEST_ONLY)
        set(output_dir ${CMAKE_BINARY_DIR}/tests/MODELS)
    else()
        set(output_dir ${TILMA_STAGE_DIR}/MODELS)
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${name}
        SUFFIX ".DLL"
        LIBRARY_OUTPUT_DIRECTORY ${output_dir})
    if(NOT M_TEST_ONLY)
        tilma_install(${name} DESTINATION MODELS)
    endif()
endfunction()
