#pragma once

#include "update/EchoClient.h"
#include "update/WaitClock.h"

#include <QString>

namespace tessel {

// Outcome of one echo request, with the numbers the update window's ping_res has always held.
enum class PingResult { NoneReported = 0, Answered = 1, NotAnswered = 2 };

// Outcome of the reachability check.
struct PingOutcome
{
    bool reachable = false;
    // Outcome of the last echo request.
    PingResult pingRes = PingResult::NoneReported;
    // Set when the check ended on an error.
    std::optional<EchoError::Kind> errorKind;
    QString error;
};

// Timing of the check; tests keep the defaults and run them on a fake clock.
struct PingTiming
{
    int receiveTimeoutMs = 400;
    int pauseMs = 10;
    int totalMs = 5000;
    int answersNeeded = 2;
};

// Sends echo requests to host until it has answered twice or about 5 s have passed. The
// outcome of each request replaces the previous one, so the result is that of the last request:
// a device that answers once and then falls silent is refused. Any error ends the check at once.
PingOutcome Send_Ping(EchoClient& client, WaitClock& clock, const QString& host, const PingTiming& timing = {});

// The device's address as the window's four boxes give it: their texts joined with dots, as typed.
QString joinAddress(const QString& p1, const QString& p2, const QString& p3, const QString& p4);

} // namespace tessel
