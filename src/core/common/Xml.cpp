#include "common/Xml.h"

#include "common/AtomicFile.h"

#include "common/IntConv.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

namespace tessel::xml {
namespace {

int lineAtOffset(const QByteArray& data, qsizetype offset)
{
    if (offset < 0 || offset > data.size())
        return 0;
    return static_cast<int>(data.left(offset).count('\n')) + 1;
}

Failure refusal(const QString& reason, int line)
{
    Failure f = tessel::failure(QStringLiteral("%1 (line %2)").arg(reason).arg(line));
    f.line = line;
    return f;
}

// The DOM reads every byte of an encoding it does not know as UTF-8. Such a declaration is
// accepted as long as the document stays within ASCII, where both readings agree; any other byte
// would reach the program as something the file never meant, so it makes the document not
// well-formed.
int asciiOnlyEncoding(void* /*data*/, const XML_Char* /*name*/, XML_Encoding* info)
{
    for (int i = 0; i < 256; ++i)
        info->map[i] = i < 0x80 ? i : -1;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// The DOM parser is fast but lenient: it takes a second root, a doubled attribute, an undefined
// entity or bytes foreign to the encoding without a word. A conforming parser therefore decides
// first whether the bytes are XML at all; the DOM is only kept when they are.
Result<void> checkBytes(const QByteArray& data, const XML_Char* encoding)
{
    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(encoding), &XML_ParserFree);
    if (!parser)
        return refusal(QStringLiteral("out of memory"), 0);
    XML_SetUnknownEncodingHandler(parser.get(), &asciiOnlyEncoding, nullptr);
    const char* p = data.constData();
    qsizetype left = data.size();
    XML_Status status = XML_STATUS_OK;
    do {
        const int chunk = static_cast<int>(std::min<qsizetype>(left, INT_MAX));
        left -= chunk;
        status = XML_Parse(parser.get(), p, chunk, left == 0 ? XML_TRUE : XML_FALSE);
        p += chunk;
    } while (status == XML_STATUS_OK && left > 0);
    if (status == XML_STATUS_OK)
        return {};
    const XML_Error code = XML_GetErrorCode(parser.get());
    return refusal(QString::fromUtf8(XML_ErrorString(code)),
                   static_cast<int>(std::min<XML_Size>(XML_GetCurrentLineNumber(parser.get()), INT_MAX)));
}

bool startsWith(const QByteArray& data, const char (&bytes)[5])
{
    return data.size() >= 4 && std::memcmp(data.constData(), bytes, 4) == 0;
}

bool startsWith2(const QByteArray& data, const char (&bytes)[3])
{
    return data.size() >= 2 && std::memcmp(data.constData(), bytes, 2) == 0;
}

// The conforming parser takes a lead surrogate followed by any code unit for a pair, and the DOM
// then decodes a lone one into a character such as U+FFFF, which no XML file may hold and which
// would be written back as a document nothing reads. Every code unit is therefore checked first.
Result<void> checkUtf16Units(const QByteArray& data, bool littleEndian)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype units = data.size() / 2;
    const auto unitAt = [&](qsizetype i) {
        const unsigned lo = bytes[2 * i + (littleEndian ? 0 : 1)];
        const unsigned hi = bytes[2 * i + (littleEndian ? 1 : 0)];
        return static_cast<char16_t>(hi << 8 | lo);
    };
    int line = 1;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = unitAt(i);
        if (u == u'\n')
            ++line;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < units && QChar::isLowSurrogate(unitAt(i + 1))) {
                ++i;
                continue;
            }
            return refusal(QStringLiteral("not well-formed (invalid token)"), line);
        }
        if (QChar::isLowSurrogate(u) || u == 0xFFFE || u == 0xFFFF)
            return refusal(QStringLiteral("not well-formed (invalid token)"), line);
    }
    return {};
}

} // namespace

Result<void> conformingCheck(const QByteArray& data)
{
    const bool utf16le = startsWith2(data, "\xFF\xFE") || startsWith2(data, "<\0");
    const bool utf16be = startsWith2(data, "\xFE\xFF") || startsWith2(data, "\0<");
    // The DOM also reads UTF-32, which the conforming parser does not know: it checks the same
    // characters as UTF-8 instead, and bytes that are no UTF-32 make the document not well-formed.
    const bool le = startsWith(data, "\xFF\xFE\0\0") || startsWith(data, "<\0\0\0");
    const bool be = startsWith(data, "\0\0\xFE\xFF") || startsWith(data, "\0\0\0<");
    if (!le && !be) {
        if (utf16le || utf16be) {
            if (Result<void> units = checkUtf16Units(data, utf16le); !units.ok())
                return units;
        }
        return checkBytes(data, nullptr);
    }
    QStringDecoder decode(le ? QStringConverter::Utf32LE : QStringConverter::Utf32BE);
    const QString text = decode(data);
    if (decode.hasError())
        return refusal(QStringLiteral("not well-formed (invalid token)"), static_cast<int>(text.count(u'\n')) + 1);
    // The declaration may still name UTF-32; the given encoding overrides it.
    return checkBytes(text.toUtf8(), "UTF-8");
}

