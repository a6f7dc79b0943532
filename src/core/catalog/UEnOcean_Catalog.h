#pragma once

#include "catalog/CatalogFacts.h"
#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tessel {

// The EnOcean equipment-profile catalog: RORG -> FUNC -> TYPE -> case -> data field, read once at
// start-up and read-only afterwards. Every level keeps a display list beside its object list with
// exactly one entry per object, so a selector's item index is the object's list position.
//
// The readers return the result of their last child (or false on their own reading error), not a
// summary: the windows never look at it, and a partial catalog is still useful.

class TDataField
{
public:
    QString Data; // the key by which variables refer to the field
    QString Shortcut;
    QString Description;
    QString Info;
    std::int32_t BitOffs = 0;
    std::int32_t BitSize = 0;
    // What the raw bits mean, where the catalog says so; read beside the fields above and never a
    // reason to leave the field out.
    QString Unit;
    CatalogSpan Range;
    CatalogSpan Scale;
    std::vector<TEnumItem> Enum;

    // False for a reserved field (left out by its case) or when an element read as text holds mark-up.
    bool Read_DataField_XML(const pugi::xml_node& DataField);

    // "Data : BitOffs, BitSize"
    QString displayText() const;
};

class TCase
{
public:
    QString Title;
    std::int32_t CaseIdSize = 0;
    std::int32_t CaseIdOffset = 0;
    std::int32_t CaseId = 0;
    std::vector<std::unique_ptr<TDataField>> List_DataField;
    QStringList DataField_SL;

    // Only Rorg matters: it decides how a condition identifies the case (0xF6 status bits, 0xD2 a data field).
    bool Read_Case_XML(const pugi::xml_node& Case_, std::int32_t Rorg, std::int32_t Func, std::int32_t Type_);
};

// The profile whose messages a TYPE shares, where the catalog names one (the Alliance's catalogs
// list the messages of some FUNCs once, under one TYPE, and refer the others to it).
struct TypeRef
{
    std::int32_t rorg = 0;
    std::int32_t func = 0;
    std::int32_t type = 0;
};

class TType
{
public:
    std::int32_t Number = 0;
    QString Title;
    std::vector<std::unique_ptr<TCase>> List_Case;
    QStringList Case_SL;
    std::optional<TypeRef> Ref; // read beside the cases; never a reason to leave the TYPE out
};

class TFunc
{
public:
    std::int32_t Number = 0;
    QString Title;
    std::vector<std::unique_ptr<TType>> List_Type;
    QStringList Type_SL;
};

class TRorg
{
public:
    std::int32_t Number = 0;
    QString Title;
    std::vector<std::unique_ptr<TFunc>> List_Func;
    QStringList Func_SL;
};

class TCatalog_EnOcean
{
public:
    std::vector<std::unique_ptr<TRorg>> List_Rorg;
    QStringList Rorg_SL;

    // Reads the catalog file and appends what it finds. False when the file is missing or not
    // well-formed (the catalog is then unchanged) or when the last RORG failed. A document without a
    // top-level `profile` is read from the first `profile` child of its root element, so the
    // Alliance's own layout (root `eep`) loads too.
    bool Read_Cat_EnOcean_XML(const QString& FileName);
    // The same reading, telling the two falses apart: a failure (with the reason and line) when the
    // file cannot be read or is not well-formed, else what Read_Cat_EnOcean_XML answers.
    Result<bool> readCatalog(const QString& FileName);

    // Index look-ups: first matching parent only; -1 when absent.
    int Get_RorgNum_Index(std::int32_t RorgNum) const;
    int Get_FuncNum_Index(std::int32_t RorgNum, std::int32_t FuncNum) const;
    int Get_TypeNum_Index(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const;
    int Get_DataField_Index(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum, std::int32_t CaseNum,
                            const QString& Data) const;

    // Object and name look-ups: every matching parent in order, first hit wins. The case stays owned by
    // the catalog; nullptr when absent. Names are empty when absent.
    const TCase* Get_CaseObj(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                             std::int32_t CaseNum) const;
    // The profile's objects by number under the same rule, for callers that need more than a name.
    const TRorg* findRorg(std::int32_t RorgNum) const;
    const TFunc* findFunc(std::int32_t RorgNum, std::int32_t FuncNum) const;
    const TType* findType(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const;
    // For a TYPE that the catalog lists without any case, the TYPE that carries the messages of its
    // FUNC: the one it refers to, else TYPE 0x00 of the same FUNC, else the first TYPE of that FUNC
    // with cases. nullptr when the TYPE has cases, is absent, or nothing carries its messages.
    const TType* typeCarryingMessages(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const;
    QString Get_Rorg_Name_Str(std::int32_t RorgNum) const;
    QString Get_Func_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum) const;
    QString Get_Type_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum) const;
    QString Get_Case_Name_Str(std::int32_t RorgNum, std::int32_t FuncNum, std::int32_t TypeNum,
                              std::int32_t CaseNum) const;
};

// "0x" + number in upper-case hexadecimal (at least two digits) + " : " + title: the display text of
// a RORG, FUNC or TYPE. Negative numbers show their 32-bit pattern.
QString numberDisplayText(std::int32_t number, const QString& title);
// Position (1-based) + " -> " + title: the display text of a case.
QString caseDisplayText(int position, const QString& title);

} // namespace tessel
