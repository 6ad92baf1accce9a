#pragma once

#include "shell/app_identity.h"
#include "shell/window_definition.h"

#include <string>
#include <vector>

namespace palvo::config {

// Security options: all off; listed so a reader sees that nothing is inserted into pages.
struct SecurityOptions {
    bool content_security_policy { false };
    bool development_content_security_policy { false };
    bool extra_response_headers { false };
    bool freeze_prototype { false };
    bool asset_protocol { false };
    bool isolation_page { false };
};

struct BuildSettings {
    std::string development_url; // used only by development builds
    std::string frontend_dist; // relative to the back-end project
};

struct AppConfiguration {
    shell::AppIdentity identity;
    std::vector<shell::WindowDefinition> windows; // "main", then "easy-mode"
    SecurityOptions security;
    bool global_api { true };
    BuildSettings build;
    std::vector<std::string> bundle_icons;
};

struct SemanticVersion {
    int major { 0 };
    int minor { 0 };
    int patch { 0 };
    bool operator==(SemanticVersion const&) const = default;
};

struct PackageIdentity {
    std::string name;
    SemanticVersion version;
    std::string description;
    std::string package_name;
    std::string authors;
};

AppConfiguration app_configuration();
PackageIdentity package_identity();

// Looks a window definition up by label; nullptr when the configuration has none.
shell::WindowDefinition const* find_window_definition(
    std::vector<shell::WindowDefinition> const&, std::string_view label);

} // namespace palvo::config
