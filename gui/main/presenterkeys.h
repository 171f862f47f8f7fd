#pragma once

#include <Qt>

// The keys that act as a click on 开始/停止 wherever the focus is in the main window: what a
// presentation clicker sends (PageDown, PageUp) and the keys a presenter reaches for (Space,
// Enter, Right, Down). Where the caret stands in a text (the drawn list, the seconds box) Space,
// Enter and the arrows keep their ordinary meaning; the page keys never do.
namespace PresenterKeys {

enum class Focus
{
    Elsewhere,
    Text, // the drawn list or the seconds box
};

// A held key repeats: only the first press counts, so a draw does not start and stop at once.
// Keys with Ctrl, Alt, Shift or Meta keep their ordinary meaning.
bool startsOrStops(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, Focus focus);

} // namespace PresenterKeys
