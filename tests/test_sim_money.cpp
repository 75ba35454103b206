// lotto-sim's arithmetic on prepared counts: prizes, money, years, odds and
// the texts that carry them, without a single draw.
#include "SimChartData.h"
#include "SimFormat.h"
#include "SimJson.h"
#include "SimMoney.h"
#include "SimProgress.h"
#include "SimReport.h"
#include "SimRules.h"

#include <QRegularExpression>
#include <QTest>

// Q_DECLARE_METATYPE lets QTest::addColumn and QFETCH carry these two types through the data
// tables. It has to stand at global scope, before the first test that uses them.
Q_DECLARE_METATYPE(Rules)
Q_DECLARE_METATYPE(std::vector<qint64>)

namespace {

// Flattens a prize table to one number per class so that a whole row can be compared at once.
// Unknown becomes -1 because 0 is a real result: at a stake of 0.19 € classes 7 and 8 have a known
// quota of 0.
std::vector<qint64> centsOf(const PrizeTable& prizes, Rules rules)
{
    std::vector<qint64> cents;
    // Class k sits at index k and slot 0 belongs to no class, so the loop starts at 1. The
    // resulting vector has its first class at index 0, and its length follows the rules: eight
    // entries for Classic, nine for the other two.
    for (int k = 1; k <= highestClass(rules); ++k)
        cents.push_back(prizes[std::size_t(k)].kind == Prize::Kind::Unknown ? -1 : prizes[std::size_t(k)].cents);
    return cents;
}

// Digits without separators, so amounts too large for 64 bits can be written as expected values
// and a failed comparison shows both numbers in full.
QString text(Wide n)
{
    return QString::fromStdString(groupedNumber(n, plainStyle()));
}

} // namespace

// Qt Test runs each private slot as a test, initTestCase() ahead of the others. A slot whose name
// ends in _data is no test of its own: it fills the table from which the slot of the same name is
// run once per row.
class TestSimMoney : public QObject {
    Q_OBJECT
private slots:
    // The report style is shared state, reached through a reference. Setting it to the default
    // first fixes the comma for thousands and the point for decimals in which the expected texts
    // below are written.
    void initTestCase() { reportStyle() = NumberStyle{}; }

