// Where the page images of the official forms come from. They are supplied by
// the user, not shipped: a form names its page ("vf1p1216.wmf") and the page is
// taken from the forms folder as that file or, since metafiles cannot be
// drawn here, as the same stem converted to .pdf, .svg or .png.
#pragma once

#include "printing/document.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ovaft::printing {

// The forms folder: setting `forms/folder` of "ovaft.ini" in the working
// folder, default "forms"; a relative folder is taken from the working folder.
QString configuredFormsFolder();

// The file names tried for a page image, in order of preference.
QStringList pageImageCandidates(const QString& pageImage);
// The path of the file that supplies `pageImage` in `formsFolder` (names compared
// without regard to case), or nothing.
std::optional<QString> findPageImage(const QString& formsFolder, const QString& pageImage);

// The page images of `doc` that `formsFolder` does not supply, each once.
QStringList missingPageFiles(const Document& doc, const QString& formsFolder);

// The one message a job's missing page images deserve (empty when none is missing).
QString missingPagesMessage(const QStringList& missing, const QString& formsFolder);
// The faint caption printed on a page whose image was not found.
QString missingPageCaption(const QString& pageImage, const QString& formsFolder);

}  // namespace ovaft::printing
