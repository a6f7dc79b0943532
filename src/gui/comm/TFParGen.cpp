#include "gui/comm/TFParGen.h"

#include "app/AppValues.h"
#include "gui/comm/CategoryPanel.h"
#include "gui/widgets/AutoSelectEdit.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace tessel::gui {

namespace {

constexpr int EditHeight = 21;
constexpr int ByteWidth = 55;
constexpr int PortWidth = 238;
constexpr int ByteLefts[4] = {191, 252, 313, 374};
constexpr int DotLefts[3] = {247, 308, 369};
constexpr int IpTop = 9;
constexpr int SmTop = 37;
constexpr int GatTop = 66;
constexpr int PortTop = 93;
constexpr int LabelLeft = 14;
// Space left under the port box inside the panel.
constexpr int PanelBottomMargin = 12;
constexpr int MinimumClientHeight = 240;
// The notes under the port, in the colour of the other windows' warnings.
constexpr int NoteGap = 6;
const QColor NoteColour(192, 64, 0);

QLineEdit* makeEdit(const QString& name, QWidget* parent, int left, int top, int width)
{
    auto* edit = new AutoSelectEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, EditHeight);
    return edit;
}

QLabel* makeLabel(const QString& name, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

} // namespace

TFParGen::TFParGen(AppValues& values, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "FParGen",
                  .texts = {.caption = TextId::ParGenCaption,
                            .description = TextId::ParGenDesc,
                            .ok = TextId::ParGenOk,
                            .okHint = TextId::ParGenOkHint,
                            .cancel = TextId::ParGenCancel,
                            .cancelHint = TextId::ParGenCancelHint},
                  // Enter in a box must not confirm the window.
                  .fixedButtons = true},
                 parent),
      m_values(values)
{
    FormCreate();
}

