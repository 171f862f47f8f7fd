#pragma once

#include "core/draw/drawstate.h"

#include <QString>
#include <cstdint>
#include <optional>

class RandomSource;

// What the main window's selectors and marker say at the moment of a start, a roll step or a
// stop. The window reads its controls into this; the engine never sees a widget.
struct DrawSelection
{
    // Selected item of the group selector: 0 the whole pool, k group k, -1 none selected.
    int item = -1;
    // The group selector's text ("全部" for the whole pool, else the group's name).
    QString text;
    bool noRepeat = true;    // the repeat selector reads "不重复"
    bool automatic = false;  // the mode selector reads "自动"
    bool privileged = false; // the marker "*" is visible
};

// What a stop gives: the window shows `display` (when set), appends `line` (when not empty),
// shows `message` (when not empty) and, when `exhausted`, leaves 开始 idle and disabled.
struct DrawResult
{
    std::optional<QString> display;
    QString line;
    QString message;
    bool exhausted = false;
    // The data row the line names (DrawState::rowAt), 0 when none or a preset names no row.
    std::int32_t row = 0;
    // Whether this stop took the row out of play, so that an undo can put it back.
    bool tookOut = false;
};

// What a click on 开始 in the idle state leads to.
struct DrawStart
{
    enum class Kind
    {
        Refused,    // nothing starts; `message` says why
        SingleName, // the one name left is given at once: `message` announces it, `line` follows
        Rolling,    // the draw rolls; `display` is the first pick
    };
    Kind kind = Kind::Refused;
    QString message;
    QString display;
    QString line;
    std::int32_t row = 0; // SingleName: the data row given
    bool exhausted = false;
    bool armTimer = false; // automatic: count StopCountdown down once a second
    bool tookOut = true;   // SingleName: the name leaves its selection in either repeat mode
};

// Start, roll and stop of a draw on the shared DrawState. Plain logic: the window reads its
// controls into a DrawSelection, calls one of these and writes what comes back.
class DrawEngine final
{
public:
    DrawEngine(DrawState& state, RandomSource& random);

    static QString wholePoolText();
    static QString noRepeatText();
    static QString automaticText();

    // The text of the seconds box as a whole number 0..255, or nothing.
    static std::optional<std::uint8_t> parseSeconds(const QString& text);
    static QString secondsRefusal(const QString& text);

    // False while no name pool is there to draw from: no workbook imported, or one whose pool
    // holds no rows. The prompt to import comes up instead of a draw.
    bool canStart() const;

    // Starts a draw (the state's AutoStopSeconds already taken from the seconds box). The first
    // pick happens here, so every stop has a position of its own draw.
    DrawStart start(const DrawSelection& sel);
    // One roll step: re-seed, pick, and return the name to show.
    QString roll(const DrawSelection& sel);
    // A stop by the second click, with the privileged mode when the marker is visible.
    DrawResult stop(const DrawSelection& sel);
    // The automatic stop: always the rolled name, never the privileged mode.
    DrawResult autoStop(const DrawSelection& sel);
    // One second of the automatic stop; true when the countdown has run out.
    bool countdownTick();

    // The selection has nothing left to draw.
    bool exhausted(const DrawSelection& sel) const;
    // The message of the group selector when the picked selection has nothing left.
    std::optional<QString> exhaustedPick(const DrawSelection& sel) const;

private:
    int groupOf(const DrawSelection& sel) const;
    std::int32_t drawable(int k) const;
    void keepRollInRange(int k);
    void countStop(int k);
    // Takes the entry at a position of the selection out of play, from every pool it is in.
    void takeOut(int k, std::int32_t position);
    bool excluded(int k, std::int32_t position) const;
    bool exclusionSet() const;
    DrawResult finishRolled(const DrawSelection& sel, bool applyExclusion);
    std::optional<DrawResult> finishPreset(const DrawSelection& sel);
    DrawResult give(const DrawSelection& sel, const Entry& entry);

    DrawState& m_state;
    RandomSource& m_random;
};
