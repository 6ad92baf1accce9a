#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace palvo::testing {

// Starts GTK and gives the path of xrandr, the program's one argument; none (the
// usage printed) without it.
std::optional<std::string> start_with_xrandr(char const* program, int argc, char** argv);

// UI thread only, after gtk_init. Steps that change the display of a real X server
// the way a desktop does, and a wait for GDK to see the change.
Display* x_display();
// Runs the main loop until the check holds, at most ten seconds, then takes in every
// event the server had sent by then.
bool pump_until(std::function<bool()> const& done);
// Runs xrandr with the arguments; whether it ended with status 0.
bool run_xrandr(std::string const& xrandr, std::vector<std::string> arguments);
// Adds a 1024x768 mode to the output and switches to it, as a display settings dialog does.
bool switch_to_small_mode(std::string const& xrandr, std::string const& output);
// A new _NET_WORKAREA on the root, as a panel changing makes the window manager set it.
void set_work_area(long x, long y, long width, long height);

struct Check {
    char const* name;
    bool held;
};
// Names each check that did not hold; 0 when every one held, else 1.
int report(char const* program, std::vector<Check> const& checks);

} // namespace palvo::testing
