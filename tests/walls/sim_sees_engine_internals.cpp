// Must not compile: the engine's users see its interface, not its insides.
#include "DrawBlock.h"
