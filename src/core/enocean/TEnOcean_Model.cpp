#include "enocean/TEnOcean_Model.h"

#include "common/AtomicFile.h"
#include "common/ListAt.h"
#include "common/Xml.h"
#include "enocean/UEnOcean_Variable_Check.h"
#include "lang/TextId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessel {

namespace {

template <typename T> void eraseAt(std::vector<std::unique_ptr<T>>& list, int index)
{
    list.erase(list.begin() + index);
}

// What the positions of an edit name; fault tells the first of them that names nothing.
struct Located
{
    ModelEditFault fault = ModelEditFault::None;
    TDevice_EnOcean* device = nullptr;
    TRorFunTyp* entry = nullptr;
    TVarEnOcean* variable = nullptr;
};

Located locateEntry(const TDeviceList& devices, int device, int entry)
{
    Located at;
    at.device = itemAt(devices, device);
    if (!at.device) {
        at.fault = ModelEditFault::NoSuchDevice;
        return at;
    }
    at.entry = itemAt(at.device->UnidirectionalList, entry);
    if (!at.entry)
        at.fault = ModelEditFault::NoSuchEntry;
    return at;
}

Located locateVariable(const TDeviceList& devices, int device, int entry, int variable)
{
    Located at = locateEntry(devices, device, entry);
    if (!at.entry)
        return at;
    at.variable = itemAt(at.entry->VariableList, variable);
    if (!at.variable)
        at.fault = ModelEditFault::NoSuchVariable;
    return at;
}

QString faultMessage(ModelEditFault fault)
{
    switch (fault) {
    case ModelEditFault::NoSuchDevice:
        return QStringLiteral("there is no device at that position");
    case ModelEditFault::NoSuchEntry:
        return QStringLiteral("the device has no profile entry at that position");
    case ModelEditFault::NoSuchVariable:
        return QStringLiteral("the profile entry has no variable at that position");
    case ModelEditFault::NoSpaceForEep:
        return QStringLiteral("the device has no room for another profile");
    case ModelEditFault::VariableAlreadyInserted:
        return QStringLiteral("the profile entry holds a variable of the same case and data field already");
    case ModelEditFault::None:
        break;
    }
    return {};
}

ModelEdit refused(ModelEditFault fault)
{
    Failure f = failure(faultMessage(fault));
    f.kind = static_cast<int>(fault);
    f.textIndex = modelEditText(fault);
    return f;
}

ModelEdit done(int device, int entry = -1, int variable = -1)
{
    return EditPlace{device, entry, variable};
}

} // namespace

int modelEditText(ModelEditFault fault)
{
    switch (fault) {
    case ModelEditFault::NoSpaceForEep:
        return TextId::NoSpaceForEep;
    case ModelEditFault::VariableAlreadyInserted:
        return TextId::VariableAlreadyInserted;
    case ModelEditFault::None:
    case ModelEditFault::NoSuchDevice:
    case ModelEditFault::NoSuchEntry:
    case ModelEditFault::NoSuchVariable:
        break;
    }
    return -1;
}

ModelEditFault modelEditFault(const ModelEdit& edit)
{
    return edit.ok() ? ModelEditFault::None : edit.error().kindAs<ModelEditFault>();
}

TDevice_EnOcean* TEnOcean_Model::device(int index)
{
    return itemAt(DevList, index);
}

const TDevice_EnOcean* TEnOcean_Model::device(int index) const
{
    return itemAt(DevList, index);
}

int TEnOcean_Model::addDevice(TDevice_EnOcean device)
{
    DevList.push_back(std::make_unique<TDevice_EnOcean>(std::move(device)));
    return static_cast<int>(DevList.size()) - 1;
}

ModelEdit TEnOcean_Model::removeDevice(int device)
{
    if (!this->device(device))
        return refused(ModelEditFault::NoSuchDevice);
    eraseAt(DevList, device);
    return done(device);
}

ModelEdit TEnOcean_Model::addProfile(int device, const ProfileNumbers& profile)
{
    TDevice_EnOcean* target = this->device(device);
    if (!target)
        return refused(ModelEditFault::NoSuchDevice);
    const int existing = findUniEntry(*target, profile.rorgNum, profile.funcNum, profile.typeNum);
    if (existing >= 0)
        return done(device, existing);
    if (profileEntryCount(*target) >= MaxProfileEntries)
        return refused(ModelEditFault::NoSpaceForEep);
    auto created = std::make_unique<TRorFunTyp>();
    created->RorgNum = profile.rorgNum;
    created->FuncNum = profile.funcNum;
    created->TypeNum = profile.typeNum;
    target->UnidirectionalList.push_back(std::move(created));
    return done(device, static_cast<int>(target->UnidirectionalList.size()) - 1);
}

ModelEdit TEnOcean_Model::addVariable(int device, const ProfileNumbers& profile, TVarEnOcean variable)
{
    TDevice_EnOcean* target = this->device(device);
    if (!target)
        return refused(ModelEditFault::NoSuchDevice);
    VariableChoice choice;
    choice.kind = VariableChoice::Kind::AddVariable;
    choice.rorgNum = profile.rorgNum;
    choice.funcNum = profile.funcNum;
    choice.typeNum = profile.typeNum;
    choice.caseIndex = variable.CaseIndex;
    choice.data = variable.Data;
    const VariableCheckResult check = checkVariableChoice(*target, choice);
    switch (check.check) {
    case VariableCheck::Ok:
        break;
    case VariableCheck::NoSpaceForEep:
        return refused(ModelEditFault::NoSpaceForEep);
    case VariableCheck::VariableAlreadyInserted:
        return refused(ModelEditFault::VariableAlreadyInserted);
    }
    TRorFunTypList& entries = target->UnidirectionalList;
    int entry = check.eepIndex;
    if (entry < 0) {
        auto created = std::make_unique<TRorFunTyp>();
        created->RorgNum = profile.rorgNum;
        created->FuncNum = profile.funcNum;
        created->TypeNum = profile.typeNum;
        entries.push_back(std::move(created));
        entry = static_cast<int>(entries.size()) - 1;
    }
    auto& variables = entries[static_cast<std::size_t>(entry)]->VariableList;
    variables.push_back(std::make_unique<TVarEnOcean>(std::move(variable)));
    return done(device, entry, static_cast<int>(variables.size()) - 1);
}

