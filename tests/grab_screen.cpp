// Saves a PNG of the whole X screen once something other than the empty
// background shows on it: grab_screen FILE [timeout-ms]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

bool showsSomething(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grab_screen FILE [timeout-ms]\n");
        return 2;
    }
    const int timeoutMs = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!QTest::qWaitFor([&] { return showsSomething(screen->grabWindow(0).toImage()); }, timeoutMs)) {
        std::fprintf(stderr, "grab_screen: nothing appeared on the screen\n");
        return 1;
    }
    QTest::qWait(500); // let the window finish its first paint
    if (!screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "grab_screen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
