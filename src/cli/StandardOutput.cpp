#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

std::string keepStandardStreams()
{
#if defined(_WIN32)
    return {};
#else
    bool outClosed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFL) != -1 || errno != EBADF)
            continue;
        outClosed = outClosed || fd == 1;
        // The lowest free number, this one; read-only, so that what is
        // written there fails rather than vanishes.
        open("/dev/null", O_RDONLY);
    }
    if (outClosed)
        return "standard output is closed";
    const int mode = fcntl(1, F_GETFL);
    if (mode != -1 && (mode & O_ACCMODE) == O_RDONLY)
        return "standard output is open for reading only";
    return {};
#endif
}

std::string writeStandardOutput(std::string_view text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    int error = written ? 0 : errno;
    if (std::fflush(stdout) != 0 && !error)
        error = errno;
    // Closing reports what a file system noticed only then (NFS, a quota).
    if (std::fclose(stdout) != 0 && !error)
        error = errno;
    if (!error && !written)
        error = EIO;
    return error ? std::strerror(error) : "";
}
