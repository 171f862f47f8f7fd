/*
 * Runs a draw on the shared DrawState, with a selection read from the window. start checks how
 * much the selection has left: nothing refuses, one hands over that single name at once, and more
 * starts a roll. roll picks a 1-based position inside the remaining prefix of the whole pool or of
 * group k. stop and autoStop settle that position into a DrawResult, and under "不重复" they take the
 * entry out through DrawState, which shrinks the remaining counts. With the marker visible, a stop
 * first counts itself in GroupDrawCount, may give a preset entry in place of the rolled one, and
 * rerolls away from excluded entries. Each method that picks at random reseeds the RandomSource
 * first.
 */
#include "core/draw/drawengine.h"

#include "core/draw/random.h"

#include <algorithm>
#include <vector>

namespace {

QString exhaustedMessage(const QString& groupText)
{
    return QStringLiteral("您所选择的组别【") + groupText + QStringLiteral("】已经全部抽过了！");
}

// Everyone left in the selection is on the exclusion list.
QString nobodyLeftMessage(const QString& groupText)
{
    return QStringLiteral("您所选择的组别【") + groupText +
           QStringLiteral("】剩下的名单都在排除名单中，本次没有抽出任何人！");
}

// The result line's form: lineOf("组1", "姓名3") gives "组1:姓名3". Group selections pass the selector's
// text and the whole pool passes the row's own group.
QString lineOf(const QString& group, const QString& name)
{
    return group + QLatin1Char(':') + name;
}

// This PresetMode value makes presets follow the stop count in list order; any other value gives
// them at random.
bool listOrder(const DrawState& s)
{
    return s.PresetMode == QStringLiteral("顺序抽选");
}

} // namespace

DrawEngine::DrawEngine(DrawState& state, RandomSource& random) : m_state(state), m_random(random) {}

QString DrawEngine::wholePoolText()
{
    return QStringLiteral("全部");
}

QString DrawEngine::noRepeatText()
{
    return QStringLiteral("不重复");
}

QString DrawEngine::automaticText()
{
    return QStringLiteral("自动");
}

