#pragma once

#include "lib/type_description.h"
#include "projects/project.h"
#include "settings/settings.h"
#include "tasks/task.h"
#include "windows/easy_mode_snapshot.h"

#include <string>
#include <type_traits>
#include <vector>

// The type descriptions of the exchanged records: each describer enters its named
// type into the registry on first use and gives a reference to it.
namespace palvo {

TypeDescription describe_task_id(TypeRegistry&);
TypeDescription describe_project_id(TypeRegistry&);
TypeDescription describe_task(TypeRegistry&);
TypeDescription describe_task_filters(TypeRegistry&);
TypeDescription describe_create_task_input(TypeRegistry&);
TypeDescription describe_update_task_input(TypeRegistry&);
TypeDescription describe_task_command_error(TypeRegistry&);
TypeDescription describe_project(TypeRegistry&);
TypeDescription describe_create_project_input(TypeRegistry&);
TypeDescription describe_update_project_input(TypeRegistry&);
TypeDescription describe_list_projects_input(TypeRegistry&);
TypeDescription describe_reorder_projects_input(TypeRegistry&);
TypeDescription describe_project_command_error(TypeRegistry&);
TypeDescription describe_settings(TypeRegistry&);
TypeDescription describe_settings_update(TypeRegistry&);
TypeDescription describe_visibility_mode(TypeRegistry&);
TypeDescription describe_size_state(TypeRegistry&);
TypeDescription describe_physical_point(TypeRegistry&);
TypeDescription describe_controller_snapshot(TypeRegistry&);
TypeDescription describe_text(TypeRegistry&);
TypeDescription describe_boolean(TypeRegistry&);
TypeDescription describe_u8(TypeRegistry&);

// Describers by C++ type, for the results of the command bodies.
template<typename T> struct Describe;
template<> struct Describe<void> {
    static TypeDescription describe(TypeRegistry&) { return unit_type(); }
};
template<> struct Describe<std::string> {
    static TypeDescription describe(TypeRegistry& r) { return describe_text(r); }
};
template<> struct Describe<tasks::Task> {
    static TypeDescription describe(TypeRegistry& r) { return describe_task(r); }
};
template<> struct Describe<tasks::TaskCommandError> {
    static TypeDescription describe(TypeRegistry& r) { return describe_task_command_error(r); }
};
template<> struct Describe<projects::Project> {
    static TypeDescription describe(TypeRegistry& r) { return describe_project(r); }
};
template<> struct Describe<projects::ProjectCommandError> {
    static TypeDescription describe(TypeRegistry& r) { return describe_project_command_error(r); }
};
template<> struct Describe<settings::Settings> {
    static TypeDescription describe(TypeRegistry& r) { return describe_settings(r); }
};
template<> struct Describe<settings::EasyModePhysicalPoint> {
    static TypeDescription describe(TypeRegistry& r) { return describe_physical_point(r); }
};
template<> struct Describe<windows::EasyModeControllerSnapshot> {
    static TypeDescription describe(TypeRegistry& r) { return describe_controller_snapshot(r); }
};
template<typename T> struct Describe<std::vector<T>> {
    static TypeDescription describe(TypeRegistry& r) { return list_of(r, Describe<T>::describe(r)); }
};

} // namespace palvo
