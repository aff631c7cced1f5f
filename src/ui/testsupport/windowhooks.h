// Window tests see which windows a window opened with which values, answer
// file dialogs, and fix today's date. Each helper replaces its hook for its
// lifetime and puts the previous one back.
#pragma once

#include "ui/windowcall.h"

#include <QDate>

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ovaft::ui::test {

// Records every openWindow() call. A unit with a handler runs the handler
// (which may read and change the values, as the opened window would); a unit
// set to pass through opens the real registered window; any other unit is
// only recorded.
class RecordingWindows {
public:
    struct Call {
        QString unit;
        std::any values;  // the opener's values pointer (Values*), empty when none
        template <typename Values>
        Values* valuesAs() const {
            auto p = std::any_cast<Values*>(&values);
            return p ? *p : nullptr;
        }
    };
    using Handler = std::function<void(const Call& call, QWidget* parent)>;

    RecordingWindows();
    ~RecordingWindows();
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    void onOpen(const QString& unit, Handler handler) { handlers_[unit] = std::move(handler); }
    void passThrough(const QString& unit) { passThrough_[unit] = true; }

    const std::vector<Call>& calls() const { return calls_; }
    QStringList units() const;
    int count(const QString& unit) const;

private:
    std::vector<Call> calls_;
    std::map<QString, Handler> handlers_;
    std::map<QString, bool> passThrough_;
    OpenWindowHook previous_;
};

// Answers file dialogs from a queue (a path, or nothing for Cancel) and
// records the requests; an unscripted dialog fails the test and is cancelled.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    void answer(std::optional<QString> path) { answers_.push_back({path.has_value(), path.value_or(QString())}); }
    const std::vector<FileDialogRequest>& requests() const { return requests_; }

private:
    struct Answer {
        bool chosen;
        QString path;
    };
    std::deque<Answer> answers_;
    std::vector<FileDialogRequest> requests_;
    FileDialogHook previous_;
};

// today() answers `date` while this lives.
class FixedToday {
public:
    explicit FixedToday(const QDate& date) { setToday(date); }
    ~FixedToday() { setToday(std::nullopt); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;
};

}  // namespace ovaft::ui::test
