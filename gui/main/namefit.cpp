/*
 * Fits a name into the display box by trying font sizes in quarter-point steps: fitName keeps the
 * set size when the name already fits on one line, then looks for a one-line size no smaller than
 * a third of the set size, then splits the name in two and looks for a size down to one point.
 * largestFitting starts from a size scaled by how much the text overflows and walks a step at a
 * time up or down from it. NameFitter keeps fitName's answers per name and drops them whenever the
 * font, box or device changes.
 */
#include "gui/main/namefit.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Sizes are tried in steps of a quarter point, the finest step the display shows apart.
constexpr double kStep = 0.25;
// The lower bound of the two-line search, and the size returned when no two-line size fits.
constexpr double kSmallest = 1.0;

QFont at(QFont font, double points)
{
    font.setPointSizeF(points);
    return font;
}

QFontMetricsF metrics(const QFont& font, const QPaintDevice* device)
{
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// Rounds down to a multiple of kStep, e.g. 13.37 / 0.25 = 53.48, floor 53, times 0.25 gives 13.25.
double floorToStep(double points)
{
    return std::floor(points / kStep) * kStep;
}

struct Lines
{
    QString first, second;
    QString text() const { return second.isNull() ? first : first + u'\n' + second; }
};

// One line is checked only for width. Two lines need the wider line within the box width, and the
// next line's spacing plus one line height within the box height.
bool fits(const QFont& font, const QPaintDevice* device, const QSizeF& box, const Lines& lines)
{
    const QFontMetricsF fm = metrics(font, device);
    if (lines.second.isNull())
        return fm.horizontalAdvance(lines.first) <= box.width();
    return std::max(fm.horizontalAdvance(lines.first), fm.horizontalAdvance(lines.second)) <= box.width() &&
           fm.lineSpacing() + fm.height() <= box.height();
}

// The largest size in floor..cap at which the lines fit, or nothing. Widths grow nearly in
// proportion with the size, so the search starts at a guess scaled from the set size and
// measures only a step or two on either side of it.
std::optional<double> largestFitting(const QFont& font, const QPaintDevice* device, const QSizeF& box,
                                     const Lines& lines, double guess, double floor, double cap)
{
    auto fitsAt = [&](double points) { return fits(at(font, points), device, box, lines); };
    // A guess that fits is raised while the next step still fits; a guess that does not fit is
    // lowered until a size fits, and nothing is returned below floor.
    double points = std::clamp(guess, floor, cap);
    if (fitsAt(points)) {
        while (points + kStep <= cap && fitsAt(points + kStep))
            points += kStep;
        return points;
    }
    for (points -= kStep; points >= floor; points -= kStep)
        if (fitsAt(points))
            return points;
    return std::nullopt;
}

double proportionalGuess(double setPoints, double measured, double room)
{
    // Example: set 36 points, measured 600 px, room 400 px gives 36 * 400 / 600 = 24 points. A
    // zero measure keeps the set size.
    return measured > 0 ? floorToStep(setPoints * room / measured) : setPoints;
}

// The break that makes the longer of the two lines shortest: at a space when the name has one
// (the space is dropped), else between any two characters.
Lines twoLines(const QString& name, const QFontMetricsF& fm)
{
    std::vector<qsizetype> breaks;
    // Trimming means leading or trailing spaces alone do not make a space break, and the loop
    // skips the first and last index so neither half starts out empty.
    const bool bySpaces = name.trimmed().contains(u' ');
    if (bySpaces) {
        for (qsizetype i = 1; i + 1 < name.size(); ++i)
            if (name[i] == u' ')
                breaks.push_back(i);
    } else {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
        // Grapheme boundaries keep combined characters together; the end of the text is not a
        // break, and the loop ends when the finder returns -1.
        for (qsizetype b = finder.toNextBoundary(); b > 0 && b < name.size(); b = finder.toNextBoundary())
            breaks.push_back(b);
    }
    // A name of one grapheme has no break, so it comes back as one line and text() gives the name
    // unchanged.
    if (breaks.empty())
        return {name, QString()};
    Lines best;
    double bestWidth = -1;
    for (const qsizetype b : breaks) {
        // With spaces the half after the break starts past the space, and both halves are trimmed
        // so runs of spaces do not count toward the width.
        Lines lines{name.left(b), name.mid(bySpaces ? b + 1 : b)};
        if (bySpaces) {
            lines.first = lines.first.trimmed();
            lines.second = lines.second.trimmed();
        }
        const double width = std::max(fm.horizontalAdvance(lines.first), fm.horizontalAdvance(lines.second));
        // Only a strictly narrower split replaces the best, so among equal widths the earliest
        // break wins.
        if (bestWidth < 0 || width < bestWidth) {
            bestWidth = width;
            best = lines;
        }
    }
    return best;
}

} // namespace

NameFit fitName(const QFont& font, const QSize& box, const QString& name, const QPaintDevice* device)
{
    const double set = font.pointSizeF();
    const QSizeF room(box);
    const QFontMetricsF fm = metrics(font, device);
    const Lines one{name, QString()};
    const double width = fm.horizontalAdvance(name);
    // Returns the set size unchanged when the name fits, when the set size is not positive, or
    // when the name is empty.
    if (width <= room.width() || set <= 0 || name.isEmpty())
        return {set, name};

    const double third = set / 3;
    if (const auto points =
            largestFitting(font, device, room, one, proportionalGuess(set, width, room.width()), third, set))
        return {*points, name};

    const Lines two = twoLines(name, fm);
    const double longer = std::max(fm.horizontalAdvance(two.first), fm.horizontalAdvance(two.second));
    const double byWidth = proportionalGuess(set, longer, room.width());
    // The smaller of the width-based and height-based guesses starts the search near the tighter
    // of the two limits.
    const double byHeight = proportionalGuess(set, fm.lineSpacing() + fm.height(), room.height());
    if (const auto points =
            largestFitting(font, device, room, two, std::min(byWidth, byHeight), kSmallest, set))
        return {*points, two.text()};
    // When no size down to one point fits, the two lines are still returned at one point.
    return {kSmallest, two.text()};
}

NameFit NameFitter::fit(const QFont& font, const QSize& box, const QString& name, const QPaintDevice* device)
{
    // The stored results hold for one font, box and device only; the device is compared by
    // pointer.
    if (font != m_font || box != m_box || device != m_device) {
        m_cache.clear();
        m_font = font;
        m_box = box;
        m_device = device;
    }
    if (const auto it = m_cache.constFind(name); it != m_cache.constEnd())
        return *it;
    const NameFit fitted = fitName(font, box, name, device);
    m_cache.insert(name, fitted);
    return fitted;
}
