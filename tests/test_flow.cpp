// The simulation driven through the window as a person would: keys into the
// tip fields, pasted text, button clicks; the worker runs for real.
#include "BoxRecorder.h"
#include "LottoRandom.h"
#include "LottoTestMain.h"
#include "WindowDriver.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

std::uint32_t clockSeconds_ = 0;
std::uint32_t fixedClock()
{
    return clockSeconds_;
}

} // namespace

class TestFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    std::unique_ptr<BoxRecorder> boxes;

    TEdit* field(int k) const { return tipField(*form, k); }
    QStringList fieldTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= 7; ++k)
            texts << field(k)->text();
        return texts;
    }
    void type(int k, const QString& keys) { typeInto(field(k), keys); }
    void typeTip(const QStringList& texts) { ::typeTip(*form, texts); }
    void paste(int k, const QString& text) { ::paste(field(k), text); }
    std::vector<int> workerTip() const { return std::vector<int>(MeinThread->Tip + 1, MeinThread->Tip + 8); }
    void verifyConsistentDisplay() { ::verifyConsistentDisplay(*form, *MeinThread); }

private slots:
    void init()
    {
        openTestWindow(form, boxes);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(MeinThread && MeinThread->Suspended());
    }
    void cleanup() { closeTestWindow(form, boxes); }

    // AnzeigeAktualisieren on states prepared in the worker at rest.
    void refreshShowsThePreparedState()
    {
        MeineThreadKlasse& w = *MeinThread;
        auto numbers = [this] {
            QStringList texts;
            for (const TStaticText* f : form->drawnNumberFields)
                texts << f->text();
            return texts;
        };
        const QString none = QStringLiteral("Noch kein Statistik Möglich!");

        // The all-zero state of a new worker: counts 0, no odds yet, and the
        // number fields, for which no number is found, keep their texts.
        form->GewinnZahl3_StaticText->setText(QStringLiteral("17"));
        w.AnzeigeAktualisieren();
        QCOMPARE(numbers(), QStringList({"", "", "17", "", "", ""}));
        QCOMPARE(form->SuperZahl_StaticText->text(), QStringLiteral("0"));
        QCOMPARE(form->GewinnZusatzZahl_StaticText->text(), QStringLiteral("0"));
        QCOMPARE(form->AnzahlZiehungen->text(), QStringLiteral("0"));
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(form->countFields[k - 1]->text(), QStringLiteral("0"));
            QCOMPARE(form->oddsFields[k - 1]->text(), none);
        }

        // The first draw of seed 0, drawn as 4 31 45 21 11 39, shows ascending;
        // a first-draw jackpot: class 1 one in 1, class 2 too (its own count).
        for (int n : {4, 31, 45, 21, 11, 39})
            w.Gezogen[n] = 1;
        w.ZusatzZahl = 8;
        w.SuperZahl = 6;
        w.Ziehungen = 1;
        w.Treffer[1] = w.Treffer[2] = 1;
        w.AnzeigeAktualisieren();
        QCOMPARE(numbers(), QStringList({"4", "11", "21", "31", "39", "45"}));
        QCOMPARE(form->GewinnZusatzZahl_StaticText->text(), QStringLiteral("8"));
        QCOMPARE(form->SuperZahl_StaticText->text(), QStringLiteral("6"));
        QCOMPARE(form->StatistikGewinnKlasse_1->text(), QStringLiteral("1  zu  1"));
        QCOMPARE(form->StatistikGewinnKlasse_2->text(), QStringLiteral("1  zu  1"));
        QCOMPARE(form->StatistikGewinnKlasse_4->text(), none);

        // Odds divide by the row's own count, rounded down.
        w.Ziehungen = 7;
        w.Treffer[5] = 2;
        w.Treffer[6] = 3;
        w.AnzeigeAktualisieren();
        QCOMPARE(form->AnzahlZiehungen->text(), QStringLiteral("7"));
        QCOMPARE(form->AnzahlGewinnKlasse_5_StaticText->text(), QStringLiteral("2"));
        QCOMPARE(form->StatistikGewinnKlasse_5->text(), QStringLiteral("1  zu  3"));
        QCOMPARE(form->StatistikGewinnKlasse_6->text(), QStringLiteral("1  zu  2"));
        w.Zuruecksetzen();
    }

    void oneSimulation()
    {
        typeTip({"49", "3", "17", "1", "22", "8", "5"});
        press(form->StartTread_Button);
        QCOMPARE(fieldTexts(), QStringList({"1", "3", "8", "17", "22", "49", "5"}));
        QCOMPARE(form->Anzeige_StaticText->text(), QStringLiteral("Die Zahlen wurden übernomen!"));
        QCOMPARE(workerTip(), (std::vector<int>{1, 3, 8, 17, 22, 49, 5}));
        for (int k = 1; k <= 7; ++k)
            QVERIFY(field(k)->isReadOnly());
        QVERIFY(TipUebernommen);
        QVERIFY(form->AutoTip_Button->isHidden());
        QCOMPARE(form->Tip_GroupBox->title(), QStringLiteral("Tip"));
        QCOMPARE(form->StartTread_Button->text(), QStringLiteral("Stop"));
        QVERIFY(boxes->boxes.empty());

        QTRY_VERIFY_WITH_TIMEOUT(shownCount(form->AnzahlZiehungen) >= 100000, 30000);
        press(form->StartTread_Button);
        QCOMPARE(form->StartTread_Button->text(), QStringLiteral("Start"));
        verifyConsistentDisplay();
        const std::uint64_t atRest = MeinThread->Ziehungen;
        QTest::qWait(100);
        QCOMPARE(MeinThread->Ziehungen, atRest);
        verifyConsistentDisplay(); // a refresh pending at the stop shows the same state

        press(form->StartTread_Button);
        QCOMPARE(form->StartTread_Button->text(), QStringLiteral("Stop"));
        QCOMPARE(fieldTexts(), QStringList({"1", "3", "8", "17", "22", "49", "5"})); // no second acceptance
        QTRY_VERIFY_WITH_TIMEOUT(shownCount(form->AnzahlZiehungen) > atRest, 30000);
        press(form->StartTread_Button);
        verifyConsistentDisplay();
        QVERIFY(MeinThread->Ziehungen > atRest); // counting went on from where it stood
        QVERIFY(boxes->boxes.empty());
    }

    void acceptance_data()
    {
        QTest::addColumn<QStringList>("typed"); // typed into fields 1..7
        QTest::addColumn<int>("pastedField");   // 0: nothing pasted
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("fieldsAfter");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");    // the message box, if any
        QTest::addColumn<int>("focusField"); // 0: don't care
        QTest::addColumn<bool>("accepted");

        QTest::newRow("repeated number") << QStringList{"10", "5", "9", "5", "7", "8", "3"} << 0 << ""
                                         << QStringList{"5", "5", "7", "8", "9", "10", "3"} << "Es sind Zahlen doppelt!"
                                         << "" << 0 << false;
        QTest::newRow("the last field repeats the first")
            << QStringList{"10", "5", "9", "4", "7", "10", "3"} << 0 << ""
            << QStringList{"4", "5", "7", "9", "10", "10", "3"} << "Es sind Zahlen doppelt!"
            << "" << 0 << false;
        QTest::newRow("empty fields: only the first reported")
            << QStringList{"10", "5", "", "4", "", "8", "3"} << 0 << "" << QStringList{"10", "5", "", "4", "", "8", "3"}
            << ""
            << "Im Eingabefeld 3 steht keine Zahl!" << 3 << false;
        QTest::newRow("empty super number") << QStringList{"10", "5", "9", "4", "7", "8", ""} << 0 << ""
                                            << QStringList{"10", "5", "9", "4", "7", "8", ""} << ""
                                            << "Im Eingabefeld 7 steht keine Zahl!" << 7 << false;
        QTest::newRow("super number equals a tip number")
            << QStringList{"10", "5", "9", "4", "7", "8", "7"} << 0 << ""
            << QStringList{"4", "5", "7", "8", "9", "10", "7"} << "Die Zahlen wurden übernomen!"
            << "" << 0 << true;
        QTest::newRow("pasted -3 becomes 1")
            << QStringList{"", "5", "9", "4", "7", "8", "0"} << 1 << "-3"
            << QStringList{"1", "4", "5", "7", "8", "9", "0"} << "Die Zahlen wurden übernomen!"
            << "" << 0 << true;
        QTest::newRow("pasted +7 is read as 7")
            << QStringList{"", "5", "9", "4", "1", "8", "2"} << 1 << "+7"
            << QStringList{"1", "4", "5", "7", "8", "9", "2"} << "Die Zahlen wurden übernomen!"
            << "" << 0 << true;
        QTest::newRow("pasted $F is read as 15")
            << QStringList{"", "5", "9", "4", "1", "8", "2"} << 1 << "$F"
            << QStringList{"1", "4", "5", "8", "9", "15", "2"} << "Die Zahlen wurden übernomen!"
            << "" << 0 << true;
        QTest::newRow("pasted ab is no number") << QStringList{"", "5", "9", "4", "1", "8", "2"} << 1 << "ab"
                                                << QStringList{"ab", "5", "9", "4", "1", "8", "2"} << ""
                                                << "Im Eingabefeld 1 steht keine Zahl!" << 1 << false;
    }
    void acceptance()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, pastedField);
        QFETCH(QString, pasted);
        QFETCH(QStringList, fieldsAfter);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(int, focusField);
        QFETCH(bool, accepted);

        typeTip(typed);
        if (pastedField) {
            paste(pastedField, pasted);
            QCoreApplication::processEvents(); // an error box comes once the loop runs again
            if (pasted == "ab") {
                QCOMPARE(boxes->boxes.size(), std::size_t(1));
                QCOMPARE(boxes->boxes[0].text, QStringLiteral("'ab' ist kein gültiger Integerwert."));
                QCOMPARE(boxes->boxes[0].icon, TMessageBox::Error);
                boxes->boxes.clear();
            }
        }
        press(form->StartTread_Button);

        QCOMPARE(fieldTexts(), fieldsAfter);
        QCOMPARE(form->Anzeige_StaticText->text(), status);
        if (box.isEmpty()) {
            QVERIFY(boxes->boxes.empty());
        } else {
            QCOMPARE(boxes->boxes.size(), std::size_t(1));
            QCOMPARE(boxes->boxes[0].text, box);
            QCOMPARE(boxes->boxes[0].icon, TMessageBox::NoIcon);
        }
        if (focusField)
            QCOMPARE(QApplication::focusWidget(), field(focusField));
        QCOMPARE(TipUebernommen, accepted);
        for (int k = 1; k <= 7; ++k)
            QCOMPARE(field(k)->isReadOnly(), accepted);
        QCOMPARE(form->AutoTip_Button->isHidden(), accepted);
        QCOMPARE(form->Tip_GroupBox->title(), accepted ? QStringLiteral("Tip") : QStringLiteral("Tip Eingeben"));
        QCOMPARE(form->StartTread_Button->text(), accepted ? QStringLiteral("Stop") : QStringLiteral("Start"));
        QCOMPARE(MeinThread->Suspended(), !accepted);
        if (status == "Es sind Zahlen doppelt!")
            QCOMPARE(workerTip(), std::vector<int>(7, 0));
        if (!accepted)
            QCOMPARE(MeinThread->Ziehungen, 0u); // nothing drawn
        if (accepted)
            press(form->StartTread_Button);
    }

    void typing_data()
    {
        QTest::addColumn<int>("fieldNo");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 becomes 1") << 1 << "0"
                                     << "1";
        QTest::newRow("75 becomes 49") << 2 << "75"
                                       << "49";
        QTest::newRow("50 becomes 49") << 3 << "50"
                                       << "49";
        QTest::newRow("0 then 7 gives 17") << 3 << "07"
                                           << "17";
        QTest::newRow("letters, blanks and signs dropped") << 4 << "a -+1.x2"
                                                           << "12";
        QTest::newRow("the characters next to the digits dropped") << 4 << "/5:"
                                                                   << "5";
        QTest::newRow("other scripts and symbols dropped") << 4 << QString::fromUtf8("ä٣€\u00a07") << "7";
        QTest::newRow("at most two characters") << 5 << "123"
                                                << "12";
        QTest::newRow("super number 0 is kept") << 7 << "0"
                                                << "0";
        QTest::newRow("super number takes one digit") << 7 << "98"
                                                      << "9";
    }
    void typing()
    {
        QFETCH(int, fieldNo);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        type(fieldNo, keys);
        QCOMPARE(field(fieldNo)->text(), expected);
    }

    // What an input method commits passes the key filter character by
    // character, as typed keys do; the text it is still composing never
    // shows in the field.
    void inputMethod_data()
    {
        QTest::addColumn<int>("fieldNo");
        QTest::addColumn<QStringList>("commits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a letter is dropped") << 1 << QStringList{"a"} << "";
        QTest::newRow("so in the super number") << 7 << QStringList{"x"} << "";
        QTest::newRow("a digit") << 2 << QStringList{"7"} << "7";
        QTest::newRow("two digits at once") << 3 << QStringList{"12"} << "12";
        QTest::newRow("clamped as typed") << 3 << QStringList{"75"} << "49";
        QTest::newRow("0 becomes 1") << 4 << QStringList{"0"} << "1";
        QTest::newRow("composed umlaut dropped") << 5 << QStringList{QString::fromUtf8("ä")} << "";
        QTest::newRow("digits kept, the rest dropped") << 6 << QStringList{"1a2"} << "12";
        QTest::newRow("beyond 8 bits dropped") << 1 << QStringList{QString::fromUtf8("٣😀4")} << "4";
        QTest::newRow("one commit after another") << 2 << QStringList{"4", "2"} << "42";
        QTest::newRow("backspace in a commit") << 2 << QStringList{"4", "5"} << "5";
        QTest::newRow("at most two characters") << 5 << QStringList{"123"} << "12";
        QTest::newRow("super number takes one digit") << 7 << QStringList{"98"} << "9";
    }
    void inputMethod()
    {
        QFETCH(int, fieldNo);
        QFETCH(QStringList, commits);
        QFETCH(QString, expected);
        for (const QString& commit : commits)
            commitInto(field(fieldNo), commit);
        QCOMPARE(field(fieldNo)->text(), expected);
        QCoreApplication::processEvents();
        QVERIFY(boxes->boxes.empty());
    }

    void textBeingComposedIsNotShown()
    {
        type(1, "3");
        const QImage before = field(1)->grab().toImage();
        commitInto(field(1), {}, QString::fromUtf8("ä"));
        QCOMPARE(field(1)->text(), QStringLiteral("3"));
        QCOMPARE(field(1)->grab().toImage(), before);
        commitInto(field(1), QString::fromUtf8("ä")); // the composition ends in a letter
        QCOMPARE(field(1)->text(), QStringLiteral("3"));
        QCOMPARE(field(1)->grab().toImage(), before);
        QVERIFY(boxes->boxes.empty());
    }

    void deletingEveryDigitLeavesTheFieldEmpty()
    {
        type(1, "7");
        QTest::keyClick(field(1), Qt::Key_Backspace);
        QCOMPARE(field(1)->text(), QString());
        QVERIFY(boxes->boxes.empty());
    }

    void afterAConversionErrorEverythingStillWorks_data()
    {
        QTest::addColumn<bool>("realBox");
        QTest::newRow("recorded box") << false;
        QTest::newRow("real modal box, closed with OK") << true;
    }
    void afterAConversionErrorEverythingStillWorks()
    {
        QFETCH(bool, realBox);
        std::vector<TMessageBox> closedByHand;
        QTimer person;
        if (realBox) {
            boxes.reset(); // the real box from here on
            // Reads the box once it is up and presses its OK button.
            connect(&person, &QTimer::timeout, [&closedByHand] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                closedByHand.push_back({box->icon() == QMessageBox::Critical ? TMessageBox::Error : TMessageBox::NoIcon,
                                        box->windowTitle(), box->text()});
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            person.start(10);
            // Qt's offscreen platform says so of every dialog it shows.
            if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
                QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        }
        const std::vector<TMessageBox>& seen = realBox ? closedByHand : boxes->boxes;

        paste(2, "ab");
        QTRY_COMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].text, QStringLiteral("'ab' ist kein gültiger Integerwert."));
        QCOMPARE(seen[0].icon, TMessageBox::Error);
        QVERIFY(!QApplication::activeModalWidget());
        // Without a window manager nothing hands the activation back: the
        // person clicks into the window, which must take its focus up again.
        form->activateWindow();
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), field(2));
        QCOMPARE(field(2)->text(), QStringLiteral("ab"));

        field(2)->clear();
        type(2, "88");
        QCOMPARE(field(2)->text(), QStringLiteral("49"));
        press(form->AutoTip_Button);
        QVERIFY(!field(1)->text().isEmpty());
        press(form->StartTread_Button);
        QVERIFY(TipUebernommen);
        QCOMPARE(form->StartTread_Button->text(), QStringLiteral("Stop"));
        QTRY_VERIFY(shownCount(form->AnzahlZiehungen) > 0);
        press(form->StartTread_Button);
        verifyConsistentDisplay();
        QCOMPARE(seen.size(), std::size_t(1));
    }

    void autoTip_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("clock at 0") << 0u << QStringList{"4", "11", "21", "31", "39", "45", "2"};
        QTest::newRow("clock at 1") << 1u << QStringList{"20", "21", "22", "26", "32", "41", "4"};
    }
    void autoTip()
    {
        QFETCH(uint, seconds);
        QFETCH(QStringList, fields);
        typeTip({"10", "5", "9", "5", "7", "8", "3"});
        press(form->StartTread_Button); // leaves "Es sind Zahlen doppelt!"
        clockSeconds_ = seconds;
        setClockForTesting(&fixedClock);

        press(form->AutoTip_Button);
        QCOMPARE(fieldTexts(), fields);
        std::vector<int> expected;
        for (const QString& f : fields)
            expected.push_back(f.toInt());
        QCOMPARE(workerTip(), expected);
        QCOMPARE(form->Anzeige_StaticText->text(), QStringLiteral("Es sind Zahlen doppelt!"));
        QVERIFY(!TipUebernommen);
        QVERIFY(!field(1)->isReadOnly());
        QVERIFY(form->AutoTip_Button->isVisible());

        press(form->StartTread_Button); // accepts exactly the tip shown
        QCOMPARE(fieldTexts(), fields);
        QCOMPARE(workerTip(), expected);
        QCOMPARE(form->Anzeige_StaticText->text(), QStringLiteral("Die Zahlen wurden übernomen!"));
        press(form->StartTread_Button);
    }

    void stopWhileTheWorkerWaitsForItsRefresh()
    {
        clockSeconds_ = 4711; // with this tip: no hit of class 1 to 3 in the first 100000 draws
        setClockForTesting(&fixedClock);
        typeTip({"1", "3", "8", "17", "22", "49", "5"});
        press(form->StartTread_Button);
        // Keep the UI thread away from its events until the worker waits for
        // a refresh that cannot run yet.
        QElapsedTimer waiting;
        waiting.start();
        while (!MeinThread->WaitingForUi() && waiting.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QVERIFY(MeinThread->WaitingForUi());
        QElapsedTimer clock;
        clock.start();
        press(form->StartTread_Button);
        QVERIFY(clock.elapsed() < 1000);
        QCOMPARE(form->StartTread_Button->text(), QStringLiteral("Start"));
        verifyConsistentDisplay();
        const QString shown = form->AnzahlZiehungen->text();
        QCOMPARE(shownCount(form->AnzahlZiehungen) % 20000, 0u); // it rested in its refresh
        form->AnzahlZiehungen->setText(QString());
        QTRY_COMPARE(form->AnzahlZiehungen->text(), shown); // the pending refresh ran, same state
        QTest::qWait(50);
        verifyConsistentDisplay();
    }

    // Showing the window makes its one worker, suspended, and asks for the
    // time-critical priority, which the system may refuse an ordinary user.
    void showMakesTheWorkerAtTimeCritical()
    {
        QVERIFY(MeinThread->Suspended());
        QCOMPARE(MeinThread->RequestedPriority(), TThreadPriority::tpTimeCritical);
        QVERIFY(MeinThread->Priority() == TThreadPriority::tpTimeCritical
                || MeinThread->Priority() == TThreadPriority::tpNormal);
        QCOMPARE(MeinThread->Ziehungen, 0u);
    }

    // Closing brings a running worker to rest for good and records the
    // termination request, which the worker never reads.
    void closingBringsTheWorkerToRest()
    {
        typeTip({"49", "3", "17", "1", "22", "8", "5"});
        press(form->StartTread_Button);
        QTRY_VERIFY(shownCount(form->AnzahlZiehungen) > 0);
        QVERIFY(form->close());
        QVERIFY(MeinThread->Suspended());
        QVERIFY(MeinThread->Terminated());
        const std::uint64_t draws = MeinThread->Ziehungen;
        QTest::qWait(100);
        QCOMPARE(MeinThread->Ziehungen, draws);
    }

    void sixRightPauseThenStopAndStart()
    {
        // With the clock at 0 the tip's acceptance seeds the UI thread's
        // generator with 0, and the worker starts from seed 1, whose first
        // draw is 20 21 22 26 32 41, Superzahl 6.
        clockSeconds_ = 0;
        setClockForTesting(&fixedClock);
        typeTip({"20", "21", "22", "26", "32", "41", "6"});
        QCOMPARE(MeinThread->pauseAfterSixRightMs, 5000u);
        press(form->StartTread_Button);
        QTRY_COMPARE(form->AnzahlGewinnKlasse_1_StaticText->text(), QStringLiteral("1"));
        QCOMPARE(form->StatistikGewinnKlasse_1->text(), QStringLiteral("1  zu  1"));
        // Five seconds of rest, of which one passes here: no draw comes.
        QTest::qWait(1000);
        QCOMPARE(form->AnzahlZiehungen->text(), QStringLiteral("1"));
        QElapsedTimer clock;
        clock.start();
        press(form->StartTread_Button); // during the pause: at rest at once
        QVERIFY(clock.elapsed() < 1000);
        verifyConsistentDisplay();
        QCOMPARE(MeinThread->Ziehungen, 1u);
    }
};

LOTTO_TEST_MAIN(TestFlow)
#include "test_flow.moc"
