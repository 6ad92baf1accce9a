// The bindings generator, a host program of the build:
//   generate_bindings                 prints the bindings
//   generate_bindings --write FILE    writes them to FILE
//   generate_bindings --check FILE    fails when FILE differs from what it would write
#include "tools/generate_bindings/bindings_writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

int main(int argc, char** argv)
{
    auto bindings = palvo::tools::render_bindings(palvo::register_commands(palvo::CommandBodies {}));
    if (argc == 1) {
        std::cout << bindings;
        return 0;
    }
    if (argc != 3) {
        std::cerr << "usage: generate_bindings [--write FILE | --check FILE]\n";
        return 2;
    }
    std::string_view mode = argv[1];
    char const* path = argv[2];
    if (mode == "--write") {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bindings;
        return out ? 0 : 1;
    }
    if (mode == "--check") {
        std::ifstream in(path, std::ios::binary);
        std::string committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (committed == bindings)
            return 0;
        std::cerr << path << " differs from the command table; run "
                  << "`cmake --build build --target update_bindings` and commit the result\n";
        return 1;
    }
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
}
