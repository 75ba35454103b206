// The program writes nothing and sends nothing. Traced by strace on a real X
// server through a whole session (and into every state it can be closed in),
// it creates, changes, renames or removes no file, starts no other program,
// and connects to nothing but its display and the desktop's session bus.
//
// The session bus: a desktop gives every program a D-Bus session bus, a
// local socket of the desktop, and Qt's accessibility bridge asks it whether
// a screen reader is on. So the program runs here inside a session bus of its
// own (dbus-run-session), as on a desktop, whatever the machine running the
// test has or lacks: without one, libdbus would start a bus itself through
// dbus-launch where that is installed, and the bus it starts lives on. What
// the program may do with the bus is talk to it over its one socket; the
// trace shows that it connects to nothing else, that it writes no file
// because of it and that it starts no program (a service the bus starts on
// its behalf is the bus's child, not the program's, and is not traced).
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The calls that change the file system, start programs or reach out.
const char* const tracedCalls = "open,openat,openat2,creat,truncate,mkdir,mkdirat,mknod,mknodat,"
                                "rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,"
                                "socket,connect,bind,execve,execveat";

// One call as strace writes it: name(arguments) = result.
const QRegularExpression callLine(QStringLiteral("^(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+|0x[0-9a-f]+)"));
const QRegularExpression writeFlags(QStringLiteral("\\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)\\b"));
const QRegularExpression firstPath(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));

// Every path below `root`, to see that a run left nothing behind.
QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestNothingWritten : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    QTemporaryDir traces;
    QProcessEnvironment environment;
    QString displaySocket;  // "/tmp/.X11-unix/X<n>", by path or in the abstract namespace
    QString busSocket;      // the session bus of the current run, as connect() shows it
    QString programRuntime; // the program's XDG_RUNTIME_DIR, in its home

    // What the traced call in `line` did that the program must not do; empty
    // if nothing. Failed calls did nothing.
    QString offence(const QString& line) const
    {
        const QRegularExpressionMatch call = callLine.match(line);
        if (!call.hasMatch() || call.captured(3).startsWith(u'-'))
            return {};
        const QString name = call.captured(1);
        const QString arguments = call.captured(2);
        const QString path = firstPath.match(arguments).captured(1);
        if (name == u"creat")
            return QStringLiteral("creates a file");
        if (name.startsWith(u"open")) {
            if (writeFlags.match(arguments).hasMatch() && !path.startsWith(u"/dev/"))
                return QStringLiteral("opens a file for writing");
            return {};
        }
        if (name == u"socket")
            return arguments.startsWith(u"AF_UNIX") ? QString() : QStringLiteral("opens a network socket");
        if (name == u"connect") {
            const bool toDisplay = arguments.contains(QStringLiteral("sun_path=\"%1\"").arg(displaySocket))
                                   || arguments.contains(QStringLiteral("sun_path=@\"%1\"").arg(displaySocket));
            const bool toBus = !busSocket.isEmpty() && arguments.contains(busSocket);
            return toDisplay || toBus ? QString() : QStringLiteral("connects elsewhere than to its display or bus");
        }
        if (name.startsWith(u"execve"))
            return path == QStringLiteral(LOTTO_DRIVEN) ? QString() : QStringLiteral("starts another program");
        return QStringLiteral("changes the file system");
    }

