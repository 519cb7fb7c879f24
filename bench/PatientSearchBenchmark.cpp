/*
 * Builds a database of generated patients, fixes the clinic's clock on the generated day, then
 * times PatientSearch::find for each field, part length and search mode. For each field and part
 * length, 40 patterns are cut from stored values, and every mode searches those same patterns.
 * Median and p95 times and the median row count are printed per case. Cases of 3 or more
 * characters whose p95 exceeds 20 ms are counted and reported at the end; the exit status stays 0
 * either way.
 */
#include "VolumeData.h"
#include "reception/PatientSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>
#include <random>

// The patient search at MEDVALE_BENCH_PATIENTS patients (default 1,000,000): the time to the first 50
// rows of every mode, for each field with parts of 1-2 and of 3 or more characters taken from the
// generated rows. Prints the median and p95 of each; the target is p95 <= 20 ms for 3 or more.

namespace {

using medvale::reception::PatientSearch;
using medvale::reception::SearchFields;
using medvale::reception::SearchMode;

// Patterns drawn per field and part length, and so the number of timed searches behind each median
// and p95.
constexpr int Samples = 40;

// The generated clinic's day.
class BenchDayClock final : public medvale::Clock {
public:
    // Fixed at 11:00 on BenchToday, the day on which the generator places its last 150 visits.
    QDateTime now() const override { return QDateTime(medvale::bench::BenchToday, QTime(11, 0)); }
};

struct Field {
    const char* name;
    const char* column;
    // Pointer to the SearchFields member the pattern is written into, so one loop can fill any
    // field.
    QString SearchFields::*member;
};

const std::vector<Field> Fields{
    {"Name", "PName", &SearchFields::name},         {"Contact #", "PContactNo", &SearchFields::contactNo},
    {"Address", "Address", &SearchFields::address}, {"MRNo", "PRNo", &SearchFields::mrNo},
    {"CNIC", "CNIC", &SearchFields::cnic},
};

struct Mode {
    const char* name;
    SearchMode mode;
    // Consultant id handed to PatientSearch: 0 in every mode but the last, which passes 3.
    qint64 consultant;
};

const std::vector<Mode> Modes{
    {"new visit", SearchMode::NewVisit, 0},
    {"editing", SearchMode::Editing, 0},
    {"doctor", SearchMode::Doctor, 0},
    {"doctor 3 only", SearchMode::Doctor, 3},
};

// Parts of the column's values of random visits: the first 1-2 characters, or 3 to 6 characters from
// anywhere.
std::vector<QString> Patterns(medvale::Session& session, const Field& field, bool shortParts,
                              std::mt19937& random) {
    // The highest visit SNO bounds the random draws below, which pick SNOs from 1 up to it.
    QSqlQuery highest = session.Execute("SELECT max(SNO) FROM PHistory");
    highest.next();
    const qint64 last = highest.value(0).toLongLong();
    std::vector<QString> patterns;
    while (static_cast<int>(patterns.size()) < Samples) {
        // With last = 1,300,000, random() % 1300000 + 1 falls in 1 to 1,300,000.
        const qint64 sno = static_cast<qint64>(random() % static_cast<unsigned>(last)) + 1;
        QSqlQuery value =
            session.Execute(QString("SELECT %1 FROM QPatientRecord WHERE SNO = ?").arg(field.column), {sno});
        // A drawn SNO with no row is simply drawn again; the loop runs until 40 patterns are
        // collected.
        if (!value.next())
            continue;
        const QString text = value.value(0).toString().trimmed();
        // Values under 6 characters are skipped, so a slice of up to 6 always fits.
        if (text.size() < 6)
            continue;
        if (shortParts) {
            // A prefix of 1 or 2 characters.
            patterns.push_back(text.left(1 + static_cast<int>(random() % 2)));
        } else {
            const int length = 3 + static_cast<int>(random() % 4);
            // For a 10-character value and length 5, start falls in 0 to 5, so the slice never
            // runs past the end.
            const int start = static_cast<int>(random() % static_cast<unsigned>(text.size() - length + 1));
            patterns.push_back(text.mid(start, length));
        }
    }
    return patterns;
}

// Takes a copy so the caller's order is kept; index is floor(share × n) clamped to n - 1: with 40
// samples, 0.95 gives index 38 and 0.5 gives index 20, the upper of the two middle values.
double Percentile(std::vector<double> times, double share) {
    std::sort(times.begin(), times.end());
    const size_t index =
        std::min(times.size() - 1, static_cast<size_t>(share * static_cast<double>(times.size())));
    return times[index];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("MEDVALE_BENCH_PATIENTS", &ok);
    // One million when the variable is unset, not a number, or not positive.
    const int patients = ok && wanted > 0 ? wanted : 1000000;

    QTemporaryDir folder;
    const medvale::ConnectionSpec target = medvale::bench::BenchTarget(folder.path());
    // Cases of 3 or more characters whose p95 missed the 20 ms target.
    int failed = 0;
    {
        medvale::Session session("BENCH", medvale::BaseFolder(folder.path()));
        medvale::bench::OpenNewDatabase(session, target);
        QElapsedTimer generation;
        generation.start();
        medvale::bench::GeneratePatients(session, patients);
        const QString backend = medvale::BackendName(session.dialect().backend());
        std::cout << backend.toStdString() << ": " << patients << " patients generated in "
                  << generation.elapsed() / 1000 << " s" << std::endl;
        // The clinic's day is the generated one.
        session.setClock(std::make_shared<BenchDayClock>());

        // A fixed seed draws the same patterns on every run over the same generated data.
        std::mt19937 random(1412);
        std::cout << "mode | field | part | median ms | p95 ms | rows (median)" << std::endl;
        for (const Field& field : Fields)
            for (const bool shortParts : {true, false}) {
                const std::vector<QString> patterns = Patterns(session, field, shortParts, random);
                for (const Mode& mode : Modes) {
                    // One search object per mode, reused for all 40 patterns of the case.
                    PatientSearch search(session, mode.mode, mode.consultant);
                    std::vector<double> times;
                    std::vector<double> counts;
                    for (const QString& pattern : patterns) {
                        SearchFields fields;
                        // Only the field under test is filled; the other members stay default.
                        fields.*field.member = pattern;
                        QElapsedTimer timer;
                        timer.start();
                        // The timer covers the search and taking the size of its result.
                        const size_t rows = search.find(fields).size();
                        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                        counts.push_back(static_cast<double>(rows));
                    }
                    const double p95 = Percentile(times, 0.95);
                    // Only parts of 3 or more characters are held to the 20 ms target.
                    if (!shortParts && p95 > 20)
                        ++failed;
                    std::cout << mode.name << " | " << field.name << " | " << (shortParts ? "1-2" : "3-6")
                              << " | " << Percentile(times, 0.5) << " | " << p95 << " | "
                              << Percentile(counts, 0.5) << std::endl;
                }
            }
        // The session is closed inside this block, so its connection is gone before the database
        // is dropped.
        session.close();
    }
    medvale::bench::DropBenchDatabase(target);
    // The total is Fields × Modes, 5 × 4 = 20, the number of cases with 3 or more characters.
    std::cout << failed << " of " << Fields.size() * Modes.size()
              << " cases of 3 or more characters above 20 ms" << std::endl;
    return 0;
}
