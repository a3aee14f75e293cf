/*
 * Runs the real file operations but makes a chosen call fail or throw. Each override asks hit,
 * which counts the call and decides its fate, and passes on to FileOps only when hit returns
 * false. Since hit throws for a crash, whatever a crash must leave behind in write, fdatasync or
 * close is done before it is asked.
 */
#include "FaultyFileOps.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

const char* FaultyFileOps::opName(Op op) {
    switch (op) {
    case OPEN: return "open";
    case WRITE: return "write";
    case FDATASYNC: return "fdatasync";
    case CLOSE: return "close";
    case RENAME: return "rename";
    case SYNC_FOLDER: return "syncFolder";
    }
    return "?";
}

// With op WRITE and failAt 3, the third write fails, and persistent makes the fourth and later
// ones fail too. Calls of other operations are counted but pass.
bool FaultyFileOps::hit(Op which) {
    const int n = ++calls[which];
    if (which != op) return false;
    if (n != failAt && !(persistent && n > failAt)) return false;
    ++faults;
    if (crash) throw SimulatedCrash{opName(which)};
    errno = errorCode;
    return true;
}

int FaultyFileOps::open(const std::string& path, int flags, mode_t mode) {
    if (hit(OPEN)) return -1;
    return FileOps::open(path, flags, mode);
}

ssize_t FaultyFileOps::write(int fd, const void* data, std::size_t size) {
    // hit has not counted this call yet, hence the + 1: with failAt 3 this matches while
    // calls[WRITE] is still 2.
    if (op == WRITE && crash && calls[WRITE] + 1 == failAt) {
        // A torn write: half the data reaches the file, then the program dies.
        FileOps::write(fd, data, size / 2);
        ::close(fd);
    }
    if (hit(WRITE)) return -1;
    return FileOps::write(fd, data, size);
}

int FaultyFileOps::fdatasync(int fd) {
    // The throw from hit would leave the descriptor open in the test process, whereas a program
    // that really dies has its descriptors closed by the system.
    if (op == FDATASYNC && crash && calls[FDATASYNC] + 1 == failAt) ::close(fd);
    if (hit(FDATASYNC)) return -1;
    return FileOps::fdatasync(fd);
}

int FaultyFileOps::close(int fd) {
    if (op == CLOSE && crash && calls[CLOSE] + 1 == failAt) ::close(fd);
    if (hit(CLOSE)) {
        ::close(fd);  // the descriptor is gone either way, as with a real failed close
        return -1;
    }
    return FileOps::close(fd);
}

int FaultyFileOps::rename(const std::string& from, const std::string& to) {
    if (hit(RENAME)) return -1;
    return FileOps::rename(from, to);
}

int FaultyFileOps::syncFolder(const std::string& dir) {
    if (hit(SYNC_FOLDER)) return -1;
    return FileOps::syncFolder(dir);
}

} // namespace platform
