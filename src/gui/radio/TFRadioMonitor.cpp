#include "gui/radio/TFRadioMonitor.h"

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "common/AtomicFile.h"
#include "gui/radio/RadioPortBar.h"
#include "gui/widgets/Look.h"
#include "lang/TextId.h"
#include "radio/RadioText.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel::gui {
namespace {

enum Column { ColTime, ColId, ColRorg, ColDbm, ColData, ColumnCount };

} // namespace

TFRadioMonitor::TFRadioMonitor(AppValues& values, const TDeviceList& devices, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "TFRadioMonitor",
                  .texts = {.caption = TextId::RadioMonitor, .description = TextId::RadioMonitor},
                  // Its own buttons in the bottom panel, which stays in sight when a small screen makes the
                  // window scroll.
                  .buttons = Buttons::OwnButtons},
                 parent),
      m_values(values), m_devices(devices)
{
    resize(900, 520);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    stackChrome(body);
    m_bar = new RadioPortBar(values, this);
    body->addWidget(m_bar);

    TW_Telegrams = new QTreeWidget(this);
    TW_Telegrams->setObjectName(QStringLiteral("TW_Telegrams"));
    TW_Telegrams->setColumnCount(ColumnCount);
    TW_Telegrams->header()->setStretchLastSection(true);
    body->addWidget(TW_Telegrams, 1);
    L_Security = new QLabel(this);
    L_Security->setObjectName(QStringLiteral("L_Security"));
    L_Security->setWordWrap(true);
    L_Security->hide();
    body->addWidget(L_Security);

    Btn_Pause = new FlatButton(QStringLiteral("Btn_Pause"), P_Button);
    Btn_Pause->setCheckable(true);
    Btn_Clear = new FlatButton(QStringLiteral("Btn_Clear"), P_Button);
    Btn_Save = new FlatButton(QStringLiteral("Btn_Save"), P_Button);
    Btn_Close = new FlatButton(QStringLiteral("Btn_Close"), P_Button);
    P_Button->addLeft(Btn_Pause);
    P_Button->addLeft(Btn_Clear);
    P_Button->addLeft(Btn_Save);
    P_Button->addRight(Btn_Close);

    m_chooser = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QString(), suggested);
    };
    connect(&m_bar->session(), &RadioSession::frameReceived, this, &TFRadioMonitor::onFrame);
    connect(Btn_Clear, &QPushButton::clicked, this, &TFRadioMonitor::clear);
    connect(Btn_Save, &QPushButton::clicked, this, [this] {
        const QString suggested = QDir(m_values.folderConf.isEmpty() ? QDir::homePath() : m_values.folderConf)
                                      .filePath(QStringLiteral("capture.esp3"));
        const QString path = m_chooser(this, suggested);
        if (!path.isEmpty())
            (void)saveCapture(path);
    });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFRadioMonitor::~TFRadioMonitor() = default;

void TFRadioMonitor::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    m_bar->setLang();
    TW_Telegrams->setHeaderLabels({lang[TextId::ColumnTime], lang[TextId::ColumnId], lang[TextId::ColumnRorg],
                                   lang[TextId::ColumnDbm], lang[TextId::ColumnData]});
    Btn_Pause->setText(lang[TextId::RadioPause]);
    Btn_Clear->setText(lang[TextId::RadioClear]);
    Btn_Save->setText(lang[TextId::SaveCapture]);
    Btn_Close->setText(lang[TextId::RadioClose]);
}

void TFRadioMonitor::onFrame(const Esp3Frame& frame, const QDateTime& time)
{
    // Paused means not listening to the list, not closing the port: nothing is shown or kept meanwhile.
    if (Btn_Pause->isChecked())
        return;
    // The stick's answers to our own questions are the port bar's business, not the capture's.
    if (frame.type == static_cast<std::uint8_t>(Esp3Type::Response))
        return;
    m_capture.push_back(frame);
    if (const std::optional<RadioTelegram> telegram = radioTelegram(frame))
        addTelegram(*telegram, time);
}

void TFRadioMonitor::addTelegram(const RadioTelegram& t, const QDateTime& time)
{
    const DecodedTelegram decoded = m_decoder.decode(t, m_devices, m_values.catalogOrEmpty());
    if (decoded.secure) {
        if (decoded.secure->verified())
            m_lastVerified[t.senderId] = time;
        else if (!decoded.secure->isTeachIn())
            m_lastFailure[t.senderId] = securityLines(*decoded.secure).value(0);
    }
    auto* item = new QTreeWidgetItem(TW_Telegrams);
    item->setText(ColTime, time.toString(QStringLiteral("HH:mm:ss.zzz")));
    item->setText(ColId, deviceIdText(t.senderId));
    item->setText(ColRorg, QString::number(t.rorg, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    item->setText(ColDbm, t.dBm ? QString::number(*t.dBm) : QStringLiteral("-"));
    // A secure teach-in carries the key: its bytes stay masked in the list.
    item->setText(ColData, payloadText(t, false, QLatin1Char(' ')));
    const QStringList lines = decodedLines(decoded, m_values.catalogOrEmpty());
    const QString exposedMark = QStringLiteral(" [exposed: ");
    for (const QString& line : lines) {
        auto* child = new QTreeWidgetItem(item);
        child->setFirstColumnSpanned(true);
        child->setText(0, line.trimmed());
        if (line.contains(exposedMark)) {
            // What the gateway exposes stands out from the fields it only receives.
            QFont bold = child->font(0);
            bold.setBold(true);
            child->setFont(0, bold);
        }
    }
    item->setExpanded(true);
    TW_Telegrams->scrollToItem(item);
    for (int c = 0; c < ColData; ++c)
        TW_Telegrams->resizeColumnToContents(c);
    showSecurity();
}

void TFRadioMonitor::showSecurity()
{
    const LanguageTable& lang = m_values.lang;
    QStringList lines;
    for (const SecureSession::Summary& s : m_decoder.security().summaries()) {
        if (s.secured == 0)
            continue;
        const QString id = deviceIdText(s.id);
        if (s.verified > 0 && s.lastRollingCode) {
            const auto when = m_lastVerified.find(s.id);
            lines.append(lang[TextId::SecureLastVerified].arg(
                id, when == m_lastVerified.end() ? QString() : when->second.toString(QStringLiteral("HH:mm:ss")),
                QString::number(*s.lastRollingCode), QString::number(s.failuresSinceVerified)));
        } else {
            lines.append(lang[TextId::SecureNothingVerified].arg(id, QString::number(s.failuresSinceVerified),
                                                                 m_lastFailure[s.id]));
        }
    }
    L_Security->setText(lines.join(QLatin1Char('\n')));
    L_Security->setVisible(!lines.isEmpty());
}

void TFRadioMonitor::clear()
{
    // Only the view: the rolling codes accepted so far still count, as they do in the gateway.
    TW_Telegrams->clear();
    m_capture.clear();
}

bool TFRadioMonitor::saveCapture(const QString& path)
{
    QByteArray bytes;
    for (const Esp3Frame& frame : m_capture)
        bytes += esp3Encode(frame);
    const Result<void> written = writeFileAtomically(path, bytes);
    m_bar->showStatus(written.ok() ? m_values.lang[TextId::CaptureSaved].arg(QDir::toNativeSeparators(path))
                                   : m_values.lang[TextId::CaptureSaveFailed].arg(QDir::toNativeSeparators(path),
                                                                                  written.error().message));
    return written.ok();
}

void TFRadioMonitor::done(int result)
{
    m_bar->stop();
    QDialog::done(result);
}

} // namespace tessel::gui
