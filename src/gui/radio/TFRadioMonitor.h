#pragma once

#include "enocean/TDevice_EnOcean.h"
#include "gui/widgets/DialogBase.h"
#include "radio/Esp3.h"
#include "radio/TelegramDecoder.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <vector>

class QLabel;
class QTreeWidget;

namespace tessel {
struct AppValues;
struct RadioTelegram;
} // namespace tessel

namespace tessel::gui {

class FlatButton;
class RadioPortBar;

// "Monitor": the live telegrams, decoded for the devices of the access window as they stand (saved or
// not), with pause, clear and saving the capture as the frames came, for tessel-cli decode.
class TFRadioMonitor : public DialogBase
{
    Q_OBJECT
public:
    using PathChooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    TFRadioMonitor(AppValues& values, const TDeviceList& devices, QWidget* parent);
    ~TFRadioMonitor() override;

    RadioPortBar& portBar() { return *m_bar; }
    // Tests answer the save question themselves.
    void setPathChooser(PathChooser chooser) { m_chooser = std::move(chooser); }
    // Writes the frames kept so far; a failure is told in the window. True when written.
    bool saveCapture(const QString& path);
    qsizetype capturedFrames() const { return static_cast<qsizetype>(m_capture.size()); }

protected:
    void applyControlTexts() override;
    void done(int result) override;

private:
    void onFrame(const Esp3Frame& frame, const QDateTime& time);
    void addTelegram(const RadioTelegram& telegram, const QDateTime& time);
    void clear();
    // One line per sender whose telegrams the gateway takes only verified: the last verified one and
    // the failures since, so a wrong setting shows at the first key press.
    void showSecurity();

    AppValues& m_values;
    const TDeviceList& m_devices;
    std::vector<Esp3Frame> m_capture;
    // Rolling codes and teach-ins carry over from telegram to telegram for as long as the window is open.
    TelegramDecoder m_decoder;
    std::map<std::uint32_t, QDateTime> m_lastVerified;
    std::map<std::uint32_t, QString> m_lastFailure;
    PathChooser m_chooser;

    RadioPortBar* m_bar = nullptr;
    QTreeWidget* TW_Telegrams = nullptr;
    QLabel* L_Security = nullptr;
    FlatButton* Btn_Pause = nullptr;
    FlatButton* Btn_Clear = nullptr;
    FlatButton* Btn_Save = nullptr;
    FlatButton* Btn_Close = nullptr;
};

} // namespace tessel::gui
