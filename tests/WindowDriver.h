#pragma once
// Drives the main window as a person would (keys, pasted text, clicks) and
// checks what it shows against the worker.
#include "BoxRecorder.h"
#include "Lotto.h"
#include "LottoRandom.h"
#include "Mein_thread.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// A fresh main window, shown, as at the start of the program: its show
// creates a new worker, the tip globals start empty, and no seed is taken.
inline std::unique_ptr<TForm1> showMainWindow()
{
    forgetSeedsForTesting();
    TipUebernommen = false;
    std::fill(std::begin(TipFeld), std::end(TipFeld), 0);
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    return form;
}

// Closes it as the program does, which leaves its worker at rest for good.
inline void closeMainWindow(std::unique_ptr<TForm1>& form)
{
    TCloseAction action = caHide;
    form->FormClose(form.get(), action);
    // A refresh the worker asked for before it came to rest still runs: let
    // it find its own window, not the next test's.
    const bool served = QTest::qWaitFor([] { return !MeinThread->WaitingForUi(); }, 5000);
    Form1 = nullptr;
    form.reset();
    QVERIFY2(served, "a refresh asked for before the close was never served");
}

// The window of one test function: shown fresh, with its boxes recorded and
// any Qt warning failing the test; closed again with the real clock back.
inline void openTestWindow(std::unique_ptr<TForm1>& form, std::unique_ptr<BoxRecorder>& boxes)
{
    QTest::failOnWarning(QRegularExpression(".*"));
    boxes = std::make_unique<BoxRecorder>();
    form = showMainWindow();
}

inline void closeTestWindow(std::unique_ptr<TForm1>& form, std::unique_ptr<BoxRecorder>& boxes)
{
    setClockForTesting(nullptr);
    closeMainWindow(form);
    boxes.reset();
}

// Tip field k, 1..7 in field order: the six numbers, then the super number.
inline TEdit* tipField(const TForm1& form, int k)
{
    return form.tipFields[k - 1];
}

// One key press per character, as a keyboard of any layout sends it.
inline void typeInto(TEdit* field, const QString& keys)
{
    for (const QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
                        QString(c));
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
    }
}

// Text as an input method hands it over (dead keys, compose, IBus): what it
// commits, and the text it is still composing, which the field may show.
inline void commitInto(TEdit* field, const QString& commit, const QString& preedit = {})
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(field, &event);
}

inline void typeTip(const TForm1& form, const QStringList& texts)
{
    for (int k = 1; k <= texts.size(); ++k)
        typeInto(tipField(form, k), texts[k - 1]);
}

// Through the clipboard and the paste key, so the key filter never sees it.
inline void paste(TEdit* field, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    QTest::keySequence(field, QKeySequence::Paste);
}

inline void press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A displayed count back as a number, whatever the user's separators; 0
// while the field is still empty, so that waiting for a count waits for the
// first refresh.
inline std::uint64_t shownCount(const TStaticText* field)
{
    QString digits = field->text();
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    bool ok = false;
    const std::uint64_t value = digits.toULongLong(&ok);
    return ok ? value : 0;
}

// The hit counts shown, indexed by prize class 1..8.
inline std::vector<std::uint64_t> shownHits(const TForm1& form)
{
    std::vector<std::uint64_t> treffer(9, 0);
    for (int k = 1; k <= 8; ++k)
        treffer[k] = shownCount(form.countFields[k - 1]);
    return treffer;
}

// What the window shows while the worker rests must be one complete, counted
// draw: the worker's own, with counts that fit together. Before the first
// draw everything is still zero and the number fields are untouched. Uses
// QVERIFY: callers check QTest::currentTestFailed() when they go on.
inline void verifyConsistentDisplay(const TForm1& form, const MeineThreadKlasse& worker)
{
    std::vector<int> numbers;
    for (const TStaticText* f : form.drawnNumberFields)
        numbers.push_back(f->text().toInt());
    const int zusatz = form.GewinnZusatzZahl_StaticText->text().toInt();
    const QString super = form.SuperZahl_StaticText->text();
    const std::uint64_t draws = shownCount(form.AnzahlZiehungen);
    const std::vector<std::uint64_t> treffer = shownHits(form);

    QCOMPARE(draws, worker.Ziehungen);
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(treffer[k], worker.Treffer[k]);
    QCOMPARE(super, QString::number(worker.SuperZahl));
    QCOMPARE(zusatz, worker.ZusatzZahl);
    if (draws == 0) {
        QVERIFY(std::all_of(treffer.begin(), treffer.end(), [](std::uint64_t t) { return t == 0; }));
        QCOMPARE(numbers, std::vector<int>(6, 0));
        QCOMPARE(zusatz, 0);
        QCOMPARE(super, QStringLiteral("0"));
        return;
    }

    std::vector<int> drawn;
    for (int n = 1; n <= 49; ++n)
        if (worker.Gezogen[n])
            drawn.push_back(n);
    QCOMPARE(numbers, drawn);
    QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
    QVERIFY(std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());
    QVERIFY(numbers.front() >= 1 && numbers.back() <= 49);
    QVERIFY(zusatz >= 1 && zusatz <= 49);
    QVERIFY(std::find(numbers.begin(), numbers.end(), zusatz) == numbers.end());
    QVERIFY(super.size() == 1 && super[0].isDigit());
    for (int k : {1, 3, 5, 7})
        QVERIFY(treffer[k] <= treffer[k + 1]);
    QVERIFY(treffer[2] + treffer[4] + treffer[6] + treffer[8] <= draws);
}
