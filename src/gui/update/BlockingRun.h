#pragma once

#include "update/StartProgram.h"
#include "update/WaitClock.h"

#include <QObject>

#include <memory>

namespace tessel::gui {

// A clock whose pause lets the program's windows process their pending events.
std::unique_ptr<WaitClock> makeEventPumpClock();

// While it lives, the program's windows repaint and keep their timers, but the user's keys, clicks
// and window closes are dropped (not merely deferred: a click on "update" must not replay later).
class UserInputBlocker : public QObject
{
    Q_OBJECT
public:
    UserInputBlocker();
    ~UserInputBlocker() override;
    UserInputBlocker(const UserInputBlocker&) = delete;
    UserInputBlocker& operator=(const UserInputBlocker&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Start_Program as the windows use it: runs the program and waits for it, up to limitMs, with the
// windows repainting and the user's input dropped.
ProgramRun runProgramBlockingInput(const QString& program, const QString& parameters, bool hidden,
                                   std::int64_t limitMs = ProgramTimeLimitMs);

} // namespace tessel::gui
