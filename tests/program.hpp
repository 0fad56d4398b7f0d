// program.hpp: running the real tessarine program from a test and reading its --state output.
#pragma once
#include <cstdio>
#include <regex>
#include <string>
#include <utility>

namespace tess::testing {

// Runs the program with `args` and returns its exit code and everything it printed.
inline std::pair<int, std::string> run_program_rc(const std::string& args) {
    const std::string cmd = std::string(TESSARINE_BINARY) + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, out};
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    return {pclose(p), out};
}

inline std::string run_program(const std::string& args) { return run_program_rc(args).second; }

// The first number written after "key": in a JSON text, or -1 when there is none.
inline double number_after(const std::string& json, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(json, m, std::regex("\"" + key + "\":(-?[0-9.]+)"))) return -1;
    return std::stod(m[1]);
}

}  // namespace tess::testing
