/*
 * Replaces the message presenter with one that answers from a queue, so code under test gets its
 * results without anyone pressing a button. ScriptedMessages installs the presenter and restores
 * the old one, while present() records each box and consumes one answer per box in order. Answers
 * must therefore be queued before the code that raises the boxes runs.
 */
#include "ui/testsupport/scriptedmessages.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ovaft::ui::test {

namespace {
std::string describe(const MessageBoxRequest& box) {
    return "text \"" + box.text.toStdString() + "\", caption \"" + box.caption.toStdString() +
           "\", style " + std::to_string(box.style);
}
int safeAnswer(int style) {
    // Just the low four bits are compared, so flags in higher bits do not affect which answer is
    // picked.
    switch (style & 0x0F) {
    case MsgStyle::OkCancel:
    case MsgStyle::YesNoCancel: return MsgResult::Cancel;
    case MsgStyle::YesNo: return MsgResult::No;
    default: return MsgResult::Ok;
    }
}
}  // namespace

UnexpectedMessageBox::UnexpectedMessageBox(const MessageBoxRequest& b)
    : std::runtime_error("unexpected message box: " + describe(b)), box(b) {}

int ScriptedPresenter::present(const MessageBoxRequest& box, QWidget*) {
    // Recorded first, so boxes() also holds a box that ends in a throw or a failure.
    boxes_.push_back(box);
    if (answers_.empty()) {
        if (throwOnUnexpected_) throw UnexpectedMessageBox(box);
        ADD_FAILURE() << "unexpected message box: " << describe(box);
        return safeAnswer(box.style);
    }
    // Copied, since pop_front() destroys the element a reference would point to.
    const ScriptedAnswer a = answers_.front();
    answers_.pop_front();
    // Fields left unset by answer() are not checked. A mismatch fails the test but still uses up
    // the answer and returns its result, so later boxes stay in step with the queue.
    if (a.text) {
        EXPECT_EQ(box.text.toStdString(), a.text->toStdString()) << "message box text";
    }
    if (a.caption) {
        EXPECT_EQ(box.caption.toStdString(), a.caption->toStdString())
            << "message box caption of \"" << box.text.toStdString() << "\"";
    }
    if (a.style) {
        EXPECT_EQ(box.style, *a.style) << "message box style of \"" << box.text.toStdString() << "\"";
    }
    return a.result;
}

ScriptedMessages::ScriptedMessages() {
    auto p = std::make_unique<ScriptedPresenter>();
    // Ownership passes to setMessagePresenter() on the next line; this raw pointer is what keeps
    // the presenter reachable for the test.
    presenter_ = p.get();
    previous_ = setMessagePresenter(std::move(p));
}

ScriptedMessages::~ScriptedMessages() {
    // The count is read before the previous presenter goes back, because presenter_ is not owned
    // here and may not outlive that call.
    if (!allowUnused_ && presenter_->answersLeft() > 0)
        ADD_FAILURE() << presenter_->answersLeft() << " scripted message box answer(s) were not used";
    setMessagePresenter(std::move(previous_));
}

}  // namespace ovaft::ui::test

namespace ovaft::ui {

bool operator==(const MessageBoxRequest& a, const MessageBoxRequest& b) {
    return a.text == b.text && a.caption == b.caption && a.style == b.style;
}

void PrintTo(const MessageBoxRequest& box, std::ostream* os) {
    *os << "{text \"" << box.text.toStdString() << "\", caption \"" << box.caption.toStdString() << "\", style "
        << box.style << "}";
}

}  // namespace ovaft::ui
