#include "platform/ini/settings_store.h"

#include "platform/file_io.h"
#include "platform/file_read.h"
#include "platform/ini/settings_ini.h"
#include "platform/program_title.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace platform {
namespace {

const QString kTitle = QString::fromUtf8(kProgramTitle);
const QString kRegistryRoot = programRegKey({});

// A few hundred bytes in use; a file far larger is none of ours.
constexpr qint64 kMaxStoreFileBytes = 1 << 20;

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

// The store of the run, parsed and updated in memory: QSettings would open
// whatever stands at the file's name (waiting forever on a FIFO), read it
// whole whatever its size, and replace a device by a regular file when it
// writes; and a copy for it to work on would be left behind by a run that
// ends by a signal.
class Store {
public:
    // A new home: everything is read again at the next use.
    void reset(const QString &configHome)
    {
        m_home = configHome;
        m_loaded = false;
        m_inMemory = false;
        m_reason.clear();
        m_bytes.clear();
        m_ini = {};
    }

    QString fileName() const
    {
        const QString home =
            m_home.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) : m_home;
        return home + u'/' + kTitle + u'/' + kTitle + QStringLiteral(".ini");
    }

    QString reason()
    {
        refresh();
        return m_reason;
    }

    // Reads the file when it was not read yet or has changed.
    void load() { refresh(); }

    // False once the file could not be read: the run keeps its settings in
    // memory.
    bool writes() const { return !m_inMemory; }

    // The values as the file holds them now: another copy of the program
    // may have written it since.
    QString value(const QString &group, const QString &key, const QString &fallback)
    {
        refresh();
        return m_ini.value(entry(group, key)).value_or(fallback);
    }

    // Sets the values over what the file holds now and writes the file once.
    void setValues(const QString &group, const StringValues &values)
    {
        refresh();
        for (const auto &[key, value] : values)
            m_ini.setValue(entry(group, key), value);
        if (m_inMemory)
            return;
        // Like the registry, a store that cannot be written says nothing;
        // the values stay for the run.
        const QByteArray bytes = m_ini.toBytes();
        const QString name = fileName();
        QDir().mkpath(QFileInfo(name).absolutePath());
        const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
        if (writeFileAtomically(name, {data, std::size_t(bytes.size())}))
            m_bytes = bytes;
    }

private:
    // Reads the file again when the store is not in memory only. The first
    // read that fails keeps the store in memory for the rest of the run,
    // with the values it had.
    void refresh()
    {
        if (m_inMemory)
            return;
        const FileReadResult read = readRegularFile(fileName(), kMaxStoreFileBytes);
        using Status = FileReadResult::Status;
        if (read.status != Status::Read && read.status != Status::Missing) {
            m_inMemory = true;
            if (!m_loaded) {
                m_reason = read.status == Status::NotRegular ? QStringLiteral("ce n'est pas un fichier")
                           : read.status == Status::TooLarge ? QStringLiteral("le fichier est trop volumineux")
                                                             : read.error;
            }
            m_loaded = true;
            return;
        }
        if (m_loaded && read.bytes == m_bytes)
            return;
        m_loaded = true;
        m_bytes = read.bytes;
        m_ini = SettingsIni(m_bytes);
    }

    QString m_home;
    bool m_loaded = false;
    bool m_inMemory = false;
    QString m_reason;
    QByteArray m_bytes; // the file's bytes as last read or written
    SettingsIni m_ini;
};

Store &store()
{
    static Store s;
    return s;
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
    // A new home is read at its first use; the program's own is read now,
    // to know whether the run writes its settings.
    if (!configHome.isEmpty())
        store().reset(configHome);
    else
        store().load();
    // Qt opens its file without a check of its own, and writes it when a
    // dialog closes: it gets our folder only when what stands there is a
    // file that reads without waiting and the run writes its settings.
    // Otherwise its folder is one that cannot exist, below a device, where
    // nothing is read and nothing can be made.
    QString qtFolder = QStringLiteral("/dev/null");
    if (store().writes()) {
        const FileReadResult read = readRegularFile(folder() + QStringLiteral("/QtProject.conf"), kMaxStoreFileBytes);
        if (read.status == FileReadResult::Status::Read || read.status == FileReadResult::Status::Missing)
            qtFolder = folder();
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtFolder);
}

QString SettingsStore::fileName()
{
    return store().fileName();
}

QString SettingsStore::folder()
{
    return QFileInfo(fileName()).absolutePath();
}

QString SettingsStore::unreadableReason()
{
    return store().reason();
}

QString SettingsStore::getString(const QString &group, const QString &key,
                                 const QString &fallback) const
{
    return store().value(group, key, fallback);
}

void SettingsStore::setString(const QString &group, const QString &key, const QString &value)
{
    setStrings(group, {{key, value}});
}

void SettingsStore::setStrings(const QString &group, const StringValues &values)
{
    store().setValues(group, values);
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
