/*
 * Opens the program's database, shows the messages of a unit's logic and sends composed returns to
 * the print preview, or to a replacement sink held for the whole process.
 */
#include "returns/common/returnwindow.h"

#include "core/programvalues.h"
#include "printing/previewdialog.h"
#include "ui/messages.h"

#include <QDir>

namespace ovaft::returns {

namespace {
ReturnDocumentSink& sink() {
    static ReturnDocumentSink s;
    return s;
}
}  // namespace

QString returnsDatabaseFile() {
    return databaseLocation();
}

data::Database openReturnsDatabase() { return data::Database::open(returnsDatabaseFile()); }

int say(const MessageText& m, QWidget* parent) { return ui::message(m.text, m.caption, m.style, parent); }

ReturnDocumentSink setReturnDocumentSink(ReturnDocumentSink s) {
    // The old sink is handed back so that the caller can restore it; setting an empty one brings
    // the preview back.
    ReturnDocumentSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void showReturnDocument(const printing::Document& doc, QWidget* parent) {
    if (sink()) sink()(doc, parent);
    else printing::showPreview(doc, parent);
}

}  // namespace ovaft::returns
