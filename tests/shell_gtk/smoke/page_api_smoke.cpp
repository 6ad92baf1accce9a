// Runs the real GTK shell on an inline page whose script exercises the page API
// (commands, rejections, permission, plugins, events, limits, order of page
// scripts) and reports what it saw through one last command. Exit status 0 when
// every observation matches, 1 otherwise; the test runs it under xvfb-run.
#include "shell/app.h"
#include "shell/app_config.h"
#include "shell/gtk/run_app.h"
#include "shell/invocation.h"
#include "shell/plugin.h"
#include "shell/window.h"

#include <nlohmann/json.hpp>

#include <glib.h>

#include <cstdio>
#include <thread>

namespace {

using palvo::Expected;
using namespace palvo::shell;

// The script gathers one entry per observation in results, under the keys of expected_results, and
// hands them over with "report". settle() turns a rejection into a value, so a refused command is
// recorded and the run goes on. The nesting limit is tried from both sides: wrapping {} 127 times
// gives 128 levels, which must pass, and 200 times gives 201, which must be rejected. The second
// ping is sent after unlisten(), so an entry with n 2 in events would be a mismatch.
constexpr char const page[] = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>smoke</title></head><body>
<script>
const shell = window.__PALVO_SHELL__;
const settle = (promise) => promise.then((value) => ({ fulfilled: value }), (value) => ({
    rejected: value instanceof Error ? "an Error: " + value.message : value }));
async function run() {
    const results = {};
    results.isShell = shell.isShell;
    results.pageScript = window.__palvoPageScriptSaw;
    results.query = location.search;
    results.echo = await settle(shell.invoke("echo", { b: [1, "two"], a: { nested: true } }));
    results.defaultArgs = await settle(shell.invoke("echo"));
    results.rejectedRecord = await settle(shell.invoke("fail"));
    results.unknown = await settle(shell.invoke("no_such_command"));
    results.pluginCommand = await settle(shell.invoke("plugin:smoke|hello", { name: "page" }));
    results.pluginMissing = await settle(shell.invoke("plugin:smoke|missing"));
    results.pluginUnknown = await settle(shell.invoke("plugin:nobody|thing"));
    results.denied = await settle(shell.invoke("plugin:smoke|denied"));
    results.worker = await settle(shell.invoke("from_worker", { value: 7 }));
    results.argsNotObject = await settle(shell.invoke("echo", [1, 2]));
    results.emptyReply = await settle(shell.invoke("empty"));
    // Replies of several MB (a long task list), fulfilled and rejected, arrive whole.
    const intact = (texts) => Array.isArray(texts)
        ? { count: texts.length, inOrder: texts.every((text, i) => text === "tâche " + i) } : texts;
    const large = await settle(shell.invoke("large", { count: 300000 }));
    results.large = large.fulfilled ? { fulfilled: intact(large.fulfilled) } : large;
    const largeRejected = await settle(shell.invoke("large", { count: 300000, reject: true }));
    results.largeRejected = largeRejected.rejected
        ? { rejected: intact(largeRejected.rejected) } : largeRejected;
    let deep = {};
    for (let i = 0; i < 200; ++i) deep = { deep };
    results.tooDeep = await settle(shell.invoke("echo", deep));
    let deepest = {};
    for (let i = 0; i < 127; ++i) deepest = { d: deepest };
    results.deepestAllowed = (await settle(shell.invoke("depth", deepest))).fulfilled;
    results.badEventName = await settle(shell.listen("bad name", () => {}));

    const seen = [];
    const unlisten = await shell.listen("smoke/ping", (event) => seen.push(event));
    await shell.invoke("emit_ping", { n: 1 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    unlisten();
    await shell.invoke("emit_ping", { n: 2 });
    await new Promise((resolve) => setTimeout(resolve, 200));
    results.events = seen.map((event) => ({ event: event.event, idIsNumber: typeof event.id === "number",
        payload: event.payload }));
    results.log = await settle(shell.log(3, "hello from the page", "smoke.html:1"));
    await shell.invoke("report", { results });
}
run().catch((error) => shell.invoke("report", { results: { crashed: String(error) } }));
</script></body></html>)html";

// The page copies this value into results.pageScript. "object" there shows two orders at once: the
// shell object existed when this script ran, and this script ran before the page's own.
constexpr char const page_script[] = "window.__palvoPageScriptSaw = typeof window.__PALVO_SHELL__;";

// The plugin side of the page's calls: one command, a log command, and a look
// at how often windows are created.
class SmokePlugin final : public Plugin {
public:
    std::string_view name() const override { return "smoke"; }
    Expected<void> initialize(App&) override { return {}; }
    // Keeps a list and not a flag, so a window announced twice would also fail the comparison with
    // exactly { "main" }.
    void on_window_created(Window& window) override { created_labels.push_back(window.label()); }
    bool handle_command(std::string_view command, Invocation& invocation) override
    {
        // The command arrives without its prefix: the page's "plugin:smoke|hello" is "hello" here.
        // Returning false leaves the reply untouched, and the page then expects the "not found"
        // rejection, as for "plugin:smoke|missing".
        if (command != "hello")
            return false;
        auto body = nlohmann::json::parse(invocation.body);
        // A reply is JSON text, so the string goes through dump() to get its quotes: { "name":
        // "page" } gives "hello page" with the quotes included.
        invocation.reply.resolve(nlohmann::json("hello " + body.at("name").get<std::string>()).dump());
        return true;
    }
    std::vector<std::string> created_labels;
};

// Receives what the page sends with shell.log(). It keeps the raw body, because the final check
// compares the text itself, key order and spacing included.
class LogPlugin final : public Plugin {
public:
    std::string_view name() const override { return "log"; }
    Expected<void> initialize(App&) override { return {}; }
    bool handle_command(std::string_view command, Invocation& invocation) override
    {
        if (command != "log")
            return false;
        last_body = invocation.body;
        invocation.reply.resolve("null");
        return true;
    }
    std::string last_body;
};

// Compared as parsed JSON, so the order of keys in an object does not matter, while the order in
// arrays does. An entry added to the page's results needs its counterpart here, since one extra or
// absent key makes the whole comparison fail.
nlohmann::json const expected_results = nlohmann::json::parse(R"json({
    "isShell": true,
    "pageScript": "object",
    "query": "?view=smoke",
    "echo": { "fulfilled": { "a": { "nested": true }, "b": [1, "two"] } },
    "defaultArgs": { "fulfilled": {} },
    "rejectedRecord": { "rejected": { "code": "validation", "message": "Task title is required." } },
    "unknown": { "rejected": "Command no_such_command not found" },
    "pluginCommand": { "fulfilled": "hello page" },
    "pluginMissing": { "rejected": "Command plugin:smoke|missing not found" },
    "pluginUnknown": { "rejected": "Command plugin:nobody|thing not found" },
    "denied": { "rejected": "Command plugin:smoke|denied not allowed by ACL" },
    "worker": { "fulfilled": 7 },
    "argsNotObject": { "fulfilled": [1, 2] },
    "emptyReply": { "fulfilled": null },
    "large": { "fulfilled": { "count": 300000, "inOrder": true } },
    "largeRejected": { "rejected": { "count": 300000, "inOrder": true } },
    "tooDeep": { "rejected": "invalid command message: arguments nest deeper than 128 levels" },
    "deepestAllowed": 128,
    "badEventName": { "rejected": "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`." },
    "events": [ { "event": "smoke/ping", "idIsNumber": true, "payload": { "n": 1 } } ],
    "log": { "fulfilled": null }
})json");

// Counts the levels of objects and arrays. A scalar is 0 and an empty container 1, so {"a":[1]}
// gives 2: the 1 is 0, the array 1, the object 2.
int json_depth(nlohmann::json const& value)
{
    int deepest = 0;
    if (value.is_object() || value.is_array()) {
        for (auto const& child : value)
            deepest = std::max(deepest, json_depth(child));
        return deepest + 1;
    }
    return 0;
}

} // namespace

