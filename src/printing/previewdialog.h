// The print preview of a composed job, from which the user prints or saves it.
#pragma once

#include "printing/document.h"

#include <QString>

#include <memory>

class QPrintPreviewDialog;
class QWidget;

namespace ovaft::printing {

// A preview of `doc` at the document's zoom, not yet shown; it keeps its own
// copy of the document. The toolbar also offers "Save as PDF...".
std::unique_ptr<QPrintPreviewDialog> makePreview(const Document& doc, QWidget* parent = nullptr,
                                                 const QString& formsFolder = QString());

// Tells the user once which page images of the job are missing, then shows the
// preview modally.
void showPreview(const Document& doc, QWidget* parent = nullptr, const QString& formsFolder = QString());

}  // namespace ovaft::printing
