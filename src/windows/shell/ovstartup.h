// OVSTARTUP: the start-up window. Its load repeats the database checks and
// tells the user what is wrong, resets the employers' Social Security rate,
// and waits for "Begin"; any other way out ends the program.
#pragma once

#include "ui/window.h"

#include "windows/shell/startupcheck.h"

namespace ovaft::shell {

// The messages of start-up, in one place.
enum class StartupMsg { CannotOpen, BackLevel, NoVersionRow, WrongVersion, NoEmployers, ResetFailed };
struct MessageText {
    QString text;
    QString caption;
    int style = 0;
};
MessageText startupMessage(StartupMsg id, const QString& detail = {});
// The message that reports a problem of the database check (None has none).
MessageText startupMessageFor(StartupProblem problem);

class OvStartup : public ui::Window {
    Q_OBJECT
public:
    explicit OvStartup(QWidget* parent = nullptr);
    void load() override;

private:
    void cmdGoClick();
};

}  // namespace ovaft::shell
