// Process entry: the allocator's limits before any thread starts, and a closed standard
// output must not kill us; everything else is run().
#include "base/retained_memory.h"
#include "config/embedded_frontend_assets.h"
#include "lib/run.h"
#include "shell/gtk/run_app.h"

#include <csignal>

int main()
{
    palvo::limit_retained_memory();
    std::signal(SIGPIPE, SIG_IGN);
    return palvo::run(palvo::config::embedded_frontend_assets(), palvo::shell::gtk::run_app);
}
