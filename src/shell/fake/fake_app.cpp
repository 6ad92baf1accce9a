// The fake application handle: windows as records, a queue for the UI thread that
// the test pumps, and the journal and failure switches that let a test see and
// steer every request the program makes of the shell.
#include "shell/fake/fake_app.h"

#include "base/try.h"

#include <fmt/format.h>

#include <algorithm>

namespace palvo::shell::fake {

namespace {

// Stands in for a running shell by changing records in memory. A request for a window, a tray icon
// or an event goes through record_call first, which writes the journal entry and then looks for a
// failure switch, so refused requests show in the journal while the records stay unchanged. UI
// tasks wait in the queue until run_pending or run_until pumps them. The journal, switches,
// events, monitors and environment sit in Locked members and are handed out as copies; windows,
// trays and hooks have no lock.
std::vector<Monitor> default_monitors()
{
    return { Monitor {
        .name = "FAKE-1",
        .bounds = { { 0, 0 }, { 1920, 1080 } },
        .work_area = { { 0, 0 }, { 1920, 1040 } },
        .scale_factor = 1.0,
    } };
}

} // namespace

FakeApp::FakeApp(AppIdentity identity, std::vector<std::unique_ptr<Plugin>> plugins)
    : m_identity(std::move(identity))
    , m_ui_thread(std::this_thread::get_id())
    , m_monitors(default_monitors())
    , m_plugins(std::move(plugins))
{ }

FakeApp::~FakeApp()
{
    end_ui_posts();
    // Hooks are callables that may refer to plugins or windows, so they go while both still exist.
    m_subclasses.clear();
    // Plugins first: a thread of theirs may still post to the queue.
    m_plugins.clear();
    m_trays.clear();
    m_windows.clear();
}

void FakeApp::post_to_ui_thread(UiTask task)
{
    m_queue.post(std::move(task));
}

bool FakeApp::is_ui_thread() const
{
    return std::this_thread::get_id() == m_ui_thread;
}

Window* FakeApp::window(std::string_view label)
{
    return fake_window(label);
}

FakeWindow* FakeApp::fake_window(std::string_view label)
{
    // At most one window can match, since create_window refuses a label already in use.
    auto found
        = std::ranges::find_if(m_windows, [&](auto const& window) { return window->label() == label; });
    return found == m_windows.end() ? nullptr : found->get();
}

FakeWindow* FakeApp::fake_window_by_handle(NativeHandle handle)
{
    auto found
        = std::ranges::find_if(m_windows, [&](auto const& window) { return window->handle() == handle; });
    return found == m_windows.end() ? nullptr : found->get();
}

std::vector<Window*> FakeApp::windows()
{
    // A copy of the list, so creating a window while walking it does no harm; a pointer in it
    // lasts until that window is closed.
    std::vector<Window*> all;
    for (auto const& window : m_windows)
        all.push_back(window.get());
    return all;
}

Expected<Window*> FakeApp::create_window(WindowDefinition const& definition)
{
    auto labelled = fmt::format("create_window {}", definition.label);
    // The label is copied into the entry, not moved, because the switch list holds a view of the
    // same string. For "main" the switch "create_window main" is looked up before "create_window",
    // so its text wins when both are set.
    TRY(record_call(labelled, { labelled, "create_window" }));
    if (fake_window(definition.label))
        return std::unexpected(
            Error { fmt::format("a window labelled `{}` already exists", definition.label) });
    // The reference is to the window itself, not to its slot in the vector, so it stays good if a
    // plugin creates another window in on_window_created and the vector grows.
    auto& window = *m_windows.emplace_back(
        std::make_unique<FakeWindow>(*this, definition, m_desktop.add_fake_window()));
    for (auto const& plugin : m_plugins)
        plugin->on_window_created(window);
    return &window;
}

Expected<void> FakeApp::create_tray(TrayDefinition definition)
{
    auto labelled = fmt::format("create_tray {}", definition.id);
    TRY(record_call(labelled, { labelled, "create_tray" }));
    if (tray(definition.id))
        return std::unexpected(
            Error { fmt::format("a tray icon with id `{}` already exists", definition.id) });
    m_trays.push_back(std::make_unique<FakeTray>(std::move(definition)));
    return {};
}

bool FakeApp::has_tray_host() const
{
    // False before the first icon is created, even though m_tray_host starts as true.
    return !m_trays.empty() && m_tray_host;
}

FakeTray const* FakeApp::tray(std::string_view id) const
{
    auto found = std::ranges::find_if(m_trays, [&](auto const& tray) { return tray->id() == id; });
    return found == m_trays.end() ? nullptr : found->get();
}

void FakeApp::exit(int status)
{
    // From another thread nothing is recorded yet: the journal entry and the status appear once
    // the queue is pumped.
    if (!is_ui_thread()) {
        post_to_ui_thread([this, status] { exit(status); });
        return;
    }
    m_journal.with_lock([&](auto& journal) { journal.push_back(fmt::format("exit {}", status)); });
    if (m_exit_status)
        return;
    // Set before the plugins are told, so a plugin that calls exit again from on_exit gets a
    // journal entry but starts no second round. The first status stays: exit(0) followed by
    // exit(3) journals both and keeps 0.
    m_exit_status = status;
    for (auto const& plugin : m_plugins)
        plugin->on_exit(*this);
}

bool FakeApp::set_window_subclass(NativeHandle handle, std::uint64_t id, SubclassProc proc)
{
    // The order of the test matters: the call is journaled even when no window has the handle.
    if (!record_call(fmt::format("set_window_subclass {}", id), { "set_window_subclass" })
        || !fake_window_by_handle(handle))
        return false;
    m_subclasses.set(handle, id, std::move(proc));
    return true;
}

bool FakeApp::remove_window_subclass(NativeHandle handle, std::uint64_t id)
{
    return m_subclasses.remove(handle, id);
}

void FakeApp::send_window_message(NativeHandle handle, std::uint32_t message)
{
    m_subclasses.deliver(handle, message);
}

void FakeApp::broadcast_window_message(std::uint32_t message)
{
    m_subclasses.deliver_to_all(message);
}

std::vector<Plugin*> FakeApp::plugins() const
{
    return plugin_list(m_plugins);
}

bool FakeApp::close_requested(std::string_view label)
{
    auto* window = fake_window(label);
    if (!window || !window->simulate_close_request())
        return false;
    // The hooks are told of the destruction while the window is still in the list, because its
    // handle is read from it; erasing it frees the window, so that comes last.
    window->destroyed();
    m_subclasses.window_destroyed(window->handle());
    std::erase_if(m_windows, [&](auto const& owned) { return owned.get() == window; });
    return true;
}

std::size_t FakeApp::run_pending()
{
    return m_queue.run_pending();
}

bool FakeApp::run_until(std::function<bool()> const& done, std::chrono::milliseconds limit)
{
    // Fixed once, so each wait gets only what is left of the limit, not the whole limit again.
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        m_queue.run_pending();
        if (done())
            return true;
        // Asked once more after the wait runs out, since another thread may have made the
        // condition true without posting a task.
        if (!m_queue.wait_for_task(deadline))
            return done();
    }
}

