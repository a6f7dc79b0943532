#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tessel {

// The serial line to a USB gateway, small enough that tests put a pseudo-terminal or a fake behind it.
// Bytes arrive through received(); lost() says that an open port failed or went away, after which the
// port is closed.
class RadioPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual Result<void> open(const QString& name) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual Result<void> write(const QByteArray& bytes) = 0;

Q_SIGNALS:
    void received(const QByteArray& bytes);
    void lost(const QString& reason);
};

} // namespace tessel
