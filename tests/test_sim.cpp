// lotto-sim as a user runs it: its arguments, its counts against the
// reference loops, its languages, Ctrl-C and its chart.
#include "EnginePath.h"
#include "LottoEngine.h"
#include "SimChart.h"
#include "SimOptions.h"
#include "SimRun.h"
#include "SimSeedTip.h"
#include "SimSetup.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <csignal>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Rules)

namespace {

struct Ran {
    int exitCode;
    QByteArray out, err;
};

Ran finished(QProcess& p)
{
    if (!p.waitForFinished(240000))
        qFatal("lotto-sim did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

Ran runLottoSim(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LOTTO_SIM), args);
    return finished(p);
}

// lotto-sim started by a shell that runs `before` and sets up its standard
// streams by `redirect` first: sh -c 'BEFORE exec lotto-sim ARGS REDIRECT'.
QStringList throughShell(const QString& before, const QString& redirect, const QStringList& args)
{
    return QStringList{"-c", before + "exec \"$0\" \"$@\" " + redirect, QStringLiteral(LOTTO_SIM)} + args;
}

// A process started by a test that may be started in the background, where
// SIGINT is ignored: Ctrl-C as in a terminal's foreground.
void withDefaultInterrupt(QProcess& p)
{
    p.setChildProcessModifier([] { std::signal(SIGINT, SIG_DFL); });
}

Ran runThroughShell(const QString& redirect, const QStringList& args)
{
    QProcess p;
    p.start("sh", throughShell("", redirect, args));
    return finished(p);
}

// Waits until the process `pid` is lotto-sim and draws: its threads have
// started, so that its SIGINT is as it keeps it for the run.
bool waitUntilDrawing(qint64 pid)
{
    return QTest::qWaitFor(
        [&] {
            QFile exe(QString("/proc/%1/cmdline").arg(pid));
            return exe.open(QIODevice::ReadOnly) && exe.readAll().startsWith(LOTTO_SIM)
                   && QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
        },
        20000);
}

// Waits until a SIGINT sent to `pid` is no longer pending: caught, or
// ignored. (Two sent at once may reach a program as one.)
void waitUntilDelivered(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    for (int tries = 0; tries < 100000 && status.open(QIODevice::ReadOnly); ++tries) {
        bool pending = false;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:"))
                pending = pending || (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGINT - 1) & 1u);
        status.close();
        if (!pending)
            return;
    }
}

// Exactly one line on standard error, "lotto-sim: ...", without a control
// character that a terminal would act on.
bool oneCleanLine(const QByteArray& err)
{
    if (!err.startsWith("lotto-sim: ") || err.count('\n') != 1 || !err.endsWith('\n'))
        return false;
    return std::none_of(err.begin(), err.end() - 1, [](char c) { return quint8(c) < 0x20 || c == 0x7f; });
}

QJsonObject jsonOf(const Ran& ran)
{
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(ran.out, &error).object();
    if (error.error != QJsonParseError::NoError)
        qFatal("not JSON: %s", ran.out.constData());
    return json;
}

std::vector<quint64> numbers(const QJsonValue& array)
{
    std::vector<quint64> out;
    for (const QJsonValue& v : array.toArray())
        out.push_back(quint64(v.toInteger()));
    return out;
}

QStringList tipArgs(const QStringList& tips)
{
    QStringList args;
    for (const QString& t : tips)
        args << "--tip" << t;
    return args;
}

TipNumbers tipOf(const QString& text)
{
    TipNumbers tip{};
    const QStringList parts = text.split(',');
    for (int i = 0; i < 6; ++i)
        tip[std::size_t(i)] = parts[i].toInt();
    return tip;
}

// The class of the engine's current draw for a tip under the current rules,
// counted here from the drawn flags, apart from the engine's own classifiers.
int currentClass(const LottoEngine& e, const TipNumbers& tip, int superZahl)
{
    int right = 0;
    for (const std::int32_t n : tip)
        right += e.Gezogen[n] != 0;
    const bool super = superZahl == e.SuperZahl;
    if (right < 2)
        return 0;
    if (right == 2)
        return super ? 9 : 0;
    return 2 * (6 - right) + (super ? 1 : 2);
}

struct Reference {
    quint64 draws = 0;
    std::vector<std::vector<quint64>> treffer; // per tip, as the JSON gives them
};

// One stream of the window's draws, each classified by the window's own
// routine (classic) or the count above (current), until `draws` draws or the
// first draw of class `until` for any tip.
Reference referenceStream(Rules rules, quint32 seed, const QStringList& tips, int superZahl, quint64 draws,
                          int until = 0)
{
    Reference ref;
    ref.treffer.assign(std::size_t(tips.size()), std::vector<quint64>(10, 0));
    LottoRandom random;
    random.seed(seed);
    LottoEngine e;
    while (ref.draws < draws) {
        e.NeueZiehung(random);
        ++ref.draws;
        bool stop = false;
        for (int i = 0; i < tips.size(); ++i) {
            const TipNumbers tip = tipOf(tips[i]);
            int k;
            if (rules == Rules::Classic) {
                std::copy(tip.begin(), tip.end(), e.Tip + 1);
                e.Tip[7] = superZahl;
                k = e.GewinnKlasseErmitteln();
            } else {
                k = currentClass(e, tip, superZahl);
            }
            std::vector<quint64>& t = ref.treffer[std::size_t(i)];
            if (k > 0)
                ++t[std::size_t(k)];
            if (rules == Rules::Classic && k % 2 == 1) // the window's counters
                ++t[std::size_t(k + 1)];
            stop = stop || (until && k == until);
        }
        if (stop)
            break;
    }
    return ref;
}

// What the window's worker loop counts for a run of lotto-sim: one stream
// from the seed, however many threads draw it.
std::vector<quint64> workerCounters(quint32 seed, const QString& tip, int superZahl, quint64 draws)
{
    const std::atomic<bool> never{false};
    LottoEngine e;
    const TipNumbers numbers = tipOf(tip);
    std::copy(numbers.begin(), numbers.end(), e.Tip + 1);
    e.Tip[7] = superZahl;
    LottoRandom r;
    r.seed(seed);
    while (e.Ziehungen < draws)
        e.drawUntilEventStepByStep(r, never, draws);
    return std::vector<quint64>(std::begin(e.Treffer), std::end(e.Treffer));
}

// A folder with the German regional settings built by the test itself, so
// that no test depends on the locales a machine has generated.
QString germanLocales()
{
    static QTemporaryDir folder;
    static const bool built =
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath("de_DE.UTF-8")}) <= 1;
    return built ? folder.path() : QString();
}

QProcessEnvironment environment(const QString& lcAll, const QString& locales = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"})
        env.remove(name);
    env.insert("LC_ALL", lcAll);
    if (!locales.isEmpty())
        env.insert("LOCPATH", locales);
    return env;
}

// lotto-sim on a terminal of `columns` columns (a pseudo terminal from
// script(1)), stopped by Ctrl-C after `seconds` if given: what the terminal
// got, standard output and error together, without its carriage returns
// before line breaks.
QByteArray onTerminal(int columns, const QStringList& args, double seconds = 0)
{
    QStringList quoted;
    for (const QString& a : args)
        quoted << "'" + a + "'";
    const QString stop = seconds > 0 ? QString("timeout --foreground -s INT %1 ").arg(seconds) : QString();
    QProcess p;
    p.setProcessEnvironment(environment("C"));
    p.start("script",
            {"-qec", QString("stty cols %1 rows 40; %2'%3' %4").arg(columns).arg(stop, LOTTO_SIM, quoted.join(' ')),
             "/dev/null"});
    return finished(p).out.replace("\r\n", "\n");
}

// The SVG's texts, one an entry.
QStringList svgTexts(const QString& file)
{
    QFile svg(file);
    if (!svg.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&svg);
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement
            && (xml.name() == QLatin1String("text") || xml.name() == QLatin1String("title")))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    return texts;
}

} // namespace

