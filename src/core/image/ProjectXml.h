#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace tessel {

// One project file as the compiler reads it: the parsed document together with the bytes it came
// from, so that a refusal can point at the line of the element concerned.
struct ProjectXml
{
    QString path;
    QByteArray data;
    pugi::xml_document doc;

    // Loads path. Returns false when there is no file at path (the caller's defaults apply);
    // throws CompileError when the file is there but cannot be read or is not well-formed XML.
    bool load(const QString& path);

    int lineOf(const pugi::xml_node& node) const;

    // "the file "<path>", line N" (without the line when it is unknown), for refusal texts.
    QString where(const pugi::xml_node& node) const;
};

} // namespace tessel