// Accepts only one to three ASCII digits once trimmed, so signs, inner spaces and non-ASCII digits
// all fail. " 12 " gives 12 and "007" gives 7, while "256" passes the length check but fails the
// range check.
std::optional<std::uint8_t> DrawEngine::parseSeconds(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    int value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

QString DrawEngine::secondsRefusal(const QString& text)
{
    return QStringLiteral("自动停止的最大秒数必须是0到255之间的整数，现在填的是【") + text +
           QStringLiteral("】，请改正后再点击开始！");
}

bool DrawEngine::canStart() const
{
    return !m_state.WorkbookPath.isEmpty() && !m_state.NamePool.empty();
}

// Group k for a selected item k that names a group, else the whole pool. The item decides, never
// the text: a group may itself be called "全部".
int DrawEngine::groupOf(const DrawSelection& sel) const
{
    // A selection of none (-1), or an item past the last group, falls back to 0, the whole pool.
    return sel.item >= 1 && sel.item <= m_state.groupCount() ? sel.item : 0;
}

// The count of entries still in play: positions 1..this count of the pool or group are drawable,
// and those behind them are taken out.
std::int32_t DrawEngine::drawable(int k) const
{
    if (k >= 1)
        return m_state.GroupRemaining[k - 1];
    return m_state.PoolRemaining;
}

DrawStart DrawEngine::start(const DrawSelection& sel)
{
    DrawStart out;
    const int k = groupOf(sel);
    const std::int32_t left = drawable(k);
    if (left <= 0) {
        // The exhaustion check keeps 开始 disabled here; refuse rather than read an empty pool.
        out.message = exhaustedMessage(sel.text);
        out.exhausted = true;
        return out;
    }
    if (left == 1) {
        // The last name of a manual draw with the marker on is still checked against the
        // exclusion list, as a stop would check it.
        if (sel.privileged && !sel.automatic && exclusionSet() && excluded(k, 1)) {
            out.message = nobodyLeftMessage(sel.text);
            return out;
        }
        // With one entry left it sits at position 1, so no pick is needed.
        out.kind = DrawStart::Kind::SingleName;
        out.row = m_state.rowAt(k, 1);
        QString name;
        if (k >= 1) {
            name = m_state.GroupPool[k - 1][0];
            out.line = lineOf(sel.text, name);
        } else {
            const Entry& row = m_state.NamePool[0];
            name = row.name;
            out.line = lineOf(row.group, row.name);
        }
        // It leaves this selection in either repeat mode; under "不重复" every pool it is in.
        if (sel.noRepeat)
            takeOut(k, 1);
        else if (k >= 1)
            --m_state.GroupRemaining[k - 1];
        else
            --m_state.PoolRemaining;
        out.message = QStringLiteral("您所选择的组别【") + sel.text +
                      QStringLiteral("】只剩最后一个了，抽中者为：") + name;
        out.display = name;
        out.exhausted = true;
        return out;
    }
    out.kind = DrawStart::Kind::Rolling;
    // An automatic draw gets a random countdown length in StopCountdown, and countdownTick then
    // counts it down once a second.
    if (sel.automatic) {
        m_random.reseed();
        m_state.StopCountdown = static_cast<std::uint8_t>(m_random.position(m_state.AutoStopSeconds));
        out.armTimer = true;
    }
    // The first roll step runs here, so RollIndex belongs to this draw before any stop reads it.
    out.display = roll(sel);
    return out;
}

// For the whole pool the same step also draws PresetRollIndex from PresetCount, which finishPreset
// uses in random order.
QString DrawEngine::roll(const DrawSelection& sel)
{
    m_random.reseed();
    const int k = groupOf(sel);
    if (k >= 1) {
        m_state.RollIndex = m_random.position(m_state.GroupRemaining[k - 1]);
        keepRollInRange(k);
        return m_state.GroupPool[k - 1][m_state.RollIndex - 1];
    }
    m_state.RollIndex = m_random.position(m_state.PoolRemaining);
    m_state.PresetRollIndex = m_random.position(m_state.PresetCount);
    keepRollInRange(0);
    // An empty pool yields an empty name instead of indexing.
    if (m_state.NamePool.empty())
        return {};
    return m_state.NamePool[m_state.RollIndex - 1].name;
}

// A position inside the selection: a pool rebuilt or a preset list replaced while a draw rolls
// must not make a stop read outside it.
void DrawEngine::keepRollInRange(int k)
{
    // Bounds against the full pool or group size and not the remaining count, so RollIndex 5 in a
    // pool of 3 becomes 1; finishRolled checks against the remaining count.
    const auto size = k >= 1 ? static_cast<std::int32_t>(m_state.GroupPool[k - 1].size())
                             : static_cast<std::int32_t>(m_state.NamePool.size());
    if (m_state.RollIndex < 1 || m_state.RollIndex > size)
        m_state.RollIndex = 1;
}

void DrawEngine::countStop(int k)
{
    // Whole-pool stops are counted in the first slot, which is the slot finishPreset reads for the
    // whole pool in list order.
    const int slot = k >= 1 ? k : 1;
    // The vector grows when it is too short, so a count vector that was never sized still works.
    if (static_cast<int>(m_state.GroupDrawCount.size()) < slot)
        m_state.GroupDrawCount.resize(static_cast<std::size_t>(slot), 0);
    ++m_state.GroupDrawCount[static_cast<std::size_t>(slot - 1)];
}

bool DrawEngine::exclusionSet() const
{
    return m_state.ExcludeCount != 0 && !m_state.ExcludeList.empty();
}

// When the position maps to a data row, the row leaves both the pool and its group. Without a row
// (0), only the position leaves the current selection.
void DrawEngine::takeOut(int k, std::int32_t position)
{
    if (const std::int32_t row = m_state.rowAt(k, position); row >= 1)
        m_state.TakeOutRow(row);
    else if (k >= 1)
        m_state.RemoveFromGroup(k, position);
    else
        m_state.RemoveFromPool(position);
}

bool DrawEngine::excluded(int k, std::int32_t position) const
{
    // Group selections compare with the group's own name; the whole pool compares with the row's
    // group.
    const QString& group = k >= 1 ? m_state.GroupIndex[k - 1] : m_state.NamePool[position - 1].group;
    const QString& name =
        k >= 1 ? m_state.GroupPool[k - 1][position - 1] : m_state.NamePool[position - 1].name;
    // Only the first ExcludeCount entries of the list count, and a negative count counts as none.
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(m_state.ExcludeCount, 0)),
                                             m_state.ExcludeList.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& e = m_state.ExcludeList[i];
        if (SameIgnoringSpaces(e.name, name) && SameIgnoringSpaces(e.group, group))
            return true;
    }
    return false;
}