class TestSim : public QObject {
    Q_OBJECT
private slots:
    void badArgumentsEndWithCode2AndOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("reason");
        const QStringList tip{"--tip", "1,3,8,17,22,49"};
        QTest::newRow("no draws") << QStringList{"--seed", "1"}
                                  << "how long to draw is missing: give --draws N or --years Y (or --until K)";
        QTest::newRow("draws and years") << QStringList{"--draws", "1", "--years", "1"}
                                         << "--draws and --years both give the run's length: give one of them";
        QTest::newRow("years beyond the most draws")
            << QStringList{"--years", "19230769230769231"}
            << "--years: \"19230769230769231\" is not a whole number from 0 to 19,230,769,230,769,230";
        QTest::newRow("money chart with several rule sets")
            << QStringList{"--draws", "1", "--rules", "classic,current", "--plot-money", "money.svg"}
            << "--plot-money does not go with several rule sets";
        QTest::newRow("both charts into one file")
            << QStringList{"--draws", "1", "--plot", "a.svg", "--plot-money", "a.svg"}
            << "--plot and --plot-money name the same file";
        QTest::newRow("money chart as a text") << QStringList{"--draws", "1", "--plot-money", "money.txt"}
                                               << "--plot-money: \"money.txt\" does not end in .svg or .png";
        QTest::newRow("part with a money chart")
            << QStringList{"--years", "10", "--part", "1/2", "--json", "--plot-money", "m.svg"}
            << "--part does not go with --plot or --plot-money";
        QTest::newRow("draws not a number")
            << QStringList{"--draws", "many"} << "--draws: \"many\" is not a whole number";
        QTest::newRow("draws negative") << QStringList{"--draws", "-5"} << "\"-5\" is not a whole number";
        QTest::newRow("draws overflow") << QStringList{"--draws", "18446744073709551616"} << "is not a whole number";
        QTest::newRow("draws whose values 64 bits cannot address")
            << QStringList{"--draws", "2000000000000000001", "--part", "2/3", "--json"}
            << "--draws: \"2000000000000000001\" is not a whole number from 0 to 2,000,000,000,000,000,000";
        QTest::newRow("help with a word") << QStringList{"--help", "bogus"} << "unknown argument \"bogus\"";
        QTest::newRow("version with a word") << QStringList{"--version", "extra"} << "unknown argument \"extra\"";
        QTest::newRow("draws with trailing text") << QStringList{"--draws", "10x"} << "\"10x\"";
        QTest::newRow("draws without value") << QStringList{"--draws"} << "--draws needs a value";
        QTest::newRow("draws twice") << QStringList{"--draws", "1", "--draws=2"} << "--draws is given twice";
        QTest::newRow("seed above 32 bits")
            << QStringList{"--draws", "1", "--seed", "4294967296"} << "from 0 to 4,294,967,295";
        QTest::newRow("tip too short") << QStringList{"--draws", "1", "--tip", "1,2,3"}
                                       << "six numbers needed, 3 given";
        QTest::newRow("tip too long") << QStringList{"--draws", "1", "--tip", "1,2,3,4,5,6,7"}
                                      << "more than six numbers";
        QTest::newRow("tip number 50") << QStringList{"--draws", "1", "--tip", "1,2,3,4,5,50"}
                                       << "\"50\" is not a whole number from 1 to 49";
        QTest::newRow("tip number 0") << QStringList{"--draws", "1", "--tip", "0,2,3,4,5,6"}
                                      << "\"0\" is not a whole number from 1 to 49";
        QTest::newRow("tip repeats") << QStringList{"--draws", "1", "--tip", "8,2,3,4,5,8"} << "--tip: 8 appears twice";
        QTest::newRow("tip empty entry") << QStringList{"--draws", "1", "--tip", "1,2,,4,5,6"}
                                         << "\"\" is not a whole number";
        QStringList thirteen{"--draws", "1"};
        for (int i = 1; i <= 13; ++i)
            thirteen << "--tip" << QString("%1,2,3,4,5,6").arg(i + 6);
        QTest::newRow("13 tips") << thirteen << "--tip: at most 12, the fields of a play slip";
        QTest::newRow("system of six") << QStringList{"--draws", "1", "--system", "1,2,3,4,5,6"}
                                       << "--system: 7 to 13 numbers needed, 6 given";
        QTest::newRow("system of fourteen")
            << QStringList{"--draws", "1", "--system", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"}
            << "--system: more than 13 numbers";
        QTest::newRow("system repeats") << QStringList{"--draws", "1", "--system", "8,2,3,4,5,6,8"}
                                        << "--system: 8 appears twice";
        QTest::newRow("system number 50") << QStringList{"--draws", "1", "--system", "1,2,3,4,5,6,50"}
                                          << "--system: \"50\" is not a whole number from 1 to 49";
        QStringList slip13{"--draws", "1"};
        for (int i = 1; i <= 6; ++i)
            slip13 << "--tip" << QString("%1,2,3,4,5,6").arg(i + 6) << "--system"
                   << "1,2,3,4,5,6,7";
        slip13 << "--system"
               << "1,2,3,4,5,6,7,8";
        QTest::newRow("13 tips and systems") << slip13 << "--tip and --system: at most 12 together";
        QTest::newRow("rules twice") << QStringList{"--draws", "1", "--rules", "current,2013,current"}
                                     << "--rules: current appears twice";
        QTest::newRow("rules list ends in a comma")
            << QStringList{"--draws", "1", "--rules", "classic,"} << "--rules: \"\" is not a rule set";
        QTest::newRow("until with several rule sets") << QStringList{"--until", "3", "--rules", "classic,current"}
                                                      << "--until does not go with several rule sets";
        QTest::newRow("plot with several rule sets")
            << QStringList{"--draws", "1", "--rules", "classic,current", "--plot", "odds.svg"}
            << "--plot does not go with several rule sets";
        QTest::newRow("super 10") << (QStringList{"--draws", "1", "--super", "10"} + tip)
                                  << "--super: \"10\" is not a whole number from 0 to 9";
        QTest::newRow("super twice") << QStringList{"--draws", "1", "--super", "1", "--super", "2"}
                                     << "--super is given twice";
        const QString notLosnummer = "is not a Losnummer of seven digits, such as 0123456";
        QTest::newRow("Losnummer of six digits") << QStringList{"--draws", "1", "--spiel77", "--losnummer", "123456"}
                                                 << "--losnummer: \"123456\" " + notLosnummer;
        QTest::newRow("Losnummer of eight digits")
            << QStringList{"--draws", "1", "--losnummer", "12345678"} << "\"12345678\" " + notLosnummer;
        QTest::newRow("Losnummer with a letter")
            << QStringList{"--draws", "1", "--super6", "--losnummer", "12a4567"} << "\"12a4567\" " + notLosnummer;
        QTest::newRow("Losnummer with a sign") << QStringList{"--draws", "1", "--losnummer", "+123456"} << notLosnummer;
        QTest::newRow("Losnummer against --super")
            << QStringList{"--draws", "1", "--losnummer", "1234567", "--super", "5"}
            << "--losnummer 1234567 ends in 7, the slip's Superzahl, but --super is 5";
        QTest::newRow("until a side lottery not played")
            << QStringList{"--until", "spiel77:1", "--super6"} << "--until spiel77:1 needs --spiel77";
        QTest::newRow("until a side lottery's class 8")
            << QStringList{"--until", "spiel77:8", "--spiel77"} << "--until: Spiel 77 has classes 1 to 7, not \"8\"";
        QTest::newRow("until an unknown lottery's class")
            << QStringList{"--until", "lotto:1"} << "--until: \"lotto:1\" is not a class K or a side lottery's";
        QTest::newRow("merge with a side lottery")
            << QStringList{"--merge", "a.json", "--spiel77"} << "--spiel77 does not go with it";
        QTest::newRow("no threads") << QStringList{"--draws", "1", "--threads", "0"}
                                    << "--threads: \"0\" is not a whole number from 1 to 256";
        QTest::newRow("unknown option") << QStringList{"--draws", "1", "--fast"} << "unknown argument \"--fast\"";
        QTest::newRow("flag with value") << QStringList{"--draws", "1", "--json=yes"} << "--json takes no value";
        QTest::newRow("unknown rules") << QStringList{"--draws", "1", "--rules", "1977"}
                                       << "--rules: \"1977\" is not a rule set: classic, 2013 or current";
        QTest::newRow("class 9 under classic rules")
            << QStringList{"--until", "9"} << "--until: the classic rules have classes 1 to 8";
        QTest::newRow("class 10") << QStringList{"--until", "10", "--rules", "current"}
                                  << "--until: \"10\" is not a whole number from 1 to 9";
        QTest::newRow("part without json") << QStringList{"--draws", "10", "--part", "1/2"} << "add --json";
        QTest::newRow("part beyond its count")
            << QStringList{"--draws", "10", "--part", "3/2", "--json"} << "is not a part I/N";
        QTest::newRow("part without seed")
            << QStringList{"--draws", "10", "--part", "1/2", "--json"} << "--part needs --seed";
        QTest::newRow("part with until") << QStringList{"--draws", "10", "--part", "1/2", "--json", "--until", "3"}
                                         << "does not go with --until";
        QTest::newRow("merge with a run's option")
            << QStringList{"--merge", "a.json", "--seed", "1"} << "--seed does not go with it";
        QTest::newRow("merge of nothing") << QStringList{"--merge"} << "no part files named";
        QTest::newRow("a file without merge") << QStringList{"--draws", "1", "a.json"} << "unknown argument \"a.json\"";
        QTest::newRow("prize of class 9 under classic rules")
            << QStringList{"--draws", "1", "--prize", "9=6"} << "--prize: class 9 does not exist";
        QTest::newRow("prize of class 0")
            << QStringList{"--draws", "1", "--prize", "0=6"} << "--prize: \"0=6\" is not a class and an amount";
        QTest::newRow("prize without class") << QStringList{"--draws", "1", "--prize", "6"} << "--prize: \"6\"";
        QTest::newRow("prize twice") << QStringList{"--draws", "1", "--prize", "3=1", "--prize", "3=2"}
                                     << "--prize: class 3 is given twice";
        QTest::newRow("prize negative") << QStringList{"--draws", "1", "--prize", "3=-1"} << "\"-1\" is not an amount";
        QTest::newRow("stake negative") << QStringList{"--draws", "1", "--stake", "-1.20"}
                                        << "--stake: \"-1.20\" is not an amount in euros from 0.01 to 10,000.00";
        QTest::newRow("stake zero") << QStringList{"--draws", "1", "--stake", "0"} << "--stake: \"0\"";
        QTest::newRow("stake of a tenth of a cent")
            << QStringList{"--draws", "1", "--stake", "1.205"} << "\"1.205\" is not an amount";
        QTest::newRow("stake in words") << QStringList{"--draws", "1", "--stake", "1.2x"} << "\"1.2x\"";
        QTest::newRow("plot into no folder") << QStringList{"--draws", "1", "--plot", "/nonexistent/odds.svg"}
                                             << "--plot: cannot write \"/nonexistent/odds.svg\": No such file";
        QTest::newRow("plot as a text") << QStringList{"--draws", "1", "--plot", "odds.txt"}
                                        << "--plot: \"odds.txt\" does not end in .svg or .png";
        QTest::newRow("plot into a folder")
            << QStringList{"--draws", "1", "--plot", QDir::tempPath() + "/"} << "does not end in .svg or .png";
    }

