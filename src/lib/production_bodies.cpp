// Plugs each command's own body into the dispatcher's table of bodies. A slot takes a
// function of exactly its command's parameters in read order, so a body is plugged
// in with one line once its folder has it, for example
//     bodies.create_task = tasks::create_task;       // tasks/task_commands.h
//     bodies.update_settings = settings::update_settings; // settings/settings_commands.h
// and the command is dispatched from then on.
#include "lib/production_bodies.h"

#include "lib/greet.h"
#include "projects/project_commands.h"
#include "settings/settings_commands.h"
#include "tasks/task_commands.h"
#include "windows/main_window_commands.h"

namespace palvo {

CommandBodies production_bodies()
{
    CommandBodies bodies;
    bodies.greet = greet;
    bodies.show_main_window = windows::show_main_window;
    bodies.show_my_day_window = windows::show_my_day_window;
    bodies.get_settings = settings::get_settings;
    bodies.update_settings = settings::update_settings;
    bodies.set_easy_mode_opacity = settings::set_easy_mode_opacity;
    bodies.create_task = tasks::create_task;
    bodies.get_task = tasks::get_task;
    bodies.update_task = tasks::update_task;
    bodies.set_task_completed = tasks::set_task_completed;
    bodies.delete_task = tasks::delete_task;
    bodies.restore_task = tasks::restore_task;
    bodies.list_tasks = tasks::list_tasks;
    bodies.create_project = projects::create_project;
    bodies.update_project = projects::update_project;
    bodies.list_projects = projects::list_projects;
    bodies.delete_project = projects::delete_project;
    bodies.restore_project = projects::restore_project;
    bodies.reorder_projects = projects::reorder_projects;
    return bodies;
}

} // namespace palvo
