#pragma once

#include <QStringList>
#include <QTextStream>

// One subcommand of quorvane-cli. `run` gets the arguments after the
// subcommand's name and returns the exit status; it prints a clear error to
// `err` and returns non-zero on bad input.
struct Command
{
    const char *name;
    const char *usage;   // arguments, as shown in the help
    const char *summary; // one line
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

int runInit(const QStringList &args, QTextStream &out, QTextStream &err);
int runWords(const QStringList &args, QTextStream &out, QTextStream &err);
int runImport(const QStringList &args, QTextStream &out, QTextStream &err);
int runExportClients(const QStringList &args, QTextStream &out, QTextStream &err);
int runPrint(const QStringList &args, QTextStream &out, QTextStream &err);
int runBrokerage(const QStringList &args, QTextStream &out, QTextStream &err);
int runBackup(const QStringList &args, QTextStream &out, QTextStream &err);
int runCheck(const QStringList &args, QTextStream &out, QTextStream &err);
int runMigrate(const QStringList &args, QTextStream &out, QTextStream &err);
int runUpgrade(const QStringList &args, QTextStream &out, QTextStream &err);
int runCalibrate(const QStringList &args, QTextStream &out, QTextStream &err);
int runReport(const QStringList &args, QTextStream &out, QTextStream &err);
