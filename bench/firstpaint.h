#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace bench {

// Runs the event loop until watched has had a paint event and window is exposed on the screen:
// the moment a user sees it.
inline void waitForFirstPaint(QWidget* window, QWidget* watched)
{
    struct PaintWatch final : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    watched->installEventFilter(&watch);
    while (!watch.painted || !window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    watched->removeEventFilter(&watch);
}

} // namespace bench
