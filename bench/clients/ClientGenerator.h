#pragma once

#include <QSqlDatabase>

// Fills an office's main database with clients that look like a real
// office's: Indian names, families and sub-brokers with code rows,
// addresses, depository accounts. The same seed gives the same clients.
namespace ClientGenerator {

void fill(QSqlDatabase &db, int clients, quint32 seed = 4242);

} // namespace ClientGenerator
