#pragma once

#include <QLabel>
#include <QString>

// The label beside a control names it: a screen reader reads the control under that name, and
// the label points to the control (its buddy), also for the keyboard.
inline void nameByLabel(QLabel* label, QWidget* control, const QString& name)
{
    label->setBuddy(control);
    control->setAccessibleName(name);
}
