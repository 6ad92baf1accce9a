/*
 * Ties each C++ result type to the description of its wire form. A caller that knows only a type
 * asks Describe<T>, whose specialization forwards to the matching free function or, for void, to
 * the unit type. The caller's registry is passed through each call, so nested descriptions land in
 * the same one. The primary template has no definition, so a result type without a specialization
 * stops the build instead of going out undescribed.
 */
#pragma once

#include "projects/project.h"
#include "settings/settings.h"
#include "tasks/task.h"
#include "windows/easy_mode_snapshot.h"
#include "wire/type_description.h"

#include <string>
#include <type_traits>
#include <vector>

// The type descriptions of the exchanged records: each describer enters its named
// type into the registry on first use and gives a reference to it.
namespace palvo {

// Ids, inputs, filters and updates have only a free function, not a Describe specialization, so
// they must be described by calling it directly.
wire::TypeDescription describe_task_id(wire::TypeRegistry&);
wire::TypeDescription describe_project_id(wire::TypeRegistry&);
wire::TypeDescription describe_task(wire::TypeRegistry&);
wire::TypeDescription describe_task_filters(wire::TypeRegistry&);
wire::TypeDescription describe_create_task_input(wire::TypeRegistry&);
wire::TypeDescription describe_update_task_input(wire::TypeRegistry&);
wire::TypeDescription describe_task_command_error(wire::TypeRegistry&);
wire::TypeDescription describe_project(wire::TypeRegistry&);
wire::TypeDescription describe_create_project_input(wire::TypeRegistry&);
wire::TypeDescription describe_update_project_input(wire::TypeRegistry&);
wire::TypeDescription describe_list_projects_input(wire::TypeRegistry&);
wire::TypeDescription describe_reorder_projects_input(wire::TypeRegistry&);
wire::TypeDescription describe_project_command_error(wire::TypeRegistry&);
wire::TypeDescription describe_settings(wire::TypeRegistry&);
wire::TypeDescription describe_settings_update(wire::TypeRegistry&);
wire::TypeDescription describe_visibility_mode(wire::TypeRegistry&);
wire::TypeDescription describe_size_state(wire::TypeRegistry&);
wire::TypeDescription describe_physical_point(wire::TypeRegistry&);
wire::TypeDescription describe_controller_snapshot(wire::TypeRegistry&);
wire::TypeDescription describe_text(wire::TypeRegistry&);
// bool has no Describe specialization, so a command body returning bool would need one added
// first; the same holds for an eight-bit integer.
wire::TypeDescription describe_boolean(wire::TypeRegistry&);
wire::TypeDescription describe_u8(wire::TypeRegistry&);

// Describers by C++ type, for the results of the command bodies.
template<typename T> struct Describe;
// Leaves the registry unused; the parameter only keeps the signature equal to the others, so
// generic code can describe a result of void without a special case.
template<> struct Describe<void> {
    static wire::TypeDescription describe(wire::TypeRegistry&) { return wire::unit_type(); }
};
// Matches the exact type only: std::string_view or a reference to std::string would select the
// undefined primary template.
template<> struct Describe<std::string> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_text(r); }
};
template<> struct Describe<tasks::Task> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_task(r); }
};
template<> struct Describe<tasks::TaskCommandError> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_task_command_error(r); }
};
template<> struct Describe<projects::Project> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_project(r); }
};
// Success and error types are described separately, since Expected itself has no specialization.
template<> struct Describe<projects::ProjectCommandError> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_project_command_error(r); }
};
template<> struct Describe<settings::Settings> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_settings(r); }
};
template<> struct Describe<settings::EasyModePhysicalPoint> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_physical_point(r); }
};
template<> struct Describe<windows::EasyModeControllerSnapshot> {
    static wire::TypeDescription describe(wire::TypeRegistry& r) { return describe_controller_snapshot(r); }
};
template<typename T> struct Describe<std::vector<T>> {
    static wire::TypeDescription describe(wire::TypeRegistry& r)
    {
        // The element is described first, as its description is an argument of list_of. For
        // std::vector<tasks::Task>, T is tasks::Task, so describe_task(r) runs and list_of wraps
        // its result; nested vectors recurse the same way.
        return wire::list_of(r, Describe<T>::describe(r));
    }
};

} // namespace palvo