DrawResult DrawEngine::finishRolled(const DrawSelection& sel, bool applyExclusion)
{
    DrawResult out;
    const int k = groupOf(sel);
    std::int32_t left = drawable(k);
    if (left <= 0)
        return out;
    // Entries taken out since the last roll step can leave RollIndex past the remaining count, so
    // a fresh pick is made within it.
    if (m_state.RollIndex < 1 || m_state.RollIndex > left) {
        m_random.reseed();
        m_state.RollIndex = m_random.position(left);
    }
    // An excluded pick is replaced at random among the positions that are not excluded. For
    // example, with 4 left and positions 2 and 3 excluded, open is {1,4}, and position(2) = 2
    // gives RollIndex 4.
    if (applyExclusion && exclusionSet() && excluded(k, m_state.RollIndex)) {
        std::vector<std::int32_t> open;
        for (std::int32_t p = 1; p <= left; ++p)
            if (!excluded(k, p))
                open.push_back(p);
        // The display is set to an empty string so the window clears the name, and nothing leaves
        // play.
        if (open.empty()) {
            out.display = QString();
            out.message = nobodyLeftMessage(sel.text);
            return out;
        }
        m_random.reseed();
        m_state.RollIndex =
            open[static_cast<std::size_t>(m_random.position(static_cast<std::int32_t>(open.size())) - 1)];
    }
    if (k >= 1) {
        const QString name = m_state.GroupPool[k - 1][m_state.RollIndex - 1];
        out.display = name;
        out.line = lineOf(sel.text, name);
    } else {
        const Entry& row = m_state.NamePool[m_state.RollIndex - 1];
        out.display = row.name;
        out.line = lineOf(row.group, row.name);
    }
    out.row = m_state.rowAt(k, m_state.RollIndex);
    out.tookOut = sel.noRepeat;
    // Under the repeat mode the entry stays in play and can come up again.
    if (sel.noRepeat)
        takeOut(k, m_state.RollIndex);
    return out;
}

// Gives a preset entry instead of the rolled name. The entry is the pool row it names when there
// is one (shown as the pool has it); under "不重复" that row leaves every pool it is still in, and
// nobody else leaves in its place.
DrawResult DrawEngine::give(const DrawSelection& sel, const Entry& entry)
{
    DrawResult out;
    const int k = groupOf(sel);
    // FindPoolRow prefers a matching row still in play; otherwise it returns one already drawn, or
    // nothing.
    const std::optional<std::int32_t> row = m_state.FindPoolRow(entry.group, entry.name);
    const Entry& shown = row ? m_state.rowEntry(*row) : entry;
    out.display = shown.name;
    out.line = lineOf(k >= 1 ? sel.text : shown.group, shown.name);
    out.row = row.value_or(0);
    // True only when the row was still in some pool, so an undo puts back only what this stop
    // removed.
    out.tookOut = sel.noRepeat && row && (m_state.RowInPool(*row) || m_state.RowInGroup(*row));
    if (sel.noRepeat && row)
        m_state.TakeOutRow(*row);
    return out;
}

