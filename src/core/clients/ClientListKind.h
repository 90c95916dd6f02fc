#pragma once

// The three orders in which the search panel lists the clients.
enum class ClientListKind {
    ByName,      // applicant's name, family, address
    ByFamily,    // family, applicant's name, address
    BySubBroker, // the sub-broker code row's descriptive name, applicant's name, address
};
