#pragma once

#include "gui/info/infopage.h"

#include <QStringList>

class Desktop;
class QLabel;
class QPushButton;

// The about window "about": title, version, description, the warning, and a button that starts
// the system's information tool.
class AboutWindow final : public InfoPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutWindow)
public:
    explicit AboutWindow(Desktop& desktop, QWidget* parent = nullptr);

    // "版本 " and major.minor.revision of a version text: its first, second and fourth
    // number ("1.5.0.14" gives 1.5.14); a three-part version keeps all three. Missing numbers
    // count as 0.
    static QString versionText(const QString& version);

    void onOkClicked();
    void onSystemInfoClicked();

    QLabel* emblemImage;
    QLabel* titleLabel;
    QLabel* versionLabel;
    QLabel* descriptionLabel;
    QLabel* warningLabel;
    QLabel* disclaimerLabel;
    QPushButton* okButton;
    QPushButton* systemInfoButton;

protected:
    // Esc and the close box act as the OK button.
    void reject() override;

private:
    void load();

    Desktop& m_desktop;
};
