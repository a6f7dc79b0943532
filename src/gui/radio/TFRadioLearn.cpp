#include "gui/radio/TFRadioLearn.h"

#include "app/AppValues.h"
#include "catalog/UEnOcean_Catalog.h"
#include "enocean/DeviceLabel.h"
#include "gui/enocean/LabelInput.h"
#include "gui/radio/RadioPortBar.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "radio/RadioText.h"
#include "radio/SecureSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tessel::gui {
namespace {

enum Column { ColId, ColRorg, ColProfile, ColDbm, ColCount, ColTime, ColState, ColumnCount };

} // namespace

TFRadioLearn::TFRadioLearn(AppValues& values, TEnOcean_Model& model, QWidget* parent)
    : DialogBase(values.lang,
                 {.objectName = "TFRadioLearn",
                  .texts = {.caption = TextId::LearnDevices, .description = TextId::LearnDevices},
                  .buttons = Buttons::None},
                 parent),
      m_values(values), m_model(model)
{
    resize(860, 480);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    stackChrome(body);

    m_bar = new RadioPortBar(values, this);
    body->addWidget(m_bar);
    auto* thresholdRow = new QHBoxLayout;
    CK_Threshold = new QCheckBox(this);
    CK_Threshold->setObjectName(QStringLiteral("CK_Threshold"));
    SE_Threshold = new QSpinBox(this);
    SE_Threshold->setObjectName(QStringLiteral("SE_Threshold"));
    SE_Threshold->setRange(-120, 0);
    SE_Threshold->setValue(-80);
    SE_Threshold->setSuffix(QStringLiteral(" dBm"));
    thresholdRow->addWidget(CK_Threshold);
    thresholdRow->addWidget(SE_Threshold);
    thresholdRow->addStretch(1);
    // For secure teach-ins enciphered with a pre-shared key that no configured device holds.
    L_PresharedKey = new QLabel(this);
    L_PresharedKey->setObjectName(QStringLiteral("L_PresharedKey"));
    E_PresharedKey = new QLineEdit(this);
    E_PresharedKey->setObjectName(QStringLiteral("E_PresharedKey"));
    E_PresharedKey->setEchoMode(QLineEdit::Password);
    E_PresharedKey->setMinimumWidth(260);
    CK_ShowKeys = new QCheckBox(this);
    CK_ShowKeys->setObjectName(QStringLiteral("CK_ShowKeys"));
    thresholdRow->addWidget(L_PresharedKey);
    thresholdRow->addWidget(E_PresharedKey);
    thresholdRow->addWidget(CK_ShowKeys);
    body->addLayout(thresholdRow);

    LV_Senders = new QTreeWidget(this);
    LV_Senders->setObjectName(QStringLiteral("LV_Senders"));
    LV_Senders->setColumnCount(ColumnCount);
    LV_Senders->setRootIsDecorated(false);
    LV_Senders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV_Senders->header()->setStretchLastSection(true);
    body->addWidget(LV_Senders, 1);

    auto* buttons = new QHBoxLayout;
    Btn_Add = new FlatButton(QStringLiteral("Btn_Add"), this);
    Btn_Close = new FlatButton(QStringLiteral("Btn_Close"), this);
    buttons->addWidget(Btn_Add);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Close);
    body->addLayout(buttons);

    connect(&m_bar->session(), &RadioSession::telegramReceived, this, &TFRadioLearn::onTelegram);
    connect(CK_Threshold, &QCheckBox::toggled, this, &TFRadioLearn::showSenders);
    connect(SE_Threshold, &QSpinBox::valueChanged, this, &TFRadioLearn::showSenders);
    connect(CK_ShowKeys, &QCheckBox::toggled, this, [this](bool shown) {
        E_PresharedKey->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        showSenders();
    });
    m_labelInput =
        new LabelInput(values.lang, this, E_PresharedKey, [this](const DeviceLabel& label) { takeLabel(label); });
    connect(Btn_Add, &QPushButton::clicked, this, [this] { (void)addSelected(); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

TFRadioLearn::~TFRadioLearn() = default;

void TFRadioLearn::applyControlTexts()
{
    const LanguageTable& lang = m_values.lang;
    m_bar->setLang();
    CK_Threshold->setText(lang[TextId::RadioThreshold]);
    L_PresharedKey->setText(lang[TextId::PresharedKey]);
    CK_ShowKeys->setText(lang[TextId::ShowKeys]);
    QStringList headers;
    for (int i = TextId::ColumnId; i <= TextId::ColumnState; ++i)
        headers.append(lang[i]);
    LV_Senders->setHeaderLabels(headers);
    Btn_Add->setText(lang[TextId::RadioAdd]);
    Btn_Close->setText(lang[TextId::RadioClose]);
    // The senders stay listed between openings; their rows follow the language too.
    if (!m_list.senders().empty())
        showSenders();
}

std::optional<int> TFRadioLearn::threshold() const
{
    return CK_Threshold->isChecked() ? std::optional<int>(SE_Threshold->value()) : std::nullopt;
}

void TFRadioLearn::onTelegram(const RadioTelegram& telegram, const QDateTime& time)
{
    (void)m_list.add(telegram, time);
    if (telegram.rorg == rorg::SecureTeachIn) {
        // The key typed here serves senders the configuration does not declare with a pre-shared key.
        const QString typed = E_PresharedKey->text();
        m_security.setPresharedKey(typed.isEmpty()
                                       ? std::nullopt
                                       : std::optional<KeyBytes>(keyFromHex(typed).value_or(keyBytesOfText(typed))));
        const TDevice_EnOcean* device = deviceWithId(m_model.DevList, telegram.senderId);
        if (std::optional<SecureResult> result = m_security.process(telegram, device))
            m_teachIns.insert_or_assign(telegram.senderId, std::move(*result));
    }
    showSenders();
}

void TFRadioLearn::showSenders()
{
    // Rebuilt whole, keeping the selection by ID: the list is short (the senders within reach).
    QList<QVariant> selected;
    for (const QTreeWidgetItem* item : LV_Senders->selectedItems())
        selected.append(item->data(ColId, Qt::UserRole));
    LV_Senders->clear();
    const LanguageTable& lang = m_values.lang;
    const std::vector<LearnedSender>& senders = m_list.senders();
    for (std::size_t i = 0; i < senders.size(); ++i) {
        const LearnedSender& s = senders[i];
        if (!LearnList::passes(s, threshold()))
            continue;
        auto* item = new QTreeWidgetItem(LV_Senders);
        item->setData(ColId, Qt::UserRole, static_cast<int>(i));
        item->setText(ColId, deviceIdText(s.id));
        item->setText(ColRorg, QString::number(s.rorg, 16).toUpper().rightJustified(2, QLatin1Char('0')));
        if (m_teachIns.count(s.id))
            item->setText(ColProfile, securityCell(s.id));
        else
            item->setText(ColProfile,
                          s.profile ? profileCell(*s.profile, s.manufacturer) : lang[TextId::ChooseProfile]);
        item->setText(ColDbm, s.dBm ? QString::number(*s.dBm) : QStringLiteral("-"));
        item->setText(ColCount, QString::number(s.count));
        item->setText(ColTime, s.last.toString(QStringLiteral("HH:mm:ss")));
        if (hasDeviceId(m_model.DevList, s.id)) {
            item->setText(ColState, lang[TextId::StateConfigured]);
            for (int c = 0; c < ColumnCount; ++c)
                item->setForeground(c, QColor(128, 128, 128));
        }
        if (selected.contains(item->data(ColId, Qt::UserRole)))
            item->setSelected(true);
        if (m_labelId == s.id) {
            // Chosen once, when the label's sender is first listed: the engineer may unchoose it.
            item->setSelected(true);
            LV_Senders->scrollToItem(item);
            m_labelId.reset();
        }
    }
    for (int c = 0; c < ColState; ++c)
        LV_Senders->resizeColumnToContents(c);
}

void TFRadioLearn::takeLabel(const DeviceLabel& label)
{
    // A label without a key leaves no key behind: the box held the label's code, not a key.
    E_PresharedKey->setText(label.key ? keyHex(*label.key, QChar()) : QString());
    LV_Senders->clearSelection();
    m_labelId = label.id;
    showSenders();
}

LearnAddOutcome TFRadioLearn::addSelected()
{
    // In list order, whatever order the user clicked them in: each row keeps its sender's position.
    std::vector<int> positions;
    for (const QTreeWidgetItem* item : LV_Senders->selectedItems())
        positions.push_back(item->data(ColId, Qt::UserRole).toInt());
    std::sort(positions.begin(), positions.end());
    std::vector<LearnedSender> chosen;
    for (const int p : positions)
        chosen.push_back(m_list.senders()[static_cast<std::size_t>(p)]);
    offerTypesCarryingMessages(chosen);
    const std::map<std::uint32_t, SecureSettings> security = confirmLearnedSecurity(chosen);
    const LearnAddOutcome outcome = addLearnedDevices(m_model, m_values.catalogOrEmpty(), chosen, security);
    const LanguageTable& lang = m_values.lang;
    QStringList lines{lang[TextId::DevicesAdded].arg(outcome.added.size())};
    const auto join = [](const QStringList& ids) { return ids.join(QStringLiteral(", ")); };
    if (!outcome.alreadyPresent.isEmpty())
        lines.append(lang[TextId::NotAddedAgain].arg(join(outcome.alreadyPresent)));
    if (!outcome.withoutEntry.isEmpty())
        lines.append(lang[TextId::AddedWithoutProfile].arg(join(outcome.withoutEntry)));
    if (!outcome.withoutProfile.isEmpty())
        lines.append(lang[TextId::NoProfileLearned].arg(join(outcome.withoutProfile)));
    if (!outcome.secure.isEmpty())
        lines.append(lang[TextId::SecureTeachIn].arg(join(outcome.secure)));
    if (!outcome.secureLearned.isEmpty())
        lines.append(lang[TextId::AddedWithLearnedSecurity].arg(join(outcome.secureLearned)));
    if (!outcome.withoutMessages.isEmpty())
        lines.append(lang[TextId::AddedWithoutMessages].arg(join(outcome.withoutMessages)));
    m_bar->showStatus(lines.join(QLatin1Char('\n')));
    showSenders();
    return outcome;
}

QString TFRadioLearn::profileCell(const ProfileNumbers& profile, std::optional<int> manufacturer) const
{
    const TCatalog_EnOcean& catalog = m_values.catalogOrEmpty();
    QString cell = profileTitle(profile, catalog);
    // After the title, as the Monitor writes a teach-in.
    if (manufacturer)
        cell += QStringLiteral(", ") + m_values.lang[TextId::LearnedManufacturer].arg(QStringLiteral("0x%1").arg(
                                           QString::number(*manufacturer, 16).toUpper().rightJustified(3, u'0')));
    const TType* type = catalog.findType(profile.rorgNum, profile.funcNum, profile.typeNum);
    if (!type || !type->List_Case.empty())
        return cell;
    const LanguageTable& lang = m_values.lang;
    const std::optional<ProfileNumbers> carrier = profileCarryingMessages(catalog, profile);
    return cell + QStringLiteral(" - ") +
           (carrier ? lang[TextId::MessagesUnderType].arg(profileText(profile), profileText(*carrier))
                    : lang[TextId::NoMessagesForType].arg(profileText(profile)));
}

void TFRadioLearn::offerTypesCarryingMessages(std::vector<LearnedSender>& chosen)
{
    // A device that taught in a TYPE whose messages the catalog files under another TYPE of the FUNC
    // would get no data field to choose; the engineer decides, once for all of them, before Add.
    const TCatalog_EnOcean& catalog = m_values.catalogOrEmpty();
    QStringList lines;
    std::vector<std::pair<LearnedSender*, ProfileNumbers>> offers;
    for (LearnedSender& s : chosen) {
        if (!s.profile || hasDeviceId(m_model.DevList, s.id))
            continue;
        if (const std::optional<ProfileNumbers> carrier = profileCarryingMessages(catalog, *s.profile)) {
            lines.append(deviceIdText(s.id) + QStringLiteral(": ") +
                         m_values.lang[TextId::MessagesUnderType].arg(profileText(*s.profile), profileText(*carrier)));
            offers.emplace_back(&s, *carrier);
        }
    }
    if (offers.empty())
        return;
    lines.append(m_values.lang[TextId::TakeCarryingTypeQuestion]);
    if (!askYesNo(this, lines.join(QLatin1Char('\n'))))
        return;
    for (auto& [sender, carrier] : offers)
        sender->profile = carrier;
}

QString TFRadioLearn::securityCell(std::uint32_t id) const
{
    const SecureResult& r = m_teachIns.at(id);
    const LanguageTable& lang = m_values.lang;
    if (r.outcome == SecureResult::Outcome::TeachInLearned && r.learned) {
        const QString key = CK_ShowKeys->isChecked() ? keyHex(r.learned->key) : QStringLiteral("** ** ... **");
        return lang[TextId::LearnedSecurity].arg(
            QStringLiteral("RollCode %1, %2").arg(r.learned->rollCode).arg(settingsText(*r.learned)), key);
    }
    const QStringList lines = securityLines(r, CK_ShowKeys->isChecked());
    return lang[TextId::SecureTeachInState].arg(lines.isEmpty() ? secureOutcomeKey(r.outcome)
                                                                : lines.join(QLatin1Char(' ')));
}

std::map<std::uint32_t, SecureSettings> TFRadioLearn::confirmLearnedSecurity(const std::vector<LearnedSender>& chosen)
{
    // The settings reach the gateway with the next update: the engineer sees them once more, the key
    // masked unless asked for, before they go into the configuration.
    std::map<std::uint32_t, SecureSettings> learned;
    QStringList lines;
    for (const LearnedSender& s : chosen) {
        const auto it = m_teachIns.find(s.id);
        if (it == m_teachIns.end() || it->second.outcome != SecureResult::Outcome::TeachInLearned ||
            !it->second.learned || hasDeviceId(m_model.DevList, s.id))
            continue;
        learned.emplace(s.id, *it->second.learned);
        lines.append(deviceIdText(s.id) + QStringLiteral(": ") + securityCell(s.id));
    }
    if (learned.empty())
        return learned;
    lines.append(m_values.lang[TextId::TakeLearnedSecurityQuestion]);
    if (!askYesNo(this, lines.join(QLatin1Char('\n'))))
        learned.clear();
    return learned;
}

void TFRadioLearn::closeEvent(QCloseEvent* event)
{
    m_bar->stop();
    QDialog::closeEvent(event);
}

void TFRadioLearn::done(int result)
{
    // However the window goes (Close, Escape, the close box), the port goes with it.
    m_bar->stop();
    QDialog::done(result);
}

} // namespace tessel::gui
