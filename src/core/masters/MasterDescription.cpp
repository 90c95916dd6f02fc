/*
 * Builds the fixed descriptions of the four masters, each through a helper that fills a default
 * MasterDescription field by field. of() builds all four on its first call and returns references
 * to them. The lookups by control and by column, storedColumns and firstMissing only read a
 * description, so every caller shares one copy of each.
 */
#include "core/masters/MasterDescription.h"

namespace {

using Kind = MasterDescription::FieldKind;

// Builds the three-line refusal for a sub-broker that is still named elsewhere. `where` names the
// screen in the first line and `what` names the entries to delete in the second.
QStringList subBrokerUsedLines(const QString &where, const QString &what)
{
    return {QStringLiteral("This Sub-Broker is Used in %1.").arg(where),
            QStringLiteral("So Please Delete All %1 Related To This Sub-Broker.").arg(what),
            QStringLiteral("Then Delete This Sub-Broker.")};
}

MasterDescription subBroker()
{
    MasterDescription d;
    d.kind = MasterKind::SubBroker;
    d.screenName = QStringLiteral("frmSBMaster");
    d.caption = QStringLiteral("Sub-Broker Master Entry");
    d.detailsCaption = QStringLiteral("SUB - BROKER'S DETAILS");
    d.searchCaption = QStringLiteral("Sub-Broker &Name :");
    d.table = QStringLiteral("tbl_SBMaster");
    d.keyColumn = QStringLiteral("SBCode");
    d.serialKey = SerialKey::SubBroker;
    d.nameColumn = QStringLiteral("SBName");
    // Each field is given as column, caption, control, kind, select-all-on-entry and number. The
    // key is listed first, which is what puts it first in storedColumns.
    d.fields = {
        {QStringLiteral("SBCode"), QStringLiteral("Sub-Broker Sr. No."), QStringLiteral("txtSBCode"),
         Kind::Key, true, true},
        {QStringLiteral("SBName"), QStringLiteral("Sub-Broker Name"), QStringLiteral("txtSBName"),
         Kind::Text},
    };
    // SBCode is the second selected column, hence gridKeyColumn 1.
    d.gridQuery = QStringLiteral("SELECT SBName, SBCode AS SrNo FROM tbl_SBMaster ORDER BY SBCode");
    d.gridKeyColumn = 1;
    // Enter moves from the code box to the name box, and Enter in the name box saves.
    d.enterChain = {QStringLiteral("txtSBCode"), QStringLiteral("txtSBName")};
    d.required = {{QStringLiteral("SBCode"), QStringLiteral("Sub-Broker Code is Required...")},
                  {QStringLiteral("SBName"), QStringLiteral("Sub-Broker Name is Required...")}};
    // The guards are tested in this order. An entry named both in form entries and in the broker
    // code master is refused with the form-entry message.
    d.deleteGuards = {
        {QStringLiteral("tbl_Record"), QStringLiteral("SBCode"),
         subBrokerUsedLines(QStringLiteral("Form Entry"), QStringLiteral("Form Entries"))},
        {QStringLiteral("tbl_SBCodeMaster"), QStringLiteral("SBCode"),
         subBrokerUsedLines(QStringLiteral("Broker Code Master"), QStringLiteral("Broker Code Entries"))},
    };
    d.quickAdd = QuickAdd::Kind::SubBroker;
    // One chained assignment sets all four focus targets to the same control.
    d.focusAfterLoad = d.focusAfterClear = d.focusAfterSave = d.focusAfterDelete = QStringLiteral("txtSBName");
    return d;
}

// This master sets no delete guards, so deleteRefusal never refuses one of its entries, and its
// quick-add stays None.
MasterDescription subBrokerCode()
{
    MasterDescription d;
    d.kind = MasterKind::SubBrokerCode;
    d.screenName = QStringLiteral("frmSBCodeMaster");
    d.caption = QStringLiteral("Sub-Broker Code Master Entry");
    d.detailsCaption = QStringLiteral("SUB - BROKER'S DETAILS");
    d.searchCaption = QStringLiteral("Sub-Broker &Name :");
    d.table = QStringLiteral("tbl_SBCodeMaster");
    d.keyColumn = QStringLiteral("SrNo");
    d.serialKey = SerialKey::SubBrokerCode;
    d.nameColumn = QStringLiteral("DesName");
    // SrNo is a number but is not selected on entry. The sub-broker list has no column, so the
    // stored columns are SrNo, SBCode, DesName and BCode, and find and add never touch the list.
    d.fields = {
        {QStringLiteral("SrNo"), QStringLiteral("Serial Number"), QStringLiteral("txtSrNo"), Kind::Key, false,
         true},
        {QString(), QStringLiteral("Sub-Broker Name"), QStringLiteral("cmbSBName"), Kind::SubBrokerList},
        {QStringLiteral("SBCode"), QStringLiteral("Sub-Broker Sr. No"), QStringLiteral("txtSBCode"),
         Kind::ReadOnlyText, true, true},
        {QStringLiteral("DesName"), QStringLiteral("Descriptive Name"), QStringLiteral("txtDesName"),
         Kind::Text, true},
        {QStringLiteral("BCode"), QStringLiteral("Sub-Broker/Agent Code"), QStringLiteral("txtBCode"),
         Kind::Text, true},
    };
    // Code rows whose sub-broker is gone are left out.
    d.gridQuery = QStringLiteral("SELECT tbl_SBMaster.SBName AS SBName, tbl_SBMaster.SBCode AS SB_SrNo, "
                                 "tbl_SBCodeMaster.DesName AS DesName, tbl_SBCodeMaster.BCode AS BCode, "
                                 "tbl_SBCodeMaster.SrNo AS SrNo "
                                 "FROM tbl_SBMaster INNER JOIN tbl_SBCodeMaster "
                                 "ON tbl_SBMaster.SBCode = tbl_SBCodeMaster.SBCode "
                                 "ORDER BY tbl_SBCodeMaster.SrNo");
    // The fifth selected column, SrNo, holds the key; the sub-broker's own code is the second
    // column.
    d.gridKeyColumn = 4;
    d.enterChain = {QStringLiteral("txtSBCode"), QStringLiteral("cmbSBName"), QStringLiteral("txtDesName"),
                    QStringLiteral("txtBCode")};
    d.required = {{QStringLiteral("SBCode"), QStringLiteral("Sub-Broker Code is Required...")},
                  {QStringLiteral("DesName"), QStringLiteral("Descriptive Name is Required...")},
                  {QStringLiteral("BCode"), QStringLiteral("Sub-Broker/Agent Code is Required...")}};
    // The sub-broker code box is filled from the list and takes no typing.
    d.focusAfterLoad = d.focusAfterClear = d.focusAfterSave = d.focusAfterDelete = QStringLiteral("cmbSBName");
    return d;
}

MasterDescription family()
{
    MasterDescription d;
    d.kind = MasterKind::Family;
    d.screenName = QStringLiteral("frmFamilyMaster");
    d.caption = QStringLiteral("Family Master Entry");
    d.detailsCaption = QStringLiteral("FAMILY DETAILS");
    d.searchCaption = QStringLiteral("Family &Name :");
    d.table = QStringLiteral("tbl_FamilyMaster");
    d.keyColumn = QStringLiteral("FCode");
    d.serialKey = SerialKey::Family;
    d.nameColumn = QStringLiteral("FName");
    d.fields = {
        {QStringLiteral("FCode"), QStringLiteral("Family Code"), QStringLiteral("txtFCode"), Kind::Key, true,
         true},
        {QStringLiteral("FName"), QStringLiteral("Family Name"), QStringLiteral("txtFName"), Kind::Text},
    };
    // FCode, at index 1, holds the key.
    d.gridQuery = QStringLiteral("SELECT FName, FCode FROM tbl_FamilyMaster ORDER BY FCode");
    d.gridKeyColumn = 1;
    d.enterChain = {QStringLiteral("txtFCode"), QStringLiteral("txtFName")};
    d.required = {{QStringLiteral("FCode"), QStringLiteral("Family Code Code is Required...")},
                  {QStringLiteral("FName"), QStringLiteral("Family Name is Required...")}};
    d.deleteGuards = {
        {QStringLiteral("tbl_Record"),
         QStringLiteral("FCode"),
         {QStringLiteral("This Family is Used in Form Entry."),
          QStringLiteral("So Please Delete All Form Entries Related To This Family."),
          QStringLiteral("Then Delete This Family.")}},
    };
    d.quickAdd = QuickAdd::Kind::Family;
    d.focusAfterLoad = d.focusAfterClear = d.focusAfterSave = d.focusAfterDelete = QStringLiteral("txtFName");
    // Only the family master reports save, grid and load failures under these mixed-case labels;
    // the other masters keep the lower-case defaults of Labels.
    d.labels.save = QStringLiteral("Entry_Save");
    d.labels.fillGrid = QStringLiteral("FillGrid");
    d.labels.load = QStringLiteral("FLGrid_DblClick");
    return d;
}

// The only master with a TypeList field and with type-change guards.
MasterDescription broker()
{
    MasterDescription d;
    d.kind = MasterKind::Broker;
    d.screenName = QStringLiteral("frmMBMaster");
    d.caption = QStringLiteral("Broker Master Entry");
    d.detailsCaption = QStringLiteral("BROKER'S DETAILS");
    d.searchCaption = QStringLiteral("Broker &Name :");
    d.table = QStringLiteral("tbl_MBMaster");
    d.keyColumn = QStringLiteral("MBCode");
    d.serialKey = SerialKey::Broker;
    d.nameColumn = QStringLiteral("MBName");
    d.fields = {
        {QStringLiteral("MBCode"), QStringLiteral("Broker Sr. No."), QStringLiteral("txtMBCode"), Kind::Key,
         true, true},
        {QStringLiteral("MBName"), QStringLiteral("Broker Name"), QStringLiteral("txtMBName"), Kind::Text},
        {QStringLiteral("Type"), QStringLiteral("Type"), QStringLiteral("cmbType"), Kind::TypeList},
    };
    // Type comes third, after the key at index 1.
    d.gridQuery = QStringLiteral("SELECT MBName, MBCode AS SrNo, Type FROM tbl_MBMaster ORDER BY MBCode");
    d.gridKeyColumn = 1;
    // The type is on the chain: a clerk who only pressed Enter would
    // otherwise save whatever type the list last showed.
    d.enterChain = {QStringLiteral("txtMBCode"), QStringLiteral("txtMBName"), QStringLiteral("cmbType")};
    d.required = {{QStringLiteral("MBCode"), QStringLiteral("Sub-Broker Code is Required...")},
                  {QStringLiteral("MBName"), QStringLiteral("Sub-Broker Name is Required...")}};
    const QString assigned = QStringLiteral("This Broker is Used in ' Assign Client To Broker '.");
    const QString unassign = QStringLiteral("So Please Delete All Client Assigned To This Broker.");
    const QString applied = QStringLiteral("This Broker is Used in Application Entry.");
    const QString unapply = QStringLiteral("So Please Delete All Client Entries To This Broker.");
    const QString ruled = QStringLiteral("This Broker is Used in Brokerage Entry.");
    const QString unrule = QStringLiteral("So Please Delete All Brokerage Entries of This Broker.");
    // The closing line shared by every delete refusal of this master.
    const QString thenDelete = QStringLiteral("Then Delete This Broker.");
    // A sub-broker is named by the application entries whose payable
    // brokerage it earns (`SubBroker`); the payable report finds it there, so
    // it is as much in use as a main broker named in `MBCode`.
    d.deleteGuards = {
        {QStringLiteral("tbl_AssignClient"), QStringLiteral("Broker"), {assigned, unassign, thenDelete}},
        {QStringLiteral("tbl_Application"), QStringLiteral("MBCode"), {applied, unapply, thenDelete}},
        {QStringLiteral("tbl_Application"), QStringLiteral("SubBroker"), {applied, unapply, thenDelete}},
        {QStringLiteral("tbl_Brokerage"), QStringLiteral("Broker"), {ruled, unrule, thenDelete}},
    };
    // The closing line of three of the type-change refusals; the assign-client guard ends with its
    // own wording instead.
    const QString thenChange = QStringLiteral("Then Delete This Change Type of Broker.");
    // These use the same tables and columns as the delete guards. MasterStore tests them only when
    // a stored, non-empty type is about to change.
    d.typeChangeGuards = {
        {QStringLiteral("tbl_AssignClient"),
         QStringLiteral("Broker"),
         {assigned, unassign, QStringLiteral("Then Change Type of This Broker.")}},
        {QStringLiteral("tbl_Application"), QStringLiteral("MBCode"), {applied, unapply, thenChange}},
        {QStringLiteral("tbl_Application"), QStringLiteral("SubBroker"), {applied, unapply, thenChange}},
        {QStringLiteral("tbl_Brokerage"), QStringLiteral("Broker"), {ruled, unrule, thenChange}},
    };
    d.focusAfterLoad = d.focusAfterClear = d.focusAfterSave = d.focusAfterDelete = QStringLiteral("txtMBName");
    return d;
}

} // namespace

