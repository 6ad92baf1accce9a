#pragma once

// The switches a run's environment turns on, each with the value "1"; read on each call.
namespace palvo::shell::gtk {

// PALVO_AUTOMATION: a WebDriver session may drive the web views, and WebKit's
// remote-inspection server may open.
bool automation_allowed();

// PALVO_DEVTOOLS: the web views offer the inspector.
bool developer_extras_allowed();

} // namespace palvo::shell::gtk
