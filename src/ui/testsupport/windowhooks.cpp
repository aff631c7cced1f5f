/*
 * Puts recording hooks in place of window opening and file dialogs, so a test can inspect the
 * requests and decide the outcome. Both hooks capture this, which is why the objects are not
 * copyable and the destructors put the previous hook back. Nested helpers of one kind must end in
 * reverse order of creation, or a hook to a dead object is reinstalled.
 */
#include "ui/testsupport/windowhooks.h"

#include <gtest/gtest.h>

namespace ovaft::ui::test {

RecordingWindows::RecordingWindows() {
    previous_ = setOpenWindowHook([this](const QString& unit, std::any values, QWidget* parent) {
        calls_.push_back(Call{unit, values});
        // A copy, because a handler may open another window, and the push_back for that one can
        // reallocate calls_.
        const Call call = calls_.back();
        // A handler wins over passThrough() when a unit has both.
        if (auto it = handlers_.find(unit); it != handlers_.end()) {
            it->second(call, parent);
        } else if (passThrough_.count(unit)) {
            // Goes straight to the registry; openWindow() would enter this hook again.
            openRegisteredWindow(unit, std::move(values), parent);
        }
    });
}

RecordingWindows::~RecordingWindows() { setOpenWindowHook(std::move(previous_)); }

QStringList RecordingWindows::units() const {
    QStringList u;
    for (const Call& c : calls_) u << c.unit;
    return u;
}

int RecordingWindows::count(const QString& unit) const {
    int n = 0;
    for (const Call& c : calls_) n += c.unit == unit ? 1 : 0;
    return n;
}

ScriptedFileDialogs::ScriptedFileDialogs() {
    previous_ = setFileDialogHook([this](const FileDialogRequest& request, QWidget*) -> std::optional<QString> {
        requests_.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
            return std::nullopt;
        }
        const Answer a = answers_.front();
        answers_.pop_front();
        // Cancel is kept apart from an empty path: answer(QString()) returns a set but empty path.
        if (!a.chosen) return std::nullopt;
        return a.path;
    });
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    if (!answers_.empty()) ADD_FAILURE() << answers_.size() << " scripted file dialog answer(s) were not used";
    setFileDialogHook(std::move(previous_));
}

}  // namespace ovaft::ui::test
