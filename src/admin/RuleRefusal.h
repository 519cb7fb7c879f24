#pragma once

#include <QString>
#include <stdexcept>

namespace medvale::admin {

// A rule of a users-and-rights screen refused the action: the message it shows with the stop icon,
// and the field of the screen that gets the focus (an enum of the service that refused).
template <typename Field> class RuleRefusal : public std::runtime_error {
public:
    RuleRefusal(QString title, QString text, Field field)
        : std::runtime_error(text.toStdString())
        , title_(std::move(title))
        , text_(std::move(text))
        , field_(field) {}

    const QString& title() const { return title_; }
    const QString& text() const { return text_; }
    Field field() const { return field_; }

private:
    QString title_;
    QString text_;
    Field field_;
};

} // namespace medvale::admin
