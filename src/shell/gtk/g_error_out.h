#pragma once

#include <glib.h>

#include <string>

namespace palvo::shell::gtk {

// Owns the GError a GLib call may set through its GError** argument.
class GErrorOut {
public:
    GErrorOut() = default;
    GErrorOut(GErrorOut const&) = delete;
    GErrorOut& operator=(GErrorOut const&) = delete;
    ~GErrorOut();

    GError** out();
    explicit operator bool() const { return m_error != nullptr; }
    std::string message() const;
    bool matches(GQuark domain, int code) const { return g_error_matches(m_error, domain, code); }

private:
    GError* m_error { nullptr };
};

} // namespace palvo::shell::gtk