namespace {

Result<void> parseDom(pugi::xml_document& doc, const QByteArray& data)
{
    const pugi::xml_parse_result parsed =
        doc.load_buffer(data.constData(), static_cast<size_t>(data.size()), parseOptions, pugi::encoding_auto);
    if (parsed)
        return {};
    return refusal(QString::fromUtf8(parsed.description()), lineAtOffset(data, static_cast<qsizetype>(parsed.offset)));
}

} // namespace

Result<void> loadBuffer(pugi::xml_document& doc, const QByteArray& data)
{
    doc.reset();
    if (Result<void> checked = conformingCheck(data); !checked.ok())
        return checked;
    Result<void> parsed = parseDom(doc, data);
    if (!parsed.ok())
        doc.reset();
    return parsed;
}

Result<void> loadBuffer(pugi::xml_document& doc, const QByteArray& data,
                        const std::function<void(const pugi::xml_document&)>& read)
{
    Result<void> loaded = loadBuffer(doc, data);
    if (loaded.ok() && read)
        read(doc);
    return loaded;
}

Result<void> loadFile(pugi::xml_document& doc, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.reset();
        Failure f = tessel::failure(file.errorString());
        f.file = QDir::toNativeSeparators(path);
        return f;
    }
    Result<void> loaded = loadBuffer(doc, file.readAll());
    if (loaded.ok())
        return loaded;
    Failure f = loaded.error();
    f.file = QDir::toNativeSeparators(path);
    return f;
}

pugi::xml_node firstChildElement(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            return child;
    }
    return {};
}

pugi::xml_node topLevelElement(const pugi::xml_document& doc, const char* name)
{
    return firstChildElement(doc, name);
}

std::optional<QString> elementText(const pugi::xml_node& element)
{
    if (!element)
        return std::nullopt;
    const pugi::xml_node first = element.first_child();
    if (!first)
        return QString();
    if (first.next_sibling())
        return std::nullopt;
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)
        return toQString(first.value());
    return std::nullopt;
}

pugi::xml_node_type textNodeType(const QString& text)
{
    // The parser drops character data made only of these four characters. A CDATA section has no
    // way to say carriage return, though: a text holding one stays character data, where the
    // writer turns it into a reference, which the parser does not take for a blank.
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    if (!text.isEmpty() && !text.contains(u'\r') && std::all_of(text.cbegin(), text.cend(), blank))
        return pugi::node_cdata;
    return pugi::node_pcdata;
}

std::optional<QString> childText(const pugi::xml_node& parent, const char* name)
{
    const pugi::xml_node child = firstChildElement(parent, name);
    if (!child)
        return std::nullopt;
    return elementText(child);
}

std::optional<QString> attributeText(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr)
        return std::nullopt;
    return toQString(attr.value());
}

namespace {

template <typename Parse> auto parseUtf8(const char* utf8, Parse parse)
{
    char16_t wide[64];
    std::size_t n = 0;
    for (; n < std::size(wide) && utf8[n] != '\0' && static_cast<unsigned char>(utf8[n]) < 0x80; ++n)
        wide[n] = static_cast<char16_t>(utf8[n]);
    if (utf8[n] == '\0')
        return parse(QStringView(wide, static_cast<qsizetype>(n)));
    return parse(toQString(utf8));
}

} // namespace

std::optional<std::int32_t> int32Of(const char* utf8)
{
    return parseUtf8(utf8, [](QStringView text) { return parseInt32(text); });
}

std::optional<std::int64_t> int64Of(const char* utf8)
{
    return parseUtf8(utf8, [](QStringView text) { return parseInt64(text); });
}

std::optional<std::int32_t> attributeInt32(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr)
        return std::nullopt;
    return int32Of(attr.value());
}

std::optional<std::int64_t> attributeInt64(const pugi::xml_node& element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr)
        return std::nullopt;
    return int64Of(attr.value());
}

int lineOf(const QByteArray& data, const pugi::xml_node& node)
{
    const std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0)
        return 0;
    return lineAtOffset(data, static_cast<qsizetype>(offset));
}

namespace {

// Every reader turns a raw carriage return into a line feed, so a value that holds one would come back
// changed. pugixml writes CR, LF and TAB of attribute values as references already, and its own line
// breaks as LF; a raw CR that reaches this writer is therefore one of a text's own, and is written as
// a reference.
class CrEscapingWriter final : public pugi::xml_writer
{
public:
    void write(const void* data, size_t size) override
    {
        const char* p = static_cast<const char*>(data);
        const char* const end = p + size;
        while (p != end) {
            const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
            const char* const stop = cr ? cr : end;
            m_bytes.append(p, stop - p);
            if (!cr)
                break;
            m_bytes.append("&#13;");
            p = cr + 1;
        }
    }

    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace

QByteArray toBytes(const pugi::xml_document& doc)
{
    CrEscapingWriter out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.take();
}

Result<void> writeDocument(const QString& path, const QByteArray& document)
{
    if (const Result<void> checked = conformingCheck(document); !checked.ok()) {
        Failure f = failure(QStringLiteral("a value holds a character that an XML file cannot carry (%1, line %2)")
                                .arg(checked.error().message)
                                .arg(checked.error().line));
        f.file = QDir::toNativeSeparators(path);
        return f;
    }
    return writeFileAtomically(path, document);
}

} // namespace tessel::xml
