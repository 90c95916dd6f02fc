#pragma once

// The four masters of the office.
enum class MasterKind {
    SubBroker,     // tbl_SBMaster, screen frmSBMaster
    SubBrokerCode, // tbl_SBCodeMaster, screen frmSBCodeMaster ("Broker Code Master")
    Family,        // tbl_FamilyMaster, screen frmFamilyMaster
    Broker,        // tbl_MBMaster, screen frmMBMaster
};
