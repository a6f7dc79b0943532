#include "enocean/TEnOcean_Model.h"

#include "common/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace tessel {

void TEnOcean_Model::Cancel_Devices_List()
{
    while (!DevList.empty())
        DevList.pop_back();
}

EnOceanLoadReport TEnOcean_Model::Load_Configuration(const QString& path)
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
    if (!report.complete())
        m_incompletePath = path;
    return report;
}

QString TEnOcean_Model::pendingBackupPath() const
{
    return m_incompletePath.isEmpty() ? QString() : backupPathFor(m_incompletePath);
}

QString TEnOcean_Model::Save_Configuration(const QString& path)
{
    const QByteArray document = enOceanDocument(DevList);
    const bool backupDue = !m_incompletePath.isEmpty() && QFileInfo(m_incompletePath) == QFileInfo(path);
    if (backupDue && QFileInfo::exists(path)) {
        const QString backup = backupPathFor(path);
        const auto refuse = [&](const QString& reason) {
            return QStringLiteral("the previous file cannot be kept as %1: %2")
                .arg(QFileInfo(backup).fileName(), reason);
        };
        QFile previous(path);
        if (!previous.open(QIODevice::ReadOnly))
            return refuse(previous.errorString());
        const QByteArray content = previous.readAll();
        if (previous.error() != QFileDevice::NoError)
            return refuse(previous.errorString());
        const QString error = writeFileAtomically(backup, content);
        if (!error.isEmpty())
            return refuse(error);
    }
    const QString error = writeFileAtomically(path, document);
    if (!error.isEmpty())
        return error;
    if (backupDue)
        m_incompletePath.clear();
    return {};
}

} // namespace tessel