const MasterDescription &MasterDescription::of(MasterKind kind)
{
    // Built once, on the first call, and kept for the life of the program, so the returned
    // references stay valid. The order here must match the indices in the switch.
    static const MasterDescription all[] = {subBroker(), subBrokerCode(), family(), broker()};
    switch (kind) {
    case MasterKind::SubBroker: return all[0];
    case MasterKind::SubBrokerCode: return all[1];
    case MasterKind::Family: return all[2];
    case MasterKind::Broker: return all[3];
    }
    // Every enumerator returns above; only a value outside the enum reaches this point.
    Q_UNREACHABLE();
}

// Matches the widget's objectName exactly, and returns null when no field of this master uses that
// control.
const MasterDescription::Field *MasterDescription::field(const QString &control) const
{
    for (const Field &f : fields) {
        if (f.control == control)
            return &f;
    }
    return nullptr;
}

const MasterDescription::Field *MasterDescription::fieldForColumn(const QString &column) const
{
    for (const Field &f : fields) {
        // The match ignores case, so "sbcode" finds SBCode. Fields without a column, such as the
        // sub-broker list, never match.
        if (!f.column.isEmpty() && f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// Columns come in the order the fields are declared, so the key is first only because every
// description lists it first.
QStringList MasterDescription::storedColumns() const
{
    QStringList columns;
    for (const Field &f : fields) {
        if (!f.column.isEmpty())
            columns << f.column;
    }
    return columns;
}

std::optional<MasterDescription::Requirement>
MasterDescription::firstMissing(const MasterValues &values) const
{
    for (const Requirement &r : required) {
        // A column missing from values reads as an empty text and so counts as missing.
        // Requirements are checked in their listed order, so the earliest one listed is reported.
        if (values.value(r.column).toString().trimmed().isEmpty())
            return r;
    }
    return std::nullopt;
}
