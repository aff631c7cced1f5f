#include "ui/application.h"

#include "ui/controls.h"

#include <QApplication>
#include <QFont>

namespace ovaft::ui {

void prepareApplication(QApplication& app) {
    // No main event loop runs between two modal windows; closing the last
    // visible one would otherwise end the next window's loop as well.
    app.setQuitOnLastWindowClosed(false);
    for (const char* family : {"MS Sans Serif", "Arial", "Times New Roman", "Courier New", "Microsoft Sans Serif"}) {
        const QString f = QString::fromLatin1(family);
        QFont::insertSubstitution(f, substituteFontFamily(f));
    }
    app.setFont(toFont(FontSpec{}));
}

}  // namespace ovaft::ui
