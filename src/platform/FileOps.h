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

} // namespace platform
