// The message presenter of tests: records every box and answers from a
// queue. A box nobody scripted fails the running test (and is answered with
// the box's Cancel/No/OK, whichever it has, so the code under test goes on
// the safe way); an answer left over at the end fails it too.
#pragma once

#include "ui/messages.h"

#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ovaft::ui::test {

struct ScriptedAnswer {
    int result = MsgResult::Ok;
    std::optional<QString> text;  // when set, the box must have this text
    std::optional<QString> caption;
    std::optional<int> style;
};

// Thrown instead of answering when the presenter is set to throw.
class UnexpectedMessageBox : public std::runtime_error {
public:
    explicit UnexpectedMessageBox(const MessageBoxRequest& box);
    MessageBoxRequest box;
};

class ScriptedPresenter : public MessagePresenter {
public:
    int present(const MessageBoxRequest& box, QWidget* parent) override;

    // The next box is answered with `result` (whatever it says).
    void answer(int result) { answers_.push_back({result}); }
    // The next box must be exactly this one; it is answered with `result`.
    void expect(const QString& text, const QString& caption, int style, int result = MsgResult::Ok) {
        answers_.push_back({result, text, caption, style});
    }
    void clearAnswers() { answers_.clear(); }
    size_t answersLeft() const { return answers_.size(); }

    const std::vector<MessageBoxRequest>& boxes() const { return boxes_; }
    void clearBoxes() { boxes_.clear(); }
    // An unscripted box throws UnexpectedMessageBox instead of failing the test.
    void setThrowOnUnexpected(bool on) { throwOnUnexpected_ = on; }

private:
    std::deque<ScriptedAnswer> answers_;
    std::vector<MessageBoxRequest> boxes_;
    bool throwOnUnexpected_ = false;
};

// Installs a ScriptedPresenter for its lifetime and puts the previous one back.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ScriptedPresenter& presenter() { return *presenter_; }
    ScriptedPresenter* operator->() { return presenter_; }
    const std::vector<MessageBoxRequest>& boxes() const { return presenter_->boxes(); }
    // Leaves the answers that were not used without failing the test.
    void allowUnusedAnswers() { allowUnused_ = true; }

private:
    ScriptedPresenter* presenter_;
    std::unique_ptr<MessagePresenter> previous_;
    bool allowUnused_ = false;
};

}  // namespace ovaft::ui::test

namespace ovaft::ui {
// For EXPECT_EQ on recorded boxes (in the type's own namespace, where gtest looks).
bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b);
void PrintTo(const MessageBoxRequest& box, std::ostream* os);
}  // namespace ovaft::ui
