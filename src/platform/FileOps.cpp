/*
 * Wraps the POSIX file calls in replaceable methods and builds a durable whole-file replacement on
 * them. `replaceFile` takes its operations from `current()` and runs create, write, data sync,
 * close, rename and folder sync in that order, each step relying on the one before. Reading a file
 * and removing a failed temp file go straight to the system, past any installed operations.
 */
#include "platform/FileOps.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace platform {
namespace {

FileOps& realOps() {
    static FileOps ops;
    return ops;
}

// Whoever installs an object keeps it alive until `install` is called again.
FileOps* installed = nullptr;

// "a/b.txt" gives "a", "/b.txt" gives "/" and a bare "b.txt" gives ".", so the result can be
// opened as a folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Reads errno, so call it before anything else that may change errno, such as a close.
std::string failure(const std::string& step, const std::string& path) {
    return "cannot " + step + " " + path + ": " + std::strerror(errno);
}

} // namespace

int FileOps::open(const std::string& path, int flags, mode_t mode) { return ::open(path.c_str(), flags, mode); }
ssize_t FileOps::write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileOps::fdatasync(int fd) { return ::fdatasync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }

int FileOps::syncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = ::fsync(fd);
    // The close may overwrite errno, and the caller builds its message from the fsync's error.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

FileOps& FileOps::current() { return installed ? *installed : realOps(); }
void FileOps::install(FileOps* ops) { installed = ops; }

std::string FileOps::tempPathFor(const std::string& path) { return path + ".tmp"; }

bool FileOps::replaceFile(const std::string& path, const std::string& data, std::string* error) {
    FileOps& ops = current();
    const std::string tmp = tempPathFor(path);
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        ::unlink(tmp.c_str());
        return false;
    };
    // O_TRUNC empties a temp file left by an interrupted run. The rename carries this file's
    // permissions to `path`, not those of the old file.
    const int fd = ops.open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail(failure("create", tmp));
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure too: without progress the loop would not end.
        if (n <= 0) {
            const std::string message = failure("write", tmp);
            ops.close(fd);
            return fail(message);
        }
        // A write may take only part: after 4 of 10 bytes, the next one starts at offset 4 with 6
        // left.
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave `path` naming an
    // incomplete file.
    if (ops.fdatasync(fd) != 0) {
        const std::string message = failure("sync", tmp);
        ops.close(fd);
        return fail(message);
    }
    // A failed close may lose data on some file systems (NFS): treat it as a failed write.
    if (ops.close(fd) != 0) return fail(failure("close", tmp));
    if (ops.rename(tmp, path) != 0) return fail(failure("rename " + tmp + " to", path));
    // The new file is in place; a failed folder sync only weakens durability against a power cut.
    if (ops.syncFolder(folderOf(path)) != 0) {
        // No `fail` here: the temp name is already gone after the rename.
        if (error) *error = failure("sync the folder of", path);
        return false;
    }
    return true;
}

std::optional<std::string> FileOps::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    // An empty file gives an empty string, not none.
    text << in.rdbuf();
    return text.str();
}

std::string FileOps::fileStamp(double seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::gmtime_r(&t, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    return stamp;
}

} // namespace platform
