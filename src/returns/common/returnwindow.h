// What the return windows share besides the frames: the database file of the
// running program, messages of a unit's logic, and where printed pages go.
#pragma once

#include "core/messagestyle.h"
#include "data/database.h"
#include "printing/document.h"

#include <functional>

class QWidget;

namespace ovaft::returns {

// The database file in the working folder.
QString returnsDatabaseFile();
data::Database openReturnsDatabase();

int say(const MessageText& m, QWidget* parent);

// Where a composed return goes: the print preview unless replaced (tests).
using ReturnDocumentSink = std::function<void(const printing::Document&, QWidget* parent)>;
ReturnDocumentSink setReturnDocumentSink(ReturnDocumentSink sink);
void showReturnDocument(const printing::Document& doc, QWidget* parent);

}  // namespace ovaft::returns
