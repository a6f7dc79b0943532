#include "lang/UVersion.h"

#include "common/IntConv.h"
#include "common/Text.h"

#include <QUrlQuery>

namespace tessel {

namespace {

// Only a to z are raised: the comparison with the service's fixed answer must not depend on
// the locale's idea of upper case.
QString asciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

} // namespace

QUrl defaultVersionServiceUrl()
{
    return QUrl(QStringLiteral(TESSEL_VERSION_SERVICE_URL));
}

QUrl versionRequestUrl(const QUrl& base)
{
    QUrl url = base;
    QString path = base.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QString::fromLatin1(VersionServicePath));
    QUrlQuery query;
    query.addQueryItem(QString::fromLatin1(VersionServiceKey), QString::fromLatin1(SoftwareCode));
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

int Conv_Version(const QString& Ver_str)
{
    const qsizetype blank = Ver_str.indexOf(u' ');
    const QString t = trimText(blank >= 0 ? QStringView(Ver_str).mid(blank + 1) : QStringView(Ver_str));
    if (t.size() < 5)
        return -1;
    const QString digits = QString(t[0]) + t[2] + t[3] + t[4];
    // The general conversion would also take a sign or a hexadecimal prefix here ("x.FFF" as
    // 4095), which no version text means; only four decimal digits make a version.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    return strToIntDef(digits, -1);
}

bool isNewerVersion(const QString& reply, const QString& local)
{
    const QString trimmed = trimText(reply);
    const QString upper = asciiUpper(trimmed);
    if (upper.isEmpty() || upper == QStringLiteral("VER. 0.000"))
        return false;
    const int localNumber = Conv_Version(local);
    const int remoteNumber = Conv_Version(trimmed);
    return localNumber != -1 && remoteNumber != -1 && remoteNumber > localNumber;
}

} // namespace tessel
