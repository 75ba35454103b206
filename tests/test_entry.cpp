// The process entry: the exit code is 0 in every case, and what escapes the
// start-up is shown in one error box.
#include "BoxRecorder.h"
#include "Exception.h"
#include "LottoProjekt.h"
#include "LottoTestMain.h"
#include "TButton.h"

#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>

namespace {

// A main form that closes itself once the message loop runs.
class ClosingForm : public TForm {
public:
    ClosingForm()
    {
        // The zero delay queues the close until events are processed, so the constructor finishes
        // first. Passing this as context drops the call if the form is destroyed earlier.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class FormFailingWithException : public TForm {
public:
    FormFailingWithException() { throw EConvertError(QStringLiteral("Fehler beim Erzeugen des Fensters")); }
};

class FormFailingWithFullStop : public TForm {
public:
    FormFailingWithFullStop() { throw Exception(QStringLiteral("Kein Fenster.")); }
};

class FormFailingWithOtherError : public TForm {
public:
    FormFailingWithOtherError() { throw std::runtime_error("not an Exception"); }
};

// A form description that names a handler the form lacks.
class FormWithMissingHandler : public TForm {
public:
    FormWithMissingHandler()
    {
        // The button needs its name and handler name before Loaded() runs, since the expected
        // error text quotes both.
        auto* button = new TButton(this);
        button->setObjectName("Start_Button");
        button->setOnClick("Start_ButtonClick");
        Loaded();
    }
};

struct Outcome {
    int exitCode;
    bool formLeftEmpty;
};

// Each form type becomes a plain function with one shared signature, so a data row can hold it as
// a value. A constructor that throws yields no object, so form should still be null afterwards.
template <class Form>
Outcome runWith()
{
    Form* form = nullptr;
    const int exitCode = runProject(form);
    return {exitCode, form == nullptr};
}

using Run = Outcome (*)();

} // namespace

// QFETCH and addColumn need the type known to Qt's meta-type system, and the macro must stand at
// global scope, outside the namespace.
Q_DECLARE_METATYPE(Run)

class TestEntry : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every data row too, and failOnWarning lasts only for the current
    // test, so it is set again each time.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void closingTheMainFormEndsTheRunWithoutABox()
    {
        BoxRecorder recorder;
        ClosingForm* form = nullptr;
        QCOMPARE(runProject(form), 0);
        // Closing only hides the form: the pointer stays set after the run, and the test has to
        // delete it.
        QVERIFY(form);
        QCOMPARE(Application->MainForm(), form);
        QVERIFY(!form->isVisible());
        QCOMPARE(recorder.boxes.size(), 0u);
        QVERIFY(Application->MainFormOnTaskBar);
        delete form; // so that the next form created becomes the main form
    }

    void failureOfTheMainFormsCreation_data()
    {
        QTest::addColumn<Run>("run");
        QTest::addColumn<QString>("shown");
        // A missing full stop is added to the message, while the next row's "Kein Fenster." stays
        // unchanged.
        QTest::newRow("Exception ending in a letter")
            << &runWith<FormFailingWithException> << "Fehler beim Erzeugen des Fensters.";
        QTest::newRow("Exception ending in a full stop") << &runWith<FormFailingWithFullStop> << "Kein Fenster.";
        // The text "not an Exception" is not shown; the box still appears, but empty.
        QTest::newRow("another kind of failure") << &runWith<FormFailingWithOtherError> << "";
        QTest::newRow("handler missing from the form description")
            << &runWith<FormWithMissingHandler> << "Start_Button.OnClick: Methode 'Start_ButtonClick' nicht gefunden.";
    }
    void failureOfTheMainFormsCreation()
    {
        QFETCH(Run, run);
        QFETCH(QString, shown);
        BoxRecorder recorder;
        const Outcome outcome = run();
        QCOMPARE(outcome.exitCode, 0);
        QVERIFY(outcome.formLeftEmpty);
        QCOMPARE(Application->MainForm(), nullptr);
        // QCOMPARE leaves the function on a mismatch, so boxes[0] is not read when no box was
        // recorded.
        QCOMPARE(recorder.boxes.size(), 1u);
        QCOMPARE(recorder.boxes[0].icon, TMessageBox::Error);
        QCOMPARE(recorder.boxes[0].caption, QStringLiteral("test_entry"));
        QCOMPARE(recorder.boxes[0].text, shown);
    }
};

LOTTO_TEST_MAIN(TestEntry)
#include "test_entry.moc"
