#pragma once

#include "ui/report/PrintDocument.h"
#include "ui/report/Printers.h"

#include <vector>

namespace medvale::test {

// Stands in for the machine's printers while it lives (these machines have none): offers the
// printers it is given and records every job instead of printing it.
class RecordingPrinters final : public ui::report::Printers {
public:
    struct Job {
        QString printer;
        QString title;
        int pages;
    };

    explicit RecordingPrinters(QStringList names = {"Front Desk"}, QString systemDefault = "Front Desk")
        : names_(std::move(names))
        , systemDefault_(std::move(systemDefault))
        , previous_(ui::report::SetCurrentPrinters(this)) {}
    ~RecordingPrinters() override { ui::report::SetCurrentPrinters(previous_); }
    RecordingPrinters(const RecordingPrinters&) = delete;
    RecordingPrinters& operator=(const RecordingPrinters&) = delete;

    QStringList names() const override { return names_; }
    QString systemDefault() const override { return systemDefault_; }
    void send(const QString& printer, const ui::report::PrintDocument& document) override {
        jobs_.push_back({printer, document.title(), document.pageCount()});
    }

    const std::vector<Job>& jobs() const { return jobs_; }

private:
    QStringList names_;
    QString systemDefault_;
    ui::report::Printers* previous_;
    std::vector<Job> jobs_;
};

} // namespace medvale::test
