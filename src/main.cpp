// Process entry: a closed standard output must not kill us; everything else is run().
#include "config/embedded_frontend_assets.h"
#include "lib/run.h"
#include "shell/gtk/run_app.h"

#include <csignal>

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    return palvo::run(palvo::config::embedded_frontend_assets(), palvo::shell::gtk::run_app);
}
