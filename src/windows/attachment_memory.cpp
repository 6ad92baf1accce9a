// The last attachment outcome lives in the application's shared state, so that the
// controllers built anew for each call all see it.
#include "windows/attachment_memory.h"

#include "shell/app.h"

#include <memory>

namespace palvo::windows {

namespace {

struct LastAttachmentOutcome {
    std::optional<AttachmentOutcome> outcome;
};

} // namespace

std::optional<AttachmentOutcome> last_attachment_outcome(shell::App const& app)
{
    auto const* memory = app.state<LastAttachmentOutcome>();
    return memory ? memory->outcome : std::nullopt;
}

void remember_attachment_outcome(shell::App& app, AttachmentOutcome outcome)
{
    auto* memory = app.state<LastAttachmentOutcome>();
    if (!memory) {
        app.manage(std::make_shared<LastAttachmentOutcome>());
        memory = app.state<LastAttachmentOutcome>();
    }
    memory->outcome = std::move(outcome);
}

} // namespace palvo::windows