    void badArgumentsEndWithCode2AndOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, reason);
        const Ran ran = runLottoSim(args);
        QCOMPARE(ran.exitCode, 2);
        QVERIFY(ran.out.isEmpty());
        QVERIFY2(ran.err.startsWith("lotto-sim: ") && ran.err.count('\n') == 1 && ran.err.endsWith('\n'), ran.err);
        QVERIFY2(ran.err.contains(reason.toUtf8()), ran.err);
    }

    // A plot that cannot be written is refused before the run, and no file
    // is left behind or changed.
    void refusedPlotWritesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("odds.svg"));
        const Ran folder = runLottoSim({"--draws", "1", "--plot", dir.filePath("odds.svg")});
        QCOMPARE(folder.exitCode, 2);
        QVERIFY2(folder.err.contains("is a folder"), folder.err);
        const Ran badRules = runLottoSim({"--draws", "1", "--plot", dir.filePath("odds.png"), "--rules", "x"});
        QCOMPARE(badRules.exitCode, 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"odds.svg"});
    }

    // LOTTO_ENGINE forces a path the processor has, and refuses one it lacks
    // or does not know with one line and exit code 2.
    void engineAsForced()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOTTO_ENGINE", "sse1");
        Ran ran = runLottoSim({"--draws", "1"}, env);
        QCOMPARE(ran.exitCode, 2);
        QVERIFY(ran.out.isEmpty());
        QVERIFY2(ran.err.startsWith("lotto-sim: LOTTO_ENGINE=sse1 names no engine") && ran.err.count('\n') == 1,
                 ran.err);
        for (EnginePath path : enginePaths()) {
            const QString name = enginePathName(path);
            env.insert("LOTTO_ENGINE", name);
            ran = runLottoSim({"--draws", "1", "--json"}, env);
            if (enginePathAvailable(path)) {
                QCOMPARE(jsonOf(ran)["engine"].toString(), name);
                continue;
            }
            qInfo("figure: this processor lacks the %s path; lotto-sim must refuse it", qPrintable(name));
            QCOMPARE(ran.exitCode, 2);
            QVERIFY2(ran.err.startsWith("lotto-sim: LOTTO_ENGINE=" + name.toUtf8() + ": this processor lacks "),
                     ran.err);
        }
    }

    void goodArguments()
    {
        const SimParse p = parseSimArgs(
            {"--json",  "--draws=1000", "--seed",      "4294967295", "--tip",       "49,3,17,1,22,8", "--super",
             "0",       "--threads",    "3",           "--rules",    "current",     "--stake",        "1,5",
             "--prize", "9=7.25",       "--prize=1=0", "--tip",      "1,2,3,4,5,6", "--plot",         "odds.png"});
        QCOMPARE(QString::fromStdString(p.error), QString());
        QCOMPARE(*p.options.draws, 1000u);
        QCOMPARE(*p.options.seed, 4294967295u);
        QCOMPARE(p.options.tips.size(), 2u);
        QVERIFY((p.options.tips[0] == TipNumbers{49, 3, 17, 1, 22, 8}));
        QCOMPARE(*p.options.superZahl, 0);
        QCOMPARE(p.options.threads.value_or(0), 3u);
        QVERIFY(p.options.rules == std::vector<Rules>{Rules::Current});
        QCOMPARE(*p.options.stake, Cents(150));
        QCOMPARE(p.options.prizes.size(), 2u);
        QCOMPARE(p.options.prizes[0].klasse, 9);
        QCOMPARE(p.options.prizes[0].cents, Cents(725));
        QCOMPARE(p.options.prizes[1].cents, Cents(0));
        QCOMPARE(QString::fromStdString(p.options.plot), QString("odds.png"));
        QVERIFY(p.options.json);

        const SimParse defaults = parseSimArgs({"--draws", "0"});
        QVERIFY(defaults.error.empty());
        QVERIFY(!defaults.options.seed && defaults.options.tips.empty() && !defaults.options.superZahl);
        QVERIFY(!defaults.options.threads);
        QVERIFY(defaults.options.rules == std::vector<Rules>{Rules::Classic});

        QVERIFY(parseSimArgs({"--until", "8"}).error.empty()); // --until needs no --draws
        QVERIFY(parseSimArgs({"--help"}).error.empty());
    }

    // What the options leave open comes from the clock, the processors and
    // the seed; what they give is kept.
    void settingFillsWhatTheOptionsLeaveOpen()
    {
        const SimDefaults defaults{1700000000u, 6};
        const auto settingOf = [](const SimOptions& o, const SimDefaults& d, const std::string& engine) {
            return settingsOf(o, d, engine).at(0);
        };
        const SimSetting open = settingOf(parseSimArgs({"--until", "3", "--rules", "current"}).options, defaults, "x");
        QCOMPARE(open.plan.seed, 1700000000u);
        QCOMPARE(open.plan.threads, 6u);
        QCOMPARE(open.plan.draws, UINT64_MAX);
        QCOMPARE(open.stake, defaultStake(Rules::Current));
        QCOMPARE(open.engine, std::string("x"));
        QVERIFY((open.plan.tips == std::vector<TipNumbers>{seedTip(1700000000u).tip}));
        QCOMPARE(open.plan.superZahl, seedTip(1700000000u).superZahl());
        QVERIFY(open.tipFromSeed && open.superFromSeed);

        const SimSetting given = settingOf(parseSimArgs({"--draws", "9", "--seed", "5", "--threads", "2", "--tip",
                                                         "4,5,6,7,8,9", "--super", "3", "--stake", "2"})
                                               .options,
                                           defaults, "x");
        QCOMPARE(given.plan.seed, 5u);
        QCOMPARE(given.plan.threads, 2u);
        QCOMPARE(given.plan.draws, 9u);
        QVERIFY((given.plan.tips == std::vector<TipNumbers>{{4, 5, 6, 7, 8, 9}}));
        QCOMPARE(given.plan.superZahl, 3);
        QCOMPARE(given.stake, Cents(200));
        QVERIFY(!given.tipFromSeed && !given.superFromSeed);
        // A tip given without its super number, a system alone, a super number alone.
        const SimSetting noSuper =
            settingOf(parseSimArgs({"--draws", "9", "--seed", "5", "--tip", "4,5,6,7,8,9"}).options, defaults, "x");
        QVERIFY((noSuper.plan.tips == std::vector<TipNumbers>{{4, 5, 6, 7, 8, 9}}));
        QCOMPARE(noSuper.plan.superZahl, seedTip(5).superZahl());
        QVERIFY(!noSuper.tipFromSeed && noSuper.superFromSeed);
        const SimSetting system = settingOf(
            parseSimArgs({"--draws", "9", "--system", "1,2,3,4,5,6,7", "--super", "1"}).options, defaults, "x");
        QVERIFY(system.plan.tips.empty() && system.plan.systems.size() == 1);
        QVERIFY(!system.tipFromSeed && !system.superFromSeed);
        const SimSetting onlySuper = settingOf(parseSimArgs({"--draws", "9", "--super", "1"}).options, defaults, "x");
        QVERIFY((onlySuper.plan.tips == std::vector<TipNumbers>{seedTip(1700000000u).tip}));
        QVERIFY(onlySuper.tipFromSeed && !onlySuper.superFromSeed);
    }

    // The tip and Superzahl a seed stands for, as a second program (Python,
    // with math.comb) computed them from the rule in docs/parallel-runs.md;
    // lotto-sim gives them on any number of threads and in every part.
    void tipOfSeed_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<quint32>("losnummer");
        QTest::newRow("0") << 0u << "14,31,43,44,45,48" << 4315279u;
        QTest::newRow("1") << 1u << "7,8,13,14,18,25" << 7457817u;
        QTest::newRow("2") << 2u << "7,12,18,21,24,46" << 7491496u;
        QTest::newRow("7") << 7u << "4,13,26,27,38,43" << 167882u;
        QTest::newRow("2026") << 2026u << "13,26,28,36,41,49" << 4716273u;
        QTest::newRow("2^31 - 1") << 2147483647u << "4,12,15,18,40,42" << 370249u;
        QTest::newRow("2^32 - 1") << 4294967295u << "5,10,19,26,28,38" << 3793985u;
    }

    void tipOfSeed()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, tip);
        QFETCH(quint32, losnummer);
        const SeedTip ofSeed = seedTip(seed);
        QVERIFY(ofSeed.tip == tipOf(tip));
        QCOMPARE(ofSeed.losnummer, losnummer);
        QCOMPARE(ofSeed.superZahl(), int(losnummer % 10));
        const std::vector<quint64> numbersOfTip(ofSeed.tip.begin(), ofSeed.tip.end());
        for (const char* threads : {"1", "2", "7"}) {
            const QJsonObject o = jsonOf(
                runLottoSim({"--seed", QString::number(seed), "--draws", "100", "--threads", threads, "--json"}));
            QVERIFY2(numbers(o["tip"]) == numbersOfTip, threads);
            QCOMPARE(o["super"].toInt(), ofSeed.superZahl());
            QCOMPARE(o["tip_from"].toString(), QString("seed"));
            QCOMPARE(o["super_from"].toString(), QString("seed"));
        }
        for (const char* part : {"1/3", "2/3", "3/3"}) {
            const QJsonObject run = jsonOf(runLottoSim(
                {"--seed", QString::number(seed), "--draws", "100", "--part", part, "--json"}))["run"]
                                        .toObject();
            QVERIFY2(numbers(run["tips"].toArray()[0]) == numbersOfTip, part);
            QCOMPARE(run["super"].toInt(), ofSeed.superZahl());
        }
    }

    // The rule takes nothing from the draw stream: by chance alone a seed's
    // first draw would be its tip for one of 10,000 seeds in 1,400 samples.
    void firstDrawIsNotTheTip()
    {
        for (quint32 seed = 0; seed < 10000; ++seed) {
            LottoRandom random;
            random.seed(seed);
            LottoEngine first;
            first.NeueZiehung(random);
            const TipNumbers tip = seedTip(seed).tip;
            QVERIFY2(!std::all_of(tip.begin(), tip.end(), [&](std::int32_t n) { return first.Gezogen[n] == 1; }),
                     qPrintable(QString("seed %1").arg(seed)));
        }
    }

    // The report and the JSON say which of the tip and the Superzahl the
    // seed stands for and which were given.
    void tipOriginReported_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tipFrom");
        QTest::addColumn<QString>("superFrom");
        QTest::newRow("both from the seed")
            << QStringList{} << "Tip      14 31 43 44 45 48, Superzahl 9, both from the seed"
            << "seed"
            << "seed";
        QTest::newRow("super given") << QStringList{"--super", "3"}
                                     << "Tip      14 31 43 44 45 48 from the seed, Superzahl 3"
                                     << "seed"
                                     << "given";
        QTest::newRow("tip given") << QStringList{"--tip", "1,2,3,4,5,6"}
                                   << "Tip      1 2 3 4 5 6, Superzahl 9 from the seed"
                                   << "given"
                                   << "seed";
        QTest::newRow("both given") << QStringList{"--tip", "1,2,3,4,5,6", "--super", "3"}
                                    << "Tip      1 2 3 4 5 6, Superzahl 3"
                                    << "given"
                                    << "given";
        QTest::newRow("a system") << QStringList{"--system", "1,2,3,4,5,6,7"}
                                  << "Tips     7 fields, Superzahl 9 for all, from the seed"
                                  << "given"
                                  << "seed";
    }

    void tipOriginReported()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QFETCH(QString, tipFrom);
        QFETCH(QString, superFrom);
        args << "--seed"
             << "0"
             << "--draws"
             << "10";
        const Ran text = runLottoSim(args, environment("C"));
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(QString::fromUtf8(text.out).split('\n').contains(line), text.out.constData());
        const QJsonObject json = jsonOf(runLottoSim(args << "--json"));
        QCOMPARE(json["tip_from"].toString(), tipFrom);
        QCOMPARE(json["super_from"].toString(), superFrom);
    }

    // The Losnummer ends in the Superzahl: seed 0 stands for 4315279, a
    // --super takes the place of its last digit, a --losnummer gives both.
    void losnummerEndsInTheSuperzahl_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("losnummer");
        QTest::addColumn<QString>("losnummerFrom");
        QTest::addColumn<int>("superZahl");
        QTest::addColumn<QString>("superFrom");
        QTest::newRow("both from the seed") << QStringList{"--spiel77"} << "4315279"
                                            << "seed" << 9 << "seed";
        QTest::newRow("super given") << QStringList{"--super6", "--super", "3"} << "4315273"
                                     << "seed" << 3 << "given";
        QTest::newRow("Losnummer given") << QStringList{"--spiel77", "--super6", "--losnummer", "0123456"} << "0123456"
                                         << "given" << 6 << "given";
        QTest::newRow("both given, agreeing")
            << QStringList{"--super6", "--losnummer", "0123456", "--super", "6"} << "0123456"
            << "given" << 6 << "given";
    }
    void losnummerEndsInTheSuperzahl()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, losnummer);
        QFETCH(QString, losnummerFrom);
        QFETCH(int, superZahl);
        QFETCH(QString, superFrom);
        const QJsonObject json = jsonOf(runLottoSim(args << "--seed"
                                                         << "0"
                                                         << "--draws"
                                                         << "10"
                                                         << "--json"));
        QCOMPARE(json["losnummer"].toString(), losnummer);
        QCOMPARE(json["losnummer_from"].toString(), losnummerFrom);
        QCOMPARE(json["super"].toInt(), superZahl);
        QCOMPARE(json["super_from"].toString(), superFrom);
        const QString super6 = losnummer.mid(1);
        for (const QJsonValue lottery : json["side_lotteries"].toArray()) {
            const QJsonObject o = lottery.toObject();
            QCOMPARE(o["plays"].toString(), o["lottery"].toString() == "super6" ? super6 : losnummer);
        }
    }

    void helpEndsWithCode0()
    {
        const Ran ran = runLottoSim({"--help"});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY(ran.out.startsWith("Usage: lotto-sim"));
        QVERIFY(ran.out.contains("LOTTO_ENGINE=avx512-zen5|avx512|avx2|portable"));
        QVERIFY(ran.err.isEmpty());
    }

    // The name and the project's version, whatever else is given.
    void versionEndsWithCode0()
    {
        for (const QStringList& args : {QStringList{"--version"}, QStringList{"--draws", "5", "--version"}}) {
            const Ran ran = runLottoSim(args);
            QCOMPARE(ran.exitCode, 0);
            QCOMPARE(ran.out, QByteArray("lotto-sim " LOTTO_VERSION "\n"));
            QVERIFY(ran.err.isEmpty());
        }
        QCOMPARE(runLottoSim({"--version=1"}).exitCode, 2);
    }

    // --help speaks the report's language: German under German regional
    // settings, every line of it within 78 columns.
    void germanHelp()
    {
        const QString locales = germanLocales();
        if (locales.isEmpty())
            QSKIP("localedef could not build de_DE.UTF-8");
        const Ran german = runLottoSim({"--help"}, environment("de_DE.UTF-8", locales));
        QCOMPARE(german.exitCode, 0);
        const QString de = QString::fromUtf8(german.out);
        QVERIFY2(de.startsWith("Aufruf: lotto-sim --draws N | --years Y [OPTION]...\n"
                               "       lotto-sim --until K [--draws N | --years Y] [OPTION]...\n"),
                 qPrintable(de));
        QVERIFY(de.contains("  --version     Name und Version ausgeben\n"));
        QVERIFY(de.contains("Falsche Argumente beenden das Programm mit Exit-Code 2.\n"));
        for (const QString& line : de.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
        const Ran english = runLottoSim({"--help"}, environment("C"));
        QVERIFY(english.out.contains("  --version     print the name and version\n"));
    }

    // The rules of 2013: today's nine classes, the money of their time.
    void rulesOf2013()
    {
        const Ran ran = runLottoSim({"--seed", "4711", "--draws", "100000", "--rules", "2013", "--tip",
                                     "1,3,8,17,22,49", "--super", "5", "--json"});
        QCOMPARE(ran.exitCode, 0);
        const QJsonObject o = jsonOf(ran);
        QCOMPARE(o["rules"].toString(), QString("2013"));
        QCOMPARE(o["stake_eur"].toDouble(), 1.0);
        QCOMPARE(o["prizes_eur"].toArray()[1].toDouble(), 8949642.20);
        QCOMPARE(o["prizes_eur"].toArray()[4].toDouble(), 3340.60);
        QCOMPARE(o["prizes_eur"].toArray()[9].toDouble(), 5.0);
        // The same draws are counted as under the current rules.
        const Ran current = runLottoSim({"--seed", "4711", "--draws", "100000", "--rules", "current", "--tip",
                                         "1,3,8,17,22,49", "--super", "5", "--json"});
        QCOMPARE(numbers(o["treffer"]), numbers(jsonOf(current)["treffer"]));
        const Ran text = runLottoSim({"--seed", "1", "--draws", "1000", "--rules", "2013"}, environment("C"));
        QVERIFY(text.out.contains("Rules    2013: nine classes, the Superzahl counts from two right, in force from\n"
                                  "         4 May 2013 to 22 September 2020\n"));
        QVERIFY(text.out.contains("Each prize is its class's theoretical quota, but for class 9 fixed by the rules."));
    }

    // The window's counters of a classic run are those of the worker's loop
    // over the same streams.
    void classicRunCountsAsTheWorker_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("superZahl");
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<quint64>("draws");
        QTest::newRow("one thread") << 4711u << "1,3,8,17,22,49" << 5 << 1u << quint64(300000);
        QTest::newRow("two threads, odd draws") << 4711u << "1,3,8,17,22,49" << 5 << 2u << quint64(300001);
        QTest::newRow("seed wraps around") << 4294967295u << "49,3,17,1,22,8" << 9 << 3u << quint64(100000);
        // Seed 0 draws the jackpot first; the run neither stops nor reseeds.
        QTest::newRow("jackpot goes on") << 0u << "4,11,21,31,39,45" << 6 << 1u << quint64(50000);
        QTest::newRow("no draws") << 1u << "1,2,3,4,5,6" << 0 << 2u << quint64(0);
    }

    void classicRunCountsAsTheWorker()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, tip);
        QFETCH(int, superZahl);
        QFETCH(unsigned, threads);
        QFETCH(quint64, draws);
        const Ran ran =
            runLottoSim({"--seed", QString::number(seed), "--draws", QString::number(draws), "--tip", tip, "--super",
                         QString::number(superZahl), "--threads", QString::number(threads), "--json"});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY2(ran.err.isEmpty(), ran.err); // no progress line off a terminal
        const QJsonObject json = jsonOf(ran);
        QCOMPARE(json["seed"].toInteger(), qint64(seed));
        QCOMPARE(json["threads"].toInteger(), qint64(threads));
        QCOMPARE(json["draws"].toInteger(), qint64(draws));
        QCOMPARE(json["rules"].toString(), QString("classic"));
        QVERIFY(json["seconds"].toDouble() >= 0);
        QVERIFY(json["draws_per_second"].isDouble());
        const std::vector<quint64> expected = workerCounters(seed, tip, superZahl, draws);
        QCOMPARE(numbers(json["treffer"]), expected);
        QCOMPARE(numbers(json["tips"].toArray()[0].toObject()["treffer"]), expected);
        if (seed == 0 && draws)
            QVERIFY(expected[1] >= 1);
    }

    // Several tips are classified on the same draws; each counts as it would
    // alone, under either rules, against the reference stream.
    void tipsCountAsEachAlone_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<int>("until");
        const QStringList four{"4,11,21,31,39,45", "1,2,3,4,5,6", "49,3,17,1,22,8", "1,2,3,4,5,6"};
        QTest::newRow("classic, a jackpot first and a tip twice") << Rules::Classic << 0u << four << 0;
        QTest::newRow("current") << Rules::Current << 0u << four << 0;
        QTest::newRow("current until class 9") << Rules::Current << 99u << four << 9;
        QTest::newRow("classic until class 5") << Rules::Classic << 12345u << four.mid(1, 2) << 5;
        QTest::newRow("current until class 1: the first draw") << Rules::Current << 0u << four << 1;
    }

    void tipsCountAsEachAlone()
    {
        QFETCH(Rules, rules);
        QFETCH(quint32, seed);
        QFETCH(QStringList, tips);
        QFETCH(int, until);
        const quint64 draws = 200000;
        const QString rulesName = ruleSetRow(rules).name;
        const QStringList common{"--seed", QString::number(seed), "--super", "6", "--rules", rulesName, "--json"};
        QStringList args = common + tipArgs(tips) + QStringList{"--draws", QString::number(draws)};
        if (until)
            args << "--until" << QString::number(until);
        const Ran ran = runLottoSim(args);
        QCOMPARE(ran.exitCode, 0);
        const QJsonObject json = jsonOf(ran);
        const Reference ref = referenceStream(rules, seed, tips, 6, draws, until);
        QCOMPARE(quint64(json["draws"].toInteger()), ref.draws);
        QCOMPARE(json["until_reached"].toBool(), until != 0 && ref.draws < draws);
        if (until)
            QCOMPARE(json["until"].toInt(), until);
        else
            QVERIFY(json["until"].isNull());
        const QJsonArray each = json["tips"].toArray();
        QCOMPARE(each.size(), tips.size());
        std::vector<quint64> total(10, 0);
        for (int i = 0; i < tips.size(); ++i) {
            const std::vector<quint64> counted = numbers(each[i].toObject()["treffer"]);
            QCOMPARE(counted, ref.treffer[std::size_t(i)]);
            for (std::size_t k = 0; k < 10; ++k)
                total[k] += counted[k];
            if (until)
                continue;
            // The tip alone on the same seed: the same counts.
            const Ran alone = runLottoSim(common + QStringList{"--tip", tips[i], "--draws", QString::number(draws)});
            QCOMPARE(numbers(jsonOf(alone)["treffer"]), counted);
        }
        QCOMPARE(numbers(json["treffer"]), total);
        QVERIFY(!json.contains("tip"));
    }

    // --until without --draws draws until the class comes, however long.
    void untilWithoutEnd()
    {
        const Ran ran =
            runLottoSim({"--seed", "3", "--until", "3", "--tip", "1,2,3,4,5,6", "--super", "0", "--rules", "current"});
        QCOMPARE(ran.exitCode, 0);
        const Reference ref = referenceStream(Rules::Current, 3, {"1,2,3,4,5,6"}, 0, UINT64_MAX, 3);
        QVERIFY2(ran.out.contains(QString("Until    class 3 (5 right + Superzahl) came in draw %1\n")
                                      .arg(QLocale(QLocale::English).toString(ref.draws))
                                      .toUtf8()),
                 ran.out);
        const Ran capped = runLottoSim({"--seed", "3", "--until", "1", "--draws", "1000", "--tip", "1,2,3,4,5,6"});
        QCOMPARE(capped.exitCode, 0);
        QVERIFY2(capped.out.contains("class 1 (6 right + Superzahl) did not come in 1,000 draws\n"), capped.out);
    }

    // The money of a run follows from its counts and the prizes.
    void jsonMoney()
    {
        const QStringList tips{"1,3,8,17,22,49", "2,9,14,27,33,40"};
        const Ran ran = runLottoSim(QStringList{"--seed", "4711", "--draws", "100000", "--rules", "current", "--super",
                                                "5", "--prize", "8=10", "--json"}
                                    + tipArgs(tips));
        QCOMPARE(ran.exitCode, 0);
        const QJsonObject json = jsonOf(ran);
        QCOMPARE(json["stake_eur"].toDouble(), 1.2);
        QCOMPARE(json["spent_eur"].toDouble(), 240000.0); // 100,000 draws × 2 fields × 1.20 €
        const QJsonArray prizes = json["prizes_eur"].toArray();
        QCOMPARE(prizes.size(), 10);
        QCOMPARE(prizes[8].toDouble(), 10.0);
        QCOMPARE(prizes[9].toDouble(), 6.0);
        QCOMPARE(prizes[4].toDouble(), 4019.2);
        const std::vector<quint64> treffer = numbers(json["treffer"]);
        double won = 0;
        for (int k = 1; k <= 9; ++k)
            won += double(treffer[std::size_t(k)]) * prizes[k].toDouble();
        QCOMPARE(json["won_eur"].toDouble(), won);
        QCOMPARE(json["net_eur"].toDouble(), won - 240000.0);
        QCOMPARE(json["won_eur"].toDouble(), json["tips"].toArray()[0].toObject()["won_eur"].toDouble()
                                                 + json["tips"].toArray()[1].toObject()["won_eur"].toDouble());
        QCOMPARE(json["interrupted"].toBool(), false);
        QCOMPARE(json["engine"].toString(), QString(enginePathName(bestEnginePath())));
        QCOMPARE(json["years"].toDouble(), 961.54); // 104 draws a year
    }

    // A system plays each of its fields: a system of seven numbers wins,
    // costs and stops exactly as its seven fields given as tips, under every
    // rule set; its own line says the same.
    void systemPlaysEachOfItsFields_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("classic") << "classic" << QStringList{"--draws", "400000"};
        QTest::newRow("current") << "current" << QStringList{"--draws", "400000"};
        QTest::newRow("2013") << "2013" << QStringList{"--draws", "400000"};
        QTest::newRow("classic, until class 3") << "classic" << QStringList{"--until", "3"};
        QTest::newRow("current, until class 5 on 2 threads")
            << "current" << QStringList{"--until", "5", "--threads", "2"};
    }

    void systemPlaysEachOfItsFields()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, extra);
        const QStringList system7{"2", "9", "14", "27", "33", "40", "41"};
        QStringList fields;
        for (int left = 0; left < 7; ++left) {
            QStringList field = system7;
            field.removeAt(left);
            fields << "--tip" << field.join(',');
        }
        const QStringList common = QStringList{"--seed", "77", "--super", "4", "--rules", rules, "--json"} + extra;
        const QJsonObject system = jsonOf(runLottoSim(common + QStringList{"--system", system7.join(',')}));
        const QJsonObject tips = jsonOf(runLottoSim(common + fields));
        for (const char* key : {"draws", "treffer", "spent_eur", "won_eur", "until_reached"})
            QVERIFY2(system[key] == tips[key], key);
        const QJsonObject line = system["systems"].toArray().at(0).toObject();
        QCOMPARE(line["fields"].toInt(), 7);
        QCOMPARE(line["won_eur"], tips["won_eur"]);
        const std::vector<quint64> wins = numbers(line["wins"]);
        QCOMPARE(wins.at(0), quint64(0));
        // Each class alone: under the classic rules the counters 2, 4, 6 and
        // 8 also hold the class below.
        const std::vector<quint64> treffer = numbers(tips["treffer"]);
        for (std::size_t k = 1; k < wins.size(); ++k)
            QCOMPARE(wins[k] + (rules == "classic" && k % 2 == 0 ? wins[k - 1] : 0), treffer[k]);
        QVERIFY(system["tips"].toArray().isEmpty());
    }

    // Several rule sets: one run, each report what the run under that rule
    // set alone prints, but for the time it took.
    void severalRuleSetsAreTheSingleRuns()
    {
        const QStringList slip{"--seed", "9",     "--draws",        "300000",   "--super",
                               "5",      "--tip", "1,3,8,17,22,49", "--system", "1,3,8,17,22,29,31,40,44,49"};
        const QStringList sets{"classic", "current", "2013"};
        const Ran all = runLottoSim(slip + QStringList{"--rules", sets.join(','), "--json"});
        QCOMPARE(all.exitCode, 0);
        const QJsonArray reports = QJsonDocument::fromJson(all.out).array();
        QCOMPARE(reports.size(), sets.size());
        for (qsizetype i = 0; i < sets.size(); ++i) {
            QJsonObject together = reports[i].toObject();
            QJsonObject alone = jsonOf(runLottoSim(slip + QStringList{"--rules", sets[i], "--json"}));
            for (QJsonObject* o : {&together, &alone})
                for (const char* timing : {"seconds", "draws_per_second"})
                    o->remove(timing);
            QVERIFY2(together == alone, qPrintable(sets[i] + ": " + QJsonDocument(together).toJson() + " instead of "
                                                   + QJsonDocument(alone).toJson()));
        }
        const Ran text = runLottoSim(slip + QStringList{"--rules", sets.join(',')});
        const QString out = QString::fromUtf8(text.out);
        const qsizetype current = out.indexOf("Rules    current"), classic = out.indexOf("Rules    classic"),
                        of2013 = out.indexOf("Rules    2013");
        QVERIFY2(classic >= 0 && classic < current && current < of2013, qPrintable(out));
        QVERIFY(out.contains("         system 1  1 3 8 17 22 29 31 40 44 49, 210 fields\n"));
        // And side by side after the three reports.
        const qsizetype sideBySide = out.indexOf("The rule sets side by side");
        QVERIFY2(sideBySide > of2013 && out.indexOf("\ncurrent ", sideBySide) > 0, qPrintable(out));
    }

    // Ctrl-C: the report of the draws made so far, marked, and exit code 130.
    void interruptReportsTheDrawsSoFar_data()
    {
        QTest::addColumn<bool>("json");
        QTest::newRow("json") << true;
        QTest::newRow("text") << false;
    }

    void interruptReportsTheDrawsSoFar()
    {
        QFETCH(bool, json);
        QStringList args{"--seed", "5", "--draws", "100000000000", "--tip", "1,2,3,4,5,6", "--super", "1"};
        if (json)
            args << "--json";
        QProcess p;
        withDefaultInterrupt(p);
        p.start(QStringLiteral(LOTTO_SIM), args);
        QVERIFY(p.waitForStarted());
        QVERIFY(waitUntilDrawing(p.processId()));
        QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
        const Ran ran = finished(p);
        QCOMPARE(ran.exitCode, 130);
        if (!json) {
            QVERIFY2(ran.out.startsWith("CUT SHORT by Ctrl-C after "), ran.out);
            return;
        }
        const QJsonObject o = jsonOf(ran);
        QCOMPARE(o["interrupted"].toBool(), true);
        const quint64 draws = quint64(o["draws"].toInteger());
        QVERIFY(draws < 100000000000u);
        // Exactly the first draws of the stream, counted as a run of that length
        // counts them (whose counts other tests hold against the reference).
        args[3] = QString::number(draws);
        const QJsonObject whole = jsonOf(runLottoSim(args));
        QCOMPARE(whole["interrupted"].toBool(), false);
        QCOMPARE(numbers(o["treffer"]), numbers(whole["treffer"]));
    }

    void germanAndEnglishReport()
    {
        const QString locales = germanLocales();
        if (locales.isEmpty())
            QSKIP("localedef could not build de_DE.UTF-8");
        const QStringList args{"--seed", "4711", "--draws", "20000", "--tip", "1,3,8,17,22,49", "--super", "5"};
        const Ran german = runLottoSim(args, environment("de_DE.UTF-8", locales));
        QCOMPARE(german.exitCode, 0);
        const QString de = QString::fromUtf8(german.out);
        QVERIFY2(de.contains("Ziehungen 20.000 in "), qPrintable(de));
        QVERIFY(de.contains("Regeln    klassisch: acht Klassen mit Zusatzzahl, gültig bis 4. Mai 2013\n"));
        QVERIFY2(de.contains("\nTreffer                      Anzahl  beobachtet   genau\n"
                             "[1] 6 Richtige + Superzahl        0  -            1 zu 139.838.160\n"),
                 qPrintable(de));
        QVERIFY(de.contains(QRegularExpression(R"(\nKlasse +Gewinn je Treffer +Treffer +gewonnen\n)")));
        QVERIFY(de.contains(QRegularExpression(R"(\n1 6 Richtige \+ Superzahl +5\.243\.931,00 € +0 +0,00 €\n)")));
        QVERIFY(de.contains("\nKurz gesagt\nKlasse 1 (6 Richtige + Superzahl), der Jackpot, kommt im Mittel einmal"));
        QVERIFY(de.contains("Einsatz   15.000,00 € für 20.000 Ziehungen eines Feldes zu je 0,75 €\n"));
        QVERIFY(de.contains("auf lange Sicht 0,4988 €\n"));

        const Ran english = runLottoSim(args, environment("C"));
        const QString en = QString::fromUtf8(english.out);
        QVERIFY2(en.contains("Draws    20,000 in "), qPrintable(en));
        QVERIFY(en.contains("Spent    15,000.00 € for 20,000 draws of one field at 0.75 €\n"));

        // JSON is never translated: the same object but for the time taken.
        const auto withoutTime = [](QJsonObject o) {
            o.remove("seconds");
            o.remove("draws_per_second");
            return o;
        };
        const Ran germanJson = runLottoSim(args + QStringList{"--json"}, environment("de_DE.UTF-8", locales));
        const Ran englishJson = runLottoSim(args + QStringList{"--json"}, environment("C"));
        QVERIFY2(germanJson.out.contains("\"stake_eur\":0.75,"), germanJson.out);
        QCOMPARE(withoutTime(jsonOf(germanJson)), withoutTime(jsonOf(englishJson)));
    }

    // --years Y is --draws 104·Y: the same run, the same counts and money;
    // the report speaks in years.
    void yearsAreTheirDraws_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("a fixed run") << QStringList{};
        QTest::newRow("until class 6") << QStringList{"--until", "6", "--rules", "current"};
        QTest::newRow("a part") << QStringList{"--part", "2/3"};
    }

    void yearsAreTheirDraws()
    {
        QFETCH(QStringList, extra);
        const QStringList slip =
            QStringList{"--seed", "7", "--super", "5", "--tip", "1,3,8,17,22,49", "--system", "2,9,14,27,33,40,41",
                        "--json"}
            + extra;
        QJsonObject years = jsonOf(runLottoSim(slip + QStringList{"--years", "40"}));
        QJsonObject draws = jsonOf(runLottoSim(slip + QStringList{"--draws", "4160"}));
        for (QJsonObject* o : {&years, &draws})
            for (const char* timing : {"seconds", "draws_per_second", "run"})
                o->remove(timing);
        QVERIFY2(years == draws, QJsonDocument(years).toJson() + " against " + QJsonDocument(draws).toJson());
        if (!extra.isEmpty())
            return;
        QCOMPARE(years["draws"].toInteger(), 4160);
        QCOMPARE(years["years"].toDouble(), 40.0);
        const QString text = QString::fromUtf8(runLottoSim(slip.mid(0, 8) + QStringList{"--years", "40"}).out);
        QVERIFY2(text.contains(QRegularExpression(
                     "\nYears    40 years of two draws a week, 4,160 draws\\n         in [\\d.]+ s, ")),
                 qPrintable(text));
        QVERIFY(text.contains("Spent    24,960.00 € for 40 years (4,160 draws) of 8 fields at 0.75 €\n"));
        QVERIFY(text.contains("\nThis run of 40 years (4,160 draws) "));
    }

    // On a terminal the report takes its width, and the progress line is
    // redrawn in place within it.
    void reportTakesTheTerminalsWidth()
    {
        if (QStandardPaths::findExecutable("script").isEmpty() || QStandardPaths::findExecutable("timeout").isEmpty())
            QSKIP("script(1) or timeout(1) is missing");
        const QStringList run{"--seed", "5",       "--tip",   "1,2,3,4,5,6", "--super",
                              "1",      "--rules", "current", "--system",    "1,2,3,4,5,6,7,8,9,10,11,12,13"};
        for (const int columns : {60, 120}) {
            const QString out = QString::fromUtf8(onTerminal(columns, run + QStringList{"--draws", "1000000"}));
            int widest = 0;
            for (const QString& written : out.split('\n')) {
                // What the terminal shows of a line: what was written after its last carriage
                // return (a slow run's progress line comes first and is wiped).
                const QString line = written.mid(written.lastIndexOf('\r') + 1).remove("\x1b[K");
                QVERIFY2(line.size() <= columns, qPrintable(QString::number(columns) + ": " + line));
                widest = std::max(widest, int(line.size()));
            }
            QVERIFY2(widest > columns - 20, qPrintable(out)); // the width is used
        }
        // Ctrl-C after two seconds: the progress line came, each time over
        // the last in the same line, and went before the report.
        const QByteArray got = onTerminal(50, run + QStringList{"--draws", "1000000000000", "--threads", "1"}, 2.5);
        const qsizetype report = got.indexOf("CUT SHORT");
        QVERIFY2(report > 0, got);
        const QList<QByteArray> updates = got.left(report).split('\r');
        QVERIFY2(updates.size() >= 3, got.left(report));
        for (const QByteArray& update : updates) {
            const QString line = QString::fromUtf8(update).remove("\x1b[K");
            QVERIFY2(!line.contains('\n') && line.size() < 50, qPrintable(line));
        }
    }

    // The money chart: the run's net, the expected net and the band, in the
    // report's language, with its separators.
    void plotMoney()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("money.svg");
        const Ran ran = runLottoSim({"--seed", "7", "--years", "40", "--system", "1,3,8,17,22,29,31,40,44,49",
                                     "--super", "5", "--plot-money", file});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY2(ran.err.isEmpty(), ran.err);
        const QStringList texts = svgTexts(file);
        for (const char* t : {"Net money of the slip over 40 years, classic rules, seed 7", "this run", "expected",
                              "where 95 of 100 runs are", "years of two draws a week", "0 €", "-200,000 €", "40"})
            QVERIFY2(texts.contains(t), qPrintable(t + QString(" not in ") + texts.join(" | ")));

        const QString locales = germanLocales();
        if (locales.isEmpty())
            QSKIP("localedef could not build de_DE.UTF-8");
        const QString png = dir.filePath("geld.png"), odds = dir.filePath("odds.svg");
        const Ran german =
            runLottoSim({"--seed", "7", "--years", "40", "--rules", "current", "--plot-money", png, "--plot", odds},
                        environment("de_DE.UTF-8", locales));
        QCOMPARE(german.exitCode, 0);
        QVERIFY(QFile(png).size() > 1000);
        // The charts name the rules as the German report does.
        const QStringList oddsTexts = svgTexts(odds);
        QVERIFY2(oddsTexts.filter("Regeln aktuell, Seed 7").size() >= 1, qPrintable(oddsTexts.join(" | ")));
    }

    // The chart: one series and one legend entry for every class, written
    // without a word from Qt.
    void plotSvg()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("odds.svg");
        const Ran ran =
            runLottoSim({"--seed", "4711", "--draws", "30000", "--rules", "current", "--plot", file, "--json"});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY2(ran.err.isEmpty(), ran.err);
        QFile svg(file);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        QStringList texts;
        QSet<QString> strokes;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("text"))
                texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            else if (xml.name() == QLatin1String("polyline"))
                strokes << xml.attributes().value("stroke").toString();
            else if (xml.name() == QLatin1String("g"))
                if (xml.attributes().value("stroke") != QLatin1String("none"))
                    strokes << xml.attributes().value("stroke").toString();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        for (const char* label : {"1 6 right + Superzahl", "5 4 right + Superzahl", "9 2 right + Superzahl"})
            QVERIFY2(texts.contains(label), qPrintable(texts.join(" | ")));
        for (int k = 1; k <= 9; ++k)
            QVERIFY2(strokes.contains(chartColor(k)), chartColor(k));
    }

    void plotPng()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("odds.PNG");
        const Ran ran = runLottoSim({"--seed", "1", "--draws", "20000", "--tip", "1,2,3,4,5,6", "--plot", file});
        QCOMPARE(ran.exitCode, 0);
        QVERIFY2(ran.err.isEmpty(), ran.err);
        QFile png(file);
        QVERIFY(png.open(QIODevice::ReadOnly));
        const QByteArray head = png.read(24);
        QCOMPARE(head.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
        const auto word = [&](int at) {
            return quint32(quint8(head[at])) << 24 | quint32(quint8(head[at + 1])) << 16
                   | quint32(quint8(head[at + 2])) << 8 | quint8(head[at + 3]);
        };
        QCOMPARE(word(16), quint32(ChartWidth));
        QCOMPARE(word(20), quint32(ChartHeight));
    }

    // What would fail when the run ends is refused before it starts, in
    // one line with exit code 2, and nothing is written anywhere; a FIFO
    // would have the chart's write wait for a reader for ever.
    void plotRefusedBeforeTheRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to a device") << "device"
                                            << "is a FIFO, a device or a socket, not a file";
        QTest::newRow("a FIFO") << "fifo"
                                << "is a FIFO, a device or a socket, not a file";
        QTest::newRow("a link to nothing") << "dangling"
                                           << "cannot follow the link";
        QTest::newRow("a name of 256 bytes") << "long"
                                             << "File name too long";
        QTest::newRow("a folder that is a file") << "file folder"
                                                 << "Not a directory";
    }

    void plotRefusedBeforeTheRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir, elsewhere, devices;
        QString file = dir.filePath("odds.svg");
        if (kind == "device") {
            // A device of the test's own where it may make one (as root), so
            // that a chart writer that takes devices replaces that, never the
            // system's /dev/full; without the right to make one, /dev is not
            // the test's to write either.
            const QString own = devices.filePath("full");
            const bool made = mknod(qPrintable(own), S_IFCHR | 0666, makedev(1, 7)) == 0;
            QVERIFY(QFile::link(made ? own : QString("/dev/full"), file));
        } else if (kind == "fifo")
            QCOMPARE(mkfifo(qPrintable(file), 0600), 0);
        else if (kind == "dangling")
            QVERIFY(QFile::link(elsewhere.filePath("new.svg"), file));
        else if (kind == "long")
            file = dir.filePath(QString(252, 'a') + ".svg");
        if (kind == "file folder") {
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
            file += "/odds.svg";
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const Ran ran = runLottoSim({"--seed", "1", "--draws", "1000", "--plot", file, "--json"});
        QCOMPARE(ran.exitCode, 2);
        QVERIFY(ran.out.isEmpty());
        QVERIFY2(oneCleanLine(ran.err) && ran.err.contains(reason.toUtf8()), ran.err);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // The chart goes where the check at the start found its file: a link
    // planted in its folder during the run is replaced, its target left as
    // it was; a link given at the start is followed; an old chart keeps its
    // permissions; no scratch file is left, and a name of 255 bytes is no
    // name too long for it.
    void plotWrittenWhereItWasChecked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link planted during the run") << "planted";
        QTest::newRow("a link at the start") << "link";
        QTest::newRow("an old chart") << "old";
        QTest::newRow("a name of 255 bytes") << "long";
    }

    void plotWrittenWhereItWasChecked()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir, elsewhere;
        const QString name = kind == "long" ? QString(251, 'a') + ".svg" : QString("odds.svg");
        const QString file = dir.filePath(name), other = elsewhere.filePath(kind == "link" ? "odds.svg" : "secret");
        const auto put = [](const QString& path, const QByteArray& text) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        QVERIFY(put(other, "not a chart\n"));
        if (kind == "link")
            QVERIFY(QFile::link(other, file));
        if (kind == "old") {
            QVERIFY(put(file, "an old chart\n"));
            QCOMPARE(chmod(qPrintable(file), 0640), 0);
        }
        QProcess p;
        withDefaultInterrupt(p);
        p.start(QStringLiteral(LOTTO_SIM), {"--seed", "1", "--draws", kind == "planted" ? "100000000000000" : "1000",
                                            "--tip", "1,2,3,4,5,6", "--super", "1", "--plot", file, "--json"});
        QVERIFY(p.waitForStarted());
        if (kind == "planted") {
            QVERIFY(waitUntilDrawing(p.processId()));
            QVERIFY(QFile::link(other, file));
            QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
        }
        const Ran ran = finished(p);
        QCOMPARE(ran.exitCode, kind == "planted" ? 130 : 0);
        QVERIFY2(ran.err.isEmpty(), ran.err);
        const QString chart = kind == "link" ? other : file;
        QFile written(chart);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.read(5) == "<?xml");
        QCOMPARE(QFileInfo(file).isSymLink(), kind == "link");
        if (kind != "link") {
            QFile untouched(other);
            QVERIFY(untouched.open(QIODevice::ReadOnly) && untouched.readAll() == "not a chart\n");
        }
        struct stat st {};
        if (kind == "old")
            QCOMPARE(stat(qPrintable(file), &st) == 0 ? st.st_mode & 0777 : 0u, 0640u);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(other).fileName()});
    }

    // Every write to standard output is checked up to its close: what fails
    // is said in one line with exit code 1, and a standard output that
    // cannot take the report is refused before anything is drawn.
    void writeFailuresEndWithCode1AndOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("reason");
        const QStringList run{"--draws", "1000", "--seed", "1", "--tip", "1,2,3,4,5,6", "--super", "1"};
        const QString full = "to standard output: No space left on device";
        QTest::newRow("the report to a full disk") << run << ">/dev/full"
                                                   << "cannot write the report " + full;
        QTest::newRow("the JSON to a full disk") << run + QStringList{"--json"} << ">/dev/full"
                                                 << "cannot write the report " + full;
        QTest::newRow("a part to a full disk") << run + QStringList{"--json", "--part", "1/2"} << ">/dev/full"
                                               << "the part was not written whole " + full;
        QTest::newRow("--help to a full disk") << QStringList{"--help"} << ">/dev/full"
                                               << "cannot write the usage " + full;
        QTest::newRow("--version to a full disk") << QStringList{"--version"} << ">/dev/full"
                                                  << "cannot write the version " + full;
        QTest::newRow("standard output closed") << run << ">&-"
                                                << "standard output is closed: nowhere to write";
        QTest::newRow("standard output closed, with a chart")
            << run + QStringList{"--plot", QDir::tempPath() + "/lotto-sim-closed-output.svg"} << ">&-"
            << "standard output is closed: nowhere to write";
        QTest::newRow("--version, standard output closed") << QStringList{"--version"} << ">&-"
                                                           << "standard output is closed";
        QTest::newRow("standard output read-only") << run << "1</dev/null"
                                                   << "standard output is open for reading only: nowhere to write";
    }

    void writeFailuresEndWithCode1AndOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, redirect);
        QFETCH(QString, reason);
        const Ran ran = runThroughShell(redirect, args);
        QCOMPARE(ran.exitCode, 1);
        QVERIFY2(oneCleanLine(ran.err) && ran.err.contains(reason.toUtf8()), ran.err);
        QVERIFY(!QFile::exists(QDir::tempPath() + "/lotto-sim-closed-output.svg"));
    }

    // Ctrl-C reaching the program several times at once, as `timeout -s
    // INT` signals it and then its process group, is one Ctrl-C: the report
    // comes. A SIGINT that the program's parent ignores stays ignored.
    void interruptsTogetherAreOne_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("interrupts");
        QTest::newRow("one") << "" << 1;
        QTest::newRow("two at once") << "" << 2;
        QTest::newRow("five at once") << "" << 5;
        QTest::newRow("ignored by the parent") << "trap '' INT; " << 3;
    }

    void interruptsTogetherAreOne()
    {
        QFETCH(QString, before);
        QFETCH(int, interrupts);
        QProcess p;
        withDefaultInterrupt(p);
        p.start("sh", throughShell(before, "",
                                   {"--seed", "5", "--draws", "100000000000000", "--tip", "1,2,3,4,5,6", "--super", "1",
                                    "--json"}));
        QVERIFY(p.waitForStarted());
        const pid_t pid = pid_t(p.processId());
        QVERIFY(waitUntilDrawing(pid));
        // The others the moment the first has come: the run is still ending.
        QCOMPARE(::kill(pid, SIGINT), 0);
        waitUntilDelivered(pid);
        for (int i = 1; i < interrupts; ++i)
            ::kill(pid, SIGINT);
        if (!before.isEmpty()) {
            QVERIFY2(!p.waitForFinished(1500), "an ignored SIGINT ended the run");
            QCOMPARE(::kill(pid, SIGTERM), 0);
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            return;
        }
        const Ran ran = finished(p);
        QCOMPARE(ran.exitCode, 130);
        QCOMPARE(jsonOf(ran)["interrupted"].toBool(), true);
    }

    // Parts that are refused are said in one line with exit code 2, and
    // nothing of the file reaches the terminal raw.
    void refusedPartsAreSaidInOneLine_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nested 100000 deep") << "deep"
                                            << "nested deeper than 16";
        QTest::newRow("an engine that writes to the terminal") << "engine"
                                                               << "its engine is not named by letters";
        QTest::newRow("a count raised by a million") << "count"
                                                     << "add up to";
    }

    void refusedPartsAreSaidInOneLine()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const Ran made = runLottoSim(
            {"--seed", "1", "--draws", "1000", "--tip", "1,2,3,4,5,6", "--super", "1", "--part", "1/1", "--json"});
        QCOMPARE(made.exitCode, 0);
        QString part = QString::fromUtf8(made.out);
        if (change == "deep")
            part = "{\"a\":" + QString(100000, '[') + QString(100000, ']') + ",\"b\":0}";
        else if (change == "engine") {
            const QString plain = part;
            part.replace(QRegularExpression("\"engine\":\"[a-z0-9_-]+\""),
                         "\"engine\":\"avx512\\u001b]0;pwned\\u0007\\u001b[2J\\nFAKE LINE\"");
            QVERIFY2(part != plain, "the part names no engine to change");
        } else if (change == "count") {
            const QRegularExpressionMatch m =
                QRegularExpression("\"walked\":\\[(\\d+),(\\d+),\\[\\[(\\d+)").match(part);
            QVERIFY(m.hasMatch());
            part.replace(m.capturedStart(3), m.capturedLength(3),
                         QString::number(m.captured(3).toULongLong() + 1000000));
        }
        QFile file(dir.filePath("part.json"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(part.toUtf8()) > 0);
        file.close();
        const Ran ran = runLottoSim({"--merge", file.fileName()});
        QCOMPARE(ran.exitCode, 2);
        QVERIFY(ran.out.isEmpty());
        QVERIFY2(oneCleanLine(ran.err) && ran.err.contains(reason.toUtf8()) && !ran.err.contains("FAKE"), ran.err);
    }
};

QTEST_APPLESS_MAIN(TestSim)
#include "test_sim.moc"
