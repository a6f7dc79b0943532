#pragma once

// A clock and an echo client for tests of the update sequence and its window: a 5 s reachability
// check or a 150 s wait runs in no time, and no echo request leaves the process.

#include "update/EchoClient.h"
#include "update/WaitClock.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessel::testing {

class FakeClock : public WaitClock
{
public:
    std::int64_t nowMs() override { return now; }
    void pause(int ms) override { now += ms; }
    std::int64_t now = 0;
};

enum class Reply { Answer, Silence, NoOutcome, CannotResolve, Refused };

// Answers every request the same way, moving the clock as a real client would; during runs while a
// request is on its way (a window test clicks there).
class FakeEcho : public EchoClient
{
public:
    FakeEcho(FakeClock* clock, Reply reply, std::function<void()> during = {})
        : m_clock(clock), m_reply(reply), m_during(std::move(during))
    {
    }

    std::optional<int> echo(const QString& host) override
    {
        hosts->push_back(host);
        if (m_during)
            m_during();
        switch (m_reply) {
        case Reply::Answer:
            m_clock->now += 1;
            return 1052;
        case Reply::Silence:
            m_clock->now += 400;
            return 0;
        case Reply::NoOutcome:
            return std::nullopt;
        case Reply::CannotResolve:
            throw EchoError(EchoError::Kind::CannotResolve, QStringLiteral("not an address"));
        case Reply::Refused:
            throw EchoError(EchoError::Kind::Failure, QStringLiteral("raw sockets are not permitted"));
        }
        return std::nullopt;
    }

    // Shared, so that a test still reads it after a window has taken the client over.
    std::shared_ptr<std::vector<QString>> hosts = std::make_shared<std::vector<QString>>();

private:
    FakeClock* m_clock;
    Reply m_reply;
    std::function<void()> m_during;
};

} // namespace tessel::testing
