#include "platform/ini/settings_store.h"

#include "platform/program_title.h"

#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace platform {
namespace {

const QString kTitle = QString::fromUtf8(kProgramTitle);
const QString kRegistryRoot = programRegKey({});

QSettings openStore()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kTitle, kTitle);
}

QString entry(const QString &group, const QString &key)
{
    return group + u'/' + key;
}

// The group that stands for a registry key, nothing for keys not ours.
std::optional<QString> registryGroup(const QString &key)
{
    if (!key.startsWith(kRegistryRoot, Qt::CaseInsensitive))
        return std::nullopt;
    const QString group = key.mid(kRegistryRoot.size());
    if (group.isEmpty() || group.contains(u'\\') || group.contains(u'/'))
        return std::nullopt;
    return group;
}

} // namespace

QString programRegKey(const QString &name)
{
    // Built from the constant alone: other files' keys are made while
    // statics are still being set up.
    return QStringLiteral("Software\\") + QString::fromUtf8(kProgramTitle) + u'\\' + name;
}

void SettingsStore::useConfigHome(const QString &configHome)
{
    if (!configHome.isEmpty())
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder());
}

QString SettingsStore::fileName()
{
    return openStore().fileName();
}

QString SettingsStore::folder()
{
    return QFileInfo(fileName()).absolutePath();
}

QString SettingsStore::getString(const QString &group, const QString &key,
                                 const QString &fallback) const
{
    const QVariant v = openStore().value(entry(group, key));
    if (!v.isValid())
        return fallback;
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void SettingsStore::setString(const QString &group, const QString &key, const QString &value)
{
    setStrings(group, {{key, value}});
}

void SettingsStore::setStrings(const QString &group, const StringValues &values)
{
    // Each sync rewrites the whole file, so a batch syncs once.
    QSettings store = openStore();
    for (const auto &[key, value] : values)
        store.setValue(entry(group, key), value);
    store.sync();
}

QString GetRegString(const QString &key, const QString &value)
{
    const auto group = registryGroup(key);
    if (!group)
        return {};
    const QString text = SettingsStore().getString(*group, value);
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.first(nul);
}

void SetRegString(const QString &key, const QString &value, const QString &data)
{
    SetRegStrings(key, {{value, data}});
}

void SetRegStrings(const QString &key, const StringValues &values)
{
    if (const auto group = registryGroup(key))
        SettingsStore().setStrings(*group, values);
}

} // namespace platform
