#pragma once

#include "shell/tray.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell::fake {

// UI thread only. A tray icon as the notification area would show it: the image,
// tooltip and menu the program gave, and a menu the test can click.
class FakeTray {
public:
    explicit FakeTray(TrayDefinition definition)
        : m_definition(std::move(definition))
    { }

    std::string const& id() const { return m_definition.id; }
    std::optional<TrayIcon> const& icon() const { return m_definition.icon; }
    std::string const& tooltip() const { return m_definition.tooltip; }
    std::vector<TrayMenuEntry> const& menu() const { return m_definition.menu; }

    // The user chose a menu entry: its identifier goes to the menu handler, as it is.
    void activate(std::string_view entry_id) const
    {
        if (m_definition.on_menu_event)
            m_definition.on_menu_event(entry_id);
    }

private:
    TrayDefinition m_definition;
};

} // namespace palvo::shell::fake
