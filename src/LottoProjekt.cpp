#include "LottoProjekt.h"
#include "EnginePath.h"
#include "Lotto.h"
#include "ScaleFactor.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    // A LOTTO_ENGINE this processor cannot honour is said once; the window
    // then draws on the fastest path it has, as it would without it.
    if (const EnginePathChoice engine = enginePathFromEnvironment(); !engine.error.empty())
        std::fprintf(stderr, "lotto: %s\n", engine.error.c_str());
    // So is a QT_SCALE_FACTOR that Qt would crash on; the window is then
    // drawn as without it.
    if (const QString said = dropNonsensicalScaleFactor(); !said.isEmpty())
        std::fprintf(stderr, "lotto: %s\n", qPrintable(said));
    TApplication application(argc, argv);
    return runProject(Form1);
}