void TFParGen::FormCreate()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setWidgetResizable(true);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CPG->verticalScrollBar()->setTracking(true);
    CPG->setFocusPolicy(Qt::NoFocus);
    auto* group = new QWidget(CPG);
    group->setObjectName(QStringLiteral("CPG_Panels"));
    auto* panels = new QVBoxLayout(group);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(0);
    CP_Modbus_TCP_Slave = new CategoryPanel(QStringLiteral("CP_Modbus_TCP_Slave"), group);
    panels->addWidget(CP_Modbus_TCP_Slave);
    panels->addStretch(1);
    CPG->setWidget(group);
    buildModbusPanel();
    stackChrome(CPG, 0);

    // The user may change the height only.
    setMinimumSize(ClientWidth, MinimumClientHeight);
    setMaximumWidth(ClientWidth);
    resize(ClientWidth, ClientHeight);

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // The wheel is handled once for the whole window, wherever the pointer rests.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    for (QWidget* w : CPG->widget()->findChildren<CategoryPanel*>())
        w->hide();
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::buildModbusPanel()
{
    QWidget* body = CP_Modbus_TCP_Slave->body();
    const auto row = [&](const QString& prefix, int top, int first) {
        for (int i = 0; i < 4; ++i)
            m_byteBoxes[static_cast<size_t>(first + i)] =
                makeEdit(prefix + QString::number(i + 1), body, ByteLefts[i], top, ByteWidth);
        for (int i = 0; i < 3; ++i) {
            QLabel* dot =
                makeLabel(QStringLiteral("L_Dot_%1_%2").arg(prefix.mid(17)).arg(i + 1), body, DotLefts[i], top);
            dot->setText(QStringLiteral("."));
            dot->setFixedHeight(EditHeight);
            dot->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
            dot->setFixedWidth(ByteLefts[i + 1] - DotLefts[i]);
        }
    };

    L_ModbusTCPSlave_IP = makeLabel(QStringLiteral("L_ModbusTCPSlave_IP"), body, LabelLeft, 12);
    row(QStringLiteral("E_ModbusTCPSlave_IP"), IpTop, ParGenValues::FirstIp);
    L_ModbusTCPSlave_SM = makeLabel(QStringLiteral("L_ModbusTCPSlave_SM"), body, LabelLeft, 40);
    row(QStringLiteral("E_ModbusTCPSlave_SM"), SmTop, ParGenValues::FirstSm);
    CB_ModbusTCPSlave_En_GAT = new QCheckBox(body);
    CB_ModbusTCPSlave_En_GAT->setObjectName(QStringLiteral("CB_ModbusTCPSlave_En_GAT"));
    CB_ModbusTCPSlave_En_GAT->setGeometry(LabelLeft, 68, 175, 17);
    row(QStringLiteral("E_ModbusTCPSlave_GAT"), GatTop, ParGenValues::FirstGat);
    L_ModbusTCPSlave_Port = makeLabel(QStringLiteral("L_ModbusTCPSlave_Port"), body, LabelLeft, 96);
    E_ModbusTCPSlave_Port = makeEdit(QStringLiteral("E_ModbusTCPSlave_Port"), body, ByteLefts[0], PortTop, PortWidth);
    L_ModbusTCPSlave_Notes = new QLabel(body);
    L_ModbusTCPSlave_Notes->setObjectName(QStringLiteral("L_ModbusTCPSlave_Notes"));
    L_ModbusTCPSlave_Notes->setWordWrap(true);
    L_ModbusTCPSlave_Notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette notePalette = L_ModbusTCPSlave_Notes->palette();
    notePalette.setColor(QPalette::WindowText, NoteColour);
    L_ModbusTCPSlave_Notes->setPalette(notePalette);
    L_ModbusTCPSlave_Notes->hide();

    E_ModbusTCPSlave_IP1 = m_byteBoxes[0];
    E_ModbusTCPSlave_IP2 = m_byteBoxes[1];
    E_ModbusTCPSlave_IP3 = m_byteBoxes[2];
    E_ModbusTCPSlave_IP4 = m_byteBoxes[3];
    E_ModbusTCPSlave_SM1 = m_byteBoxes[4];
    E_ModbusTCPSlave_SM2 = m_byteBoxes[5];
    E_ModbusTCPSlave_SM3 = m_byteBoxes[6];
    E_ModbusTCPSlave_SM4 = m_byteBoxes[7];
    E_ModbusTCPSlave_GAT1 = m_byteBoxes[8];
    E_ModbusTCPSlave_GAT2 = m_byteBoxes[9];
    E_ModbusTCPSlave_GAT3 = m_byteBoxes[10];
    E_ModbusTCPSlave_GAT4 = m_byteBoxes[11];

    // Keyboard order: address, mask, the gateway switch, gateway, port.
    const std::array<QWidget*, 14> tabOrder = {E_ModbusTCPSlave_IP1,  E_ModbusTCPSlave_IP2,  E_ModbusTCPSlave_IP3,
                                               E_ModbusTCPSlave_IP4,  E_ModbusTCPSlave_SM1,  E_ModbusTCPSlave_SM2,
                                               E_ModbusTCPSlave_SM3,  E_ModbusTCPSlave_SM4,  CB_ModbusTCPSlave_En_GAT,
                                               E_ModbusTCPSlave_GAT1, E_ModbusTCPSlave_GAT2, E_ModbusTCPSlave_GAT3,
                                               E_ModbusTCPSlave_GAT4, E_ModbusTCPSlave_Port};
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (QLineEdit* box : m_byteBoxes) {
        connect(box, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    }
    connect(E_ModbusTCPSlave_Port, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    connect(CB_ModbusTCPSlave_En_GAT, &QCheckBox::clicked, this, &TFParGen::On_Click);
    for (QLineEdit* box : m_byteBoxes)
        connect(box, &QLineEdit::textChanged, this, &TFParGen::showNotes);
    connect(E_ModbusTCPSlave_Port, &QLineEdit::textChanged, this, &TFParGen::showNotes);
    connect(CB_ModbusTCPSlave_En_GAT, &QCheckBox::toggled, this, &TFParGen::showNotes);
}

void TFParGen::Order_TAB_Panels()
{
    CP_Modbus_TCP_Slave->show();
    // The caption keeps the language of the start: only this step composes it.
    CP_Modbus_TCP_Slave->setCaption(QStringLiteral("1. ") + m_values.lang[TextId::ModbusTcpSlave]);
}

void TFParGen::Move_GroupBoxs()
{
    RePosition_Object_Modbus_TCP_Slave();
}

void TFParGen::RePosition_Object_Modbus_TCP_Slave()
{
    const QWidget* last = L_ModbusTCPSlave_Notes->isHidden() ? static_cast<QWidget*>(E_ModbusTCPSlave_Port)
                                                             : static_cast<QWidget*>(L_ModbusTCPSlave_Notes);
    CP_Modbus_TCP_Slave->setExpandedHeight(last->y() + last->height() + CategoryPanel::HeaderHeight +
                                           PanelBottomMargin);
}

void TFParGen::showNotes()
{
    QStringList texts;
    for (const ParGenNote& note : parGenNotes(controlValues())) {
        QString text = m_values.lang[note.textIndex];
        for (const QString& argument : note.arguments)
            text = text.arg(argument);
        texts.append(text);
    }
    const bool wasHidden = L_ModbusTCPSlave_Notes->isHidden();
    L_ModbusTCPSlave_Notes->setText(texts.join(u'\n'));
    L_ModbusTCPSlave_Notes->setVisible(!texts.isEmpty());
    if (!texts.isEmpty()) {
        const int top = PortTop + EditHeight + NoteGap;
        const int width = ByteLefts[3] + ByteWidth - LabelLeft;
        L_ModbusTCPSlave_Notes->setGeometry(LabelLeft, top, width, L_ModbusTCPSlave_Notes->heightForWidth(width));
    }
    if (wasHidden != texts.isEmpty() || !texts.isEmpty())
        RePosition_Object_Modbus_TCP_Slave();
}

void TFParGen::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    L_ModbusTCPSlave_IP->setText(lang[TextId::IpAddress]);
    L_ModbusTCPSlave_SM->setText(lang[TextId::SubnetMask]);
    CB_ModbusTCPSlave_En_GAT->setText(lang[TextId::Gateway]);
    CB_ModbusTCPSlave_En_GAT->setToolTip(lang[TextId::GatewayEnableHint]);
    L_ModbusTCPSlave_Port->setText(lang[TextId::ModbusPort]);
    E_ModbusTCPSlave_Port->setToolTip(lang[TextId::ModbusPortHint]);
    for (int i = 0; i < 4; ++i) {
        m_byteBoxes[static_cast<size_t>(ParGenValues::FirstIp + i)]->setToolTip(lang[TextId::IpByteHint + i]);
        m_byteBoxes[static_cast<size_t>(ParGenValues::FirstSm + i)]->setToolTip(lang[TextId::MaskByteHint + i]);
        m_byteBoxes[static_cast<size_t>(ParGenValues::FirstGat + i)]->setToolTip(lang[TextId::GatewayByteHint + i]);
    }
    for (QLabel* l : {L_ModbusTCPSlave_IP, L_ModbusTCPSlave_SM, L_ModbusTCPSlave_Port})
        l->adjustSize();
    showNotes();
}

ParGenValues TFParGen::controlValues() const
{
    ParGenValues values;
    for (size_t i = 0; i < m_byteBoxes.size(); ++i)
        values.bytes[i] = m_byteBoxes[i]->text();
    values.enGat = CB_ModbusTCPSlave_En_GAT->isChecked();
    values.port = E_ModbusTCPSlave_Port->text();
    return values;
}

void TFParGen::setControlValues(const ParGenValues& values)
{
    for (size_t i = 0; i < m_byteBoxes.size(); ++i)
        m_byteBoxes[i]->setText(values.bytes[i]);
    CB_ModbusTCPSlave_En_GAT->setChecked(values.enGat);
    E_ModbusTCPSlave_Port->setText(values.port);
}

void TFParGen::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window restored by the window system is the same use; only a new opening reloads.
    if (!event->spontaneous())
        FormShow();
}

