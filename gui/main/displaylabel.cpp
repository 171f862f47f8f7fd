/*
 * Paints the label's text as the fitter reports it, falling back to the ordinary label paint when
 * fitting changes nothing, so the set text and font are never modified.
 */
#include "gui/main/displaylabel.h"

#include <QPainter>

DisplayLabel::DisplayLabel(QWidget* parent) : QLabel(parent)
{
    // Names are shown as typed: a name that looks like markup is no markup.
    setTextFormat(Qt::PlainText);
}

NameFit DisplayLabel::shownAs() const
{
    return m_fitter.fit(font(), contentsRect().size(), text(), this);
}

void DisplayLabel::paintEvent(QPaintEvent* event)
{
    const NameFit fit = shownAs();
    // Only an exact match of both text and size takes the ordinary path; any shrink or line break
    // is drawn by hand with a resized copy of the font.
    if (fit.text == text() && fit.points == font().pointSizeF()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont smaller = font();
    smaller.setPointSizeF(fit.points);
    painter.setFont(smaller);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), fit.text);
}
