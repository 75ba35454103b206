// Closing the real program in every state of the simulation, many times: the
// process ends at once with exit code 0 and says nothing, whatever the worker
// does. Runs on the platform QT_QPA_PLATFORM names (offscreen, or xcb under
// Xvfb), and prints how long the closes took.
#include "Sanitizers.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// The bound on a close. It only has to catch a close that waits for the
// worker (whose pause alone is 5000 ms), with room for a loaded CI machine.
// The sanitizers add their own work at exit: LeakSanitizer's search takes
// half a second on X, and ThreadSanitizer holds every process for a second
// (its atexit_sleep_ms) to catch threads still at work by then. The 200 ms
// goal itself belongs to a benchmark.
#if defined(LOTTO_UNDER_TSAN) || defined(LOTTO_UNDER_ASAN)
constexpr qint64 closeBoundMs = 3000;
#else
constexpr qint64 closeBoundMs = 2000;
#endif

} // namespace

class TestClose : public QObject {
    Q_OBJECT
    QTemporaryDir runtimeDirectory;
    std::vector<qint64> everyClose;

    static int rounds()
    {
        const int wanted = qEnvironmentVariableIntValue("LOTTO_CLOSE_ROUNDS");
        return wanted > 0 ? wanted : 3;
    }
    static QString figures(std::vector<qint64> ms)
    {
        std::sort(ms.begin(), ms.end());
        return QStringLiteral("%1 closes survived, median %2 ms, worst %3 ms")
            .arg(ms.size())
            .arg(ms[ms.size() / 2])
            .arg(ms.back());
    }

private slots:
    void closeInEveryState_data()
    {
        QTest::addColumn<QString>("state");
        for (const char* state : {"idle", "running", "stopped", "refresh", "pause"})
            QTest::newRow(state) << QString(state);
    }
    void closeInEveryState()
    {
        QFETCH(QString, state);
        std::vector<qint64> closes;
        for (int round = 0; round < rounds(); ++round) {
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory.path()); // as a desktop has it
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(LOTTO_DRIVEN), {state});
            QVERIFY2(program.waitForStarted(), "lotto_driven did not start");
            QElapsedTimer sinceClose;
            while (!program.canReadLine()) {
                QVERIFY2(program.waitForReadyRead(20000), qPrintable(program.readAllStandardError()));
            }
            sinceClose.start();
            QCOMPARE(program.readLine().trimmed(), QByteArray("closing"));
            QVERIFY(program.waitForFinished(5000));
            const qint64 ms = sinceClose.elapsed();
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(program.readAllStandardError(), QByteArray()); // no "destroyed while running", no warning
            QVERIFY2(ms < closeBoundMs, qPrintable(QStringLiteral("round %1: closing took %2 ms").arg(round).arg(ms)));
            closes.push_back(ms);
        }
        qInfo("figure: %s", qPrintable(figures(closes)));
        everyClose.insert(everyClose.end(), closes.begin(), closes.end());
    }

    void cleanupTestCase()
    {
        if (!everyClose.empty())
            qInfo("figure: closing on %s: %s", qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")),
                  qPrintable(figures(everyClose)));
    }
};

QTEST_GUILESS_MAIN(TestClose)
#include "test_close.moc"
