/*
 * Reads, writes and deletes the saved layout text in the per-user native settings. Each call opens
 * its own QSettings object, so the three calls share only the store. Writes and removals are
 * flushed with sync before they return.
 */
#include "gridwidget/GridSettings.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace ventrolla {


std::optional<QString> ReadSavedLayout(const QString& section)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ventrolla"),
                       QStringLiteral("Ventrolla"));
    // A store that cannot be read counts as holding no layout.
    if (settings.status() == QSettings::AccessError)
        return std::nullopt;
    settings.beginGroup(section);
    const QString key = QString::fromLatin1(kLayoutKey);
    // childKeys lists only the keys directly in the section, and the exact-case compare keeps a
    // key spelled "inistring" from counting.
    if (!settings.childKeys().contains(key, Qt::CaseSensitive))
        return std::nullopt;
    const QVariant value = settings.value(key);
    // A hand-edited value with bare commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

void WriteSavedLayout(const QString& section, const QString& text)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ventrolla"),
                       QStringLiteral("Ventrolla"));
    settings.beginGroup(section);
    settings.setValue(QString::fromLatin1(kLayoutKey), text);
    settings.endGroup();
    settings.sync();
}

void RemoveSavedLayout(const QString& section)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ventrolla"),
                       QStringLiteral("Ventrolla"));
    settings.beginGroup(section);
    settings.remove(QString::fromLatin1(kLayoutKey));
    settings.endGroup();
    settings.sync();
}

}  // namespace ventrolla
