#pragma once

#include "shell/plugin.h"

namespace palvo::shell {

// The link and file opener. Registered so the plugin order stays as designed; no
// page is granted its commands and nothing in the program calls it.
class OpenerPlugin final : public Plugin {
public:
    std::string_view name() const override { return "opener"; }
    Expected<void> initialize(App&) override { return {}; }
};

} // namespace palvo::shell
