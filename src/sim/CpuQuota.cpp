#include "CpuQuota.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> split(const std::string& text, char at)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, at);)
        out.push_back(piece);
    return out;
}

// The quota in processors that one group's own files state, if any: cgroup
// v2 writes "QUOTA PERIOD" or "max PERIOD" into cpu.max, v1 the two numbers
// into cpu.cfs_quota_us (-1: none) and cpu.cfs_period_us.
std::optional<double> quotaOf(const std::string& folder, bool v2)
{
    double quota = -1, period = 0;
    if (v2) {
        std::ifstream max(folder + "/cpu.max");
        std::string first;
        if (!(max >> first >> period) || first == "max")
            return std::nullopt;
        quota = std::strtod(first.c_str(), nullptr);
    } else {
        std::ifstream q(folder + "/cpu.cfs_quota_us"), p(folder + "/cpu.cfs_period_us");
        if (!(q >> quota) || !(p >> period))
            return std::nullopt;
    }
    if (!(quota > 0) || !(period > 0))
        return std::nullopt;
    return quota / period;
}

// Where a hierarchy is mounted, and which of its folders the mount shows:
// from /proc/self/mountinfo, "ID PARENT DEV ROOT MOUNTPOINT OPTIONS ... -
// TYPE SOURCE SUPEROPTIONS".
struct Mount {
    std::string root, point;
};

std::optional<Mount> mountOf(const std::string& proc, bool v2)
{
    for (const std::string& line : linesOf(proc + "/mountinfo")) {
        const std::vector<std::string> f = split(line, ' ');
        std::size_t dash = 0;
        while (dash < f.size() && f[dash] != "-")
            ++dash;
        if (dash < 5 || dash + 3 > f.size())
            continue;
        const std::string& type = f[dash + 1];
        const std::vector<std::string> super = split(f[dash + 3], ',');
        const bool cpu = std::find(super.begin(), super.end(), "cpu") != super.end();
        if (v2 ? type == "cgroup2" : type == "cgroup" && cpu)
            return Mount{f[3], f[4]};
    }
    return std::nullopt;
}

} // namespace

unsigned cpuQuotaCores(const std::string& proc)
{
    // "ID:CONTROLLERS:PATH": v2's line has no controllers, v1's cpu line names cpu.
    for (const std::string& line : linesOf(proc + "/cgroup")) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::vector<std::string> controllers = split(line.substr(first + 1, second - first - 1), ',');
        const bool v2 = line.substr(0, first) == "0" && controllers.empty();
        if (!v2 && std::find(controllers.begin(), controllers.end(), "cpu") == controllers.end())
            continue;
        const std::optional<Mount> mount = mountOf(proc, v2);
        if (!mount)
            continue;
        // The group's path as the mount shows it: without the folder the
        // mount begins at (a container's view of the host's hierarchy).
        std::string path = line.substr(second + 1);
        if (mount->root != "/" && path.starts_with(mount->root))
            path.erase(0, mount->root.size());
        std::optional<double> least;
        for (std::string folder = mount->point + (path == "/" ? "" : path);; folder.resize(folder.rfind('/'))) {
            if (const std::optional<double> q = quotaOf(folder, v2); q && (!least || *q < *least))
                least = q;
            if (folder.size() <= mount->point.size())
                break;
        }
        if (least)
            return static_cast<unsigned>(std::max(1.0, std::ceil(*least - 1e-9)));
    }
    return 0;
}
