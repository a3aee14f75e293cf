#pragma once
#include <string>

#include "platform/FileOps.h"

// Test aids for the file layer: kept out of the shipping library.
namespace platform {

/// Thrown by a test's file operations to stand for the program dying at that point. It is not a
/// std::exception on purpose, so no game-level error handler swallows it.
struct SimulatedCrash {
    std::string where;
};

/// Test aid: the real operations, except that the `failAt`-th call (counting from 1) of the chosen
/// operation fails with `errorCode`, or crashes (throws SimulatedCrash) when `crash` is set. A
/// crash in `write` first writes half of the data, as a real crash may leave a torn temp file.
class FaultyFileOps : public FileOps {
public:
    enum Op { OPEN, WRITE, FDATASYNC, CLOSE, RENAME, SYNC_FOLDER };
    static const char* opName(Op op);

    Op op = OPEN;
    int failAt = 1;
    int errorCode = 5;  // EIO
    bool crash = false;
    bool persistent = false;  // keep failing at every call from `failAt` on (a full disk)

    int calls[SYNC_FOLDER + 1] = {};
    int faults = 0;  // faults injected so far

    int open(const std::string& path, int flags, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int fdatasync(int fd) override;
    int close(int fd) override;
    int rename(const std::string& from, const std::string& to) override;
    int syncFolder(const std::string& dir) override;

private:
    /// Counts the call; true when this one must fail (errno set) — or throws for a crash.
    bool hit(Op which);
};

} // namespace platform
