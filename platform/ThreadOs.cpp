#include "ThreadOs.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif
#endif

namespace thread_os {

#if defined(_WIN32)

long currentThreadId()
{
    return static_cast<long>(GetCurrentThreadId());
}

void nameCurrentThread(const char* name)
{
    wchar_t wide[64] = {};
    for (int i = 0; i < 63 && name[i]; ++i)
        wide[i] = static_cast<unsigned char>(name[i]);
    SetThreadDescription(GetCurrentThread(), wide);
}

bool setPriority(long threadId, TThreadPriority priority)
{
    static const int levels[] = {THREAD_PRIORITY_IDLE,   THREAD_PRIORITY_LOWEST,
                                 THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                 THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                 THREAD_PRIORITY_TIME_CRITICAL};
    HANDLE h = OpenThread(THREAD_SET_INFORMATION, FALSE, static_cast<DWORD>(threadId));
    if (!h)
        return false;
    const bool ok = SetThreadPriority(h, levels[static_cast<int>(priority)]) != 0;
    CloseHandle(h);
    return ok;
}

#else

long currentThreadId()
{
#if defined(__linux__)
    return static_cast<long>(syscall(SYS_gettid));
#else
    return 0;
#endif
}

void nameCurrentThread(const char* name)
{
#if defined(__APPLE__)
    pthread_setname_np(name);
#else
    pthread_setname_np(pthread_self(), name);
#endif
}

bool setPriority(long threadId, TThreadPriority priority)
{
#if defined(__linux__)
    // Linux threads have a nice value of their own; the scale maps onto it
    // within the normal scheduling class, time-critical being the least nice.
    static const int niceness[] = {19, 10, 5, 0, -5, -10, -20};
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), niceness[static_cast<int>(priority)]) == 0;
#else
    (void)threadId;
    (void)priority;
    return false;
#endif
}

#endif

} // namespace thread_os
