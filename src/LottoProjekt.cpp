#include "LottoProjekt.h"
#include "EnginePath.h"
#include "Lotto.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    // A LOTTO_ENGINE this processor cannot honour is said once; the window
    // then draws on the fastest path it has, as it would without it.
    if (const EnginePathChoice engine = enginePathFromEnvironment(); !engine.error.empty())
        std::fprintf(stderr, "lotto: %s\n", engine.error.c_str());
    TApplication application(argc, argv);
    return runProject(Form1);
}
