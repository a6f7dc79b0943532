#include "update/WaitClock.h"

#include <QThread>

namespace tessel {

SteadyClock::SteadyClock(std::function<void()> afterPause) : m_afterPause(std::move(afterPause))
{
    m_timer.start();
}

std::int64_t SteadyClock::nowMs()
{
    return m_timer.elapsed();
}

void SteadyClock::pause(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
    if (m_afterPause)
        m_afterPause();
}

} // namespace tessel
