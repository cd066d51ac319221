# Layers the build enforces. Every subsystem is a library of its own that declares the layers below it; its
# sources see, on their include path, only the headers of the folders they may use. A lower layer that includes
# a higher one does not compile ("No such file or directory"), whatever the includes look like.
#
# The include path of a layer is a folder in the build tree (build/layers/<target>) that mirrors the allowed
# source folders with a link to every header in them. Headers added later join on the next build, because the
# globs are CONFIGURE_DEPENDS. Where the file system refuses symbolic links (Windows without developer mode)
# the layers fall back to the source root: the program builds the same, only unchecked.

# panlink_include_view(<target> <folder>...)
# Gives <target> an include path on which exactly the headers of the named folders (relative to the source
# root, e.g. "core" or "link/qt") are found. A folder names its own headers only, never its subfolders.
function(panlink_include_view target)
    # The view is the target's own: programs and tests above the layers include from the source root, and a
    # layer's view already holds every folder of the layers below it.
    set(scope PRIVATE)
    get_property(unchecked GLOBAL PROPERTY PANLINK_LAYERS_UNCHECKED)
    if(unchecked)
        target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
        return()
    endif()

    set(view "${CMAKE_BINARY_DIR}/layers/${target}")
    file(REMOVE_RECURSE "${view}")
    foreach(folder IN LISTS ARGN)
        file(MAKE_DIRECTORY "${view}/${folder}")
        file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.h")
        foreach(header IN LISTS headers)
            get_filename_component(name "${header}" NAME)
            file(CREATE_LINK "${header}" "${view}/${folder}/${name}" RESULT failed SYMBOLIC)
            if(failed)
                message(STATUS "Layers are not checked on this file system (${failed})")
                set_property(GLOBAL PROPERTY PANLINK_LAYERS_UNCHECKED ON)
                file(REMOVE_RECURSE "${view}")
                target_include_directories(${target} ${scope} "${PROJECT_SOURCE_DIR}")
                return()
            endif()
        endforeach()
    endforeach()
    target_include_directories(${target} ${scope} "${view}")
endfunction()

# panlink_layer(<name> [TARGET <target>] [DEPENDS <layer>...])
# Declares the engine layer of the folder <name>: the library panlink_<name> (or <target>) made of the folder's
# *.cpp, linked to the layers it depends on, and seeing the headers of its own folder and of every layer below
# it. Layers are declared from the bottom up, so a dependency that is not declared yet (or a cycle) stops the
# configuration.
function(panlink_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET" "DEPENDS")
    if(NOT arg_TARGET)
        set(arg_TARGET panlink_${name})
    endif()

    set(allowed ${name})
    foreach(dependency IN LISTS arg_DEPENDS)
        get_property(declared GLOBAL PROPERTY PANLINK_LAYER_${dependency}_FOLDERS SET)
        if(NOT declared)
            message(FATAL_ERROR "Layer ${name} depends on ${dependency}, which is not declared before it")
        endif()
        get_property(below GLOBAL PROPERTY PANLINK_LAYER_${dependency}_FOLDERS)
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(GLOBAL PROPERTY PANLINK_LAYER_${name}_FOLDERS ${allowed})
    set_property(GLOBAL PROPERTY PANLINK_LAYER_${name}_TARGET ${arg_TARGET})

    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${name}/*.cpp")
    # A folder without sources yet is an interface library that only carries its dependencies.
    if(sources)
        add_library(${arg_TARGET} STATIC ${sources})
        # The engine has no Q_OBJECT classes to run moc on.
        set_target_properties(${arg_TARGET} PROPERTIES AUTOMOC OFF)
        set(scope PUBLIC)
        panlink_warnings(${arg_TARGET})
    else()
        add_library(${arg_TARGET} INTERFACE)
        set(scope INTERFACE)
    endif()
    foreach(dependency IN LISTS arg_DEPENDS)
        get_property(dependency_target GLOBAL PROPERTY PANLINK_LAYER_${dependency}_TARGET)
        target_link_libraries(${arg_TARGET} ${scope} ${dependency_target})
    endforeach()
    if(sources)
        panlink_include_view(${arg_TARGET} ${allowed})
    endif()
endfunction()

# The folders a declared layer and the layers below it may include.
function(panlink_layer_folders out name)
    get_property(folders GLOBAL PROPERTY PANLINK_LAYER_${name}_FOLDERS)
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Programs, tests, benchmarks and fuzz targets stand above every layer and include from the source root.
function(panlink_above_layers target)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# panlink_ui_library(<folder> [SOURCES <file>...] [SEES <folder>...])
# The windows of a subsystem: the object library panlink_<folder>_ui made of <folder>/ui, seeing the engine,
# the Qt adapters, its own ui/ folder and the shell's face for windows (shell/workbench: Workbench,
# EngineEvents, the feature registry), and nothing else of the windows: a subsystem window that includes the
# main window's header does not compile. The library joins panlink_ui, which every program links.
function(panlink_ui_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;SEES")
    string(REPLACE "/" "_" name "${folder}")
    set(target panlink_${name}_ui)
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/ui/*.cpp"
        "${PROJECT_SOURCE_DIR}/${folder}/ui/*.h")
    add_library(${target} OBJECT ${sources} ${arg_SOURCES})
    target_link_libraries(${target} PUBLIC panlink_qt Qt6::Widgets)
    panlink_warnings(${target})
    get_property(qt_folders GLOBAL PROPERTY PANLINK_QT_FOLDERS)
    panlink_layer_folders(engine_folders engine)
    panlink_include_view(${target} ${engine_folders} ${qt_folders} ${folder}/ui shell/workbench ${arg_SEES})
    target_link_libraries(panlink_ui INTERFACE ${target})
    target_sources(panlink_ui INTERFACE $<TARGET_OBJECTS:${target}>)
endfunction()
