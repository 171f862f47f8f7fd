#pragma once

#include "gui/main/namefit.h"

#include <QLabel>

// The display box: a label that shows every name whole. A name that does not fit at the
// label's font is drawn smaller or on two lines (fitName); the label's text and font stay what
// was set, so whoever reads them (the settings window, the draw) sees the set values.
class DisplayLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayLabel)
public:
    explicit DisplayLabel(QWidget* parent = nullptr);

    // How the current text is drawn at the current size and font.
    NameFit shownAs() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable NameFitter m_fitter;
};
