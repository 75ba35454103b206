// lotto-sim's texts as a person reads them, without a single draw but where
// a chart needs its samples: tables and reports laid out for a terminal's
// width, the verdict against exact arithmetic, the exact odds of a whole
// slip against every draw there is, and the money chart against the report.
#include "LottoGame.h"
#include "SimCatalogue.h"
#include "SimChartData.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimOdds.h"
#include "SimReport.h"
#include "SimRules.h"
#include "SimRun.h"
#include "SimSlip.h"
#include "SimTable.h"
#include "SimVerdict.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <cstring>
#include <set>

Q_DECLARE_METATYPE(Rules)
Q_DECLARE_METATYPE(SimPlan)

namespace {

// The German regional settings, built by the test itself.
QString germanLocales()
{
    static QTemporaryDir folder;
    static const bool built =
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath("de_DE.UTF-8")}) <= 1;
    return built ? folder.path() : QString();
}

// The report's language from here on: "de" or "en".
bool speak(const QString& language)
{
    reportStyle() = NumberStyle{};
    if (language == "de") {
        if (germanLocales().isEmpty())
            return false;
        qputenv("LOCPATH", germanLocales().toLocal8Bit());
        qputenv("LC_ALL", "de_DE.UTF-8");
    } else {
        qputenv("LC_ALL", "C");
    }
    setUpLanguage();
    return true;
}

std::size_t widthOf(const QString& line)
{
    return textWidth(line.toStdString());
}

// The draws of each state an entry of `numbers` numbers (6 a tip, 7 to 13 a
// system) has in `draws` draws on average, as a run that long would count.
TipTally likelyTally(int numbers, long double draws)
{
    TipTally t;
    for (int r = 0; r <= 6; ++r) {
        const long double right = (long double)(binomial(numbers, r)) * (long double)(binomial(49 - numbers, 6 - r))
                                  / (long double)(binomial(49, 6));
        for (int z = 0; z <= 1; ++z) {
            const long double zusatz = z ? (numbers - r) / 43.0L : 1 - (numbers - r) / 43.0L;
            for (int s = 0; s <= 1; ++s)
                t.perState[drawState(r, z, s)] += std::uint64_t(draws * right * zusatz * (s ? 0.1L : 0.9L));
        }
    }
    return t;
}

SimSetting settingOf(Rules rules, const std::vector<TipNumbers>& tips, const std::vector<SystemNumbers>& systems,
                     std::vector<GivenPrize> given = {})
{
    SimSetting s;
    s.plan.rules = rules;
    s.plan.tips = tips;
    s.plan.systems = systems;
    s.plan.superZahl = 5;
    s.plan.seed = 4294967295u;
    s.plan.threads = 256;
    s.stake = defaultStake(rules);
    s.prizes = prizeTable(rules, s.stake, given);
    s.engine = "avx512";
    return s;
}

SimResult likelyResult(const SimSetting& s, long double draws)
{
    SimResult r;
    r.draws = draws >= 1.8446744073709551615e19L ? UINT64_MAX : std::uint64_t(draws);
    for (const TipNumbers& t : s.plan.tips)
        r.tallies.push_back(likelyTally(int(t.size()), draws));
    for (const SystemNumbers& system : s.plan.systems)
        r.tallies.push_back(likelyTally(int(system.size()), draws));
    r.seconds = 12345.678;
    return r;
}

// Every run of digits and separators is one well-formed number: grouped in
// threes with the thousands separator, with its decimals after the decimal
// sign; plain digits only as short as a date's year, but for a seed. Two
// numbers that touch make none.
QString gluedNumber(const QString& line)
{
    const NumberStyle& style = reportStyle();
    const QString thousands = QRegularExpression::escape(QString::fromStdString(style.thousands));
    const QString decimal = QRegularExpression::escape(QString::fromStdString(style.decimal));
    const QRegularExpression grouped("^\\d{1,3}(" + thousands + "\\d{3})*(" + decimal + "\\d+)?$");
    const QRegularExpression plain(line.startsWith("Seed ") ? "^\\d{1,10}$" : "^\\d{1,4}$");
    QRegularExpressionMatchIterator runs = QRegularExpression("\\d[\\d.,]*").globalMatch(line);
    while (runs.hasNext()) {
        QString run = runs.next().captured();
        while (run.endsWith('.') || run.endsWith(','))
            run.chop(1);
        if (!grouped.match(run).hasMatch() && !plain.match(run).hasMatch())
            return run;
    }
    return {};
}

