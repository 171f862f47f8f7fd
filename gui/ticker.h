#pragma once

#include <QObject>

// A repeating timer as the windows see it. Production ticks on a QTimer; tests get a ticker
// that never fires on its own and call fire() instead, so no test waits for real seconds.
class Ticker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Interval in milliseconds; a ticker fires only while enabled with an interval above 0.
    virtual void setInterval(int ms)
    {
        m_interval = ms;
        update();
    }
    int interval() const { return m_interval; }
    virtual void setEnabled(bool on)
    {
        m_enabled = on;
        update();
    }
    bool isEnabled() const { return m_enabled; }
    bool isRunning() const { return m_enabled && m_interval > 0; }

    // Delivers one tick now, as the timer would.
    void fire() { Q_EMIT tick(); }

Q_SIGNALS:
    void tick();

protected:
    virtual void update() {}

private:
    int m_interval = 0;
    bool m_enabled = false;
};