// The preset entry this stop gives, if any. List order follows the stop count of the selection
// (GroupDrawCount); random order gives each entry in play once and then takes it out of play.
std::optional<DrawResult> DrawEngine::finishPreset(const DrawSelection& sel)
{
    DrawState& s = m_state;
    // Entries behind PresetCount were already given in random order, since RemovePresetEntry swaps
    // each one past the count.
    const std::int32_t inPlay =
        std::min<std::int32_t>(s.PresetCount, static_cast<std::int32_t>(s.PresetList.size()));
    if (inPlay <= 0)
        return std::nullopt;
    const int k = groupOf(sel);

    if (k == 0) {
        if (listOrder(s)) {
            // stop runs countStop before this, so c counts the current stop: the first stop gives
            // entry 1. With 3 presets the fourth stop finds c = 4 > 3 and falls back to the rolled
            // name.
            const std::int32_t c = s.GroupDrawCount.empty() ? 0 : s.GroupDrawCount[0];
            if (c < 1 || c > inPlay)
                return std::nullopt;
            return give(sel, s.PresetList[static_cast<std::size_t>(c - 1)]);
        }
        // This reuses the index drawn by the last roll step and draws again when removals have
        // left it out of range.
        std::int32_t e = s.PresetRollIndex;
        if (e < 1 || e > inPlay) {
            m_random.reseed();
            e = m_random.position(inPlay);
        }
        // A copy, because RemovePresetEntry swaps list entries and a reference would then name
        // another entry.
        const Entry entry = s.PresetList[static_cast<std::size_t>(e - 1)];
        s.RemovePresetEntry(e);
        return give(sel, entry);
    }

    // Positions of the presets in play whose group matches this group's name, ignoring spaces.
    std::vector<std::int32_t> ofGroup;
    for (std::int32_t e = 1; e <= inPlay; ++e)
        if (SameIgnoringSpaces(s.PresetList[static_cast<std::size_t>(e - 1)].group, s.GroupIndex[k - 1]))
            ofGroup.push_back(e);
    if (ofGroup.empty())
        return std::nullopt;
    if (listOrder(s)) {
        // countStop in stop has already sized GroupDrawCount to at least k. The c-th stop of group
        // k gives the group's c-th preset.
        const std::int32_t c = s.GroupDrawCount[static_cast<std::size_t>(k - 1)];
        if (c < 1 || c > static_cast<std::int32_t>(ofGroup.size()))
            return std::nullopt;
        return give(sel,
                    s.PresetList[static_cast<std::size_t>(ofGroup[static_cast<std::size_t>(c - 1)] - 1)]);
    }
    // Group selections draw among their own presets and ignore PresetRollIndex.
    m_random.reseed();
    const std::int32_t e =
        ofGroup[static_cast<std::size_t>(m_random.position(static_cast<std::int32_t>(ofGroup.size())) - 1)];
    const Entry entry = s.PresetList[static_cast<std::size_t>(e - 1)];
    s.RemovePresetEntry(e);
    return give(sel, entry);
}

DrawResult DrawEngine::stop(const DrawSelection& sel)
{
    DrawResult out;
    // Without the marker the stop is not counted, no preset applies, and exclusion is not checked.
    if (!sel.privileged) {
        out = finishRolled(sel, false);
    } else {
        // Counting first lets list order see this stop.
        countStop(groupOf(sel));
        if (auto preset = finishPreset(sel))
            out = *preset;
        else
            out = finishRolled(sel, true);
    }
    // This is computed after any take-out, so taking the last name reports the selection as
    // exhausted.
    out.exhausted = exhausted(sel);
    return out;
}

DrawResult DrawEngine::autoStop(const DrawSelection& sel)
{
    DrawResult out = finishRolled(sel, false);
    out.exhausted = exhausted(sel);
    return out;
}

// The count saturates at 0, so once it has run out every later tick returns true; a countdown of 0
// ends on the first tick.
bool DrawEngine::countdownTick()
{
    if (m_state.StopCountdown > 0)
        --m_state.StopCountdown;
    return m_state.StopCountdown == 0;
}

bool DrawEngine::exhausted(const DrawSelection& sel) const
{
    return drawable(groupOf(sel)) <= 0;
}

std::optional<QString> DrawEngine::exhaustedPick(const DrawSelection& sel) const
{
    const int k = groupOf(sel);
    if (drawable(k) > 0)
        return std::nullopt;
    // The whole pool is named by wholePoolText and not by the selector's text.
    return exhaustedMessage(k >= 1 ? sel.text : wholePoolText());
}
