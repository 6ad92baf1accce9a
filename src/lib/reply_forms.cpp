// Routes each success type to its record's reply writer.
#include "lib/reply_forms.h"

#include "projects/project_json.h"
#include "settings/settings_json.h"
#include "tasks/task_json.h"
#include "windows/easy_mode_json.h"
#include "wire/reply_writer.h"

namespace palvo {

wire::Answer write_reply(std::string text)
{
    return wire::text_reply(text);
}

// Taking the record by value lets a caller keep its own copy or move one in. The parameter is
// given up to the serializer, so nothing may read it afterwards.
wire::Answer write_reply(tasks::Task task)
{
    return tasks::serialize_task_reply(std::move(task));
}

wire::Answer write_reply(std::vector<tasks::Task> tasks)
{
    return tasks::serialize_task_list_reply(std::move(tasks));
}

wire::Answer write_reply(projects::Project project)
{
    return projects::serialize_project_reply(std::move(project));
}

// A list needs its own overload, because a vector does not convert to a single project.
wire::Answer write_reply(std::vector<projects::Project> projects)
{
    return projects::serialize_project_list_reply(std::move(projects));
}

wire::Answer write_reply(settings::Settings settings)
{
    return settings::serialize_settings_reply(settings);
}

// The point type belongs to settings, but its serializer sits in windows beside that of the
// controller snapshot.
wire::Answer write_reply(settings::EasyModePhysicalPoint point)
{
    return windows::serialize_point_reply(point);
}

wire::Answer write_reply(windows::EasyModeControllerSnapshot snapshot)
{
    return windows::serialize_controller_snapshot_reply(snapshot);
}

} // namespace palvo