void FakeApp::set_environment(std::string name, std::string value)
{
    m_environment.with_lock([&](auto& environment) { environment[std::move(name)] = std::move(value); });
}

std::optional<std::string> FakeApp::environment_variable(char const* name) const
{
    // Only values given to set_environment are found; the real process environment is not
    // consulted.
    return m_environment.with_lock([&](auto const& environment) -> std::optional<std::string> {
        auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    });
}

void FakeApp::set_monitors(std::vector<Monitor> monitors)
{
    m_monitors.with_lock([&](auto& current) { current = std::move(monitors); });
    set_primary_monitor(0);
}

void FakeApp::set_primary_monitor(std::optional<std::size_t> index)
{
    m_primary.with_lock([&](auto& primary) { primary = index; });
}

std::optional<Monitor> FakeApp::primary_monitor() const
{
    // Index and list are copied under separate locks, one after the other. The range check makes
    // index 1 with a single monitor, or an empty list, answer none.
    auto index = m_primary.with_lock([](auto const& primary) { return primary; });
    auto monitors = this->monitors();
    if (!index || *index >= monitors.size())
        return std::nullopt;
    return monitors[*index];
}

std::vector<Monitor> FakeApp::monitors() const
{
    return m_monitors.with_lock([](auto const& current) { return current; });
}

