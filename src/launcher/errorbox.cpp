#include "launcher/systemplatform.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdlib>

namespace ovaft::launcher {

void showErrorBox(const std::string& text) {
    if (!QApplication::instance()) {
        // A display named but out of reach falls back to no box rather than
        // ending the launcher before its exit code.
        if (!std::getenv("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", std::getenv("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen" : "xcb;offscreen");
        static int argc = 1;
        static char name[] = "ovaft";
        static char* argv[] = {name, nullptr};
        // Lives until the process ends: the boxes are the launcher's last act.
        new QApplication(argc, argv);
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Error"), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace ovaft::launcher
