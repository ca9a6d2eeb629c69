#pragma once
// The windows' tests run with a program folder and a settings home of
// their own, so that the language files they write and the settings they
// store never touch the build's or the user's.

#include "platform/ini/settings_store.h"
#include "platform/lang/modtrans.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace testing_program {

// Makes both folders anew, the program folder with an empty Lang/, and
// points the program folder and the settings at them. False when a folder
// could not be made.
inline bool useTemporaryProgram(std::unique_ptr<QTemporaryDir> &program, std::unique_ptr<QTemporaryDir> &config)
{
    program = std::make_unique<QTemporaryDir>();
    config = std::make_unique<QTemporaryDir>();
    if (!program->isValid() || !config->isValid() || !QDir(program->path()).mkdir(QStringLiteral("Lang")))
        return false;
    lang::MODTrans::SetProgramFolder(program->path());
    platform::SettingsStore::useConfigHome(config->path());
    return true;
}

} // namespace testing_program
