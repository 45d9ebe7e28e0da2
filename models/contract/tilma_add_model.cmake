# tilma_add_model(<NAME> SOURCES <files...> [LIBS <targets...>] [OUTPUT_DIRECTORY <folder>]
#                 [EXPORTS <names...>] [TEST_ONLY])
# Builds a model plug-in as <NAME>.DLL (an ELF shared object under the name the register and the host
# look for). The plug-in sees the contract header with its export prototypes, links MODSVC32 and
# exports the contract's names and nothing else; EXPORTS adds further names, the form exports that
# block questions of type 100 and above call by their key.
#
# A shipped model goes to home/MODELS of the build tree (or OUTPUT_DIRECTORY), is installed into
# MODELS and is listed in the global property TILMA_MODELS as "<file>|<further exports>" (the
# further exports separated by tabs). TEST_ONLY plug-ins go to tests/MODELS (or OUTPUT_DIRECTORY) and
# are neither installed nor listed. After every folder is read, tilma_write_model_list() writes the
# list for the tests that check every model.

function(tilma_add_model name)
    cmake_parse_arguments(M "TEST_ONLY" "OUTPUT_DIRECTORY" "SOURCES;LIBS;EXPORTS" ${ARGN})
    add_library(${name} MODULE ${M_SOURCES})
    target_link_libraries(${name} PRIVATE tilmamodelcontract_headers MODSVC32 ${M_LIBS})
    target_compile_definitions(${name} PRIVATE TILMA_MODEL_PLUGIN)
    # Every export of the contract (TILMAMOD.h), the optional ones included.
    tilma_export_only(${name} Describe About TotalColumns Columns NumberOfOutputs Outputs NumberOfRules Rules
                      Process AddEvent CheckRange CheckStatus Picture ${M_EXPORTS})
    if(M_OUTPUT_DIRECTORY)
        set(output_dir ${M_OUTPUT_DIRECTORY})
    elseif(M_TEST_ONLY)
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
        list(JOIN M_EXPORTS "\t" extra)
        set_property(GLOBAL APPEND PROPERTY TILMA_MODELS "${output_dir}/${name}.DLL|${extra}")
        set_property(GLOBAL APPEND PROPERTY TILMA_MODEL_TARGETS ${name})
    endif()
endfunction()

# Writes the shipped models, one line each as listed, to
# ${CMAKE_BINARY_DIR}/models.list (rewritten only when it changes), and makes every target named in
# `TARGETS` depend on the models, so that a test that reads the list finds them built.
function(tilma_write_model_list)
    cmake_parse_arguments(L "" "" "TARGETS" ${ARGN})
    get_property(models GLOBAL PROPERTY TILMA_MODELS)
    get_property(targets GLOBAL PROPERTY TILMA_MODEL_TARGETS)
    list(JOIN models "\n" lines)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/models.list CONTENT "${lines}\n")
    foreach(target ${L_TARGETS})
        if(targets)
            add_dependencies(${target} ${targets})
        endif()
    endforeach()
endfunction()
