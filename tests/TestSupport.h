#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

/// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;

private:
    std::string path_;
};

/// Resets the engine, the clock and the input to a clean state (call in every fixture's SetUp).
void resetEngine();

} // namespace testing_support
