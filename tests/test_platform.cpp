// The platform layer under the window: event binding by name, the guard
// around handlers, the edit's key hook and change event, showing and closing
// a form, the error box, and the static text's repaint pacing.
#include "BoxRecorder.h"
#include "Exception.h"
#include "LottoTestMain.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TStaticText.h"

#include <QAccessible>
#include <QClipboard>
#include <QRegularExpression>
#include <QScreen>

#include <functional>
#include <stdexcept>

namespace {

// A form described in code: a button and an edit whose events the test
// names, and handlers that record their calls and run what the test asks.
class ProbeForm : public TForm {
    Q_OBJECT
public:
    explicit ProbeForm(const std::function<void(ProbeForm&)>& describe = {})
    {
        resize(300, 200);
        button = new TButton(this);
        button->setObjectName("Button");
        button->setGeometry(10, 10, 80, 25);
        edit = new TEdit(this);
        edit->setObjectName("Edit");
        edit->setGeometry(10, 50, 80, 25);
        if (describe)
            describe(*this);
        Loaded();
    }

    TButton* button;
    TEdit* edit;
    QStringList calls;
    std::vector<TObject*> senders;
    std::function<void()> onClick, onChange, onShow;
    std::function<void(char&)> onKey;
    std::function<void(TCloseAction&)> onClose;
    QPoint positionAtShow;

public slots:
    void ButtonClick(TObject* Sender) { record("ButtonClick", Sender, onClick); }
    void EditChange(TObject* Sender) { record("EditChange", Sender, onChange); }
    void EditKeyPress(TObject* Sender, char& Key)
    {
        record(QStringLiteral("EditKeyPress %1").arg(int(static_cast<unsigned char>(Key))), Sender, {});
        if (onKey)
            onKey(Key);
    }
    void FormShow(TObject* Sender)
    {
        positionAtShow = pos();
        record("FormShow", Sender, onShow);
    }
    void FormClose(TObject* Sender, TCloseAction& Action)
    {
        record("FormClose", Sender, {});
        if (onClose)
            onClose(Action);
    }
    void TakesAnInt(int) {}

private:
    void record(const QString& call, TObject* sender, const std::function<void()>& then)
    {
        calls << call;
        senders.push_back(sender);
        if (then)
            then();
    }
};

// Counts its paints.
class CountingStaticText : public TStaticText {
public:
    using TStaticText::TStaticText;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TStaticText::paintEvent(event);
    }
};

enum class Failure { LottoException, StdException, Unrelated };

