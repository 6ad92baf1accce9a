// The shell's end of a page call. WebKit's reply object belongs to the UI
// thread, so both the answer and the last release of the reply happen there.
#include "shell/gtk/script_reply_sink.h"

#include "base/retained_memory.h"
#include "shell/gtk/ui_thread.h"

#include <cstddef>
#include <string>

namespace palvo::shell::gtk {

namespace {

// A reply this long (a list of many tasks) leaves the allocator holding the pages of its
// text and of the records it was written from, in the arena of whichever thread built them.
constexpr std::size_t large_reply_bytes = std::size_t { 1 } << 20;

// The page receives the object { ok, value }, value being the back end's JSON text as written
// (empty text counts as null). The text goes into the script engine as its only copy: no
// envelope text is built around it.
void send_envelope(
    WebKitScriptMessageReply* reply, JSCContext* context, bool fulfilled, std::string const& json)
{
    auto envelope = adopt_gobject(jsc_value_new_object(context, nullptr, nullptr));
    auto ok = adopt_gobject(jsc_value_new_boolean(context, fulfilled));
    auto value = adopt_gobject(jsc_value_new_string(context, json.empty() ? "null" : json.c_str()));
    jsc_value_object_set_property(envelope.get(), "ok", ok.get());
    jsc_value_object_set_property(envelope.get(), "value", value.get());
    webkit_script_message_reply_return_value(reply, envelope.get());
}

} // namespace

ScriptReplySink::ScriptReplySink(WebKitScriptMessageReply* borrowed_reply, JSCContext* borrowed_context)
    : m_reply(webkit_script_message_reply_ref(borrowed_reply))
    , m_context(retain_gobject(borrowed_context))
{ }

ScriptReplySink::~ScriptReplySink()
{
    // Only reached unanswered when the process is going down; release on the UI thread.
    if (m_reply) {
        post_to_ui_thread([reply = std::move(m_reply), context = std::move(m_context)]() mutable {
            reply.reset();
            context.reset();
        });
    }
}

void ScriptReplySink::resolve(std::string json)
{
    answer(true, std::move(json));
}

void ScriptReplySink::reject(std::string json)
{
    answer(false, std::move(json));
}

void ScriptReplySink::answer(bool fulfilled, std::string json)
{
    if (!m_reply)
        return;
    post_to_ui_thread([reply = std::move(m_reply), context = std::move(m_context), fulfilled,
                          json = std::move(json)]() mutable {
        send_envelope(reply.get(), context.get(), fulfilled, json);
        bool large = json.size() >= large_reply_bytes;
        std::string {}.swap(json);
        // The free pages of every arena, the worker's that wrote the reply included, go back
        // to the system: a few milliseconds against the tens of MB a list leaves.
        if (large)
            release_freed_memory();
    });
}

} // namespace palvo::shell::gtk
