#pragma once
// Running the outside readers (icotool, ImageMagick, netpbm, Pillow) on
// our files from a test.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testing_tools {

struct ToolRun {
    int exitCode = -1; // -1 when the program did not start, crashed or hung
    QByteArray out;
    QByteArray err;
};

inline ToolRun runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

inline bool haveTool(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

} // namespace testing_tools
