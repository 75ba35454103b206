// The threads that lotto-sim starts by default follow its control group's CPU
// quota: read from made-up /proc and cgroup trees of both kinds, v1 and v2,
// where a container sees its own part of the host's tree.
#include "CpuQuota.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCpuQuota : public QObject {
    Q_OBJECT
private slots:
    void quotaOfTheGroupAndItsParents_data()
    {
        QTest::addColumn<QString>("cgroup");    // /proc/self/cgroup
        QTest::addColumn<QString>("mounts");    // /proc/self/mountinfo, ROOT for the test's folder
        QTest::addColumn<QStringList>("files"); // PATH=CONTENT below the folder
        QTest::addColumn<unsigned>("cores");
        const QString v2 = "30 25 0:26 / ROOT/cg rw,relatime shared:4 - cgroup2 cgroup2 rw\n";
        const QString v1 = "31 25 0:27 / ROOT/cpu rw,relatime shared:5 - cgroup cgroup rw,cpu,cpuacct\n"
                           "32 25 0:28 / ROOT/mem rw,relatime shared:6 - cgroup cgroup rw,memory\n";
        QTest::newRow("v2 without a quota") << "0::/a/b\n" << v2 << QStringList{"cg/a/b/cpu.max=max 100000"} << 0u;
        QTest::newRow("v2, one processor") << "0::/a\n" << v2 << QStringList{"cg/a/cpu.max=100000 100000"} << 1u;
        QTest::newRow("v2, a processor and a half") << "0::/a\n"
                                                    << v2 << QStringList{"cg/a/cpu.max=150000 100000"} << 2u;
        QTest::newRow("v2, half a processor") << "0::/a\n" << v2 << QStringList{"cg/a/cpu.max=50000 100000"} << 1u;
        QTest::newRow("v2, a period of 50 ms") << "0::/a\n" << v2 << QStringList{"cg/a/cpu.max=100000 50000"} << 2u;
        QTest::newRow("v2, a parent's quota is less")
            << "0::/a/b/c\n"
            << v2
            << QStringList{"cg/a/cpu.max=300000 100000", "cg/a/b/cpu.max=max 100000", "cg/a/b/c/cpu.max=800000 100000"}
            << 3u;
        QTest::newRow("v2, at the root") << "0::/\n" << v2 << QStringList{"cg/cpu.max=400000 100000"} << 4u;
        QTest::newRow("v2, a container's view of the host's tree")
            << "0::/kubepods/pod7\n"
            << "30 25 0:26 /kubepods/pod7 ROOT/cg rw - cgroup2 cgroup2 rw\n"
            << QStringList{"cg/cpu.max=200000 100000"} << 2u;
        QTest::newRow("v1 without a quota")
            << "2:memory:/a\n1:cpu,cpuacct:/a\n0::/a\n"
            << v1 + v2 << QStringList{"cpu/a/cpu.cfs_quota_us=-1", "cpu/a/cpu.cfs_period_us=100000"} << 0u;
        QTest::newRow("v1, two processors, beside an empty v2 tree")
            << "0::/a\n1:cpu,cpuacct:/a\n"
            << v2 + v1
            << QStringList{"cg/a/cgroup.procs=", "cpu/a/cpu.cfs_quota_us=200000", "cpu/a/cpu.cfs_period_us=100000"}
            << 2u;
        QTest::newRow("v1, the controllers named the other way round")
            << "4:cpuacct,cpu:/\n"
            << "31 25 0:27 / ROOT/cpu rw - cgroup cgroup rw,cpuacct,cpu\n"
            << QStringList{"cpu/cpu.cfs_quota_us=250000", "cpu/cpu.cfs_period_us=100000"} << 3u;
        QTest::newRow("a memory hierarchy only") << "2:memory:/a\n" << v1 << QStringList{} << 0u;
        QTest::newRow("nothing to read") << ""
                                         << "" << QStringList{} << 0u;
    }

    void quotaOfTheGroupAndItsParents()
    {
        QFETCH(QString, cgroup);
        QFETCH(QString, mounts);
        QFETCH(QStringList, files);
        QFETCH(unsigned, cores);
        QTemporaryDir root;
        const auto put = [&](const QString& path, const QString& text) {
            QVERIFY(QDir(root.path()).mkpath(QFileInfo(root.filePath(path)).path()));
            QFile f(root.filePath(path));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        put("proc/cgroup", cgroup);
        put("proc/mountinfo", QString(mounts).replace("ROOT", root.path()));
        for (const QString& file : files)
            put(file.section('=', 0, 0), file.section('=', 1) + "\n");
        QCOMPARE(cpuQuotaCores(root.filePath("proc").toStdString()), cores);
    }
};

QTEST_APPLESS_MAIN(TestCpuQuota)
#include "test_cpu_quota.moc"
