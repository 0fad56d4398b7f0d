// files.hpp: the game's private storage, as a folder on disk or in memory for tests.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "game/platform.hpp"

namespace tess {

// A save file is a few hundred bytes; one larger than this is not one the game wrote.
inline constexpr size_t kMaxSaveFileBytes = 1 << 20;

// Files in one folder. Writes go to a temporary file beside the target that then
// replaces it in one rename, so a crash mid-write leaves the old file whole.
class DirFiles : public Files {
public:
    explicit DirFiles(std::string dir);
    bool exists(const std::string& name) const override;
    FileText read_file(const std::string& name) const override;
    bool write(const std::string& name, const std::string& contents) override;
    bool remove(const std::string& name) override;
    const std::string& dir() const { return dir_; }
    // Called between writing the temporary file and replacing the target; a test
    // returns false here to play a game that died mid-save.
    std::function<bool()> before_replace;

private:
    std::string path(const std::string& name) const;
    std::string dir_;
};

// Files in memory, for tests and fuzzing; a name in `unreadable` is there but answers as a
// file the player may not read (writes to it fail too, as they would).
class MemoryFiles : public Files {
public:
    bool exists(const std::string& name) const override { return files.count(name) || unreadable.count(name); }
    FileText read_file(const std::string& name) const override;
    bool write(const std::string& name, const std::string& contents) override;
    bool remove(const std::string& name) override { return files.erase(name) > 0; }
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    bool fail_writes = false;
};

}  // namespace tess
