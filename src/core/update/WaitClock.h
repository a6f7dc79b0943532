#pragma once

#include <QElapsedTimer>

#include <cstdint>
#include <functional>

namespace tessel {

// Time source and pause of the update's waiting loops; tests drive them with a fake so a 5 s
// check or a 150 s wait runs in milliseconds.
class WaitClock
{
public:
    virtual ~WaitClock() = default;
    // Milliseconds on a monotonic scale.
    virtual std::int64_t nowMs() = 0;
    // Waits about ms milliseconds; a window's clock also lets the window process its events here.
    virtual void pause(int ms) = 0;
};

// The real clock: a monotonic timer, and a sleep followed by an optional hook (the window pumps its
// events in it).
class SteadyClock : public WaitClock
{
public:
    explicit SteadyClock(std::function<void()> afterPause = {});
    std::int64_t nowMs() override;
    void pause(int ms) override;

private:
    QElapsedTimer m_timer;
    std::function<void()> m_afterPause;
};

} // namespace tessel