int main()
{
    auto smoke = std::make_unique<SmokePlugin>();
    auto log = std::make_unique<LogPlugin>();
    // Taken before the moves below, which hand the plugins over to config. The objects themselves
    // stay where they are, so the report handler can still read what they recorded while the app
    // runs.
    auto* smoke_plugin = smoke.get();
    auto* log_plugin = log.get();
    // Starts as failure, so an app that ends without a report does not pass.
    int status = 1;
    bool setup_ran = false;

    AppConfig config;
    config.identity = { "Smoke", "smoke", "1.2.3", "ca.brenic.palvo.smoke" };
    WindowDefinition main_window;
    main_window.label = "main";
    main_window.title = "Smoke";
    // The query must survive the load: the page reads it back as location.search and expects
    // "?view=smoke".
    main_window.url = "index.html?view=smoke";
    config.windows.push_back(main_window);
    config.plugins.push_back(std::move(smoke));
    config.plugins.push_back(std::move(log));
    config.page_scripts.push_back(page_script);
    config.assets = [](std::string_view path) {
        AssetResponse response;
        // The prefix match also accepts a path with something after the name, such as a query. A
        // path that does not start this way gets a plain text 404.
        response.status = path.starts_with("/index.html") ? 200 : 404;
        response.content_type = response.status == 200 ? "text/html" : "text/plain";
        response.body = response.status == 200 ? page : "not found";
        return response;
    };
    config.permission = [](std::string_view label, std::string_view origin, std::string_view command) {
        // SmokePlugin does not know "denied" either and would leave it as "not found". The
        // expected "not allowed by ACL" therefore shows that permission is decided before the
        // plugin's answer counts.
        return label == "main" && origin == "palvo://localhost" && command != "plugin:smoke|denied";
    };
    config.setup = [&](App& app) -> Expected<void> {
        // Records more than that setup was called: it stays false if the main window does not
        // exist yet at this point, and the report then fails.
        setup_ran = app.window("main") != nullptr;
        // A page that never reports must not hang the test.
        g_timeout_add_seconds(
            60,
            [](gpointer data) -> gboolean {
                std::fputs("page_api_smoke: the page did not report in time\n", stderr);
                static_cast<App*>(data)->exit(1);
                return G_SOURCE_REMOVE;
            },
            &app);
        return {};
    };
    // Answers the commands that have no plugin prefix. True means the command was taken, even if
    // its reply comes later from another thread; false makes the page see "not found". The
    // captured locals of main() outlive the calls because run_app runs inside main().
    config.invoke_handler = [&](Invocation& invocation) {
        auto const& command = invocation.command;
        if (command == "echo") {
            invocation.reply.resolve(invocation.body);
        } else if (command == "depth") {
            invocation.reply.resolve(std::to_string(json_depth(nlohmann::json::parse(invocation.body))));
        } else if (command == "fail") {
            invocation.reply.reject(R"({"code":"validation","message":"Task title is required."})");
        } else if (command == "from_worker") {
            // The value is read out before the thread starts, so the thread owns all it needs: the
            // moved reply and a copy of the text. It does not touch the invocation, which belongs
            // to this call.
            auto value = nlohmann::json::parse(invocation.body).at("value").dump();
            std::thread([reply = std::move(invocation.reply), value]() mutable {
                reply.resolve(value);
            }).detach();
        } else if (command == "empty") {
            // An empty text is not valid JSON, yet the page must see it as a fulfilled null.
            invocation.reply.resolve("");
        } else if (command == "large") {
            // Written on a thread of its own, as the store's lists are.
            auto body = nlohmann::json::parse(invocation.body);
            // With a count of 300000 the text is about 4.7 MB. The "â" takes two bytes in UTF-8,
            // so a reply cut or measured wrongly inside a character would show up as a text that
            // differs. The page's first call leaves "reject" out, which reads as false.
            std::thread([reply = std::move(invocation.reply), count = body.at("count").get<int>(),
                            reject = body.value("reject", false)]() mutable {
                auto texts = nlohmann::json::array();
                for (int i = 0; i < count; ++i)
                    texts.push_back("tâche " + std::to_string(i));
                if (reject)
                    reply.reject(texts.dump());
                else
                    reply.resolve(texts.dump());
            }).detach();
        } else if (command == "emit_ping") {
            // The page ignores this reply. An emit that failed shows up instead as a ping absent
            // from results.events.
            auto emitted = invocation.app->emit("smoke/ping", invocation.body);
            invocation.reply.resolve(emitted ? "null" : nlohmann::json(emitted.error().message).dump());
        } else if (command == "report") {
            auto results = nlohmann::json::parse(invocation.body).at("results");
            // Four things must hold together: the page's observations, the main window being there
            // at setup, the exact log body and a single created window. The last three are
            // recorded on this side, where the page cannot see them.
            bool ok = results == expected_results && setup_ran
                && log_plugin->last_body
                    == R"({"level":3,"message":"hello from the page","location":"smoke.html:1"})"
                && smoke_plugin->created_labels == std::vector<std::string> { "main" };
            if (!ok) {
                std::fprintf(stderr,
                    "page_api_smoke: mismatch\nexpected: %s\nactual:   %s\nsetup ran: %d\nlog: %s\n",
                    expected_results.dump().c_str(), results.dump().c_str(), setup_ran,
                    log_plugin->last_body.c_str());
            }
            status = ok ? 0 : 1;
            invocation.reply.resolve("null");
            // Ends the main loop, so run_app returns in main() with the result already stored in
            // status.
            invocation.app->exit(status);
        } else {
            return false;
        }
        return true;
    };

    int exit_status = palvo::shell::gtk::run_app(std::move(config));
    // Both values are needed. The timeout ends the app with 1, while a loop that ended early with
    // 0 and no report is caught by status still being 1.
    return exit_status == 0 && status == 0 ? 0 : 1;
}
