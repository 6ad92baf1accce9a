// Process entry: a closed standard output must not kill us; everything else is run().
#include "lib/run.h"

#include <csignal>

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    return palvo::run();
}