private slots:
    void initTestCase()
    {
        for (const char* tool : {"strace", "dbus-run-session"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is missing: scripts/deps.sh test installs it").arg(tool)));
        const QString display = qEnvironmentVariable("DISPLAY");
        const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("^:(\\d+)")).match(display);
        QVERIFY2(number.hasMatch(), "needs a local X server: run under tests/on-xvfb.sh");
        displaySocket = QStringLiteral("/tmp/.X11-unix/X") + number.captured(1);

        // A home of its own with the runtime directory a desktop provides;
        // the XDG folders follow from HOME. The bus has a runtime directory
        // of its own.
        QVERIFY(home.isValid() && traces.isValid());
        programRuntime = home.filePath(QStringLiteral("run"));
        const QString busRuntime = traces.filePath(QStringLiteral("bus"));
        for (const QString& runtime : {programRuntime, busRuntime})
            QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), busRuntime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // LeakSanitizer cannot work under a tracer; the other tests look for leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(" detect_leaks=0"));

        // A font cache that is out of date would be written by the font
        // library on the program's first start; bring it up to date first.
        QProcess fcCache;
        fcCache.setProcessEnvironment(environment);
        fcCache.start(QStringLiteral("fc-cache"), {});
        QVERIFY2(fcCache.waitForFinished(120000) && fcCache.exitCode() == 0,
                 fcCache.readAllStandardError().constData());
    }

    void nothingWrittenNothingSent_data()
    {
        QTest::addColumn<QString>("state");
        for (const char* state : {"session", "idle", "running", "stopped", "refresh", "pause"})
            QTest::newRow(state) << QString(state);
    }
    void nothingWrittenNothingSent()
    {
        QFETCH(QString, state);
        const QStringList homeBefore = filesBelow(home.path());
        const QString traceDir = traces.filePath(state);
        QVERIFY(QDir().mkdir(traceDir));

        QProcess program;
        program.setProcessEnvironment(environment);
        // The bus keeps its runtime files apart from the program's; the
        // shell that then becomes the traced program says the bus's address.
        program.start(QStringLiteral("dbus-run-session"),
                      {QStringLiteral("--"),
                       QStringLiteral("sh"),
                       QStringLiteral("-c"),
                       QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; export XDG_RUNTIME_DIR=\"$1\"; shift; "
                                      "exec \"$@\""),
                       QStringLiteral("sh"),
                       programRuntime,
                       QStringLiteral("strace"),
                       QStringLiteral("-f"),
                       QStringLiteral("-ff"),
                       QStringLiteral("-qq"),
                       QStringLiteral("-s"),
                       QStringLiteral("4096"),
                       QStringLiteral("-e"),
                       QStringLiteral("trace=") + QLatin1String(tracedCalls),
                       QStringLiteral("-e"),
                       QStringLiteral("signal=none"),
                       QStringLiteral("-o"),
                       traceDir + QStringLiteral("/call"),
                       QStringLiteral(LOTTO_DRIVEN),
                       state});
        QVERIFY2(program.waitForFinished(60000), "the traced program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList said = QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n');
        const QRegularExpressionMatch bus =
            QRegularExpression(QStringLiteral("^unix:(?:path|abstract)=([^,]+)")).match(said.value(0));
        QVERIFY2(bus.hasMatch(), qPrintable(said.join(u'\n')));
        busSocket = bus.captured(1);
        QCOMPARE(said.mid(1), (QStringList{QStringLiteral("closing"), QString()}));
        // The bus may say what it does (as root, that it may not raise its
        // limit of open files); the program says nothing.
        QStringList errors = QString::fromLocal8Bit(program.readAllStandardError()).split(u'\n');
        errors.removeIf([](const QString& line) { return line.isEmpty() || line.startsWith(u"dbus-daemon["); });
        QCOMPARE(errors, QStringList());

        QStringList offences;
        int displayConnections = 0;
        for (const QString& file : QDir(traceDir).entryList(QDir::Files)) {
            QFile trace(traceDir + u'/' + file);
            QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
            for (const QString& line : QString::fromUtf8(trace.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                const QString why = offence(line);
                if (!why.isEmpty())
                    offences << why + QStringLiteral(": ") + line;
                else if (line.startsWith(u"connect(") && line.contains(displaySocket))
                    ++displayConnections;
            }
        }
        QVERIFY2(offences.isEmpty(), qPrintable(offences.join(u'\n')));
        QVERIFY2(displayConnections > 0, "the trace saw nothing of the program"); // the trace itself works
        QCOMPARE(filesBelow(home.path()), homeBefore);
    }
};

QTEST_GUILESS_MAIN(TestNothingWritten)
#include "test_nothing_written.moc"
