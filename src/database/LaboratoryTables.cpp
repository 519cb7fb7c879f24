/*
 * Describes the laboratory tables as Table values. These are the test catalogue (TMain with its
 * headings in THeading and result lines in TDes), lab bills (Lab) with their booked lines,
 * specimens, alerts and pictures, and the work tables that reports and billing fill. Catalogue
 * rows are keyed by the text Code, and THeading, TDes and TestSpecimen follow a change of that
 * key. The views rebuild reports by joining LabTest to TMain, THeading and TDes on Code, HSNO and
 * DSNO, so those key columns must stay aligned across the tables.
 */
#include "database/Tables.h"

namespace medvale::schema {

namespace {

// TMain.HID names a row here. The views join this table LEFT OUTER, so a test without a heading
// still appears.
Table TestRepHeading() {
    return {.name = "TestRepHeading",
            .columns = {IntegerColumn("HID").required(), TextColumn("HeadName")},
            .primaryKey = {"HID"}};
}

Table TMain() {
    // Code is the key that every booking and result line uses. SNO is only indexed, not unique,
    // and serves as the test's print order in the reports. POP holds the report kind letter, and
    // UpgradeStepE removes tests of kind A or B that have no TDes lines and were never booked.
    return {.name = "TMain",
            .columns = {IntegerColumn("SNO"), TextColumn("Code").required(), TextColumn("Name"),
                        MoneyColumn("Price"), TextColumn("POP"), IntegerColumn("HID"),
                        IntegerColumn("AccTID")},
            .primaryKey = {"Code"},
            .indexes = {{{"SNO"}}, {{"Name"}}}};
}

// Headings and result lines belong to their catalogue test and go with it.
Table THeading() {
    return {.name = "THeading",
            .columns = {TextColumn("Code").required(), IntegerColumn("HSNO").required(),
                        TextColumn("Heading"), IntegerColumn("HPNO")},
            .primaryKey = {"Code", "HSNO"},
            .foreignKeys = {{.columns = {"Code"},
                             .table = "TMain",
                             .referencedColumns = {"Code"},
                             .deleteWithOwner = true,
                             .followKeyChange = true}}};
}

Table TDes() {
    // A result line is identified by (CODE, HSNO, DSNO), the same triple LabTest stores for each
    // booked line, and its (CODE, HSNO) matches a heading in THeading.
    return {.name = "TDes",
            .columns = {TextColumn("CODE").required(), IntegerColumn("HSNO").required(),
                        IntegerColumn("DSNO").required(), TextColumn("DES"), TextColumn("UNIT"),
                        TextColumn("RESULT"), TextColumn("Range"), IntegerColumn("DPNO")},
            .primaryKey = {"CODE", "HSNO", "DSNO"},
            .foreignKeys = {{.columns = {"CODE"},
                             .table = "TMain",
                             .referencedColumns = {"Code"},
                             .deleteWithOwner = true,
                             .followKeyChange = true}}};
}

Table Lab() {
    // One row per lab bill, tied to its visit through PRNo. STime and DTime default to the literal
    // '00:00:00' and EDT to 0. UpgradeStepC adds STime and DTime to older databases.
    return {.name = "Lab",
            .columns = {IntegerColumn("InvNo").required(), TextColumn("PRNo").required(), DateColumn("Dat"),
                        TextColumn("STime").required("'00:00:00'"),
                        TextColumn("DTime").required("'00:00:00'"), IntegerColumn("EDT").required("0"),
                        DateColumn("DelDat"), TextColumn("Specimen"), IntegerColumn("DID"),
                        MoneyColumn("BillT"), MoneyColumn("Disc"), MoneyColumn("Rec"), MoneyColumn("Bal"),
                        TextColumn("CompN"), IntegerColumn("UID"), IntegerColumn("isDnr"),
                        TextColumn("DispName"), TextColumn("Note")},
            .primaryKey = {"InvNo"},
            .foreignKeys = {{.columns = {"PRNo"}, .table = "PHistory", .referencedColumns = {"PRNo"}}},
            .indexes = {{{"PRNo"}}, {{"Dat"}}}};
}

// One row per result line of each booked test, numbered by RnSNO across the invoice.
Table LabTest() {
    // Code has no foreign key to TMain, so UpgradeStepE's catalogue delete checks LabTest itself;
    // the Code index serves that check and the catalogue joins. Prints and TrackR default to 0,
    // and the views take min(Prints) per test to tell whether every line was printed.
    return {.name = "LabTest",
            .columns = {IntegerColumn("RnSNO").required(), IntegerColumn("SNO"),
                        IntegerColumn("InvNo").required(), IntegerColumn("TSNO"), TextColumn("Code"),
                        IntegerColumn("HSNO"), IntegerColumn("DSNO"), TextColumn("Result"),
                        TextColumn("Remarks"), IntegerColumn("Prints").required("0"), TextColumn("PRT"),
                        IntegerColumn("TrackR").required("0")},
            .primaryKey = {"InvNo", "RnSNO"},
            .foreignKeys = {{.columns = {"InvNo"},
                             .table = "Lab",
                             .referencedColumns = {"InvNo"},
                             .deleteWithOwner = true}},
            .indexes = {{{"InvNo", "SNO"}}, {{"Code"}}}};
}

// Exactly these three columns in this order: rows are inserted positionally. A booked test keeps its
// catalogue entry from being deleted.
Table TestSpecimen() {
    // The key allows one specimen per test per bill, which is why UpgradeStepA inserts DISTINCT
    // pairs and skips pairs already present. Only the InvNo key deletes with its owner. The Code
    // index serves checks made from the catalogue side.
    return {
        .name = "TestSpecimen",
        .columns = {IntegerColumn("InvNo").required(), TextColumn("Code").required(), TextColumn("Specimen")},
        .primaryKey = {"InvNo", "Code"},
        .foreignKeys =
            {{.columns = {"InvNo"},
              .table = "Lab",
              .referencedColumns = {"InvNo"},
              .deleteWithOwner = true,
              .followKeyChange = true},
             {.columns = {"Code"}, .table = "TMain", .referencedColumns = {"Code"}, .followKeyChange = true}},
        .indexes = {{{"Code"}}}};
}

// Exactly these six columns in this order: rows are inserted positionally.
Table TestAlert() {
    // Keyed like TestSpecimen by bill and test. Sav defaults to 0, and the rows go with their
    // bill.
    return {
        .name = "TestAlert",
        .columns = {IntegerColumn("InvNo").required(), TextColumn("PRNO"), TextColumn("Code").required(),
                    IntegerColumn("SNO"), TextColumn("TestName"), IntegerColumn("Sav").required("0")},
        .primaryKey = {"InvNo", "Code"},
        .foreignKeys = {
            {.columns = {"InvNo"}, .table = "Lab", .referencedColumns = {"InvNo"}, .deleteWithOwner = true}}};
}

Table TestImages() {
    // The primary key leads with PID, which has no foreign key, so the separate PRNo index serves
    // the visit foreign key and lookups by visit.
    return {.name = "TestImages",
            .columns = {IntegerColumn("SNO").required(), IntegerColumn("PID").required(),
                        TextColumn("PRNo").required(), TextColumn("Description"), IntegerColumn("FileLength"),
                        BlobColumn("TImage")},
            // Pictures are numbered 1, 2, ... within their patient and visit.
            .primaryKey = {"PID", "PRNo", "SNO"},
            .foreignKeys = {{.columns = {"PRNo"},
                             .table = "PHistory",
                             .referencedColumns = {"PRNo"},
                             .deleteWithOwner = true,
                             .followKeyChange = true}},
            .indexes = {{{"PRNo"}}}};
}

// Report work tables, columns in this order.
Table TestRepMn() {
    // Holds one row per heading-level result (HSNO, Result, ResultLong), while TestRepDet adds the
    // line number DSNO and its description. Both carry InvNo, CompN and POP.
    return WorkTable(
        {.name = "TestRepMn",
         .columns = {IntegerColumn("TSNO"), IntegerColumn("HID"), TextColumn("THeading"), TextColumn("Code"),
                     TextColumn("TName"), IntegerColumn("HSNO"), TextColumn("Heading"), TextColumn("Result"),
                     TextColumn("ResultLong"), TextColumn("Units"), TextColumn("NRange"),
                     IntegerColumn("InvNo"), TextColumn("CompN"), TextColumn("POP")}});
}

Table TestRepDet() {
    return WorkTable(
        {.name = "TestRepDet",
         .columns = {IntegerColumn("TSNO"), IntegerColumn("HID"), TextColumn("THeading"), TextColumn("Code"),
                     TextColumn("TName"), IntegerColumn("HSNO"), TextColumn("Heading"), IntegerColumn("DSNO"),
                     TextColumn("TDes"), TextColumn("Result"), TextColumn("Units"), TextColumn("NRange"),
                     IntegerColumn("InvNo"), TextColumn("CompN"), TextColumn("POP")}});
}

Table TempLabAcc() {
    // Specimen defaults to the literal '.', and UpgradeStepA adds it to older databases.
    return WorkTable(
        {.name = "TempLabAcc",
         .columns = {IntegerColumn("SNO"), TextColumn("PRNO"), IntegerColumn("ACTNo"), TextColumn("AccTitle"),
                     TextColumn("Code"), IntegerColumn("SecID"), MoneyColumn("Price"), MoneyColumn("Disc"),
                     MoneyColumn("Net"), TextColumn("CompN"), IntegerColumn("TSNO"), IntegerColumn("SnID"),
                     IntegerColumn("Prints"), TextColumn("TmpRNDT"),
                     TextColumn("Specimen").required("'.'")}});
}

Table TempExtraLabAcc() {
    return WorkTable(
        {.name = "TempExtraLabAcc",
         .columns = {IntegerColumn("SNO"), TextColumn("PRNO"), IntegerColumn("ACTNo"), TextColumn("AccTitle"),
                     IntegerColumn("ID"), TextColumn("Details"), MoneyColumn("Price"), MoneyColumn("Disc"),
                     MoneyColumn("Net"), TextColumn("CompN"), IntegerColumn("SnID"), IntegerColumn("SvSNO"),
                     TextColumn("TmpRNDT"), IntegerColumn("Prints")}});
}

// Only emptied by the database maintenance.
Table EmptiedWorkTable(const QString& name) {
    // Declares a single SNO column. TempLabTest and TempTestAcc are built this way.
    return WorkTable({.name = name, .columns = {IntegerColumn("SNO")}});
}

Table SPlDetails() {
    // (PRNO, TmpRNDT) is unique, so each pair holds at most one details row.
    return WorkTable(
        {.name = "SPlDetails",
         .columns = {TextColumn("PRNO"), TextColumn("TmpRNDT"), DateColumn("Dat"), TextColumn("Details")},
         .uniqueKeys = {{"PRNO", "TmpRNDT"}}});
}

} // namespace

std::vector<Table> LaboratoryTables() {
    // TMain comes before THeading, TDes and TestSpecimen, and Lab comes before LabTest,
    // TestSpecimen and TestAlert, which are the tables whose foreign keys name them.
    return {TestRepHeading(),
            TMain(),
            THeading(),
            TDes(),
            Lab(),
            LabTest(),
            TestSpecimen(),
            TestAlert(),
            TestImages(),
            TestRepMn(),
            TestRepDet(),
            TempLabAcc(),
            TempExtraLabAcc(),
            EmptiedWorkTable("TempLabTest"),
            EmptiedWorkTable("TempTestAcc"),
            SPlDetails()};
}

} // namespace medvale::schema
