// The owner of a GError filled in by a GLib call.
#include "shell/gtk/g_error_out.h"

namespace palvo::shell::gtk {

GErrorOut::~GErrorOut()
{
    g_clear_error(&m_error);
}

GError** GErrorOut::out()
{
    g_clear_error(&m_error);
    return &m_error;
}

std::string GErrorOut::message() const
{
    return m_error && m_error->message ? std::string(m_error->message) : std::string("unknown error");
}

} // namespace palvo::shell::gtk
