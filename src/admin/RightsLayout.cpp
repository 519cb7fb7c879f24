/*
 * Holds the rights editor's fixed table of section tabs. For each of the twelve sections it gives
 * the caption, whether the tab is shown, the label of the section's own check box and the labels
 * of its detail flags. RightsTabs builds the table once and returns the same vector each time.
 * EditableRights derives from it the flags the editor may write, and RightsEditor::SetSection uses
 * the details to untick a whole section.
 */
#include "admin/RightsLayout.h"

namespace medvale::admin {

namespace {

using enum Flag;

// Section 5 has the most detail flags, seventeen, from RSav through RM. Section 12 has no RSav,
// REDT, Rdlt or RRPt, only rA to RI.
std::vector<RightsTab> BuildTabs() {
    // Each entry fills RightsTab in field order: section, caption, shown, section label, details.
    // Rvw is never among the details; it belongs to the section's own box. Sections 3, 6, 8, 9 and
    // 10 are hidden, and their captions start with "xx-".
    return {
        {1,
         "1-Accounts",
         true,
         "Allow to Accounts",
         {{RSav, "Create Account head"},
          {REDT, "Edit Account details"},
          {Rdlt, "Delete Account Heads"},
          {RRPt, "Report"},
          {rA, "Change Default Prices"},
          {RB, "Account Period Closing"}}},
        {2,
         "2-Receiption",
         true,
         "Allow to Receiption",
         {{RSav, "Save General Record"},
          {REDT, "Edit Record"},
          {Rdlt, "Delete Record"},
          {RRPt, "See General Report"},
          {rA, "Allow Discount"},
          {RB, "See Account Reports"},
          {RC, "Patient Master Records and Consultation "}}},
        {3,
         "xx-Patient Admission",
         false,
         "Allow to Patient Admission",
         {{RSav, "Save Record"},
          {REDT, "Edit"},
          {Rdlt, "Delete"},
          {RRPt, "See General Reports"},
          {rA, "Allow Discount"},
          {RB, "See Account Reports"}}},
        {4,
         "3-Consultation",
         true,
         "Allow to Consultation",
         {{RSav, "Save"},
          {RRPt, "General Report"},
          {rA, "Manage History"},
          {RB, "Manage Lab Proposals"},
          {RC, "See Lab Record"},
          {RD, "Manage Lab Prescription"}}},
        {5,
         "4-Laboratory",
         true,
         "Allow to Laboratory",
         {{RSav, "Patient Registration"},
          {REDT, "Edit Record"},
          {Rdlt, "Delete Record"},
          {RRPt, "General Reports"},
          {rA, "Allow Discount"},
          {RB, "Test Saving"},
          {RC, "Test Editing"},
          {RD, "Test Deletion"},
          {RE, "Price Changing"},
          {RF, "Test Account Reporting"},
          {Rg, "Test Result Entry"},
          {Rh, "Test Reporting"},
          {RI, "Ultra Sound"},
          {RJ, "X-RAY"},
          {RK, "CT Scan"},
          {RL, "MRI"},
          {RM, "ECG"}}},
        {6,
         "xx-Lab Collection Point",
         false,
         "Allow to lab collection point",
         {{RSav, "Save"}, {REDT, "Edit"}, {Rdlt, "Delete"}, {RRPt, "Report"}}},
        // The pharmacy screens check S7.RF and the supplier ledger S7.RL, so both are granted here.
        {7,
         "5-Medicine",
         true,
         "Allow to Medicine Section",
         {{RSav, "Save"},
          {REDT, "Edit"},
          {Rdlt, "Delete"},
          {RRPt, "Report Invoices"},
          {rA, "Allow Discount"},
          {RB, "Stock Return"},
          {RC, "General Stock Reporting"},
          {RD, "Manage Supplier Accounts"},
          {RE, "Manage Master Data"},
          {RF, "Edit Card"},
          {RL, "Supplier Ledger"}}},
        {8,
         "xx-IT Section",
         false,
         "Allow to IT Section",
         {{RSav, "Save and Start New Sessions"},
          {RRPt, "Print Session Report"},
          {rA, "Print Receipt of Session"}}},
        {9,
         "xx-Employee",
         false,
         "Allow to Employee Seection",
         {{RSav, "Save"},
          {REDT, "Edit"},
          {Rdlt, "Delete"},
          {RRPt, "Report"},
          {rA, "Master Data"},
          {RB, "Save Salary"},
          {RC, "Advance Payments"},
          {RD, "Generate Salary"},
          {RE, "Salary Payments"},
          {RF, "Staff Attendance"},
          {Rg, "General Reports"},
          {Rh, "Salary Account Reports"}}},
        {10,
         "xx-Transport",
         false,
         "Allow to Transport",
         {{RSav, "Save"}, {REDT, "Edit"}, {Rdlt, "Delete"}, {RRPt, "Report"}}},
        {11,
         "6-Master Records",
         true,
         "Allow to Master record",
         {{RSav, "Save"}, {REDT, "Edit"}, {Rdlt, "Delete"}, {RRPt, "Report"}}},
        {12,
         "7-Other",
         true,
         "Allow to view",
         {{rA, "Clinic Basic Information"},
          {RB, "Options"},
          {RC, "Printer Queue"},
          {RD, "Stock Consumption"},
          {RE, "(Delete All Records of Database)"},
          {RF, "Backup Databse"},
          {Rg, "Download Updated Exe File"},
          {Rh, "Management View"},
          {RI, "Equipment Section"}}},
    };
}

} // namespace

const std::vector<RightsTab>& RightsTabs() {
    // A function-local static is built once, on the first call, and the language guarantees that
    // single initialisation even with concurrent first calls. The reference stays valid until the
    // program ends.
    static const std::vector<RightsTab> tabs = BuildTabs();
    return tabs;
}

std::vector<Right> EditableRights() {
    std::vector<Right> rights;
    for (const RightsTab& tab : RightsTabs()) {
        // Flags of hidden tabs never enter the list, so saving keeps whatever values they have
        // stored.
        if (!tab.shown)
            continue;
        // Rvw comes before the details, which keep their table order. Over the seven shown tabs
        // this gives 67 rights: 7, 8, 7, 18, 12, 5 and 10.
        rights.push_back(S(tab.section, Rvw));
        for (const auto& detail : tab.details)
            rights.push_back(S(tab.section, detail.first));
    }
    return rights;
}

} // namespace medvale::admin
