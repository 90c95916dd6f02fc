#pragma once

#include "PeakMemory.h"

#include <QSqlDatabase>

// Clients for the print benchmarks: `count` clients of one family and
// sub-broker, every field of the DEFAULT format filled, first names in a
// scattered order.
void addFormClients(const QSqlDatabase &db, int count);
