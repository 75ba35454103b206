#pragma once
#include <QString>

// Qt scales every window by QT_SCALE_FACTOR as it is, whatever it is: at -1
// or -2 it crashes painting the window (a null read in
// QBackingStore::beginPaint), at a million its painters fail. Called before
// the application object, this removes a QT_SCALE_FACTOR that is no number
// above 0 and at most 16, so that the window is drawn at the desktop's own
// scale; what to say of it once, or empty.
QString dropNonsensicalScaleFactor();
