// The window-state store's place in the shell: loaded and shared at the build,
// told of every new window, saved at exit (a failed save is ignored), and its
// three page commands.
#include "shell/window_state_store.h"

#include "base/try.h"
#include "shell/app.h"
#include "shell/invocation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace palvo::shell {

namespace {

using nlohmann::json;

std::string found_text(json const& value)
{
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return fmt::format("boolean `{}`", value.get<bool>());
    case json::value_t::string:
        return fmt::format("string {}", value.dump(-1, ' ', false, json::error_handler_t::replace));
    case json::value_t::array:
        return "sequence";
    case json::value_t::object:
        return "map";
    default:
        return value.dump();
    }
}

// Reads one argument by the shell's rules; the error is the rejection text.
class Arguments {
public:
    Arguments(std::string_view command, std::string const& body)
        : m_command(command)
        , m_body(json::parse(body, nullptr, false))
    { }

    Expected<StateFlags> flags(char const* key) const
    {
        json const& value = TRY(member(key)).get();
        if (value.is_number_float())
            return fail(key, fmt::format("invalid type: floating point `{}`, expected u32", value.dump()));
        if (!value.is_number_integer())
            return fail(key, fmt::format("invalid type: {}, expected u32", found_text(value)));
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= 0xffffffffu)
            return StateFlags(value.get<std::uint32_t>() & std::uint32_t(StateFlags::All));
        return fail(key, fmt::format("invalid value: integer `{}`, expected u32", value.dump()));
    }

    Expected<std::string> text(char const* key) const
    {
        json const& value = TRY(member(key)).get();
        if (!value.is_string())
            return fail(key, fmt::format("invalid type: {}, expected a string", found_text(value)));
        return value.get<std::string>();
    }

private:
    Expected<std::reference_wrapper<json const>> member(char const* key) const
    {
        if (m_body.is_object())
            if (auto found = m_body.find(key); found != m_body.end())
                return std::cref(*found);
        return fail(key, fmt::format("command {} missing required key {}", m_command, key));
    }

    std::unexpected<Error> fail(char const* key, std::string const& reason) const
    {
        return std::unexpected(
            Error { fmt::format("invalid args `{}` for command `{}`: {}", key, m_command, reason) });
    }

    std::string_view m_command;
    json m_body;
};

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
        invocation.reply.resolve(json(window_state_file_name).dump());
        return true;
    }
    if (!m_store || !invocation.app || (command != "save_window_state" && command != "restore_state"))
        return false;
    Arguments arguments(command, invocation.body);
    auto done = [&]() -> Expected<void> {
        if (command == "save_window_state")
            return m_store->save(*invocation.app, TRY(arguments.flags("flags")));
        auto label = TRY(arguments.text("label"));
        auto flags = TRY(arguments.flags("flags"));
        auto* window = invocation.app->window(label);
        if (!window)
            return std::unexpected(Error { fmt::format("window {} not found", label) });
        return m_store->restore(*window, flags);
    }();
    answer(invocation.reply, done);
    return true;
}

} // namespace palvo::shell
