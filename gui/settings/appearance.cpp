#include "gui/settings/appearance.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace {

const char* const kColourProperty = "colourValue";

// Windows system colour index -> the closest palette role.
QPalette::ColorRole roleOf(int index, QPalette::ColorGroup* group)
{
    *group = QPalette::Active;
    switch (index) {
    case 1:
        return QPalette::Window; // desktop
    case 2:
    case 3:
        return QPalette::Highlight; // caption bars
    case 4:
        return QPalette::Window; // menu
    case 5:
        return QPalette::Base; // window
    case 6:
        return QPalette::Shadow; // window frame
    case 7:
        return QPalette::WindowText; // menu text
    case 8:
        return QPalette::Text; // window text
    case 9:
        return QPalette::HighlightedText; // caption text
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 15:
        return QPalette::Button; // button face
    case 16:
        return QPalette::Dark; // button shadow
    case 17:
        *group = QPalette::Disabled;
        return QPalette::Text; // grey text
    case 18:
        return QPalette::ButtonText;
    case 19:
        return QPalette::WindowText; // inactive caption text
    case 20:
        return QPalette::Light; // button highlight
    case 21:
        return QPalette::Shadow; // 3D dark shadow
    case 22:
        return QPalette::Midlight; // 3D light
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    case 26:
        return QPalette::Link; // hot light
    default:
        return QPalette::Window;
    }
}

// Keeps the controls that show a system colour in step with the desktop's colour scheme: when the
// application palette changes, their colours are looked up again. Qt tells only the application
// object, so the filter sits there and lets every event pass.
class SystemColourFollower final : public QObject
{
public:
    static void ensureInstalled()
    {
        static QPointer<SystemColourFollower> instance;
        if (!instance && qApp) {
            instance = new SystemColourFollower(qApp);
            qApp->installEventFilter(instance);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange && watched == qApp) {
            for (QWidget* control : QApplication::allWidgets()) {
                const QVariant v = control->property(kColourProperty);
                if (v.isValid() && (static_cast<std::uint32_t>(v.toInt()) & 0x80000000u))
                    Appearance::setColourValue(control, v.toInt());
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

namespace Appearance {

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("楷体"),
                               {QStringLiteral("AR PL UKai CN"), QStringLiteral("AR PL UKai TW")});
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW")});
    QFont::insertSubstitutions(QStringLiteral("华文彩云"),
                               {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("AR PL UKai CN")});
    QFont::insertSubstitutions(QStringLiteral("华文仿宋"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Micro Hei")});
}

QColor resolveColour(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits & 0x80000000u) {
        QPalette::ColorGroup group;
        const QPalette::ColorRole role = roleOf(static_cast<int>(bits & 0xFFu), &group);
        return QApplication::palette().color(group, role);
    }
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                  static_cast<int>((bits >> 16) & 0xFF));
}

std::int32_t rgbValue(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) |
                                     (static_cast<std::uint32_t>(c.green()) << 8) |
                                     (static_cast<std::uint32_t>(c.blue()) << 16));
}

std::int32_t colourValue(const QWidget* control)
{
    const QVariant v = control->property(kColourProperty);
    if (v.isValid())
        return v.toInt();
    return rgbValue(control->palette().color(control->foregroundRole()));
}

void setColourValue(QWidget* control, std::int32_t value)
{
    control->setProperty(kColourProperty, value);
    if (static_cast<std::uint32_t>(value) & 0x80000000u)
        SystemColourFollower::ensureInstalled();
    QPalette pal = control->palette();
    const QColor colour = resolveColour(value);
    pal.setColor(QPalette::Text, colour);
    // A text box with scroll bars paints its text in the text colour alone; the other roles would
    // pass on to its scroll bars and colour their arrows.
    if (!qobject_cast<QAbstractScrollArea*>(control)) {
        pal.setColor(QPalette::WindowText, colour);
        pal.setColor(QPalette::ButtonText, colour);
    }
    control->setPalette(pal);
}

void applyFontSpec(QWidget* control, const FontSpec& fontSpec)
{
    QFont font = control->font();
    font.setFamily(fontSpec.name);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setPointSizeF(fontSpec.size);
    control->setFont(font);
    setColourValue(control, fontSpec.colour);
}

} // namespace Appearance
