#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

/// The file operations the durable stores go through, one call per system call, so a test can
/// make any one of them fail (an error code) or stop the program there (a crash). The real
/// operations are the POSIX ones; each returns what its system call returns and sets errno.
class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, std::size_t size);
    virtual int fdatasync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    /// fsync of a folder, so a rename in it survives a power cut.
    virtual int syncFolder(const std::string& dir);

    /// The operations in use (the real ones unless a test installed others).
    static FileOps& current();
    /// Installs `ops` (not owned; none puts the real ones back).
    static void install(FileOps* ops);

    /// Replaces `path` by a file holding `data`, whole or not at all: a temp file in the same
    /// folder (`path` + ".tmp"), written, fdatasync'ed, closed, renamed over `path`, then the
    /// folder is synced. False, with `error` naming the file and the failed step, when any step
    /// fails. Up to the rename the old file is untouched and the temp file is removed; a failed
    /// folder sync after the rename is reported too, with the new file in place (it may then not
    /// survive a power cut, so the caller treats the write as not acknowledged).
    static bool replaceFile(const std::string& path, const std::string& data, std::string* error);
    /// The temp file name `replaceFile` uses for `path`.
    static std::string tempPathFor(const std::string& path);
    /// The whole file, or none when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);
    /// "YYYYMMDD-HHMMSS" (UTC) of a time stamp in seconds, for the names of kept-aside files.
    static std::string fileStamp(double seconds);
};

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
