#pragma once

#include "common/Result.h"

#include <QByteArray>

#include <cstddef>

// The two deciders behind xml::loadFile and xml::loadBuffer, on their own for the tests that hold
// one to the other.
namespace tessel::xml {

// Decides in one quick pass that a plain document is well-formed: UTF-8 (with or without its
// byte-order mark, declared so or not declared), no document type declaration, the five predefined
// entities and character references only, ASCII names. These are the files Tessel reads at every
// start and every compile, and the conforming parser takes several times as long over them.
//
// True means well-formed: whatever this pass accepts, the conforming parser accepts too. False
// means "not decided here", never "not well-formed": the conforming parser then decides and names
// the fault, so every refusal keeps its reason and line.
bool quickWellFormed(const char* data, std::size_t size);

// The conforming parser's verdict, with its reason and line when the bytes are not XML.
Result<void> conformingCheck(const QByteArray& data);

} // namespace tessel::xml
