#pragma once

#include "ui/Messages.h"

#include <QString>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace medvale::test {

// One message or question a screen showed.
struct ShownMessage {
    QString title;
    QString text;
    MessageIcon icon;
    bool question = false;
    ui::DefaultAnswer preselected = ui::DefaultAnswer::Yes;
};

// Stands in for the message boxes while it lives: records every message and question, and answers
// the questions from a queue. A question with nothing queued, or an answer left unused at the end,
// fails the test.
class ScriptedMessages final : public ui::Messages {
public:
    ScriptedMessages()
        : previous_(ui::SetCurrentMessages(this)) {}
    ~ScriptedMessages() override {
        ui::SetCurrentMessages(previous_);
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answer(s) were never asked for";
    }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Queues the answers to the next questions (true: Yes), in order.
    void answer(std::initializer_list<bool> answers) { answers_.insert(answers_.end(), answers); }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }

private:
    void display(const QString& title, const QString& text, MessageIcon icon) override {
        shown_.push_back({title, text, icon});
    }

    bool question(const QString& title, const QString& text, ui::DefaultAnswer preselected) override {
        shown_.push_back({title, text, MessageIcon::Question, true, preselected});
        if (answers_.empty()) {
            ADD_FAILURE() << "Unexpected question \"" << title.toStdString() << "\": " << text.toStdString();
            return false;
        }
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }

    ui::Messages* previous_;
    std::deque<bool> answers_;
    std::vector<ShownMessage> shown_;
};

} // namespace medvale::test
