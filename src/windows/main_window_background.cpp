// The main window's background before its page paints: the stored theme read at start
// and handed to the shell as the page's own background colour. UI thread only.
#include "windows/main_window_background.h"

#include "settings/settings_commands.h"
#include "settings/settings_service.h"
#include "shell/app.h"

namespace palvo::windows {

shell::RgbColor page_background(settings::Theme theme, bool desktop_prefers_dark)
{
    bool dark = theme == settings::Theme::Dark || (theme == settings::Theme::System && desktop_prefers_dark);
    return dark ? dark_page_background : light_page_background;
}

Expected<void> apply_main_window_background(shell::App& app, shell::Window& main)
{
    auto* service = app.state<settings::SettingsService>();
    if (!service)
        return {};
    auto settings = settings::load_settings_file(*service);
    if (!settings)
        return {};
    return main.set_background_color(page_background(settings->theme, app.desktop_prefers_dark()));
}

} // namespace palvo::windows
