#pragma once

// The fields of the client screen that a failed check points at.
enum class ClientField {
    SubBroker,
    Family,
    Status,
    FirstName1,
    DepositoryType,
    ParticipantName,
    DpId,
    AccountNumber,
    Address,
    City,
    Category,
    NomineeBirthDate,
};
