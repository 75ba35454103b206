// Closing the real program in every state of the simulation: the process
// ends at once with exit code 0 and says nothing, whatever the worker does.
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestClose : public QObject {
    Q_OBJECT
    QTemporaryDir runtimeDirectory;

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
        const int rounds = qEnvironmentVariableIntValue("LOTTO_CLOSE_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("LOTTO_CLOSE_ROUNDS")
                               : 3;
        for (int round = 0; round < rounds; ++round) {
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
            QCOMPARE(program.readAllStandardError(), QByteArray());
            // Prompt: the 200 ms goal is measured by the benchmarks; this only
            // catches a close that waits for the worker.
            QVERIFY2(ms < 2000, qPrintable(QStringLiteral("closing took %1 ms").arg(ms)));
        }
    }
};

QTEST_GUILESS_MAIN(TestClose)
#include "test_close.moc"
