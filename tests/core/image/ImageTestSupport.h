#pragma once

// Helpers shared by the image compiler's tests: project files in a temporary folder, the small
// fixture catalog, and reading little-endian numbers back out of an image.

#include "catalog/UEnOcean_Catalog.h"
#include "image/CaseLookup.h"
#include "support/Results.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace tessel::imagetest {

inline QString fixture(const char* name)
{
    return QDir(QStringLiteral(TESSEL_FIXTURES "/image")).filePath(QString::fromLatin1(name));
}

inline void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline std::uint32_t u32At(const QByteArray& bytes, int offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
    return v;
}

inline std::uint16_t u16At(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(offset)) |
                                      (static_cast<std::uint8_t>(bytes.at(offset + 1)) << 8));
}

// EnOcean.xml as the access window writes it, around the given device elements.
inline QString enOceanXml(const QString& devices)
{
    return QStringLiteral("<EnOcean>\n<DevicesList>\n%1</DevicesList>\n</EnOcean>\n<!--SW_VERSION = 1.000-->\n")
        .arg(devices);
}

inline QString variable(int caseInd, int bitOffs, int bitSize, int position, int bitStart)
{
    return QStringLiteral("<Variable CaseInd=\"%1\" Data=\"x\" BitOffs=\"%2\" BitSize=\"%3\" Position=\"%4\" "
                          "BitStart=\"%5\"/>\n")
        .arg(caseInd)
        .arg(bitOffs)
        .arg(bitSize)
        .arg(position)
        .arg(bitStart);
}

inline QString profile(int rorg, int func, int type, const QString& variables)
{
    return QStringLiteral("<RorgFuncType RorgNum=\"%1\" FuncNum=\"%2\" TypeNum=\"%3\">\n<VariablesList>\n%4"
                          "</VariablesList>\n</RorgFuncType>\n")
        .arg(rorg)
        .arg(func)
        .arg(type)
        .arg(variables);
}

// A device with all nine attributes; security is the text from Secure_Type on.
inline QString device(const QString& id, const QString& security, const QString& uniProfiles,
                      const QString& smartAckProfiles = {})
{
    return QStringLiteral("<Device Id=\"%1\" %2>\n<UnidirectionalList>\n%3</UnidirectionalList>\n<SmartACKList>\n%4"
                          "</SmartACKList>\n<Remote/>\n</Device>\n")
        .arg(id, security, uniProfiles, smartAckProfiles);
}

inline QString unsecured()
{
    return QStringLiteral("Secure_Type=\"0\" Key=\"\" RollCode=\"\" RollCodeAlg=\"0\" RollCodeTx=\"0\" CMACAlg=\"0\" "
                          "DataCript=\"0\" PTM=\"0\"");
}

// The small catalog of the fixtures, read by the real reader once for the whole test program.
inline const TCatalog_EnOcean& fixtureCatalog()
{
    static const TCatalog_EnOcean catalog = [] {
        TCatalog_EnOcean c;
        QString error;
        const bool ok = tessel::testing::readCatalog(c, fixture("eep.xml"), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return c;
    }();
    return catalog;
}

// A hand-made look-up for layouts that do not depend on a real catalog.
class FakeCatalog
{
public:
    FakeCatalog& add(int rorg, int func, int type, int caseIndex, CaseIdent ident)
    {
        m_cases[{rorg, func, type, caseIndex}] = ident;
        return *this;
    }
    CaseLookup lookup() const
    {
        return [cases = m_cases](std::int32_t r, std::int32_t f, std::int32_t t,
                                 std::int32_t c) -> std::optional<CaseIdent> {
            const auto it = cases.find({r, f, t, c});
            if (it == cases.end())
                return std::nullopt;
            return it->second;
        };
    }

private:
    std::map<std::tuple<int, int, int, int>, CaseIdent> m_cases;
};

} // namespace tessel::imagetest
