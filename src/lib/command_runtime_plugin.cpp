// Stopping the commands' runtime at the exit event.
#include "lib/command_runtime_plugin.h"

#include "db/pool.h"
#include "shell/app.h"

namespace palvo {

void CommandRuntimePlugin::on_exit(shell::App& app)
{
    if (auto* pool = app.state<db::Pool>())
        pool->close();
    m_runtime->stop();
}

} // namespace palvo
