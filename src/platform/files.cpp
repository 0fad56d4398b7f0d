// files.cpp: folder and in-memory storage.
#include "platform/files.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tess {

namespace fs = std::filesystem;

DirFiles::DirFiles(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
}

std::string DirFiles::path(const std::string& name) const {
    // Only plain file names: nothing from outside may reach beyond the folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name == "." || name == "..")
        return {};
    return dir_ + "/" + name;
}

bool DirFiles::exists(const std::string& name) const {
    const std::string p = path(name);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::string> DirFiles::read(const std::string& name) const {
    const std::string p = path(name);
    if (p.empty()) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool DirFiles::write(const std::string& name, const std::string& contents) {
    const std::string p = path(name);
    if (p.empty()) return false;
    const std::string tmp = p + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << contents;
        out.flush();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (before_replace && !before_replace()) return false;
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // Browser storage is written back asynchronously.
    EM_ASM(if (typeof FS !== 'undefined' && FS.syncfs) FS.syncfs(false, function(err) {}););
#endif
    return true;
}

bool DirFiles::remove(const std::string& name) {
    const std::string p = path(name);
    std::error_code ec;
    return !p.empty() && fs::remove(p, ec);
}

std::optional<std::string> MemoryFiles::read(const std::string& name) const {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool MemoryFiles::write(const std::string& name, const std::string& contents) {
    if (fail_writes) return false;
    files[name] = contents;
    return true;
}

}  // namespace tess