// A run of `draws` draws whose first entry counted these states.
SimResult resultOf(std::uint64_t draws, std::initializer_list<std::pair<int, std::uint64_t>> states,
                   std::size_t entries = 1)
{
    SimResult r;
    r.draws = draws;
    r.tallies.resize(entries);
    for (const auto& [state, count] : states)
        r.tallies[0].perState[state] = count;
    return r;
}

TipNumbers tipAt(int i)
{
    TipNumbers t;
    for (int j = 0; j < 6; ++j)
        t[std::size_t(j)] = (4 * i + 7 * j) % 49 + 1;
    std::sort(t.begin(), t.end());
    return t;
}

SystemNumbers systemAt(int i, int size)
{
    SystemNumbers s;
    for (int j = 0; j < size; ++j)
        s.push_back((i * 4 + j * 3) % 49 + 1);
    return s;
}

// Every draw there is, one by one: how many of them give class k to some
// field of the slip, every system written out as its fields, each classified
// by the game's rule. Skips the six numbers that leave every field below
// three right (below two under the later rules).
std::array<std::uint64_t, ClassSlots> drawsWithClassOneByOne(const SimPlan& plan)
{
    std::vector<std::uint64_t> fields;
    for (const TipNumbers& t : plan.tips) {
        std::uint64_t m = 0;
        for (const std::int32_t n : t)
            m |= numberBit(n);
        fields.push_back(m);
    }
    for (const SystemNumbers& s : plan.systems) {
        const int n = int(s.size());
        for (unsigned pick = 0; pick < (1u << n); ++pick) {
            if (std::popcount(pick) != 6)
                continue;
            std::uint64_t m = 0;
            for (int j = 0; j < n; ++j)
                if (pick >> j & 1u)
                    m |= numberBit(s[std::size_t(j)]);
            fields.push_back(m);
        }
    }
    const bool classic = plan.rules == Rules::Classic;
    std::array<std::uint64_t, ClassSlots> with{};
    std::vector<int> right(fields.size());
    int d[6];
    for (d[0] = 1; d[0] <= 44; ++d[0])
        for (d[1] = d[0] + 1; d[1] <= 45; ++d[1])
            for (d[2] = d[1] + 1; d[2] <= 46; ++d[2])
                for (d[3] = d[2] + 1; d[3] <= 47; ++d[3])
                    for (d[4] = d[3] + 1; d[4] <= 48; ++d[4])
                        for (d[5] = d[4] + 1; d[5] <= 49; ++d[5]) {
                            std::uint64_t drawn = 0;
                            for (const int n : d)
                                drawn |= numberBit(n);
                            bool any = false;
                            for (std::size_t f = 0; f < fields.size(); ++f) {
                                right[f] = std::popcount(drawn & fields[f]);
                                any = any || right[f] >= (classic ? 3 : 2);
                            }
                            if (!any)
                                continue;
                            for (int z = 1; z <= (classic ? 49 : 1); ++z) {
                                if (classic && (drawn & numberBit(z)))
                                    continue;
                                for (const bool super : {true, false}) {
                                    unsigned classes = 0;
                                    for (std::size_t f = 0; f < fields.size(); ++f)
                                        classes |= 1u << klasseOf(plan.rules, right[f],
                                                                  classic && (fields[f] & numberBit(z)), super);
                                    for (int k = 1; k < ClassSlots; ++k)
                                        with[std::size_t(k)] += (classes >> k & 1u) ? (super ? 1 : 9) : 0;
                                }
                            }
                        }
    return with;
}

