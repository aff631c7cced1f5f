// Opening windows, file dialogs and today's date go through replaceable hooks,
// so a test of one window can see what it opened with which values, answer a
// file dialog, or fix the date.
#pragma once

#include <QDate>
#include <QString>

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>

class QDialog;
class QWidget;

namespace ovaft::ui {

// Runs a window modally: the unit's entry routine fills it before it shows,
// the call returns when it has closed. `values` is the window's own struct of
// by-reference values (pointer inside the std::any), read back by the opener.
using WindowOpener = std::function<void(const QString& unit, std::any values, QWidget* parent)>;

// Registers how a unit is opened (each window unit registers itself).
void registerWindow(const QString& unit, WindowOpener opener);
// Whether a unit has registered (a stand-in registers only where nobody did).
bool isWindowRegistered(const QString& unit);
// Opens `unit` with a pointer to its values struct (nullptr when it takes none).
// (A window passing itself as parent calls the overload without values: a
// QWidget is never a values struct.)
template <typename Values>
    requires(!std::is_base_of_v<QWidget, Values>)
void openWindow(const QString& unit, Values* values, QWidget* parent = nullptr);
void openWindow(const QString& unit, QWidget* parent = nullptr);

// Replaces every opening (tests): the hook gets each call instead of the real window.
// Returns the previous hook; an empty function restores normal opening.
using OpenWindowHook = std::function<void(const QString& unit, std::any values, QWidget* parent)>;
OpenWindowHook setOpenWindowHook(OpenWindowHook hook);
// What the real opening does (a hook may pass a call through to it).
void openRegisteredWindow(const QString& unit, std::any values, QWidget* parent);

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder } kind = Kind::Open;
    QString title;
    QString startFolder;
    QString filter;
    QString proposedName;  // save
};
// The chosen path, or nothing when cancelled.
using FileDialogHook = std::function<std::optional<QString>(const FileDialogRequest&, QWidget* parent)>;
std::optional<QString> askForFile(const FileDialogRequest& request, QWidget* parent = nullptr);
// A "Description|name" filter as the dialog takes it, matching the name in any case.
QString anyCaseFileFilter(const QString& filter);
// Where a dialog that names "C:" starts on this platform (the home folder where there are no drives).
QString driveCFolder();
FileDialogHook setFileDialogHook(FileDialogHook hook);

// Today's date, replaceable for tests.
QDate today();
void setToday(std::optional<QDate> fixed);

// ---------------------------------------------------------------- implementation
void openWindowAny(const QString& unit, std::any values, QWidget* parent);

template <typename Values>
    requires(!std::is_base_of_v<QWidget, Values>)
void openWindow(const QString& unit, Values* values, QWidget* parent) {
    openWindowAny(unit, std::any(values), parent);
}

}  // namespace ovaft::ui
