#pragma once

#include "base/c_ptr.h"
#include "shell/gtk/gobject_ptr.h"
#include "shell/reply.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace palvo::shell::gtk {

using ScriptMessageReplyPtr = CPtr<WebKitScriptMessageReply, &webkit_script_message_reply_unref>;

// Any thread. Answers one page call through WebKit's message reply: the answer
// travels to the UI thread, where the page's promise settles with the envelope.
class ScriptReplySink final : public ReplySink {
public:
    ScriptReplySink(WebKitScriptMessageReply* borrowed_reply, JSCContext* borrowed_context);
    ~ScriptReplySink() override;

    void resolve(std::string json) override;
    void reject(std::string json) override;

private:
    void answer(bool fulfilled, std::string json);

    ScriptMessageReplyPtr m_reply;
    GObjectPtr<JSCContext> m_context;
};

} // namespace palvo::shell::gtk