void fail(Failure failure)
{
    switch (failure) {
    case Failure::LottoException: throw EConvertError(QStringLiteral("'ab' ist kein gültiger Integerwert"));
    case Failure::StdException: throw std::runtime_error("kaputt");
    case Failure::Unrelated: throw 42;
    }
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void errorBoxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("letter gets a full stop") << "Thread-Fehler: Zugriff verweigert"
                                                 << "Thread-Fehler: Zugriff verweigert.";
        QTest::newRow("digit gets a full stop") << "Fehler 5"
                                                << "Fehler 5.";
        QTest::newRow("full stop stays") << "Fertig."
                                         << "Fertig.";
        QTest::newRow("exclamation mark stays") << "Im Eingabefeld 3 steht keine Zahl!"
                                                << "Im Eingabefeld 3 steht keine Zahl!";
        QTest::newRow("closing parenthesis, below the stop") << "Fehler (5)"
                                                             << "Fehler (5)";
        QTest::newRow("hyphen, below the stop") << "Fehler -"
                                                << "Fehler -";
        QTest::newRow("slash, above the stop") << "a/"
                                               << "a/.";
        QTest::newRow("quote, below the stop") << "'ab' ist kein gültiger Integerwert"
                                               << "'ab' ist kein gültiger Integerwert.";
        QTest::newRow("umlaut gets a full stop") << "Möglich ü"
                                                 << "Möglich ü.";
        QTest::newRow("trailing blank, below the stop") << "Fehler "
                                                        << "Fehler ";
    }
    void errorBoxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(exceptionBoxText(message), shown);
    }

    void showExceptionShowsTheErrorBox()
    {
        BoxRecorder recorder;
        Application->ShowException(Exception("Kaputt"));
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].icon, TMessageBox::Error);
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("test_platform"));
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Kaputt."));
    }

    void showMessageHasTheTitleAndNoIcon()
    {
        BoxRecorder recorder;
        ShowMessage("Im Eingabefeld 3 steht keine Zahl!");
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].icon, TMessageBox::NoIcon);
        QCOMPARE(recorder.boxes[0].caption, Application->Title());
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Im Eingabefeld 3 steht keine Zahl!"));
    }

    void bindingAMissingHandlerRaises_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("no such member") << "ButtonKlick";
        QTest::newRow("other parameters") << "TakesAnInt";
        QTest::newRow("parameters of another event") << "EditKeyPress";
    }
    void bindingAMissingHandlerRaises()
    {
        QFETCH(QString, handler);
        try {
            ProbeForm form([&](ProbeForm& f) { f.button->setOnClick(handler); });
            QFAIL("the form was created");
        } catch (const Exception& e) {
            QVERIFY2(e.Message().contains("Button.OnClick") && e.Message().contains(handler), qPrintable(e.Message()));
        }
    }

    void clickRunsTheNamedHandlerWithTheControlAsSender()
    {
        ProbeForm form([](ProbeForm& f) { f.button->setOnClick("ButtonClick"); });
        form.show();
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(form.calls, QStringList{"ButtonClick"});
        QCOMPARE(form.senders.back(), form.button);
    }

    void unboundEventsDoNothing()
    {
        ProbeForm form;
        form.show();
        QTest::mouseClick(form.button, Qt::LeftButton);
        QTest::keyClick(form.edit, '7');
        QCOMPARE(form.edit->text(), QStringLiteral("7"));
        QCOMPARE(form.calls, QStringList{});
    }

    void failingHandlerShowsOneBoxOnceBackInTheLoopAndTheProgramGoesOn_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Exception") << Failure::LottoException << "'ab' ist kein gültiger Integerwert.";
        QTest::newRow("std::exception") << Failure::StdException << "kaputt.";
        QTest::newRow("anything else") << Failure::Unrelated << "";
    }
    void failingHandlerShowsOneBoxOnceBackInTheLoopAndTheProgramGoesOn()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, shown);
        BoxRecorder recorder;
        ProbeForm form([](ProbeForm& f) { f.button->setOnClick("ButtonClick"); });
        form.onClick = [&] { fail(failure); };
        form.show();

        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(recorder.boxes.size(), 0u); // not inside the click's own frames
        QTRY_COMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].icon, TMessageBox::Error);
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("test_platform"));
        QCOMPARE(recorder.boxes[0].text, shown);

        form.onClick = {};
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(form.calls, (QStringList{"ButtonClick", "ButtonClick"}));
        QVERIFY(form.isVisible());
        QTest::qWait(20);
        QCOMPARE(recorder.boxes.size(), 1u);
    }

    void keyPressHook_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("replacement"); // -1: the handler leaves Key alone
        QTest::addColumn<int>("seen");        // the 8-bit code the handler saw; -1: not called
        QTest::addColumn<QString>("after");
        const int none = Qt::NoModifier;
        const int keep = -1;
        QTest::newRow("digit passes") << "" << int(Qt::Key_7) << none << "7" << keep << int('7') << "7";
        QTest::newRow("letter dropped") << "4" << int(Qt::Key_A) << none << "a" << 0 << int('a') << "4";
        QTest::newRow("letter replaced") << "4" << int(Qt::Key_A) << none << "a" << int('5') << int('a') << "45";
        QTest::newRow("backspace is code 8") << "12" << int(Qt::Key_Backspace) << none << "\b" << keep << 8 << "1";
        QTest::newRow("backspace dropped") << "12" << int(Qt::Key_Backspace) << none << "\b" << 0 << 8 << "12";
        QTest::newRow("escape is code 27") << "12" << int(Qt::Key_Escape) << none << "\x1b" << 0 << 27 << "12";
        QTest::newRow("8-bit character") << "" << int(Qt::Key_Adiaeresis) << none << "ä" << keep << 0xE4 << "ä";
        QTest::newRow("beyond 8 bits counts as other")
            << "" << int(Qt::Key_unknown) << none << "€" << 0 << int('?') << "";
        QTest::newRow("beyond 8 bits kept as typed")
            << "" << int(Qt::Key_unknown) << none << "€" << keep << int('?') << "€";
        QTest::newRow("shifted letter") << "" << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << 0 << int('A') << "";
        QTest::newRow("Delete types nothing") << "12" << int(Qt::Key_Delete) << none << "\x7f" << 0 << -1 << "1";
        QTest::newRow("cursor key types nothing") << "12" << int(Qt::Key_Left) << none << "" << 0 << -1 << "12";
        QTest::newRow("Ctrl+V is a shortcut")
            << "" << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << 0 << -1 << "34";
        QTest::newRow("Alt+letter types nothing")
            << "5" << int(Qt::Key_X) << int(Qt::AltModifier) << "x" << 0 << -1 << "5";
    }
    void keyPressHook()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, typed);
        QFETCH(int, replacement);
        QFETCH(int, seen);
        QFETCH(QString, after);
        QGuiApplication::clipboard()->setText("34");
        ProbeForm form([](ProbeForm& f) { f.edit->setOnKeyPress("EditKeyPress"); });
        form.onKey = [&](char& k) {
            if (replacement >= 0)
                k = char(replacement);
        };
        form.show();
        form.edit->setText(before);
        form.edit->setCursorPosition(before.size() - (key == Qt::Key_Delete));

        QTest::sendKeyEvent(QTest::Click, form.edit, Qt::Key(key), typed, Qt::KeyboardModifiers(modifiers));

        QCOMPARE(form.calls, seen < 0 ? QStringList{} : QStringList{QStringLiteral("EditKeyPress %1").arg(seen)});
        QCOMPARE(form.edit->text(), after);
    }

    void failingKeyHandlerDropsTheKey()
    {
        BoxRecorder recorder;
        ProbeForm form([](ProbeForm& f) { f.edit->setOnKeyPress("EditKeyPress"); });
        form.onKey = [](char&) { throw Exception("Taste"); };
        form.show();
        QTest::keyClick(form.edit, '7');
        QCOMPARE(form.edit->text(), QString());
        QTRY_COMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Taste."));
    }

    void changeFiresOnEveryRealChangeOnly()
    {
        ProbeForm form([](ProbeForm& f) { f.edit->setOnChange("EditChange"); });
        form.show();
        form.edit->setText("12");
        QCOMPARE(form.calls.size(), 1);
        QCOMPARE(form.senders.back(), form.edit);
        form.edit->setText("12");
        QCOMPARE(form.calls.size(), 1);
        QTest::keyClick(form.edit, '3');
        QCOMPARE(form.calls.size(), 2);
        form.edit->clear();
        QCOMPARE(form.calls.size(), 3);
    }

    void changeMadeByTheHandlerFiresOnceMore()
    {
        ProbeForm form([](ProbeForm& f) { f.edit->setOnChange("EditChange"); });
        form.onChange = [&] {
            if (form.edit->text().toInt() > 49)
                form.edit->setText("49");
        };
        form.edit->setText("75");
        QCOMPARE(form.calls.size(), 2);
        QCOMPARE(form.edit->text(), QStringLiteral("49"));
    }

    void desktopCentre_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("one screen") << QRect(0, 0, 1920, 1080) << QSize(811, 580) << QPoint(555, 250);
        QTest::newRow("odd sizes round down") << QRect(0, 0, 1025, 769) << QSize(803, 543) << QPoint(111, 113);
        QTest::newRow("two screens side by side: across the seam")
            << QRect(0, 0, 3840, 1080) << QSize(811, 580) << QPoint(1515, 250);
        QTest::newRow("desktop left of the origin")
            << QRect(-1920, 0, 3840, 1080) << QSize(811, 580) << QPoint(-405, 250);
        QTest::newRow("larger than the desktop: its corner")
            << QRect(0, 0, 800, 600) << QSize(811, 620) << QPoint(0, 0);
        QTest::newRow("larger, desktop off the origin")
            << QRect(-100, -50, 800, 600) << QSize(900, 700) << QPoint(-100, -50);
    }
    void desktopCentre()
    {
        QFETCH(QRect, desktop);
        QFETCH(QSize, outer);
        QFETCH(QPoint, position);
        QCOMPARE(TForm::desktopCentre(desktop, outer), position);
    }

    void showRunsOnShowThenCentresTheWindowOnce()
    {
        ProbeForm form([](ProbeForm& f) {
            f.setOnShow("FormShow");
            f.setPosition(TForm::poDesktopCenter);
        });
        form.move(3, 4);
        form.show();
        QCOMPARE(form.calls, QStringList{"FormShow"});
        QCOMPARE(form.positionAtShow, QPoint(3, 4));
        const QPoint centre = TForm::desktopCentre(form.screen()->virtualGeometry(), form.frameGeometry().size());
        QCOMPARE(form.pos(), centre);

        form.hide();
        form.move(5, 6);
        form.show();
        QCOMPARE(form.calls, (QStringList{"FormShow", "FormShow"}));
        QCOMPARE(form.pos(), QPoint(5, 6));
    }

    void failingOnShowStillOpensTheWindow()
    {
        BoxRecorder recorder;
        ProbeForm form([](ProbeForm& f) { f.setOnShow("FormShow"); });
        form.onShow = [] { throw Exception("Fehler beim Erzeugen des Thread: kein Speicher"); };
        form.show();
        QVERIFY(form.isVisible());
        QTRY_COMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].text, QStringLiteral("Fehler beim Erzeugen des Thread: kein Speicher."));
    }

    void close_data()
    {
        QTest::addColumn<int>("action"); // -1: the handler raises
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("boxes");
        QTest::newRow("action left as passed in") << int(caHide) << true << 0;
        QTest::newRow("caNone keeps it open") << int(caNone) << false << 0;
        QTest::newRow("failure keeps it open") << -1 << false << 1;
    }
    void close()
    {
        QFETCH(int, action);
        QFETCH(bool, closed);
        QFETCH(int, boxes);
        BoxRecorder recorder;
        ProbeForm form([](ProbeForm& f) { f.setOnClose("FormClose"); });
        TCloseAction passedIn = caNone;
        form.onClose = [&](TCloseAction& a) {
            passedIn = a;
            if (action < 0)
                throw Exception("Thread-Fehler: Zugriff verweigert (5)");
            a = TCloseAction(action);
        };
        form.show();
        QCOMPARE(form.close(), closed);
        QCOMPARE(passedIn, caHide);
        QCOMPARE(form.isVisible(), !closed);
        QTest::qWait(20);
        QCOMPARE(int(recorder.boxes.size()), boxes);
    }

    void staticTextShowsANewTextAtOnceAndRepaintsOncePerFrame()
    {
        CountingStaticText text;
        text.resize(200, 25);
        text.show();
        QVERIFY(QTest::qWaitForWindowExposed(&text));
        QTRY_VERIFY(text.paints > 0);
        QTest::qWait(50);
        text.paints = 0;

        for (int i = 1; i <= 1000; ++i) {
            text.setText(QString::number(i));
            QCOMPARE(text.text(), QString::number(i));
        }
        QCOMPARE(text.paints, 0);
        QTRY_COMPARE(text.paints, 1);
        QTest::qWait(50);
        QCOMPARE(text.paints, 1);

        text.setText("1000"); // unchanged: nothing to repaint
        QTest::qWait(50);
        QCOMPARE(text.paints, 1);
    }

    void staticTextDestroyedWhileItsRepaintWaits()
    {
        auto* text = new TStaticText;
        text->show();
        text->setText("bald weg");
        delete text;
        QTest::qWait(50); // the pacer must not touch it
    }

    void screenReaderReadsTheStaticTextsCurrentText()
    {
        TStaticText text;
        text.setText("Noch kein Statistik Möglich!");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&text);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Noch kein Statistik Möglich!"));
        text.setText("1  zu  13.983.816");
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("1  zu  13.983.816"));
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("1  zu  13.983.816"));
    }

    // A ring lights its top and left edges and shades its bottom and right
    // ones, the corners where the two meet taking the shade; rings step
    // inwards one pixel each.
    void staticTextRingsAreLitFromTheTopLeft()
    {
        TStaticText text;
        QPalette colours = text.palette();
        colours.setColor(QPalette::Light, Qt::white);
        colours.setColor(QPalette::Dark, Qt::black);
        colours.setColor(QPalette::Mid, Qt::red);
        colours.setColor(QPalette::Midlight, Qt::green);
        colours.setColor(QPalette::Window, Qt::blue);
        text.setPalette(colours);
        text.resize(40, 20);
        text.setBevelKind(TStaticText::bkSoft);
        text.setBevelOuter(TStaticText::bvRaised);  // Light, then Dark
        text.setBevelInner(TStaticText::bvLowered); // Mid, then Midlight
        const QImage image = text.grab().toImage();
        QCOMPARE(image.size(), QSize(40, 20));
        const struct {
            QPoint at;
            QColor colour;
        } pixels[] = {
            {{0, 0}, Qt::white},  {{20, 0}, Qt::white},  {{0, 10}, Qt::white},  {{39, 0}, Qt::black},
            {{0, 19}, Qt::black}, {{20, 19}, Qt::black}, {{39, 10}, Qt::black}, {{39, 19}, Qt::black},
            {{1, 1}, Qt::red},    {{20, 1}, Qt::red},    {{1, 10}, Qt::red},    {{38, 1}, Qt::green},
            {{1, 18}, Qt::green}, {{20, 18}, Qt::green}, {{38, 10}, Qt::green}, {{38, 18}, Qt::green},
            {{2, 2}, Qt::blue},   {{37, 17}, Qt::blue},
        };
        for (const auto& [at, colour] : pixels)
            QVERIFY2(image.pixelColor(at) == colour, qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                                                    .arg(at.x())
                                                                    .arg(at.y())
                                                                    .arg(image.pixelColor(at).name(), colour.name())));
    }

    void staticTextFramesLeaveTheirWidthAroundTheText_data()
    {
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("bevel");
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("width");
        QTest::newRow("none") << int(TStaticText::sbsNone) << int(TStaticText::bkNone) << int(TStaticText::bvLowered)
                              << int(TStaticText::bvRaised) << 0;
        QTest::newRow("sunken edge") << int(TStaticText::sbsSunken) << int(TStaticText::bkNone)
                                     << int(TStaticText::bvLowered) << int(TStaticText::bvRaised) << 1;
        QTest::newRow("value field") << int(TStaticText::sbsSingle) << int(TStaticText::bkSoft)
                                     << int(TStaticText::bvLowered) << int(TStaticText::bvLowered) << 3;
        QTest::newRow("column header") << int(TStaticText::sbsSingle) << int(TStaticText::bkSoft)
                                       << int(TStaticText::bvRaised) << int(TStaticText::bvSpace) << 3;
        QTest::newRow("bevel with one ring") << int(TStaticText::sbsNone) << int(TStaticText::bkSoft)
                                             << int(TStaticText::bvNone) << int(TStaticText::bvRaised) << 1;
    }
    void staticTextFramesLeaveTheirWidthAroundTheText()
    {
        QFETCH(int, border);
        QFETCH(int, bevel);
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, width);
        TStaticText text;
        text.resize(100, 25);
        text.setBorderStyle(TStaticText::TStaticBorderStyle(border));
        text.setBevelKind(TStaticText::TBevelKind(bevel));
        text.setBevelOuter(TStaticText::TBevelCut(outer));
        text.setBevelInner(TStaticText::TBevelCut(inner));
        QCOMPARE(text.contentsRect(), QRect(0, 0, 100, 25).adjusted(width, width, -width, -width));
    }
};

LOTTO_TEST_MAIN(TestPlatform)
#include "test_platform.moc"
