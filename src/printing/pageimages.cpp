/*
 * Resolves the page image names used by forms to files in the forms folder. A name is stripped to
 * its file name, expanded to candidate names and matched against the folder's listing. The
 * messages about missing pages build their lists from the same candidates, so they name what the
 * lookup tries. Nothing is cached, so a file added to the folder is seen at the next lookup.
 */
#include "printing/pageimages.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace ovaft::printing {

namespace {
// The order decides between converted files: a PDF is taken before an SVG, an SVG before a PNG.
const QStringList kDrawableSuffixes = {QStringLiteral("pdf"), QStringLiteral("svg"), QStringLiteral("png")};

// Forms name their pages with Windows paths at times; only the file name counts.
QString bareName(const QString& pageImage) {
    QString name = pageImage.trimmed();
    // QFileInfo takes a backslash as a separator only on Windows; elsewhere "forms\a.wmf" would
    // stay one name.
    name.replace(u'\\', u'/');
    return QFileInfo(name).fileName();
}
}  // namespace

QString configuredFormsFolder() {
    const QDir work = QDir::current();
    QSettings settings(work.filePath(QStringLiteral("ovaft.ini")), QSettings::IniFormat);
    QString folder = settings.value(QStringLiteral("forms/folder"), QStringLiteral("forms")).toString().trimmed();
    // The default above covers only an absent key; a key that is present but blank lands here.
    if (folder.isEmpty()) folder = QStringLiteral("forms");
    return QDir::cleanPath(work.absoluteFilePath(folder));
}

QStringList pageImageCandidates(const QString& pageImage) {
    const QString name = bareName(pageImage);
    if (name.isEmpty()) return {};
    const QFileInfo info(name);
    QStringList names;
    // A name that is already drawable goes first: "a.PNG" gives a.PNG, a.pdf and a.svg, and a.png
    // is left out as a duplicate.
    if (kDrawableSuffixes.contains(info.suffix(), Qt::CaseInsensitive)) names << name;
    // Only the last suffix is cut: "a.b.wmf" has the stem "a.b".
    const QString stem = info.suffix().isEmpty() ? name : info.completeBaseName();
    for (const QString& suffix : kDrawableSuffixes) {
        const QString candidate = stem + u'.' + suffix;
        if (!names.contains(candidate, Qt::CaseInsensitive)) names << candidate;
    }
    return names;
}

std::optional<QString> findPageImage(const QString& formsFolder, const QString& pageImage) {
    const QDir dir(formsFolder);
    if (formsFolder.isEmpty() || !dir.exists()) return std::nullopt;
    const QStringList present = dir.entryList(QDir::Files | QDir::Readable);
    // Candidates are the outer loop so that preference decides, not the order of the listing.
    for (const QString& candidate : pageImageCandidates(pageImage)) {
        for (const QString& file : present) {
            if (file.compare(candidate, Qt::CaseInsensitive) == 0) return dir.filePath(file);
        }
    }
    return std::nullopt;
}

QStringList missingPageFiles(const Document& doc, const QString& formsFolder) {
    QStringList seen;
    QStringList missing;
    for (const Page& page : doc.pages) {
        // Names already looked up, found or not, are skipped, so a repeated page image costs one
        // folder listing.
        if (page.background.trimmed().isEmpty() || seen.contains(page.background)) continue;
        seen << page.background;
        if (!findPageImage(formsFolder, page.background)) missing << page.background;
    }
    return missing;
}

QString missingPagesMessage(const QStringList& missing, const QString& formsFolder) {
    if (missing.isEmpty()) return QString();
    QString text = QStringLiteral("These form pages were not found in the forms folder %1:\n\n")
                       .arg(QDir::toNativeSeparators(formsFolder));
    for (const QString& name : missing) {
        // The two-argument arg() fills both places in one pass, so a "%2" within a file name is
        // left alone.
        text += QStringLiteral("    %1 (as %2)\n").arg(name, pageImageCandidates(name).join(QStringLiteral(", ")));
    }
    text += QStringLiteral("\nThe pages are printed without their form image. Place each page there as a "
                           "PDF, SVG or PNG file with the same name to print it on the form.");
    return text;
}

QString missingPageCaption(const QString& pageImage, const QString& formsFolder) {
    return QStringLiteral("Form page %1 not found in %2 (looked for %3)")
        .arg(pageImage, QDir::toNativeSeparators(formsFolder), pageImageCandidates(pageImage).join(QStringLiteral(", ")));
}

}  // namespace ovaft::printing
