// The main window on a real X server (run under Xvfb): its client size, its
// place, its icon, and the colours it really puts on the screen. CTest runs it
// at the scale factors 1 and 2; the points below are in the window's own
// pixels, which a scaled screen multiplies.
#include "Lotto.h"
#include "LottoTestMain.h"
#include "WindowDriver.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <memory>

class TestWindowX11 : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;

    // The window's pixels as the X server holds them.
    QImage screenShot() const { return form->screen()->grabWindow(form->winId()).toImage(); }

    // The colour at a point of the window, in the window's coordinates.
    static QColor colourAt(const QImage& shot, QPoint point)
    {
        return shot.pixelColor(point * shot.devicePixelRatio());
    }
    // The colour at a point of a control, in the control's coordinates.
    static QColor colourAt(const QImage& shot, const QWidget* control, QPoint point)
    {
        return colourAt(shot, control->mapTo(control->window(), point));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QTest::failOnWarning(QRegularExpression(".*"));
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void cleanupTestCase() { form.reset(); }

    void clientAreaAndPlace()
    {
        QCOMPARE(form->windowHandle()->geometry().size(), QSize(803, 542));
        QCOMPARE(form->size(), QSize(803, 542));
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        QCOMPARE(screenShot().size(), QSize(803, 542) * scale);
        const QRect desktop = form->screen()->virtualGeometry();
        QCOMPARE(form->frameGeometry().topLeft(), TForm::desktopCentre(desktop, form->frameGeometry().size()));
    }

    void colours()
    {
        QImage shot;
        QTRY_VERIFY((shot = screenShot(), colourAt(shot, form->AnzahlZiehungen, {10, 12}) == QColor(64, 0, 64)));
        QCOMPARE(colourAt(shot, form->AnzahlZiehungen, {0, 0}), QColor(Qt::black)); // the border line
        QCOMPARE(colourAt(shot, form->StatistikGewinnKlasse_8, {10, 12}), QColor(64, 0, 64));
        QCOMPARE(colourAt(shot, form->GewinnZahl1_StaticText, {13, 12}), QColor(Qt::white));
        QCOMPARE(colourAt(shot, form->SuperZahl_StaticText, {13, 12}), QColor(Qt::white));
        QCOMPARE(colourAt(shot, form->StaticText5, {5, 5}), QColor(0, 255, 0));
        QCOMPARE(colourAt(shot, form->StaticText9, {5, 28}), QColor(0, 255, 0));
        const QColor face = form->palette().color(QPalette::Window);
        QCOMPARE(colourAt(shot, form->StaticText10, {130, 18}), face); // transparent row label
        // The tip box hides the panel's raised top edge: there the box goes on
        // as above, and none of the edge's light shade shows.
        const QColor panelEdge = colourAt(shot, {9, 300});
        QCOMPARE(panelEdge, form->palette().color(QPalette::Light));
        for (int y = 186; y <= 187; ++y) {
            QCOMPARE(colourAt(shot, {400, y}), colourAt(shot, {400, 183}));
            QVERIFY(colourAt(shot, {400, y}) != panelEdge);
        }
    }

    void iconInEverySize()
    {
        // What window managers and task bars read: one picture for each size
        // of the program's icon (on a scaled screen Qt scales each), the
        // largest in full.
        const QStringList sizes = QDir(QStringLiteral(":/MAINICON")).entryList(QDir::Files);
        QCOMPARE(sizes.size(), 7); // 16, 24, 32, 48, 64, 128 and 256 pixels
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {"-len", "10000000", "-id", QString::number(form->winId()), "_NET_WM_ICON"});
        QVERIFY(xprop.waitForFinished());
        const QString property = QString::fromLatin1(xprop.readAllStandardOutput());
        QCOMPARE(property.count(QRegularExpression(QStringLiteral("Icon \\((\\d+) x \\1\\)"))), sizes.size());
        QVERIFY2(property.contains(QStringLiteral("Icon (256 x 256)")), qPrintable(property.left(100)));
    }

    void countStandsFlushRight()
    {
        TStaticText* count = form->AnzahlZiehungen;
        count->setText(QStringLiteral("999.999.999.999.999")); // the longest count without an exponent
        const QRect room = count->contentsRect();
        const auto inked = [&](const QImage& shot, int x) {
            for (int y = room.top(); y <= room.bottom(); ++y)
                if (colourAt(shot, count, {x, y}) != QColor(64, 0, 64))
                    return true;
            return false;
        };
        QImage shot;
        QTRY_VERIFY((shot = screenShot(), inked(shot, room.right() - 2)));
        int leftmost = room.left();
        while (leftmost < room.right() && !inked(shot, leftmost))
            ++leftmost;
        QVERIFY2(leftmost > room.left() + 5, qPrintable(QString::number(leftmost)));
    }

    // Auto Tip and Start pressed at once, as a quick hand does, in a window
    // as at the start of the program, many times over. Both come within one
    // second of the real clock: were the worker seeded from it as it stands,
    // its first draw would be the tip, shown as draw 1 with six right.
    void autoTipThenStartAtOnce()
    {
        for (int round = 0; round < 25; ++round) {
            std::unique_ptr<TForm1> window = showMainWindow();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            press(window->AutoTip_Button);
            press(window->StartTread_Button);
            QTRY_VERIFY(shownCount(window->AnzahlZiehungen) > 0); // the first refresh
            press(window->StartTread_Button);
            const QString draws = window->AnzahlZiehungen->text();
            const QString sixRight = window->AnzahlGewinnKlasse_2_StaticText->text();
            closeMainWindow(window);
            QVERIFY2(!(draws == QStringLiteral("1") && sixRight == QStringLiteral("1")),
                     qPrintable(QStringLiteral("round %1: \"Ziehung Nr: %2\" with \"6 Richtige %3\"")
                                    .arg(round)
                                    .arg(draws, sixRight)));
        }
    }
};

LOTTO_TEST_MAIN(TestWindowX11)
#include "test_window_x11.moc"