    // Every combination played once at the stake: half of the stakes is the
    // pool, each class its share of it (or of what classes 1 and 9 leave)
    // over its combinations, rounded down to 0.10 €. -1: unknown.
    void quotas_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<qint64>("stake");
        // One entry per class from class 1 on, in cents, in the form centsOf() returns.
        QTest::addColumn<std::vector<qint64>>("cents");
        // 10 % of 52,439,310 € is 5,243,931 €; 8 % over 9 is 466,127.20 €;
        // 2 % over 6,300 is 166.47 € and 44 % over 2,296,000 is 10.04 €
        // before the rounding.
        QTest::newRow("classic, 0.75 €") << Rules::Classic << qint64(75)
                                         << std::vector<qint64>{524393100, 46612720, 4369940, 270520,
                                                                16640,     4060,     2430,    1000};
        // 15 % of 83,902,896 € is 12,585,434.40 €; classes 2 to 8 share the
        // 60,210,561.60 € left after it and 1,851,150 times 6 €.
        QTest::newRow("current, 1.20 €") << Rules::Current << qint64(120)
                                         << std::vector<qint64>{1258543440, 100350930, 1213540, 401920, 19110,
                                                                5030,       2120,      1110,    600};
        // 12.8 % of 69,919,080 € is 8,949,642.24 €; classes 2 to 8 share the
        // 51,713,687.76 € left after it and 1,851,150 times 5 €.
        QTest::newRow("2013, 1.00 €") << Rules::Of2013 << qint64(100)
                                      << std::vector<qint64>{894964220, 57459650, 1002200, 334060, 19080,
                                                             4240,      2090,     1040,    500};
        // The smallest stake in whole cents still gives every class a quota, as Classic has no
        // fixed prize to take out of the pool. Half of the stakes is 699,190.80 €; 10 % of it,
        // 69,919.08 €, is cut to 69,919.00 €, and 44 % over 2,296,000 is 0.13 €, cut to 0.10 €.
        QTest::newRow("classic, a stake of 1 cent")
            << Rules::Classic << qint64(1) << std::vector<qint64>{6991900, 621500, 58260, 3600, 220, 50, 30, 10};
        // Below 0.19 € the fixed 6 € of class 9 eat up what classes 2 to 8
        // would share, and no source says what happens then.
        QTest::newRow("current, 0.18 €") << Rules::Current << qint64(18)
                                         << std::vector<qint64>{188781510, -1, -1, -1, -1, -1, -1, -1, 600};
        // The first stake that leaves something to share: the pool is 13,284,625.20 €, class 1
        // takes 15 % of it and class 9 takes 11,106,900 €, which leaves 185,031.42 €. Classes 7
        // and 8 come to less than 0.10 € a win and round down to 0, which is known and must not
        // turn into -1.
        QTest::newRow("current, 0.19 €") << Rules::Current << qint64(19)
                                         << std::vector<qint64>{199269370, 308380, 3720, 1230, 50, 10, 0, 0, 600};
    }

    void quotas()
    {
        QFETCH(Rules, rules);
        QFETCH(qint64, stake);
        QFETCH(std::vector<qint64>, cents);
        // Comparing vectors compares their lengths too, so a wrong highestClass() fails here as
        // well as a wrong quota.
        QCOMPARE(centsOf(prizeTable(rules, stake), rules), cents);
    }

    // The rules of 4 May 2013 to 22 September 2020 against what was
    // published of them: 8,949,642.20 € for class 1 (the 2013 theoretical
    // quotas of onlinelottovergleich.net), 3,340.60 € for five right (Lotto
    // Hessen: "Bisher lag die theoretische Quote für 5 Richtige bei 3.340,60
    // Euro"), 20.90 € and 10.40 € for three right with and without the
    // Superzahl (onlinelottovergleich.de), the fixed 5 € of class 9 (Stern,
    // September 2020) at the stake of 1 € (Augsburger Allgemeine, September
    // 2020).
    void rulesOf2013AsPublished()
    {
        QCOMPARE(defaultStake(Rules::Of2013), Cents(100));
        // The table is built from the default stake rather than a literal 100, so the published
        // quotas below hold only as long as that default stays at 1 €.
        const PrizeTable prizes = prizeTable(Rules::Of2013, defaultStake(Rules::Of2013));
        QCOMPARE(prizes[1].cents, Cents(894964220));
        QCOMPARE(prizes[4].cents, Cents(334060));
        QCOMPARE(prizes[7].cents, Cents(2090));
        QCOMPARE(prizes[8].cents, Cents(1040));
        QCOMPARE(prizes[9].kind, Prize::Kind::Fixed);
        QCOMPARE(prizes[9].cents, Cents(500));
        QCOMPARE(highestClass(Rules::Of2013), 9);
        // The classes are today's: the same combinations win them.
        for (int k = 1; k <= 9; ++k)
            QCOMPARE(combinationsOfClass(Rules::Of2013, k), combinationsOfClass(Rules::Current, k));
        // The name has to survive the way there and back: rulesNamed() must accept what
        // rulesName() returns. It yields an optional, hence the wrapped value on the right.
        QCOMPARE(QString(rulesName(Rules::Of2013)), QString("2013"));
        QCOMPARE(rulesNamed("2013"), std::optional<Rules>(Rules::Of2013));
        const Expectation e = expectedReturn(Rules::Of2013, prizes, 100);
        QCOMPARE(QString::fromStdString(decimalNumber(e.numerator, e.denominator, 4)), QString("0.4987"));
        QVERIFY(e.complete);
    }

    // The third argument of prizeTable() maps a class to a prize in cents. It overrides after the
    // fact: the quotas of the other classes are not shared out anew.
    void givenPrizeReplacesOneClassAlone()
    {
        const PrizeTable quotas = prizeTable(Rules::Current, 120);
        // The 0 for class 3 is a prize like any other; it must neither count as unknown nor fall
        // back to the quota.
        const PrizeTable given = prizeTable(Rules::Current, 120, {{9, 1000}, {3, 0}});
        QCOMPARE(given[9].kind, Prize::Kind::Given);
        QCOMPARE(given[9].cents, Cents(1000));
        QCOMPARE(given[3].cents, Cents(0));
        for (int k : {1, 2, 4, 5, 6, 7, 8})
            QCOMPARE(given[std::size_t(k)].cents, quotas[std::size_t(k)].cents);
        // An unknown prize becomes known once it is given.
        const PrizeTable cheap = prizeTable(Rules::Current, 18, {{4, 250000}});
        QCOMPARE(cheap[4].kind, Prize::Kind::Given);
        QCOMPARE(cheap[5].kind, Prize::Kind::Unknown);
    }

    // moneyOf() takes the prizes, the stake in cents, the draws, the fields played in each draw
    // and the hits per class. It multiplies only, so prepared counts are enough.
    void moneyOfPreparedCounts()
    {
        const PrizeTable prizes = prizeTable(Rules::Classic, 75);
        // Slot 0 counts the fields that won nothing, so the array adds up to draws times fields:
        // 897 + 1 + 2 + 100 = 1,000 = 500 × 2.
        const std::uint64_t perClass[10] = {897, 1, 0, 0, 2, 0, 0, 0, 100, 0};
        const Money m = moneyOf(prizes, 75, 500, 2, perClass);
        QCOMPARE(text(m.spent), QString("75000"));   // 500 draws × 2 fields × 0.75 €
        QCOMPARE(text(m.won), QString("525034140")); // 524,393,100 + 2 × 270,520 + 100 × 1,000
        QCOMPARE(QString::fromStdString(euroAmount(m.won - m.spent)), QString("5,249,591.40"));
        QVERIFY(!m.leavesOutHits);

        // Unknown prizes leave their wins out and say so only when there are some.
        const PrizeTable cheap = prizeTable(Rules::Current, 18);
        // At 0.18 € classes 2 to 8 are unknown, but here only class 9 has hits: 3 × 600 cents =
        // 1,800, and the sum is complete. One hit in class 8, as in the second array, is enough to
        // set leavesOutHits.
        const std::uint64_t noHitOfTheUnknown[10] = {5, 0, 0, 0, 0, 0, 0, 0, 0, 3};
        const Money known = moneyOf(cheap, 18, 8, 1, noHitOfTheUnknown);
        QCOMPARE(text(known.won), QString("1800"));
        QVERIFY(!known.leavesOutHits);
        const std::uint64_t hitOfTheUnknown[10] = {5, 0, 0, 0, 0, 0, 0, 0, 1, 3};
        QVERIFY(moneyOf(cheap, 18, 9, 1, hitOfTheUnknown).leavesOutHits);

        // 2^64 - 1 draws on twelve fields at 10,000 € do not overflow.
        const Money huge = moneyOf(prizes, 1000000, UINT64_MAX, 12, perClass);
        QCOMPARE(text(huge.spent), QString("221360928884514619380000000"));
    }

    // What a field wins on average per euro: the prizes of the rules paid out
    // half of the stakes but for the rounding of the quotas.
    void longRunReturn()
    {
        // The expectation is kept as an exact fraction: above, each class's prize in cents times
        // its combinations, summed; below, all 139,838,160 combinations times the stake, here × 75
        // = 10,487,862,000. Rounding happens only when decimalNumber() writes it out.
        const Expectation classic = expectedReturn(Rules::Classic, prizeTable(Rules::Classic, 75), 75);
        QCOMPARE(text(classic.numerator), QString("5231441380"));
        QCOMPARE(text(classic.denominator), QString("10487862000"));
        QCOMPARE(QString::fromStdString(decimalNumber(classic.numerator, classic.denominator, 4)), QString("0.4988"));
        QVERIFY(classic.complete);
        const Expectation current = expectedReturn(Rules::Current, prizeTable(Rules::Current, 120), 120);
        QCOMPARE(QString::fromStdString(decimalNumber(current.numerator, current.denominator, 4)), QString("0.4994"));
        // With classes 2 to 8 unknown the sum covers just classes 1 and 9, so the fraction is a
        // lower bound and complete has to be false.
        const Expectation cheap = expectedReturn(Rules::Current, prizeTable(Rules::Current, 18), 18);
        QVERIFY(!cheap.complete);
    }

    void numbersAsText()
    {
        QCOMPARE(QString::fromStdString(groupedNumber(0)), QString("0"));
        QCOMPARE(QString::fromStdString(groupedNumber(999)), QString("999"));
        QCOMPARE(QString::fromStdString(groupedNumber(1000)), QString("1,000"));
        QCOMPARE(QString::fromStdString(groupedNumber(-1234567)), QString("-1,234,567"));
        QCOMPARE(QString::fromStdString(groupedNumber(Wide(UINT64_MAX) * 1000)),
                 QString("18,446,744,073,709,551,615,000"));
        QCOMPARE(QString::fromStdString(decimalNumber(2, 3, 2)), QString("0.67"));
        QCOMPARE(QString::fromStdString(decimalNumber(-1, 3, 2)), QString("-0.33"));
        // -0.001 rounds to zero, and a zero must not keep the minus sign.
        QCOMPARE(QString::fromStdString(decimalNumber(-1, 1000, 2)), QString("0.00"));
        QCOMPARE(QString::fromStdString(decimalNumber(5, 1000, 2)), QString("0.01")); // half up
        QCOMPARE(QString::fromStdString(euroAmount(-123456)), QString("-1,234.56"));
        // NumberStyle takes the thousands separator first and the decimal sign second.
        QCOMPARE(QString::fromStdString(euroAmount(123456789, NumberStyle{".", ","})), QString("1.234.567,89"));
        // Amounts below one euro need the leading zero and both decimals: 7 cents are 0.07, not
        // 0.7.
        QCOMPARE(QString::fromStdString(euroAmount(7, plainStyle())), QString("0.07"));
    }

    // Years of two draws a week, 104 draws each: whole where they are whole
    // or a hundred and more, else with one decimal.
    void yearsOfDraws_data()
    {
        QTest::addColumn<quint64>("draws");
        QTest::addColumn<QString>("years");
        QTest::newRow("one year") << quint64(104) << "1";
        QTest::newRow("forty years") << quint64(4160) << "40";
        // 100 / 104 is 0.96, which rounds to 1.0. The decimal stays to tell it from the exact year
        // above.
        QTest::newRow("a hundred draws") << quint64(100) << "1.0";
        QTest::newRow("ten draws") << quint64(10) << "0.1";
        // 10,399 / 104 is 99.99, still below a hundred, so the decimal is kept although rounding
        // carries the text to 100.0. The choice of form is made on the value before rounding.
        QTest::newRow("just short of a hundred years") << quint64(10399) << "100.0";
        QTest::newRow("a hundred years and a draw") << quint64(10401) << "100";
        // 139,838,160 / 104 is 1,344,597.69, so whole years are rounded to the nearest, not cut
        // off.
        QTest::newRow("the jackpot's odds") << quint64(139838160) << "1,344,598";
    }

    void yearsOfDraws()
    {
        QFETCH(quint64, draws);
        QFETCH(QString, years);
        QCOMPARE(QString::fromStdString(yearsText(Wide(draws))), years);
        QCOMPARE(double(YearNumerator) / double(YearDenominator), 1 / 104.0);
    }

    // A slot is a counter, not always a class. Under Classic the even slots include the one
    // before: slot 4 counts five right with or without the Zusatzzahl, 6 × 43 = 258 of 13,983,816
    // tips. Under Current slot and class are the same.
    void exactOddsOfEachCounter_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<int>("slot");
        QTest::addColumn<double>("odds");
        QTest::newRow("classic [1] six right + Superzahl") << Rules::Classic << 1 << 139838160.0;
        QTest::newRow("classic [2] six right, with [1]") << Rules::Classic << 2 << 13983816.0;
        QTest::newRow("classic [3] five right + Zusatzzahl") << Rules::Classic << 3 << 2330636.0;
        QTest::newRow("classic [4] five right, with [3]") << Rules::Classic << 4 << 13983816.0 / 258;
        QTest::newRow("classic [5] four right + Zusatzzahl") << Rules::Classic << 5 << 13983816.0 / 630;
        QTest::newRow("classic [6] four right, with [5]") << Rules::Classic << 6 << 13983816.0 / 13545;
        QTest::newRow("classic [7] three right + Zusatzzahl") << Rules::Classic << 7 << 13983816.0 / 17220;
        QTest::newRow("classic [8] three right, with [7]") << Rules::Classic << 8 << 13983816.0 / 246820;
        QTest::newRow("current 1") << Rules::Current << 1 << 139838160.0;
        // Six right without the Superzahl leaves nine of the ten super numbers: 139,838,160 / 9.
        QTest::newRow("current 2") << Rules::Current << 2 << 15537573.333333;
        QTest::newRow("current 3") << Rules::Current << 3 << 542008.372093;
        QTest::newRow("current 4") << Rules::Current << 4 << 60223.152455;
        QTest::newRow("current 5") << Rules::Current << 5 << 139838160.0 / 13545;
        QTest::newRow("current 6") << Rules::Current << 6 << 139838160.0 / 121905;
        QTest::newRow("current 7") << Rules::Current << 7 << 139838160.0 / 246820;
        QTest::newRow("current 8") << Rules::Current << 8 << 139838160.0 / 2221380;
        QTest::newRow("current 9") << Rules::Current << 9 << 139838160.0 / 1851150;
    }

    void exactOddsOfEachCounter()
    {
        QFETCH(Rules, rules);
        QFETCH(int, slot);
        QFETCH(double, odds);
        // The odds run from about 57 to 139,838,160, so the tolerance is relative to the expected
        // value. It also absorbs the six decimals at which some rows are cut.
        QVERIFY2(std::abs(exactOdds(rules, slot) / odds - 1) < 1e-8,
                 QByteArray::number(exactOdds(rules, slot), 'f', 6));
    }

    // Of all Combinations, each wins exactly one class or none.
    void classesShareTheCombinations()
    {
        std::uint64_t classic = 0, current = 0;
        for (int k = 1; k <= 8; ++k)
            classic += combinationsOfClass(Rules::Classic, k);
        for (int k = 1; k <= 9; ++k)
            current += combinationsOfClass(Rules::Current, k);
        QCOMPARE(classic, 2606240u); // three or more right: 260,624 tips, ten super numbers each
        // Both rules divide the same combinations of three or more right, only along other lines.
        // Current adds class 9, two right with the Superzahl: 15 pairs × 123,410 ways to fill the
        // other four numbers = 1,851,150.
        QCOMPARE(current, 2606240u + 1851150u);
    }

    void windowCountersFromClasses()
    {
        const std::uint64_t perClass[10] = {90, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const auto classic = trefferOf(Rules::Classic, perClass);
        // Classic adds each odd class to the even one after it: slot 2 is 1 + 2 = 3, slot 4 is 3 +
        // 4 = 7, slot 8 is 7 + 8 = 15. Slot 0 and the unused class 9 come out as 0. The extra
        // parentheses keep the commas of the braces from splitting the macro's argument.
        QVERIFY((classic == std::array<std::uint64_t, 10>{0, 1, 3, 3, 7, 5, 11, 7, 15, 0}));
        const auto current = trefferOf(Rules::Current, perClass);
        QVERIFY((current == std::array<std::uint64_t, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    void textReport()
    {
        // The plan's rules stay at their default, and the expected texts are those of Classic. The
        // stake and the prize table are separate fields, so whoever fills a setting has to build
        // the prizes for the same rules and stake.
        SimSetting s;
        s.plan.seed = 7;
        s.plan.draws = 2000000;
        s.plan.tips = {TipNumbers{1, 3, 8, 17, 22, 49}};
        s.plan.superZahl = 5;
        s.stake = 75;
        s.prizes = prizeTable(Rules::Classic, 75);
        s.engine = "portable";
        SimResult r;
        r.draws = 2000000;
        r.tallies.resize(1);
        r.tallies[0].perState[drawState(3, true, false)] = 2000;   // class 7
        r.tallies[0].perState[drawState(3, false, false)] = 33298; // class 8
        // The draws without a class go to state 0, so that the states of the one tip add up to
        // r.draws.
        r.tallies[0].perState[0] = 2000000 - 2000 - 33298;
        r.seconds = 0.5;
        const QString text = QString::fromStdString(simText(s, r));
        QVERIFY2(text.contains("Tip      1 3 8 17 22 49, Superzahl 5"), qPrintable(text));
        QVERIFY(text.contains("Seed     7, one thread, engine portable\n"));
        QVERIFY(text.contains("Draws    2,000,000 in 0.50 s, 4,000,000 a second"));
        QVERIFY(text.contains("as many as 19,231 years of two draws a week"));
        QVERIFY(text.contains("\nHits                       count  observed odds  exact odds\n"));
        // A counter without hits shows a dash, since draws divided by zero hits gives no odds.
        QVERIFY(text.contains("\n[1] 6 right + Superzahl        0  -              1 in 139,838,160\n"));
        // The hits table uses the cumulative counters, so [8] shows 2,000 + 33,298 = 35,298, and
        // 2,000,000 / 35,298 is 56.66. The class table below it lists class 8 alone with 33,298
        // wins.
        QVERIFY(text.contains("\n[8] 3 right               35,298  1 in 56.66     1 in 56.66\n"));
        QVERIFY(text.contains("\nClass                       prize each    wins           won\n"));
        QVERIFY(text.contains("\nEach prize is its class's theoretical quota.\n"));
        QVERIFY(text.contains("\n1 6 right + Superzahl   5,243,931.00 €       0        0.00 €\n"));
        QVERIFY(text.contains("\n8 3 right                      10.00 €  33,298  332,980.00 €\n"));
        QVERIFY(text.contains("Spent    1,500,000.00 € for 2,000,000 draws of one field at 0.75 €\n"));
        // 2,000 × 24.30 € + 33,298 × 10.00 € = 381,580 €. Divided by the 1,500,000 € spent this
        // gives the 0.2544 of the return line.
        QVERIFY(text.contains("Won      381,580.00 €\n"));
        QVERIFY(text.contains("Net      -1,118,420.00 €\n"));
        QVERIFY(text.contains("Return   0.2544 € won per euro spent; in the long run 0.4988 €\n"));
        QVERIFY(!text.contains("CUT SHORT"));
    }

    // A prize nobody can source is named, not guessed, and the totals say so.
    void textReportOfUnknownPrizes()
    {
        SimSetting s;
        s.plan.rules = Rules::Current;
        s.plan.tips = {TipNumbers{1, 2, 3, 4, 5, 6}, TipNumbers{7, 8, 9, 10, 11, 12}};
        s.stake = 18;
        // The prize given for class 8 takes it out of the unknown ones, so one table holds all
        // four kinds: quota, unknown, given and fixed.
        s.prizes = prizeTable(Rules::Current, 18, {{8, 100}});
        SimResult r;
        r.draws = 100;
        r.tallies.resize(2);
        r.tallies[0].perState[drawState(3, false, true)] = 1;  // class 7
        r.tallies[1].perState[drawState(3, false, false)] = 2; // class 8
        r.tallies[1].perState[drawState(2, false, true)] = 1;  // class 9
        r.interrupted = true;
        const QString text = QString::fromStdString(simText(s, r));
        // The notice must come first in the text, so that nobody reads the totals of an
        // interrupted run as those of a full one.
        QVERIFY2(text.startsWith("CUT SHORT by Ctrl-C after 100 draws"), qPrintable(text));
        QVERIFY(
            text.contains("give no prize for class 2, 3, 4, 5, 6, 7 at this stake:\ngive it with --prize K=EUR.\n"));
        QVERIFY(text.contains("\n7 3 right + Superzahl         unknown     1       -\n"));
        QVERIFY(text.contains("\n8 3 right                      1.00 €     2  2.00 €\n"));
        QVERIFY(text.contains("\nEach prize is its class's theoretical quota, but for class 9 fixed by the rules,\n"
                              "class 8 given with --prize and class 2, 3, 4, 5, 6, 7 unknown.\n"));
        // 2 × 1.00 € for class 8 and 6.00 € for class 9; the hit in class 7 has no prize to add.
        QVERIFY(text.contains("Won      8.00 € without the wins whose prize is unknown\n"));
        QVERIFY(text.contains("in the long run at least"));
        QVERIFY(text.contains("Tips     2 fields, Superzahl 0 for all\n         tip 1  1 2 3 4 5 6\n"));
        QVERIFY(text.contains("\ntip 2       1    0    0    0    0    0    0    0    2    1  8.00 €\n"));
        // Spent are 100 × 2 × 0.18 € = 36 €, and 8 / 36 is 0.2222. The long run counts classes 1,
        // 8 and 9 alone: 1,521,609,510 / 2,517,086,880 = 0.6045, hence "at least".
        QVERIFY(text.contains("Return   0.2222 € won per euro spent; in the long run at least 0.6045 €, the\n"
                              "         unknown prizes left out\n"));

        const QString json = QString::fromStdString(simJson(s, r));
        // Entry 0 stands for no win, so the index is the class. Unknown prizes are null rather
        // than 0, which a reader of the JSON could take for a prize.
        QVERIFY2(json.contains(R"("prizes_eur":[0.0,1887815.1,null,null,null,null,null,null,1.0,6.0])"),
                 qPrintable(json));
        // The text can say "at least", a bare number cannot, so an incomplete expectation is
        // written as null.
        QVERIFY(json.contains(R"("expected_return_per_euro":null)"));
        QVERIFY(json.contains(R"("interrupted":true)"));
        QVERIFY(!json.contains(R"("tip":[1,2,3,4,5,6],"super")")); // several tips: each in "tips" only
    }

    void progressLine()
    {
        // The arguments are the draws done, the draws planned, the seconds so far and the odds of
        // an awaited class. 50 draws in 2 s make 25 a second, so the other 50 take 2 s more.
        QCOMPARE(QString::fromStdString(progressText(50, 100, 2.0, 0)),
                 QString("lotto-sim: 50 of 100 draws (50%), 25 a second, 2 s left"));
        // A plan of 0 draws means an open end, so there is no percentage. The wait comes from the
        // odds instead: 139,838,160 / 1,000 a second is 139,838 s, about 39 h.
        QCOMPARE(QString::fromStdString(progressText(1000, 0, 1.0, 139838160)),
                 QString("lotto-sim: 1,000 draws, 1,000 a second, the class awaited in about 39 h on average"));
        // Within the width: the name goes first, then the time left, then the rate.
        QCOMPARE(QString::fromStdString(progressText(50, 100, 2.0, 0, false, 50)),
                 QString("50 of 100 draws (50%), 25 a second, 2 s left"));
        // The full line has 55 characters, 44 without the name and 34 without the time left, so
        // each narrower width below forces the next part out. At 10 even the core is too long and
        // is cut mid-text.
        QCOMPARE(QString::fromStdString(progressText(50, 100, 2.0, 0, false, 40)),
                 QString("50 of 100 draws (50%), 25 a second"));
        QCOMPARE(QString::fromStdString(progressText(50, 100, 2.0, 0, false, 30)), QString("50 of 100 draws (50%)"));
        QCOMPARE(QString::fromStdString(progressText(50, 100, 2.0, 0, false, 10)), QString("50 of 100 "));
        // With the flag for years both counts are divided by 104, while the rate stays in draws:
        // 3,120 draws left at 520 a second are 6 s.
        QCOMPARE(QString::fromStdString(progressText(1040, 4160, 2.0, 0, true)),
                 QString("lotto-sim: 10 of 40 years (25%), 520 a second, 6 s left"));
        // The unit changes at two minutes, not at one. Hours likewise run past a full day, as the
        // 39 h above show.
        QCOMPARE(QString::fromStdString(durationText(119)), QString("119 s"));
        QCOMPARE(QString::fromStdString(durationText(120)), QString("2 min"));
        QCOMPARE(QString::fromStdString(durationText(3 * 86400)), QString("3 days"));
    }

    // 95 of 100 counts fall in the band; a mean far below one hit has none below.
    void band()
    {
        double low, high;
        band95(1e6, 0.01, low, high);
        // The mean is 10,000 and the standard deviation about 99.5, so 1.96 of them put the limits
        // near 9,805 and 10,195. The ranges leave a few counts of play for the way the band is
        // computed.
        QVERIFY(low >= 9800 && low <= 9810 && high >= 10190 && high <= 10200);
        // With a mean of 0.01 the count is 0 in 99 % of cases, so both limits are 0.
        band95(1, 0.01, low, high);
        QCOMPARE(low, 0.0);
        QCOMPARE(high, 0.0);
        band95(300, 0.01, low, high); // Poisson with mean 3: 0 (5 %) and 7 (98.8 %)
        QCOMPARE(low, 0.0);
        QCOMPARE(high, 7.0);
    }
};

// The tests only compute and compare text, so a main without an application object is enough.
QTEST_APPLESS_MAIN(TestSimMoney)
#include "test_sim_money.moc"
