// files.hpp: the game's private storage, as a folder on disk or in memory for tests.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "game/platform.hpp"

namespace tess {

// Files in one folder. Writes go to a temporary file beside the target that then
// replaces it in one rename, so a crash mid-write leaves the old file whole.
class DirFiles : public Files {
public:
    explicit DirFiles(std::string dir);
    bool exists(const std::string& name) const override;
    std::optional<std::string> read(const std::string& name) const override;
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

class MemoryFiles : public Files {
public:
    bool exists(const std::string& name) const override { return files.count(name) > 0; }
    std::optional<std::string> read(const std::string& name) const override;
    bool write(const std::string& name, const std::string& contents) override;
    bool remove(const std::string& name) override { return files.erase(name) > 0; }
    std::map<std::string, std::string> files;
    bool fail_writes = false;
};

}  // namespace tess
