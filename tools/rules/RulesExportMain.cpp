// rules_export [FILE]: writes the game's rules table as JSON to FILE (assets/rules.json), or to the
// standard output without one.
#include "game/rules/RulesExport.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    const std::string json = game::rules::RulesJson();
    if (argc < 2) {
        std::cout << json;
        return 0;
    }
    std::ofstream file(argv[1], std::ios::binary);
    file << json;
    if (!file) {
        std::fprintf(stderr, "rules_export: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
