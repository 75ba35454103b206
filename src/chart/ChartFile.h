#pragma once
#include <string>

// The chart's file, checked when the run starts and written when it ends,
// hours later perhaps, whole or not at all: the chart goes into a scratch
// file in the same folder, renamed over the file only once every byte is on
// the disk, so that a full disk or a crash leaves an earlier chart as it was.
//
// The folder is opened at the start, and the scratch file and the rename
// work in it by name: a link planted in it during the run is replaced, its
// target never written, and no file is made outside it. A link given at the
// start is followed then, with the kernel's protections for links in shared
// folders, to the plain file it names. What would fail at the end is tried
// at the start, before any draw: a FIFO, a device or a folder is refused
// (waiting for a FIFO's reader would hang), and a scratch file is made and
// removed again (a read-only folder, a name too long). While the scratch
// file exists, Ctrl-C and the signals that end a program wait, so that none
// is left behind.
class ChartFile {
public:
    ChartFile() = default;
    ~ChartFile();
    ChartFile(const ChartFile&) = delete;
    ChartFile& operator=(const ChartFile&) = delete;

    // Why `path`, given with `option`, cannot take the chart ("--plot:
    // ..."), or empty.
    std::string open(const std::string& path, const std::string& option = "--plot");

    bool png() const { return png_; }

    // Writes `bytes` whole into the file opened; the reason it failed, or empty.
    std::string write(const std::string& bytes);

private:
    std::string folder_; // where the file is
    std::string name_;   // its name in the folder
    int folderFd_ = -1;
    unsigned mode_ = 0666; // of a new file, less the umask; an old one's own
    bool keepMode_ = false;
    bool png_ = false;
};
