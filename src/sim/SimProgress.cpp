#include "SimProgress.h"

#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#define isatty _isatty
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

std::string durationText(double seconds)
{
    struct Unit {
        const char* text;
        double seconds;
    };
    const Unit units[] = {{trLater("%1 years"), 365.25 * 86400},
                          {trLater("%1 days"), 86400},
                          {trLater("%1 h"), 3600},
                          {trLater("%1 min"), 60}};
    for (const Unit& u : units)
        if (seconds >= 2 * u.seconds)
            return fill(tr(u.text), {groupedNumber(std::llround(seconds / u.seconds))});
    return fill(tr("%1 s"), {groupedNumber(std::llround(seconds))});
}

std::size_t terminalColumns(int fd)
{
    if (!isatty(fd))
        return 0;
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), &info))
        return std::size_t(info.srWindow.Right - info.srWindow.Left + 1);
#else
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
#endif
    return 80; // a terminal that does not say
}

std::string progressText(std::uint64_t done, std::uint64_t total, double seconds, double expectedLeft, bool inYears,
                         std::size_t width)
{
    const double rate = seconds > 0 ? double(done) / seconds : 0;
    std::string line;
    if (total) {
        const std::string percent = std::to_string(static_cast<unsigned>(double(done) * 100 / double(total)));
        line = inYears ? fill(tr("%1 of %2 years (%3%)"), {yearsText(Wide(done)), yearsText(Wide(total)), percent})
                       : fill(tr("%1 of %2 draws (%3%)"), {groupedNumber(done), groupedNumber(total), percent});
    } else {
        line = fill(tr("%1 draws"), {groupedNumber(done)});
    }
    std::string more[2] = {fill(tr("%1 a second"), {groupedNumber(std::llround(rate))}), {}};
    if (rate > 0 && total)
        more[1] = fill(tr("%1 left"), {durationText(double(total - done) / rate)});
    else if (rate > 0 && expectedLeft > 0)
        more[1] = fill(tr("the class awaited in about %1 on average"), {durationText(expectedLeft / rate)});
    for (const std::string& m : more)
        if (!m.empty() && textWidth(line) + 2 + textWidth(m) <= width)
            line += ", " + m;
    const std::string name = "lotto-sim: ";
    if (textWidth(name + line) <= width)
        return name + line;
    // Too narrow even for the count: its first columns.
    std::string cut;
    std::size_t used = 0;
    bool taking = true;
    for (const char c : line) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // a character begins
            taking = used++ < width;
        if (taking)
            cut += c;
    }
    return cut;
}

ProgressLine::ProgressLine(std::uint64_t total, double expectedLeft, bool inYears)
    : total_(total), expectedLeft_(expectedLeft), inYears_(inYears), shown_(isatty(2) != 0), start_(now())
{
}

void ProgressLine::operator()(std::uint64_t done)
{
    const double seconds = now() - start_;
    if (!shown_ || seconds < 1)
        return;
    // One column short of the width: a line that fills it would wrap on some terminals.
    const std::size_t width = std::max<std::size_t>(terminalColumns(2), 2) - 1;
    std::fprintf(stderr, "\r\033[K%s", progressText(done, total_, seconds, expectedLeft_, inYears_, width).c_str());
    std::fflush(stderr);
    written_ = true;
}

ProgressLine::~ProgressLine()
{
    if (written_) {
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
    }
}
