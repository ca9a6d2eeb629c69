#pragma once
// The container's store of a user control's saved settings: named values in
// the order they were written. A value equal to the default it was written
// with is left out, so an untouched control leaves an empty bag.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace controls {

class PropertyBag {
public:
    void WriteProperty(const QString &name, const QVariant &value, const QVariant &defaultValue = {})
    {
        remove(name);
        if (value == defaultValue)
            return;
        m_values.emplace_back(name, value);
    }

    // The stored value, or defaultValue when the bag lacks the key.
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = {}) const
    {
        for (const auto &[key, value] : m_values) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return defaultValue;
    }

    bool contains(const QString &name) const { return ReadProperty(name).isValid(); }
    const std::vector<std::pair<QString, QVariant>> &values() const { return m_values; }
    bool isEmpty() const { return m_values.empty(); }

private:
    void remove(const QString &name)
    {
        std::erase_if(m_values, [&](const auto &kv) { return kv.first.compare(name, Qt::CaseInsensitive) == 0; });
    }

    std::vector<std::pair<QString, QVariant>> m_values;
};

} // namespace controls
