// The window-state store's place in the shell: loaded and shared at the build,
// told of every new window, saved at exit (a failed save is ignored), and its
// three page commands.
#include "shell/window_state_store.h"

#include "base/try.h"
#include "shell/app.h"
#include "shell/invocation.h"
#include "shell/plugin_arguments.h"
#include "wire/json.h"

#include <fmt/format.h>

namespace palvo::shell {

namespace {

// The flags of a save or restore; bits beyond the six known ones are ignored.
Expected<StateFlags> read_state_flags(wire::Json const& value)
{
    return StateFlags(TRY(wire::read_u32(value)) & std::uint32_t(StateFlags::All));
}

void answer(Reply& reply, Expected<void> const& done)
{
    if (done)
        reply.resolve("null");
    else
        reply.reject_text(done.error().message);
}

} // namespace

WindowStatePlugin::WindowStatePlugin(StateFlags flags, std::vector<std::string> not_restored)
    : m_flags(flags)
    , m_not_restored(std::move(not_restored))
{ }

Expected<void> WindowStatePlugin::initialize(App& app)
{
    m_store = std::make_shared<WindowStateStore>(app.roaming_data_folder(), m_flags, m_not_restored);
    m_store->load();
    app.manage(m_store);
    return {};
}

void WindowStatePlugin::on_window_created(Window& window)
{
    if (m_store)
        m_store->track(window);
}

void WindowStatePlugin::on_exit(App& app)
{
    if (m_store)
        (void)m_store->save(app, StateFlags::All); // nothing is left to tell at exit
}

bool WindowStatePlugin::handle_command(std::string_view command, Invocation& invocation)
{
    if (command == "filename") {
        invocation.reply.resolve(wire::Json(window_state_file_name).dump());
        return true;
    }
    if (!m_store || !invocation.app || (command != "save_window_state" && command != "restore_state"))
        return false;
    auto request = wire::Request::from_text(std::string(command), invocation.body);
    auto done = [&]() -> Expected<void> {
        if (command == "save_window_state")
            return m_store->save(
                *invocation.app, TRY(read_plugin_argument<read_state_flags>(request, "flags")));
        auto label = TRY(read_plugin_argument<wire::read_text>(request, "label"));
        auto flags = TRY(read_plugin_argument<read_state_flags>(request, "flags"));
        auto* window = invocation.app->window(label);
        if (!window)
            return std::unexpected(Error { fmt::format("window {} not found", label) });
        return m_store->restore(*window, flags);
    }();
    answer(invocation.reply, done);
    return true;
}

} // namespace palvo::shell