void FakeApp::fail(std::string operation, std::string text)
{
    // A second call for the same operation replaces the text.
    m_failures.with_lock([&](auto& failures) { failures[std::move(operation)] = std::move(text); });
}

void FakeApp::heal(std::string const& operation)
{
    m_failures.with_lock([&](auto& failures) { failures.erase(operation); });
}

std::vector<std::string> FakeApp::journal() const
{
    return m_journal.with_lock([](auto const& journal) { return journal; });
}

void FakeApp::clear_journal()
{
    m_journal.with_lock([](auto& journal) { journal.clear(); });
}

std::vector<EmittedEvent> FakeApp::emitted() const
{
    return m_emitted.with_lock([](auto const& emitted) { return emitted; });
}

void FakeApp::clear_emitted()
{
    m_emitted.with_lock([](auto& emitted) { emitted.clear(); });
}

std::vector<TargetedEvent> FakeApp::emitted_to_windows() const
{
    return m_emitted_to_windows.with_lock([](auto const& emitted) { return emitted; });
}

void FakeApp::on_emit(std::function<void(EmittedEvent const&)> observer)
{
    m_on_emit = std::move(observer);
}

std::optional<int> FakeApp::exit_status() const
{
    return m_exit_status;
}

Expected<void> FakeApp::record_call(std::string entry, std::initializer_list<std::string_view> switches)
{
    m_journal.with_lock([&](auto& journal) { journal.push_back(std::move(entry)); });
    return check_switches(switches);
}

Expected<void> FakeApp::check_switches(std::initializer_list<std::string_view> switches) const
{
    // The order of the names decides, not the order in which the switches were set: the first name
    // found gives the error.
    return m_failures.with_lock([&](auto const& failures) -> Expected<void> {
        for (auto name : switches)
            if (auto found = failures.find(name); found != failures.end())
                return std::unexpected(Error { found->second });
        return {};
    });
}

void FakeApp::move_focus_to(FakeWindow& focused)
{
    // The others lose the focus first, so their handlers run before the focused window's. They are
    // told so even if they did not have it.
    for (auto const& window : m_windows)
        if (window.get() != &focused)
            window->simulate_focus(false);
    focused.simulate_focus(true);
}

Expected<void> FakeApp::emit_impl(std::string_view event, std::string payload_json)
{
    auto labelled = fmt::format("emit {}", event);
    // The payload goes into the journal entry but not into the switch name: "emit saved" fails the
    // event "saved" whatever it carries. A failed emit is journaled but missing from emitted().
    TRY(record_call(fmt::format("{} {}", labelled, payload_json), { labelled, "emit" }));
    EmittedEvent emitted_event { std::string(event), std::move(payload_json) };
    m_emitted.with_lock([&](auto& emitted) { emitted.push_back(emitted_event); });
    // Called after the event is stored and outside the lock, so the observer can read emitted() or
    // emit again.
    if (m_on_emit)
        m_on_emit(emitted_event);
    return {};
}

Expected<void> FakeApp::emit_to_impl(std::string_view label, std::string_view event, std::string payload_json)
{
    // Uses the switch names of a broadcast, so "emit saved" fails both kinds; only the journal
    // entry says "emit_to". The label is not looked up, so an event for an unknown window is
    // recorded and succeeds.
    auto labelled = fmt::format("emit {}", event);
    TRY(record_call(fmt::format("emit_to {} {} {}", label, event, payload_json), { labelled, "emit" }));
    m_emitted_to_windows.with_lock([&](auto& emitted) {
        emitted.push_back({ std::string(label), { std::string(event), std::move(payload_json) } });
    });
    return {};
}

} // namespace palvo::shell::fake
