// files.cpp: folder and in-memory storage.
#include "platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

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
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..")
        return {};
    return dir_ + "/" + name;
}

bool DirFiles::exists(const std::string& name) const {
    const std::string p = path(name);
    std::error_code ec;
    // A folder or a file we may not read stands in the file's place too.
    return !p.empty() && fs::status(p, ec).type() != fs::file_type::not_found && !ec;
}

FileText DirFiles::read_file(const std::string& name) const {
    const std::string p = path(name);
    if (p.empty()) return {};
    std::error_code ec;
    const auto st = fs::status(p, ec);
    if (st.type() == fs::file_type::not_found) return {};
    // Anything else there (a folder, a file we may not open) is not a missing file.
    FileText out{FileText::Status::unreadable, {}};
    if (ec || st.type() == fs::file_type::directory) return out;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? FileText{} : out;
    char buf[4096];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || out.text.size() + size_t(n) > kMaxSaveFileBytes) {
            ok = false;
            break;
        }
        if (n == 0) break;
        out.text.append(buf, size_t(n));
    }
    ::close(fd);
    if (!ok) return {FileText::Status::unreadable, {}};
    out.status = FileText::Status::ok;
    return out;
}

namespace {

// Writes the whole text and flushes it to the disk, so the rename that follows can only
// ever swap in a complete file.
bool write_synced(const std::string& path, const std::string& contents) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    const bool ok = done == contents.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The rename itself lives in the folder's entry list: flushing the folder makes it last.
// The new file is in place either way, so a folder that cannot be synced is no failure.
void sync_folder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool DirFiles::write(const std::string& name, const std::string& contents) {
    const std::string p = path(name);
    if (p.empty()) return false;
    const std::string tmp = p + ".tmp";
    if (!write_synced(tmp, contents)) {
        std::remove(tmp.c_str());
        return false;
    }
    if (before_replace && !before_replace()) return false;
    std::error_code ec;
    fs::rename(tmp, p, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return false;
    }
    sync_folder(dir_);
#ifdef __EMSCRIPTEN__
    // Browser storage is written back asynchronously.
    // clang-format off
    EM_ASM(if (typeof FS !== 'undefined' && FS.syncfs) FS.syncfs(false, function(err) {}););
    // clang-format on
#endif
    return true;
}

bool DirFiles::remove(const std::string& name) {
    const std::string p = path(name);
    std::error_code ec;
    return !p.empty() && fs::remove(p, ec);
}

FileText MemoryFiles::read_file(const std::string& name) const {
    if (unreadable.count(name)) return {FileText::Status::unreadable, {}};
    auto it = files.find(name);
    if (it == files.end()) return {};
    return {FileText::Status::ok, it->second};
}

bool MemoryFiles::write(const std::string& name, const std::string& contents) {
    if (fail_writes || unreadable.count(name)) return false;
    files[name] = contents;
    return true;
}

}  // namespace tess
