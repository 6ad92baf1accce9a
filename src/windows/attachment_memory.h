#pragma once

#include "windows/desktop_attachment.h"

#include <optional>

namespace palvo::shell {
class App;
}

// UI thread only. The outcome of the last application of the easy-mode window's
// visibility mode, kept in memory for the run and never saved: every snapshot reports
// the mode in force from it until the next application replaces it.
namespace palvo::windows {

// None until the mode was first applied in this run.
std::optional<AttachmentOutcome> last_attachment_outcome(shell::App const&);
void remember_attachment_outcome(shell::App&, AttachmentOutcome);

} // namespace palvo::windows
