/*
 * Turns a command's success value into a wire::Answer, picked by static type at compile time.
 * Unlike Describe, vectors are not covered generically: each list type needs its own overload, and
 * void has none.
 */
#pragma once

#include "projects/project.h"
#include "settings/settings.h"
#include "tasks/task.h"
#include "windows/easy_mode_snapshot.h"
#include "wire/answer.h"

#include <string>
#include <vector>

// The reply writer of each success type, chosen by overload.
namespace palvo {

wire::Answer write_reply(std::string text);
wire::Answer write_reply(tasks::Task);
wire::Answer write_reply(std::vector<tasks::Task>);
wire::Answer write_reply(projects::Project);
wire::Answer write_reply(std::vector<projects::Project>);
wire::Answer write_reply(settings::Settings);
wire::Answer write_reply(settings::EasyModePhysicalPoint);
wire::Answer write_reply(windows::EasyModeControllerSnapshot);

} // namespace palvo
