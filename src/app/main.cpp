/*
 * Starts the program: answers --version and exits, otherwise builds the application, locates the
 * base folder, opens a session and the main window, registers each area's screens and opens the
 * login screen. Screens are all registered before any is opened, and the settings screens get a
 * callback that retitles the window with the chosen printer.
 */
#include "accounts/AccountsScreens.h"
#include "admin/AdminScreens.h"
#include "admin/SettingsScreens.h"
#include "admin/VersionReport.h"
#include "core/DataServer.h"
#include "core/LocalFiles.h"
#include "laboratory/LabExtraScreen.h"
#include "laboratory/LaboratoryScreens.h"
#include "pharmacy/PharmacyScreens.h"
#include "reception/DoctorPageScreen.h"
#include "reception/PatientSearchDialog.h"
#include "reception/ReceptionScreens.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowTitle.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

using namespace medvale;

namespace {

// The dialogs the doctor's page opens over itself: the patient search and the laboratory's write-ups.
reception::DoctorPageHooks DoctorPageDialogs() {
    // Each hook receives the page, which becomes the parent of the dialog it opens.
    reception::DoctorPageHooks hooks;
    hooks.search = [](reception::DoctorPageScreen& page, qint64 consultantId) {
        reception::PatientSearchDialog search(page.session(), reception::SearchMode::Doctor, consultantId,
                                              &page);
        // Loads the list only when the search was accepted and a patient was chosen.
        if (search.exec() == QDialog::Accepted && search.chosen())
            page.loadPatientList(search.chosen()->prNo, search.chosen()->date);
    };
    // The write-ups' tabs come in the order of the kinds.
    hooks.diagnostics = [](reception::DoctorPageScreen& page, reception::DiagnosticKind kind,
                           const QString& mrNumber) {
        // The kind's number is passed on as the screen's tab, opened modally over the page.
        laboratory::LabExtraScreen::OpenModal({page.session(), page.screens()}, static_cast<int>(kind),
                                              mrNumber, true, &page);
    };
    return hooks;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before the application starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(qPrintable(admin::VersionReport("medvale")), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Medvale");
    QApplication::setApplicationVersion(MEDVALE_VERSION);

    const BaseFolder baseFolder = BaseFolder::locate();
    // "." makes the base folder itself exist.
    baseFolder.ensureFolder(".");
    const LocalFiles files(baseFolder, LocalComputerName());
    // A workstation that has never named its data server is starting for the first time.
    const bool freshWorkstation = !QFile::exists(baseFolder.file(LocalFiles::DataServerFile));
    Session session(files.workstationName(), baseFolder);

    shell::MainWindow window(session, files, freshWorkstation);
    accounts::RegisterAccountsScreens(window.screens());
    laboratory::RegisterLaboratoryScreens(window.screens());
    reception::RegisterReceptionScreens(window.screens(), DoctorPageDialogs());
    pharmacy::RegisterPharmacyScreens(window.screens());
    admin::RegisterAdminScreens(window.screens());
    // The lambda keeps a reference to window, which lives until main returns after exec.
    admin::RegisterSettingsScreens(window.screens(), [&window](const QString& printer) {
        window.setMainTitle(shell::MainWindowTitle(printer));
    });
    window.showMaximized();
    // The login screen opens last, once every screen name is registered.
    window.screens().open("frmLogin2");
    return QApplication::exec();
}
