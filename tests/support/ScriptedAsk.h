#pragma once

#include "core/Outcome.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace medvale::test {

// Answers a service's questions from a queue and records them; a question with no answer queued
// fails the test and is answered No.
class ScriptedAsk {
public:
    explicit ScriptedAsk(const std::vector<bool>& answers = {})
        : answers_(answers.begin(), answers.end()) {}

    Ask ask() {
        return [this](const QString& title, const QString& text) {
            asked << title + ": " + text;
            if (answers_.empty()) {
                ADD_FAILURE() << "Unexpected question " << title.toStdString() << ": " << text.toStdString();
                return false;
            }
            const bool yes = answers_.front();
            answers_.pop_front();
            return yes;
        };
    }

    QStringList asked;

private:
    std::deque<bool> answers_;
};

} // namespace medvale::test
