#include "update/SendPing.h"

#include <exception>

namespace tessel {

PingOutcome Send_Ping(EchoClient& client, WaitClock& clock, const QString& host, const PingTiming& timing)
{
    PingOutcome outcome;
    PingResult& pingRes = outcome.pingRes;
    try {
        const std::int64_t t0 = clock.nowMs();
        int answered = 0;
        while (true) {
            const std::int64_t t = clock.nowMs();
            if (const std::optional<int> bytes = client.echo(host))
                pingRes = *bytes > 0 ? PingResult::Answered : PingResult::NotAnswered;
            // A client that reports late still gets its receive timeout before the request counts.
            do {
                clock.pause(timing.pauseMs);
            } while (pingRes == PingResult::NoneReported && clock.nowMs() - t <= timing.receiveTimeoutMs);
            if (pingRes == PingResult::Answered && ++answered >= timing.answersNeeded)
                break;
            if (clock.nowMs() - t0 > timing.totalMs)
                break;
        }
    } catch (const EchoError& e) {
        outcome.errorKind = e.kind();
        outcome.error = e.message();
        return outcome;
    } catch (const std::exception& e) {
        outcome.errorKind = EchoError::Kind::Failure;
        outcome.error = QString::fromLocal8Bit(e.what());
        return outcome;
    }
    outcome.reachable = pingRes == PingResult::Answered;
    return outcome;
}

QString joinAddress(const QString& p1, const QString& p2, const QString& p3, const QString& p4)
{
    return p1 + u'.' + p2 + u'.' + p3 + u'.' + p4;
}

} // namespace tessel
