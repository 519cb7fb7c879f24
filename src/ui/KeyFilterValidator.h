#pragma once

#include "ui/KeyFilters.h"

#include <QValidator>

namespace medvale::ui {

// A validator that refuses any text holding a character its key filter drops; optionally also a
// second decimal point.
class KeyFilterValidator : public QValidator {
    Q_OBJECT
public:
    KeyFilterValidator(KeyFilter filter, bool singleDecimalPoint, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

private:
    KeyFilter filter_;
    bool singleDecimalPoint_;
};

} // namespace medvale::ui
