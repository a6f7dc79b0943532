#pragma once

#include "common/Result.h"

#include <QString>

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace tessel::xml {

// Comments are kept so that "the first top-level node" means what the file holds.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_comments;

// Loads a file into doc. A missing or unreadable file, or one that is not well-formed, is a failure
// with a readable reason (the parser's words followed by " (line N)", and the line on its own);
// doc is then left empty. loadFile names the file in the failure, the message does not.
Result<void> loadFile(pugi::xml_document& doc, const QString& path);
Result<void> loadBuffer(pugi::xml_document& doc, const QByteArray& data);

// The same load, handing the DOM to read once it is built from a well-formed document.
Result<void> loadBuffer(pugi::xml_document& doc, const QByteArray& data,
                        const std::function<void(const pugi::xml_document&)>& read);

// The conforming parser's verdict on its own, with its reason and line when the bytes are not XML.
Result<void> conformingCheck(const QByteArray& data);

// First child element of node whose name equals name exactly (letter case included).
pugi::xml_node firstChildElement(const pugi::xml_node& node, const char* name);

// First top-level element of the document with the given name (comments and the like skipped).
pugi::xml_node topLevelElement(const pugi::xml_document& doc, const char* name);

// Text of an element: an empty element gives "", an element whose only child is a text or
// character-data node gives that text unchanged; anything else (child elements, comments,
// several nodes) gives nullopt.
std::optional<QString> elementText(const pugi::xml_node& element);

// Node kind that carries text back unchanged through the parser: a text of blanks, tabs and line
// breaks alone would vanish as plain character data, so it goes into a CDATA section instead,
// unless it holds a carriage return, which only character data can carry (as a reference).
pugi::xml_node_type textNodeType(const QString& text);

// Text of the first child element called name, under the same rule; nullopt when missing.
std::optional<QString> childText(const pugi::xml_node& parent, const char* name);

// The integer text conversion applied to the parser's own UTF-8: files hold tens of thousands of
// numbers, and a short ASCII text needs no string of its own to be read.
std::optional<std::int32_t> int32Of(const char* utf8);
std::optional<std::int64_t> int64Of(const char* utf8);

std::optional<QString> attributeText(const pugi::xml_node& element, const char* name);
std::optional<std::int32_t> attributeInt32(const pugi::xml_node& element, const char* name);
std::optional<std::int64_t> attributeInt64(const pugi::xml_node& element, const char* name);

// 1-based line of a node in the buffer it was parsed from (0 when unknown).
int lineOf(const QByteArray& data, const pugi::xml_node& node);

// The parser's UTF-8 as a QString. Most texts of the catalog and the project files are ASCII, whose
// bytes are their own Latin-1, and Latin-1 needs no decoding.
inline QString toQString(const char* utf8)
{
    if (!utf8)
        return QString();
    std::size_t size = 0;
    bool ascii = true;
    for (; utf8[size] != '\0'; ++size)
        ascii = ascii && static_cast<unsigned char>(utf8[size]) < 0x80;
    const auto n = static_cast<qsizetype>(size);
    return ascii ? QString::fromLatin1(utf8, n) : QString::fromUtf8(utf8, n);
}

// Serialises the document as the project files are written: indented, UTF-8, no declaration.
// Every value reads back as it was, carriage returns included, except in a CDATA section or a
// comment, which cannot carry one (textNodeType never asks for such a section).
QByteArray toBytes(const pugi::xml_document& doc);

// Writes a document made by toBytes whole and atomically, after the same well-formedness check every
// reader makes: a value holding a character that XML 1.0 cannot carry (a control character pasted into
// a box) would otherwise be written as a reference that no reader takes, and the file would no longer
// load. Such a document is refused and the previous file stays as it was.
Result<void> writeDocument(const QString& path, const QByteArray& document);

} // namespace tessel::xml
