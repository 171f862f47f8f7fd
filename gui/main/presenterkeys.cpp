/*
 * Decides whether a key press counts as a click on 开始/停止: an auto-repeat or any modifier rejects
 * it, while the keypad flag is ignored so keypad Enter still counts. The page keys count in any
 * focus; Space, Enter, Right and Down count only outside text.
 */
#include "gui/main/presenterkeys.h"

namespace PresenterKeys {

bool startsOrStops(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, Focus focus)
{
    if (autoRepeat || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        return true;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return focus != Focus::Text;
    default:
        return false;
    }
}

} // namespace PresenterKeys
