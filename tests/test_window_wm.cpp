// The program under a real window manager (openbox, on Xvfb), as on a
// desktop: the window manager frames the window, and the frame stands
// centred on the screen; the window, once the window manager gives it the
// focus, has the first tip field focused; the window manager's close ends
// the program with exit code 0.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The screen tests/on-xvfb.sh gives the test (CMakeLists.txt).
const QSize screenSize(1280, 1024);

// What a command prints; empty if it fails.
QString output(const QString& program, const QStringList& arguments, bool* succeeded = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ok =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (succeeded)
        *succeeded = ok;
    return ok ? QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed() : QString();
}

int numberAfter(const QString& text, const QString& label)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(label) + "\\s*(-?\\d+)").match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TestWindowWm : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QProcess windowManager;
    QProcessEnvironment environment;

    // Starts a program with a window and gives back its window's id once the
    // window manager has framed it and given it the focus; empty if not.
    QString startFramed(QProcess& program, const QString& path, const QStringList& arguments)
    {
        program.setProcessEnvironment(environment);
        program.start(path, arguments);
        if (!program.waitForStarted())
            return {};
        const QString id =
            output(QStringLiteral("xdotool"), {"search", "--sync", "--all", "--onlyvisible", "--pid",
                                               QString::number(program.processId()), "--name", "mit Lotto!"});
        if (id.isEmpty() || id.contains(u'\n'))
            return {};
        const bool framed = QTest::qWaitFor(
            [&] {
                return output(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).contains(u'=')
                       && output(QStringLiteral("xdotool"), {"getactivewindow"}) == id;
            },
            20000);
        return framed ? id : QString();
    }

    // Alt+F4 is the window manager's: it asks the window to close. Whether
    // the program then ended with exit code 0.
    static bool closedByTheWindowManager(QProcess& program)
    {
        bool pressed = false;
        output(QStringLiteral("xdotool"), {"key", "--clearmodifiers", "alt+F4"}, &pressed);
        return pressed && program.waitForFinished(10000) && program.exitStatus() == QProcess::NormalExit
               && program.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        for (const char* tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: scripts/deps.sh test installs it").arg(tool)));
        QVERIFY2(qEnvironmentVariable("DISPLAY").startsWith(u':'),
                 "needs a local X server: run under tests/on-xvfb.sh");
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));

        // Openbox's defaults, with the close on Alt+F4 that its own
        // configuration also has.
        const QString config = home.filePath(QStringLiteral("rc.xml"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard>"
                   "<keybind key=\"A-F4\"><action name=\"Close\"/></keybind></keyboard></openbox_config>\n");
        file.close();
        // The server may not take connections at the very first try.
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         bool reached = false;
                         output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, &reached);
                         return reached;
                     },
                     20000),
                 "the X server takes no connections");
        windowManager.setProcessEnvironment(environment);
        windowManager.setProcessChannelMode(QProcess::ForwardedChannels);
        // Now and then openbox finds no display although the server takes
        // connections; it ends at once then, and another start succeeds.
        bool managing = false;
        for (int start = 0; start < 3 && !managing; ++start) {
            windowManager.start(QStringLiteral("openbox"), {"--sm-disable", "--config-file", config});
            QVERIFY(windowManager.waitForStarted());
            managing =
                QTest::qWaitFor(
                    [this] {
                        return windowManager.state() != QProcess::Running
                               || output(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains(u'#');
                    },
                    20000)
                && windowManager.state() == QProcess::Running;
            windowManager.waitForFinished(0);
        }
        QVERIFY2(managing, "openbox did not take over the screen");
    }

    void cleanupTestCase()
    {
        windowManager.terminate();
        if (!windowManager.waitForFinished(5000))
            windowManager.kill();
    }

    // The real program, started with Qt's options for another size, place
    // and direction, which it passes on to nothing.
    void framedCentredAndClosedByTheWindowManager()
    {
        // Neither Qt's options nor an engine path no processor has change the
        // window; the latter is said once on stderr.
        QProcess program;
        QProcessEnvironment saved = environment;
        environment.insert("LOTTO_ENGINE", "sse1");
        const QString id =
            startFramed(program, QStringLiteral(LOTTO), {"-qwindowgeometry", "300x200+10+10", "-reverse"});
        environment = saved;
        QVERIFY2(!id.isEmpty(), "no framed, active window");

        // The frame from the window's place on the screen and the frame's
        // extents around it. The window moves once the frame is known.
        QSize clientSize;
        QRect frame;
        const auto measure = [&] {
            const QString client = output(QStringLiteral("xwininfo"), {"-id", id});
            clientSize = QSize(numberAfter(client, "Width:"), numberAfter(client, "Height:"));
            const QStringList extents =
                output(QStringLiteral("xprop"), {"-id", id, "_NET_FRAME_EXTENTS"}).section(u'=', 1).split(u',');
            if (extents.size() != 4) // left, right, top, bottom
                return QRect();
            const int left = extents[0].toInt(), right = extents[1].toInt(), top = extents[2].toInt(),
                      bottom = extents[3].toInt();
            return QRect(numberAfter(client, "Absolute upper-left X:") - left,
                         numberAfter(client, "Absolute upper-left Y:") - top, clientSize.width() + left + right,
                         clientSize.height() + top + bottom);
        };
        const auto centred = [](const QRect& r) {
            return QPoint(screenSize.width() / 2 - r.width() / 2, screenSize.height() / 2 - r.height() / 2);
        };
        const bool centredAtLast = QTest::qWaitFor(
            [&] { return frame = measure(), frame.isValid() && frame.topLeft() == centred(frame); }, 5000);
        QCOMPARE(clientSize, QSize(803, 542));
        QVERIFY2(frame.height() > clientSize.height(), "the window manager gave the window no title bar");
        QVERIFY2(centredAtLast, qPrintable(QStringLiteral("the frame %1 x %2 stands at %3, %4, not at %5, %6")
                                               .arg(frame.width())
                                               .arg(frame.height())
                                               .arg(frame.x())
                                               .arg(frame.y())
                                               .arg(centred(frame).x())
                                               .arg(centred(frame).y())));

        QVERIFY2(closedByTheWindowManager(program), "the window manager's close did not end the program well");
        QCOMPARE(program.readAllStandardError(),
                 QByteArray("lotto: LOTTO_ENGINE=sse1 names no engine; use avx512-zen5, avx512, avx2 or portable\n"));
    }

    // A QT_SCALE_FACTOR that Qt would crash on (-1, -2) or draw nothing
    // sensible with is said once and left out: the window is framed at its
    // size as without it, and closes; a sensible one is taken as it is.
    void nonsensicalScaleFactorIsLeftOut_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<bool>("leftOut");
        for (const char* factor : {"-1", "-2", "0", "nan", "inf", "1e6", "two"})
            QTest::newRow(factor) << factor << true;
        QTest::newRow("1.25") << "1.25" << false;
    }

    void nonsensicalScaleFactorIsLeftOut()
    {
        QFETCH(QString, factor);
        QFETCH(bool, leftOut);
        QProcess program;
        const QProcessEnvironment saved = environment;
        environment.insert("QT_SCALE_FACTOR", factor);
        const QString id = startFramed(program, QStringLiteral(LOTTO), {});
        environment = saved;
        QVERIFY2(!id.isEmpty(), "no framed, active window");
        const QString client = output(QStringLiteral("xwininfo"), {"-id", id});
        const QSize size(numberAfter(client, "Width:"), numberAfter(client, "Height:"));
        QVERIFY2((size == QSize(803, 542)) == leftOut,
                 qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY2(closedByTheWindowManager(program), "the window manager's close did not end the program well");
        QCOMPARE(program.readAllStandardError(),
                 leftOut ? "lotto: QT_SCALE_FACTOR=" + factor.toUtf8()
                               + " is no scale factor above 0 and at most 16; it is left out\n"
                         : QByteArray());
    }

    void firstTipFieldHasTheFocus()
    {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LOTTO_DRIVEN), {"focus"});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.readAllStandardOutput(), QByteArray("focus Tip1_Edit\nclosing\n"));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardError(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestWindowWm)
#include "test_window_wm.moc"
