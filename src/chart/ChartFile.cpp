#include "ChartFile.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#if defined(_WIN32)
#include <cstdio>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A name of its own in the chart's folder, short whatever the chart's name
// (a chart's name of 255 bytes leaves no room for a suffix).
std::string scratchName()
{
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uint32_t r = std::random_device{}();
    std::string name = ".lotto-sim-chart-";
    for (int i = 0; i < 6; ++i, r /= 36)
        name += digits[r % 36];
    return name + ".part";
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string cannotWrite(const std::string& option, const std::string& path, int error)
{
    return option + ": cannot write " + quoted(path) + ": " + std::strerror(error);
}

#if !defined(_WIN32)

// Ctrl-C and the signals that end a program wait while it lives.
class SignalsWait {
public:
    SignalsWait()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&ending, s);
        pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    ~SignalsWait() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsWait(const SignalsWait&) = delete;
    SignalsWait& operator=(const SignalsWait&) = delete;

private:
    sigset_t before_;
};

// A new scratch file in the folder, open for writing; -1 and errno if none.
int makeScratch(int folder, std::string& name, mode_t mode)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = scratchName();
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0, or the errno of the write or of the flush to the disk.
int writeAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            return errno;
        done += n > 0 ? std::size_t(n) : 0;
    }
    return fsync(fd) != 0 && errno != EINVAL ? errno : 0; // EINVAL: a file system that keeps nothing
}

// The plain file a link names, followed by the kernel, which refuses a
// link in a shared sticky folder that another user made; the reason it
// cannot be followed, or empty.
std::string followLink(const std::string& option, const std::string& path, std::string& target, struct stat& st)
{
#ifdef O_PATH
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
    if (fd < 0)
        return option + ": cannot follow the link " + quoted(path) + ": " + std::strerror(errno);
    struct stat linked {};
    const bool known = fstat(fd, &linked) == 0;
    close(fd);
    char* real = known ? realpath(path.c_str(), nullptr) : nullptr;
    if (!real)
        return option + ": cannot follow the link " + quoted(path) + ": " + std::strerror(errno);
    target = real;
    std::free(real);
    if (lstat(target.c_str(), &st) != 0 || st.st_dev != linked.st_dev || st.st_ino != linked.st_ino)
        return option + ": the link " + quoted(path) + " changed while it was followed";
    return {};
}

#endif

} // namespace

ChartFile::~ChartFile()
{
#if !defined(_WIN32)
    if (folderFd_ >= 0)
        close(folderFd_);
#endif
}

#if !defined(_WIN32)

std::string ChartFile::open(const std::string& path, const std::string& option)
{
    std::string ending = std::filesystem::path(path).extension().string();
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".svg" && ending != ".png")
        return option + ": " + quoted(path) + " does not end in .svg or .png";
    png_ = ending == ".png";

    struct stat st {};
    const bool exists = lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return cannotWrite(option, path, errno);
    std::string target = path;
    if (exists && S_ISLNK(st.st_mode))
        if (std::string why = followLink(option, path, target, st); !why.empty())
            return why;
    if (exists && S_ISDIR(st.st_mode))
        return option + ": " + quoted(path) + " is a folder";
    if (exists && !S_ISREG(st.st_mode))
        return option + ": " + quoted(path) + " is a FIFO, a device or a socket, not a file the chart can be written "
               + "into whole";
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return cannotWrite(option, path, errno);

    const std::size_t slash = target.rfind('/');
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    name_ = target.substr(slash == std::string::npos ? 0 : slash + 1);
    folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat folder {};
    if (folderFd_ < 0 || fstat(folderFd_, &folder) != 0)
        return cannotWrite(option, path, errno);
    if (exists) {
        mode_ = st.st_mode & 0777;
        keepMode_ = true;
        // In a sticky folder (/tmp) only the file's owner, the folder's or root may replace it.
        const uid_t me = geteuid();
        if ((folder.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && folder.st_uid != me)
            return option + ": cannot replace " + quoted(path)
                   + ": another user's file in a folder where only its owner " + "may replace it";
    }
    std::string scratch;
    const int fd = makeScratch(folderFd_, scratch, 0600);
    if (fd < 0)
        return option + ": cannot write " + quoted(path) + ": its folder takes no new file: " + std::strerror(errno);
    close(fd);
    unlinkat(folderFd_, scratch.c_str(), 0);
    return {};
}

std::string ChartFile::write(const std::string& bytes)
{
    const SignalsWait wait;
    std::string scratch;
    const int fd = makeScratch(folderFd_, scratch, keepMode_ ? 0600 : mode_);
    if (fd < 0)
        return std::strerror(errno);
    int error = writeAll(fd, bytes);
    if (!error && keepMode_ && fchmod(fd, mode_) != 0)
        error = errno;
    if (close(fd) != 0 && !error)
        error = errno;
    // The rename replaces whatever has the name now, a planted link too.
    if (!error && renameat(folderFd_, scratch.c_str(), folderFd_, name_.c_str()) != 0)
        error = errno;
    if (error)
        unlinkat(folderFd_, scratch.c_str(), 0);
    return error ? std::strerror(error) : "";
}

#else // Windows, where the program is not built with its chart here: the same, by name, unverified.

std::string ChartFile::open(const std::string& path, const std::string& option)
{
    namespace fs = std::filesystem;
    std::string ending = fs::path(path).extension().string();
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".svg" && ending != ".png")
        return option + ": " + quoted(path) + " does not end in .svg or .png";
    png_ = ending == ".png";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status))
        return option + ": " + quoted(path) + " is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return option + ": " + quoted(path) + " is a device, not a file the chart can be written into whole";
    const fs::path parent = fs::path(path).parent_path();
    folder_ = parent.empty() ? "." : parent.string();
    name_ = fs::path(path).filename().string();
    const std::string scratch = (fs::path(folder_) / scratchName()).string();
    std::FILE* f = std::fopen(scratch.c_str(), "wbx");
    if (!f)
        return cannotWrite(option, path, errno);
    std::fclose(f);
    fs::remove(scratch, ec);
    return {};
}

std::string ChartFile::write(const std::string& bytes)
{
    namespace fs = std::filesystem;
    const std::string scratch = (fs::path(folder_) / scratchName()).string();
    std::FILE* f = std::fopen(scratch.c_str(), "wbx");
    if (!f)
        return std::strerror(errno);
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    good = std::fclose(f) == 0 && good;
    std::error_code ec;
    if (good)
        fs::rename(scratch, fs::path(folder_) / name_, ec);
    if (!good || ec) {
        fs::remove(scratch, ec);
        return good ? ec.message() : "the file could not be written whole";
    }
    return {};
}

#endif