void TFParGen::FormShow()
{
    loadParameters();
    Is_Change = false;
    Move_GroupBoxs();
    CPG->verticalScrollBar()->setValue(0);
    E_ModbusTCPSlave_IP1->setFocus(Qt::TabFocusReason);
}

void TFParGen::loadParameters()
{
    const ParGenLoad loaded = Load_ParGen(m_values.parGenPath);
    setControlValues(loaded.values);
    // A damaged file would otherwise be replaced on OK without the user knowing why the values
    // went back to the defaults.
    if (loaded.error)
        showError(this, m_values.lang[TextId::ParGenUnreadable].arg(QDir::toNativeSeparators(m_values.parGenPath),
                                                                    loaded.error->message));
}

bool TFParGen::Controllo_Dati()
{
    const std::optional<int> failed = tessel::Controllo_Dati(controlValues());
    if (!failed)
        return true;
    showError(this, m_values.lang[*failed]);
    // The box at fault takes the focus, so that the engineer can mend it at once.
    const int field = parGenField(*failed);
    QLineEdit* box = field == PortField ? E_ModbusTCPSlave_Port
                     : field >= 0 && field < static_cast<int>(m_byteBoxes.size())
                         ? m_byteBoxes[static_cast<size_t>(field)]
                         : nullptr;
    if (box) {
        CP_Modbus_TCP_Slave->setCollapsed(false);
        CPG->ensureWidgetVisible(box);
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    return false;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    const Result<void> saved = Save_ParGen(m_values.parGenPath, controlValues());
    if (!saved.ok()) {
        // The window stays open with the user's texts; the previous file is untouched.
        showError(this, m_values.lang[TextId::FileWriteFailed].arg(QDir::toNativeSeparators(m_values.parGenPath),
                                                                   saved.error().message));
        return;
    }
    accept();
}

void TFParGen::Btn_CancelClick()
{
    if (Is_Change && !askYesNo(this, m_values.lang[TextId::LeaveParGenUnsaved]))
        return;
    reject();
}

void TFParGen::On_Change()
{
    Is_Change = true;
}

void TFParGen::On_Click()
{
    Is_Change = true;
}

void TFParGen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape leaves like Cancel, so unsaved edits are not dropped without the question.
        Btn_CancelClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        return FormMouseWheel(static_cast<QWheelEvent*>(event));
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* box : m_byteBoxes) {
            if (watched == box)
                return KeyPress(box, static_cast<QKeyEvent*>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFParGen::FormMouseWheel(QWheelEvent* event)
{
    QWidget* viewport = CPG->viewport();
    const QPoint inGroup = viewport->mapFromGlobal(event->globalPosition().toPoint());
    if (!viewport->rect().contains(inGroup))
        return false;
    // Fine-grained wheels send parts of a notch; a notch's worth scrolls once.
    m_wheelDelta += event->angleDelta().y();
    const int lines = QApplication::wheelScrollLines();
    QScrollBar* bar = CPG->verticalScrollBar();
    while (std::abs(m_wheelDelta) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool up = m_wheelDelta > 0;
        m_wheelDelta += up ? -QWheelEvent::DefaultDeltasPerStep : QWheelEvent::DefaultDeltasPerStep;
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }
    event->accept();
    return true;
}

bool TFParGen::KeyPress(QLineEdit* box, QKeyEvent* event)
{
    if (event->text() != QStringLiteral("."))
        return false;
    const auto it = std::find(m_byteBoxes.begin(), m_byteBoxes.end(), box);
    const auto next = it == m_byteBoxes.end() ? m_byteBoxes.end() : std::next(it);
    if (next != m_byteBoxes.end()) {
        QLineEdit* target = *next;
        if (target->isEnabled() && target->isVisible() && (target->focusPolicy() & Qt::TabFocus))
            target->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

} // namespace tessel::gui