// The share printed as the verdict prints it, from the exact chance.
QString shareOf(long double share)
{
    const QLocale english(QLocale::English);
    if (share < 0.001L)
        return "1 in " + english.toString(qlonglong(std::llround(1 / share))) + " runs";
    if (share > 0.999L)
        return "all but 1 in " + english.toString(qlonglong(std::llround(1 / (1 - share)))) + " runs";
    return QString::number(double(std::llround(share * 1000)) / 10, 'f', 1) + " % of runs";
}

QString verdictOf(const SimSetting& s, const SimResult& r)
{
    QString text;
    for (const std::string& line : simVerdict(s, r, slipOdds(s.plan)))
        text += QString::fromStdString(line) + "\n";
    return text;
}

} // namespace

class TestSimText : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        useCatalogue(std::nullopt);
        speak("en");
    }

    // Columns as wide as their widest cell, two blanks apart, numbers to the
    // right and words to the left; every row of a block lines up.
    void tableColumnsTakeTheirWidestCell()
    {
        TextTable t({{"name", false}, {"n"}, {"amount"}});
        t.add({"a", "1", "0.00 €"});
        t.add({"longer name", "1,234,567", "12.50 €"});
        t.add({"b", "12", "1,000,000.00 €"});
        const QStringList lines = QString::fromStdString(t.text(80)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 QStringList({"name                 n          amount", "a                    1          0.00 €",
                              "longer name  1,234,567         12.50 €", "b                   12  1,000,000.00 €"}));
    }

    // Too wide a table is cut into blocks of whole columns, each with the
    // first column and labelled; each block fits and lines up.
    void tableTooWideIsCutIntoLabelledBlocks()
    {
        std::vector<TextColumn> columns{{"Slip", false}};
        for (int k = 1; k <= 9; ++k)
            columns.push_back({"[" + std::to_string(k) + "]"});
        TextTable t(columns);
        for (int row = 0; row < 3; ++row) {
            std::vector<std::string> cells{"system " + std::to_string(row + 1)};
            for (int k = 1; k <= 9; ++k)
                cells.push_back(groupedNumber(Wide(1) << (k * 6 + row)));
            t.add(cells);
        }
        const QString text = QString::fromStdString(t.text(60));
        const QStringList blocks = text.split("\n\n");
        QVERIFY2(blocks.size() >= 2, qPrintable(text));
        for (int b = 0; b < blocks.size(); ++b) {
            const QStringList lines = blocks[b].split('\n', Qt::SkipEmptyParts);
            QVERIFY2(lines[0].startsWith(QString("Slip (%1 of %2)").arg(b + 1).arg(blocks.size())), qPrintable(text));
            for (const QString& line : lines) {
                QVERIFY2(widthOf(line) <= 60, qPrintable(line));
                QCOMPARE(widthOf(line), widthOf(lines[0])); // numbers to the right: every row as long
            }
            QVERIFY(lines[3].startsWith("system 3"));
        }
        QVERIFY(text.contains(QString::fromStdString(groupedNumber(Wide(1) << 56))));
    }

    void prose_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "one two" << 7 << QStringList{"one two"};
        QTest::newRow("breaks at a blank") << "one two three" << 8 << QStringList{"one two", "three"};
        QTest::newRow("a word wider than the line")
            << "a 1,234,567,890 b" << 5 << QStringList{"a", "1,234,567,890", "b"};
        QTest::newRow("code points, not bytes") << "für €€€ Über" << 8 << QStringList{"für €€€", "Über"};
        QTest::newRow("a sign stays with its number")
            << "it lost 95.5 % of 1.00 €" << 12 << QStringList{"it lost", "95.5 % of", "1.00 €"};
    }

    void prose()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QStringList got;
        for (const std::string& l : wrapped(text.toStdString(), std::size_t(width)))
            got << QString::fromStdString(l);
        QCOMPARE(got, lines);
        QCOMPARE(QString::fromStdString(labelled("Rules", 9, "a b c", 12)), QString("Rules    a b\n         c\n"));
    }

    // Every report fits the width, for every rule set and language, one tip
    // to twelve and systems, up to the largest counts and amounts; no two
    // numbers touch.
    void reportsFitTheWidth_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<int>("slip"); // 0 one tip, 1 twelve tips, 2 twelve systems of 13, 3 a tip and a system
        QTest::addColumn<double>("draws");
        QTest::addColumn<int>("until");
        QTest::addColumn<bool>("interrupted");
        int row = 0;
        for (const QString language : {"en", "de"})
            for (const int width : {80, 120})
                for (const RuleSetRow& set : ruleSetRows)
                    for (int slip = 0; slip < 4; ++slip) {
                        const Rules rules = set.rules;
                        // The largest counts one tip can hold; systems as many as a 64-bit count holds.
                        const double draws = slip == 0 ? 1.8446744073709551615e19 : slip == 2 ? 1e15 : 1e6;
                        const int until = row % 3 == 1 ? 3 : 0;
                        QTest::addRow("%s %d columns, %s, slip %d%s", qPrintable(language), width, rulesName(rules),
                                      slip, until ? ", until 3" : "")
                            << language << width << rules << slip << draws << until << (row % 5 == 2);
                        ++row;
                    }
    }

    void reportsFitTheWidth()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(Rules, rules);
        QFETCH(int, slip);
        QFETCH(double, draws);
        QFETCH(int, until);
        QFETCH(bool, interrupted);
        if (!speak(language))
            QSKIP("localedef could not build de_DE.UTF-8");
        std::vector<TipNumbers> tips;
        std::vector<SystemNumbers> systems;
        for (int i = 0; i < (slip == 1 ? 12 : slip == 0 || slip == 3 ? 1 : 0); ++i)
            tips.push_back(tipAt(i));
        for (int i = 0; i < (slip == 2 ? 12 : slip == 3 ? 1 : 0); ++i)
            systems.push_back(systemAt(i, 13));
        SimSetting s = settingOf(rules, tips, systems, {{1, 100000000000}}); // a jackpot of a billion euros
        s.plan.until = until;
        s.inYears = slip == 3;
        SimResult r = likelyResult(s, (long double)draws);
        r.untilReached = until && !interrupted;
        r.interrupted = interrupted;
        const QString text = QString::fromStdString(simText(s, r, std::size_t(width)));
        for (const QString& line : text.split('\n')) {
            QVERIFY2(widthOf(line) <= std::size_t(width), qPrintable(line + "\n" + text));
            QVERIFY2(gluedNumber(line).isEmpty(), qPrintable(gluedNumber(line) + " in\n" + line + "\n" + text));
        }
        QVERIFY(text.contains(language == "de" ? "\nKurz gesagt\n" : "\nIn plain words\n"));
    }

    // With several rule sets, their money side by side, within 80 columns.
    void ruleSetsSideBySide()
    {
        std::vector<SimSetting> settings;
        for (const RuleSetRow& set : ruleSetRows)
            settings.push_back(settingOf(set.rules, {tipAt(0)}, {systemAt(3, 7)}));
        const SimResult r = likelyResult(settings[0], 1e8);
        const QString text = QString::fromStdString(ruleSetsText(settings, r, 80));
        const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            QVERIFY2(widthOf(line) <= 80, qPrintable(text));
            QVERIFY2(gluedNumber(line).isEmpty(), qPrintable(text));
        }
        QVERIFY2(lines.size() >= 5 && lines[1].startsWith("Rules ") && lines[1].contains("[3]"), qPrintable(text));
        // Spent: 100,000,000 draws of 8 fields at each stake, in whole euros.
        QVERIFY2(lines[2].startsWith("classic ") && lines[2].contains(" 600,000,000 "), qPrintable(text));
        QVERIFY(lines[3].startsWith("2013 ") && lines[3].contains(" 800,000,000 "));
        QVERIFY(lines[4].startsWith("current ") && lines[4].contains(" 960,000,000 "));
    }

    // The slip's chances in one draw, counted by groups of numbers, against
    // every draw one by one: tips that share numbers, a tip twice, a tip that
    // is a field of a system.
    void slipOddsAsEveryDraw_data()
    {
        QTest::addColumn<SimPlan>("plan");
        SimPlan plan;
        plan.tips = {TipNumbers{1, 2, 3, 4, 5, 6}, TipNumbers{1, 2, 3, 40, 41, 42}, TipNumbers{1, 2, 3, 4, 5, 6}};
        QTest::newRow("classic, tips that share") << plan;
        plan.rules = Rules::Current;
        QTest::newRow("current, tips that share") << plan;
        plan.tips = {TipNumbers{2, 9, 14, 27, 33, 40}};
        plan.systems = {{2, 9, 14, 27, 33, 40, 41}, {30, 31, 32, 33, 34, 35, 36}};
        QTest::newRow("current, a tip in a system") << plan;
        plan.rules = Rules::Classic;
        QTest::newRow("classic, a tip in a system") << plan;
    }

    void slipOddsAsEveryDraw()
    {
        QFETCH(SimPlan, plan);
        const SlipOdds odds = slipOdds(plan);
        const auto expected = drawsWithClassOneByOne(plan);
        const bool classic = plan.rules == Rules::Classic;
        QCOMPARE(odds.allDraws, Combinations * (classic ? 43 : 1));
        for (int k = 1; k <= highestClass(plan.rules); ++k)
            QCOMPARE(odds.drawsWithClass(k), expected[std::size_t(k)]);
        // Each field wins each class as often as a tip alone does.
        for (int k = 1; k <= highestClass(plan.rules); ++k) {
            std::uint64_t fieldWins = 0;
            for (const SlipOutcome& o : odds.outcomes)
                fieldWins += o.draws * o.fields[std::size_t(k)];
            QCOMPARE(fieldWins, fieldsOf(plan) * combinationsOfClass(plan.rules, k) * (classic ? 43 : 1));
        }
    }

    // The verdict's figures against exact arithmetic.
    void verdictOfOneTip()
    {
        const SimSetting s = settingOf(Rules::Classic, {TipNumbers{1, 3, 8, 17, 22, 49}}, {});
        const SimResult r =
            resultOf(200000000, {{drawState(6, false, false), 18}, {drawState(3, false, false), 3000}}); // classes 2, 8
        const QString text = verdictOf(s, r);
        // 139,838,160 draws, / 104 a year: 1,344,597.69 years.
        QVERIFY2(text.contains("Class 1 (6 right + Superzahl), the jackpot, comes once in 139,838,160 draws on "
                               "average: once in 1,344,598 years of two draws a week.\n"),
                 qPrintable(text));
        QVERIFY(text.contains("This run of 200,000,000 draws (1,923,077 years) did not see it. Its best win was class "
                              "2 (6 right), 18 times.\n"));
        // Spent 150,000,000 €, won 18 × 466,127.20 + 3,000 × 10 = 8,420,289.60 €: 94.39 cents lost of a euro;
        // in the long run 0.4988 € back of each.
        QVERIFY2(text.contains("The play cost 150,000,000.00 € and won 8,420,289.60 €: it lost 94 cents of every euro "
                               "staked. In the long run a player loses 50 cents of every euro.\n"),
                 qPrintable(text));
    }

    // One field in several: the jackpot's wait counts each different six
    // numbers once (a tip twice, a tip that is a field of the system).
    void verdictOfASlip()
    {
        const SimSetting s =
            settingOf(Rules::Current, {TipNumbers{2, 9, 14, 27, 33, 40}, TipNumbers{2, 9, 14, 27, 33, 40}},
                      {{2, 9, 14, 27, 33, 40, 41}});
        const SimResult r = resultOf(1000, {}, 3);
        const QString text = verdictOf(s, r);
        // Nine fields, seven different: 139,838,160 / 7 = 19,976,880 draws, 192,085.38 years.
        QVERIFY2(text.contains("On this slip of 9 fields, class 1 (6 right + Superzahl), the jackpot, comes once in "
                               "19,976,880 draws on average: once in 192,085 years of two draws a week.\n"),
                 qPrintable(text));
        QVERIFY(text.contains("did not see it. It won nothing at all.\n"));
    }

    // After --until: this run's wait against the average one, and the share
    // of runs that wait longer, (1 - q)^n with q exact.
    void verdictAfterUntil_data()
    {
        QTest::addColumn<int>("until");
        QTest::addColumn<quint64>("draws");
        QTest::addColumn<bool>("reached");
        QTest::addColumn<QString>("sentence");
        // One tip, class 3 (five right + Superzahl): 258 of 139,838,160.
        QTest::newRow("came early")
            << 3 << quint64(17695) << true
            << "Class 3 (5 right + Superzahl) came in draw 17,695, after 170 years; on average it "
               "comes once in 542,008 draws (5,212 years), and %1 wait longer.";
        QTest::newRow("came late") << 3 << quint64(2000000) << true
                                   << "Class 3 (5 right + Superzahl) came in draw 2,000,000, after 19,231 years; on "
                                      "average it comes once in 542,008 draws (5,212 years), and %1 wait longer.";
        QTest::newRow("did not come") << 1 << quint64(1000) << false
                                      << "Class 1 (6 right + Superzahl) did not come in 1,000 draws (9.6 years); on "
                                         "average it comes once in 139,838,160 draws (1,344,598 years), and %1 wait "
                                         "longer than that.";
    }

    void verdictAfterUntil()
    {
        QFETCH(int, until);
        QFETCH(quint64, draws);
        QFETCH(bool, reached);
        QFETCH(QString, sentence);
        SimSetting s = settingOf(Rules::Current, {TipNumbers{1, 3, 8, 17, 22, 49}}, {});
        s.plan.until = until;
        SimResult r = resultOf(draws, {{drawState(5, false, true), reached ? 1 : 0}});
        r.untilReached = reached;
        const long double q = (long double)combinationsOfClass(Rules::Current, until) / (long double)Combinations;
        const QString share = shareOf(std::pow(1 - q, (long double)draws));
        const QString text = verdictOf(s, r);
        QVERIFY2(text.contains(sentence.arg(share) + "\n"), qPrintable(text + "\nnot\n" + sentence.arg(share)));
    }

    // A run that won more than it cost: luck, and how rare.
    void verdictOfAWinningRun()
    {
        const SimSetting s = settingOf(Rules::Classic, {TipNumbers{1, 3, 8, 17, 22, 49}}, {});
        const SimResult r = resultOf(10, {{drawState(6, false, true), 1}}); // class 1
        const QString text = verdictOf(s, r);
        // 1 - (1 - 1 / 139,838,160)^10: one in 13,983,816.3 runs of ten draws.
        QVERIFY2(
            text.contains("The play cost 7.50 € and won 5,243,931.00 €, 5,243,923.50 € more. That is luck: in "
                          "runs of 10 draws (0.1 years), class 1 (6 right + Superzahl) comes at least once in 1 in "
                          "13,983,816 runs. In the long run a player loses 50 cents of every euro.\n"),
            qPrintable(text));
        QVERIFY(text.contains("This run of 10 draws (0.1 years) saw it once.\n"));
    }

    void verdictInGerman()
    {
        if (!speak("de"))
            QSKIP("localedef could not build de_DE.UTF-8");
        SimSetting s = settingOf(Rules::Classic, {TipNumbers{1, 3, 8, 17, 22, 49}}, {});
        s.inYears = true;
        const SimResult r = resultOf(4160, {{drawState(4, false, false), 3}, {drawState(3, false, false), 60}});
        const QString text = verdictOf(s, r);
        QVERIFY2(text.contains("Klasse 1 (6 Richtige + Superzahl), der Jackpot, kommt im Mittel einmal in 139.838.160 "
                               "Ziehungen: einmal in 1.344.598 Jahren mit zwei Ziehungen pro Woche.\n"),
                 qPrintable(text));
        QVERIFY(text.contains("Dieser Lauf über 40 Jahre (4.160 Ziehungen) sah ihn nicht. Sein bester Gewinn war "
                              "Klasse 6 (4 Richtige), 3-mal.\n"));
        // 3,120 € staked, 3 × 40.60 + 60 × 10 = 721.80 € won: 76.87 cents lost of a euro.
        QVERIFY(text.contains("Das Spiel kostete 3.120,00 € und gewann 721,80 €: es verlor 77 Cent von jedem "
                              "eingesetzten Euro. Auf lange Sicht verliert ein Spieler 50 Cent von jedem Euro.\n"));
    }

    // Every rule set's words are in the German catalogue: its line and the
    // names of its classes (its name is a word of its own, "2013" in both).
    // (::tr is lotto-sim's; inside a QObject, tr is Qt's.)
    void ruleSetWordsInGerman()
    {
        if (!speak("de"))
            QSKIP("localedef could not build de_DE.UTF-8");
        for (const RuleSetRow& set : ruleSetRows) {
            QVERIFY2(QString(::tr(set.line)) != set.line, set.line);
            for (int k = 1; k <= highestClass(set.rules); ++k)
                QVERIFY2(QString(::tr(set.classNames[k])) != set.classNames[k], set.classNames[k]);
        }
        QCOMPARE(QString(::tr(ruleSetRow(Rules::Classic).name)), QString("klassisch"));
    }

    // A catalogue read from a .po keeps what msgfmt keeps: every string
    // whole, its escapes undone; nothing fuzzy, empty, obsolete, with a
    // context or plural forms; not the header. tr takes it, and gives
    // gettext its turn again when it is gone.
    void catalogueFromPo()
    {
        const char* po = "# a comment\r\n"
                         "msgid \"\"\n"
                         "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                         "\n"
                         "msgid \"%1 draws\"\n"
                         "msgstr \"%1 Ziehungen\"\n"
                         "\n"
                         "#: somewhere.cpp\n"
                         "msgid \"\"\n"
                         "\"a long \"\n"
                         "\"text\"\n"
                         "msgstr \"\"\n"
                         "\"ein langer \"\r\n"
                         "\"Text\"\n"
                         "#, c-format, fuzzy\n"
                         "msgid \"once\"\n"
                         "msgstr \"einmal\"\n"
                         "msgid \"left\"\n"
                         "msgstr \"\"\n"
                         "msgctxt \"menu\"\n"
                         "msgid \"Open\"\n"
                         "msgstr \"Öffnen\"\n"
                         "msgid \"%1 day\"\n"
                         "msgid_plural \"%1 days\"\n"
                         "msgstr[0] \"%1 Tag\"\n"
                         "msgstr[1] \"%1 Tage\"\n"
                         "#~ msgid \"gone\"\n"
                         "#~ msgstr \"weg\"\n"
                         "#, c-format\n"
                         "msgid \"say \\\"%1\\\"\\tand \\\\ go\"\n"
                         "msgstr \"sag \\\"%1\\\"\\tund \\\\ geh\"";
        const Catalogue expected{{"%1 draws", "%1 Ziehungen"},
                                 {"a long text", "ein langer Text"},
                                 {"say \"%1\"\tand \\ go", "sag \"%1\"\tund \\ geh"}};
        QCOMPARE(catalogueOf(po), expected);

        useCatalogue(catalogueOf(po));
        QCOMPARE(QString(::tr("a long text")), QString("ein langer Text"));
        const char* english = "once";
        QCOMPARE(::tr(english), english); // fuzzy: the English text itself
        useCatalogue(Catalogue{});
        QCOMPARE(QString(::tr("%1 draws")), QString("%1 draws"));
        useCatalogue(std::nullopt);
        if (!speak("de"))
            QSKIP("localedef could not build de_DE.UTF-8");
        QCOMPARE(QString(::tr("%1 draws")), QString("%1 Ziehungen"));
    }

    // The web page's German, read from lotto-sim's .po, is the catalogue
    // that msgfmt builds for lotto-sim from it: every text, as it is there.
    void germanCatalogueIsLottoSims()
    {
        QFile mo(LOTTO_GERMAN_MO), po(LOTTO_GERMAN_PO);
        if (!mo.open(QIODevice::ReadOnly))
            QSKIP("no catalogue built: this build has no gettext");
        QVERIFY(po.open(QIODevice::ReadOnly));
        // A .mo file: its magic, a revision, the count N, then where the
        // table of N originals and of N translations lie, each entry a
        // length and where the text lies (little-endian on this machine).
        const QByteArray bytes = mo.readAll();
        const auto word = [&](qsizetype at) {
            quint32 w = 0;
            std::memcpy(&w, bytes.constData() + at, 4);
            return w;
        };
        QCOMPARE(word(0), quint32(0x950412de));
        const auto text = [&](quint32 table, quint32 i) {
            return std::string(bytes.constData() + word(table + 8 * i + 4), word(table + 8 * i));
        };
        Catalogue built;
        for (quint32 i = 0; i < word(8); ++i)
            if (!text(word(12), i).empty()) // the header
                built[text(word(12), i)] = text(word(16), i);
        QVERIFY(built.size() > 100);
        const Catalogue read = catalogueOf(po.readAll().toStdString());
        for (const auto& [english, german] : built)
            QVERIFY2(read.contains(english) && read.at(english) == german, english.c_str());
        QCOMPARE(read.size(), built.size());
    }

    // The money chart ends where the report does: its last point is the net.
    void moneyChartEndsAtTheNet()
    {
        SimSetting s = settingOf(Rules::Current, {TipNumbers{1, 3, 8, 17, 22, 49}}, {systemAt(2, 8)});
        s.plan.seed = 7;
        s.plan.draws = 4160;
        s.plan.threads = 2;
        std::atomic<bool> halt{false};
        const SimResult r = runSimulation(s.plan, halt);
        const MoneyChartData chart = moneyChartData(s, r);
        const QString text = QString::fromStdString(simText(s, r));
        const QRegularExpressionMatch net = QRegularExpression("\nNet +(-?[\\d,]+\\.\\d\\d) €\n").match(text);
        QVERIFY2(net.hasMatch(), qPrintable(text));
        QCOMPARE(QString::number(chart.observed.back().euros, 'f', 2), net.captured(1).remove(','));
        QCOMPARE(chart.observed.back().years, 40.0);
        QCOMPARE(chart.observed.front().euros, 0.0);
        QCOMPARE(chart.band.back().years, 40.0);
        // The expected net: 4,160 draws of 29 fields at 1.20 €, 0.4994 € back of each.
        QVERIFY(std::abs(chart.band.back().expected + 4160 * 29 * 1.20 * (1 - 0.49938)) < 5);
        for (const MoneyBandPoint& b : chart.band)
            QVERIFY(b.low <= b.high);
    }

    // The band holds 95 of 100 runs: where the normal law serves, it is the
    // normal band of the law's mean and spread.
    void moneyBandOfManyDraws()
    {
        const SimSetting s = settingOf(Rules::Current, {TipNumbers{1, 3, 8, 17, 22, 49}}, {}, {{1, 0}, {2, 0}, {3, 0}});
        const WinLaw law = winLaw(s);
        double mean = 0, square = 0;
        for (std::size_t j = 0; j < law.cents.size(); ++j) {
            mean += law.cents[j] * law.chance[j];
            square += law.cents[j] * law.cents[j] * law.chance[j];
        }
        const double n = 1e8, spread = std::sqrt(n * (square - mean * mean));
        double low = 0, high = 0;
        wonBand95(law, std::uint64_t(n), low, high);
        QVERIFY2(std::abs(low - (n * mean - 1.96 * spread)) < 0.1 * spread, qPrintable(QString::number(low)));
        QVERIFY2(std::abs(high - (n * mean + 1.96 * spread)) < 0.1 * spread, qPrintable(QString::number(high)));
        // A run of one draw wins nothing in most runs.
        wonBand95(law, 1, low, high);
        QCOMPARE(low, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestSimText)
#include "test_sim_text.moc"
