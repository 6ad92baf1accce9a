#pragma once

#include "shell/app_identity.h"

namespace palvo::testing {

// Palvo's identity for a FakeApp: the identifier names the per-user folders.
inline shell::AppIdentity test_identity()
{
    return { "Palvo", "palvo", "0.0.0", "ca.brenic.palvo" };
}

} // namespace palvo::testing
