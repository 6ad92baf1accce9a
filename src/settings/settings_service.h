#pragma once

namespace palvo::settings {

// The one way into "settings.yaml"; registered as shared state at start-up.
class SettingsService {
public:
    virtual ~SettingsService() = default;
};

} // namespace palvo::settings
