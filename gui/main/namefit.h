#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

class QPaintDevice;

// How the display shows one name so that all of it is inside the box: at the set size when it
// fits on one line; else at the largest smaller size that fits on one line, down to a third of
// the set size; else on two lines, broken where the two halves are most even (at a space when
// the name has spaces), at the largest size, not above the set size, at which both lines fit
// side by side and one above the other.
struct NameFit
{
    double points = 0;
    QString text; // the name, with one "\n" when it is shown on two lines

    friend bool operator==(const NameFit&, const NameFit&) = default;
};

// font: the display's font at its set size; box: the inside of the display in pixels; device:
// where the text is drawn (its resolution decides the metrics), the screen when null.
NameFit fitName(const QFont& font, const QSize& box, const QString& name,
                const QPaintDevice* device = nullptr);

// fitName with a memory per name: a roll shows the same names again and again, so each is
// measured once for a given font and box.
class NameFitter final
{
public:
    NameFit fit(const QFont& font, const QSize& box, const QString& name,
                const QPaintDevice* device = nullptr);

private:
    QFont m_font;
    QSize m_box;
    const QPaintDevice* m_device = nullptr;
    QHash<QString, NameFit> m_cache;
};
