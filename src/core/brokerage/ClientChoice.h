#pragma once

#include <QList>
#include <QString>

// A client offered in a pick list. Clients are told apart by their serial
// number, never by their name: two clients may share a first-applicant name,
// and a choice looked up by name would always land on the first of them.
struct ClientChoice
{
    int srNo = 0;
    QString name;   // the first applicant's name, as the list of applications shows it
    QString family; // the family's name, empty when there is none
    QString pan;    // the first applicant's PAN, empty when there is none
    QString label;  // what the pick list shows

    bool operator==(const ClientChoice &) const = default;

    // Fills every choice's label: the name alone where no other choice
    // shares it (case-blind), else the name followed by what tells them
    // apart, "ANIL (SHAH, PAN ABCDE1234F, Sr. No 7)".
    static void labelAll(QList<ClientChoice> &choices);
};
