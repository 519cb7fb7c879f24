#pragma once

#include <optional>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace medvale::shell {

// Asks for the first administrator password of a new database, typed twice.
class FirstPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirstPasswordDialog(QWidget* parent = nullptr);

    // The password, once both fields agree and it is long enough; nothing when cancelled.
    static std::optional<QString> Ask(QWidget* parent);

private:
    void check();

    QLineEdit* first_;
    QLineEdit* second_;
    QLabel* problem_;
    QPushButton* accept_;
};

} // namespace medvale::shell
