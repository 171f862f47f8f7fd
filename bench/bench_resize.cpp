// Resizing the main window with a large background photo, printed (never a pass/fail test).
// A 12-megapixel JPEG is the background; the figures are the CPU time of one resize step (resize,
// layout, repaint) with that picture unchanged on disk, against the same steps without a picture
// in the same run, and the one decoding that the first showing costs.
#include "core/draw/random.h"
#include "core/settings/settingsstore.h"
#include "gui/main/mainwindow.h"
#include "gui/qtdesktop.h"
#include "gui/settings/appearance.h"
#include "gui/shell/shell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Figures
{
    double median, min, max;
};

Figures summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// A photo-like picture: gradients and noise, so the JPEG is as costly to decode as a real one.
void writePhoto(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 28);
            line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255,
                           ((x + y) * 255 / (width + height)) & 255);
        }
    }
    if (!image.save(path, "JPEG", 90))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Resize steps between two client sizes, as a border drag gives them.
std::vector<double> resizeSteps(MainWindow* w, int steps)
{
    std::vector<double> out;
    const QSize base = w->size();
    for (int i = 0; i < steps; ++i) {
        const QSize next = base + QSize((i % 2) ? 0 : 7 + i % 13, (i % 2) ? 5 + i % 11 : 0);
        const double before = threadCpuMs();
        w->resize(next);
        QCoreApplication::processEvents();
        w->repaint();
        out.push_back(threadCpuMs() - before);
    }
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    // Headless, a desktop's 1920 × 1080 screen: the window fits on it, as it does on a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        QFile screen(dir.filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    }
    QApplication app(argc, argv);
    Appearance::registerFontSubstitutes();
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    writePhoto(photo, 4000, 3000);

    QtDesktop desktop;
    SettingsStore settings(dir.filePath(QStringLiteral("cqcx.ini")));
    TimeSeededRandom random([&desktop] { return desktop.msecsSinceMidnight(); });
    Shell shell(desktop, settings, random);
    MainWindow* w = shell.showMain();
    QCoreApplication::processEvents();

    constexpr int kSteps = 60;
    const Figures floor = summary(resizeSteps(w, kSteps));

    settings.save(SettingKey::BackgroundPicture, photo);
    const double before = threadCpuMs();
    w->resize(w->size() + QSize(1, 1));
    QCoreApplication::processEvents();
    w->repaint();
    const double first = threadCpuMs() - before;
    const std::vector<double> steps = resizeSteps(w, kSteps);
    const Figures unchanged = summary(steps);
    const auto slow = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms >= 16.0; });

    // What every resize cost when the photo was decoded whole each time.
    std::vector<double> whole;
    for (int i = 0; i < 5; ++i) {
        const double t = threadCpuMs();
        QImage image;
        image.load(photo);
        whole.push_back(threadCpuMs() - t);
    }
    const Figures wholeDecode = summary(whole);

    std::printf("resize, 12 MP JPEG background unchanged: median %.2f ms (min %.2f, max %.2f) CPU per step "
                "(below 16 ms)\n",
                unchanged.median, unchanged.min, unchanged.max);
    std::printf("resize steps of 16 ms or more: %d of %d\n", static_cast<int>(slow), kSteps);
    std::printf("resize, no background picture (floor): median %.2f ms (min %.2f, max %.2f); ratio %.2f\n",
                floor.median, floor.min, floor.max, unchanged.median / floor.median);
    std::printf("first showing of the picture (one scaled decoding): %.1f ms\n", first);
    std::printf("for comparison, decoding the whole photo: median %.1f ms (min %.1f, max %.1f)\n",
                wholeDecode.median, wholeDecode.min, wholeDecode.max);
    return 0;
}