ModelEdit TEnOcean_Model::changeVariable(int device, int entry, int variable, TVarEnOcean value)
{
    const Located at = locateVariable(DevList, device, entry, variable);
    if (at.fault != ModelEditFault::None)
        return refused(at.fault);
    if (hasDuplicateVariable(*at.entry, value.CaseIndex, value.Data, variable))
        return refused(ModelEditFault::VariableAlreadyInserted);
    *at.variable = std::move(value);
    return done(device, entry, variable);
}

ModelEdit TEnOcean_Model::removeVariable(int device, int entry, int variable)
{
    const Located at = locateVariable(DevList, device, entry, variable);
    if (at.fault != ModelEditFault::None)
        return refused(at.fault);
    // The entry stays, also without variables, and still takes its room among the four.
    eraseAt(at.entry->VariableList, variable);
    return done(device, entry, variable);
}

ModelEdit TEnOcean_Model::removeEntry(int device, int entry)
{
    const Located at = locateEntry(DevList, device, entry);
    if (at.fault != ModelEditFault::None)
        return refused(at.fault);
    // Variables go from the last to the first, as a destroyed entry takes them.
    while (!at.entry->VariableList.empty())
        at.entry->VariableList.pop_back();
    eraseAt(at.device->UnidirectionalList, entry);
    return done(device, entry);
}

ModelEdit TEnOcean_Model::changeProfile(int device, int entry, const ProfileNumbers& profile)
{
    const Located at = locateEntry(DevList, device, entry);
    if (at.fault != ModelEditFault::None)
        return refused(at.fault);
    while (!at.entry->VariableList.empty())
        at.entry->VariableList.pop_back();
    at.entry->RorgNum = profile.rorgNum;
    at.entry->FuncNum = profile.funcNum;
    at.entry->TypeNum = profile.typeNum;
    return done(device, entry);
}

void TEnOcean_Model::Cancel_Devices_List()
{
    while (!DevList.empty())
        DevList.pop_back();
}

EnOceanLoadReport TEnOcean_Model::Load_Configuration(const QString& path)
{
    const EnOceanLoadReport report = readConfiguration(path);
    m_lastFileState = enOceanDocument(DevList);
    return report;
}

bool TEnOcean_Model::hasUnsavedChanges() const
{
    return enOceanDocument(DevList) != m_lastFileState;
}

EnOceanLoadReport TEnOcean_Model::readConfiguration(const QString& path)
{
    m_incompletePath.clear();
    EnOceanLoadReport report;
    report.path = path;
    const QFileInfo info(path);
    if (!info.exists()) {
        report.fault = EnOceanLoadReport::Fault::NoFile;
        return report;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        report.fault = EnOceanLoadReport::Fault::Unreadable;
        report.reason = info.isFile() ? file.errorString() : QStringLiteral("the path is not a file");
        m_incompletePath = path;
        return report;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        report.fault = EnOceanLoadReport::Fault::Unreadable;
        report.reason = file.errorString();
        m_incompletePath = path;
        return report;
    }
    report = readEnOceanDocument(data, DevList, path);
    if (!report.whole())
        m_incompletePath = path;
    return report;
}

QString TEnOcean_Model::pendingBackupPath() const
{
    return m_incompletePath.isEmpty() ? QString() : backupPathFor(m_incompletePath);
}

bool TEnOcean_Model::Save_Configuration(const QString& path)
{
    return saveConfiguration(path).ok();
}

Result<void> TEnOcean_Model::saveConfiguration(const QString& path)
{
    return save(path, false);
}

Result<void> TEnOcean_Model::saveConfigurationKeepingPrevious(const QString& path)
{
    return save(path, true);
}

Result<void> TEnOcean_Model::save(const QString& path, bool keepPrevious)
{
    const QByteArray document = enOceanDocument(DevList);
    const bool backupDue = !m_incompletePath.isEmpty() && QFileInfo(m_incompletePath) == QFileInfo(path);
    if ((backupDue || keepPrevious) && QFileInfo::exists(path)) {
        const QString backup = backupPathFor(path);
        const auto refuse = [&](const QString& reason) {
            Failure f = failure(
                QStringLiteral("the previous file cannot be kept as %1: %2").arg(QFileInfo(backup).fileName(), reason));
            f.file = QDir::toNativeSeparators(backup);
            return f;
        };
        QFile previous(path);
        if (!previous.open(QIODevice::ReadOnly))
            return refuse(previous.errorString());
        const QByteArray content = previous.readAll();
        if (previous.error() != QFileDevice::NoError)
            return refuse(previous.errorString());
        if (const Result<void> kept = writeFileAtomically(backup, content); !kept.ok())
            return refuse(kept.error().message);
    }
    if (const Result<void> written = xml::writeDocument(path, document); !written.ok())
        return written;
    m_lastFileState = document;
    if (backupDue)
        m_incompletePath.clear();
    return {};
}

} // namespace tessel
