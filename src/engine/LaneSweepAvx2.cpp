// The lane sweep in 256-bit registers: 32 lanes, one byte each.
#include "LaneSweep.h"

namespace sweep {
Kernel avx2Kernel()
{
    return nullptr;
}
} // namespace sweep
