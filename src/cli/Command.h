#pragma once

#include "CommandLine.h"

#include <QStringList>
#include <QTextStream>

// One subcommand of quorvane-cli: what it accepts and how it runs. `run` gets
// the arguments after the subcommand's name, reads them with a CommandLine
// over its syntax, and returns the exit status; it prints a clear error to
// `err` and returns non-zero on bad input.
struct Command
{
    const CommandSyntax &syntax;
    int (*run)(const QStringList &args, QTextStream &out, QTextStream &err);
};

extern const CommandSyntax initSyntax;
extern const CommandSyntax wordsSyntax;
extern const CommandSyntax importSyntax;
extern const CommandSyntax exportClientsSyntax;
extern const CommandSyntax printSyntax;
extern const CommandSyntax brokerageSyntax;
extern const CommandSyntax backupSyntax;
extern const CommandSyntax checkSyntax;
extern const CommandSyntax migrateSyntax;
extern const CommandSyntax upgradeSyntax;
extern const CommandSyntax calibrateSyntax;
extern const CommandSyntax reportSyntax;
extern const CommandSyntax moveToServerSyntax;
extern const CommandSyntax moveToFileSyntax;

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
int runMoveToServer(const QStringList &args, QTextStream &out, QTextStream &err);
int runMoveToFile(const QStringList &args, QTextStream &out, QTextStream &err);
