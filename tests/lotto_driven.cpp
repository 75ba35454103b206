// The program itself, run by its own entry, with a driver that brings it into
// a given state as a person would and then closes the window:
//   lotto_driven idle|running|stopped|refresh|pause|session|look|focus [more arguments]
// ("session" is a whole use of the program: Auto Tip, then two runs, each
// stopped; "look" prints what the window looks like as shown, for a parent
// to compare; "focus" waits until the window is active, as a window manager
// makes it, and prints the control that has the keyboard focus.) The program reads no command line, so the arguments
// after the state change nothing. It prints "closing" just before it closes the window, so that a parent process can
// time the end of the program from there.
#include "Lotto.h"
#include "LottoProjekt.h"
#include "LottoRandom.h"
#include "Mein_thread.h"

#include <QStyle>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

std::uint32_t clockAtZero()
{
    return 0;
}

void typeTip(const QStringList& tip)
{
    for (int k = 0; k < 7; ++k)
        QTest::keyClicks(Form1->tipFields[k], tip[k]);
}

void pressStartStop()
{
    QTest::mouseClick(Form1->StartTread_Button, Qt::LeftButton);
}

// What Qt's own command-line options would change.
void printLook()
{
    const QRect place = Form1->geometry();
    std::printf("arguments %lld\nstyle %s\nstyle sheet %s\ndirection %s\nplace %d,%d %dx%d\nfirst field at %d\n",
                static_cast<long long>(QCoreApplication::arguments().size()), Form1->style()->metaObject()->className(),
                qApp->styleSheet().isEmpty() ? "none" : "set",
                Form1->Tip1_Edit->layoutDirection() == Qt::LeftToRight ? "left to right" : "right to left", place.x(),
                place.y(), place.width(), place.height(), Form1->Tip1_Edit->mapTo(Form1, QPoint()).x());
}

bool drive(const QByteArray& state)
{
    if (state == "look") {
        printLook();
    } else if (state == "focus") {
        if (!QTest::qWaitForWindowActive(Form1, 20000))
            return false;
        const QWidget* focus = QApplication::focusWidget();
        std::printf("focus %s\n", focus ? qPrintable(focus->objectName()) : "none");
    } else if (state == "idle") {
    } else if (state == "running" || state == "stopped") {
        typeTip({"49", "3", "17", "1", "22", "8", "5"});
        pressStartStop();
        QTest::qWait(300);
        if (state == "stopped")
            pressStartStop();
    } else if (state == "refresh") {
        typeTip({"49", "3", "17", "1", "22", "8", "5"});
        pressStartStop();
        QTest::qWait(100);
        // Away from the events until the worker waits for its refresh.
        for (int ms = 0; ms < 10000 && !MeinThread->WaitingForUi(); ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!MeinThread->WaitingForUi())
            return false;
    } else if (state == "pause") {
        // With the clock at 0 the tip's acceptance takes seed 0 and the
        // worker seed 1, whose first draw is 20 21 22 26 32 41, Superzahl 6:
        // six right at once, then the worker's pause.
        setClockForTesting(&clockAtZero);
        typeTip({"20", "21", "22", "26", "32", "41", "6"});
        pressStartStop();
        if (!QTest::qWaitFor([] { return Form1->AnzahlGewinnKlasse_1_StaticText->text() == "1"; }, 5000))
            return false;
    } else if (state == "session") {
        QTest::mouseClick(Form1->AutoTip_Button, Qt::LeftButton);
        for (int run = 0; run < 2; ++run) {
            pressStartStop();
            QTest::qWait(300);
            pressStartStop();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray state = argc > 1 ? QByteArray(argv[1]) : QByteArray("idle");
    TApplication application(argc, argv);
    QTimer::singleShot(0, [&] {
        if (!drive(state)) {
            std::fprintf(stderr, "lotto_driven: could not reach state %s\n", state.constData());
            std::fflush(stderr);
        }
        std::printf("closing\n");
        std::fflush(stdout);
        Form1->close();
    });
    return runProject(Form1);
}
